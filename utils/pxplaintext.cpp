#include "pxplaintext.h"

#include <QLabel>
#include <QToolTip>
#include <QTextDocument>

QString PxPlainText::asWritten(const QString &text)
{
    if (!Qt::mightBeRichText(text))
        return text;
    // "<qt>" makes Qt read it as rich text whatever follows; the escaped characters
    // are all it reads, as written, blanks and line breaks too.
    return QStringLiteral("<qt><span style=\"white-space:pre-wrap\">%1</span></qt>").arg(text.toHtmlEscaped());
}

void PxPlainText::show(QLabel *label, const QString &text)
{
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
}

bool PxPlainText::showLinkTip(const QString &link, const QPoint &globalPos, QWidget *widget, bool *linkShown)
{
    if (!link.isEmpty()) {
        QToolTip::showText(globalPos, asWritten(link), widget);
        *linkShown = true;
        return true;
    }
    if (*linkShown) {
        QToolTip::hideText();
        *linkShown = false;
    }
    return false;
}
