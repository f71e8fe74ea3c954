#pragma once

#include <QRect>
#include <QString>

class PxGraphicsTableItem;
class PxGtaphicsTextItem;

// Lesson pieces the export tests build and measure, shared by the unit test and the
// exporters of the browser tests.

// The pixels the editor's painting of a table's grid covers, in the table's coordinates
// (read off the painted picture, not computed from the cells).
QRect drawnGrid(PxGraphicsTableItem *table);

// Appends a link of exactly this target to the item's text, as a lesson may hold it.
void appendLink(PxGtaphicsTextItem *item, const QString &text, const QString &href);
