#pragma once

#include <QGraphicsObject>
#include <QMap>
#include <QPixmap>
#include <QPolygonF>
#include <QRectF>
#include <QString>
#include "pxinterfacelib_export.h"

class PxToolPanelManager;

// Base of the scene tool panels: skins, rectangle and the settings read from a
// panel file. The subclasses draw, open and close; this class only places.
class PXINTERFACELIB_EXPORT PxToolPanel : public QGraphicsObject
{
    Q_OBJECT
public:
    enum { Type = QGraphicsItem::UserType + 101 };
    // Command id of panels that carry none: no command has it.
    static constexpr uchar NoCommand = 255;
    // Purpose of panels whose file named none in range.
    static constexpr int NoPurpose = -1;

    PxToolPanel(QGraphicsItem *parent, PxToolPanelManager *manager);
    ~PxToolPanel() override;

    int type() const override;
    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    QRectF rect() const;
    void setRect(const QRectF &r);
    void setActPixmap(const QString &path);
    void setBackPixmap(const QString &path);

    // A skin picture by file name, decoded once per run and shared through
    // PxSharedPixmaps, so panels and paints use one copy; null for no file.
    static QPixmap skinPixmap(const QString &file);

    uchar buttonId = NoCommand;
    QMap<QString, QPixmap> skins;
    QPixmap backPixmap;
    QPixmap actPixmap;
    ushort borderOffset = 0;
    ushort borderPercent = 0;
    int direction = 1;
    int posType = 0;
    int purpose = NoPurpose;
    QPointF slideOrigin;
    bool hovered = false;
    bool pressed = false;
    PxToolPanelManager *manager;
    QRectF panelRect;

signals:
    void OnButtonClick(uchar id);

public slots:
    void onItemChangePos(QPointF itemPos);
    void on_view_change_rect(const QPolygonF &pr);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent *event) override;

    // Draws the source rectangle of a skin into target; a null skin draws nothing.
    void drawSkin(QPainter *painter, const QString &key, const QRectF &source, const QRectF &target) const;
    void drawSkinFull(QPainter *painter, const QString &key, const QRectF &source) const;
    // The icon at its own size, centred.
    void drawIcon(QPainter *painter) const;
    // Panels among the scene's items that are horizontal panels with children and not closed.
    QList<class PxToolPanelHorizontal *> openPanelsInScene() const;
};
