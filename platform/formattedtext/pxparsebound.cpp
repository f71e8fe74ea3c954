#include "pxparsebound.h"

#include <QHash>
#include <QMap>
#include <QStringList>
#include <QVector>
#include <algorithm>

#include "pxhtmlelements.h"
#include "pxmarkuptokenizer.h"

namespace {

// The selectors of a style sheet: a rule's commas and itself, media rules counted as one.
int selectorsOf(QStringView sheet)
{
    int selectors = 0;
    int depth = 0;
    int commas = 0;
    for (const QChar c : sheet) {
        if (c == QLatin1Char('{')) {
            selectors += commas + 1;
            commas = 0;
            ++depth;
        } else if (c == QLatin1Char('}')) {
            depth = std::max(0, depth - 1);
            commas = 0;
        } else if (c == QLatin1Char(';')) {
            commas = 0;
        } else if (c == QLatin1Char(',')) {
            ++commas;
        }
    }
    return selectors;
}

int spanOf(const PxMarkupTokenizer::Token &token, QStringView name)
{
    return std::clamp(token.number(name, 1), 1, PxParseBound::MaxColumnSpan);
}

// The tables open, each with its rows and widest row so far.
class Grid
{
public:
    void table() { m_tables.append(Table()); }
    void row()
    {
        Table &open = m_tables.last();
        open.widest = std::max(open.widest, open.width);
        ++open.rows;
        // The spans of cells above that end before this row hold no column of it.
        while (!open.spansEnd.isEmpty() && open.spansEnd.firstKey() <= open.rows) {
            open.spanned -= open.spansEnd.first();
            open.spansEnd.erase(open.spansEnd.begin());
        }
        open.width = open.spanned;
    }
    // A header cell out of any table is a block to Qt, and makes none.
    void cell(int columns, int rows)
    {
        if (m_tables.isEmpty())
            return;
        if (m_tables.last().rows == 0)
            row();
        Table &open = m_tables.last();
        open.width += columns;
        if (rows > 1) {
            open.spanned += columns; // held in the rows below too, up to the span's last
            open.spansEnd[qint64(open.rows) + rows] += columns;
        }
    }
    void endTable()
    {
        if (m_tables.isEmpty())
            return;
        const Table closed = m_tables.takeLast();
        m_cells += qint64(closed.rows) * std::max(closed.widest, closed.width);
    }
    qint64 cells()
    {
        while (!m_tables.isEmpty())
            endTable();
        return m_cells;
    }

private:
    struct Table
    {
        int rows = 0;
        qint64 width = 0;
        qint64 widest = 0;
        qint64 spanned = 0;
        QMap<qint64, qint64> spansEnd; // the row each span ends before: the columns it held
    };
    QVector<Table> m_tables;
    qint64 m_cells = 0;
};

} // namespace

PxParseBound PxParseBound::of(const QString &markup)
{
    PxParseBound bound;
    QVector<QString> open;
    QHash<QString, int> openNames;
    Grid grid;
    const auto close = [&] {
        const QString name = open.takeLast();
        openNames[name] -= 1;
        if (name == QLatin1String("table"))
            grid.endTable();
    };
    int elements = 0;
    int selectors = 0;
    PxMarkupTokenizer tokenizer(markup);
    PxMarkupTokenizer::Token token;
    while (tokenizer.next(&token)) {
        if (token.kind == PxMarkupTokenizer::Token::Text) {
            QString text = PxMarkupTokenizer::decoded(QStringView(markup).mid(token.from, token.to - token.from));
            for (QChar &c : text) {
                if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char('\t'))
                    c = QLatin1Char(' '); // Qt reads them as blanks
            }
            bound.plain += text;
            continue;
        }
        if (token.kind == PxMarkupTokenizer::Token::RawText) {
            if (token.name == QLatin1String("style"))
                selectors += selectorsOf(PxMarkupTokenizer::rawContents(markup, token));
            continue;
        }
        if (token.kind != PxMarkupTokenizer::Token::StartTag && token.kind != PxMarkupTokenizer::Token::EndTag)
            continue;
        const QString &name = token.name;
        if (PxHtmlElements::isBlock(name) || name == QLatin1String("br") || PxHtmlElements::isCell(name))
            bound.plain += QLatin1Char('\n');
        if (token.kind == PxMarkupTokenizer::Token::EndTag) {
            // It closes the nearest element of its name and all that holds.
            if (openNames.value(name) > 0) {
                while (open.constLast() != name)
                    close();
                close();
            }
            continue;
        }
        // A tag without a name is no element: Qt makes it a place for the text that follows.
        if (name.isEmpty())
            continue;
        ++elements;
        if (PxHtmlElements::isVoid(name))
            continue;
        // Qt makes the table and row of a cell without them, and the table of a row.
        QStringList names;
        if (name == QLatin1String("td") && openNames.value(QStringLiteral("tr")) <= 0)
            names << QStringLiteral("table") << QStringLiteral("tr");
        else if (name == QLatin1String("tr") && openNames.value(QStringLiteral("table")) <= 0)
            names << QStringLiteral("table");
        names << name;
        for (const QString &each : qAsConst(names)) {
            open.append(each);
            openNames[each] += 1;
            if (each == QLatin1String("table"))
                grid.table();
            else if (each == QLatin1String("tr"))
                grid.row();
        }
        if (PxHtmlElements::isCell(name))
            grid.cell(spanOf(token, u"colspan"), spanOf(token, u"rowspan"));
        bound.depth = std::max(bound.depth, int(open.size()));
        if (token.selfClosing) // closed at once, in what Qt made for it
            close();
    }
    bound.cells = grid.cells();
    bound.styleMatches = double(selectors) * std::max(1, elements);
    return bound;
}

QString PxParseBound::brokenBound() const
{
    if (depth > MaxDepth)
        return QStringLiteral("written %1 deep").arg(depth);
    if (cells > MaxCells)
        return QStringLiteral("%1 cells before Qt reads them").arg(cells);
    if (styleMatches > MaxStyleMatches)
        return QStringLiteral("%1 style matches").arg(styleMatches, 0, 'f', 0);
    return QString();
}
