/*
 * Carries a text and its layout settings from the program to the helper. of() reads the settings
 * from a document, encoded() and decode() take them across as bytes, and applyTo() sets up an
 * equal document on the other side. The same bytes, hashed, are the key an outcome is kept by.
 */
#include "pxlayouttrialrequest.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QFont>
#include <QTextDocument>
#include <QTextOption>

namespace {
// Raised when what a request holds changes: a helper of another build refuses it.
constexpr quint32 Format = 0x50784c31;
} // namespace

// The limits stay 0 here; PxLayoutTrial::run() fills them in before encoding.
PxLayoutTrialRequest PxLayoutTrialRequest::of(const QString &markup, const QTextDocument *document, double width)
{
    PxLayoutTrialRequest request;
    request.markup = markup;
    request.width = width;
    QTextDocument defaults;
    const QTextDocument *like = document ? document : &defaults;
    request.font = like->defaultFont().toString();
    request.styleSheet = like->defaultStyleSheet();
    request.indentWidth = like->indentWidth();
    request.documentMargin = like->documentMargin();
    const QTextOption option = like->defaultTextOption();
    request.wrapMode = option.wrapMode();
    request.alignment = int(option.alignment());
    request.direction = option.textDirection();
    return request;
}

void PxLayoutTrialRequest::applyTo(QTextDocument *document) const
{
    QFont defaultFont;
    defaultFont.fromString(font);
    document->setDefaultFont(defaultFont);
    document->setDefaultStyleSheet(styleSheet);
    document->setIndentWidth(indentWidth);
    document->setDocumentMargin(documentMargin);
    QTextOption option = document->defaultTextOption();
    option.setWrapMode(QTextOption::WrapMode(wrapMode));
    option.setAlignment(Qt::Alignment(alignment));
    option.setTextDirection(Qt::LayoutDirection(direction));
    document->setDefaultTextOption(option);
    document->setTextWidth(width);
    // Last, because the default style sheet is applied while the markup is read and wouldn't
    // change text already in the document.
    document->setHtml(markup);
}

void PxLayoutTrialRequest::write(QDataStream &out) const
{
    // decode() reads the fields in this same order and with the same types, so the two change
    // together, and Format with them.
    out << Format << markup << width << font << styleSheet << indentWidth << documentMargin << qint32(wrapMode)
        << qint32(alignment) << qint32(direction) << qint32(cpuMilliseconds) << qint32(memoryMiB);
}

QByteArray PxLayoutTrialRequest::key() const
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    // The limits are part of the bytes: one text tried at 250 and at 1000 milliseconds has two
    // keys.
    hash.addData(encoded());
    return hash.result();
}

QByteArray PxLayoutTrialRequest::encoded() const
{
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    // Fixed, and the same in decode(), so that the bytes don't depend on the Qt version either
    // side runs with.
    out.setVersion(QDataStream::Qt_5_15);
    write(out);
    return data;
}

bool PxLayoutTrialRequest::decode(const QByteArray &data, PxLayoutTrialRequest *request)
{
    QDataStream in(data);
    in.setVersion(QDataStream::Qt_5_15);
    quint32 format = 0;
    qint32 wrap = 0, alignment = 0, direction = 0, cpu = 0, memory = 0;
    in >> format;
    // Checked before any other field is read, since the layout of the rest depends on it.
    if (format != Format)
        return false;
    in >> request->markup >> request->width >> request->font >> request->styleSheet >> request->indentWidth
        >> request->documentMargin >> wrap >> alignment >> direction >> cpu >> memory;
    request->wrapMode = wrap;
    request->alignment = alignment;
    request->direction = direction;
    request->cpuMilliseconds = cpu;
    request->memoryMiB = memory;
    // Data cut short shows up here, after the fields were assigned, so a request must not be used
    // when this returns false.
    return in.status() == QDataStream::Ok;
}
