#include "pxplaintext.h"

#include <QLabel>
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
