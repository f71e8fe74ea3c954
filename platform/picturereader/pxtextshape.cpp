/*
 * Rewrites a rich text's markup and style sheets so that Qt gets bounded lengths, font sizes,
 * pictures, table depth and element depth, and copies the rest. MarkupShaper goes from tag to tag
 * and hands style blocks and style attributes to SheetShaper; both cut their numbers through one
 * LengthBudget, so the whole text draws on one total. prepare() also leaves the text's element
 * count and font bound as properties on the document, where shownLinkedSheet() finds them when a
 * sheet is shaped later. prepare() therefore has to run before the document loads such a sheet.
 */
#include "pxtextshape.h"

#include <QTextDocument>
#include "pxlinkedsheets.h"
#include "pxmarkupscan.h"
#include "pxtextdocument.h"
#include <QVector>
#include <cmath>

namespace {

// The two properties are the only link between prepare() and shownLinkedSheet(): one writes them
// and the other reads them, so the names must stay the same for both.
const char *const ElementsProperty = "pxTextShapeElements";
const char *const FontBoundProperty = "pxTextShapeFontBound";

bool isOneOf(QStringView name, std::initializer_list<const char *> names)
{
    for (const char *candidate : names) {
        if (name.compare(QLatin1String(candidate), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// These have no end tag to wait for, so they never go on the stack of open elements and do not
// count towards its depth.
bool isVoid(QStringView name)
{
    return isOneOf(name, {"area", "base", "br", "col", "embed", "hr", "img", "input", "link", "meta", "param",
                          "source", "track", "wbr"});
}

bool isTablePart(QStringView name)
{
    return isOneOf(name, {"table", "tr", "td", "th", "thead", "tbody", "tfoot", "caption", "col", "colgroup"});
}

// An element whose end tag may be left out: the start of a sibling closes it, and so
// whatever is open inside it, up to the element that holds them both.
bool closesItsSibling(QStringView name)
{
    return isOneOf(name, {"p", "li", "dt", "dd", "tr", "td", "th", "option"});
}

// Whether open, an element open within the holder, is a sibling that name's start closes.
bool isSiblingOf(QStringView name, QStringView open)
{
    // A td also closes an open th and the other way round, as dt and dd do below; any other name
    // closes only its own kind.
    if (isOneOf(name, {"td", "th"}))
        return isOneOf(open, {"td", "th"});
    if (isOneOf(name, {"dt", "dd"}))
        return isOneOf(open, {"dt", "dd"});
    return name.compare(open, Qt::CaseInsensitive) == 0;
}

// Whether open holds the siblings of name, so that no element outside it is closed.
bool holdsSiblingsOf(QStringView name, QStringView open)
{
    // The search for a sibling stops at such a holder. The table in each list keeps a cell, row or
    // item of an inner table from closing one that is open around that table.
    if (isOneOf(name, {"td", "th"}))
        return isOneOf(open, {"tr", "table"});
    if (name.compare(QLatin1String("tr"), Qt::CaseInsensitive) == 0)
        return isOneOf(open, {"table", "thead", "tbody", "tfoot"});
    if (name.compare(QLatin1String("li"), Qt::CaseInsensitive) == 0)
        return isOneOf(open, {"ul", "ol", "table"});
    if (isOneOf(name, {"dt", "dd"}))
        return isOneOf(open, {"dl", "table"});
    return isOneOf(open, {"div", "td", "th", "li", "blockquote", "table", "body", "select"});
}

bool isLetter(QChar c)
{
    // ASCII only, unlike QChar::isLetter(), so an accented letter after '<' does not start a tag
    // and one after a number is not part of its unit.
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool isNameChar(QChar c)
{
    return isLetter(c) || isDigit(c) || c == QLatin1Char('-') || c == QLatin1Char('_') || c == QLatin1Char(':');
}

// Pixels one of unit stands for; 0 for a percentage.
double pixelsPer(QStringView unit)
{
    if (unit.isEmpty() || isOneOf(unit, {"px"}))
        return 1;
    if (unit == QLatin1String("%"))
        return 0;
    if (isOneOf(unit, {"pt"}))
        return 96.0 / 72;
    // Units relative to a font are taken at a fixed 16 pixels, whatever font size is really in
    // force, because the shaper does not work out inherited styles.
    if (isOneOf(unit, {"pc", "em", "rem", "ex", "ch"}))
        return 16;
    if (isOneOf(unit, {"in"}))
        return 96;
    if (isOneOf(unit, {"cm"}))
        return 96 / 2.54;
    if (isOneOf(unit, {"mm"}))
        return 96 / 25.4;
    return 1; // any other unit is taken as pixels, so no number escapes its bound
}

// What the lengths of one text may still add up to, and what was cut.
struct LengthBudget
{
    // Pixels left for the whole text. It only goes down, so lengths that come early in the text
    // are served first and later ones get what remains.
    double left = PxTextShape::MaxTotalLength;
    // Flags of PxTextShape, joined into the result's own when the markup has been read.
    int simplified = 0;

    // The number (of unit) as it may stay: cut to bound, and to what is left of the
    // total when it weighs weight times; the text of the number when cut, else empty.
    QString cut(double value, QStringView unit, double bound, double weight, bool counted)
    {
        // A percentage has no pixel size here: it is held to MaxPercent alone and takes nothing
        // from the total. The zero also has to be kept out of the divisions below.
        const double per = pixelsPer(unit);
        const double pixels = per == 0 ? 0 : std::fabs(value) * per;
        double allowed = per == 0 ? PxTextShape::MaxPercent : bound / per;
        // With 1000 pixels left and a weight of 10, one length may be 100 pixels, so "2in" (192
        // pixels) is cut to 100 / 96 and written as 1.04. That uses up the total, and every
        // counted length after it that is above zero becomes 0.00.
        if (counted && per != 0)
            allowed = std::min(allowed, std::max(0.0, left / weight) / per);
        if (!(std::fabs(value) <= allowed)) { // NaN and infinities are cut too
            simplified |= PxTextShape::LengthsCut;
            if (counted && per != 0)
                left -= allowed * per * weight;
            // The number is given back in its own unit, without the unit's text, which the callers
            // add again. Fixed notation keeps an exponent out of the markup.
            return QString::number(value < 0 ? -allowed : allowed, 'f', 2);
        }
        if (counted)
            left -= pixels * weight;
        return QString();
    }
};

// Copies a style sheet or a style attribute with each of its numbers cut to its bound.
class SheetShaper
{
public:
    // The weight is how many elements the sheet may apply to. It is at least 1, as cut() divides
    // by it. The sheet is held as a view and the budget by reference, so both must outlive the
    // shaper.
    SheetShaper(QStringView css, double weight, LengthBudget &budget, double fontBound)
        : m_css(css)
        , m_weight(std::max(1.0, weight))
        , m_fontBound(fontBound)
        , m_budget(budget)
    {
        m_out.reserve(css.size());
    }

    QString run()
    {
        while (m_at < m_css.size())
            step();
        return m_out;
    }

private:
    void copyUntil(int end)
    {
        m_out += m_css.mid(m_at, end - m_at);
        m_at = end;
    }

    // The position just past what, or the end of the sheet when it is not found, so an unclosed
    // comment is copied to the end.
    int find(QLatin1String what, int from) const
    {
        const int found = int(m_css.indexOf(what, from));
        return found < 0 ? int(m_css.size()) : found + what.size();
    }

    // Copies one token and always moves m_at forward, which is what ends the loop in run().
    // Strings and comments are taken first, so that a ';', a brace or a digit inside them is not
    // read as part of the sheet.
    void step()
    {
        const QChar c = m_css.at(m_at);
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            const int close = int(m_css.indexOf(c, m_at + 1));
            return copyUntil(close < 0 ? int(m_css.size()) : close + 1);
        }
        if (m_css.mid(m_at).startsWith(QLatin1String("/*")))
            return copyUntil(find(QLatin1String("*/"), m_at + 2));
        // Each of these ends a value. In "a:hover {" the colon has opened a value with the
        // property "a", and the brace puts that right before the declarations start.
        if (c == QLatin1Char(';') || c == QLatin1Char('{') || c == QLatin1Char('}')) {
            m_inValue = false;
            m_nameFrom = m_at + 1;
            return copyUntil(m_at + 1);
        }
        // Outside a value digits are copied untouched, so a selector such as "h1" keeps its
        // number.
        if (!m_inValue) {
            if (c == QLatin1Char(':')) {
                m_inValue = true;
                m_property = m_css.mid(m_nameFrom, m_at - m_nameFrom).trimmed().toString().toLower();
            }
            return copyUntil(m_at + 1);
        }
        // Words are copied whole so that digits inside them are not taken for lengths: the colour
        // "#112233", or a name that holds a number. A '-' counts only before a letter; before a
        // digit it is copied alone and the number after it is bounded without its sign.
        if (c == QLatin1Char('#') || isLetter(c) || c == QLatin1Char('_')
            || (c == QLatin1Char('-') && m_at + 1 < m_css.size() && isLetter(m_css.at(m_at + 1)))) {
            int end = m_at + 1;
            while (end < m_css.size() && isNameChar(m_css.at(end)))
                ++end;
            // A function's arguments (an address, a colour's parts) are no lengths.
            if (end < m_css.size() && m_css.at(end) == QLatin1Char('(')) {
                const int close = int(m_css.indexOf(QLatin1Char(')'), end));
                end = close < 0 ? int(m_css.size()) : close + 1;
            }
            return copyUntil(end);
        }
        if (isDigit(c) || (c == QLatin1Char('.') && m_at + 1 < m_css.size() && isDigit(m_css.at(m_at + 1))))
            return number();
        copyUntil(m_at + 1);
    }

    // Reads a number with its unit and copies both unchanged unless the budget cuts the number;
    // the unit is then written again after the new one.
    void number()
    {
        int end = m_at;
        auto digits = [&] {
            while (end < m_css.size() && isDigit(m_css.at(end)))
                ++end;
        };
        digits();
        if (end < m_css.size() && m_css.at(end) == QLatin1Char('.')) {
            ++end;
            digits();
        }
        // The 'e' belongs to the number only when a digit follows, with or without a sign: "1e3px"
        // is 1000 pixels, while in "1em" it starts the unit.
        if (end + 1 < m_css.size() && (m_css.at(end) == QLatin1Char('e') || m_css.at(end) == QLatin1Char('E'))) {
            int exponent = end + 1;
            if (m_css.at(exponent) == QLatin1Char('+') || m_css.at(exponent) == QLatin1Char('-'))
                ++exponent;
            if (exponent < m_css.size() && isDigit(m_css.at(exponent))) {
                end = exponent;
                digits();
            }
        }
        const QStringView number = m_css.mid(m_at, end - m_at);
        int unitEnd = end;
        if (unitEnd < m_css.size() && m_css.at(unitEnd) == QLatin1Char('%'))
            ++unitEnd;
        else
            while (unitEnd < m_css.size() && isLetter(m_css.at(unitEnd)))
                ++unitEnd;
        const QStringView unit = m_css.mid(end, unitEnd - end);
        // Font sizes and line heights have a bound of their own, already scaled to the length of
        // the text, so they take nothing from the total. A number without a unit is not counted
        // either, since it may be no length at all, but it is still held to its bound.
        const bool font = m_property == QLatin1String("font-size") || m_property == QLatin1String("font")
                          || m_property == QLatin1String("line-height");
        const QString cut = m_budget.cut(number.toDouble(), unit, font ? m_fontBound
                                                                       : PxTextShape::MaxLength,
                                         m_weight, !font && !unit.isEmpty());
        if (cut.isEmpty())
            return copyUntil(unitEnd);
        m_out += cut;
        m_out += unit;
        m_at = unitEnd;
    }

    QStringView m_css;
    double m_weight;
    double m_fontBound;
    LengthBudget &m_budget;
    QString m_out;
    int m_at = 0;
    // Where the current property's name starts: after the last ';' or brace, or at 0 for a style
    // attribute, which has no braces.
    int m_nameFrom = 0;
    bool m_inValue = false;
    QString m_property;
};

// One pass over a text's markup, copying what Qt may lay out.
class MarkupShaper
{
public:
    explicit MarkupShaper(QStringView in)
        : m_in(in)
    {
        // Counted before any tag is copied, because the font bound and the weight of every style
        // block depend on the whole text, including what comes after them.
        m_elements = countElements(in);
        m_fontBound = fontBound(in, m_elements);
        m_result.markup.reserve(in.size());
        m_result.elements = m_elements;
        m_result.fontBound = m_fontBound;
        m_open.reserve(PxTextShape::MaxElementDepth);
    }

    // The largest font size or line height of a text of so many characters and elements.
    static double fontBound(QStringView in, int elements)
    {
        // "<p>Hi</p>" counts 3: one element and two characters outside tags. The bound is
        // LineBudget divided by that count and then held between MinFontBound and MaxFontSize, so
        // a long text gets smaller fonts at most, and max(1) covers a text with nothing to count.
        qint64 characters = elements;
        bool inTag = false;
        for (const QChar c : in) {
            if (c == QLatin1Char('<'))
                inTag = true;
            else if (c == QLatin1Char('>'))
                inTag = false;
            else if (!inTag)
                ++characters;
        }
        const double bound = PxTextShape::LineBudget / double(std::max<qint64>(1, characters));
        return std::max(PxTextShape::MinFontBound, std::min(PxTextShape::MaxFontSize, bound));
    }

    static int countElements(QStringView in)
    {
        int elements = 0;
        for (int i = 0; i + 1 < in.size(); ++i) {
            // A '<' before a letter is counted wherever it stands, in comments and scripts too, so
            // the count may be higher than the number of elements shown, which only makes the
            // bounds tighter.
            if (in.at(i) == QLatin1Char('<') && isLetter(in.at(i + 1)))
                ++elements;
        }
        return elements;
    }

    PxTextShape::Result run()
    {
        while (m_at < m_in.size()) {
            const int tag = int(m_in.indexOf(QLatin1Char('<'), m_at));
            if (tag < 0) {
                copyUntil(int(m_in.size()));
                break;
            }
            copyUntil(tag);
            markup();
        }
        m_result.simplified |= m_budget.simplified;
        return m_result;
    }

private:
    void copyUntil(int end)
    {
        m_result.markup += m_in.mid(m_at, end - m_at);
        m_at = end;
    }

    int after(QLatin1String what, int from) const
    {
        return PxMarkupScan::after(m_in, what, from);
    }

    int nameEnd(int from) const
    {
        while (from < m_in.size() && isNameChar(m_in.at(from)))
            ++from;
        return from;
    }

    // At a '<': a comment, a declaration, an end tag, a start tag or a plain '<'.
    void markup()
    {
        const QChar next = m_at + 1 < m_in.size() ? m_in.at(m_at + 1) : QChar();
        // Comments are tested before other declarations because they may hold a '>', at which a
        // declaration is taken to end.
        if (PxMarkupScan::isComment(m_in, m_at))
            return copyUntil(PxMarkupScan::commentEnd(m_in, m_at));
        if (next == QLatin1Char('!') || next == QLatin1Char('?'))
            return copyUntil(after(QLatin1String(">"), m_at));
        if (next == QLatin1Char('/') && m_at + 2 < m_in.size() && isLetter(m_in.at(m_at + 2)))
            return endTag();
        if (isLetter(next))
            return startTag();
        copyUntil(m_at + 1);
    }

    void endTag()
    {
        const int from = m_at + 2;
        const QStringView name = m_in.mid(from, nameEnd(from) - from);
        const int end = after(QLatin1String(">"), from);
        // Table parts are settled first: the start tags of a flattened table were never counted in
        // m_excess, so their end tags must not lower it.
        if (isTablePart(name) && !closeTablePart(name)) {
            m_at = end;
            return;
        }
        // Start tags left out for depth are matched by count and not by name. At the depth limit
        // "<b><i>x</i></b>" takes m_excess to 2 and back to 0, and only the x is copied.
        if (!isVoid(name) && m_excess > 0) {
            --m_excess;
            m_at = end;
            return;
        }
        // Closing an element also closes what was left open inside it. An end tag that matches
        // nothing leaves the stack alone and is still copied.
        for (int k = m_open.size() - 1; k >= 0; --k) {
            if (name.compare(m_open.at(k), Qt::CaseInsensitive) == 0) {
                m_open.resize(k);
                break;
            }
        }
        copyUntil(end);
    }

    // False when the end tag is left out, a part of a table shown flat.
    bool closeTablePart(QStringView name)
    {
        // Taken before the depth goes down, because the end tag of a too deep table belongs to
        // that table and has to go the way its start tag went.
        const bool flat = m_tableDepth > PxTextShape::MaxTableDepth;
        if (name.compare(QLatin1String("table"), Qt::CaseInsensitive) == 0)
            m_tableDepth = std::max(0, m_tableDepth - 1);
        if (!flat)
            return true;
        // Keeps the text of a flattened table apart: "<td>a</td><td>b</td></tr>" comes out as "a b
        // <br />".
        if (name.compare(QLatin1String("tr"), Qt::CaseInsensitive) == 0)
            m_result.markup += QLatin1String("<br />");
        else if (isOneOf(name, {"td", "th"}))
            m_result.markup += QLatin1Char(' ');
        return false;
    }

    void startTag()
    {
        const int tagStart = m_at;
        const int nameStart = m_at + 1;
        const int nameStop = nameEnd(nameStart);
        const QStringView name = m_in.mid(nameStart, nameStop - nameStart);
        bool selfClosing = false;
        // Reads the whole tag first, since this is what moves m_at past it; a tag that admit()
        // then leaves out is skipped simply by not being copied. Its lengths have been taken from
        // the budget by then.
        const QString tag = attributes(tagStart, nameStop, &selfClosing);
        if (!admit(name))
            return;
        // Handled before the stack, because rawText() consumes the end tag as well and nothing
        // would take the element off again.
        if (isOneOf(name, {"style", "script"}) && !selfClosing)
            return rawText(tag, name);
        if (!isVoid(name) && !selfClosing)
            m_open.append(name.toString().toLower());
        m_result.markup += tag;
    }

    // Whether the start tag just read is shown: a picture beyond the bound, a table too
    // deep (and its parts), an element too deep are left out.
    bool admit(QStringView name)
    {
        if (isOneOf(name, {"img"})) {
            if (m_result.pictures >= PxTextShape::MaxPictures) {
                m_result.simplified |= PxTextShape::PicturesLeftOut;
                return false;
            }
            ++m_result.pictures;
        }
        // The depth goes up even for a table that is left out, as closeTablePart() lowers it for
        // each table end tag. Parts of a flattened table return here, before they can reach m_open
        // or m_excess.
        if (isTablePart(name)) {
            const bool table = name.compare(QLatin1String("table"), Qt::CaseInsensitive) == 0;
            m_tableDepth += table ? 1 : 0;
            if (m_tableDepth > PxTextShape::MaxTableDepth) {
                m_result.simplified |= PxTextShape::TablesFlattened;
                return false;
            }
        }
        if (isVoid(name))
            return true;
        // Has to come before the depth check: in a long list without end tags each li closes the
        // one before it, so the items do not pile up until the limit is reached.
        if (closesItsSibling(name))
            closeSibling(name);
        // Once one element is left out, those started inside it are left out too, even if the
        // stack has room again, until the end tags have brought m_excess back to zero.
        if (m_excess > 0 || m_open.size() >= PxTextShape::MaxElementDepth) {
            ++m_excess;
            m_result.simplified |= PxTextShape::ElementsLeftOut;
            return false;
        }
        m_result.tables += name.compare(QLatin1String("table"), Qt::CaseInsensitive) == 0 ? 1 : 0;
        return true;
    }

    // The open sibling of name, and what is open inside it, are closed by its start.
    void closeSibling(QStringView name)
    {
        // With ul, li and b open, a new li passes over b, finds li and leaves only ul. With ul,
        // li, ul open, the inner ul stops the search and the outer item stays open. Only the stack
        // changes; no end tag is written.
        for (int k = m_open.size() - 1; k >= 0; --k) {
            if (isSiblingOf(name, m_open.at(k))) {
                m_open.resize(k);
                return;
            }
            if (holdsSiblingsOf(name, m_open.at(k)))
                return;
        }
    }

    // The start tag from tagStart, its name read up to from, with the lengths of its
    // attributes cut to their bounds; m_at moves past it.
    QString attributes(int tagStart, int from, bool *selfClosing)
    {
        QString tag;
        // The source up to here is already in tag. Text is added only around a value that was cut,
        // so a tag with nothing to cut comes out exactly as it was written.
        int copied = tagStart;
        int at = from;
        while (at < m_in.size() && m_in.at(at) != QLatin1Char('>')) {
            const QChar c = m_in.at(at);
            if (c.isSpace() || c == QLatin1Char('/')) {
                *selfClosing = c == QLatin1Char('/');
                ++at;
                continue;
            }
            *selfClosing = false;
            int nameStop = at;
            while (nameStop < m_in.size() && !m_in.at(nameStop).isSpace() && m_in.at(nameStop) != QLatin1Char('=')
                   && m_in.at(nameStop) != QLatin1Char('>'))
                ++nameStop;
            const QStringView attribute = m_in.mid(at, nameStop - at);
            at = nameStop;
            PxMarkupScan::Value found;
            if (!PxMarkupScan::value(m_in, &at, &found))
                continue;
            const QString value = shownValue(attribute, m_in.mid(found.from, found.to - found.from));
            if (!value.isNull()) {
                tag += m_in.mid(copied, found.from - copied);
                tag += value;
                copied = found.to;
            }
        }
        // Past the '>', or at the end of the text when the tag is never closed.
        m_at = std::min<int>(at + 1, int(m_in.size()));
        tag += m_in.mid(copied, m_at - copied);
        return tag;
    }

    // The value of an attribute as shown; null when it stays as it is.
    QString shownValue(QStringView attribute, QStringView value)
    {
        if (attribute.compare(QLatin1String("style"), Qt::CaseInsensitive) == 0) {
            // Weight 1, as a style attribute belongs to one element; a style block is weighed by
            // all the elements of the text.
            const QString shown = SheetShaper(value, 1, m_budget, m_fontBound).run();
            return shown == value ? QString() : shown;
        }
        if (!isOneOf(attribute, {"width", "height", "cellpadding", "cellspacing", "border", "hspace", "vspace"}))
            return QString();
        const QStringView trimmed = value.trimmed();
        int end = 0;
        // Only the number at the front is read, so "-5" or "auto" stays as it is. Whatever follows
        // the number is kept, and unless it starts with '%' the number is taken as pixels.
        while (end < trimmed.size() && (isDigit(trimmed.at(end)) || trimmed.at(end) == QLatin1Char('.')))
            ++end;
        if (end == 0)
            return QString();
        const QStringView unit = trimmed.mid(end);
        const QString cut = m_budget.cut(trimmed.left(end).toDouble(), unit.startsWith(QLatin1Char('%'))
                                                                           ? QStringView(u"%") : QStringView(),
                                         PxTextShape::MaxLength, 1, true);
        return cut.isEmpty() ? QString() : cut + unit.toString();
    }

    // A style block (its sheet cut to the bounds) or a script, up to its end tag.
    void rawText(const QString &tag, QStringView name)
    {
        m_result.markup += tag;
        const int end = PxMarkupScan::rawTextEnd(m_in, m_at, name);
        const QStringView content = m_in.mid(m_at, end - m_at);
        // A rule may apply to every element, so each length in the block is charged once per
        // element: 10 pixels in a text of 50 elements take 500 from the total.
        if (name.compare(QLatin1String("style"), Qt::CaseInsensitive) == 0)
            m_result.markup += SheetShaper(content, m_elements, m_budget, m_fontBound).run();
        else
            m_result.markup += content;
        m_at = end;
        if (m_at < m_in.size())
            copyUntil(after(QLatin1String(">"), m_at));
    }

    QStringView m_in;
    int m_at = 0;
    int m_elements = 0;
    double m_fontBound = PxTextShape::MaxFontSize;
    // Tables open at this point, flattened ones included; above MaxTableDepth the table parts are
    // left out.
    int m_tableDepth = 0;
    // Elements left out for depth whose end tags are still to come.
    int m_excess = 0;
    // Names, in lower case, of the elements copied and still open, outermost first; never more
    // than MaxElementDepth.
    QVector<QString> m_open;
    LengthBudget m_budget;
    PxTextShape::Result m_result;
};

} // namespace

PxTextShape::Result PxTextShape::shape(const QString &markup)
{
    // Without a '<' there is no tag or style to bound, so the text is returned as it is and the
    // other fields keep their defaults.
    if (!markup.contains(QLatin1Char('<'))) {
        Result plain;
        plain.markup = markup;
        return plain;
    }
    return MarkupShaper(markup).run();
}

QString PxTextShape::shown(const QString &markup)
{
    return shape(markup).markup;
}

QString PxTextShape::shownSheet(const QString &sheet, int elements, double fontBound)
{
    // Starts with a full total of its own, apart from the one the text's markup has drawn on.
    LengthBudget budget;
    return SheetShaper(sheet, elements, budget, fontBound).run();
}

QString PxTextShape::prepare(QTextDocument *document, const QString &markup, Result *result)
{
    auto *text = qobject_cast<PxTextDocument *>(document);
    int links = 0;
    // Sheets are inlined before shaping, so that what they add to the markup is bounded and
    // charged with the rest of the text. A document that is no PxTextDocument has no
    // PxTextPictures to read through and gets an empty reader.
    Result shaped = shape(PxLinkedSheets::inlined(
        markup, text ? PxLinkedSheets::readerOf(text->pictures()) : PxLinkedSheets::Reader(), &links));
    shaped.links = links;
    if (document) {
        document->setProperty(ElementsProperty, shaped.elements);
        document->setProperty(FontBoundProperty, shaped.fontBound);
    }
    // Copied before the move below, which would leave shaped.markup without a dependable value to
    // return.
    const QString shown = shaped.markup;
    if (result)
        *result = std::move(shaped);
    return shown;
}

// Has the signature of PxTextPictures::SheetShape, so that PxTextPictures::load() can call it for
// a style sheet that a document asks for.
QString PxTextShape::shownLinkedSheet(const QString &sheet, const QTextDocument *document)
{
    if (!document)
        return shownSheet(sheet);
    const QVariant bound = document->property(FontBoundProperty);
    // A document that never went through prepare() has neither property: it is weighed as one
    // element and its fonts are held to MaxFontSize.
    return shownSheet(sheet, std::max(1, document->property(ElementsProperty).toInt()),
                      bound.isValid() ? bound.toDouble() : MaxFontSize);
}

// Any flag gives the same sentence, whichever bound was met; zero gives an empty string, so there
// is nothing to show.
QString PxTextShape::note(int simplified)
{
    if (!simplified)
        return QString();
    return tr("This text is shown simplified: it holds deeper tables, more pictures or longer lengths than a "
              "text is laid out with. It is saved as it was read unless you edit it.");
}
