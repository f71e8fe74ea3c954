/*
 * Builds, draws and saves a page: a white sheet whose name is kept in XML-safe form and whose save
 * writes one XML element per page. save reads position, size and state from the arch element base,
 * then walks two separate trees: the logical children for subpages, which recurse into save, and
 * the graphics children for the items lying on the sheet. Items are written only when
 * writesItemKind accepts their type, so that switch decides which items a saved page holds.
 */
#include "model/pxgraphicspageitem.h"

#include <QDebug>
#include <QDomDocument>
#include <QDomElement>
#include <QPainter>
#include "model/pxpageelement.h"
#include "model/pxprojectslog.h"
#include "model/pxprojectsmanager.h"
#include "model/pxxmlnumber.h"
#include "pxxmlchars.h"

namespace {

QString flagText(bool flag)
{
    return flag ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

PxGraphicsPageItem::PxGraphicsPageItem(PxProjectsManager *manager)
    : PxArchElement(manager)
    , m_pageName(QLatin1String(""))
{
    setFlag(QGraphicsItem::ItemIsSelectable, false);
    setFlag(QGraphicsItem::ItemIsFocusable, false);
    setFlag(QGraphicsItem::ItemIsMovable, false);
}

PxGraphicsPageItem::~PxGraphicsPageItem()
{
    stopAllActivities();
    // The manager keeps a pointer to the current element; it is cleared here so that it does not
    // outlive the page.
    if (manager() && manager()->currentElement() == this)
        manager()->setCurrentElement(nullptr);
}

// Half a unit is added on each side: a rectangle of 800 by 600 at 0,0 gives -0.5,-0.5 and 801 by
// 601.
QRectF PxGraphicsPageItem::boundingRect() const
{
    const QRectF r = rect();
    return QRectF(r.x() - 0.5, r.y() - 0.5, r.width() + 1, r.height() + 1);
}

void PxGraphicsPageItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    QBrush brush = painter->brush();
    brush.setColor(Qt::white);
    // A painter's default brush has no pattern, so a colour alone would fill nothing.
    brush.setStyle(Qt::SolidPattern);
    painter->setBrush(brush);
    painter->drawRoundedRect(boundingRect(), 2.0, 2.0, Qt::AbsoluteSize);
}

void PxGraphicsPageItem::reconstruct(QString, QDomElement &)
{
}

int PxGraphicsPageItem::type() const
{
    // PxPageElement::getAdaptedBorderSize recognises a page by this number, written out there, so
    // the two must change together.
    return Type;
}

QString PxGraphicsPageItem::name() const
{
    return m_pageName;
}

void PxGraphicsPageItem::setName(QString name)
{
    // Held as a lesson file can keep it, so the name saved and opened again is the one shown.
    m_pageName = PxXmlChars::cleaned(name);
    emit itemAction(this, PxPageNameChanged);
}

// Item kinds a page writes, by type above QGraphicsItem::UserType.
bool PxGraphicsPageItem::writesItemKind(int type)
{
    switch (type - QGraphicsItem::UserType) {
    case 50: case 51: case 53: case 54: case 55: case 56: case 58: case 59:
        return true;
    default:
        return false;
    }
}

void PxGraphicsPageItem::save(QString resDir, QDomDocument &doc, QDomElement &parent)
{
    qCDebug(pxProjects) << "PxGraphicsPageItem::save() >> Inside!";
    QDomElement element = doc.createElement(QStringLiteral("Page"));
    element.setAttribute(QStringLiteral("x"), PxXmlNumber::toText(pos().x()));
    element.setAttribute(QStringLiteral("y"), PxXmlNumber::toText(pos().y()));
    element.setAttribute(QStringLiteral("width"), PxXmlNumber::toText(rect().width()));
    element.setAttribute(QStringLiteral("height"), PxXmlNumber::toText(rect().height()));
    element.setAttribute(QStringLiteral("name"), name());
    element.setAttribute(QStringLiteral("uniqueId"), uniqueId());
    element.setAttribute(QStringLiteral("visited"), flagText(isVisited()));
    element.setAttribute(QStringLiteral("passed"), flagText(isPassed()));
    element.setAttribute(QStringLiteral("locked"), flagText(isLocked()));
    scenarioEngine.save(doc, element);
    // The element is a handle to a shared node, so what is added to it after this still lands in
    // the document.
    parent.appendChild(element);

    qCDebug(pxProjects) << "Saving child pages";
    const QList<PxArchElement *> childs = logicChilds();
    for (PxArchElement *child : childs) {
        if (auto *page = dynamic_cast<PxGraphicsPageItem *>(child)) {
            qCDebug(pxProjects) << "Page is! Saving...";
            // This page's element is passed as the parent, so subpages nest inside it.
            page->save(resDir, doc, element);
        }
    }
    const QList<QGraphicsItem *> items = childItems();
    for (QGraphicsItem *item : items) {
        auto *pageElement = dynamic_cast<PxPageElement *>(item);
        if (!pageElement || !writesItemKind(item->type()))
            continue;
        qCDebug(pxProjects) << "Item of type" << item->type() - QGraphicsItem::UserType << "is! Saving...";
        pageElement->save(resDir, doc, element);
    }
}

void PxGraphicsPageItem::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    QGraphicsObject::mousePressEvent(event);
}
