// Zoom, slide properties and scenarios, colour theme, language, about, and
// playing the test behind a page's test launcher.

#include "pxplurexmainform.h"

#include <QDebug>

void PxPlurexMainForm::registerViewCommands()
{
}

void PxPlurexMainForm::onGraphicsItemButtonClick(QGraphicsItem *item, char)
{
    if (item)
        qDebug() << "Playing a page's test is not available in this build yet";
}

void PxPlurexMainForm::onTestResult(QGraphicsItem *, bool)
{
}
