#include "pxgraphicsview.h"

#include <QScrollBar>

PxGraphicsView::PxGraphicsView(QWidget *parent)
    : QGraphicsView(parent)
{
    // A new scene rectangle changes the scroll ranges, and with them what is shown
    // even when no scroll position moves (a scene smaller than the view is aligned).
    connect(horizontalScrollBar(), &QScrollBar::rangeChanged, this, &PxGraphicsView::reportVisibleArea);
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, &PxGraphicsView::reportVisibleArea);
}

QPolygonF PxGraphicsView::visibleSceneArea() const
{
    return mapToScene(QRect(0, 0, width(), height()));
}

void PxGraphicsView::setTransform(const QTransform &matrix, bool combine)
{
    QGraphicsView::setTransform(matrix, combine);
    reportVisibleArea();
}

void PxGraphicsView::resetTransform()
{
    QGraphicsView::resetTransform();
    reportVisibleArea();
}

void PxGraphicsView::scale(qreal sx, qreal sy)
{
    QGraphicsView::scale(sx, sy);
    reportVisibleArea();
}

void PxGraphicsView::rotate(qreal angle)
{
    QGraphicsView::rotate(angle);
    reportVisibleArea();
}

void PxGraphicsView::translate(qreal dx, qreal dy)
{
    QGraphicsView::translate(dx, dy);
    reportVisibleArea();
}

void PxGraphicsView::reportVisibleArea()
{
    const QPolygonF area = visibleSceneArea();
    if (area == m_lastReported)
        return;
    m_lastReported = area;
    emit newRect(area);
}

void PxGraphicsView::resizeEvent(QResizeEvent *event)
{
    QGraphicsView::resizeEvent(event);
    reportVisibleArea();
}

void PxGraphicsView::scrollContentsBy(int dx, int dy)
{
    QGraphicsView::scrollContentsBy(dx, dy);
    reportVisibleArea();
    // The panels and the project tree stay put on the screen while the page moves under
    // them, and a scroll shifts the shown pixels, them included: the whole viewport is
    // drawn again, so no copy of them is left where the shift put it.
    viewport()->update();
}

void PxGraphicsView::showEvent(QShowEvent *event)
{
    QGraphicsView::showEvent(event);
    reportVisibleArea();
}
