/*
 * Builds a random HTML fragment out of one seeded generator, through methods that return strings
 * and call one another like the rules of a small grammar. text() joins blocks from part(), which
 * picks a list, a table, preformatted lines, a heading or a plain block; inline_() fills them with
 * words() and inlineElement(). Nothing below part() leads back to part(), list() or table(), so
 * blocks do not nest without end. The choices share the one stream of m_random: a draw added,
 * dropped or moved changes what the same seed gives from there on.
 */
#pragma once

#include <QRandomGenerator>
#include <QString>
#include <QStringList>

// Formatted texts made at random, the same for the same generator: a few paragraphs,
// headings, lists, preformatted lines and tables, of words in elements and styles, using
// every property and attribute Qt's reader applies to what it draws: colours and
// backgrounds, families, sizes, weights, slant, lines, capitals, letter and word spacing,
// vertical alignment, links, pictures, alignment, direction, margins, indents, line
// heights of each type, list styles and their marks, tables' and cells' borders, padding,
// spacing, widths and backgrounds. Small capitals are left out: Qt draws those of a bold
// font, after other small capitals were drawn, with the font of those (its small-capital
// font is kept from the font it was copied from), so what is drawn depends on what was
// drawn before.
class PxRandomMarkup
{
public:
    // picture: the name of a picture beside the text.
    PxRandomMarkup(quint32 seed, const QString &picture)
        : m_random(seed)
        , m_picture(picture)
    {
    }

    // Joins one to three blocks. The generator is not reset, so a second call on the same object
    // goes on along the stream and gives another text; to get a text again, start from a new
    // object with the same seed and make the same calls.
    QString text()
    {
        QString out;
        for (int n = 1 + bounded(3); n > 0; --n)
            out += part();
        return out;
    }

private:
    // Gives 0 to n - 1, so n must be above zero; callers add 1 where they need at least one of
    // something.
    int bounded(int n) { return int(m_random.bounded(n)); }
    // The list must not be empty. An entry written twice is twice as likely, which is how the
    // callers weight their choices.
    QString pick(const QStringList &from) { return from.at(bounded(from.size())); }
    // The draw is 0 to 99, so chance(30) holds for 0 to 29, 30 values in 100.
    bool chance(int percent) { return bounded(100) < percent; }

    QString part()
    {
        // Cases 0 to 3 take one draw in nine each; the default takes the other five, 4 to 8, so
        // plain blocks are the commonest.
        switch (bounded(9)) {
        case 0: return list();
        case 1: return table();
        case 2: return QStringLiteral("<pre>%1\n%2</pre>").arg(words(), words());
        // The first arg() puts the level, 1 to 6, in both places of %1, so the opening and closing
        // tags agree; the second fills %2 and %3 together.
        case 3: return QStringLiteral("<h%1%2>%3</h%1>").arg(1 + bounded(6)).arg(blockAttributes(), inline_());
        default:
            // Several strings given to one arg() are put in at a single pass, so a percent sign
            // inside an inserted text is not taken for a place marker.
            return QStringLiteral("<%1%2>%3</%1>")
                .arg(pick({ "p", "p", "div", "blockquote", "center" }), blockAttributes(), inline_());
        }
    }

    QString words()
    {
        // Latin, Cyrillic and Hebrew stand side by side, so one line can mix writing directions.
        // An entry may itself hold a space.
        static const QStringList words = { "water", "boils", "at", "100", "degrees", "Вода", "кипит",
                                           "שלום", "a b", "x", "and so", "The end" };
        QString out = pick(words);
        // Adds none, one or two entries to the first, so the result is never empty and has at most
        // three entries.
        for (int n = bounded(3); n > 0; --n)
            out += QLatin1Char(' ') + pick(words);
        return out;
    }

    // A few words, some of them in elements of their own.
    QString inline_()
    {
        QString out = words();
        for (int n = 1 + bounded(3); n > 0; --n) {
            // The empty separator sets an element right against the text before it, so a format
            // can change with no space between.
            out += pick({ " ", "", ", " });
            out += inlineElement();
            out += pick({ " ", "", " then " });
            if (chance(40))
                out += words();
        }
        return out;
    }

    QString inlineElement()
    {
        // Kinds 0 to 3 are the picture, the link, the line break and the font element; the other
        // eight in twelve go on to the tags below.
        const int kind = bounded(12);
        // The picture's name goes into the attribute as it stands, so it must not hold a double
        // quote. The variants leave the size to the picture, give both sides, give the width
        // alone, or let it float.
        if (kind == 0)
            return QStringLiteral("<img src=\"%1\"%2>").arg(m_picture, pick({ "", " width=\"20\" height=\"12\"",
                                                                              " width=\"40\"", " style=\"float:right\"" }));
        if (kind == 1)
            return QStringLiteral("<a href=\"http://example.org/%1\">%2</a>").arg(bounded(3)).arg(words());
        if (kind == 2)
            return QStringLiteral("%1<br>%2").arg(words(), words());
        if (kind == 3)
            return QStringLiteral("<font color=\"%1\" size=\"%2\" face=\"Liberation Serif\">%3</font>")
                .arg(colour()).arg(1 + bounded(7)).arg(words());
        // Three of the sixteen entries are span, so it comes up three times as often as another
        // tag.
        const QString tag = pick({ "span", "span", "span", "b", "i", "u", "s", "sub", "sup", "code", "big", "small",
                                   "em", "strong", "tt", "nobr" });
        // A span has a style whatever the draw, since without one it would change nothing in the
        // look; the other tags get one in 30 cases of 100. For a span the chance is not drawn at
        // all, as the left side already decides.
        const QString style = tag == QLatin1String("span") || chance(30) ? charStyle() : QString();
        const QString title = chance(10) ? QStringLiteral(" title=\"tip\"") : QString();
        return QStringLiteral("<%1%2%3>%4</%1>")
            .arg(tag, style.isEmpty() ? QString() : QStringLiteral(" style=\"%1\"").arg(style), title, words());
    }

    QString colour() { return pick({ "#c00000", "green", "#0000ff", "#c87800", "#ffff00", "#cccccc" }); }

    QString charStyle()
    {
        // A value is drawn for each of the twelve properties on every call, though at most two are
        // used, so a call takes many draws from the stream. Names with spaces are in single
        // quotes, because the style is put in an attribute with double quotes.
        const QStringList declarations = {
            "color:" + pick({ colour(), QStringLiteral("rgb(200,120,0)") }),
            "background-color:" + colour(),
            pick({ "font-family:'Liberation Serif'", "font-family:'Liberation Mono'", "font-family:monospace" }),
            pick({ "font-size:20px", "font-size:9pt", "font-size:large", "font-size:x-small", "font-size:150%" }),
            pick({ "font-weight:bold", "font-weight:300", "font-weight:600", "font-weight:normal" }),
            pick({ "font-style:italic", "font-style:oblique", "font-style:normal" }),
            pick({ "text-decoration:underline", "text-decoration:overline", "text-decoration:line-through",
                   "text-decoration:underline line-through", "text-decoration:none" }),
            pick({ "text-transform:uppercase", "text-transform:lowercase", "text-transform:capitalize" }),
            pick({ "letter-spacing:2px", "letter-spacing:4px", "letter-spacing:0.3em" }),
            pick({ "word-spacing:6px", "word-spacing:12px" }),
            pick({ "vertical-align:sub", "vertical-align:super", "vertical-align:middle", "vertical-align:top",
                   "vertical-align:bottom" }),
            pick({ "white-space:pre", "white-space:nowrap", "white-space:pre-wrap" }),
        };
        QString style;
        // Takes one or two declarations. The same one may come twice, with the same value, since
        // the values were fixed above. The closing semicolon lets more declarations follow.
        for (int n = 1 + bounded(2); n > 0; --n)
            style += pick(declarations) + QLatin1Char(';');
        return style;
    }

    // Gives attributes that each start with a space, or an empty string, so the result can be put
    // straight after a tag's name.
    QString blockAttributes()
    {
        QString out;
        if (chance(30))
            out += QStringLiteral(" align=\"%1\"").arg(pick({ "center", "right", "justify", "left" }));
        if (chance(20))
            out += QStringLiteral(" dir=\"%1\"").arg(pick({ "rtl", "ltr" }));
        if (chance(15))
            out += QStringLiteral(" bgcolor=\"%1\"").arg(colour());
        QStringList style;
        if (chance(50)) {
            // Entries with two declarations keep a line height together with the type that tells
            // how it is read; split up, the height would be taken as an ordinary one.
            style << pick({ "margin-left:30px", "margin-top:2px", "margin-bottom:20px", "margin-right:40px",
                            "text-indent:25px", "-qt-block-indent:1", "line-height:150%", "line-height:30px",
                            "-qt-line-height-type:fixed;line-height:30px", "-qt-line-height-type:minimum;line-height:10px",
                            "-qt-line-height-type:line-distance;line-height:8px", "background-color:#e0ffe0",
                            "text-align:right", "white-space:pre", "page-break-before:always" });
        }
        if (chance(30))
            style << charStyle();
        // The block's declaration and the character style share one style attribute. With
        // margin-left:30px and a colour drawn, it reads margin-left:30px;color:green; for example.
        return style.isEmpty() ? out : out + QStringLiteral(" style=\"%1\"").arg(style.join(QLatin1Char(';')));
    }

    QString list()
    {
        const QString tag = pick({ "ul", "ol" });
        QString style;
        // The mark is drawn without regard to the tag, so a ul may get numbers and an ol squares.
        if (chance(60))
            style = QStringLiteral(" style=\"%1\"")
                        .arg(pick({ "list-style-type:square", "list-style-type:circle", "list-style-type:decimal",
                                    "list-style-type:lower-alpha", "list-style-type:upper-roman",
                                    "-qt-list-indent:2", "-qt-list-number-prefix:'(';-qt-list-number-suffix:')'",
                                    "margin-left:20px" }));
        QString items;
        // One to three items, so a list is never empty. An item's own character style is drawn
        // apart from the list's style.
        for (int n = 1 + bounded(3); n > 0; --n)
            items += QStringLiteral("<li%1>%2</li>").arg(chance(30) ? QStringLiteral(" style=\"%1\"").arg(charStyle()) : QString(), inline_());
        return QStringLiteral("<%1%2>%3</%1>").arg(tag, style, items);
    }

    QString table()
    {
        QString attributes;
        // A border of 0 to 3; zero is written out too, which is a case of its own beside a table
        // with no border attribute.
        if (chance(60))
            attributes += QStringLiteral(" border=\"%1\"").arg(bounded(4));
        if (chance(40))
            attributes += QStringLiteral(" cellpadding=\"%1\"").arg(bounded(8));
        if (chance(40))
            attributes += QStringLiteral(" cellspacing=\"%1\"").arg(bounded(6));
        if (chance(30))
            attributes += QStringLiteral(" width=\"%1\"").arg(pick({ "80%", "200", "100%" }));
        if (chance(20))
            attributes += QStringLiteral(" align=\"%1\"").arg(pick({ "center", "right" }));
        if (chance(20))
            attributes += QStringLiteral(" bgcolor=\"%1\"").arg(colour());
        if (chance(30))
            attributes += QStringLiteral(" style=\"%1\"").arg(pick({ "border-style:dashed", "border-color:#c00000",
                                                                    "border-collapse:collapse", "margin-left:20px",
                                                                    "background-color:#ffe0e0" }));
        // Drawn once for the table, so its rows cover the same number of columns, 1 to 3, whatever
        // cells span.
        const int columns = 1 + bounded(3);
        QString rows;
        for (int r = 1 + bounded(2); r > 0; --r) {
            rows += QStringLiteral("<tr>");
            for (int c = 0; c < columns; ++c) {
                // The last column cannot span, as a cell of two would reach past the table. With
                // three columns and a span at c = 0, c goes to 1 here and to 2 by the loop, where
                // one plain cell ends the row: 2 + 1 = 3.
                const bool spans = c + 1 < columns && chance(15);
                rows += cell(spans);
                c += spans ? 1 : 0;
            }
            rows += QStringLiteral("</tr>");
        }
        return QStringLiteral("<table%1>%2</table>").arg(attributes, rows);
    }

    // The caller decides on spanning, because it must skip the column the cell takes up; the rest
    // is drawn here.
    QString cell(bool spans)
    {
        QString attributes = spans ? QStringLiteral(" colspan=\"2\"") : QString();
        if (chance(25))
            attributes += QStringLiteral(" bgcolor=\"%1\"").arg(colour());
        if (chance(25))
            attributes += QStringLiteral(" valign=\"%1\"").arg(pick({ "top", "middle", "bottom" }));
        if (chance(20))
            attributes += QStringLiteral(" width=\"%1\"").arg(pick({ "30%", "60" }));
        if (chance(30))
            attributes += QStringLiteral(" style=\"%1\"").arg(pick({ "padding:6px", "padding-left:12px",
                                                                    "border:2px solid #008000", "border-top:3px dotted blue",
                                                                    "background-color:#e0e0ff", "vertical-align:bottom" }));
        const QString tag = chance(15) ? QStringLiteral("th") : QStringLiteral("td");
        // In 30 cases of 100 the cell holds two paragraphs in place of loose text, so block
        // margins inside cells occur too.
        const QString content = chance(70) ? inline_() : QStringLiteral("<p>%1</p><p>%2</p>").arg(inline_(), words());
        return QStringLiteral("<%1%2>%3</%1>").arg(tag, attributes, content);
    }

    QRandomGenerator m_random;
    QString m_picture;
};
