#pragma once

#include <QGraphicsView>
#include <QPolygonF>
#include <QTransform>
#include "pxgraphicsrepresentlib_export.h"

// The editor's view. It reports the scene area it shows (its own rectangle
// mapped to the scene) through newRect whenever that area changes: by
// scrolling, resizing, zooming or a change of the scene rectangle. What is
// docked to that area moves with it, so a scroll redraws the whole viewport.
class PXGRAPHICSREPRESENTLIB_EXPORT PxGraphicsView : public QGraphicsView
{
    Q_OBJECT
public:
    explicit PxGraphicsView(QWidget *parent = nullptr);

    // The scene area shown now, as newRect reports it.
    QPolygonF visibleSceneArea() const;

    // QGraphicsView's transform setters are not virtual; these report the
    // new visible area after the base class has applied the change.
    void setTransform(const QTransform &matrix, bool combine = false);
    void resetTransform();
    void scale(qreal sx, qreal sy);
    void rotate(qreal angle);
    void translate(qreal dx, qreal dy);

public slots:
    // Emits newRect when the visible area differs from the one last reported.
    void reportVisibleArea();

signals:
    void newRect(const QPolygonF &visibleArea);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void showEvent(QShowEvent *event) override;

private:
    QPolygonF m_lastReported;
};
