#pragma once

#include <QApplication>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QMouseEvent>
#include "items/pxitemelement.h"
#include "model/pxpageelement.h"

// A plain page item for the tests: the common element only, any item type.
class PxTestItem : public PxPageElement
{
public:
    explicit PxTestItem(QGraphicsItem *parent = nullptr, int type = QGraphicsItem::UserType + 54)
        : PxPageElement(parent), m_type(type)
    {
        setEditableMode(true);
    }

    int type() const override { return m_type; }

    void setEditableMode(bool editable) override
    {
        PxElement::setEditableMode(editable);
        setFlag(QGraphicsItem::ItemIsMovable, editable);
        setFlag(QGraphicsItem::ItemIsSelectable, editable);
    }

    PxPageElement *reconstruct(QString folder, QDomElement &element) override
    {
        return PxItemElement::reconstruct(this, folder, element, form());
    }

    void save(QString, QDomDocument &doc, QDomElement &parent) override
    {
        PxItemElement::save(doc, parent, form(), this);
    }

    static PxItemElement::Form form()
    {
        PxItemElement::Form f;
        f.tagName = QStringLiteral("SvgObject");
        f.hasResource = true;
        return f;
    }

    int resizeHandle() const { return m_resizeHandle; }

private:
    int m_type;
};

// Sends a mouse event to the view's viewport at a scene position, as a user's mouse would.
inline void sendMouse(QGraphicsView &view, QEvent::Type type, const QPointF &scenePos, Qt::MouseButton button,
                      Qt::MouseButtons buttons)
{
    const QPoint at = view.mapFromScene(scenePos);
    QMouseEvent event(type, at, view.viewport()->mapToGlobal(at), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &event);
}

inline void hover(QGraphicsView &view, const QPointF &scenePos)
{
    sendMouse(view, QEvent::MouseMove, scenePos, Qt::NoButton, Qt::NoButton);
}

// A press at from, one move to to, and a release there.
inline void drag(QGraphicsView &view, const QPointF &from, const QPointF &to)
{
    sendMouse(view, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    sendMouse(view, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    sendMouse(view, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}

// A scene of one 800 x 600 page shown one to one in a view.
struct PxTestStage
{
    PxTestStage()
    {
        scene.setSceneRect(0, 0, 800, 600);
        view.setScene(&scene);
        view.setAlignment(Qt::AlignLeft | Qt::AlignTop);
        view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setFrameShape(QFrame::NoFrame);
        view.resize(800, 600);
        view.show();
    }
    QGraphicsScene scene;
    QGraphicsView view;
};
