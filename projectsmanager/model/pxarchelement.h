#pragma once

#include <QGraphicsObject>
#include <QList>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QStringList>
#include "model/pxelement.h"
#include "model/pxmodeltypes.h"
#include "model/pxnecropolis.h"
#include "model/pxscenariotags.h"
#include "pxprojectsmanagerlib_export.h"
#include "pxscenarioengine.h"

class QDomElement;
class PxPageElement;
class PxProjectsManager;
class PxScenarioActionElement;
class PxScenarioEventElement;

// A node of a document's logical tree (the document or a page): identifier, rectangle,
// state flags, its scenario, its undo stack and its ordered logic children, which it owns.
class PXPROJECTSMANAGERLIB_EXPORT PxArchElement : public QGraphicsObject, public PxElement
{
    Q_OBJECT
public:
    explicit PxArchElement(PxProjectsManager *manager);
    ~PxArchElement() override;

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    virtual void stopAllActivities();
    virtual void reconstruct(QString folder, QDomElement &element) = 0;
    void setEditableMode(bool editable) override;

    QString uniqueId() const;
    PxProjectsManager *manager() const;

    // Logical tree.
    int addLogicNode(PxArchElement *child);
    // Puts a child back at a position (clamped to the list); -1 for null, 0 otherwise.
    int insertLogicNode(int index, PxArchElement *child);
    void removeLogicNode(PxArchElement *child);
    void removeLogicNodes();
    QList<PxArchElement *> logicChilds() const;
    int logicNodesCount() const;
    PxArchElement *logicParent() const;
    void setLogicParent(PxArchElement *parent);
    PxArchElement *firstLogicChildElement() const;
    PxArchElement *lastLogicChildElement() const;
    PxArchElement *nextLogicChildElement(PxArchElement *child) const;
    PxArchElement *prevLogicChildElement(PxArchElement *child) const;
    // The child at a position (null outside the list), and this element's position among
    // its parent's children (-1 without a parent): both at a constant cost.
    PxArchElement *logicChildAt(int index) const;
    int logicIndexInParent() const;
    PxArchElement *rootParent() const;
    bool isItemInChilds(PxArchElement *element) const;
    bool isItemInChilds(QGraphicsItem *item) const;
    QList<QGraphicsItem *> findChildGraphicItems(int type) const;
    QList<PxPageElement *> isResourceShared(QString fileName) const;

    // Pre-order flattening of the whole tree and navigation in it.
    void addToArchList(QList<PxArchElement *> &list, PxFlags::PxArchElementFlags flags);
    QList<PxArchElement *> buildArchList(PxFlags::PxArchElementFlags flags);
    PxArchElement *nextLogicElementGlobal(PxFlags::PxArchElementFlags flags);
    PxArchElement *prevLogicElementGlobal(PxFlags::PxArchElementFlags flags);
    PxArchElement *firstLogicElementGlobal(PxFlags::PxArchElementFlags flags);
    // Elements of the logical tree looked at so far on the calling thread, by a step
    // (logicChildAt and a search for logicIndexInParent) or a listing (addToArchList):
    // the work Next and Previous cost.
    static quint64 logicLooks();
    void setNextCurrent(PxFlags::PxArchElementFlags flags);
    void setPrevCurrent(PxFlags::PxArchElementFlags flags);
    void setFirstCurrent(PxFlags::PxArchElementFlags flags);
    void setCurrent();

    QRectF rect() const;
    void setRect(const QRectF &rect);
    bool isLocked() const;
    bool isPassed() const;
    bool isVisited() const;
    void setVisit(bool generateEvent);
    void setUnVisit(bool generateEvent);

    // Scenario.
    void addScenarioEvent(PxScenarioEventElement *event);
    QStringList getActionsList() const;
    QStringList getEventsList() const;

    PxScenarioEngine scenarioEngine; // edited in place by the scenario dialog
    PxNecropolis *undoStack;         // owned; page-item edits on this element

signals:
    void rectChanged();
    void itemAction(PxArchElement *item, ActionTypes action);

public slots:
    PX_SCENARIO_ARCH_ELEMENT_EVENT_ITEM void onLock();
    PX_SCENARIO_ARCH_ELEMENT_EVENT_ITEM void onPass();
    PX_SCENARIO_ARCH_ELEMENT_EVENT_ITEM void onUnLock();
    PX_SCENARIO_ARCH_ELEMENT_EVENT_ITEM void onUnPass();
    PX_SCENARIO_ARCH_ELEMENT_EVENT_ITEM void onVisit();

public:
    Q_INVOKABLE PX_SCENARIO_ARCH_ELEMENT_ACTION_ITEM void setLock(bool generateEvent = true);
    Q_INVOKABLE PX_SCENARIO_ARCH_ELEMENT_ACTION_ITEM void setPass(bool generateEvent = true);
    Q_INVOKABLE PX_SCENARIO_ARCH_ELEMENT_ACTION_ITEM void setUnLock(bool generateEvent = true);
    Q_INVOKABLE PX_SCENARIO_ARCH_ELEMENT_ACTION_ITEM void setUnPass(bool generateEvent = true);

private:
    friend class PxProjectsManager; // assigns the identifier

    void runEvent(const QString &name);
    QList<PxArchElement *> actionTargets(const PxScenarioActionElement &action);
    bool isTakenBy(PxFlags::PxArchElementFlags flags) const;
    void setState(bool &flag, bool value);

    QRectF m_rect;
    QPointer<PxProjectsManager> m_manager; // not owned; an element may outlive it
    bool m_locked = false;
    bool m_passed = false;
    bool m_visited = false;
    QString m_uniqueId = QLatin1String("");
    PxArchElement *m_logicParent = nullptr;
    QList<PxArchElement *> m_logicChilds;
    mutable int m_logicIndexHint = -1; // last known position among the parent's children
};
