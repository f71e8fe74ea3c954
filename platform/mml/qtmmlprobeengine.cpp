#include "qtmmlprobeengine.h"
#include "qtmmlfractionmarks.h"

#include <QFontMetrics>

QtMmlProbeEngine::QtMmlProbeEngine()
    : QPaintEngine(QPaintEngine::AllFeatures)
{
}

bool QtMmlProbeEngine::begin(QPaintDevice *)
{
    m_open.clear();
    m_bars.clear();
    return true;
}

bool QtMmlProbeEngine::end()
{
    return true;
}

void QtMmlProbeEngine::updateState(const QPaintEngineState &state)
{
    if (state.state() & DirtyPen)
        m_pen = state.pen();
    if (state.state() & DirtyTransform)
        m_transform = state.transform();
}

namespace {
const QChar RootSignChar(0x221A);
}

void QtMmlProbeEngine::drawTextItem(const QPointF &point, const QTextItem &item)
{
    if (item.text() == QtMmlFractionMarks::markerText() && m_pen.color().alpha() == 0)
        noteMarker(point, item);
    else if (item.text() == RootSignChar && !m_transform.isIdentity())
        noteRootSign(item);
}

void QtMmlProbeEngine::drawLines(const QLineF *lines, int count)
{
    for (int i = 0; i < count; ++i) {
        if (m_transform.isIdentity() && lines[i].y1() == lines[i].y2())
            takeFractionBar(lines[i]) || takeRootBar(lines[i]);
    }
}

void QtMmlProbeEngine::drawPolygon(const QPointF *points, int count, PolygonDrawMode mode)
{
    if (mode == PolylineMode && count == 2) {
        const QLineF line(points[0], points[1]);
        drawLines(&line, 1);
    }
}

// The engine draws a text at its rectangle's left minus twice the glyphs'
// left bearing, on the row's axis plus the strike-out position; the fraction
// follows one pixel after the marker's ink.
void QtMmlProbeEngine::noteMarker(const QPointF &point, const QTextItem &item)
{
    const QFontMetrics metrics(item.font());
    const QRect ink = metrics.tightBoundingRect(item.text());
    const QPointF at = m_transform.map(point);
    m_open.append({at.x() + 2 * ink.left() + ink.width() + 1, at.y() - metrics.strikeOutPos()});
}

// A root sign is drawn by mapping its glyph's box onto the sign's place; the
// box is as wide as the sign.
void QtMmlProbeEngine::noteRootSign(const QTextItem &item)
{
    const QRect box = QFontMetrics(item.font()).boundingRect(RootSignChar);
    m_roots = {{m_transform.map(QPointF(box.topLeft())), qreal(box.width())}};
}

// A fraction bar comes as a line from -w/2 to w/2 on the fraction's own axis,
// in coordinates the engine forgot to move to the fraction.
bool QtMmlProbeEngine::takeFractionBar(const QLineF &line)
{
    if (line.y1() != 0 || line.x1() != -line.x2() || line.x2() <= 0 || m_open.isEmpty())
        return false;
    const Marker marker = m_open.takeLast();
    const QLineF bar(marker.fractionLeft, marker.axis, marker.fractionLeft + 2 * line.x2(), marker.axis);
    m_bars.append({bar, qMax<qreal>(1, m_pen.widthF())});
    return true;
}

// The bar over a root follows its sign, from the sign's last column to the
// root's right edge, in the root's own coordinates where the sign starts at -width.
bool QtMmlProbeEngine::takeRootBar(const QLineF &line)
{
    if (line.x1() != -1 || line.x2() <= 0 || m_roots.isEmpty())
        return false;
    const RootSign sign = m_roots.takeLast();
    const qreal y = sign.topLeft.y();
    const QLineF bar(sign.topLeft.x() + sign.width - 1, y, sign.topLeft.x() + sign.width + line.x2(), y);
    m_bars.append({bar, qMax<qreal>(1, m_pen.widthF())});
    return true;
}
