#pragma once

#include <QPointF>
#include <QSizeF>
#include <QString>

class PxGraphicsPixmapItem;
class PxProjectsManager;
class QGraphicsItem;

// Pictures of the office importers.
namespace PxOfficePicture {

// A picture item for the file on page, made as the lesson reader makes its pictures: the
// file is checked by its header alone and decoded when the item is first drawn, so an
// import does not decode every picture of a file to check it. A picture whose body turns
// out broken shows the item's placeholder and keeps its bytes. Null for a file that is
// missing or has no picture header.
PxGraphicsPixmapItem *create(PxProjectsManager *manager, QGraphicsItem *page, const QString &file, QPointF pos,
                             QSizeF size);

} // namespace PxOfficePicture
