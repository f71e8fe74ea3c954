#include "formats/scorm/pxscormtextwriter.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QVector>
#include <cmath>
#include <memory>
#include "formats/scorm/pxscormmarkup.h"

// What a browser can't be told, and is left as near as CSS allows:
// - A line height other than fixed is measured by Qt on each line's own fonts; the page
//   gets one height for the block, measured on the block's tallest font, so a line holding
//   only smaller fonts (or a picture) is spaced otherwise.
// - Qt puts the baseline of a fixed-height line four fifths down the line, a browser
//   centres the text in it: the lines are as far apart, the text sits a little otherwise.
// - A letter spacing in percent widens each character by its own advance; CSS spacing is
//   one length, so the run gets its characters' mean: the run is as wide, its characters
//   are spread evenly.
// - A browser colours all the lines of a run with its decoration colour: a run with
//   an underline colour and an overline or strike-out keeps its text colour for all.
// - A size in points is drawn at the pixels the screen's resolution gives it; a browser
//   takes 96 points to the inch, so the page gets Qt's pixels.
// - A raised or lowered run is raised as far as the browser's font tells, not as Qt does.
// - A stretched font is drawn stretched only where the system has a face that wide.
namespace {

// The marks Qt's writer carries through unchanged: a block's user state, a run's family.
const QString RunMark = QStringLiteral("pxscormrun");

QString number(qreal value)
{
    QString text = QString::number(std::round(value * 1000) / 1000, 'f', 3);
    while (text.endsWith('0'))
        text.chop(1);
    if (text.endsWith('.'))
        text.chop(1);
    return text == "-0" ? QStringLiteral("0") : text;
}

QString px(qreal value)
{
    return number(value) + "px";
}

// A CSS string, written into a markup attribute as Qt writes its own.
QString cssString(const QString &text)
{
    QString quoted = text;
    quoted.replace('\\', "\\\\").replace('\'', "\\'");
    return PxScormMarkup::escape("'" + quoted + "'");
}

QString colour(const QColor &color)
{
    if (color.alpha() == 255)
        return color.name();
    return QString("rgba(%1,%2,%3,%4)").arg(color.red()).arg(color.green()).arg(color.blue()).arg(number(color.alphaF()));
}

// The font Qt lays a run out with, without the spacing the run adds itself.
QFont plainFont(const QTextCharFormat &format, const QTextDocument *document)
{
    QFont font = format.font().resolve(document->defaultFont());
    font.setLetterSpacing(QFont::PercentageSpacing, 100);
    font.setWordSpacing(0);
    return font;
}

int characterCount(const QString &text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int characters = 0;
    while (finder.toNextBoundary() > 0)
        ++characters;
    return characters;
}

// The mean of what a spacing in percent adds to each character of text: the run as Qt
// spaces it, less the run as a font made without the spacing draws it (Qt keeps the small
// capitals of a font from the font it was copied from, spacing included).
qreal meanSpacing(const QTextCharFormat &format, QString text, const QTextDocument *document)
{
    text.remove(QChar::LineSeparator).remove(QChar::ObjectReplacementCharacter);
    const int characters = characterCount(text);
    if (characters == 0)
        return 0;
    QTextCharFormat unspaced = format;
    unspaced.clearProperty(QTextFormat::FontLetterSpacing);
    unspaced.clearProperty(QTextFormat::FontLetterSpacingType);
    const QFont font = document->defaultFont();
    return (QFontMetricsF(format.font().resolve(font)).horizontalAdvance(text)
            - QFontMetricsF(unspaced.font().resolve(font)).horizontalAdvance(text))
        / characters;
}

QString letterSpacing(const QTextCharFormat &format, const QString &text, const QTextDocument *document)
{
    if (!format.hasProperty(QTextFormat::FontLetterSpacing))
        return QString();
    const qreal spacing = format.fontLetterSpacing();
    if (format.fontLetterSpacingType() == QFont::AbsoluteSpacing)
        return "letter-spacing:" + px(spacing) + ";";
    if (spacing == 0 || spacing == 100)
        return QString(); // Qt leaves the advances as they are
    return "letter-spacing:" + px(meanSpacing(format, text, document)) + ";";
}

QString decorationStyle(QTextCharFormat::UnderlineStyle style)
{
    switch (style) {
    case QTextCharFormat::DashUnderline:
    case QTextCharFormat::DashDotLine:
    case QTextCharFormat::DashDotDotLine:
        return QStringLiteral("dashed");
    case QTextCharFormat::DotLine:
        return QStringLiteral("dotted");
    case QTextCharFormat::WaveUnderline:
    case QTextCharFormat::SpellCheckUnderline:
        return QStringLiteral("wavy");
    default:
        return QStringLiteral("solid");
    }
}

// Qt writes a single underline only, and never its colour.
QString decoration(const QTextCharFormat &format)
{
    const bool told = format.hasProperty(QTextFormat::TextUnderlineStyle) || format.hasProperty(QTextFormat::FontUnderline)
        || format.hasProperty(QTextFormat::FontOverline) || format.hasProperty(QTextFormat::FontStrikeOut);
    if (!told)
        return QString();
    const QTextCharFormat::UnderlineStyle underline = format.hasProperty(QTextFormat::TextUnderlineStyle)
        ? format.underlineStyle()
        : (format.fontUnderline() ? QTextCharFormat::SingleUnderline : QTextCharFormat::NoUnderline);
    QStringList lines;
    if (underline != QTextCharFormat::NoUnderline)
        lines << "underline";
    if (format.fontOverline())
        lines << "overline";
    if (format.fontStrikeOut())
        lines << "line-through";
    if (lines.isEmpty())
        return QStringLiteral("text-decoration-line:none;");
    QString css = "text-decoration-line:" + lines.join(' ') + ";";
    if (underline != QTextCharFormat::NoUnderline) {
        css += "text-decoration-style:" + decorationStyle(underline) + ";";
        if (lines.size() == 1 && format.underlineColor().isValid())
            css += "text-decoration-color:" + colour(format.underlineColor()) + ";";
    }
    return css;
}

QString capitalization(const QTextCharFormat &format)
{
    if (!format.hasProperty(QTextFormat::FontCapitalization))
        return QString();
    switch (format.fontCapitalization()) {
    case QFont::AllUppercase:
        return QStringLiteral("font-variant:normal;text-transform:uppercase;");
    case QFont::AllLowercase:
        return QStringLiteral("font-variant:normal;text-transform:lowercase;");
    case QFont::SmallCaps:
        return QStringLiteral("font-variant:small-caps;text-transform:none;");
    case QFont::Capitalize:
        return QStringLiteral("font-variant:normal;text-transform:capitalize;");
    default:
        return QStringLiteral("font-variant:normal;text-transform:none;");
    }
}

// The natural heights of the block's lines, by its tallest font: the spacing Qt puts
// between lines (a negative leading taken off) and the height of its last line (never
// less than the font's ascent and descent).
struct NaturalHeights
{
    qreal spacing = 0;
    qreal last = 0;
};

NaturalHeights naturalHeights(const QTextBlock &block, const QTextDocument *document)
{
    NaturalHeights natural;
    auto measure = [&](const QTextCharFormat &format) {
        const QFontMetricsF metrics(plainFont(format, document));
        natural.spacing = qMax(natural.spacing, metrics.lineSpacing());
        natural.last = qMax(natural.last, metrics.height() + qMax<qreal>(0, metrics.leading()));
    };
    bool empty = true;
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
        if (it.fragment().isValid() && !it.fragment().charFormat().isImageFormat()) {
            measure(it.fragment().charFormat());
            empty = false;
        }
    }
    if (empty)
        measure(block.charFormat());
    natural.spacing = std::ceil(natural.spacing);
    return natural;
}

// Qt's height of a line of the block whose own height is natural.
qreal lineOf(const QTextBlockFormat &format, qreal natural)
{
    return format.lineHeight(natural, 1);
}

QString lineHeight(const QTextBlock &block, const QTextDocument *document)
{
    const QTextBlockFormat format = block.blockFormat();
    if (format.lineHeightType() == QTextBlockFormat::SingleHeight)
        return QString();
    if (format.lineHeightType() == QTextBlockFormat::FixedHeight)
        return "line-height:" + px(format.lineHeight()) + ";";
    const NaturalHeights natural = naturalHeights(block, document);
    const qreal line = lineOf(format, natural.spacing);
    QString css = "line-height:" + px(line) + ";";
    // the last line is as high as the font is, and the next block starts below it
    const qreal last = lineOf(format, natural.last) - line;
    if (last > 0 && format.lineHeightType() != QTextBlockFormat::MinimumHeight)
        css += "padding-bottom:" + px(last) + ";";
    return css;
}

// Qt indents a block by its indent times the document's indent width, on the side the
// block starts at; Qt writes the count, which a browser does not read.
QString indent(const QTextBlock &block, const QTextDocument *document)
{
    const QTextBlockFormat format = block.blockFormat();
    if (format.indent() <= 0)
        return QString();
    const qreal width = format.indent() * document->indentWidth();
    if (block.textDirection() == Qt::RightToLeft)
        return "margin-right:" + px(format.rightMargin() + width) + ";";
    return "margin-left:" + px(format.leftMargin() + width) + ";";
}

QString blockStyle(const QTextBlock &block, const QTextDocument *document)
{
    return lineHeight(block, document) + indent(block, document);
}

// What the run needs beside what Qt writes of it, and its family where Qt wrote only the mark.
struct RunStyle
{
    QString family;
    QString fallback; // the family Qt draws with, where it has not the one asked for
    QString rest;
};

// The family Qt draws font with, where that is not the one asked for.
QString drawnFamily(const QFont &font)
{
    const QString drawn = QFontInfo(font).family();
    return drawn.compare(font.family(), Qt::CaseInsensitive) == 0 ? QString() : drawn;
}

// A size in points as the pixels Qt draws it at; a raised or lowered run at the two
// thirds of its size Qt draws it at, where a browser keeps the size.
QString fontSize(const QTextCharFormat &format, const QTextDocument *document)
{
    const bool script = format.verticalAlignment() == QTextCharFormat::AlignSuperScript
        || format.verticalAlignment() == QTextCharFormat::AlignSubScript;
    if (!script && !format.hasProperty(QTextFormat::FontPointSize))
        return QString();
    QFont font = plainFont(format, document);
    if (script && font.pixelSize() > 0)
        font.setPixelSize(font.pixelSize() * 2 / 3);
    else if (script)
        font.setPointSizeF(font.pointSizeF() * 2 / 3);
    return "font-size:" + px(QFontInfo(font).pixelSize()) + ";";
}

RunStyle runStyle(const QTextCharFormat &format, const QString &text, const QTextDocument *document)
{
    RunStyle style;
    if (format.hasProperty(QTextFormat::FontFamily) && format.fontFamily() != document->defaultFont().family())
        style.family = "font-family:" + cssString(format.fontFamily()) + ";";
    if (format.hasProperty(QTextFormat::FontFamily) || format.hasProperty(QTextFormat::FontFamilies))
        style.fallback = drawnFamily(plainFont(format, document));
    style.rest = letterSpacing(format, text, document) + decoration(format) + capitalization(format);
    style.rest += fontSize(format, document);
    if (format.hasProperty(QTextFormat::FontStretch) && format.fontStretch() > 0 && format.fontStretch() != 100)
        style.rest += "font-stretch:" + number(format.fontStretch()) + "%;";
    return style;
}

// The declarations Qt wrote of every marked element, with the marks replaced.
class StyleRewriter
{
public:
    QStringList blocks;
    QVector<RunStyle> runs;

    QString rewrite(const QString &html) const
    {
        static const QRegularExpression style("style=\"([^\"]*)\"");
        QString out;
        out.reserve(html.size() + html.size() / 4);
        int done = 0;
        QRegularExpressionMatchIterator it = style.globalMatch(html);
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            out += html.midRef(done, m.capturedStart(1) - done);
            out += declarations(m.captured(1));
            done = m.capturedEnd(1);
        }
        out += html.midRef(done);
        return out;
    }

private:
    QString declarations(QString css) const
    {
        static const QRegularExpression block("-qt-user-state:(\\d+);");
        // families as Qt quotes them: a semicolon of a name is quoted, or an entity's
        static const QString names = QStringLiteral("((?:'[^']*'|\"[^\"]*\"|&#?\\w+;|[^;&'\"])*)");
        static const QRegularExpression family("font-family:" + names + "'" + RunMark + "(\\d+)'" + names + ";");
        static const QRegularExpression height("(-qt-)?line-height(-type)?:[^;]*;");
        QRegularExpressionMatch m = block.match(css);
        if (m.hasMatch()) {
            const QString own = blocks.value(m.captured(1).toInt());
            css.remove(m.capturedStart(), m.capturedLength());
            return (own.contains("line-height") ? css.remove(height) : css) + own;
        }
        m = family.match(css);
        if (!m.hasMatch())
            return css;
        // Qt writes the run's families, the mark among them.
        const RunStyle own = runs.value(m.captured(2).toInt());
        QStringList others;
        for (const QString &name : (m.captured(1) + m.captured(3)).split(',')) {
            if (!name.trimmed().isEmpty())
                others << name.trimmed();
        }
        if (others.isEmpty() && !own.family.isEmpty())
            others << own.family.mid(12, own.family.size() - 13); // "font-family:" and ";" taken off
        if (!own.fallback.isEmpty())
            others << cssString(own.fallback);
        css.replace(m.capturedStart(), m.capturedLength(),
                    others.isEmpty() ? QString() : "font-family:" + others.join(',') + ";");
        return css + own.rest;
    }
};

// Qt writes the root frame of a document whose margins are not its own default as a
// table around the whole text, which a browser makes only as wide as the text and sets
// apart by its cell spacing: the frame's margins go around the text instead.
QString withoutRootTable(const QString &html)
{
    static const QRegularExpression open("(<body[^>]*>)\\s*<table style=\"-qt-table-type: root;[^\"]*\"[^>]*>\\s*<tr>\\s*<td[^>]*>");
    static const QRegularExpression close("</td>\\s*</tr>\\s*</table>\\s*(</body>)");
    QString out = html;
    if (open.match(out).hasMatch())
        out.replace(open, "\\1").replace(close, "\\1");
    return out;
}

QString frameStyle(const QTextDocument *document)
{
    const QTextFrameFormat f = document->rootFrame()->frameFormat();
    const qreal around = f.padding() + f.border();
    return "padding:" + px(f.topMargin() + around) + " " + px(f.rightMargin() + around) + " "
        + px(f.bottomMargin() + around) + " " + px(f.leftMargin() + around) + ";";
}

} // namespace

QString PxScormTextWriter::bodyInnerXml(const QTextDocument *document)
{
    // Qt writes every block's user state and every run's family as it finds them: a copy
    // with both set to the block's and the run's number ties Qt's markup to Qt's model.
    std::unique_ptr<QTextDocument> marked(document->clone());
    StyleRewriter rewriter;
    QTextBlock original = document->begin();
    for (QTextBlock block = marked->begin(); block.isValid() && original.isValid();
         block = block.next(), original = original.next()) {
        block.setUserState(rewriter.blocks.size());
        rewriter.blocks << blockStyle(original, document);
        for (QTextBlock::iterator it = original.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid() || fragment.charFormat().isImageFormat())
                continue;
            QTextCursor cursor(marked.get());
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            QTextCharFormat mark;
            mark.setFontFamily(RunMark + QString::number(rewriter.runs.size()));
            cursor.mergeCharFormat(mark);
            rewriter.runs << runStyle(fragment.charFormat(), fragment.text(), document);
        }
    }
    return "<div style=\"" + frameStyle(document) + "\">"
        + PxScormMarkup::bodyInnerXml(rewriter.rewrite(withoutRootTable(marked->toHtml())), false) + "</div>";
}

QString PxScormTextWriter::holderStyle(const QTextDocument *document)
{
    const QFont font = document->defaultFont();
    const QString drawn = drawnFamily(font);
    QString css = "font-family:" + cssString(font.family()) + (drawn.isEmpty() ? QString() : "," + cssString(drawn)) + "; ";
    css += "font-size:" + px(QFontInfo(font).pixelSize()) + "; ";
    css += "font-weight:" + QString::number(font.weight() * 8) + "; "; // as Qt writes a run's weight
    css += font.italic() ? "font-style:italic; " : "font-style:normal; ";
    css += "white-space:pre-wrap; "; // Qt's own sheet for its paragraphs
    return css + "padding:0px; "; // the frame's margins are the text's own (bodyInnerXml)
}
