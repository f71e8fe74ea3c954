#pragma once

#include "pxtoolpanel.h"

class QPropertyAnimation;

// A button of a panel: the panel head, a command or group button, the lock
// button. A group button grows downward to show its entries.
class PXINTERFACELIB_EXPORT PxToolPanelVertical : public PxToolPanel
{
    Q_OBJECT
    Q_PROPERTY(qreal slidel_w READ slidelW WRITE setSlidelW)
public:
    enum ButtonKind { CommandButton = 0, PanelHead = 1, LockButton = 2 };

    PxToolPanelVertical(QGraphicsItem *parent, PxToolPanelManager *manager);

    qreal slidelW() const;
    void setSlidelW(qreal value);

    int calculateLength() const;
    int panelState() const;
    // Toggles a group button: closes it when open, opens it when closed.
    void expandPanel(bool open);

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    int buttonKind = CommandButton;
    double slideW = 0;
    QPropertyAnimation *animation;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    void hoverEnterEvent(QGraphicsSceneHoverEvent *event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent *event) override;

private slots:
    void onAnimationChanged(const QVariant &value);

private:
    bool parentIsMoving() const;
    void paintOnRootRow(QPainter *painter, const class PxToolPanelHorizontal *parentPanel);
};
