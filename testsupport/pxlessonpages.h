#pragma once

#include <QList>
#include "model/pxarchelement.h"
#include "model/pxgraphicspageitem.h"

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
