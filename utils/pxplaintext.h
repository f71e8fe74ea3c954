#pragma once

#include <QString>
#include "pxutilslib_export.h"

class QLabel;
class QPoint;
class QWidget;

// Names and addresses read from a file, shown by widgets that guess rich text from
// the text itself (Qt::mightBeRichText: tool tips, labels, message boxes, the tool
// tips of tree and list rows): shown as written, markup in them laid out never.
class PXUTILSLIB_EXPORT PxPlainText
{
public:
    // The text for a widget that guesses: unchanged when Qt takes it for plain text
    // already, else rich text that holds nothing but its characters (blanks and line
    // breaks kept), so Qt builds no table, list or picture of it.
    static QString asWritten(const QString &text);

    // Tells the label its text is plain and shows the text.
    static void show(QLabel *label, const QString &text);

    // A link's address as the tool tip of widget at globalPos, as written, the moment the
    // pointer is over it; with no link, hides the address *linkShown says was shown.
    // Whether an address shows.
    static bool showLinkTip(const QString &link, const QPoint &globalPos, QWidget *widget, bool *linkShown);
};
