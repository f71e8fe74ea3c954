#pragma once

#include <QPointF>
#include <QSizeF>
#include <QString>
#include "items/web/pxgraphicswebitem.h"
#include "pxprojectsmanagerlib_export.h"

class QGraphicsItem;
class PxProjectsManager;

// What a web item shows: a web page or an online video by address, or a flash file.
// The item is made with its content in one step, by the factory and by the reader alike.
class PXPROJECTSMANAGERLIB_EXPORT PxWebItemContent
{
public:
    static PxWebItemContent page(const QString &address);
    static PxWebItemContent onlineVideo(const QString &address);
    static PxWebItemContent flashFile(const QString &file);

    // A new item showing this content, made through the manager's factory steps: the
    // manager's editable mode, connections and a creation record in the undo stack.
    PxGraphicsWebItem *create(PxProjectsManager *manager, QGraphicsItem *parent, QPointF pos, QSizeF size) const;

private:
    void show(PxGraphicsWebItem *item) const;

    int m_kind = PxGraphicsWebItem::WebPage;
    QString m_address; // of a page or a video
    QString m_file;    // of a flash file
};
