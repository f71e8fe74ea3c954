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

// The engine draws a text at its rectangle's left minus twice the glyphs'
// left bearing, on the row's axis plus the strike-out position; the fraction
// follows one pixel after the marker's ink.
void QtMmlProbeEngine::drawTextItem(const QPointF &point, const QTextItem &item)
{
    if (item.text() != QtMmlFractionMarks::markerText() || m_pen.color().alpha() != 0)
        return;
    const QFontMetrics metrics(item.font());
    const QRect ink = metrics.tightBoundingRect(item.text());
    const QPointF at = m_transform.map(point);
    m_open.append({at.x() + 2 * ink.left() + ink.width() + 1, at.y() - metrics.strikeOutPos()});
}

// A bar comes as a line from -w/2 to w/2 on the fraction's own axis, in
// coordinates the engine forgot to move to the fraction.
void QtMmlProbeEngine::drawLines(const QLineF *lines, int count)
{
    for (int i = 0; i < count; ++i) {
        const QLineF &line = lines[i];
        const bool isBar = m_transform.isIdentity() && line.y1() == 0 && line.y2() == 0
            && line.x1() == -line.x2() && line.x2() > 0;
        if (!isBar || m_open.isEmpty())
            continue;
        const Marker marker = m_open.takeLast();
        const qreal right = marker.fractionLeft + 2 * line.x2();
        m_bars.append({QLineF(marker.fractionLeft, marker.axis, right, marker.axis), qMax<qreal>(1, m_pen.widthF())});
    }
}
