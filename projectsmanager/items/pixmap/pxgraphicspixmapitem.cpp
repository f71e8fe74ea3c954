#include "items/pixmap/pxgraphicspixmapitem.h"

#include <QDebug>
#include <QDomDocument>
#include <QFileInfo>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include "pxpicturejob.h"
#include "pxpicturereader.h"
#include "items/pixmap/pxstretchedpixmap.h"
#include "model/pxprojectslog.h"

namespace {

// Which sides of the item a corner handle moves: -1 left or top, +1 right or bottom.
struct CornerSides
{
    int horizontal;
    int vertical;
};

bool cornerSides(int handle, CornerSides &sides)
{
    switch (handle) {
    case 1: sides = {-1, -1}; return true;
    case 2: sides = {+1, -1}; return true;
    case 3: sides = {-1, +1}; return true;
    case 4: sides = {+1, +1}; return true;
    default: return false;
    }
}

// Steps this small or smaller in the driven side are ignored.
const qreal SmallestDrivenSide = 10;

} // namespace

PxGraphicsPixmapItem::PxGraphicsPixmapItem(QGraphicsItem *parent)
    : PxPageElement(parent)
{
    m_size = QSizeF(200, 200);
    setEditableMode(true);
}

PxGraphicsPixmapItem::~PxGraphicsPixmapItem() = default;

int PxGraphicsPixmapItem::type() const
{
    return Type;
}

PxItemElement::Form PxGraphicsPixmapItem::form()
{
    PxItemElement::Form form;
    form.tagName = QStringLiteral("PixmapObject");
    form.hasResource = true;
    return form;
}

void PxGraphicsPixmapItem::setEditableMode(bool on)
{
    PxElement::setEditableMode(on);
    PxStretchedPixmap::followEditableMode(this, isEditableMode());
}

QSize PxGraphicsPixmapItem::pictureFileSize(const QString &path)
{
    return PxPictureReader::headerSize(path);
}

// A file that is no picture leaves the item as it was, source included. Only the
// picture's header is read here; the picture is decoded when it is first drawn, so
// opening a document does not decode every picture in it.
bool PxGraphicsPixmapItem::loadPicture(const QString &path)
{
    bool quick = true;
    const QSize size = PxPictureReader::headerSize(path, &quick);
    if (!size.isValid())
        return false;
    delete m_job; // the decoding of a file no longer shown
    m_job = nullptr;
    m_pictureSize = size;
    m_slowToDecode = !quick;
    m_sourcePixmap = QPixmap();
    m_pixmap = QPixmap();
    m_decodePending = true;
    m_sourcePending = false;
    m_decodeFailed = false;
    m_resFileName = path;
    update();
    return true;
}

// A picture drawn smaller than it is, as most are, keeps only its copy at the size it is
// drawn at; the whole picture is decoded again only once another size is asked for.
// Pictures above the pixel limit are decoded scaled down to it, or refused (PxPictureReader).
void PxGraphicsPixmapItem::decodeIfPending(const QRectF &target, bool apart)
{
    if (!m_decodePending || !takeOverDecoding(apart))
        return;
    const QSize shown(qRound(target.width()), qRound(target.height()));
    const bool whole = !(shown.width() < m_pictureSize.width() && shown.height() < m_pictureSize.height());
    const QSize wanted = whole ? QSize() : shown;
    if (apart && m_slowToDecode) {
        decodeApart(wanted, [this, shown, whole](const QImage &image) {
            m_decodePending = false;
            takeDecoded(image, shown, whole);
        });
        return;
    }
    m_decodePending = false;
    takeDecoded(PxPictureReader::readScaledDown(m_resFileName, wanted), shown, whole);
}

// A view waits for the decoding under way apart; any other drawing (an image of the page,
// a printout) wants the picture now, so it abandons that decoding and decodes at once.
bool PxGraphicsPixmapItem::takeOverDecoding(bool apart)
{
    if (!m_job)
        return true;
    if (apart)
        return false;
    delete m_job;
    m_job = nullptr;
    return true;
}

void PxGraphicsPixmapItem::takeDecoded(const QImage &image, const QSize &shown, bool whole)
{
    m_decodeFailed = image.isNull();
    if (m_decodeFailed) {
        qCWarning(pxProjects) << "Picture not readable:" << m_resFileName;
        return;
    }
    m_pixmap = QPixmap::fromImage(image);
    m_sourcePending = m_pixmap.size() == shown && !whole;
    if (!m_sourcePending)
        m_sourcePixmap = m_pixmap;
}

// The whole picture, for a size other than the one it was first drawn at. Decoded apart,
// the copy at the earlier size stands in until it is done.
void PxGraphicsPixmapItem::decodeSourceIfPending(bool apart)
{
    if (!m_sourcePending || !takeOverDecoding(apart))
        return;
    if (apart && m_slowToDecode) {
        if (m_sourcePixmap.isNull())
            m_sourcePixmap = m_pixmap;
        decodeApart(QSize(), [this](const QImage &image) { takeSource(image); });
        return;
    }
    takeSource(PxPictureReader::read(m_resFileName));
}

void PxGraphicsPixmapItem::takeSource(const QImage &image)
{
    m_sourcePending = false;
    if (image.isNull()) { // the file changed or went since: the shown copy stands in
        if (m_sourcePixmap.isNull())
            m_sourcePixmap = m_pixmap;
        return;
    }
    m_sourcePixmap = QPixmap::fromImage(image);
    m_pixmap = QPixmap(); // made again from the whole picture at the next drawing
}

// A large picture is decoded on a thread of its own, so that drawing the view never waits
// for it; the item is drawn again once it is done.
void PxGraphicsPixmapItem::decodeApart(const QSize &size, const std::function<void(const QImage &)> &take)
{
    m_job = PxPictureJob::decode(m_resFileName, size, this);
    PxPictureJob *job = m_job;
    connect(job, &PxPictureJob::finished, this, [this, job, take] {
        m_job = nullptr;
        job->setParent(nullptr); // the item's one job is the one under way
        job->deleteLater();
        take(job->image());
        update();
    });
}

void PxGraphicsPixmapItem::setResourceFile(QString path)
{
    const QString previous = m_resFileName;
    if (!loadPicture(path))
        return;
    QString replacement = QLatin1String("");
    emit resourceChanged(this, previous, path, replacement);
    if (!replacement.isEmpty() && replacement != path)
        loadPicture(replacement);
}

void PxGraphicsPixmapItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    const qreal b = getAdaptedBorderSize();
    const QRectF target = boundingRect().adjusted(b, b, -b, -b);
    // Drawn for a view, a large picture never holds the window up; drawn anywhere else
    // (an image, a printout), the picture is what is asked for and is decoded at once.
    const bool apart = widget != nullptr;
    decodeIfPending(target, apart);
    // A copy stretched from a smaller one stands in for a view only, while the whole
    // picture is decoded apart.
    if (!PxStretchedPixmap::fits(m_pixmap, target) || (!apart && pictureDecoding()))
        decodeSourceIfPending(apart);
    if (m_decodeFailed)
        PxStretchedPixmap::drawPlaceholder(painter, target, tr("Picture can't be shown"));
    else if (m_decodePending)
        PxStretchedPixmap::drawPlaceholder(painter, target, tr("Loading the picture..."));
    else if (!m_pixmap.isNull() || !m_sourcePixmap.isNull())
        PxStretchedPixmap::draw(painter, m_pixmap, m_sourcePixmap, target);
    PxPageElement::paint(painter, option, widget);
}

void PxGraphicsPixmapItem::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton) || !isEditableMode() || m_resizeHandle == 0) {
        QGraphicsItem::mouseMoveEvent(event);
        return;
    }
    dragHandleStep(event->lastPos(), event->pos() - event->lastPos());
}

void PxGraphicsPixmapItem::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event)
{
    PxPageElement::mouseDoubleClickEvent(event);
}

void PxGraphicsPixmapItem::dragHandleStep(const QPointF &last, const QPointF &delta)
{
    if (m_resizeHandle >= 1 && m_resizeHandle <= 4)
        dragCorner(last, delta);
    else
        dragEdge(delta);
    emit itemChanged(this, QGraphicsItem::ItemPositionChange);
}

// The pointer drives the width while it lies beside the item on the handle's side,
// otherwise the height; the other side follows the aspect ratio and the opposite
// corner stays in place.
void PxGraphicsPixmapItem::dragCorner(const QPointF &last, const QPointF &delta)
{
    CornerSides sides;
    if (!cornerSides(m_resizeHandle, sides))
        return;
    const qreal b = getAdaptedBorderSize();
    const qreal w = m_size.width();
    const qreal h = m_size.height();
    const bool besideVertically = last.y() > 0 && last.y() < h + 2 * b;
    const bool besideOnSide = sides.horizontal < 0 ? last.x() < 0 : last.x() > w + 2 * b;
    const bool widthDriven = besideVertically && besideOnSide;

    const qreal change = widthDriven ? sides.horizontal * delta.x() : sides.vertical * delta.y();
    const QSizeF candidate = widthDriven ? QSizeF(w + change, h) : QSizeF(w, h + change);
    const qreal driven = widthDriven ? candidate.width() : candidate.height();
    if (driven <= SmallestDrivenSide)
        return;
    setSize(candidate, change > 0 ? Qt::KeepAspectRatioByExpanding : Qt::KeepAspectRatio);

    QPointF p = pos();
    if (sides.horizontal < 0)
        p.rx() += w - m_size.width();
    if (sides.vertical < 0)
        p.ry() += h - m_size.height();
    setPos(p);
}

// Edge handles change one side freely; a left or top edge dragged past the smallest
// side stops there with the opposite edge in place.
void PxGraphicsPixmapItem::dragEdge(const QPointF &delta)
{
    const qreal b = getAdaptedBorderSize();
    const qreal w = m_size.width();
    const qreal h = m_size.height();
    QPointF p = pos();
    QSizeF next = m_size;
    switch (m_resizeHandle) {
    case 5:
        next.setWidth(qMax<qreal>(w - delta.x(), MinimumSide));
        p.rx() += w - next.width();
        break;
    case 6:
        next.setWidth(qMax<qreal>(w + 2 * b + delta.x(), MinimumSide) - 2 * b);
        break;
    case 7:
        next.setHeight(qMax<qreal>(h - delta.y(), MinimumSide));
        p.ry() += h - next.height();
        break;
    case 8:
        next.setHeight(h + delta.y());
        break;
    default:
        return;
    }
    setSize(next, Qt::IgnoreAspectRatio);
    setPos(p);
}

void PxGraphicsPixmapItem::save(QString folder, QDomDocument &doc, QDomElement &parent)
{
    QDomElement element = PxItemElement::createElement(doc, form(), this);
    // A picture whose file is gone is written from memory; an existing copy is kept.
    if (!PxItemElement::copyResource(folder, m_resFileName))
        writeShownPicture(folder + "/" + QFileInfo(m_resFileName).fileName());
    PxItemElement::setFileName(element, m_resFileName);
    if (m_resizeHandle == 0) {
        qCDebug(pxProjects) << "RESIZE m_size.width() = " << m_size.width();
        qCDebug(pxProjects) << "RESIZE STATE = " << m_resizeHandle;
    }
    PxItemElement::appendEffects(doc, element, graphicsEffect());
    parent.appendChild(element);
}

// Only a picture that has been decoded is held in memory, whole or at the size it was
// shown at; one never shown is known by its file alone.
void PxGraphicsPixmapItem::writeShownPicture(const QString &target) const
{
    const QPixmap &held = m_sourcePixmap.isNull() ? m_pixmap : m_sourcePixmap;
    if (held.isNull() || !held.save(target))
        qCWarning(pxProjects) << "Picture" << m_resFileName << "is gone and could not be written to" << target;
}

PxPageElement *PxGraphicsPixmapItem::reconstruct(QString folder, QDomElement &element)
{
    return PxItemElement::reconstruct(this, folder, element, form());
}
