#include "pxxmlreadrules.h"

#include <QBuffer>
#include <QFile>
#include <QTextCodec>
#include <QXmlInputSource>
#include <QXmlStreamReader>

namespace PxXmlReadRules {

namespace {

// How much of a text's start tells whether its document type declares anything.
const int DeclarationsHead = 64 * 1024;

// The bounds of a text built whole into a tree: all its nodes are held at once.
Bounds wholeTree(Bounds bounds)
{
    bounds.maxNodes = qMin(bounds.maxNodes, bounds.maxTreeNodes);
    return bounds;
}

bool refuse(const PxXmlRefusal &why, const QString &origin, PxXmlRefusal *refusal, QString *errorMsg,
            int *errorLine = nullptr, int *errorColumn = nullptr)
{
    if (origin.isEmpty())
        qCWarning(category()).noquote() << why.text();
    else
        qCWarning(category()).noquote() << origin + QStringLiteral(": ") + why.text();
    if (refusal)
        *refusal = why;
    if (errorMsg)
        *errorMsg = why.text();
    if (errorLine)
        *errorLine = 0;
    if (errorColumn)
        *errorColumn = 0;
    return false;
}

PxXmlRefusal tooLargeText()
{
    return PxXmlRefusal(PxXmlRefusal::TooLarge, MaxTextBytes);
}

// A device of known size beyond the largest text is not read at all.
bool isTooLarge(QIODevice *device)
{
    return !device->isSequential() && device->size() - device->pos() > MaxTextBytes;
}

qint64 sizeOf(QIODevice *device)
{
    return device->isSequential() ? 0 : device->size() - device->pos();
}

// Whether the document type at the start of the text has an internal subset. A start
// the head does not hold whole counts as one.
bool declaresItsOwn(const QByteArray &head)
{
    const QTextCodec *codec = QTextCodec::codecForUtfText(head, QTextCodec::codecForName("UTF-8"));
    const QString text = codec->toUnicode(head);
    PxXmlShape shape{Bounds()};
    shape.take(text.constData(), text.size());
    if (shape.declaresItsOwn())
        return true;
    return !shape.reachedElement() && !shape.betweenTags();
}

// The device's text measured as it streams by, its position kept.
PxXmlRefusal measure(QIODevice *device, const Bounds &bounds)
{
    const qint64 start = device->pos();
    bool unsure = false;
    const PxXmlRefusal why = PxXmlShapeFilter::measure(device, bounds, &unsure);
    if (!device->isSequential())
        device->seek(start);
    return unsure && why.isNull() ? PxXmlRefusal(PxXmlRefusal::NotUnderstood, 0) : why;
}

QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED

// The older builder makes the tree of the very text that was measured.
bool build(QDomDocument &doc, QXmlInputSource &source, const Bounds &bounds, bool namespaceProcessing,
           const QString &origin, QString *errorMsg, int *errorLine, int *errorColumn)
{
    const PxXmlRefusal why = refusalOf(source.data(), wholeTree(bounds));
    if (!why.isNull())
        return refuse(why, origin, nullptr, errorMsg, errorLine, errorColumn);
    return doc.setContent(&source, namespaceProcessing, errorMsg, errorLine, errorColumn);
}

// The text decoded and measured whole, then built by a stream reader as readTree builds
// it, else by the older builder.
bool buildDecoded(QDomDocument &doc, const QByteArray &bytes, const Bounds &bounds, const QString &origin,
                  PxXmlRefusal *refusal, QString *errorMsg, int *errorLine, int *errorColumn)
{
    QXmlInputSource source;
    source.setData(bytes);
    const PxXmlRefusal why = refusalOf(source.data(), wholeTree(bounds));
    if (!why.isNull())
        return refuse(why, origin, refusal, errorMsg, errorLine, errorColumn);
    QXmlStreamReader reader(source.data());
    if (doc.setContent(&reader, false))
        return true;
    doc.clear();
    return doc.setContent(&source, false, errorMsg, errorLine, errorColumn);
}

QT_WARNING_POP

} // namespace

const QLoggingCategory &category()
{
    static const QLoggingCategory logging("px.xml");
    return logging;
}

QString tooLarge()
{
    return PxXmlRefusal(PxXmlRefusal::TooLarge, MaxBytes).text();
}

QString originOf(const QIODevice *device)
{
    auto *file = qobject_cast<const QFile *>(device);
    return file ? file->fileName() : QString();
}

PxXmlRefusal refusalOfDeclarations(const QByteArray &head, qint64 size)
{
    if (size <= MaxDeclaringBytes || !declaresItsOwn(head.left(DeclarationsHead)))
        return PxXmlRefusal();
    return PxXmlRefusal(PxXmlRefusal::DeclaresTooLarge, MaxDeclaringBytes);
}

PxXmlRefusal refusalOf(const QString &text, const Bounds &bounds)
{
    if (text.size() > bounds.maxBytes)
        return PxXmlRefusal(PxXmlRefusal::TooLarge, bounds.maxBytes);
    PxXmlShape shape(bounds);
    if (shape.take(text.constData(), text.size()))
        shape.finish();
    return shape.refusal();
}

QString refusal(const QString &text, const Bounds &bounds)
{
    return refusalOf(text, bounds).text();
}

QString refusal(const QString &text)
{
    return refusal(text, boundsFor(text.size()));
}

PxXmlRefusal refusalOfDecoded(const QByteArray &bytes)
{
    if (bytes.size() > MaxTextBytes)
        return tooLargeText();
    const PxXmlRefusal declared = refusalOfDeclarations(bytes, bytes.size());
    if (!declared.isNull())
        return declared;
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    QXmlInputSource source;
    source.setData(bytes);
    return refusalOf(source.data(), boundsFor(bytes.size()));
    QT_WARNING_POP
}

PxXmlRefusal refusalOfShape(QIODevice *device)
{
    return measure(device, boundsFor(sizeOf(device)));
}

PxXmlRefusal refusalOfShape(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return refusalOfShape(&buffer);
}

QByteArray readBounded(QIODevice *device, qint64 limit)
{
    const qint64 most = limit + 1;
    const qint64 left = sizeOf(device);
    if (left > 0)
        return device->read(qMin(left + 1, most));
    QByteArray bytes;
    const qint64 piece = 1024 * 1024;
    while (bytes.size() < most) {
        const QByteArray next = device->read(qMin(piece, most - bytes.size()));
        if (next.isEmpty() && !device->waitForReadyRead(0))
            break;
        bytes += next;
    }
    return bytes;
}

QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED

bool setContent(QDomDocument &doc, const QByteArray &bytes, bool namespaceProcessing, QString *errorMsg,
                int *errorLine, int *errorColumn, const QString &origin)
{
    if (bytes.size() > MaxTextBytes)
        return refuse(tooLargeText(), origin, nullptr, errorMsg, errorLine, errorColumn);
    const PxXmlRefusal declared = refusalOfDeclarations(bytes, bytes.size());
    if (!declared.isNull())
        return refuse(declared, origin, nullptr, errorMsg, errorLine, errorColumn);
    QXmlInputSource source;
    source.setData(bytes);
    return build(doc, source, boundsFor(bytes.size()), namespaceProcessing, origin, errorMsg, errorLine, errorColumn);
}

bool setContent(QDomDocument &doc, QIODevice *device, bool namespaceProcessing, QString *errorMsg, int *errorLine,
                int *errorColumn)
{
    const QString origin = originOf(device);
    if (isTooLarge(device))
        return refuse(tooLargeText(), origin, nullptr, errorMsg, errorLine, errorColumn);
    if (!device->isSequential()) {
        const qint64 size = sizeOf(device);
        const PxXmlRefusal declared = refusalOfDeclarations(device->peek(DeclarationsHead), size);
        if (!declared.isNull())
            return refuse(declared, origin, nullptr, errorMsg, errorLine, errorColumn);
        // An encoding the measure cannot follow is measured once decoded, below.
        const PxXmlRefusal why = measure(device, wholeTree(boundsFor(size)));
        if (!why.isNull() && why.kind() != PxXmlRefusal::NotUnderstood)
            return refuse(why, origin, nullptr, errorMsg, errorLine, errorColumn);
    }
    return setContent(doc, readBounded(device), namespaceProcessing, errorMsg, errorLine, errorColumn, origin);
}

bool setContent(QDomDocument &doc, const QString &text, bool namespaceProcessing, QString *errorMsg, int *errorLine,
                int *errorColumn)
{
    if (text.size() > MaxTextBytes)
        return refuse(tooLargeText(), QString(), nullptr, errorMsg, errorLine, errorColumn);
    const PxXmlRefusal declared = refusalOfDeclarations(text.left(DeclarationsHead).toUtf8(), text.size());
    if (!declared.isNull())
        return refuse(declared, QString(), nullptr, errorMsg, errorLine, errorColumn);
    QXmlInputSource source;
    source.setData(text);
    return build(doc, source, boundsFor(text.size()), namespaceProcessing, QString(), errorMsg, errorLine,
                 errorColumn);
}

QT_WARNING_POP

bool readTree(QDomDocument &doc, QIODevice *device, const QString &origin, PxXmlRefusal *refusal, QString *errorMsg,
              int *errorLine, int *errorColumn)
{
    if (origin.isEmpty() && !originOf(device).isEmpty())
        return readTree(doc, device, originOf(device), refusal, errorMsg, errorLine, errorColumn);
    if (device->isSequential()) {
        QByteArray bytes = readBounded(device);
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        return readTree(doc, &buffer, origin, refusal, errorMsg, errorLine, errorColumn);
    }
    if (isTooLarge(device))
        return refuse(tooLargeText(), origin, refusal, errorMsg, errorLine, errorColumn);
    const qint64 start = device->pos();
    const qint64 size = sizeOf(device);
    const Bounds bounds = boundsFor(size);
    PxXmlStreamTree tree(bounds);
    switch (tree.read(device, &doc)) {
    case PxXmlStreamTree::Built:
        return true;
    case PxXmlStreamTree::Refused:
        return refuse(tree.refusal(), origin, refusal, errorMsg, errorLine, errorColumn);
    case PxXmlStreamTree::Unread:
    case PxXmlStreamTree::Stopped:
        break;
    }
    if (!device->seek(start))
        return refuse(PxXmlRefusal(PxXmlRefusal::NotUnderstood, 0), origin, refusal, errorMsg, errorLine,
                      errorColumn);
    const PxXmlRefusal declared = refusalOfDeclarations(device->peek(DeclarationsHead), size);
    if (!declared.isNull())
        return refuse(declared, origin, refusal, errorMsg, errorLine, errorColumn);
    // The stream reader may have stopped early: the text is measured to the end as its
    // bytes stream by, before it is decoded whole.
    const PxXmlRefusal streamed = measure(device, wholeTree(bounds));
    if (!streamed.isNull() && streamed.kind() != PxXmlRefusal::NotUnderstood)
        return refuse(streamed, origin, refusal, errorMsg, errorLine, errorColumn);
    return buildDecoded(doc, device->read(size), bounds, origin, refusal, errorMsg, errorLine, errorColumn);
}

bool readTree(QDomDocument &doc, const QByteArray &bytes, const QString &origin, PxXmlRefusal *refusal,
              QString *errorMsg, int *errorLine, int *errorColumn)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return readTree(doc, &buffer, origin, refusal, errorMsg, errorLine, errorColumn);
}

PxXmlStreamTree::Result readPieces(QIODevice *device, int depth, const PxXmlStreamTree::Handler &handler,
                                   QDomDocument *rest, PxXmlRefusal *refusal, PxXmlStreamTree::Pieces pieces)
{
    const QString origin = originOf(device);
    if (isTooLarge(device)) {
        refuse(tooLargeText(), origin, refusal, nullptr);
        return PxXmlStreamTree::Refused;
    }
    if (device->isSequential())
        return PxXmlStreamTree::Unread;
    PxXmlStreamTree tree(boundsFor(sizeOf(device)));
    tree.setHandler(depth, handler, pieces);
    const PxXmlStreamTree::Result result = tree.read(device, rest);
    if (result == PxXmlStreamTree::Refused)
        refuse(tree.refusal(), origin, refusal, nullptr);
    return result;
}

PxXmlStreamTree::Result readStartTags(QIODevice *device, int depth,
                                      const std::function<bool(const QString &name)> &handler, PxXmlRefusal *refusal,
                                      QString *outermostTag)
{
    if (outermostTag)
        outermostTag->clear();
    const QString origin = originOf(device);
    if (isTooLarge(device)) {
        refuse(tooLargeText(), origin, refusal, nullptr);
        return PxXmlStreamTree::Refused;
    }
    PxXmlShapeFilter filter(device, boundsFor(device->isSequential() ? MaxTextBytes : sizeOf(device)));
    QXmlStreamReader reader(&filter);
    int level = 0;
    PxXmlStreamTree::Result result = PxXmlStreamTree::Unread;
    while (result == PxXmlStreamTree::Unread && !reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (++level == depth && !handler(reader.qualifiedName().toString()))
                result = PxXmlStreamTree::Stopped;
        } else if (token == QXmlStreamReader::EndElement) {
            --level;
        } else if (token == QXmlStreamReader::EndDocument) {
            result = PxXmlStreamTree::Built;
        } else if (token == QXmlStreamReader::DTD && !reader.entityDeclarations().isEmpty()) {
            break; // its entities could make what the measure does not see
        }
    }
    if (outermostTag && !filter.declaresItsOwn())
        *outermostTag = filter.outermostTag();
    const PxXmlRefusal why = result == PxXmlStreamTree::Stopped ? PxXmlRefusal() : filter.refusal();
    if (why.isNull())
        return filter.isUnsure() ? PxXmlStreamTree::Unread : result;
    refuse(why, origin, refusal, nullptr);
    return PxXmlStreamTree::Refused;
}

QString outermostTag(QIODevice *device)
{
    PxXmlShapeFilter filter(device, boundsFor(device->isSequential() ? MaxTextBytes : sizeOf(device)));
    char piece[4096];
    QString tag;
    while (tag.isEmpty() && !filter.declaresItsOwn() && filter.read(piece, sizeof piece) > 0)
        tag = filter.outermostTag();
    if (tag.isEmpty())
        tag = filter.outermostTag(); // measured whole before a bound stopped the piece it ends in
    // A bound crossed after the tag is left to whoever reads the text whole.
    return filter.declaresItsOwn() ? QString() : tag;
}

} // namespace PxXmlReadRules
