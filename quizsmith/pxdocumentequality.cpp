/*
 * Compares two text documents and describes the first difference found, or returns an empty string
 * if there is none. difference() walks both documents paragraph by paragraph; for each pair
 * blockDifference() checks the characters, the paragraph and list formats, the place in frames and
 * tables, and last the character formats. The order matters, because later steps rely on what
 * earlier ones found equal: the walk over fragments needs paragraphs of the same text.
 */
#include "pxdocumentequality.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextFrame>
#include <QTextImageFormat>
#include <QTextList>
#include <QTextTable>

namespace {
// Values are compared with ==, so even a tiny deviation in a margin counts. An empty string means
// equal.
template<typename T>
QString differs(const char *what, const T &a, const T &b)
{
    return a == b ? QString() : QString::fromLatin1(what);
}

// The first of named differences that is one.
QString firstOf(std::initializer_list<QString> differences)
{
    // The whole list is evaluated before this loop runs. An entry therefore can't rely on an
    // earlier one being equal, and anything that needs such a guard, like reading a list's format,
    // must follow in a separate step.
    for (const QString &difference : differences) {
        if (!difference.isEmpty())
            return difference;
    }
    return QString();
}

// Counts the frame itself and its ancestors: 0 for null, 1 for the root frame, 2 inside a table
// directly in it.
int depth(const QTextFrame *frame)
{
    int levels = 0;
    for (; frame; frame = frame->parentFrame())
        ++levels;
    return levels;
}

// A position in the walk over a paragraph's fragments; offset says how much of the current
// fragment has been compared already.
struct Piece
{
    QTextBlock::iterator it;
    int offset = 0; // within the fragment it is at
};
}

QString PxDocumentEquality::difference(const QTextDocument *a, const QTextDocument *b)
{
    const QString background = differs("background of the text", a->rootFrame()->frameFormat().background(),
                                       b->rootFrame()->frameFormat().background());
    if (!background.isEmpty())
        return background;
    QTextBlock x = a->begin();
    QTextBlock y = b->begin();
    for (; x.isValid() && y.isValid(); x = x.next(), y = y.next()) {
        const QString found = blockDifference(x, y);
        if (!found.isEmpty())
            return QStringLiteral("paragraph %1 at %2: %3").arg(x.blockNumber()).arg(x.position()).arg(found);
    }
    // The loop stops when either document runs out. With 3 and 5 paragraphs, the first three
    // alike, y is still valid here and the counts are reported.
    if (x.isValid() || y.isValid())
        return QStringLiteral("the number of paragraphs (%1, %2)").arg(a->blockCount()).arg(b->blockCount());
    return QString();
}

QString PxDocumentEquality::blockDifference(const QTextBlock &a, const QTextBlock &b)
{
    // The quoted texts are cut to 60 characters, so a difference further on may leave both quotes
    // looking the same.
    if (a.text() != b.text())
        return QStringLiteral("characters \"%1\" and \"%2\"").arg(a.text().left(60), b.text().left(60));
    const QTextBlockFormat f = a.blockFormat();
    const QTextBlockFormat g = b.blockFormat();
    const QString format = firstOf({
        differs("alignment", int(f.alignment()), int(g.alignment())),
        differs("top margin", f.topMargin(), g.topMargin()),
        differs("bottom margin", f.bottomMargin(), g.bottomMargin()),
        differs("left margin", f.leftMargin(), g.leftMargin()),
        differs("right margin", f.rightMargin(), g.rightMargin()),
        differs("indent", f.indent(), g.indent()),
        differs("first line indent", f.textIndent(), g.textIndent()),
        differs("lines kept whole", f.nonBreakableLines(), g.nonBreakableLines()),
        differs("line height", f.lineHeight(), g.lineHeight()),
        differs("paragraph background", f.background(), g.background()),
        differs("list", a.textList() != nullptr, b.textList() != nullptr),
    });
    if (!format.isEmpty())
        return format;
    // Both or neither paragraph is in a list by now, because the "list" entry above compared just
    // that; so b.textList() can be used without a check.
    if (a.textList()) {
        const QTextListFormat l = a.textList()->format();
        const QTextListFormat m = b.textList()->format();
        const QString list = firstOf({ differs("list style", int(l.style()), int(m.style())),
                                       differs("list indent", l.indent(), m.indent()) });
        if (!list.isEmpty())
            return list;
    }
    const QString place = placeDifference(a, b);
    return place.isEmpty() ? fragmentsDifference(a, b) : place;
}

// Where the paragraphs lie: how deep in frames, and in which cell of a table of what size.
QString PxDocumentEquality::placeDifference(const QTextBlock &a, const QTextBlock &b)
{
    const QTextCursor x(a);
    const QTextCursor y(b);
    if (depth(x.currentFrame()) != depth(y.currentFrame()))
        return QStringLiteral("depth of tables");
    const QTextTable *s = x.currentTable();
    const QTextTable *t = y.currentTable();
    // Equal depth doesn't prove that both are in tables, as other frames count too. If neither is
    // in a table, differs() returns an empty string and the place is the same.
    if (!s || !t)
        return differs("table", s != nullptr, t != nullptr);
    // For nested tables, currentTable() gives the innermost one, so the cells compared are those
    // of that table; outer tables count only through the depth.
    const QTextTableCell c = s->cellAt(a.position());
    const QTextTableCell d = t->cellAt(b.position());
    return firstOf({ differs("table rows", s->rows(), t->rows()),
                     differs("table columns", s->columns(), t->columns()),
                     differs("cell row", c.row(), d.row()),
                     differs("cell column", c.column(), d.column()),
                     differs("cell rows spanned", c.rowSpan(), d.rowSpan()),
                     differs("cell columns spanned", c.columnSpan(), d.columnSpan()) });
}

// The characters of two paragraphs of alike text, compared by the formats they have:
// their fragments may be cut otherwise where formats alike in what shows differ in the rest.
QString PxDocumentEquality::fragmentsDifference(const QTextBlock &a, const QTextBlock &b)
{
    Piece x{ a.begin() };
    Piece y{ b.begin() };
    int at = 0;
    while (!x.it.atEnd() && !y.it.atEnd()) {
        const QTextFragment f = x.it.fragment();
        const QTextFragment g = y.it.fragment();
        const QString found = charDifference(f.charFormat(), g.charFormat());
        if (!found.isEmpty())
            return QStringLiteral("%1 at character %2").arg(found).arg(at);
        // Steps to the nearest fragment end on either side. With fragments of 5 and 3 characters
        // against 2 and 6, the steps are 2, 3 and 3, and the formats are compared at characters 0,
        // 2 and 5. Equal texts make both walks end together; an empty paragraph has no fragments
        // and counts as equal.
        const int step = qMin(f.length() - x.offset, g.length() - y.offset);
        at += step;
        x.offset += step;
        y.offset += step;
        if (x.offset == f.length()) {
            ++x.it;
            x.offset = 0;
        }
        if (y.offset == g.length()) {
            ++y.it;
            y.offset = 0;
        }
    }
    return QString();
}

// Point and pixel size are read separately, because a font sized in pixels has a point size of 0:
// 16 and 24 pixels would otherwise look alike.
QString PxDocumentEquality::charDifference(const QTextCharFormat &f, const QTextCharFormat &g)
{
    const QString text = firstOf({
        differs("weight", f.fontWeight(), g.fontWeight()),
        differs("italic", f.fontItalic(), g.fontItalic()),
        differs("underline", f.fontUnderline(), g.fontUnderline()),
        differs("overline", f.fontOverline(), g.fontOverline()),
        differs("strike-out", f.fontStrikeOut(), g.fontStrikeOut()),
        differs("colour", f.foreground(), g.foreground()),
        differs("background", f.background(), g.background()),
        differs("family", f.fontFamily(), g.fontFamily()),
        differs("point size", f.fontPointSize(), g.fontPointSize()),
        differs("pixel size", f.intProperty(QTextFormat::FontPixelSize), g.intProperty(QTextFormat::FontPixelSize)),
        differs("size step", f.intProperty(QTextFormat::FontSizeAdjustment),
                g.intProperty(QTextFormat::FontSizeAdjustment)),
        differs("vertical alignment", int(f.verticalAlignment()), int(g.verticalAlignment())),
        differs("link", f.isAnchor(), g.isAnchor()),
        differs("link address", f.anchorHref(), g.anchorHref()),
        differs("picture", f.isImageFormat(), g.isImageFormat()),
    });
    // The "picture" entry has shown both formats to be of the same kind, so checking f is enough
    // before converting both.
    if (!text.isEmpty() || !f.isImageFormat())
        return text;
    const QTextImageFormat p = f.toImageFormat();
    const QTextImageFormat q = g.toImageFormat();
    // Width and height are compared as raw properties, so a size that isn't set differs from one
    // set to 0.
    return firstOf({ differs("picture name", p.name(), q.name()),
                     differs("picture width", p.property(QTextFormat::ImageWidth), q.property(QTextFormat::ImageWidth)),
                     differs("picture height", p.property(QTextFormat::ImageHeight),
                             q.property(QTextFormat::ImageHeight)) });
}
