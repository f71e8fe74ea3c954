#pragma once

#include <QString>

class QWidget;

// Types the text into the widget key by key, as a keyboard in the text's
// language would: Cyrillic letters arrive as key events carrying their text,
// which QTest::keyClicks (Latin-1 keys only) cannot send.
void pxTypeText(QWidget *widget, const QString &text);
