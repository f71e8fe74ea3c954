/*
 * Converts text to base64 and back; decoding runs a chain of checks, and the first to fail returns
 * the stored content untouched.
 */
#include "items/text/pxbase64text.h"

#include <QTextCodec>
#include <QTextDocument>
#include "pxutils.h"

QString PxBase64Text::encode(const QString &text)
{
    return QString::fromLatin1(text.toUtf8().toBase64());
}

QString PxBase64Text::decode(const QString &content, bool richTextOnly)
{
    if (!PxUtils::is_base64(content))
        return content;
    QByteArray bytes = QByteArray::fromBase64(content.toLatin1());
    const int zero = bytes.indexOf('\0');
    // Cut before the UTF-8 check, so bytes after a zero can't fail it.
    if (zero >= 0)
        bytes.truncate(zero);
    QTextCodec::ConverterState state;
    const QString text = QTextCodec::codecForName("UTF-8")->toUnicode(bytes.constData(), bytes.size(), &state);
    // "Test" gives bytes 4D EB 2D, where EB lacks its continuation; remainingChars catches a
    // sequence cut short at the end.
    if (state.invalidChars > 0 || state.remainingChars > 0)
        return content;
    if (richTextOnly && !Qt::mightBeRichText(text))
        return content;
    return text;
}
