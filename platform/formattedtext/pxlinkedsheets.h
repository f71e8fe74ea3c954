#pragma once

#include <QString>
#include <QUrl>
#include <functional>
#include "pxformattedtextlib_export.h"

class PxTextPictures;

// The style sheets a stored formatted text names with <link rel="stylesheet" href="...">,
// given to Qt in place as <style> elements. Qt's reader takes a <link> outside the head as
// an element that holds the rest of the text and shows none of it, and never reads the
// sheet itself: every place that lays a stored text out with Qt (the editors, the test
// player and cards, a lesson's texts, table cells and test captions) passes this first.
// The sheets a text's style elements @import are given the same way (Qt would read them
// itself, unbounded; the shape rule leaves the @import rules out).
// Only what Qt is given changes; the markup kept and saved stays as it was read.
//
// Each <link> element (read as Qt reads markup, PxMarkupTokenizer) is left out of what Qt
// reads; the sheet a style sheet one names, written again from its rules (PxStyleShape),
// goes ahead of the text, as a browser applies it to the whole text, where it can be read
// (through PxTextPictures: from the text's own folder or a data: address, at most
// PxTextPictures::MaxSheetBytes a file), and by nothing where it can't
// (missing, too large, elsewhere): the text then shows without it, never empty. A sheet
// named again is given once; the sheets of one text together hold at most MaxSheetBytes
// characters, and no sheet is read once one did not fit. One pass over the markup.
class PXFORMATTEDTEXTLIB_EXPORT PxLinkedSheets
{
public:
    // The contents of the sheet a text names by address; empty where there is none.
    using Reader = std::function<QString(const QUrl &)>;

    // markup as Qt may read it, the sheets read by read (none read without one). links
    // gets the number of <link> elements found.
    static QString inlined(const QString &markup, const Reader &read, int *links = nullptr);
    // The reader of the sheets through pictures, as PxTextPictures reads them for a text.
    static Reader readerOf(PxTextPictures *pictures);
    // True when markup may hold a <link> element or an @import (a quick look before a pass).
    static bool mayLink(const QString &markup);
    // The <link> elements of markup as written, one after another.
    static QString linksOf(const QString &markup);
    // written (markup Qt wrote for an edited text) with the <link> elements of read kept in
    // its head, so that the text still names its sheets when saved.
    static QString withLinksOf(const QString &written, const QString &read);
};
