#pragma once

#include <QGraphicsObject>
#include <QList>
#include <QPair>
#include <QPointF>
#include <QPointer>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariant>
#include "model/pxelement.h"
#include "model/pxmodeltypes.h"
#include "model/pxscenariotags.h"
#include "pxprojectsmanagerlib_export.h"
#include "pxscenarioengine.h"

class QDomDocument;
class QDomElement;
class QSvgRenderer;
class PxPageElementFrame;
class PxScenarioEventElement;

// Base of every item placed on a page: size, resource file, edit mode, scenario, the
// selection frames and eight resize handles, mouse and key editing reported for undo.
// The frames and handles are drawn by a PxPageElementFrame of the item, so that the
// item's opacity and graphics effect stay off them.
class PXPROJECTSMANAGERLIB_EXPORT PxPageElement : public QGraphicsObject, public PxElement
{
    Q_OBJECT
public:
    static const int MinimumSide = 40;
    static const int SelectedZValue = 999999;

    explicit PxPageElement(QGraphicsItem *parent = nullptr);
    ~PxPageElement() override;

    QSizeF size() const;
    virtual void setSize(QSizeF size, Qt::AspectRatioMode mode);
    QRectF boundingRect() const override;
    virtual void stopAllActivities();
    virtual void enableEditMode(bool on);
    // Applies an element of the item's own kind; the item, or null for another kind.
    virtual PxPageElement *reconstruct(QString folder, QDomElement &element) = 0;
    // Writes the item's resource into folder and appends its element to parent.
    virtual void save(QString folder, QDomDocument &doc, QDomElement &parent) = 0;
    virtual void setResourceFile(QString file);
    // The editor turns an item about its centre. An unturned item whose content is kept
    // for later takes its centre once that content is built; a turned one builds it now.
    void centreTransformOrigin();
    // The point the item turns about: its centre once centreTransformOrigin was asked for
    // (transformOriginPoint() tells it only once the content is built).
    QPointF turningCentre() const;

    // Content read from a stored document (a table's cells, a launcher's caption) may be kept
    // and built when first needed: shown in a scene, drawn, saved, or read through any
    // member that depends on it (the size, the bounds, the shape, the centre, the kind's own
    // parts). Each such reader builds it first, so every answer is the one the item would
    // give had it been built at once.
    bool isContentDeferred() const { return m_contentDeferred; }
    // Builds content kept for later; nothing for an item holding none.
    void buildContent() const;

    // Handle size: 20 units, kept on screen when the page holding the item is scaled.
    qreal getAdaptedBorderSize() const;
    // Square of handle 1 to 8 in item coordinates; empty for any other number.
    QRectF handleRect(int handle) const;
    bool isEditModeEnabled() const;
    bool isHoverOnItem() const;
    void setNeedToDrawBoundingRect(bool on);
    bool isResizable() const;
    QString resFileName() const;
    // The item's own z value, kept while selection raises it.
    qreal savedZValue() const;
    // Position and size to write: those from before a handle drag while one is under way.
    QRectF geometryForSave() const;

    void addScenarioEvent(PxScenarioEventElement *event);
    QStringList getEventsList() const;
    bool isItemInChilds(QGraphicsItem *item) const;
    QList<QGraphicsItem *> findChildGraphicItems(int type) const;
    QList<PxPageElement *> isResourceShared(QString file) const;

    PxScenarioEngine m_scenarioEngine;
    PxScenarioEngine &scenarioEngine; // the same engine, under the name the windows use

signals:
    void pageElementEnterEditMode(PxPageElement *item);
    void pageElementChanged(PxPageElement *item, PxNecropolisChanges change, const QVariant &value);
    // A finished drag that moved several selected items: one step, each with its old position.
    void pageElementsMoved(const QList<PxPageElement *> &items, const QList<QPointF> &oldPositions);
    void itemChanged(QGraphicsItem *item, QGraphicsItem::GraphicsItemChange change);
    void scenarioAction(QObject *obj, QString fnName, QList<QVariant> vars);
    void resourceChanged(PxPageElement *item, QString oldFileName, QString fileName, QString &newGenerateName);

public slots:
    PX_SCENARIO_PAGE_ELEMENT_EVENT_ITEM void onTestPassed();
    PX_SCENARIO_PAGE_ELEMENT_EVENT_ITEM void onTestFailed();

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent *event) override;
    void hoverEnterEvent(QGraphicsSceneHoverEvent *event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;
    // Draws nothing of the item's own; every kind draws its content and calls this.
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    // Keeps the item's content for later: buildDeferredContent builds it when first needed.
    void deferContent();
    // Builds the content kept by deferContent, as the item would have built it at once.
    virtual void buildDeferredContent() {}

    // Brings the frame item up to the item's place, bounds and state; redraw when what
    // the frames show changed (selection, hover, edit mode).
    void followFrame(bool redraw);
    // The size the item is drawn at becomes its size, the frame following.
    void takeDrawnSize(const QSizeF &drawn);
    // The first (lowest) or last (highest) handle whose square holds pos; 0 for none.
    int handleAt(const QPointF &pos, bool highest) const;
    void dragHandle(const QPointF &delta);
    void drawHandles(QPainter *painter);
    void drawHandle(QPainter *painter, int handle);
    void runEvent(const QString &name);
    // Remembers where every item a drag of this one takes along starts from.
    void rememberDragStarts();
    // Reports the finished drag: one item as the single move it is, several as one step.
    void reportDragMoves();

    bool m_editModeEnabled = false;
    QSizeF m_size;
    QSizeF m_oldSize;
    QPointF m_oldPos;
    qint16 m_resizeHandle = 0;
    qint16 m_moving = 0;
    bool m_hoverOnItem = false;
    bool m_resizable = true;
    bool m_needToDrawBoundingRect = false;
    qreal m_savedZValue;
    QSvgRenderer *m_handleRenderer;
    QString m_resFileName;

private:
    friend class PxPageElementFrame;
    // Whether the frame item has anything to draw: selected, hovered or asked to.
    bool wantsFrame() const;
    // The frames and handles, in the item's coordinates.
    void paintFrame(QPainter *painter);
    void forgetFrame(PxPageElementFrame *frame);

    PxPageElementFrame *m_frame = nullptr; // made when first needed in a scene
    bool m_contentDeferred = false;
    bool m_centreWhenBuilt = false; // centreTransformOrigin was asked for while deferred
    QString m_loadedHandleIcon; // the icon m_handleRenderer holds
    // The selected items a move drag carries along, this one first, with their positions at the press.
    QList<QPair<QPointer<PxPageElement>, QPointF>> m_dragStarts;
};
