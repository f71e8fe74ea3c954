/*
 * Keeps one tally of the drawings read, in two maps that read() and gone() change together: item
 * to order, and order to item and bytes.
 */
#include "items/svg/pxkeptdrawings.h"

#include <QHash>
#include <QMap>
#include <QPair>
#include "items/svg/pxgraphicssvgitem.h"

namespace {

struct Kept
{
    quint64 next = 0; // the order of the next drawing read
    qint64 bytes = 0;
    QHash<PxGraphicsSvgItem *, quint64> orderOf;
    QMap<quint64, QPair<PxGraphicsSvgItem *, qint64>> byOrder; // least recently read first
};

Kept &kept()
{
    static Kept drawings;
    return drawings;
}

} // namespace

void PxKeptDrawings::read(PxGraphicsSvgItem *item, qint64 bytes)
{
    // Without this, a drawing read again would count its bytes twice.
    gone(item);
    Kept &k = kept();
    k.orderOf.insert(item, k.next);
    k.byOrder.insert(k.next++, qMakePair(item, bytes));
    k.bytes += bytes;
    for (auto it = k.byOrder.begin(); it != k.byOrder.end() && k.bytes > Budget;) {
        PxGraphicsSvgItem *oldest = it->first;
        // The item just read is spared even in no scene: its paint() is about to render the
        // drawing.
        if (oldest->scene() || oldest == item) {
            ++it;
            continue;
        }
        k.bytes -= it->second;
        k.orderOf.remove(oldest);
        it = k.byOrder.erase(it);
        // The entry is removed first, so the gone() called by releaseDrawing() finds nothing and
        // neither subtracts the bytes again nor disturbs the iterator.
        oldest->releaseDrawing();
    }
}

void PxKeptDrawings::gone(PxGraphicsSvgItem *item)
{
    Kept &k = kept();
    const auto at = k.orderOf.find(item);
    if (at == k.orderOf.end())
        return;
    const auto entry = k.byOrder.find(at.value());
    k.bytes -= entry->second;
    k.byOrder.erase(entry);
    k.orderOf.erase(at);
}

qint64 PxKeptDrawings::keptBytes()
{
    return kept().bytes;
}
