#pragma once

#include "pxtoolpanel.h"

class QPropertyAnimation;

// A root panel (a row of buttons that slides open sideways) or an entry of a
// group (a face or a command entry under a group button).
class PXINTERFACELIB_EXPORT PxToolPanelHorizontal : public PxToolPanel
{
    Q_OBJECT
    Q_PROPERTY(qreal slidel_h READ slidelH WRITE setSlidelH)
public:
    PxToolPanelHorizontal(QGraphicsItem *parent, PxToolPanelManager *manager);
    ~PxToolPanelHorizontal() override;

    qreal slidelH() const;
    void setSlidelH(qreal value);

    int calculateLength() const;
    // The width of the panel once fully open: its head, every button and the lock button.
    qreal openWidth() const;
    int panelState() const;
    // Toggles the panel: closes it when open, opens it when closed, leaves it while it moves.
    void expandPanel(bool open);
    // Opens a closed panel, or closes an open one unless it is pinned.
    void expandPanelNew(bool open);

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    bool pinned = false;
    double slideH = 0;
    QPropertyAnimation *animation;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    void hoverEnterEvent(QGraphicsSceneHoverEvent *event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent *event) override;

private slots:
    void onAnimationChanged(const QVariant &value);

private:
    void startOpening();
    void startClosing();
    void paintGroupChild(QPainter *painter, const class PxToolPanelVertical *group);
};
