#pragma once

#include <QString>
#include "model/pxarchelement.h"
#include "pxprojectsmanagerlib_export.h"

class QDomDocument;
class QDomElement;

// A page (slide): an arch element with a name, drawn as a white sheet; the graphics
// parent of the items placed on it.
class PXPROJECTSMANAGERLIB_EXPORT PxGraphicsPageItem : public PxArchElement
{
    Q_OBJECT
public:
    enum { Type = QGraphicsItem::UserType + 20 };

    explicit PxGraphicsPageItem(PxProjectsManager *manager);
    ~PxGraphicsPageItem() override;

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    void reconstruct(QString folder, QDomElement &element) override;
    int type() const override;
    // Appends the "Page" element: attributes, scenario, child pages, then items.
    virtual void save(QString resDir, QDomDocument &doc, QDomElement &parent);
    // Whether a page writes its items of that type (QGraphicsItem::type()).
    static bool writesItemKind(int type);

    QString name() const;
    void setName(QString name);

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;

private:
    QString m_pageName;
};
