/*
 * Processes pending events of every kind, user input included, so handlers may run before the call
 * returns.
 */
#include "model/pxeventpump.h"

#include <QCoreApplication>

void pumpEvents()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}
