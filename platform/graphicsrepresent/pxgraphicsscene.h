#pragma once

#include <QGraphicsScene>
#include <QPolygonF>
#include "pxgraphicsrepresentlib_export.h"

// The editor's scene. It keeps the visible area its view last reported and
// tells of a mouse press on the page (not on a panel) through onMousePressed,
// so the window can fold its panels.
class PXGRAPHICSREPRESENTLIB_EXPORT PxGraphicsScene : public QGraphicsScene
{
    Q_OBJECT
public:
    explicit PxGraphicsScene(QObject *parent = nullptr);

    // The scene area the view last reported; empty before the first report.
    QPolygonF visibleArea() const;

public slots:
    void newRect(const QPolygonF &visibleArea);

signals:
    void onMousePressed();

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;

private:
    QPolygonF m_visibleArea;
};
