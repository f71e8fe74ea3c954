#include "qtmmldocument.h"

#include <QCache>
#include <QDomDocument>
#include <QImage>
#include <QMutex>
#include <QMutexLocker>
#include <QPainter>
#include <QtMath>
#include <qwt_mathml_text_engine.h>
#include "qtmmldirectlayout.h"
#include "qtmmlfractionmarks.h"
#include "qtmmlprobedevice.h"
#include "qtmmlrowgrouping.h"
#include "pxxmlreadrules.h"

namespace {
// The engine lays every formula out at this size whatever font it is given;
// other sizes are reached by scaling the painter.
const int EngineBasePointSize = 16;
// Fraction bars and the bars over roots come out of the engine in the wrong
// coordinates; drawing the formula this far from the painter's origin keeps
// such strays off the target; the bars are then drawn in their place.
const qreal StrayOffset = 1.0e5;
// Glyphs are measured at the engine's size; drawn larger or on a denser device
// their edges may round this much further out.
const qreal InkRoundingMargin = 1.0;
// How far beyond the laid-out box glyphs are looked for: a line's height, and
// never more than a few lines, so that a tall formula is not searched over an
// area growing with the square of its height.
const int MostInkOverhang = 4 * EngineBasePointSize;

// What laying a text out gives; painting scales it to any base size.
struct Layout {
    QSizeF size;
    QRectF box;
    QPicture picture;
};

// The engine's layout and the drawing of a formula cost time with every element
// and every pixel it covers; beyond these a formula is refused rather than let the
// window freeze while it is drawn. An operator that stretches to its row costs the
// engine as much as several plain elements.
const int MostElements = 4000;
const int StretchingOperatorCost = 8;
const qint64 MostLaidOutPixels = 2000000;

bool stretches(const QDomElement &op)
{
    if (op.hasAttribute(QStringLiteral("stretchy")))
        return true;
    static const QString fences = QStringLiteral("()[]{}|\u2016\u2329\u232a\u27e8\u27e9\u2223\u2225");
    const QString text = op.text().trimmed();
    return text.size() == 1 && fences.contains(text.at(0));
}

// What laying the element out costs, in plain elements.
int layoutCost(const QDomElement &element)
{
    int cost = element.tagName() == QLatin1String("mo") && stretches(element) ? StretchingOperatorCost : 1;
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        cost += layoutCost(child);
    return cost;
}

// Each text is laid out once: documents of a text laid out before take its layout
// from here, up to this many bytes of drawings.
const int KeptLayoutBytes = 16 * 1024 * 1024;
struct KeptLayouts {
    QMutex mutex;
    QCache<QString, Layout> layouts{KeptLayoutBytes};
    int made = 0;
};
Q_GLOBAL_STATIC(KeptLayouts, keptLayouts)

// The bounding box of every pixel that is not fully transparent.
QRect inkOf(const QImage &image)
{
    int left = image.width();
    int right = -1;
    int top = -1;
    int bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(row[x]) == 0)
                continue;
            left = qMin(left, x);
            right = qMax(right, x);
            if (top < 0)
                top = y;
            bottom = y;
        }
    }
    return top < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}
}

QtMmlDocument::QtMmlDocument()
    : m_engine(new QwtMathMLTextEngine)
{
}

QtMmlDocument::~QtMmlDocument() = default;

void QtMmlDocument::clear()
{
    m_content.clear();
    m_layoutSize = QSizeF();
    m_box = QRectF();
    m_picture = QPicture();
    m_tooLarge = false;
}

bool QtMmlDocument::setContent(const QString &text, QString *errorMsg, int *errorLine, int *errorColumn)
{
    clear();
    if (takeKeptLayout(text))
        return true;
    QDomDocument dom;
    QString message;
    int line = 0;
    int column = 0;
    if (!PxXmlReadRules::setContent(dom, text, false, &message, &line, &column))
        return failed(message, line, column, errorMsg, errorLine, errorColumn);
    if (layoutCost(dom.documentElement()) > MostElements)
        return tooLargeToDraw(QStringLiteral("the formula has more than %1 elements").arg(MostElements), errorMsg,
                              errorLine, errorColumn);
    const QString grouped = QtMmlRowGrouping::group(dom) ? dom.toString(-1) : text;
    const QString marked = QtMmlFractionMarks::insert(grouped, dom);
    QtMmlDirectLayout direct;
    const QtMmlDirectLayout *layout = direct.setContent(marked, QFont().pointSize()) ? &direct : nullptr;
    m_layoutSize = layout ? layout->size() : m_engine->textSize(QFont(), 0, marked);
    {
        QMutexLocker locker(&keptLayouts()->mutex);
        ++keptLayouts()->made;
    }
    // The engine gives no size for markup it refuses, such as an unknown entity.
    if (m_layoutSize.isEmpty() && !dom.documentElement().firstChildElement().isNull())
        return failed(QStringLiteral("unknown entity or element"), 0, 0, errorMsg, errorLine, errorColumn);
    if (m_layoutSize.width() * m_layoutSize.height() > MostLaidOutPixels)
        return tooLargeToDraw(QStringLiteral("the formula is larger than %1 pixels").arg(MostLaidOutPixels),
                              errorMsg, errorLine, errorColumn);
    m_content = text;
    m_picture = record(marked, layout);
    m_box = QRectF(QPointF(0, 0), m_layoutSize) | inkBox();
    keepLayout();
    return true;
}

bool QtMmlDocument::takeKeptLayout(const QString &text)
{
    QMutexLocker locker(&keptLayouts()->mutex);
    const Layout *kept = keptLayouts()->layouts.object(text);
    if (!kept)
        return false;
    m_content = text;
    m_layoutSize = kept->size;
    m_box = kept->box;
    m_picture = kept->picture;
    return true;
}

void QtMmlDocument::keepLayout() const
{
    const int cost = int(m_picture.size()) + 2 * m_content.size() + int(sizeof(Layout));
    QMutexLocker locker(&keptLayouts()->mutex);
    keptLayouts()->layouts.insert(m_content, new Layout{m_layoutSize, m_box, m_picture}, cost);
}

int QtMmlDocument::layoutCount()
{
    QMutexLocker locker(&keptLayouts()->mutex);
    return keptLayouts()->made;
}

bool QtMmlDocument::failed(const QString &message, int line, int column, QString *errorMsg, int *errorLine,
                           int *errorColumn)
{
    m_layoutSize = QSizeF();
    m_box = QRectF();
    if (errorMsg)
        *errorMsg = message;
    if (errorLine)
        *errorLine = line;
    if (errorColumn)
        *errorColumn = column;
    return false;
}

bool QtMmlDocument::tooLargeToDraw(const QString &message, QString *errorMsg, int *errorLine, int *errorColumn)
{
    m_tooLarge = true;
    return failed(message, 0, 0, errorMsg, errorLine, errorColumn);
}

bool QtMmlDocument::tooLarge() const
{
    return m_tooLarge;
}

QString QtMmlDocument::content() const
{
    return m_content;
}

int QtMmlDocument::baseFontPointSize() const
{
    return m_baseFontPointSize;
}

void QtMmlDocument::setBaseFontPointSize(int size)
{
    m_baseFontPointSize = size;
}

QSize QtMmlDocument::size() const
{
    if (m_box.isEmpty())
        return QSize();
    return QSize(qCeil(m_box.width() * scale()), qCeil(m_box.height() * scale()));
}

void QtMmlDocument::paint(QPainter *painter, const QPoint &pos) const
{
    if (m_box.isEmpty() || !painter)
        return;
    painter->save();
    painter->translate(pos);
    painter->scale(scale(), scale());
    replay(painter, -m_box.topLeft());
    painter->restore();
}

// Draws the recorded formula with its layout origin at origin, in the engine's units.
void QtMmlDocument::replay(QPainter *painter, const QPointF &origin) const
{
    painter->translate(origin.x() - StrayOffset, origin.y() - StrayOffset);
    // A picture replays scaled to the device's resolution; the layout is in pixels already.
    const qreal resolution = qreal(painter->device()->logicalDpiX()) / m_picture.logicalDpiX();
    painter->scale(1 / resolution, 1 / resolution);
    painter->setPen(Qt::black); // a picture keeps no state its recorder began with
    painter->drawPicture(0, 0, m_picture);
}

// Where the formula puts ink, in layout coordinates. The engine lays rows out
// with the font's ascent and descent, but a font's glyphs may reach beyond
// them (the numerator of a fraction in Liberation Sans rises above the box),
// and a formula must never paint outside the rectangle it claims.
QRectF QtMmlDocument::inkBox() const
{
    const int margin = qMin(qCeil(m_layoutSize.height()), MostInkOverhang) + 2;
    QImage image(qCeil(m_layoutSize.width()) + 2 * margin, qCeil(m_layoutSize.height()) + 2 * margin,
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    replay(&painter, QPointF(margin, margin));
    painter.end();
    const QRect ink = inkOf(image);
    if (ink.isNull())
        return QRectF();
    return QRectF(ink).translated(-margin, -margin).adjusted(-InkRoundingMargin, -InkRoundingMargin,
                                                             InkRoundingMargin, InkRoundingMargin);
}

// Recorded once: the engine places root signs through the view transform,
// which a picture keeps as plain transforms that follow the target's scaling.
QPicture QtMmlDocument::record(const QString &marked, const QtMmlDirectLayout *layout) const
{
    QPicture engineDrawing;
    drawWithEngine(&engineDrawing, marked, layout);
    // The probe watches the recording played back rather than a second run of the engine.
    QtMmlProbeDevice probe;
    QPainter watcher(&probe);
    engineDrawing.play(&watcher);
    watcher.end();
    QPicture picture;
    QPainter recorder(&picture);
    recorder.drawPicture(0, 0, engineDrawing);
    for (const QtMmlProbeEngine::Bar &bar : probe.bars()) {
        recorder.setPen(QPen(Qt::black, bar.width, Qt::SolidLine, Qt::FlatCap));
        recorder.drawLine(bar.line);
    }
    recorder.end();
    return picture;
}

// With a layout made beforehand it is painted again; else the engine's front end
// lays the text out anew.
void QtMmlDocument::drawWithEngine(QPaintDevice *device, const QString &marked,
                                   const QtMmlDirectLayout *layout) const
{
    QPainter painter(device);
    QFont font = painter.font();
    font.setPointSize(EngineBasePointSize);
    painter.setFont(font);
    if (layout)
        layout->draw(&painter, QPointF(StrayOffset, StrayOffset));
    else
        m_engine->draw(&painter, QRectF(QPointF(StrayOffset, StrayOffset), m_layoutSize),
                       Qt::AlignLeft | Qt::AlignTop, marked);
}

qreal QtMmlDocument::scale() const
{
    return qreal(m_baseFontPointSize) / EngineBasePointSize;
}
