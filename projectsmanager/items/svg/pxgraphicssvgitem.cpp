#include "items/svg/pxgraphicssvgitem.h"

#include <QDebug>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QSaveFile>
#include <QSvgRenderer>
#include "items/pixmap/pxstretchedpixmap.h"
#include "model/pxprojectslog.h"
#include "pxxmlreadrules.h"
#include <zlib.h>

namespace {

// The text of a gzip-compressed picture, cut one byte past limit; empty when it is damaged.
QByteArray inflated(const QByteArray &compressed, qint64 limit)
{
    z_stream z = {};
    if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK)
        return QByteArray();
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(compressed.constData()));
    z.avail_in = uInt(compressed.size());
    QByteArray text;
    const int piece = 64 * 1024;
    int status = Z_OK;
    while (status == Z_OK && text.size() <= limit) {
        const int at = text.size();
        text.resize(at + piece);
        z.next_out = reinterpret_cast<Bytef *>(text.data() + at);
        z.avail_out = uInt(piece);
        status = inflate(&z, Z_NO_FLUSH);
        text.resize(at + piece - int(z.avail_out));
    }
    inflateEnd(&z);
    return status == Z_STREAM_END || text.size() > limit ? text : QByteArray();
}

} // namespace

PxGraphicsSvgItem::PxGraphicsSvgItem(QGraphicsItem *parent)
    : PxPageElement(parent)
    , m_renderer(new QSvgRenderer(this))
{
    m_size = QSizeF(50, 50);
    setEditableMode(true);
    connect(m_renderer, &QSvgRenderer::repaintNeeded, this, &PxGraphicsSvgItem::repaintItem);
    setCacheMode(QGraphicsItem::DeviceCoordinateCache);
}

PxGraphicsSvgItem::~PxGraphicsSvgItem()
{
    delete m_renderer;
    m_renderer = nullptr;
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
    const qint64 most = PxXmlReadRules::MaxTextBytes;
    const QByteArray text = bytes.startsWith("\x1f\x8b") ? inflated(bytes, most) : bytes;
    const PxXmlRefusal why = text.size() > most ? PxXmlRefusal(PxXmlRefusal::TooLarge, most)
                                                : PxXmlReadRules::refusalOfShape(text);
    if (why.isNull())
        return text;
    qCWarning(pxProjects).noquote() << "SVG picture not drawn:" << origin << why.text();
    return QByteArray();
}

QByteArray PxGraphicsSvgItem::drawableFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return drawableText(PxXmlReadRules::readBounded(&file), path);
}

bool PxGraphicsSvgItem::loadPicture(const QString &path)
{
    m_resFileName = path;
    m_svgData.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_renderer->load(QByteArray());
        return false;
    }
    m_svgData = file.readAll();
    const QByteArray text = drawableText(m_svgData, path);
    if (!m_renderer->load(text) && !text.isEmpty())
        qCWarning(pxProjects) << "SVG picture cannot be drawn:" << path;
    return true;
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
    painter->save();
    painter->setClipRect(target, Qt::ReplaceClip);
    m_renderer->render(painter, target);
    painter->restore();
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
// is at the target alone: an empty write would destroy the picture it names.
void PxGraphicsSvgItem::save(QString folder, QDomDocument &doc, QDomElement &parent)
{
    const QString baseName = QFileInfo(m_resFileName).fileName();
    if (baseName.isEmpty()) {
        qCWarning(pxProjects) << "SVG item without a picture file is not saved:" << m_resFileName;
        return;
    }
    QDomElement element = PxItemElement::createElement(doc, form(), this);
    const QString target = folder + "/" + baseName;
    if (m_svgData.isEmpty())
        qCWarning(pxProjects) << "SVG picture was not read, its file is not written:" << m_resFileName;
    else if (!writePicture(target))
        qCWarning(pxProjects) << "SVG picture cannot be written:" << target;
    PxItemElement::setFileName(element, m_resFileName);
    PxItemElement::appendEffects(doc, element, graphicsEffect());
    parent.appendChild(element);
}

PxPageElement *PxGraphicsSvgItem::reconstruct(QString folder, QDomElement &element)
{
    return PxItemElement::reconstruct(this, folder, element, form());
}
