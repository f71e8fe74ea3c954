#pragma once

#include <QChar>
#include <QStringView>
#include <initializer_list>
#include "pxformattedtextlib_export.h"

// What the programs know of the elements of formatted text markup (Qt's rich-text HTML),
// as Qt's reader knows them: which it knows at all, which hold nothing, whose contents are
// raw text, which it lays out as blocks, as text or not at all, the parts of a table, which
// parent each may have, and the named entities it reads. Every reader and writer of
// markup asks here.
class PXFORMATTEDTEXTLIB_EXPORT PxHtmlElements
{
public:
    // Whether name is one of names (written in lower case).
    static bool isOneOf(QStringView name, std::initializer_list<const char *> names,
                        Qt::CaseSensitivity sensitivity = Qt::CaseSensitive);

    // Names are in lower case, as Qt reads them.
    static bool isKnown(QStringView name);
    // Elements Qt never lets hold anything.
    static bool isVoid(QStringView name);
    // Elements whose contents are raw text: Qt reads no markup inside them but comments.
    static bool isRaw(QStringView name);
    // Elements Qt lays out as blocks: a new paragraph closes the inline ones up to one.
    static bool isBlock(QStringView name);
    // Elements Qt shows none of: their texts are not shown.
    static bool isHidden(QStringView name);
    // Elements that run within a line of text: Qt's inline ones (pictures and breaks aside)
    // and any it does not know.
    static bool isInline(QStringView name);
    // Blocks that hold text of their own, which an edit may split in two: paragraphs,
    // headings, list items and the like.
    static bool isTextBlock(QStringView name);
    static bool isTablePart(QStringView name);
    static bool isCell(QStringView name);
    // The parts a row sits in: a table and its row groups.
    static bool isRowHolder(QStringView name);
    // Laid out as a table, not as a block: Qt looks past them for the paragraph a new one closes.
    static bool isTableDisplay(QStringView name);
    // Elements Qt does not nest in one of their own kind: a new one closes the one open.
    static bool isNotSelfNesting(QStringView name);
    // Whether Qt lets name be held by parent; elsewhere it closes what is open up to one.
    static bool allowedIn(QStringView name, QStringView parent);
    // Whether an element name may hold parent's kind up from the root (false: Qt places it
    // at the text's root when none of the open elements may hold it).
    static bool needsParent(QStringView name);

    // The character a named entity stands for (case matters), null for a name Qt does not know.
    static QChar namedEntity(QStringView name);
};
