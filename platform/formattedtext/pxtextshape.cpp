#include "pxtextshape.h"

#include <QHash>
#include <QMap>
#include <QTextDocument>
#include <QTextOption>
#include <QVector>
#include "pxhtmlelements.h"
#include "pxlengthbudget.h"
#include "pxlinkedsheets.h"
#include "pxmarkuptokenizer.h"
#include "pxstyleshape.h"
#include "pxtextdocument.h"
#include "pxtextpictures.h"

namespace {

const char *const ElementsProperty = "pxTextShapeElements";
const char *const FontBoundProperty = "pxTextShapeFontBound";

using Token = PxMarkupTokenizer::Token;

using Elements = PxHtmlElements;

bool isOneOf(QStringView name, std::initializer_list<const char *> names)
{
    return PxHtmlElements::isOneOf(name, names);
}

// The attributes Qt reads, and of them those it reads as numbers.
bool isUsedAttribute(QStringView name)
{
    return isOneOf(name, {"style", "class", "id", "dir", "align", "valign", "title", "name", "href", "src", "alt",
                          "width", "height", "border", "cellspacing", "cellpadding", "colspan", "rowspan", "bgcolor",
                          "background", "color", "size", "face", "type", "start", "value", "content", "nowrap",
                          "media", "target"});
}

bool isLengthAttribute(QStringView name)
{
    return isOneOf(name, {"width", "height", "border", "cellspacing", "cellpadding"});
}

// Text as written again: the characters Qt reads of it, escaped.
QString shownText(QStringView text, bool endsMarkup)
{
    return PxMarkupTokenizer::rewritten(text, endsMarkup);
}

// Of a text pasted from a program, the part between its fragment marks, as Qt's reader
// takes it (keeping the mark of a text written by Qt's editor).
QString fragmentOf(const QString &markup)
{
    const int start = int(markup.indexOf(QLatin1String("<!--StartFragment-->")));
    if (start < 0)
        return markup;
    static const QLatin1String editorMark("<meta name=\"qrichtext\" content=\"1\" />");
    const int end = int(markup.indexOf(QLatin1String("<!--EndFragment-->")));
    QString fragment = start < end ? markup.mid(start, end - start) : markup.mid(start);
    if (markup.contains(editorMark))
        fragment.prepend(editorMark);
    return fragment;
}

// An element's name as written in a tag: one that ends in a '/' with a blank after it, where
// Qt's reader takes a "/>" for the tag's end.
QString tagName(const QString &name)
{
    return name.endsWith(QLatin1Char('/')) ? name + QLatin1Char(' ') : name;
}

// Whether an element's name, written, reads back as itself: Qt takes an element it does
// not know as one that runs in a line, its style rules applied (a sheet's rule for every
// element among them). A '/' is part of a name Qt reads where no '>' follows it, or only
// one at the text's end ("<r/x>", "<r/ >", a last "<r/>"): written so (tagName).
bool isWritableName(QStringView name)
{
    if (name.isEmpty() || name.size() > 40 || !name.at(0).isLetter())
        return false;
    for (const QChar c : name) {
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != QLatin1Char('-') && c != QLatin1Char('_')
            && c != QLatin1Char('.') && c != QLatin1Char(':') && c != QLatin1Char('/'))
            return false;
    }
    return true;
}

// What Qt holds of one table: its rows, its widest row, cells carried down by row spans.
struct TableCells
{
    int rows = 0;
    int rowsReached = 0; // rows the spans reach
    int columns = 0;
    int rowColumns = 0;
    int carried = 0;
    QMap<int, int> carriedUntil; // the last row a span covers: columns it carries
    qint64 grid() const { return qint64(std::max(rows, rowsReached)) * columns; }
};

// An element open as Qt reads the text; left out ones too, so that their end tags close them.
struct Open
{
    QString name;
    bool written = false;
    int table = -1;   // of a table: its TableCells
    int tableAt = -1; // of the open elements, the place of the nearest table (this one included)
    int listAt = -1;  // of the open elements, the place of the nearest written list (this one included)
    int items = 0;    // of a written list: the paragraphs Qt makes part of it
    double margins = 0; // the horizontal margins Qt gives a block in it, those of the blocks around added
    bool lines = false; // whether Qt makes each line of its text a paragraph (white-space: pre)
    bool hides = false; // a hidden element, or one open in it, that holds a table Qt made
    int lists = 0;      // written lists open at it since the nearest cell: Qt indents a table in them
    // A written html element, one with a direction or an alignment, or one in them: Qt
    // carries them on to the place an end tag of one in them leaves.
    bool carries = false;
    bool described = false; // a written term that holds (or held) a description
};

// Of declarations as written again, whether the last white-space one keeps lines as they
// stand (pre, pre-wrap or pre-line): 1, or not: 0; -1 where none is given. With anyOne,
// 1 for any of them that keeps lines.
int keptLines(QStringView declarations, bool anyOne = false)
{
    const QLatin1String property("white-space:");
    int kept = -1;
    for (qsizetype at = declarations.indexOf(property); at >= 0; at = declarations.indexOf(property, at + 1)) {
        if (at > 0 && !isOneOf(declarations.mid(at - 1, 1), {" ", ";", "{"}))
            continue;
        kept = declarations.mid(at + property.size()).startsWith(QLatin1String("pre")) ? 1 : 0;
        if (anyOne && kept == 1)
            return kept;
    }
    return kept;
}

// One pass over a text's markup, writing again what Qt may lay out.
class MarkupShaper
{
public:
    // Its bounds are those of a text of the characters and elements it holds, or of those
    // given where they are more.
    explicit MarkupShaper(QStringView in, PxTextShape::LineBreaks breaks, qint64 leastCharacters = 0,
                          int leastElements = 0, bool typedLines = false)
        : m_in(in)
        , m_tokens(in)
    {
        qint64 characters = 0;
        m_elements = std::max(leastElements, countElements(in, breaks, &characters));
        characters = std::max(characters, leastCharacters);
        m_lineBound = lineBound(characters, m_elements);
        m_fontBound = std::max(PxTextShape::MinFontBound, std::min(PxTextShape::MaxFontSize, m_lineBound));
        m_typedLines = typedLines || mayTypeLines(in);
        m_result.markup.reserve(in.size() + in.size() / 8);
        m_result.elements = m_elements;
        m_result.fontBound = m_fontBound;
    }

    // The characters of text a line may start at where lines break between words only: its
    // first, each after one that is no letter or digit, and each of a script whose lines
    // break within words (from Thai on: ideographs and the like).
    static qint64 lineStarts(const QString &text)
    {
        qint64 starts = 0;
        QChar before = QLatin1Char(' ');
        for (const QChar c : text) {
            const bool breaksWithin = c.unicode() >= 0x0E00 || before.unicode() >= 0x0E00;
            if (c != QLatin1Char('\n') && (!before.isLetterOrNumber() || breaksWithin))
                ++starts;
            before = c;
        }
        return starts;
    }

    // The pixels each line of a text of so many characters and elements may take: every
    // character (where lines break between words only, every place a line may start there)
    // and element (a <br> among them) may start a line.
    static double lineBound(qint64 characters, int elements)
    {
        return PxTextShape::LineBudget / double(std::max<qint64>(1, characters + elements));
    }

    // Whether the text may give its line heights a type (-qt-line-height-type), spelt out
    // or hidden in character references, escapes or around a comment Qt leaves out of a sheet.
    static bool mayTypeLines(QStringView in)
    {
        return in.contains(QLatin1String("height-type"), Qt::CaseInsensitive) || in.contains(QLatin1String("&#"))
               || in.contains(QLatin1Char('\\')) || in.contains(QLatin1String("<!"));
    }

    // Elements Qt makes of the text at most: one of each start tag, and the table and row
    // written for a cell or row without them. characters gets the characters of its texts
    // as Qt reads them (an entity one), so that the text as written again counts no more.
    // A line's end counts as an element, not a character: a preformatted line is a paragraph
    // of its own, and one written as a break is an element.
    static int countElements(QStringView in, PxTextShape::LineBreaks breaks, qint64 *characters)
    {
        qint64 elements = 0;
        PxMarkupTokenizer tokens(in);
        Token token;
        while (tokens.next(&token)) {
            if (token.kind == Token::StartTag) {
                elements += token.name == QLatin1String("td") ? 3 : token.name == QLatin1String("tr") ? 2 : 1;
            } else if (token.kind == Token::Text) {
                const QString text = PxMarkupTokenizer::decoded(in.mid(token.from, token.to - token.from),
                                                                token.to >= in.size());
                const qint64 lines = text.count(QLatin1Char('\n'));
                elements += lines;
                *characters += breaks == PxTextShape::BetweenWords ? lineStarts(text) : text.size() - lines;
            }
        }
        return int(std::min<qint64>(elements, INT_MAX));
    }

    PxTextShape::Result run()
    {
        Token token;
        bool pending = false;
        qsizetype lastFrom = -1; // where what the last token wrote starts
        while (pending || m_tokens.next(&token)) {
            pending = false;
            ++m_steps;
            m_leftOutBefore = lastFrom == m_result.markup.size();
            m_endLeftOutBefore = std::exchange(m_endLeftOut, QString());
            lastFrom = m_result.markup.size();
            if (m_hiddenUntil.isEmpty() && !m_open.isEmpty() && m_open.constLast().hides)
                resumeHidden();
            m_afterComment = m_atComment;
            m_atComment = token.kind == Token::Comment || token.kind == Token::Declaration;
            if (token.kind == Token::Text && !m_voidLast.isEmpty() && !m_textAfterVoid) {
                m_textAfterVoid = true; // Qt looks at the node before the last one too
            } else if (token.kind != Token::EndTag) {
                const bool isVoid = token.kind == Token::StartTag && PxMarkupTokenizer::isVoid(token.name);
                m_voidLast = isVoid ? token.name : QString();
                m_closedAfterVoid = m_textAfterVoid = false;
            }
            if (token.name.isEmpty() && (token.kind == Token::StartTag || token.kind == Token::EndTag)) {
                if (m_hiddenUntil.isEmpty() && token.kind == Token::StartTag && !admitPlaceInTable()) {
                    m_result.simplified |= PxTextShape::TablesFlattened;
                    continue;
                }
                if (m_hiddenUntil.isEmpty()) {
                    // Qt makes a tag without a name ("<>", or a '<' at the end) a place of its
                    // own, for the text up to the next tag, under the element open there: it
                    // takes the place an element's end or one closed at once left empty, or
                    // starts one. An end tag without a name closes such a place (or the one
                    // after an element's end) where it is the last. Both written as they stand;
                    // one a '/' closes at once (a place made anew, without the style rules of
                    // "*") with an empty quoted name, '<' alone being an end tag's start there.
                    m_result.markup += token.kind == Token::EndTag ? QLatin1String("</>")
                                       : token.selfClosing        ? QLatin1String("<\"\"/>")
                                                                  : QLatin1String("<>");
                    continue;
                }
                if (token.kind == Token::StartTag) {
                    // In a hidden element it leaves an empty place, as an element closed at
                    // once does.
                    token.name = QStringLiteral("b");
                    token.selfClosing = true;
                }
            }
            if (!m_hiddenUntil.isEmpty() && hidden(token))
                continue;
            switch (token.kind) {
            case Token::Text:
                text(token);
                break;
            case Token::StartTag:
                startTag(token);
                break;
            case Token::EndTag:
                if (m_openNames.value(token.name) <= 0)
                    endTagClosingNothing(token);
                else
                    endTag(token.name);
                break;
            case Token::Comment:
            case Token::Declaration:
                // Qt reads nothing of it but the blanks it takes after it.
                m_result.markup += QLatin1String("<!>");
                m_commentEnd = int(m_result.markup.size());
                break;
            case Token::RawText: {
                // Qt reads a style block's sheet when an end tag follows its text.
                Token after;
                while (m_tokens.next(&after) && after.kind == Token::Comment)
                    ++m_steps;
                rawText(token, after.to > after.from && after.kind == Token::EndTag);
                token = after;
                pending = after.to > after.from;
                break;
            }
            }
        }
        // A line's end that was followed by a tag is no line of its own to Qt, as one that ends
        // the text may be: a tag left out there is written as a comment, which Qt reads as none.
        if (lastFrom == m_result.markup.size() && m_hiddenUntil.isEmpty() && m_result.markup.endsWith(QLatin1Char('\n')))
            m_result.markup += QLatin1String("<!>");
        // What is open at the end is left open, as it came: Qt builds an element closed at
        // the end otherwise than one the end closes (an empty <pre></pre> loses its margins).
        if (m_budget.wasCut())
            m_result.simplified |= PxTextShape::LengthsCut;
        if (m_budget.rulesLeftOut())
            m_result.simplified |= PxTextShape::ElementsLeftOut;
        m_result.steps = m_steps + m_budget.steps();
        return m_result;
    }

private:
    // Whether a place without a name (<>, or one closed at once) fits where it stands: not
    // right in a table, a row group or a row, where Qt makes rows and cells of such places,
    // more as they follow each other (it gives one in a row a cell as wide as the next one);
    // there it is left out and the text shown simplified.
    bool admitPlaceInTable()
    {
        if (m_written.isEmpty())
            return true;
        const Open &held = m_open.at(m_written.constLast()); // where Qt places it in what is written
        if (!Elements::isRowHolder(held.name) && held.name != QLatin1String("tr"))
            return true;
        return writtenTableAt(held.tableAt) < 0;
    }

    // An element's name as written. Qt takes an element it does not know for one that runs
    // in a line, under any name its reader reads; a name that does not read back as itself
    // (a '<', a quote, a first character that is no letter) is written as a number, one for
    // each such name in the order they are written, which no style rule selects, as none
    // selects such a name.
    QString shownName(const QString &name)
    {
        if (PxMarkupTokenizer::isKnown(name) || isWritableName(name))
            return name;
        auto found = m_shownNames.constFind(name);
        if (found == m_shownNames.constEnd())
            found = m_shownNames.insert(name, QString::number(m_shownNames.size() + 1));
        return found.value();
    }

    // The written element at k of the written ones.
    const QString &writtenName(int k) const { return m_open.at(m_written.at(k)).name; }

    int nearestWritten(QLatin1String name) const
    {
        for (int k = m_written.size() - 1; k >= 0; --k) {
            ++m_steps;
            if (writtenName(k) == name)
                return k;
        }
        return -1;
    }

    // The nearest written element from k down that Qt takes for a block, to find the paragraph
    // a new one closes: tables, their rows and row groups are passed, and so is an html
    // element, but where an element's end left Qt an empty place last in it.
    int nearestBlock(int k) const
    {
        while (k >= 0
               && (!Elements::isBlock(writtenName(k)) || Elements::isTableDisplay(writtenName(k))
                   || (writtenName(k) == QLatin1String("html") && !(k == m_written.size() - 1 && emptyPlaceLast())))) {
            ++m_steps;
            --k;
        }
        return k;
    }

    // The written element (its place among them, -1 for none) Qt makes the parent of a
    // new name element, as its reader resolves it.
    int parentFor(QStringView name) const
    {
        int p = m_written.size() - 1;
        if (impliesTable(name.toString()))
            return p; // the table and row made for it stand where it stands
        if (name == QLatin1String("p")) {
            const int block = nearestBlock(p);
            if (block >= 0 && writtenName(block) == QLatin1String("p"))
                p = block;
        }
        if (p >= 0 && isOneOf(name, {"p", "li"}) && writtenName(p) == name)
            --p;
        while (p >= 0 && !Elements::allowedIn(name, writtenName(p))) {
            ++m_steps;
            --p;
        }
        if (p < 0 && Elements::needsParent(name))
            return p; // Qt places it at the text's root
        return p;
    }

    // Takes the last open element off; its end tag written when writeEnd.
    void pop(bool writeEnd = true)
    {
        const Open open = m_open.takeLast();
        m_openNames[open.name] -= 1;
        if (open.name == QLatin1String("table"))
            --m_tableDepth;
        if (open.written) {
            m_written.removeLast();
            if (open.name == QLatin1String("pre"))
                --m_writtenPre;
            if (writeEnd)
                m_result.markup += QLatin1String("</") + tagName(shownName(open.name)) + QLatin1Char('>');
        } else if (open.name == QLatin1String("tr")) {
            m_result.markup += QLatin1String("<br>");
        } else if (Elements::isCell(open.name)) {
            m_result.markup += QLatin1Char(' ');
        }
    }

    // Closes what is open above the written element at k of the written ones.
    void closeAbove(int k, bool placing = false)
    {
        closeFrom(k < 0 ? 0 : m_written.at(k) + 1, placing);
    }

    // Closes the open elements from place from on. Qt closes an element and all it holds at
    // one stroke, and so does one end tag: the outermost written element's is written, where
    // Qt finds that element by it, and no other. An end tag of each would let Qt's reader
    // carry the direction or alignment of one closed on to the element that follows.
    // Where one of the same name is open inside it, an end tag is written for each: the
    // place each leaves for what follows, made under the one around it, is then taken by an
    // element of another name left open in the outermost before its end tag, where Qt
    // places an element (placing) in a place of its own and all those closed run in a line
    // (after a block, it would make a line of its own).
    void closeFrom(int from, bool placing = false)
    {
        int outer = m_written.size();
        while (outer > 0 && m_written.at(outer - 1) >= from) {
            ++m_steps;
            --outer;
        }
        bool found = true;
        bool inLine = outer < m_written.size() && Elements::isInline(writtenName(outer));
        bool carried = outer < m_written.size() && m_open.at(m_written.at(outer)).carries;
        for (int k = outer + 1; k < m_written.size(); ++k) {
            ++m_steps;
            found = found && writtenName(k) != writtenName(outer);
            inLine = inLine && Elements::isInline(writtenName(k));
            carried = carried || m_open.at(m_written.at(k)).carries;
        }
        const int outerAt = outer < m_written.size() ? m_written.at(outer) : -1;
        const bool takePlace = !found && placing && inLine && !emptyPlaceLast() && !blankAfterBlockLast();
        // The empty place the first of several end tags leaves (or the one a hidden element's
        // end left) is taken by each end tag after it and by the element placed, which keeps
        // the direction and alignment Qt gave the place where it was made, and more that hangs
        // on what is closed there. No program writes elements of one name, one inside the
        // other, closed by placing in an html element or one with a direction or an
        // alignment, or closed so in a head element (whose end would carry them on): the text
        // is marked simplified.
        if (placing && !takePlace && carried
            && (!found || m_hiddenEnd == m_result.markup.size() || m_openNames.value(QStringLiteral("head")) > 0))
            m_result.simplified |= PxTextShape::ElementsLeftOut;
        // Qt takes a preformatted text's last line end off at a block's end tag, not where
        // it closes the block by placing: a line end is written for the end tag to take.
        if (placing && outer < m_written.size() && takesLineEnd(found ? outer : int(m_written.size()) - 1))
            m_result.markup += QLatin1Char('\n');
        while (m_open.size() > from) {
            if (takePlace && m_open.size() - 1 == outerAt)
                m_result.markup += writtenName(outer) == QLatin1String("span") ? QLatin1String("<b>")
                                                                               : QLatin1String("<span>");
            pop(!found || m_open.size() - 1 == outerAt);
        }
    }

    // Where the markup written ends but for the comments it ends with, which Qt reads as none.
    int endPastComments() const
    {
        int end = int(m_result.markup.size());
        while (end >= 3 && QStringView(m_result.markup).mid(end - 3, 3) == QLatin1String("<!>")) {
            ++m_steps;
            end -= 3;
        }
        return end;
    }

    // Whether what Qt read last of the markup written is an empty place an element's end, or
    // one closed at once, left: Qt puts the next element there, with the formats it has.
    bool emptyPlaceLast() const
    {
        const QString &markup = m_result.markup;
        const int end = endPastComments();
        if (end == 0 || markup.at(end - 1) != QLatin1Char('>'))
            return false;
        const int start = int(markup.lastIndexOf(QLatin1Char('<'), end - 1));
        m_steps += end - start;
        const QStringView tag = QStringView(markup).mid(start, end - start);
        if (tag.startsWith(QLatin1String("</")) || tag.endsWith(QLatin1String("/>")) || tag == QLatin1String("<>"))
            return true;
        int nameEnd = 1;
        while (nameEnd < tag.size() && tag.at(nameEnd) != QLatin1Char(' ') && tag.at(nameEnd) != QLatin1Char('>'))
            ++nameEnd;
        return Elements::isVoid(tag.mid(1, nameEnd - 1));
    }

    // Whether what Qt read last of the markup written is a text of one blank (an entity's
    // among them) after a block's end or one closed at once: Qt lets the next element take
    // that text's place, as an empty one.
    bool blankAfterBlockLast() const
    {
        const QString &markup = m_result.markup;
        const int end = int(markup.size());
        int blank = end;
        if (markup.endsWith(QLatin1String("&nbsp;"))) {
            blank = end - 6;
        } else if (markup.endsWith(QLatin1Char(';'))) {
            const int entity = int(markup.lastIndexOf(QLatin1String("&#"), end - 1));
            bool ok = false;
            const ushort code = entity >= 0 && end - entity <= 9 ? markup.midRef(entity + 2, end - entity - 3).toUShort(&ok)
                                                                 : 0;
            if (ok && QChar(code).isSpace())
                blank = entity;
        } else if (end > 0 && markup.at(end - 1).isSpace()) {
            blank = end - 1;
        }
        if (blank == end || blank == 0 || markup.at(blank - 1) != QLatin1Char('>'))
            return false;
        const int start = int(markup.lastIndexOf(QLatin1Char('<'), blank - 1));
        m_steps += blank - start;
        const QStringView tag = QStringView(markup).mid(start, blank - start);
        const bool endTag = tag.startsWith(QLatin1String("</"));
        if (!endTag && !tag.endsWith(QLatin1String("/>")))
            return false;
        return Elements::isBlock(tagNameAt(endTag ? start + 1 : start));
    }

    void push(const QString &name, bool written, int table = -1)
    {
        const int tableAt = name == QLatin1String("table") ? m_open.size()
                            : m_open.isEmpty()             ? -1
                                                           : m_open.constLast().tableAt;
        const int listAt = written && isOneOf(name, {"ul", "ol"}) ? m_open.size()
                           : m_open.isEmpty()                     ? -1
                                                                  : m_open.constLast().listAt;
        const bool cell = written && Elements::isCell(name); // one left out is no cell to Qt
        // The margins of the blocks around are those of the written ones: one left out (a row
        // shown flat) is none to Qt.
        m_open.append({name, written, table, tableAt, listAt, 0,
                       cell || m_written.isEmpty() ? 0.0 : m_open.at(m_written.constLast()).margins,
                       !m_open.isEmpty() && m_open.constLast().lines});
        const int around = cell || m_open.size() < 2 ? 0 : m_open.at(m_open.size() - 2).lists;
        m_open.last().lists = cell ? 0 : around + (listAt == m_open.size() - 1 ? 1 : 0);
        if (written && name == QLatin1String("pre"))
            ++m_writtenPre;
        m_openNames[name] += 1;
        if (name == QLatin1String("table"))
            ++m_tableDepth;
        if (written)
            m_written.append(m_open.size() - 1);
    }

    // An end tag closes the nearest open element of its name and what that holds.
    // An end tag that closes nothing is left out; its name is kept for the text after it
    // (text()).
    void endTagClosingNothing(const Token &token)
    {
        // Where the element Qt read last (or before a text read last) is a void one of its
        // name, and an end tag closed what held it since, Qt takes the end tag for that
        // element's and goes on in what held it, closed or not: no program writes that, and
        // the text is marked simplified.
        if (token.name == m_voidLast && m_closedAfterVoid)
            m_result.simplified |= PxTextShape::ElementsLeftOut;
        if (Elements::isVoid(token.name) && closesAfterVoid(token.name)) {
            // Qt takes it for the end of the element of its name right before the one last
            // opened, and closes that one: written as it stands.
            m_result.markup += QLatin1String("</") + tagName(token.name) + QLatin1Char('>');
            pop(false);
            return;
        }
        if (isWritableName(token.name))
            m_endLeftOut = token.name;
    }

    // Whether the markup written ends with the start tag of the element last opened (and
    // written) right after one of the void element name, or with that and text in it (which
    // Qt holds in the element).
    bool closesAfterVoid(const QString &name)
    {
        // A part of a table stands after a table and row Qt makes for it, or in Qt's own table.
        if (m_open.isEmpty() || !m_open.constLast().written || Elements::isTablePart(m_open.constLast().name))
            return false;
        const QString &markup = m_result.markup;
        const int last = int(markup.lastIndexOf(QLatin1Char('<')));
        if (last <= 0 || markup.at(last - 1) != QLatin1Char('>') || tagNameAt(last) != tagName(shownName(m_open.constLast().name)))
            return false;
        const int before = int(markup.lastIndexOf(QLatin1Char('<'), last - 1));
        m_steps += markup.size() - before;
        return before >= 0 && tagNameAt(before) == name;
    }

    // The name of the start tag written at at in the markup (of an end tag, from its '/');
    // empty for another.
    QStringView tagNameAt(int at) const
    {
        const QString &markup = m_result.markup;
        int end = at + 1;
        while (end < markup.size() && !isOneOf(QStringView(markup).mid(end, 1), {" ", ">", "/"}))
            ++end;
        return QStringView(markup).mid(at + 1, end - at - 1);
    }

    void endTag(const QString &name)
    {
        if (m_openNames.value(name) <= 0)
            return;
        int from = m_open.size() - 1;
        bool list = false; // a list of terms open in the element closed
        while (m_open.at(from).name != name) {
            ++m_steps;
            list = list || (m_open.at(from).written && m_open.at(from).name == QLatin1String("dl"));
            --from;
        }
        // Qt closes a term that holds a description with a list of terms in it in ways of
        // its own: no program writes a list of terms in a term, and the text is marked
        // simplified.
        if (list && m_open.at(from).described)
            m_result.simplified |= PxTextShape::ElementsLeftOut;
        m_closedAfterVoid = !m_voidLast.isEmpty();
        closeFrom(from);
    }

    // The table whose part name is, when it is written; -1 when it is shown flat.
    int tableOf() const
    {
        return m_open.isEmpty() ? -1 : writtenTableAt(m_open.constLast().tableAt);
    }

    // The written table at place k of the open elements; -1 for none or one shown flat.
    int writtenTableAt(int k) const
    {
        return k >= 0 && m_open.at(k).written ? m_open.at(k).table : -1;
    }

    void startTag(const Token &token)
    {
        const QString &name = token.name;
        if (Elements::isRaw(name) && !token.selfClosing) {
            // Qt shows nothing of a script or style element: a script is written empty, a
            // style element with the sheet Qt reads of it.
            startHidden(name);
            // A sheet Qt reads at the next end tag, empty where text follows none.
            m_afterSheet = m_inSheetText = name == QLatin1String("style");
            return;
        }
        if (name == QLatin1String("link")) {
            // Links come in place (PxLinkedSheets), and the text after one is shown, as a
            // browser shows it: Qt's reader would hide it in the link.
            ++m_result.links;
            return;
        }
        if (name == QLatin1String("img") && !admitPicture(token.attribute(u"src")))
            return;
        // Qt shows nothing of a head or title element but the tables it makes in it, which
        // then take in what follows by rules of their own: no program writes one there. The
        // element is closed first, so that the table and what follows it are shown.
        if (Elements::isTablePart(name)) {
            for (const QString &hiding : {QStringLiteral("head"), QStringLiteral("title")}) {
                if (m_openNames.value(hiding) > 0) {
                    m_result.simplified |= PxTextShape::ElementsLeftOut;
                    closeFrom(outermost(hiding));
                }
            }
        }
        if (Elements::isTablePart(name) && !admitTablePart(token))
            return;
        if (name == QLatin1String("li") && !admitListItem(token))
            return;
        const bool isVoid = PxMarkupTokenizer::isVoid(name);
        if (!isVoid && depthWith(name) > PxTextShape::MaxElementDepth) {
            m_result.simplified |= PxTextShape::ElementsLeftOut;
            if (!token.selfClosing)
                push(name, false);
            return;
        }
        if (!isVoid && !admitMargins(name)) {
            m_result.simplified |= PxTextShape::ElementsLeftOut;
            if (!token.selfClosing)
                push(name, false);
            return;
        }
        if (name == QLatin1String("table"))
            closeTableOutsideCells();
        // Qt closes what is open above the parent it finds, unknown elements included.
        const int parent = parentFor(name);
        if (name == QLatin1String("dd")) {
            const int term = nearestWritten(QLatin1String("dt"));
            if (term >= 0 && term >= parent)
                m_open[m_written.at(term)].described = true;
        }
        if (termsClosedInTerm(name, parent))
            m_result.simplified |= PxTextShape::ElementsLeftOut;
        if (parent != m_written.size() - 1)
            closeAbove(parent, true);
        if (name == QLatin1String("td") && nearestWritten(QLatin1String("tr")) < 0)
            impliedRow();
        else if (name == QLatin1String("tr") && nearestWritten(QLatin1String("table")) < 0)
            impliedTable();
        int table = -1;
        if (name == QLatin1String("table")) {
            table = m_tables.size();
            m_tables.append(TableCells());
            ++m_result.tables;
        }
        QString tag = QLatin1Char('<') + tagName(shownName(name));
        if (name == QLatin1String("tr"))
            startRow(m_tables[tableOf()]);
        else if (Elements::isCell(name) && nearestWritten(QLatin1String("tr")) >= 0)
            placeCell(token);
        else
            m_columnSpan = m_rowSpan = QString(); // a th out of a row spans nothing
        m_styleMargin = 0;
        m_styleLines = -1;
        for (const PxMarkupTokenizer::Attribute &attribute : token.attributes)
            tag += shownAttribute(name, attribute);
        // An element closed at once is written so, as Qt closes it (a <body/> among them).
        const bool closed = token.selfClosing && !isVoid;
        m_result.markup += tag + (closed ? QLatin1String(" />") : QLatin1String(">"));
        if (!isVoid && !closed) {
            push(name, true, table);
            Open &open = m_open.last();
            open.carries = isOneOf(name, {"html", "center"}) || !token.attribute(u"dir").isEmpty()
                           || !token.attribute(u"align").isEmpty()
                           || token.attribute(u"style").contains(QLatin1String("align"), Qt::CaseInsensitive)
                           || (m_written.size() > 1 && m_open.at(m_written.at(m_written.size() - 2)).carries);
            // A nobr element, or a style of its own, sets how its lines are kept.
            open.lines = m_styleLines == 1 || (m_styleLines < 0 && open.lines && name != QLatin1String("nobr"))
                         || m_sheetPre;
            if (hasSummedMargins(name))
                open.margins = m_marginsAround + std::max({m_styleMargin, m_sheetMargin, defaultMargin(name)});
        }
    }

    // The place of the outermost open element of name, which is open: what is above it is
    // looked at, as it is closed.
    int outermost(const QString &name) const
    {
        int left = m_openNames.value(name);
        int k = m_open.size() - 1;
        for (; k >= 0; --k) {
            ++m_steps;
            if (m_open.at(k).name == name && --left == 0)
                break;
        }
        return k;
    }

    // Whether a term placed in a list of terms that stands in a term (or in a list that
    // does, or in a description in a term out of any list) closes a term that holds a
    // description by placing. Qt gives a block the margin of the list's end by what closes
    // the two there: no program writes a list of terms in a term.
    bool termsClosedInTerm(const QString &name, int parent) const
    {
        if (!isOneOf(name, {"dt", "dd"}) || parent < 0 || writtenName(parent) != QLatin1String("dl")
            || m_written.size() - parent < 2)
            return false;
        bool description = false;
        for (int k = parent + 1; k < m_written.size(); ++k) {
            ++m_steps;
            description = description || m_open.at(m_written.at(k)).described;
        }
        if (!description)
            return false;
        // The list, or one around it, stands in a term (the nearest term or description
        // around it is a term),
        bool list = false;
        for (int k = parent; k >= 0; --k) {
            ++m_steps;
            if (writtenName(k) == QLatin1String("dl"))
                list = true;
            else if (writtenName(k) == QLatin1String("dd"))
                list = false;
            else if (writtenName(k) == QLatin1String("dt") && list)
                return true;
        }
        // or a term around it stands in no list of terms (Qt places it at the text's root)
        for (int k = 0; k < parent; ++k) {
            ++m_steps;
            if (writtenName(k) == QLatin1String("dl"))
                return false;
            if (writtenName(k) == QLatin1String("dt"))
                return true;
        }
        return false;
    }

    // Blocks whose horizontal margins Qt adds to those of the blocks they are in (a table
    // cell starts anew; a caption is a block of its own to Qt).
    static bool hasSummedMargins(const QString &name)
    {
        return isOneOf(name, {"table", "caption"}) || (Elements::isBlock(name) && !Elements::isTablePart(name));
    }

    // The horizontal margin Qt gives an element of its own.
    static double defaultMargin(const QString &name)
    {
        return name == QLatin1String("blockquote") ? 40 : name == QLatin1String("dd") ? 30 : 0;
    }

    // Whether a block's horizontal margins, added by Qt to those of the blocks around it (its
    // own style's, a sheet's or its kind's), stay within a length's bound, and within what is
    // left of the text's total as Qt gives those around to it once more. m_marginsAround gets
    // the margins around it. A table, or one Qt makes for a bare cell or row, takes those of
    // the blocks around it, and 40 pixels for each list it is in.
    bool admitMargins(const QString &name)
    {
        m_marginsAround = 0;
        const bool table = name == QLatin1String("table") || impliesTable(name);
        if (!hasSummedMargins(name) && !table)
            return true;
        const int parent = parentFor(name);
        m_marginsAround = parent < 0 ? 0 : m_open.at(m_written.at(parent)).margins;
        if (table && parent >= 0)
            m_marginsAround += 40 * m_open.at(m_written.at(parent)).lists;
        if (m_marginsAround + std::max(m_sheetMargin, defaultMargin(name)) > PxTextShape::MaxLength)
            return false;
        return m_budget.admitSum(2 * m_marginsAround);
    }

    // The list Qt adds an item to: the nearest written one open; null for none.
    Open *openList()
    {
        int at = m_open.isEmpty() ? -1 : m_open.constLast().listAt;
        while (at >= 0 && !m_open.at(at).written) // closed where its table was shown flat
            at = at > 0 ? m_open.at(at - 1).listAt : -1;
        return at < 0 ? nullptr : &m_open[at];
    }

    // Whether an item is written: not past the paragraphs of its list. One left out is
    // written as a line break, its text kept where it stands.
    bool admitListItem(const Token &token)
    {
        Open *list = openList();
        if (!list || list->items < PxTextShape::MaxListItems) {
            if (list)
                ++list->items;
            return true;
        }
        m_result.simplified |= PxTextShape::ElementsLeftOut;
        m_result.markup += QLatin1String("<br>");
        if (!token.selfClosing)
            push(token.name, false);
        return false;
    }

    // Text as written again. In a preformatted element (or one a style makes so) each line
    // is a paragraph of its own, of the list it is in, with the margins of the blocks around:
    // past what the list or the text's lengths hold, the lines are written as breaks.
    void text(const Token &token)
    {
        QString shown = shownText(m_in.mid(token.from, token.to - token.from), token.to >= m_in.size());
        if (!m_afterComment && m_result.markup.size() == m_commentEnd)
            keepLeadingBlanks(&shown);
        const bool lines = (m_writtenPre > 0 || (!m_open.isEmpty() && m_open.constLast().lines))
                           && shown.contains(QLatin1Char('\n'));
        if (lines)
            countLines(&shown);
        // Qt skips a line's end right after a block's start tag: where markup left out stood
        // between them, the end tag left out (it closes nothing) is written there, or else,
        // where lines are surely kept, a comment, which Qt reads as none.
        if (m_leftOutBefore && shown.startsWith(QLatin1Char('\n')) && blockStartLast(m_result.markup.size())) {
            if (!m_endLeftOutBefore.isEmpty())
                m_result.markup += QLatin1String("</") + tagName(m_endLeftOutBefore) + QLatin1Char('>');
            else if (keepsLines())
                m_result.markup += QLatin1String("<!>");
        }
        m_result.markup += shown;
    }

    // The lines of a text Qt makes paragraphs of, counted in the list they join; written as
    // breaks where the list is full.
    void countLines(QString *shown)
    {
        const int breaks = int(shown->count(QLatin1Char('\n')));
        Open *list = openList();
        if (list)
            list->items += breaks;
        if ((list && list->items > PxTextShape::MaxListItems)
            || !m_budget.admitSum(2 * m_open.constLast().margins * breaks)) {
            shown->replace(QLatin1Char('\n'), QLatin1String("<br>"));
            m_result.simplified |= PxTextShape::ElementsLeftOut;
        }
    }

    // Whether Qt surely keeps the lines of a text here as they stand: in a preformatted
    // element, or by a style of its own where no sheet's rule may set it otherwise.
    bool keepsLines() const
    {
        return m_writtenPre > 0 || (!m_sheetPre && !m_open.isEmpty() && m_open.constLast().lines);
    }

    // Whether the end tag of the written element at k takes the line end the markup ends
    // with off, as Qt does a block's (but a table part's, the body's or html's) in a
    // preformatted text. One right after a block's start tag is none to Qt.
    bool takesLineEnd(int k) const
    {
        const QString name = writtenName(k);
        const int end = endPastComments(); // a comment after the line end leaves it the last to Qt
        if (!Elements::isBlock(name) || Elements::isTablePart(name) || isOneOf(name, {"html", "body"}) || end == 0
            || m_result.markup.at(end - 1) != QLatin1Char('\n') || blockStartLast(end - 1))
            return false;
        // Where a sheet may keep lines, so may this block: a line end more is none to Qt
        // where it doesn't (the last blanks of a block are one, and left out).
        if (m_open.at(m_written.at(k)).lines)
            return true;
        for (int at = k; at >= 0; --at) {
            ++m_steps;
            if (writtenName(at) == QLatin1String("pre"))
                return true;
        }
        return false;
    }

    // Whether the markup written, up to end, ends with a block's start tag (or one closed at
    // once).
    bool blockStartLast(qsizetype end) const
    {
        const QStringView markup = QStringView(m_result.markup).left(end);
        if (!markup.endsWith(QLatin1Char('>')))
            return false;
        const int start = int(markup.lastIndexOf(QLatin1Char('<')));
        m_steps += markup.size() - start;
        return start >= 0 && Elements::isBlock(tagNameAt(start));
    }

    // Text written right after a comment where markup left out stood between them: Qt
    // skips the blanks written after a comment, never those read from an entity, so its
    // first blanks are written as entities.
    static void keepLeadingBlanks(QString *shown)
    {
        int blanks = 0;
        while (blanks < shown->size() && shown->at(blanks).isSpace() && shown->at(blanks) != QChar::ParagraphSeparator)
            ++blanks;
        QString entities;
        for (int k = 0; k < blanks; ++k)
            entities += QLatin1String("&#") + QString::number(shown->at(k).unicode()) + QLatin1Char(';');
        shown->replace(0, blanks, entities);
    }

    // How deep the written elements nest with name placed: its parent's depth, the table
    // and row written for it where it has none, and itself.
    int depthWith(const QString &name) const
    {
        const int parent = parentFor(name);
        int implied = 0;
        if (impliesTable(name))
            implied = name == QLatin1String("td") ? 2 : 1;
        return parent + 1 + implied + 1;
    }

    // Qt nests each further table in one written in a table but outside its cells: the
    // table open there is closed first.
    void closeTableOutsideCells()
    {
        for (int k = m_written.size() - 1; k >= 0; --k) {
            if (!Elements::isTablePart(writtenName(k)))
                continue;
            if (writtenName(k) == QLatin1String("table") || !isOneOf(writtenName(k), {"td", "th", "caption"})) {
                m_result.simplified |= PxTextShape::TablesFlattened; // shown side by side, not nested
                closeAbove(nearestWritten(QLatin1String("table")) - 1);
            }
            return;
        }
    }

    void impliedTable()
    {
        closeTableOutsideCells();
        // Made by Qt as it makes it: without the formats of the elements around it.
        push(QStringLiteral("table"), true, m_tables.size());
        m_tables.append(TableCells());
        ++m_result.tables;
    }

    void impliedRow()
    {
        impliedTable();
        startRow(m_tables.last());
        push(QStringLiteral("tr"), true);
    }

    void startRow(TableCells &cells)
    {
        const qint64 before = cells.grid();
        ++cells.rows;
        while (!cells.carriedUntil.isEmpty() && cells.carriedUntil.firstKey() < cells.rows) {
            cells.carried -= cells.carriedUntil.first();
            cells.carriedUntil.erase(cells.carriedUntil.begin());
        }
        cells.rowColumns = cells.carried;
        grow(cells, before);
    }

    // Accounts a table's grid grown to grid cells.
    void grow(TableCells &cells, qint64 before)
    {
        m_cellsHeld += cells.grid() - before;
        m_result.cells = int(std::min<qint64>(m_cellsHeld, INT_MAX));
    }

    // Whether a part of a table is written: not in a table too deep or shown flat, nor a row
    // or cell past the text's cells. Flat parts are left out, their texts kept a row a line.
    bool admitTablePart(const Token &token)
    {
        const QString &name = token.name;
        const bool table = name == QLatin1String("table");
        const int depth = m_tableDepth + (table ? 1 : 0);
        const int written = table ? 0 : tableOf();
        if (depth > PxTextShape::MaxTableDepth || (!table && written < 0 && m_tableDepth > 0) || inCaption(name))
            return flattened(token);
        if (table)
            return true;
        // The table the part lands in, which Qt finds from the written rows and tables.
        const int landing = landingTable(name);
        if (written < 0 || landing < 0)
            return !Elements::isCell(name) || m_cellsHeld < PxTextShape::MaxTableCells || flattened(token);
        const TableCells &cells = m_tables.at(landing);
        const qint64 room = PxTextShape::MaxTableCells - m_cellsHeld + cells.grid();
        const bool fits = name == QLatin1String("tr") ? qint64(std::max(cells.rows + 1, cells.rowsReached))
                                                                * std::max(cells.columns, 1) <= room
                          : !Elements::isCell(name) || qint64(std::max({cells.rows, cells.rowsReached, 1}))
                                                     * std::max(cells.columns, cells.rowColumns + 1) <= room;
        if (fits)
            return true;
        flattenTable(landing);
        return flattened(token);
    }

    // Whether a table part would be placed in a caption: Qt nests each table there in the
    // one before, so their parts are shown flat.
    bool inCaption(const QString &name) const
    {
        const int caption = nearestWritten(QLatin1String("caption"));
        return caption >= 0 && parentFor(name) >= caption;
    }

    // The table a row (or a cell) is placed in as Qt reads it: that of the nearest written
    // table (or row); -1 where a table is implied.
    int landingTable(QStringView name) const
    {
        const bool cell = Elements::isCell(name);
        for (int k = m_written.size() - 1; k >= 0; --k) {
            const QString &held = writtenName(k);
            ++m_steps;
            if (cell ? held != QLatin1String("tr") : !Elements::isRowHolder(held))
                continue;
            return writtenTableAt(m_open.at(m_written.at(k)).tableAt);
        }
        return -1;
    }

    bool flattened(const Token &token)
    {
        m_result.simplified |= PxTextShape::TablesFlattened;
        if (!token.selfClosing)
            push(token.name, false);
        return false;
    }

    // The written table is closed here; what is left of it is shown flat.
    void flattenTable(int table)
    {
        int k = m_open.size() - 1;
        while (k >= 0 && !(m_open.at(k).name == QLatin1String("table") && m_open.at(k).table == table))
            --k;
        if (k < 0)
            return;
        for (int i = m_open.size() - 1; i >= k && i >= 0; --i) {
            Open &open = m_open[i];
            if (!open.written)
                continue;
            m_result.markup += QLatin1String("</") + tagName(shownName(open.name)) + QLatin1Char('>');
            open.written = false;
            m_written.removeLast();
            if (open.name == QLatin1String("pre"))
                --m_writtenPre;
        }
    }

    bool admitPicture(const QString &source)
    {
        m_result.sources.append(source);
        if (m_result.pictures >= PxTextShape::MaxPictures) {
            m_result.simplified |= PxTextShape::PicturesLeftOut;
            return false;
        }
        ++m_result.pictures;
        return true;
    }

    // An attribute of the element name written again as Qt reads it; empty when left out.
    QString shownAttribute(const QString &name, const PxMarkupTokenizer::Attribute &attribute)
    {
        const QString &key = attribute.name;
        if (!isUsedAttribute(key))
            return QString();
        QString value = attribute.value;
        if (key == QLatin1String("style")) {
            PxStyleShape style(m_budget, m_fontBound, 1);
            style.lineBound = m_lineBound;
            style.typedLines = m_typedLines;
            style.admitPicture = [this](const QString &source) { return admitPicture(source); };
            if (hasSummedMargins(name))
                style.marginBound = PxTextShape::MaxLength - m_marginsAround;
            value = style.declarations(value);
            m_styleMargin = std::max(m_styleMargin, style.largestMargin);
            m_styleLines = std::max(m_styleLines, keptLines(value));
        } else if (key == QLatin1String("background")) {
            if (!admitPicture(value))
                return QString();
        } else if (isLengthAttribute(key)) {
            bool number = false;
            attribute.value.toDouble(&number);
            // Qt marks a picture's size given as what is no number: it is kept as it came.
            if (number || name != QLatin1String("img") || isOneOf(key, {"border", "cellspacing", "cellpadding"}))
                value = shownLength(value);
        } else if (isOneOf(key, {"colspan", "rowspan"})) {
            value = !Elements::isCell(name) ? QString() : key == QLatin1String("colspan") ? m_columnSpan : m_rowSpan;
        } else if (key == QLatin1String("size") && name == QLatin1String("font")) {
            // Qt reads a size with a sign as a step from the text's, any other as a size. It
            // keeps the number as it reads it, and draws every one beyond the largest step as
            // that step.
            const bool sign = value.startsWith(QLatin1Char('+')) || value.startsWith(QLatin1Char('-'));
            const int number = value.toInt();
            value = (sign && number >= 0 ? QStringLiteral("+") : QString()) + QString::number(number);
        } else if (isOneOf(key, {"start", "value", "size"})) {
            bool ok = false;
            const int number = value.toInt(&ok);
            value = ok ? QString::number(qBound(-100000, number, 100000)) : QString();
        }
        if (value.isEmpty())
            return QString();
        return QLatin1Char(' ') + key + QLatin1String("=\"") + PxMarkupTokenizer::escaped(value) + QLatin1Char('"');
    }

    // A length as Qt reads it from an attribute (a number, or a percentage), within its
    // bound; empty (the attribute left out) beyond.
    QString shownLength(const QString &value)
    {
        bool ok = false;
        const double pixels = value.toDouble(&ok);
        if (ok) {
            const double kept = m_budget.cut(pixels, 1, PxTextShape::MaxLength, 1, true);
            return m_budget.leftOut() ? QString() : PxLengthBudget::written(kept);
        }
        const QString trimmed = value.trimmed();
        if (!trimmed.endsWith(QLatin1Char('%')))
            return QString();
        const double percent = trimmed.chopped(1).toDouble(&ok);
        return ok ? PxLengthBudget::written(m_budget.cut(percent, 1, PxTextShape::MaxPercent, 1, false))
                        + QLatin1Char('%')
                  : QString();
    }

    // A cell's spans as Qt reads them, within what the text's cells leave; the cell's
    // place in its table accounted. Only a span over one is written.
    void placeCell(const Token &token)
    {
        TableCells &cells = m_tables[tableOf()];
        const qint64 before = cells.grid();
        const qint64 room = PxTextShape::MaxTableCells - m_cellsHeld + before;
        int columns = std::max(1, token.number(u"colspan", 1));
        int rows = std::max(1, token.number(u"rowspan", 1));
        const qint64 tall = std::max({cells.rows, cells.rowsReached, 1});
        const qint64 columnsLeft = std::max<qint64>(1, room / tall - cells.rowColumns);
        if (columns > columnsLeft) {
            columns = int(columnsLeft);
            m_result.simplified |= PxTextShape::TablesFlattened;
        }
        cells.rowColumns += columns;
        cells.columns = std::max(cells.columns, cells.rowColumns);
        const qint64 rowsLeft = std::max<qint64>(1, room / std::max(1, cells.columns) - (cells.rows - 1));
        if (rows > rowsLeft) {
            rows = int(rowsLeft);
            m_result.simplified |= PxTextShape::TablesFlattened;
        }
        if (rows > 1) {
            cells.rowsReached = std::max(cells.rowsReached, cells.rows - 1 + rows);
            cells.carried += columns;
            cells.carriedUntil[cells.rows - 1 + rows] += columns;
        }
        grow(cells, before);
        m_columnSpan = columns > 1 ? QString::number(columns) : QString();
        m_rowSpan = rows > 1 ? QString::number(rows) : QString();
    }

    // A style block's sheet written again where Qt reads it (an end tag follows); a script's
    // left out.
    void rawText(const Token &token, bool readByQt)
    {
        if (token.name != QLatin1String("style") || !readByQt || !m_hiddenWritten)
            return;
        const QString read = PxMarkupTokenizer::rawContents(m_in, token);
        PxStyleShape style(m_budget, m_fontBound, m_elements);
        style.lineBound = m_lineBound;
        style.typedLines = m_typedLines;
        style.admitPicture = [this](const QString &source) { return admitPicture(source); };
        const QString sheet = style.sheet(read);
        m_sheetMargin = std::max(m_sheetMargin, style.largestMargin);
        m_sheetPre = m_sheetPre || keptLines(sheet, true) == 1;
        m_result.imports += style.imports;
        m_result.markup += sheet;
    }

    // Whether token is left out, as a part of what Qt shows nothing of (a script or style
    // element, its sheet aside): up to its end tag or one that closes an element open
    // around it, which Qt then reads.
    bool hidden(const Token &token)
    {
        const bool afterSheet = m_afterSheet;
        m_afterSheet = false;
        if (m_hiddenTitle) {
            // Qt takes the document's title from a title element wherever it stands: its
            // text up to the next tag (past comments) is written in one, left open (the
            // hidden element's end closes it: an end tag of its own there makes Qt hide
            // what follows).
            if (token.kind == Token::Text) {
                m_result.markup += PxMarkupTokenizer::escaped(
                    PxMarkupTokenizer::decoded(m_in.mid(token.from, token.to - token.from), token.to >= m_in.size()));
                return true;
            }
            // An end tag that closes nothing leaves Qt in the title too.
            if (token.kind == Token::Comment || token.kind == Token::Declaration
                || (token.kind == Token::EndTag && closesNothing(token.name)))
                return true;
            m_hiddenTitle = false;
        }
        if (token.kind == Token::Text) {
            // Text in it fills Qt's empty place, but for one blank, which Qt lets stand there.
            const QString text = PxMarkupTokenizer::decoded(m_in.mid(token.from, token.to - token.from),
                                                            token.to >= m_in.size());
            if (!(text.size() == 1 && text.at(0).isSpace()))
                m_hiddenEmptyLast = false;
            // Past an end tag that closes nothing, text goes on the style element's sheet,
            // which Qt reads again, whole, at each end tag: only the sheet before is written.
            if (m_inSheetText && !text.trimmed().isEmpty())
                m_result.simplified |= PxTextShape::ElementsLeftOut;
            return true;
        }
        if (token.kind == Token::RawText) {
            m_afterSheet = m_hiddenOpen.isEmpty() && token.name == QLatin1String("style");
            m_inSheetText = m_afterSheet;
            return !m_hiddenOpen.isEmpty();
        }
        if (token.kind != Token::Comment && !(token.kind == Token::EndTag && closesNothing(token.name)))
            m_inSheetText = false;
        if (token.kind == Token::StartTag) {
            // Qt builds a table or its parts in a script or style element into the document
            // around it, in ways that hang on what closes them: written as best read, and the
            // text marked as simplified. A style element in one is marked too: Qt reads its
            // sheet, which is not written.
            if (Elements::isTablePart(token.name) || token.name == QLatin1String("style"))
                m_result.simplified |= PxTextShape::ElementsLeftOut;
            if (Elements::needsParent(token.name) && !hiddenHolds(token.name)) {
                // Qt places a part of a table or of a list of terms where it may stand, out
                // of the hidden element; it makes the table of a bare cell or row in it, and
                // shows that table: what is left of the hidden element holds it, unwritten.
                const bool implied = impliesTable(token.name);
                const QString until = m_hiddenUntil;
                const QVector<QString> open = m_hiddenOpen;
                if (!m_hiddenEmptyLast)
                    leaveOutEmptyHidden();
                endHidden();
                if (implied) {
                    push(until, false);
                    for (const QString &name : open)
                        push(name, false);
                    for (int k = m_open.size() - 1 - int(open.size()); k < m_open.size(); ++k)
                        m_open[k].hides = true;
                }
                return false;
            }
            // Qt builds blocks in a hidden element hidden, but they leave their formats to the
            // blocks around in ways that hang on what is open around (a heading's indent, an
            // html element's direction, a cell): left out, and the text marked as simplified.
            // A paragraph outside tables is read as Qt reads it.
            const bool inTable = tableOf() >= 0;
            if (Elements::isBlock(token.name) && (token.name != QLatin1String("p") || inTable))
                m_result.simplified |= PxTextShape::ElementsLeftOut;
            if (token.name == QLatin1String("p")) {
                // Qt looks for a paragraph to close past the hidden elements, which are no blocks.
                const int block = nearestBlock(m_written.size() - 1);
                if (block >= 0 && writtenName(block) == QLatin1String("p")) {
                    if (!m_open.isEmpty() && m_open.constLast().carries)
                        m_result.simplified |= PxTextShape::ElementsLeftOut;
                    endHidden();
                    return false;
                }
            }
            // One title is written: each is left open, and more would nest without end. Qt
            // takes the last one's text: after the first, the text is marked simplified.
            if (token.name == QLatin1String("title") && m_titleWritten)
                m_result.simplified |= PxTextShape::ElementsLeftOut;
            if (token.name == QLatin1String("title") && m_hiddenWritten && !token.selfClosing && !m_titleWritten) {
                if (hiddenRoom()) {
                    m_result.markup += QLatin1String("<title>");
                    m_hiddenTitle = true;
                }
                m_titleWritten = true;
            }
            // An element closed at once leaves Qt an empty place after it; one left open holds
            // what follows.
            m_hiddenEmptyLast = Elements::isVoid(token.name) || token.selfClosing;
            if (!Elements::isVoid(token.name) && !token.selfClosing) {
                m_hiddenOpen.append(token.name);
                m_hiddenNames[token.name] += 1;
            }
            return true;
        }
        if (token.kind != Token::EndTag)
            return true;
        if (m_hiddenNames.value(token.name) > 0) {
            // It closes an element opened in the hidden one, and what that holds.
            while (m_hiddenOpen.constLast() != token.name)
                m_hiddenNames[m_hiddenOpen.takeLast()] -= 1;
            m_hiddenNames[m_hiddenOpen.takeLast()] -= 1;
            m_hiddenEmptyLast = true;
            return true;
        }
        if (token.name == m_hiddenUntil) {
            keepEmptyPlace();
            endHidden();
            return true;
        }
        if (m_openNames.value(token.name) <= 0) {
            // After a sheet, Qt reads the sheet at any end tag: one that closes nothing is
            // written, so that it reads it there too.
            // A name not written again is written as none, which closes nothing either.
            if (afterSheet && m_hiddenWritten)
                m_result.markup += QLatin1String("</") + (isWritableName(token.name) ? tagName(token.name) : QString())
                                   + QLatin1Char('>');
            return true;
        }
        // The end tag closes the hidden element with an element open around it: where that
        // one is written, its end tag closes both at one stroke.
        int from = m_open.size() - 1;
        while (m_open.at(from).name != token.name)
            --from;
        keepEmptyPlace();
        endHidden(m_written.isEmpty() || m_written.constLast() < from || leftOutWritesAbove(from));
        return false;
    }

    // Whether a row or cell left out above the open element at k (the one an end tag closes,
    // with all it holds) writes its break or blank as it is closed, ahead of any end tag:
    // after the hidden element's own end, which is then written. Those are closed at once,
    // so each is looked at once.
    bool leftOutWritesAbove(int k) const
    {
        for (int at = k + 1; at < m_open.size(); ++at) {
            ++m_steps;
            const QString &name = m_open.at(at).name;
            if (!m_open.at(at).written && (name == QLatin1String("tr") || Elements::isCell(name)))
                return true;
        }
        return false;
    }

    // Whether an element opened in the hidden one may hold a part of a table or of a list
    // of terms.
    bool hiddenHolds(const QString &name) const
    {
        for (const char *parent : {"dt", "dl", "table", "thead", "tbody", "tfoot", "tr"}) {
            const QString held = QLatin1String(parent);
            if (m_hiddenNames.value(held) > 0 && Elements::allowedIn(name, held))
                return true;
        }
        return false;
    }

    // Whether an end tag of name, met in a hidden element, closes nothing in it or around it.
    bool closesNothing(const QString &name) const
    {
        return m_hiddenNames.value(name) <= 0 && name != m_hiddenUntil && m_openNames.value(name) <= 0;
    }

    void startHidden(const QString &name)
    {
        m_hiddenUntil = name;
        m_hiddenEmptyLast = false;
        m_titleWritten = false;
        m_hiddenTitle = false;
        m_hiddenWritten = m_written.size() < PxTextShape::MaxElementDepth;
        m_hiddenDepth = int(m_written.size()) + 1;
        m_hiddenStart = int(m_result.markup.size());
        if (!m_hiddenWritten)
            m_result.simplified |= PxTextShape::ElementsLeftOut;
        else
            m_result.markup += name == QLatin1String("style") ? QStringLiteral("<style type=\"text/css\">\n")
                                                              : QStringLiteral("<script>");
    }

    // A part of a table or of a list of terms Qt places out of the hidden element before
    // anything of it is written: Qt makes a new place for the part, with none of the formats
    // of the elements around; written without the hidden element, unless its place is one an
    // element left empty (Qt would put the part there).
    void leaveOutEmptyHidden()
    {
        if (!m_hiddenWritten || m_hiddenStart < 0)
            return;
        const QString start = m_result.markup.mid(m_hiddenStart);
        if (start != QLatin1String("<style type=\"text/css\">\n") && start != QLatin1String("<script>"))
            return;
        m_result.markup.truncate(m_hiddenStart);
        if (emptyPlaceLast()) {
            m_result.markup += start;
            return;
        }
        m_hiddenWritten = false;
    }

    // A table Qt made for a bare cell or row in a hidden element is closed, the hidden
    // element not: what follows is hidden again. Written in a hidden element of its own,
    // the place the table's end left empty in it kept; the elements open in the hidden one
    // are open in it.
    void resumeHidden()
    {
        int at = m_open.size();
        while (at > 0 && m_open.at(at - 1).hides) {
            ++m_steps;
            --at;
        }
        const QString name = m_open.at(at).name;
        QVector<QString> open;
        for (int k = at + 1; k < m_open.size(); ++k)
            open.append(m_open.at(k).name);
        while (m_open.size() > at) {
            const Open left = m_open.takeLast(); // none of them written
            m_openNames[left.name] -= 1;
            if (left.name == QLatin1String("table"))
                --m_tableDepth;
        }
        startHidden(name);
        m_hiddenEmptyLast = true;
        m_hiddenOpen = open;
        for (const QString &held : open)
            m_hiddenNames[held] += 1;
    }

    // Whether Qt makes a table (and row) for a cell or row name, where none is open. It
    // makes them for a td only: a th out of a row is a block at the text's root.
    bool impliesTable(const QString &name) const
    {
        return (name == QLatin1String("td") && nearestWritten(QLatin1String("tr")) < 0)
               || (name == QLatin1String("tr") && nearestWritten(QLatin1String("table")) < 0);
    }

    // An element closed in the hidden one, with nothing after it, leaves Qt an empty place
    // that takes the place after the hidden element's end, hidden too: Qt hides the text
    // that follows up to the next tag. An element closed at once is written there for it.
    void keepEmptyPlace()
    {
        if (m_hiddenEmptyLast && m_hiddenWritten && hiddenRoom())
            m_result.markup += QLatin1String("<b/>");
        m_hiddenEmptyLast = false;
    }

    // Whether an element fits in the hidden one within the depth bound; where it does not,
    // the text is shown simplified.
    bool hiddenRoom()
    {
        if (m_hiddenDepth < PxTextShape::MaxElementDepth)
            return true;
        m_result.simplified |= PxTextShape::ElementsLeftOut;
        return false;
    }

    // The hidden element ends: written closed.
    void endHidden(bool writeEnd = true)
    {
        if (m_hiddenWritten && writeEnd) {
            m_result.markup += QLatin1String("</") + m_hiddenUntil + QLatin1Char('>');
            m_hiddenEnd = m_result.markup.size();
        }
        m_hiddenUntil.clear();
        m_hiddenOpen.clear();
        m_hiddenNames.clear();
    }

    QStringView m_in;
    PxMarkupTokenizer m_tokens;
    QString m_hiddenUntil; // the element whose contents are left out
    bool m_hiddenWritten = false; // whether it is written (within the depth bound)
    int m_hiddenStart = -1;       // where its start tag is written in the markup
    int m_hiddenDepth = 0;        // how deep it is written
    qsizetype m_hiddenEnd = -1;   // where its end tag, written, ends in the markup
    bool m_leftOutBefore = false; // nothing was written of the token before this one
    QString m_endLeftOut;         // the name of this token's end tag left out, closing nothing
    QString m_endLeftOutBefore;   // the token before's
    QString m_voidLast;           // the void element read last, where only end tags followed it
    bool m_closedAfterVoid = false; // one of those end tags closed an element
    bool m_textAfterVoid = false;   // a text followed it too
    bool m_afterSheet = false;    // the token before was a style element's sheet
    bool m_inSheetText = false;   // text here goes on a style element's sheet, read before
    bool m_hiddenTitle = false;   // a title element in it is open, its text written
    bool m_titleWritten = false;  // a title element is written in it
    bool m_hiddenEmptyLast = false; // Qt's last place in it is an empty one an element left
    QVector<QString> m_hiddenOpen; // the elements open in it
    QHash<QString, int> m_hiddenNames; // of those, how many are open by each name
    mutable qint64 m_steps = 0;
    int m_elements = 0;
    double m_fontBound = PxTextShape::MaxFontSize;
    double m_lineBound = PxTextShape::LineBudget;
    bool m_typedLines = true;
    int m_tableDepth = 0;
    int m_writtenPre = 0; // preformatted elements written and open
    QVector<Open> m_open;
    QVector<int> m_written;       // of m_open, the places of those written
    QHash<QString, int> m_openNames; // of m_open, how many are open by each name
    QHash<QString, QString> m_shownNames; // names written as numbers: the number of each
    int m_commentEnd = -1;       // where the last comment written ends in the markup
    bool m_atComment = false;    // the token read is a comment
    bool m_afterComment = false; // the token before it was
    QVector<TableCells> m_tables;
    qint64 m_cellsHeld = 0;
    QString m_columnSpan; // of the cell being written
    QString m_rowSpan;
    PxLengthBudget m_budget;
    double m_sheetMargin = 0;   // the largest horizontal margin of the sheets read
    bool m_sheetPre = false;    // a sheet read makes lines paragraphs (white-space: pre) somewhere
    double m_marginsAround = 0; // of the element being written: the horizontal margins of those around
    double m_styleMargin = 0;   // the largest horizontal margin of its style
    int m_styleLines = -1;      // its style makes lines paragraphs: 1, or not: 0; -1 for no word of it
    PxTextShape::Result m_result;
};

} // namespace

PxTextShape::LineBreaks PxTextShape::breaksOf(const QTextDocument *document)
{
    if (!document)
        return WithinWords;
    const QTextOption::WrapMode wrap = document->defaultTextOption().wrapMode();
    return wrap == QTextOption::WrapAnywhere || wrap == QTextOption::WrapAtWordBoundaryOrAnywhere ? WithinWords
                                                                                                 : BetweenWords;
}

PxTextShape::Result PxTextShape::shape(const QString &markup, LineBreaks breaks)
{
    if (!markup.contains(QLatin1Char('<'))) {
        Result plain;
        plain.markup = markup;
        return plain;
    }
    const QString in = fragmentOf(markup);
    Result shaped = MarkupShaper(in, breaks).run();
    // What is written may hold an element more than was read (a place kept for what
    // follows elements of one name closed together), or a line height's type where
    // the text held none (its words brought together where a tag left out stood between):
    // then it is written within the bounds of what it holds, so that written again it stays
    // as it is.
    qint64 characters = 0;
    const int elements = MarkupShaper::countElements(shaped.markup, breaks, &characters);
    const bool typed = !MarkupShaper::mayTypeLines(in) && MarkupShaper::mayTypeLines(shaped.markup);
    if (elements > shaped.elements || typed) {
        const qint64 steps = shaped.steps;
        shaped = MarkupShaper(in, breaks, characters, elements, typed).run();
        shaped.steps += steps;
    }
    return shaped;
}

QString PxTextShape::shown(const QString &markup)
{
    return shape(markup).markup;
}

QString PxTextShape::shownSheet(const QString &sheet, int elements, double fontBound)
{
    PxLengthBudget budget;
    return PxStyleShape(budget, fontBound, elements).sheet(sheet);
}

QString PxTextShape::prepare(QTextDocument *document, const QString &markup, Result *result)
{
    auto *text = qobject_cast<PxTextDocument *>(document);
    int links = 0;
    const PxLinkedSheets::Reader reader = text ? PxLinkedSheets::readerOf(text->pictures()) : PxLinkedSheets::Reader();
    Result shaped = shape(PxLinkedSheets::inlined(markup, reader, &links), breaksOf(document));
    shaped.links = links;
    if (document) {
        document->setProperty(ElementsProperty, shaped.elements);
        document->setProperty(FontBoundProperty, shaped.fontBound);
    }
    const QString shown = shaped.markup;
    if (result)
        *result = std::move(shaped);
    return shown;
}

QString PxTextShape::shownLinkedSheet(const QString &sheet, const QTextDocument *document)
{
    if (!document)
        return shownSheet(sheet);
    const QVariant bound = document->property(FontBoundProperty);
    return shownSheet(sheet, std::max(1, document->property(ElementsProperty).toInt()),
                      bound.isValid() ? bound.toDouble() : MaxFontSize);
}

QString PxTextShape::note(int simplified)
{
    if (!simplified)
        return QString();
    return tr("This text is shown simplified: it holds deeper tables, more pictures or longer lengths than a "
              "text is laid out with. It is saved as it was read unless you edit it.");
}

namespace {
// Sheets Qt asks a text's pictures for directly are cut as the text's own are.
const bool sheetsShaped = [] {
    PxTextPictures::setSheetShape(&PxTextShape::shownLinkedSheet);
    return true;
}();
} // namespace
