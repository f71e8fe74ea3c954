#include "pxtextshape.h"

#include <QHash>
#include <QMap>
#include <QTextDocument>
#include <QVector>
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

bool isOneOf(QStringView name, std::initializer_list<const char *> names)
{
    for (const char *candidate : names) {
        if (name == QLatin1String(candidate))
            return true;
    }
    return false;
}

bool isTablePart(QStringView name)
{
    return isOneOf(name, {"table", "tr", "td", "th", "thead", "tbody", "tfoot", "caption"});
}

bool isCell(QStringView name)
{
    return isOneOf(name, {"td", "th"});
}

// Elements Qt lays out as blocks: a new paragraph closes the inline ones up to one.
bool isBlock(QStringView name)
{
    return isOneOf(name, {"address", "blockquote", "body", "center", "dd", "div", "dl", "dt", "h1", "h2", "h3",
                          "h4", "h5", "h6", "hr", "html", "li", "ol", "p", "pre", "ul", "table", "tr", "td", "th",
                          "thead", "tbody", "tfoot", "caption"});
}

// Whether Qt lets name be held by parent; elsewhere it closes what is open up to one.
bool allowedIn(QStringView name, QStringView parent)
{
    if (name == QLatin1String("dd"))
        return isOneOf(parent, {"dt", "dl"});
    if (name == QLatin1String("dt"))
        return parent == QLatin1String("dl");
    if (name == QLatin1String("tr"))
        return isOneOf(parent, {"table", "thead", "tbody", "tfoot"});
    if (isCell(name))
        return parent == QLatin1String("tr");
    if (isOneOf(name, {"thead", "tbody", "tfoot", "caption"}))
        return parent == QLatin1String("table");
    if (name == QLatin1String("body"))
        return parent != QLatin1String("head");
    return true;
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

// Text as written again: a '&' that starts no entity written as one.
QString shownText(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('>')) {
            out += QLatin1String("&gt;");
            continue;
        }
        if (c != QLatin1Char('&')) {
            out += c;
            continue;
        }
        int end = i + 1;
        while (end < text.size() && end - i <= 9 && (text.at(end).isLetterOrNumber() || text.at(end) == QLatin1Char('#')))
            ++end;
        const bool entity = end > i + 1 && end < text.size() && text.at(end) == QLatin1Char(';');
        out += entity ? QLatin1String("&") : QLatin1String("&amp;");
    }
    return out;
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
    int table = -1; // of a table: its TableCells
};

// One pass over a text's markup, writing again what Qt may lay out.
class MarkupShaper
{
public:
    explicit MarkupShaper(QStringView in)
        : m_in(in)
        , m_tokens(in)
    {
        m_elements = countElements(in);
        m_fontBound = fontBound(in, m_elements);
        m_result.markup.reserve(in.size() + in.size() / 8);
        m_result.elements = m_elements;
        m_result.fontBound = m_fontBound;
    }

    // The largest font size or line height of a text of so many characters and elements.
    static double fontBound(QStringView in, int elements)
    {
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

    // Elements Qt makes of the text at most: one at each '<' that starts no end tag or comment.
    static int countElements(QStringView in)
    {
        int elements = 0;
        for (int i = 0; i + 1 < in.size(); ++i) {
            if (in.at(i) == QLatin1Char('<') && in.at(i + 1) != QLatin1Char('/') && in.at(i + 1) != QLatin1Char('!'))
                ++elements;
        }
        return elements;
    }

    PxTextShape::Result run()
    {
        Token token;
        while (m_tokens.next(&token)) {
            switch (token.kind) {
            case Token::Text:
                m_result.markup += shownText(m_in.mid(token.from, token.to - token.from));
                break;
            case Token::StartTag:
                startTag(token);
                break;
            case Token::EndTag:
                endTag(token.name);
                break;
            case Token::Comment:
            case Token::Declaration:
                // Qt reads nothing of it but the blanks it takes after it.
                m_result.markup += QLatin1String("<!>");
                break;
            case Token::RawText:
                rawText(token);
                break;
            }
        }
        while (!m_open.isEmpty())
            pop();
        if (m_budget.wasCut())
            m_result.simplified |= PxTextShape::LengthsCut;
        return m_result;
    }

private:
    // The written element at k of the written ones.
    const QString &writtenName(int k) const { return m_open.at(m_written.at(k)).name; }

    int nearestWritten(QLatin1String name) const
    {
        for (int k = m_written.size() - 1; k >= 0; --k) {
            if (writtenName(k) == name)
                return k;
        }
        return -1;
    }

    // The written element (its place among them, -1 for none) Qt makes the parent of a
    // new name element, as its reader resolves it.
    int parentFor(QStringView name) const
    {
        int p = m_written.size() - 1;
        if (name == QLatin1String("p")) {
            int block = p;
            while (block >= 0 && !isBlock(writtenName(block)))
                --block;
            if (block >= 0 && writtenName(block) == QLatin1String("p"))
                p = block;
        }
        if (p >= 0 && isOneOf(name, {"p", "li"}) && writtenName(p) == name)
            --p;
        while (p >= 0 && !allowedIn(name, writtenName(p)))
            --p;
        // The text's body and html stay open to the end.
        for (int k = 0; k < m_written.size() && k > p; ++k) {
            if (isOneOf(writtenName(k), {"html", "body"}))
                p = k;
        }
        return p;
    }

    void pop()
    {
        const Open open = m_open.takeLast();
        m_openNames[open.name] -= 1;
        if (open.name == QLatin1String("table"))
            --m_tableDepth;
        if (open.written) {
            m_written.removeLast();
            m_result.markup += QLatin1String("</") + open.name + QLatin1Char('>');
        } else if (open.name == QLatin1String("tr")) {
            m_result.markup += QLatin1String("<br />");
        } else if (isCell(open.name)) {
            m_result.markup += QLatin1Char(' ');
        }
    }

    // Closes what is open above the written element at k of the written ones.
    void closeAbove(int k)
    {
        const int keep = k < 0 ? 0 : m_written.at(k) + 1;
        while (m_open.size() > keep)
            pop();
    }

    void push(const QString &name, bool written, int table = -1)
    {
        m_open.append({name, written, table});
        m_openNames[name] += 1;
        if (name == QLatin1String("table"))
            ++m_tableDepth;
        if (written)
            m_written.append(m_open.size() - 1);
    }

    void endTag(const QString &name)
    {
        if (m_openNames.value(name) <= 0 || isOneOf(name, {"html", "body"}))
            return;
        while (!m_open.isEmpty() && m_open.constLast().name != name)
            pop();
        pop();
    }

    // The table whose part name is, when it is written; -1 when it is shown flat.
    int tableOf() const
    {
        for (int k = m_open.size() - 1; k >= 0; --k) {
            if (m_open.at(k).name == QLatin1String("table"))
                return m_open.at(k).written ? m_open.at(k).table : -1;
        }
        return -1;
    }

    void startTag(const Token &token)
    {
        const QString &name = token.name;
        if (!PxMarkupTokenizer::isKnown(name) || isOneOf(name, {"link", "script", "style"}))
            return; // Qt shows the contents of what it does not know; links come in place
        if (name == QLatin1String("img") && !admitPicture(token.attribute(u"src")))
            return;
        if (isTablePart(name) && !admitTablePart(token))
            return;
        const bool isVoid = PxMarkupTokenizer::isVoid(name);
        if (!isVoid && m_written.size() >= PxTextShape::MaxElementDepth) {
            m_result.simplified |= PxTextShape::ElementsLeftOut;
            if (!token.selfClosing)
                push(name, false);
            return;
        }
        if (name == QLatin1String("table"))
            closeTableOutsideCells();
        closeAbove(parentFor(name));
        if (isCell(name) && nearestWritten(QLatin1String("tr")) < 0)
            impliedRow();
        else if (name == QLatin1String("tr") && nearestWritten(QLatin1String("table")) < 0)
            impliedTable();
        int table = -1;
        if (name == QLatin1String("table")) {
            table = m_tables.size();
            m_tables.append(TableCells());
            ++m_result.tables;
        }
        QString tag = QLatin1Char('<') + name;
        if (name == QLatin1String("tr"))
            startRow(m_tables[tableOf()]);
        else if (isCell(name))
            placeCell(token);
        for (const PxMarkupTokenizer::Attribute &attribute : token.attributes)
            tag += shownAttribute(name, attribute);
        m_result.markup += tag + QLatin1Char('>');
        if (isVoid)
            return;
        push(name, true, table);
        if (token.selfClosing)
            pop();
    }

    // Qt nests each further table in one written in a table but outside its cells: the
    // table open there is closed first.
    void closeTableOutsideCells()
    {
        for (int k = m_written.size() - 1; k >= 0; --k) {
            if (!isTablePart(writtenName(k)))
                continue;
            if (writtenName(k) == QLatin1String("table") || !isOneOf(writtenName(k), {"td", "th", "caption"}))
                closeAbove(nearestWritten(QLatin1String("table")) - 1);
            return;
        }
    }

    void impliedTable()
    {
        closeTableOutsideCells();
        m_result.markup += QLatin1String("<table>");
        push(QStringLiteral("table"), true, m_tables.size());
        m_tables.append(TableCells());
        ++m_result.tables;
    }

    void impliedRow()
    {
        impliedTable();
        startRow(m_tables.last());
        m_result.markup += QLatin1String("<tr>");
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
        if (depth > PxTextShape::MaxTableDepth || (!table && written < 0 && m_tableDepth > 0))
            return flattened(token);
        if (table)
            return true;
        // The table the part lands in, which Qt finds from the written rows and tables.
        const int landing = landingTable(name);
        if (written < 0 || landing < 0)
            return !isCell(name) || m_cellsHeld < PxTextShape::MaxTableCells || flattened(token);
        const TableCells &cells = m_tables.at(landing);
        const qint64 room = PxTextShape::MaxTableCells - m_cellsHeld + cells.grid();
        const bool fits = name == QLatin1String("tr") ? qint64(std::max(cells.rows + 1, cells.rowsReached))
                                                                * std::max(cells.columns, 1) <= room
                          : !isCell(name) || qint64(std::max({cells.rows, cells.rowsReached, 1}))
                                                     * std::max(cells.columns, cells.rowColumns + 1) <= room;
        if (fits)
            return true;
        flattenTable(landing);
        return flattened(token);
    }

    // The table a row (or a cell) is placed in as Qt reads it: that of the nearest written
    // table (or row); -1 where a table is implied.
    int landingTable(QStringView name) const
    {
        const bool cell = isCell(name);
        for (int k = m_written.size() - 1; k >= 0; --k) {
            const QString &held = writtenName(k);
            if (cell ? held != QLatin1String("tr") : !isOneOf(held, {"table", "thead", "tbody", "tfoot"}))
                continue;
            for (int j = m_written.at(k); j >= 0; --j) {
                if (m_open.at(j).name == QLatin1String("table"))
                    return m_open.at(j).written ? m_open.at(j).table : -1;
            }
            return -1;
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
            m_result.markup += QLatin1String("</") + open.name + QLatin1Char('>');
            open.written = false;
            m_written.removeLast();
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
            style.admitPicture = [this](const QString &source) { return admitPicture(source); };
            value = style.declarations(value);
        } else if (key == QLatin1String("background")) {
            if (!admitPicture(value))
                return QString();
        } else if (isLengthAttribute(key)) {
            value = shownLength(value);
        } else if (isOneOf(key, {"colspan", "rowspan"})) {
            value = !isCell(name) ? QString() : key == QLatin1String("colspan") ? m_columnSpan : m_rowSpan;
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
        int columns = std::max(1, token.attribute(u"colspan").toInt());
        int rows = std::max(1, token.attribute(u"rowspan").toInt());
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

    // A style block's sheet written again; a script's left out.
    void rawText(const Token &token)
    {
        if (token.name != QLatin1String("style"))
            return;
        const QString read = PxMarkupTokenizer::rawContents(m_in, token);
        PxStyleShape style(m_budget, m_fontBound, m_elements);
        style.admitPicture = [this](const QString &source) { return admitPicture(source); };
        const QString sheet = style.sheet(read);
        m_result.imports += style.imports;
        if (!sheet.isEmpty())
            m_result.markup += QLatin1String("<style type=\"text/css\">\n") + sheet + QLatin1String("</style>");
    }

    QStringView m_in;
    PxMarkupTokenizer m_tokens;
    int m_elements = 0;
    double m_fontBound = PxTextShape::MaxFontSize;
    int m_tableDepth = 0;
    QVector<Open> m_open;
    QVector<int> m_written;       // of m_open, the places of those written
    QHash<QString, int> m_openNames; // of m_open, how many are open by each name
    QVector<TableCells> m_tables;
    qint64 m_cellsHeld = 0;
    QString m_columnSpan; // of the cell being written
    QString m_rowSpan;
    PxLengthBudget m_budget;
    PxTextShape::Result m_result;
};

} // namespace

PxTextShape::Result PxTextShape::shape(const QString &markup)
{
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
    PxLengthBudget budget;
    return PxStyleShape(budget, fontBound, elements).sheet(sheet);
}

QString PxTextShape::prepare(QTextDocument *document, const QString &markup, Result *result)
{
    auto *text = qobject_cast<PxTextDocument *>(document);
    int links = 0;
    Result shaped = shape(PxLinkedSheets::inlined(
        markup, text ? PxLinkedSheets::readerOf(text->pictures()) : PxLinkedSheets::Reader(), &links));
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
