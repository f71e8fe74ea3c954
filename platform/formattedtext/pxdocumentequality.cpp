#include "pxdocumentequality.h"

#include <QFont>
#include <QMetaEnum>
#include <QPen>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>

namespace {
template<typename T>
QString differs(const char *what, const T &a, const T &b)
{
    return a == b ? QString() : QString::fromLatin1(what);
}

// The first of named differences that is one.
QString firstOf(std::initializer_list<QString> differences)
{
    for (const QString &difference : differences) {
        if (!difference.isEmpty())
            return difference;
    }
    return QString();
}

QString propertyName(int property)
{
    // Names Qt gives two properties: the one that says what it is.
    switch (property) {
    case QTextFormat::FontCapitalization: return QStringLiteral("FontCapitalization");
    case QTextFormat::FontSizeAdjustment: return QStringLiteral("FontSizeAdjustment");
    case QTextFormat::FontPixelSize: return QStringLiteral("FontPixelSize");
    default: break;
    }
    const char *name = QMetaEnum::fromType<QTextFormat::Property>().valueToKey(property);
    return name ? QString::fromLatin1(name) : QStringLiteral("property 0x%1").arg(property, 0, 16);
}

// The value Qt takes for property where format lacks it, as its accessors and its font
// give it; like, a value of the type of like.
QVariant absentValue(const QTextFormat &format, int property, const QVariant &like)
{
    switch (property) {
    case QTextFormat::FontFamilies:
        // A font's families are its family and those tried after it.
        return format.hasProperty(QTextFormat::FontFamily) ? QStringList(format.stringProperty(QTextFormat::FontFamily))
                                                           : QStringList();
    case QTextFormat::LayoutDirection: return int(Qt::LayoutDirectionAuto);
    case QTextFormat::FontWeight: return int(QFont::Normal);
    case QTextFormat::TableColumns:
    case QTextFormat::TableCellRowSpan:
    case QTextFormat::TableCellColumnSpan: return 1;
    case QTextFormat::BlockAlignment:
        if (format.type() == QTextFormat::BlockFormat)
            return int(Qt::AlignLeft);
        break;
    default: break;
    }
    if (like.userType() == QMetaType::QPen)
        return QPen(Qt::NoPen);
    return QVariant(like.userType(), nullptr);
}

// value of property as it tells in a format of type: a paragraph's alignment only across.
QVariant comparable(int type, int property, const QVariant &value)
{
    if (type == QTextFormat::BlockFormat && property == QTextFormat::BlockAlignment)
        return value.toInt() & Qt::AlignHorizontal_Mask;
    return value;
}

// The frames a paragraph lies in, the document's own first.
QVector<QTextFrame *> framesOf(const QTextBlock &block)
{
    QVector<QTextFrame *> frames;
    for (QTextFrame *frame = QTextCursor(block).currentFrame(); frame; frame = frame->parentFrame())
        frames.prepend(frame);
    return frames;
}

// The side a paragraph is aligned to as drawn: a leading or trailing side by its direction.
int drawnAlignment(const QTextBlock &block)
{
    // One not given is Qt's default, the leading side.
    const QTextBlockFormat format = block.blockFormat();
    int alignment = format.hasProperty(QTextFormat::BlockAlignment) ? int(format.alignment() & Qt::AlignHorizontal_Mask)
                                                                     : int(Qt::AlignLeft);
    if (!(alignment & Qt::AlignAbsolute) && block.textDirection() == Qt::RightToLeft
        && (alignment & (Qt::AlignLeft | Qt::AlignRight)))
        alignment ^= Qt::AlignLeft | Qt::AlignRight;
    return alignment & ~Qt::AlignAbsolute;
}

// format without what makes it a link or a named place.
QTextCharFormat withoutLink(QTextCharFormat format)
{
    for (int property : { int(QTextFormat::IsAnchor), int(QTextFormat::AnchorHref), int(QTextFormat::AnchorName) })
        format.clearProperty(property);
    return format;
}

struct Piece
{
    QTextBlock::iterator it;
    int offset = 0; // within the fragment it is at
};
}

// The properties left out, each because it changes neither what is drawn nor what is
// stored:
// - which list, frame or table a format belongs to, by its number in the document: the
//   objects themselves are compared where their paragraphs are;
// - a picture's properties on characters that are no picture: text typed just after a
//   picture takes the picture's format, its kind taken away, and Qt neither draws nor
//   writes its name, size or titles there;
// - a named place on characters that link nowhere (an element's id, <a name>): a target
//   of links, drawn as nothing, and the stored text keeps the teacher's own element.
bool PxDocumentEquality::ignored(const QTextFormat &format, int property)
{
    if (property == QTextFormat::ObjectIndex)
        return true;
    if ((property == QTextFormat::IsAnchor || property == QTextFormat::AnchorName)
        && !format.hasProperty(QTextFormat::AnchorHref))
        return true;
    return property >= QTextFormat::ImageName && property <= QTextFormat::ImageQuality
           && format.objectType() != QTextFormat::ImageObject;
}

QString PxDocumentEquality::formatDifference(const QTextFormat &f, const QTextFormat &g)
{
    if (f.type() != g.type())
        return QStringLiteral("kind of format");
    const QMap<int, QVariant> p = f.properties();
    const QMap<int, QVariant> q = g.properties();
    auto i = p.constBegin();
    auto j = q.constBegin();
    while (i != p.constEnd() || j != q.constEnd()) {
        int property = 0;
        QVariant x;
        QVariant y;
        if (j == q.constEnd() || (i != p.constEnd() && i.key() < j.key())) {
            property = i.key();
            x = i.value();
            y = absentValue(g, property, x);
            ++i;
        } else if (i == p.constEnd() || j.key() < i.key()) {
            property = j.key();
            y = j.value();
            x = absentValue(f, property, y);
            ++j;
        } else {
            property = i.key();
            x = i.value();
            y = j.value();
            ++i;
            ++j;
        }
        if (!ignored(f, property) && comparable(f.type(), property, x) != comparable(f.type(), property, y))
            return propertyName(property);
    }
    return QString();
}

QString PxDocumentEquality::difference(const QTextDocument *a, const QTextDocument *b)
{
    const QString root = formatDifference(a->rootFrame()->frameFormat(), b->rootFrame()->frameFormat());
    if (!root.isEmpty())
        return QStringLiteral("the text's frame: ") + root;
    QTextBlock x = a->begin();
    QTextBlock y = b->begin();
    Frames frames;
    for (; x.isValid() && y.isValid(); x = x.next(), y = y.next()) {
        const QString found = blockDifference(x, y, &frames);
        if (!found.isEmpty())
            return QStringLiteral("paragraph %1 at %2: %3").arg(x.blockNumber()).arg(x.position()).arg(found);
    }
    if (x.isValid() || y.isValid())
        return QStringLiteral("the number of paragraphs (%1, %2)").arg(a->blockCount()).arg(b->blockCount());
    return QString();
}

QString PxDocumentEquality::blockDifference(const QTextBlock &a, const QTextBlock &b, Frames *frames)
{
    if (a.text() != b.text())
        return QStringLiteral("characters \"%1\" and \"%2\"").arg(a.text().left(60), b.text().left(60));
    // A paragraph's direction as Qt resolves it from its text, which is what it draws and
    // what its writer stores (a dir attribute for right to left alone): Qt's reader gives
    // the paragraphs of its own writing an explicit left to right where the text had none.
    // Its alignment likewise, as drawn in that direction (right is right in either, told
    // apart from the trailing side only in a paragraph right to left).
    QTextBlockFormat f = a.blockFormat();
    QTextBlockFormat g = b.blockFormat();
    for (int property : { int(QTextFormat::LayoutDirection), int(QTextFormat::BlockAlignment) }) {
        f.clearProperty(property);
        g.clearProperty(property);
    }
    const QString format = firstOf({ formatDifference(f, g), differs("LayoutDirection", a.textDirection(), b.textDirection()),
                                     differs("BlockAlignment", drawnAlignment(a), drawnAlignment(b)) });
    if (!format.isEmpty())
        return QStringLiteral("paragraph's ") + format;
    // The paragraph's own character format is drawn as the height of an empty one and
    // as the mark of a list item; elsewhere Qt neither draws nor writes it. A link there
    // is drawn by neither, and Qt writes none (Enter just after a link leaves one).
    if (a.length() == 1 || a.textList()) {
        const QString own = formatDifference(withoutLink(a.charFormat()), withoutLink(b.charFormat()));
        if (!own.isEmpty())
            return QStringLiteral("paragraph's characters' ") + own;
    }
    const QString list = listDifference(a, b);
    if (!list.isEmpty())
        return list;
    const QString place = placeDifference(a, b, frames);
    return place.isEmpty() ? fragmentsDifference(a, b) : place;
}

QString PxDocumentEquality::listDifference(const QTextBlock &a, const QTextBlock &b)
{
    const QTextList *l = a.textList();
    const QTextList *m = b.textList();
    if (!l || !m)
        return differs("list", l != nullptr, m != nullptr);
    const QString format = formatDifference(l->format(), m->format());
    if (!format.isEmpty())
        return QStringLiteral("list's ") + format;
    return differs("list item's number", l->itemNumber(a), m->itemNumber(b));
}

// Where the paragraphs lie: in frames of which formats, and in which cell of a table of
// what size, of which format.
QString PxDocumentEquality::placeDifference(const QTextBlock &a, const QTextBlock &b, Frames *frames)
{
    const QVector<QTextFrame *> s = framesOf(a);
    const QVector<QTextFrame *> t = framesOf(b);
    if (s.size() != t.size())
        return QStringLiteral("depth of tables");
    const Frames before = *frames;
    *frames = { s, t };
    for (int level = 1; level < s.size(); ++level) {
        // A frame the previous paragraph lies in too had its format compared there.
        const bool newInS = before.a.value(level) != s.at(level);
        const bool newInT = before.b.value(level) != t.at(level);
        if (newInS != newInT)
            return QStringLiteral("start of a table");
        if (newInS) {
            const QString frame = formatDifference(s.at(level)->frameFormat(), t.at(level)->frameFormat());
            if (!frame.isEmpty())
                return QStringLiteral("table's ") + frame;
        }
        const QTextTable *u = qobject_cast<const QTextTable *>(s.at(level));
        const QTextTable *v = qobject_cast<const QTextTable *>(t.at(level));
        if (!u || !v) {
            if (u || v)
                return QStringLiteral("table");
            continue;
        }
        const QTextTableCell c = u->cellAt(a.position());
        const QTextTableCell d = v->cellAt(b.position());
        const QString cell = firstOf({ differs("table rows", u->rows(), v->rows()),
                                       differs("table columns", u->columns(), v->columns()),
                                       differs("cell row", c.row(), d.row()),
                                       differs("cell column", c.column(), d.column()),
                                       differs("cell rows spanned", c.rowSpan(), d.rowSpan()),
                                       differs("cell columns spanned", c.columnSpan(), d.columnSpan()),
                                       formatDifference(c.format(), d.format()) });
        if (!cell.isEmpty())
            return QStringLiteral("cell's ") + cell;
    }
    return QString();
}

// The characters of two paragraphs of alike text, compared by the formats they have:
// their fragments may be cut otherwise where formats alike in every property differ in
// the ignored ones.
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

QString PxDocumentEquality::charDifference(const QTextCharFormat &f, const QTextCharFormat &g)
{
    return formatDifference(f, g);
}
