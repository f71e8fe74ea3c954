#include "items/svg/pxgraphicssvgitem.h"

#include <QDebug>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QGraphicsScene>
#include <QPainter>
#include <QSaveFile>
#include <QSvgRenderer>
#include "items/pixmap/pxstretchedpixmap.h"
#include "items/svg/pxkeptdrawings.h"
#include "model/pxprojectslog.h"
#include "pxdrawing.h"
#include "pxpicturejob.h"

PxGraphicsSvgItem::PxGraphicsSvgItem(QGraphicsItem *parent)
    : PxPageElement(parent)
{
    m_size = QSizeF(50, 50);
    setEditableMode(true);
    takeRenderer(QSharedPointer<QSvgRenderer>::create());
    setCacheMode(QGraphicsItem::DeviceCoordinateCache);
}

PxGraphicsSvgItem::~PxGraphicsSvgItem()
{
    PxKeptDrawings::gone(this);
}

int PxGraphicsSvgItem::type() const
{
    return Type;
}

PxItemElement::Form PxGraphicsSvgItem::form()
{
    PxItemElement::Form form;
    form.tagName = QStringLiteral("SvgObject");
    form.hasResource = true;
    return form;
}

void PxGraphicsSvgItem::setEditableMode(bool on)
{
    PxElement::setEditableMode(on);
    PxStretchedPixmap::followEditableMode(this, isEditableMode());
}

void PxGraphicsSvgItem::repaintItem()
{
    update(QRectF());
}

QByteArray PxGraphicsSvgItem::drawableText(const QByteArray &bytes, const QString &origin)
{
    return PxDrawing::drawableData(bytes, origin);
}

void PxGraphicsSvgItem::takeRenderer(const QSharedPointer<QSvgRenderer> &renderer)
{
    if (m_renderer)
        disconnect(m_renderer.data(), nullptr, this, nullptr);
    m_renderer = renderer;
    connect(m_renderer.data(), &QSvgRenderer::repaintNeeded, this, &PxGraphicsSvgItem::repaintItem);
}

// The file's bytes are kept, and saved again as they are whether or not they are drawn;
// a file beyond the largest drawing is neither kept nor drawn. The drawing itself is read
// when the item is first drawn: most pages of a lesson just opened are never shown.
bool PxGraphicsSvgItem::loadPicture(const QString &path)
{
    m_resFileName = path;
    m_svgData.clear();
    delete m_job; // the reading of a file no longer shown
    m_job = nullptr;
    m_failed = true;
    m_pending = false;
    PxKeptDrawings::gone(this);
    takeRenderer(QSharedPointer<QSvgRenderer>::create());
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    if (file.size() > PxDrawing::MaxBytes) {
        qCWarning(pxProjects).noquote() << "SVG picture not drawn:" << path
                                        << PxXmlRefusal(PxXmlRefusal::TooLarge, PxDrawing::MaxBytes).text();
        return true;
    }
    m_svgData = file.readAll();
    m_failed = false;
    m_pending = true;
    update();
    return true;
}

// The drawing waiting to be read, read for a drawing of the item: one of much text apart
// for a view, any other at once.
void PxGraphicsSvgItem::loadIfPending(bool apart)
{
    if (!m_pending)
        return;
    m_pending = false;
    loadDrawing(!apart);
}

// A drawing of much text is read apart for a view; now, it is read at once.
void PxGraphicsSvgItem::loadDrawing(bool now)
{
    if (!now && PxDrawing::textSize(m_svgData) > PxDrawing::QuickBytes) {
        m_job = PxPictureJob::loadDrawing(m_svgData, m_resFileName, this);
        PxPictureJob *job = m_job;
        connect(job, &PxPictureJob::finished, this, [this, job] {
            m_job = nullptr;
            job->setParent(nullptr); // the item's one job is the one under way
            job->deleteLater();
            m_failed = job->drawing().isNull();
            if (!m_failed)
                takeDrawing(job->drawing());
            update();
        });
        return;
    }
    const auto renderer = QSharedPointer<QSvgRenderer>::create();
    m_failed = !PxDrawing::loadData(renderer.data(), m_svgData, m_resFileName);
    if (m_failed)
        takeRenderer(renderer);
    else
        takeDrawing(renderer);
}

void PxGraphicsSvgItem::takeDrawing(const QSharedPointer<QSvgRenderer> &renderer)
{
    takeRenderer(renderer);
    PxKeptDrawings::read(this, PxDrawing::textSize(m_svgData));
}

// A drawing read and shown no longer is let go of; its kept bytes are read again, to the
// same drawing, when the item is next drawn.
void PxGraphicsSvgItem::releaseDrawing()
{
    if (m_pending || m_failed || m_job || m_svgData.isEmpty())
        return;
    PxKeptDrawings::gone(this);
    takeRenderer(QSharedPointer<QSvgRenderer>::create());
    m_pending = true;
}

void PxGraphicsSvgItem::setResourceFile(QString path)
{
    if (path.isEmpty())
        return;
    const QString previous = m_resFileName;
    if (!loadPicture(path)) {
        qCWarning(pxProjects) << "SVG picture cannot be read:" << path;
        return;
    }
    QString replacement = QLatin1String("");
    emit resourceChanged(this, previous, path, replacement);
    if (!replacement.isEmpty() && !loadPicture(replacement))
        qCWarning(pxProjects) << "SVG picture cannot be read:" << replacement;
}

void PxGraphicsSvgItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    const qreal b = getAdaptedBorderSize();
    const QRectF target = boundingRect().adjusted(b, b, -b, -b);
    // A view waits for a drawing read apart; any other drawing (an image of the page, a
    // printout) wants it now. A view draws the item into its cache of the item, a pixmap,
    // without naming itself.
    const bool forView = widget || (scene() && !scene()->views().isEmpty() && painter->device()
                                    && painter->device()->devType() == QInternal::Pixmap);
    loadIfPending(forView);
    if (m_job && !forView) {
        delete m_job;
        m_job = nullptr;
        loadDrawing(true);
    }
    if (m_job) {
        PxStretchedPixmap::drawPlaceholder(painter, target, tr("Loading the picture..."));
    } else if (m_failed && !m_resFileName.isEmpty()) {
        PxStretchedPixmap::drawPlaceholder(painter, target, tr("Picture can't be shown"));
    } else {
        painter->save();
        painter->setClipRect(target, Qt::ReplaceClip);
        m_renderer->render(painter, target);
        painter->restore();
    }
    PxPageElement::paint(painter, option, widget);
}

// Writes the kept bytes through a temporary file, so a failed write never leaves
// half a picture where a good one was.
bool PxGraphicsSvgItem::writePicture(const QString &target) const
{
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(m_svgData) != m_svgData.size() || !file.flush()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

// An item whose picture could not be read keeps its element and leaves whatever file
// is at the target alone: an empty write would destroy the picture it names. One without
// a picture file (read from an element naming none) is written naming none, as it was read.
void PxGraphicsSvgItem::save(QString folder, QDomDocument &doc, QDomElement &parent)
{
    const QString baseName = QFileInfo(m_resFileName).fileName();
    QDomElement element = PxItemElement::createElement(doc, form(), this);
    const QString target = folder + "/" + baseName;
    if (baseName.isEmpty())
        qCWarning(pxProjects) << "SVG item without a picture file is saved without one:" << m_resFileName;
    else if (m_svgData.isEmpty())
        qCWarning(pxProjects) << "SVG picture was not read, its file is not written:" << m_resFileName;
    else if (!writePicture(target))
        qCWarning(pxProjects) << "SVG picture cannot be written:" << target;
    if (!baseName.isEmpty())
        PxItemElement::setFileName(element, m_resFileName);
    PxItemElement::appendEffects(doc, element, graphicsEffect());
    parent.appendChild(element);
}

PxPageElement *PxGraphicsSvgItem::reconstruct(QString folder, QDomElement &element)
{
    return PxItemElement::reconstruct(this, folder, element, form());
}
