#include "formats/plaintext/pxplaintextplugin.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTextCodec>
#include <QTextDecoder>
#include <algorithm>
#include <cmath>
#include "items/text/pxgtaphicstextitem.h"
#include "items/text/pxgtaphicstextitemprivate.h"
#include "model/pxdocument.h"
#include "model/pxeventpump.h"
#include "model/pxgraphicspageitem.h"
#include "model/pxprojectsmanager.h"

namespace {

// A4 portrait at 96 dots per inch.
const QSizeF PageSize(793.7007874015748, 1122.51968503937);


struct ByteOrderMark
{
    const char *bytes;
    int size;
    const char *codec;
};

// Tested in this order: the UTF-32 marks begin like the UTF-16 ones.
const ByteOrderMark Marks[] = {
    {"\x00\x00\xFE\xFF", 4, "UTF-32BE"},
    {"\xFF\xFE\x00\x00", 4, "UTF-32LE"},
    {"\xFE\xFF", 2, "UTF-16BE"},
    {"\xFF\xFE", 2, "UTF-16LE"},
    {"\xEF\xBB\xBF", 3, "UTF-8"},
};

// A stateful decoder keeps an incomplete last character back instead of emitting it.
QString decodeWith(const char *codecName, const QByteArray &data, bool cut, bool *valid = nullptr)
{
    QTextCodec *codec = QTextCodec::codecForName(codecName);
    // The mark is already stripped: a second one belongs to the text.
    QTextDecoder decoder(codec, QTextCodec::IgnoreHeader);
    QString text = decoder.toUnicode(data);
    if (valid)
        *valid = !decoder.hasFailure() && (cut || !decoder.needsMoreData());
    if (cut && !text.isEmpty() && QChar(text.back()).isHighSurrogate())
        text.chop(1);
    return text;
}

struct KeyedItem
{
    qreal key;
    PxGtaphicsTextItem *item;
};

// Text items directly on the page, in stacking order, keyed by their whole vertical position.
QList<KeyedItem> textItemsOf(PxGraphicsPageItem *page)
{
    QList<KeyedItem> items;
    const QList<QGraphicsItem *> children = page->childItems();
    for (QGraphicsItem *child : children) {
        pumpEvents();
        if (child->type() != PxGtaphicsTextItem::Type)
            continue;
        if (auto *text = dynamic_cast<PxGtaphicsTextItem *>(child))
            items.append({std::trunc(child->pos().y()), text});
    }
    // Items of one key keep their stacking order.
    std::stable_sort(items.begin(), items.end(),
                     [](const KeyedItem &a, const KeyedItem &b) { return a.key < b.key; });
    return items;
}

} // namespace

PxPlainTextPlugin::PxPlainTextPlugin(PxProjectsManager *manager, QObject *parent)
    : QObject(parent)
    , m_manager(manager)
{
}

PxPlainTextPlugin::~PxPlainTextPlugin() = default;

void PxPlainTextPlugin::recursiveLoad(QString, QDomElement &, QGraphicsItem *)
{
}

QString PxPlainTextPlugin::decode(const QByteArray &head, bool atEnd)
{
    const QByteArray kept = head.left(MaxImportBytes);
    const bool cut = !atEnd || head.size() > MaxImportBytes;
    for (const ByteOrderMark &mark : Marks) {
        const QByteArray prefix = QByteArray::fromRawData(mark.bytes, mark.size);
        if (kept.startsWith(prefix))
            return decodeWith(mark.codec, kept.mid(mark.size), cut);
    }
    // Judged with the look-ahead: a lead byte at the limit is UTF-8 only when its
    // character goes on validly after it.
    bool valid = false;
    decodeWith("UTF-8", head, !atEnd, &valid);
    return valid ? decodeWith("UTF-8", kept, cut) : QString::fromLatin1(kept);
}

PxDocument *PxPlainTextPlugin::load(QString file, short &error)
{
    if (file.isEmpty()) {
        error = NoFileName;
        return nullptr;
    }
    // Read first: an unreadable file makes no document at all.
    QFile input(file);
    if (!input.open(QIODevice::ReadOnly)) {
        error = ReadFailed;
        return nullptr;
    }
    const QByteArray head = input.read(MaxImportBytes + LookAhead);
    if (input.error() != QFileDevice::NoError) {
        error = ReadFailed;
        return nullptr;
    }
    const bool atEnd = input.atEnd();
    input.close();

    PxDocument *document = m_manager->createDocument(QFileInfo(file).completeBaseName(), file, true);
    if (!document) {
        error = PageFailed;
        return nullptr;
    }
    PxGraphicsPageItem *page = m_manager->createPage(
        document, QCoreApplication::translate("QApplication", "Plain text page"), PageSize, QString(), true);
    if (!page) {
        delete document;
        error = PageFailed;
        return nullptr;
    }
    PxGtaphicsTextItem *item = m_manager->createTextItem(page, QString(), QPointF(10, 10),
                                                         QSizeF(page->rect().width() - 20, 50));
    if (!item) {
        delete document;
        error = ItemFailed;
        return nullptr;
    }
    item->safeSetPlainText(decode(head, atEnd));
    error = NoError;
    return document;
}

bool PxPlainTextPlugin::writePage(PxGraphicsPageItem *page, QIODevice &out)
{
    const qreal height = page->rect().height();
    const QList<KeyedItem> items = textItemsOf(page);
    for (const KeyedItem &keyed : items) {
        if (keyed.key < 0 || keyed.key >= height)
            continue;
        pumpEvents();
        const QByteArray line = keyed.item->m_textItem->toPlainText().toUtf8() + '\n';
        if (out.write(line) != line.size())
            return false;
    }
    return true;
}

int PxPlainTextPlugin::save(PxDocument *document, QString file)
{
    if (file.isEmpty())
        return NoTargetFile;
    if (!document)
        return NoDocument;
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return WriteFailed;
    // Pre-order: a page's child pages come before its next sibling.
    const QList<PxArchElement *> elements = document->buildArchList(PxFlags::AllElements);
    for (PxArchElement *element : elements) {
        auto *page = dynamic_cast<PxGraphicsPageItem *>(element);
        if (page && !writePage(page, out))
            return WriteFailed;
    }
    if (!out.flush())
        return WriteFailed;
    out.close();
    return out.error() == QFileDevice::NoError ? Saved : WriteFailed;
}
