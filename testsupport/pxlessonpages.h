#pragma once

#include <QList>
#include "model/pxdocument.h"
#include "model/pxgraphicspageitem.h"

// The pages directly under a lesson, in their order.
inline QList<PxGraphicsPageItem *> pxLessonPages(PxDocument *doc)
{
    QList<PxGraphicsPageItem *> pages;
    for (PxArchElement *child : doc->logicChilds()) {
        if (auto *page = dynamic_cast<PxGraphicsPageItem *>(child))
            pages << page;
    }
    return pages;
}
