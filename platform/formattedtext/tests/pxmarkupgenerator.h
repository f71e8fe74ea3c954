/*
 * Builds random markup by drawing pieces and joining them into one string. next() settles how many
 * pieces to take and calls piece(), which picks a kind by weight and hands on to text(),
 * startTag(), structure() or styleBlock(); declarations() fills both style attributes and style
 * sheets. Choices all go through pick(), so the random engine is the one state shared, and the
 * order of draws decides the text: an added draw, a longer list or a changed weight can give other
 * texts for the same seed. Nothing tracks which elements are open, so broken nesting comes by
 * itself.
 */
#pragma once

#include <QString>
#include <QStringList>
#include <random>

// Small formatted texts made at random from the pieces Qt's reader knows: its elements,
// the attributes and style properties it reads, entities, comments and fragment marks,
// closed and unclosed, in any order. Elements inside a script or style element are left
// out: Qt shows nothing of them, however it builds them. Deterministic for a seed.
class PxMarkupGenerator
{
public:
    explicit PxMarkupGenerator(unsigned seed)
        : m_random(seed)
    {
    }

    // Each call goes on from where the last one left the engine, so the third text of a seed is
    // reached only by making the first two.
    QString next()
    {
        QString out;
        // pick(30) gives 0 to 29, so a text has 1 to 30 pieces and is never empty.
        const int pieces = 1 + pick(30);
        for (int k = 0; k < pieces; ++k)
            out += piece();
        // A style element left open hides what follows it: at the end, so that the rest is shown.
        if (pick(8) == 0)
            out += QStringLiteral("<style>p { color: red }") + (pick(2) ? QStringLiteral("</b>x") : QString());
        return out;
    }

private:
    // Gives 0 to n - 1. n must be above zero, as a remainder by zero is undefined; any() therefore
    // needs a list with at least one entry.
    int pick(int n) { return int(m_random() % unsigned(n)); }
    QString any(const QStringList &list) { return list.at(pick(int(list.size()))); }

    QString piece()
    {
        // Out of ten draws, two give text, three a start tag and one each of the other kinds.
        // Start tags outnumber end tags, and an end tag's name is drawn without regard to what is
        // open, so many elements stay open and many end tags match nothing.
        switch (pick(10)) {
        case 0:
        case 1:
            return text();
        case 2:
        case 3:
        case 4:
            return startTag();
        case 5:
            return QStringLiteral("</") + any(elements()) + QLatin1Char('>');
        case 6:
            return structure();
        case 7:
            // Several of these hold a '>' before their "-->", so a reader that stops at the wrong
            // one shows or hides different text.
            return any({QStringLiteral("<!-- c -->"), QStringLiteral("<!-x>hidden-->"), QStringLiteral("<!--->x-->"),
                        QStringLiteral("<!DOCTYPE html>"), QStringLiteral("<!---->"), QStringLiteral("<!--StartFragment-->"),
                        QStringLiteral("<!--EndFragment-->"), QStringLiteral("<!->a-->")});
        case 8:
            return styleBlock();
        default:
            // Reached by 9 alone. The lists here are left open on purpose of the mix: pieces drawn
            // later land inside them.
            return any({QStringLiteral("<br>"), QStringLiteral("<br/>"), QStringLiteral("<hr>"), QStringLiteral("<x>"),
                        QStringLiteral("</x>"), QStringLiteral("<script>s</script>"),
                        QStringLiteral("<img src=\"a&eacute;.png\" width=\"20\">"),
                        QStringLiteral("<a href=\"b&eacute;&amp;c\">l</a>"), QStringLiteral("<font size=+2>"),
                        QStringLiteral("<font size=-1>"), QStringLiteral("<font size=\"3\">"),
                        QStringLiteral("<font size=abc>"), QStringLiteral("<ul><li>"), QStringLiteral("<dl><dt>")});
        }
    }

    // Parts of tables and of lists of terms come whole (structures()): Qt builds odd things
    // of a caption, a row group or a term out of its place (a caption at the text's root, a
    // cell in the head), which a text shows nothing of or the rule shows simplified.
    static QStringList elements()
    {
        // Serves start and end tags alike. Neither style nor script may be added: a random start
        // tag would then put later elements inside one, which the class rules out. "x" stands for
        // a name that is no HTML element.
        return {QStringLiteral("p"), QStringLiteral("b"), QStringLiteral("i"), QStringLiteral("span"), QStringLiteral("div"),
                QStringLiteral("table"), QStringLiteral("tr"), QStringLiteral("td"), QStringLiteral("th"),
                QStringLiteral("ul"), QStringLiteral("ol"), QStringLiteral("li"), QStringLiteral("dl"),
                QStringLiteral("h1"), QStringLiteral("pre"), QStringLiteral("font"), QStringLiteral("a"),
                QStringLiteral("body"), QStringLiteral("html"), QStringLiteral("blockquote"), QStringLiteral("center"),
                QStringLiteral("sub"), QStringLiteral("small"), QStringLiteral("big"), QStringLiteral("nobr"),
                QStringLiteral("qt"), QStringLiteral("x")};
    }

    QString structure()
    {
        // One list of terms leaves dt and dd unclosed, so that an element ended by the next one's
        // start is covered too.
        return any({QStringLiteral("<table><caption>c</caption><tr><td>x</td></tr></table>"),
                    QStringLiteral("<table><thead><tr><th>h</th></tr></thead><tbody><tr><td>x</td></tr></tbody></table>"),
                    QStringLiteral("<dl><dt>term</dt><dd>definition</dd></dl>"), QStringLiteral("<dl><dt>t<dd>d</dl>"),
                    QStringLiteral("<head><title>t</title></head>"), QStringLiteral("<title>title</title>")});
    }

    QString text()
    {
        // "x&amp" has no ';', so what it becomes depends on the piece drawn next: before "word "
        // the markup reads "x&ampword ". The escaped "<b>" has to stay text and not turn into a
        // tag.
        return any({QStringLiteral("x"), QStringLiteral("word "), QStringLiteral(" "), QStringLiteral("a&amp;b"),
                    QStringLiteral("&eacute;"), QStringLiteral("&AMP;"), QStringLiteral("&percnt;"),
                    QStringLiteral("&nbsp;"), QStringLiteral("&#233;"), QStringLiteral("&#x41;"),
                    QStringLiteral("&#150;"), QStringLiteral("&nosuch;"), QStringLiteral("x&amp"),
                    QStringLiteral("& y"), QStringLiteral("&lt;b&gt;"), QStringLiteral("\"q\" 'a'"),
                    QStringLiteral("3 > 2"), QStringLiteral("\n")});
    }

    QString startTag()
    {
        // Takes 0 to 2 attributes, drawn without regard to the element or to each other, so a
        // colspan may stand on a b and the same attribute may come twice. One tag in eight ends in
        // "/>", with the slash directly after the last value even when that is unquoted, as in
        // "<td colspan=2/>".
        QString tag = QLatin1Char('<') + any(elements());
        const int attributes = pick(3);
        for (int k = 0; k < attributes; ++k)
            tag += QLatin1Char(' ') + attribute();
        return tag + (pick(8) == 0 ? QStringLiteral("/>") : QStringLiteral(">"));
    }

    QString attribute()
    {
        // One attribute in four is a style; the others come from the list, in which unquoted,
        // single-quoted and double-quoted values are mixed.
        switch (pick(4)) {
        case 0:
            return QStringLiteral("style=\"") + declarations() + QLatin1Char('"');
        default:
            return any({QStringLiteral("align=center"), QStringLiteral("class=c"), QStringLiteral("border=1"),
                        QStringLiteral("cellpadding=3"), QStringLiteral("colspan=2"), QStringLiteral("rowspan=2"),
                        QStringLiteral("bgcolor=red"), QStringLiteral("color=blue"), QStringLiteral("size=+1"),
                        QStringLiteral("width=50%"), QStringLiteral("type=a"), QStringLiteral("dir=rtl"),
                        QStringLiteral("title=\"a&eacute;\""), QStringLiteral("href='h&amp;'"),
                        QStringLiteral("valign=top"), QStringLiteral("face=Arial")});
        }
    }

    QString declarations()
    {
        // One to three declarations, each closed by ';' so that they can be joined in any order.
        // The same property may come twice, and a line height may meet a height type before or
        // after it, as in "line-height:10;-qt-line-height-type:fixed;". No entry may hold a double
        // quote, since attribute() puts the result between double quotes.
        QString out;
        const int count = 1 + pick(3);
        for (int k = 0; k < count; ++k) {
            out += any({QStringLiteral("color:red"), QStringLiteral("font-size:14px"), QStringLiteral("font-size:12pt"),
                        QStringLiteral("font-size:+3px"), QStringLiteral("margin-top:8px"),
                        QStringLiteral("line-height:150%"), QStringLiteral("line-height:1.5"),
                        QStringLiteral("line-height:20px"), QStringLiteral("line-height:10"),
                        QStringLiteral("-qt-line-height-type:fixed"), QStringLiteral("-qt-line-height-type:line-distance"),
                        QStringLiteral("-qt-line-height-type:proportional"), QStringLiteral("font-weight:600"),
                        QStringLiteral("-qt-block-indent:2"), QStringLiteral("text-indent:12px"),
                        QStringLiteral("background-color:#ffee00"), QStringLiteral("white-space:pre-wrap"),
                        QStringLiteral("color:blue ! important"), QStringLiteral("padding:4px"),
                        QStringLiteral("-qt-paragraph-type:empty"), QStringLiteral("font-family:'Arial'"),
                        QStringLiteral("text-decoration:underline"), QStringLiteral("vertical-align:super")});
            out += QLatin1Char(';');
        }
        return out;
    }

    QString styleBlock()
    {
        QString sheet;
        const int rules = 1 + pick(3);
        for (int k = 0; k < rules; ++k) {
            // The selector ".c" meets the "class=c" that attribute() writes, so class rules can
            // take effect.
            const QString rule = any({QStringLiteral("p"), QStringLiteral("b"), QStringLiteral(".c"), QStringLiteral("td"),
                                      QStringLiteral("*"), QStringLiteral("li, dd")})
                                 + QStringLiteral(" { ") + declarations() + QStringLiteral(" } ");
            // One rule in five is wrapped in a media block; the rule brings its own closing brace,
            // and the one added here closes the block.
            sheet += pick(5) == 0 ? QStringLiteral("@media screen { ") + rule + QStringLiteral("} ") : rule;
        }
        // One sheet in six ends with a media block inside another. Its braces balance before "q",
        // so that rule stands outside both blocks, and a reader that loses count of the depth
        // treats it differently.
        if (pick(6) == 0)
            sheet += QStringLiteral("@media screen { @media print { p { color: red } } } q { color: blue }");
        return QStringLiteral("<style>") + sheet + QStringLiteral("</style>");
    }

    std::mt19937 m_random;
};
