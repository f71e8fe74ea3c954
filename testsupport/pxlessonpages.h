#pragma once

#include <QList>
#include "model/pxarchelement.h"
#include "model/pxgraphicspageitem.h"
#include "model/pxpageelement.h"

// The pages directly under a lesson or a page, in their order.
inline QList<PxGraphicsPageItem *> pxLessonPages(PxArchElement *element)
{
    QList<PxGraphicsPageItem *> pages;
    for (PxArchElement *child : element->logicChilds()) {
        if (auto *page = dynamic_cast<PxGraphicsPageItem *>(child))
            pages << page;
    }
    return pages;
}

// The items of one page, in their order.
inline QList<PxPageElement *> pxPageItems(PxGraphicsPageItem *page)
{
    QList<PxPageElement *> items;
    for (QGraphicsItem *child : page->childItems()) {
        if (auto *item = dynamic_cast<PxPageElement *>(child))
            items << item;
    }
    return items;
}
