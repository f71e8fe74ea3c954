#pragma once

#include <QtGlobal>
#include "pxprojectsmanagerlib_export.h"

class PxGraphicsSvgItem;

// The drawings the SVG items hold read, within a budget: a renderer holds several times
// its drawing's text, so a lesson whose pages have all been looked at once would hold
// every drawing read. Past the budget, the drawings of items in no scene (their page no
// longer shown) are let go, least recently read first, to be read again from their kept
// bytes when next drawn; the drawings of shown items stay whatever they cost.
class PXPROJECTSMANAGERLIB_EXPORT PxKeptDrawings
{
public:
    // Bytes of the text of the drawings kept read.
    static constexpr qint64 Budget = qint64(8) * 1024 * 1024;

    // item has just read its drawing of bytes bytes of text.
    static void read(PxGraphicsSvgItem *item, qint64 bytes);
    // item has let go of its drawing, or is going.
    static void gone(PxGraphicsSvgItem *item);
    // Bytes of the text of the drawings kept read.
    static qint64 keptBytes();
};
