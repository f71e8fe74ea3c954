/*
 * ASCII goes out as ordinary key clicks, the rest as an unknown key carrying one UTF-16 unit each.
 */
#include "pxtypetext.h"

#include <QTest>
#include <QWidget>

void pxTypeText(QWidget *widget, const QString &text)
{
    for (const QChar letter : text) {
        if (letter.unicode() < 0x80)
            QTest::keyClick(widget, letter.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(letter), Qt::NoModifier);
    }
}
