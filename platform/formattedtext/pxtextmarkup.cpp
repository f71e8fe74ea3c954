#include "pxtextmarkup.h"

#include "pxdocumentequality.h"
#include "pxhtmlelements.h"
#include "pxlinkedsheets.h"
#include "pxparsebound.h"
#include "pxtextgate.h"
#include "pxtextshape.h"

#include <QGuiApplication>
#include <QPalette>
#include <QTextBlock>
#include <QTextCursor>
#include <QRegularExpression>
#include <QSet>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFragment>
#include <QTextFrame>
#include <QTextImageFormat>

#include <climits>

namespace {
// The marks put around each text of the markup to find it in the document: characters of
// the private use area the text does not hold, which Qt's reader keeps as they are and no
// white space rule touches. A start mark and the text's number in hexadecimal digits of
// their own go ahead of each text, an end mark after it.
const int MarkDigits = 5;
const int MarkCount = 18; // start, end and sixteen digits
const int MostRuns = 1 << (4 * MarkDigits);
// The ways of writing a change, in the order tried: then Qt's writing of the whole, and for
// a text shown simplified last its words as the gate shows them.
const int WholeWay = 7;
const int WordsWay = 8;
const ushort PrivateFirst = 0xE000;
const ushort PrivateLast = 0xF8FF;

const ushort ParagraphBreak = 0x2029;
const ushort LineBreak = 0x2028;
const ushort FrameStart = 0xFDD0;
const ushort FrameEnd = 0xFDD1;

// A document that reads the style sheets of a text as the shown one does, and no picture:
// where the texts lie does not depend on what a picture holds. It is set up as the shown
// one (its margin, default sheet and options), as the program that reads the text back
// sets up its own.
class MarkedDocument : public QTextDocument
{
public:
    MarkedDocument(const PxTextMarkup::Sheets &sheets, const QTextDocument *like) : m_sheets(sheets)
    {
        if (!like)
            return;
        setDocumentMargin(like->documentMargin());
        setDefaultStyleSheet(like->defaultStyleSheet());
        setDefaultTextOption(like->defaultTextOption());
        setDefaultFont(like->defaultFont());
        setIndentWidth(like->indentWidth());
    }

protected:
    QVariant loadResource(int type, const QUrl &name) override
    {
        if (type == QTextDocument::StyleSheetResource)
            return m_sheets ? m_sheets(name) : QString(QLatin1String(""));
        return QByteArray("");
    }

private:
    const PxTextMarkup::Sheets &m_sheets;
};

bool holdsFrames(const QString &text)
{
    return text.contains(QChar(FrameStart)) || text.contains(QChar(FrameEnd));
}

QString decorations(const QTextCharFormat &f)
{
    QStringList lines;
    if (f.fontUnderline())
        lines << QStringLiteral("underline");
    if (f.fontOverline())
        lines << QStringLiteral("overline");
    if (f.fontStrikeOut())
        lines << QStringLiteral("line-through");
    return lines.isEmpty() ? QStringLiteral("none") : lines.join(QLatin1Char(' '));
}

QString colour(const QColor &c)
{
    if (c.alpha() == 255)
        return c.name();
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
}

QString sizeWord(int adjustment)
{
    static const char *const words[] = { "small", "medium", "large", "x-large", "xx-large" };
    return QLatin1String(words[qBound(-1, adjustment, 3) + 1]);
}

QString alignment(QTextCharFormat::VerticalAlignment a)
{
    switch (a) {
    case QTextCharFormat::AlignSuperScript: return QStringLiteral("super");
    case QTextCharFormat::AlignSubScript: return QStringLiteral("sub");
    case QTextCharFormat::AlignMiddle: return QStringLiteral("middle");
    case QTextCharFormat::AlignTop: return QStringLiteral("top");
    case QTextCharFormat::AlignBottom: return QStringLiteral("bottom");
    default: return QStringLiteral("baseline");
    }
}

// Whether c holds a format f lacks, which no declaration inside c takes away.
bool holdsMoreThan(const QTextCharFormat &c, const QTextCharFormat &f)
{
    const auto more = [&c, &f](QTextFormat::Property p) { return c.hasProperty(p) && !f.hasProperty(p); };
    return more(QTextFormat::ForegroundBrush) || more(QTextFormat::BackgroundBrush)
           || (c.isAnchor() && !f.isAnchor()) || (!c.fontFamily().isEmpty() && f.fontFamily().isEmpty())
           || ((more(QTextFormat::FontPointSize) || more(QTextFormat::FontPixelSize))
               && !f.hasProperty(QTextFormat::FontPointSize) && !f.hasProperty(QTextFormat::FontPixelSize)
               && !f.hasProperty(QTextFormat::FontSizeAdjustment));
}

// The declarations that give a character of format f where the characters around have c.
QString styleBetween(const QTextCharFormat &f, const QTextCharFormat &c)
{
    QString style;
    const auto add = [&style](const QString &name, const QString &value) {
        style += name + QLatin1Char(':') + value + QLatin1Char(';');
    };
    if (f.fontWeight() != c.fontWeight())
        add(QStringLiteral("font-weight"), QString::number(f.fontWeight() * 8));
    if (f.fontItalic() != c.fontItalic())
        add(QStringLiteral("font-style"), f.fontItalic() ? QStringLiteral("italic") : QStringLiteral("normal"));
    if (decorations(f) != decorations(c))
        add(QStringLiteral("text-decoration"), decorations(f));
    if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground() != c.foreground())
        add(QStringLiteral("color"), colour(f.foreground().color()));
    if (f.hasProperty(QTextFormat::BackgroundBrush) && f.background() != c.background())
        add(QStringLiteral("background-color"), colour(f.background().color()));
    if (!f.fontFamily().isEmpty() && f.fontFamily() != c.fontFamily())
        add(QStringLiteral("font-family"), QLatin1Char('\'') + f.fontFamily() + QLatin1Char('\''));
    if (f.hasProperty(QTextFormat::FontPointSize) && f.fontPointSize() != c.fontPointSize())
        add(QStringLiteral("font-size"), QString::number(f.fontPointSize()) + QStringLiteral("pt"));
    else if (f.hasProperty(QTextFormat::FontPixelSize)
             && f.intProperty(QTextFormat::FontPixelSize) != c.intProperty(QTextFormat::FontPixelSize))
        add(QStringLiteral("font-size"), QString::number(f.intProperty(QTextFormat::FontPixelSize)) + QStringLiteral("px"));
    else if (f.intProperty(QTextFormat::FontSizeAdjustment) != c.intProperty(QTextFormat::FontSizeAdjustment))
        add(QStringLiteral("font-size"), sizeWord(f.intProperty(QTextFormat::FontSizeAdjustment)));
    if (f.verticalAlignment() != c.verticalAlignment())
        add(QStringLiteral("vertical-align"), alignment(f.verticalAlignment()));
    if (f.hasProperty(QTextFormat::FontLetterSpacing)
        && (f.fontLetterSpacing() != c.fontLetterSpacing() || f.fontLetterSpacingType() != c.fontLetterSpacingType())) {
        // Qt reads a length in em as a percentage of the font's own spacing, 1em more.
        if (f.fontLetterSpacingType() == QFont::PercentageSpacing)
            add(QStringLiteral("letter-spacing"), QString::number(f.fontLetterSpacing() / 100 - 1) + QStringLiteral("em"));
        else
            add(QStringLiteral("letter-spacing"), QString::number(f.fontLetterSpacing()) + QStringLiteral("px"));
    }
    if (f.hasProperty(QTextFormat::FontWordSpacing) && f.fontWordSpacing() != c.fontWordSpacing())
        add(QStringLiteral("word-spacing"), QString::number(f.fontWordSpacing()) + QStringLiteral("px"));
    if (f.fontCapitalization() != c.fontCapitalization()) {
        switch (f.fontCapitalization()) {
        case QFont::SmallCaps: add(QStringLiteral("font-variant"), QStringLiteral("small-caps")); break;
        case QFont::AllUppercase: add(QStringLiteral("text-transform"), QStringLiteral("uppercase")); break;
        case QFont::AllLowercase: add(QStringLiteral("text-transform"), QStringLiteral("lowercase")); break;
        default: add(QStringLiteral("font-variant"), QStringLiteral("normal")); break;
        }
    }
    return style;
}

// Elements that hold text within a paragraph.
bool isInline(const QString &name)
{
    return PxHtmlElements::isInline(name);
}

// The opening tag of a paragraph marked as one left empty, as Qt's writer marks it.
QString markedEmpty(const QString &tag)
{
    static const QRegularExpression style(QStringLiteral("\\sstyle\\s*=\\s*[\"']"), QRegularExpression::CaseInsensitiveOption);
    const QString mark = QStringLiteral("-qt-paragraph-type:empty;");
    const QRegularExpressionMatch m = style.match(tag);
    if (m.hasMatch())
        return tag.left(m.capturedEnd()) + mark + tag.mid(m.capturedEnd());
    int nameEnd = 1;
    while (nameEnd < tag.size() && tag.at(nameEnd).isLetterOrNumber())
        ++nameEnd;
    return tag.left(nameEnd) + QStringLiteral(" style=\"") + mark + QLatin1Char('"') + tag.mid(nameEnd);
}

bool isCollapsible(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r');
}

// Whether a space next to c is folded away by the reader: beside another space, a line
// break, or a paragraph's start or end.
bool foldsBeside(QChar c)
{
    const ushort u = c.unicode();
    return isCollapsible(c) || u == LineBreak || u == ParagraphBreak || u == FrameStart || u == FrameEnd;
}

// Text as markup: what the reader would fold (runs of white space, white space at a
// paragraph's ends, beside a line break) is kept by the rule of the part it is written in.
// before and after are the document's characters around it.
QString textMarkup(const QString &text, QChar before, QChar after, bool *keepsSpaces)
{
    QString out;
    out.reserve(text.size() + 8);
    bool folds = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char(' ')) {
            const QChar previous = i > 0 ? text.at(i - 1) : before;
            const QChar next = i + 1 < text.size() ? text.at(i + 1) : after;
            folds = folds || foldsBeside(previous) || foldsBeside(next);
        } else if (isCollapsible(c)) {
            folds = true;
        }
        if (c == QLatin1Char('&'))
            out += QStringLiteral("&amp;");
        else if (c == QLatin1Char('<'))
            out += QStringLiteral("&lt;");
        else if (c == QLatin1Char('>'))
            out += QStringLiteral("&gt;");
        else if (c.unicode() == LineBreak)
            out += QStringLiteral("<br />");
        else
            out += c;
    }
    *keepsSpaces = folds;
    return out;
}

QString pictureMarkup(const QTextImageFormat &image)
{
    QString out = QStringLiteral("<img src=\"") + image.name().toHtmlEscaped() + QLatin1Char('"');
    if (image.hasProperty(QTextFormat::ImageWidth))
        out += QStringLiteral(" width=\"%1\"").arg(image.width());
    if (image.hasProperty(QTextFormat::ImageHeight))
        out += QStringLiteral(" height=\"%1\"").arg(image.height());
    return out + QStringLiteral(" />");
}

// A piece of one fragment, of format f, written where the characters around have c;
// before and after as textMarkup() takes them. Not ok where c holds what f can't undo
// (a link the piece is not part of).
QString pieceMarkup(const QString &text, const QTextCharFormat &f, const QTextCharFormat &c, QChar before,
                    QChar after, bool *ok)
{
    if ((c.isAnchor() && (!f.isAnchor() || f.anchorHref() != c.anchorHref())) || holdsMoreThan(c, f))
        *ok = false;
    // White space just after the piece, written apart, would be folded into its end.
    const QChar last = text.isEmpty() ? QChar() : text.at(text.size() - 1);
    if (isCollapsible(after) && (last.unicode() == LineBreak || isCollapsible(last)))
        *ok = false;
    QString inner;
    bool keepsSpaces = false;
    if (f.isImageFormat()) {
        for (int i = 0; i < text.size(); ++i)
            inner += pictureMarkup(f.toImageFormat());
    } else {
        inner = textMarkup(text, before, after, &keepsSpaces);
    }
    // A link written here gets the look Qt's reader gives a link (underlined, in the link
    // colour) before its own style: what the piece differs in is written against that.
    QTextCharFormat around = c;
    if (f.isAnchor() && f.anchorHref() != c.anchorHref()) {
        around.setUnderlineStyle(QTextCharFormat::SingleUnderline);
        around.setForeground(QGuiApplication::palette().link());
    }
    QString style = styleBetween(f, around);
    if (keepsSpaces)
        style += QStringLiteral("white-space:pre-wrap;");
    if (!style.isEmpty())
        inner = QStringLiteral("<span style=\"") + style.toHtmlEscaped() + QStringLiteral("\">") + inner
                + QStringLiteral("</span>");
    if (f.isAnchor() && f.anchorHref() != c.anchorHref())
        inner = QStringLiteral("<a href=\"") + f.anchorHref().toHtmlEscaped() + QStringLiteral("\">") + inner
                + QStringLiteral("</a>");
    return inner;
}

// The opening tag of a div that begins a paragraph after text that stands in no paragraph
// element of its own (right in the body or a cell): Qt's reader gives the paragraph neither
// the line height nor, everywhere, the direction the text around it takes from its cell,
// so the div says them as the paragraph shown has them. An empty paragraph's is marked so.
QString divTag(const QTextBlock &block)
{
    const QTextBlockFormat format = block.blockFormat();
    QString tag = QStringLiteral("<div");
    if (format.layoutDirection() == Qt::RightToLeft)
        tag += QStringLiteral(" dir=\"rtl\"");
    else if (format.layoutDirection() == Qt::LeftToRight)
        tag += QStringLiteral(" dir=\"ltr\"");
    QString style = block.length() == 1 ? QStringLiteral("-qt-paragraph-type:empty;") : QString();
    // As Qt's writer writes a line height, which its reader reads back alike.
    const QString height = QString::number(format.lineHeight());
    switch (format.lineHeightType()) {
    case QTextBlockFormat::ProportionalHeight:
        style += QStringLiteral("line-height:") + height + QStringLiteral("%;");
        break;
    case QTextBlockFormat::FixedHeight:
        style += QStringLiteral("line-height:") + height + QStringLiteral("; -qt-line-height-type: fixed;");
        break;
    case QTextBlockFormat::MinimumHeight:
        style += QStringLiteral("line-height:") + height + QStringLiteral("px;");
        break;
    case QTextBlockFormat::LineDistanceHeight:
        style += QStringLiteral("line-height:") + height + QStringLiteral("; -qt-line-height-type: line-distance;");
        break;
    default:
        break;
    }
    if (!style.isEmpty())
        tag += QStringLiteral(" style=\"") + style + QLatin1Char('"');
    return tag + QLatin1Char('>');
}

// The document's characters from start to end written in a text of format: not ok unless
// each of them has that format, within one paragraph, and no picture or table among them.
QString alikeMarkup(const QTextDocument *document, const QString &raw, int start, int end,
                    const QTextCharFormat &format, bool *ok)
{
    *ok = start >= 0 && end <= raw.size() && end >= start;
    for (QTextBlock block = document->findBlock(start); *ok && block.isValid() && block.position() < end;
         block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); *ok && !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.position() + fragment.length() <= start || fragment.position() >= end)
                continue;
            const QTextCharFormat f = fragment.charFormat();
            *ok = !f.isImageFormat() && PxDocumentEquality::charDifference(f, format).isEmpty();
        }
    }
    const QString text = *ok ? raw.mid(start, end - start) : QString();
    if (!*ok || text.contains(QChar(ParagraphBreak)) || holdsFrames(text)
            || text.contains(QChar::ObjectReplacementCharacter)) {
        *ok = false;
        return QString();
    }
    const QChar before = start > 0 ? raw.at(start - 1) : QChar(ParagraphBreak);
    const QChar after = end < raw.size() ? raw.at(end) : QChar(ParagraphBreak);
    return pieceMarkup(text, format, format, before, after, ok);
}
}

void PxTextMarkup::setSource(const QString &markup, Sheets sheets)
{
    m_source = markup;
    m_sheets = std::move(sheets);
    m_tokens = PxMarkupTokens(markup);
    m_runs.clear();
    m_placed = false;
    m_hasBefore = false;
    m_longerWritten = false;
    m_dirty = m_textChanged = m_formatChanged = false;
    m_delta = 0;
    m_shownText.clear();
    m_simplified = false;
    m_faithful = true;
}

bool PxTextMarkup::setWritten(const QTextDocument *document, Sheets sheets)
{
    setSource(QString(), std::move(sheets));
    const Sheets kept = m_sheets;
    setSource(wholeRewrite(document), kept);
    shownAs(document, false);
    return showsAs(m_source, document);
}

void PxTextMarkup::shownAs(const QTextDocument *document, bool simplified)
{
    m_shownText = document->toRawText();
    m_simplified = simplified;
    m_faithful = true;
}

// Qt reports some changes as wider than they are (a paragraph added to a list reports
// the whole list): where the characters changed is found from the characters, and only
// a change of formats, which leaves them, is taken where Qt reports it.
void PxTextMarkup::noteChange(int position, int removed, int added)
{
    m_dirty = true;
    m_delta += added - removed;
    if (removed != added) {
        m_textChanged = true;
        if (m_formatChanged && m_formatTo > position)
            m_formatTo = m_formatTo >= position + removed ? m_formatTo + added - removed : position + added;
        if (m_formatChanged && m_formatFrom > position)
            m_formatFrom = m_formatFrom >= position + removed ? m_formatFrom + added - removed : position;
        return;
    }
    if (!m_formatChanged) {
        m_formatFrom = position;
        m_formatTo = position + added;
    }
    m_formatChanged = true;
    m_formatFrom = qMin(m_formatFrom, position);
    m_formatTo = qMax(m_formatTo, position + added);
}

void PxTextMarkup::findChange(const QString &raw)
{
    int from = INT_MAX;
    int to = -1;
    if (m_textChanged) {
        const QString &old = m_shownText;
        const int most = qMin(old.size(), raw.size());
        int prefix = 0;
        while (prefix < most && old.at(prefix) == raw.at(prefix))
            ++prefix;
        int suffix = 0;
        while (suffix < most - prefix && old.at(old.size() - 1 - suffix) == raw.at(raw.size() - 1 - suffix))
            ++suffix;
        from = prefix;
        to = raw.size() - suffix;
    }
    if (m_formatChanged) {
        from = qMin(from, m_formatFrom);
        to = qMax(to, m_formatTo);
    }
    m_dirtyFrom = qBound(0, from, raw.size());
    m_dirtyTo = qBound(m_dirtyFrom, to, raw.size());
}

QString PxTextMarkup::composed(bool marked) const
{
    QString out;
    out.reserve(m_source.size() + (marked ? m_runs.size() * 4 : 0));
    int at = 0;
    for (int run = 0; marked && run < m_runs.size(); ++run) {
        const Run &r = m_runs.at(run);
        out += m_source.midRef(at, r.from - at);
        out += QChar(m_startMark);
        for (int digit = MarkDigits - 1; digit >= 0; --digit)
            out += QChar(ushort(m_firstDigit + ((run >> (4 * digit)) & 0xF)));
        out += m_source.midRef(r.from, r.to - r.from);
        out += QChar(m_endMark);
        at = r.to;
    }
    out += m_source.midRef(at);
    // Qt's reader does not read a linked sheet: it gets it in place, as every text shown does.
    return PxLinkedSheets::inlined(out, m_sheets);
}

bool PxTextMarkup::chooseMarks(const QString &plain)
{
    QVector<bool> used(PrivateLast - PrivateFirst + 1, false);
    for (const QString *text : { static_cast<const QString *>(&m_source), &plain }) {
        for (const QChar c : *text) {
            if (c.unicode() >= PrivateFirst && c.unicode() <= PrivateLast)
                used[c.unicode() - PrivateFirst] = true;
        }
    }
    int free = 0;
    for (int i = 0; i < used.size(); ++i) {
        free = used.at(i) ? 0 : free + 1;
        if (free == MarkCount) {
            m_startMark = ushort(PrivateFirst + i + 1 - MarkCount);
            m_endMark = ushort(m_startMark + 1);
            m_firstDigit = ushort(m_startMark + 2);
            return true;
        }
    }
    m_startMark = m_endMark = m_firstDigit = 0;
    return false;
}

bool PxTextMarkup::showsAs(const QString &markup, const QTextDocument *document) const
{
    // Read as every text shown is, through the gate: measured on Qt's model before anything
    // more is done with it, a text beyond a bound holds its words.
    MarkedDocument read(m_sheets, document);
    PxTextGate::read(&read, PxLinkedSheets::inlined(markup, m_sheets));
    return PxDocumentEquality::alike(document, &read);
}

bool PxTextMarkup::place(const QString &plain, const QTextDocument *like)
{
    m_runs.clear();
    const QVector<PxMarkupTokens::Token> &tokens = m_tokens.tokens();
    if (!chooseMarks(plain))
        return false;
    for (int i = 0; i < tokens.size() && m_runs.size() < MostRuns; ++i) {
        if (tokens.at(i).kind != PxMarkupTokens::Token::Text)
            continue;
        Run run;
        run.token = i;
        m_tokens.trimmed(i, &run.from, &run.to);
        if (run.to > run.from)
            m_runs.append(run);
    }
    // Shaped as the text shown is, by the same rule, and never read by Qt where its reading
    // alone would cost more than its length (as the gate reads every text).
    const QString shaped = PxTextShape::shape(composed(true), PxTextShape::breaksOf(like)).markup;
    if (!PxParseBound::of(shaped).brokenBound().isEmpty())
        return false;
    MarkedDocument document(m_sheets, like);
    document.setHtml(shaped);
    const QString raw = document.toRawText();
    QString stripped;
    stripped.reserve(raw.size());
    int current = -1;
    int lastStart = -1;
    bool ordered = true;
    for (int p = 0; p < raw.size(); ++p) {
        const ushort c = raw.at(p).unicode();
        if (c == m_startMark && p + MarkDigits < raw.size()) {
            int index = 0;
            for (int digit = 1; digit <= MarkDigits; ++digit)
                index = index * 16 + (raw.at(p + digit).unicode() - m_firstDigit);
            current = index >= 0 && index < m_runs.size() ? index : -1;
            if (current >= 0) {
                Run &run = m_runs[current];
                run.start = stripped.size();
                ordered = ordered && current > lastStart;
                lastStart = current;
                QTextCursor cursor(&document);
                cursor.setPosition(p + 1);
                run.format = cursor.charFormat();
            }
            p += MarkDigits;
        } else if (c == m_endMark) {
            if (current >= 0)
                m_runs[current].end = stripped.size();
            current = -1;
        } else {
            stripped += raw.at(p);
        }
    }
    return ordered && stripped == plain;
}

QString PxTextMarkup::markup(const QTextDocument *document)
{
    if (!m_dirty)
        return m_source;
    const QString raw = document->toRawText();
    // Taken back to what the markup shows: nothing to write.
    if (!m_faithful && raw == m_shownText && showsAs(m_source, document)) {
        m_dirty = m_textChanged = m_formatChanged = false;
        m_delta = 0;
        m_faithful = true;
        return m_source;
    }
    if (!m_placed)
        m_placed = place(m_shownText, document);
    const Before current = { m_source, m_tokens, m_runs, m_placed, m_shownText, m_simplified };
    const int delta = m_delta;
    QString next;
    bool wroteWhole = false;
    bool kept = faithfulWriting(document, raw, true, &next, &wroteWhole);
    // A change written longer than its characters (a space kept at a paragraph's end by a
    // span of its own) may be written shorter from the markup before it, once more is typed.
    Before base = current;
    if (m_longerWritten && m_hasBefore) {
        const bool textChanged = m_textChanged;
        restore(m_before);
        m_textChanged = true;
        m_delta = raw.size() - m_shownText.size();
        QString shorter;
        if (m_placed && faithfulWriting(document, raw, false, &shorter) && (!kept || shorter.size() < next.size())) {
            next = shorter;
            kept = true;
            wroteWhole = false;
            base = m_before;
        }
        restore(current);
        m_textChanged = textChanged;
        m_delta = delta;
    }
    m_faithful = kept;
    if (!kept)
        return m_source;
    m_longerWritten = !m_formatChanged && next.size() - base.source.size() > raw.size() - base.shownText.size();
    m_before = base;
    m_hasBefore = true;
    m_source = next;
    m_tokens = PxMarkupTokens(next);
    // Written whole, a text shown simplified is stored as it shows: no longer simplified.
    m_simplified = base.simplified && !wroteWhole;
    m_placed = place(raw, document);
    m_shownText = raw;
    m_dirty = m_textChanged = m_formatChanged = false;
    m_delta = 0;
    return m_source;
}

void PxTextMarkup::restore(const Before &state)
{
    m_source = state.source;
    m_tokens = state.tokens;
    m_runs = state.runs;
    m_placed = state.placed;
    m_shownText = state.shownText;
    m_simplified = state.simplified;
}

bool PxTextMarkup::faithfulWriting(const QTextDocument *document, const QString &raw, bool whole, QString *next,
                                   bool *wroteWhole)
{
    findChange(raw);
    int first = 0;
    int last = 0;
    const bool around = m_placed && touched(&first, &last);
    bool kept = false;
    for (int way = around ? 0 : WholeWay; !kept && (whole || way < WholeWay) && written(way, document, raw, first, last, next);
         ++way) {
        kept = !next->isEmpty() && showsAs(*next, document);
        if (wroteWhole)
            *wroteWhole = way >= WholeWay;
    }
    if (!kept && (raw.isEmpty() || raw == QString(QChar(ParagraphBreak)))) {
        // An empty text shows an empty document.
        next->clear();
        kept = showsAs(QString(), document);
        if (wroteWhole)
            *wroteWhole = true;
    }
    return kept;
}

bool PxTextMarkup::written(int way, const QTextDocument *document, const QString &raw, int first, int last,
                           QString *markup) const
{
    markup->clear();
    bool done = false;
    if (way == 0) {
        *markup = rewritten(document, raw, first, last, true, &done);
    } else if (way == 1) {
        *markup = extendedRewritten(document, raw);
        done = !markup->isEmpty();
    } else if (way == 2) {
        *markup = splitRewritten(document, raw, first, last);
        if (markup->isEmpty() && first == last)
            *markup = splitRewritten(document, raw, first, last + 1);
        if (markup->isEmpty() && first == last)
            *markup = splitRewritten(document, raw, first - 1, last);
        done = !markup->isEmpty();
    } else if (way < WholeWay) {
        // The texts around, and where that reads otherwise than the document, one more
        // text on either side.
        const int from = first - ((way - 3) & 1);
        const int to = last + ((way - 3) >> 1);
        if (from >= 0 && to < m_runs.size())
            *markup = rewritten(document, raw, from, to, false, &done);
    } else if (way == WholeWay) {
        // What a text shown simplified shows is all in Qt's writing: the sheets of the
        // markup read, applied once already, are not applied again.
        *markup = wholeRewrite(document, !m_simplified);
        done = true;
    } else if (way == WordsWay && m_simplified) {
        *markup = PxTextGate::wordsOf(document->toPlainText(), document);
        done = true;
    } else {
        return false;
    }
    if (!done)
        markup->clear();
    return true;
}

bool PxTextMarkup::undoUntilFaithful(const QTextDocument *document, const std::function<void()> &undo)
{
    markup(document);
    if (m_faithful)
        return false;
    while (!m_faithful && document->isUndoAvailable()) {
        undo();
        markup(document);
    }
    return true;
}

bool PxTextMarkup::takeBack(const QTextDocument *document)
{
    if (!m_hasBefore)
        return false;
    m_source = m_before.source;
    m_tokens = m_before.tokens;
    m_runs = m_before.runs;
    m_placed = m_before.placed;
    m_shownText = m_before.shownText;
    m_simplified = m_before.simplified;
    m_hasBefore = false;
    m_longerWritten = false;
    // Taken back in part (what was typed over a selection goes, the selection stays gone):
    // the characters that differ are written again from the markup before.
    const QString raw = document->toRawText();
    m_dirty = m_textChanged = raw != m_shownText;
    m_formatChanged = false;
    m_delta = raw.size() - m_shownText.size();
    return true;
}

bool PxTextMarkup::touched(int *first, int *last) const
{
    const int from = m_dirtyFrom;
    const int to = m_dirtyTo - m_delta; // where the change ends in the document shown before
    *first = -1;
    *last = -1;
    int lastPlaced = -1;
    for (int k = 0; k < m_runs.size(); ++k) {
        const Run &run = m_runs.at(k);
        if (run.start < 0)
            continue;
        lastPlaced = k;
        if (run.start <= from)
            *first = k;
        if (*last < 0 && run.end >= to)
            *last = k;
    }
    if (*first < 0 || *last < 0)
        return false;
    if (*first > *last)
        qSwap(*first, *last);
    return lastPlaced >= 0;
}

// The texts of the markup from first to last written again from the document; the rest of
// the markup as it was. Empty, not done, where the change can't be written so.
QString PxTextMarkup::rewritten(const QTextDocument *document, const QString &raw, int first, int last,
                                bool alone, bool *done) const
{
    *done = false;
    if (m_runs.at(first).start < 0 || m_runs.at(last).start < 0)
        return QString();
    const int from = m_dirtyFrom;
    const int to = m_dirtyTo - m_delta;
    // A change inside one text that leaves its characters alike: the text written again.
    for (int k = first; k <= last && alone; ++k) {
        const Run &run = m_runs.at(k);
        if (run.start < 0 || run.start > from || run.end < to)
            continue;
        bool ok = true;
        const QString written = alikeMarkup(document, raw, run.start, run.end + m_delta, run.format, &ok);
        if (!ok)
            continue;
        *done = true;
        return m_source.left(run.from) + written + m_source.mid(run.to);
    }
    return alone ? QString() : spanRewritten(document, raw, first, last, done);
}

// A change at the white space a text's token holds around it, beyond the text's own
// characters (a character typed after a space that ends a text, or before one that starts
// it): the text written again with that white space, where all of it has the text's format.
QString PxTextMarkup::extendedRewritten(const QTextDocument *document, const QString &raw) const
{
    const int from = m_dirtyFrom;
    const int to = m_dirtyTo - m_delta;
    const QVector<PxMarkupTokens::Token> &tokens = m_tokens.tokens();
    const auto spaceAt = [this](int at) { return at >= 0 && at < m_shownText.size() && m_shownText.at(at) == QLatin1Char(' '); };
    for (const Run &run : m_runs) {
        if (run.start < 0 || run.end + 1 < from)
            continue;
        if (run.start > to + 1)
            break;
        const PxMarkupTokens::Token &token = tokens.at(run.token);
        const bool leads = token.from < run.from && spaceAt(run.start - 1);
        const bool trails = run.to < token.to && spaceAt(run.end);
        const int start = run.start - (leads ? 1 : 0);
        const int end = run.end + (trails ? 1 : 0);
        if ((!leads && !trails) || start > from || end < to)
            continue;
        bool ok = true;
        const QString written = alikeMarkup(document, raw, start, end + m_delta, run.format, &ok);
        if (ok)
            return m_source.left(leads ? token.from : run.from) + written + m_source.mid(trails ? token.to : run.to);
    }
    return QString();
}

// A change from one text to another within a paragraph (a selection across the end of a
// coloured word replaced or deleted): what is left of the first, of its format, stays in
// it, the rest in the last, each with the white space of its token written as the document
// shows it; the texts between lose their characters, their tags kept.
QString PxTextMarkup::splitRewritten(const QTextDocument *document, const QString &raw, int first, int last) const
{
    if (first < 0 || last >= m_runs.size() || first >= last)
        return QString();
    const Run &a = m_runs.at(first);
    const Run &b = m_runs.at(last);
    const int end = b.end + m_delta;
    if (a.start < 0 || b.start < 0 || end < a.start || end > raw.size())
        return QString();
    // Where the characters of a's format end.
    int split = a.start;
    for (QTextBlock block = document->findBlock(a.start); block.isValid() && block.position() <= split; block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.position() + fragment.length() <= split)
                continue;
            if (fragment.position() > split || fragment.charFormat().isImageFormat()
                    || !PxDocumentEquality::charDifference(fragment.charFormat(), a.format).isEmpty())
                break;
            split = fragment.position() + fragment.length();
        }
    }
    split = qMin(split, end);
    bool ok = true;
    const QString head = alikeMarkup(document, raw, a.start, split, a.format, &ok);
    const QString tail = ok ? alikeMarkup(document, raw, split, end, b.format, &ok) : QString();
    if (!ok)
        return QString();
    const QVector<PxMarkupTokens::Token> &tokens = m_tokens.tokens();
    QString out = m_source.left(a.from) + head;
    int at = tokens.at(a.token).to;
    for (int k = first + 1; k < last; ++k) {
        const PxMarkupTokens::Token &token = tokens.at(m_runs.at(k).token);
        out += m_source.midRef(at, token.from - at);
        at = token.to;
    }
    const int tailFrom = tokens.at(b.token).from;
    out += m_source.midRef(at, tailFrom - at);
    return out + tail + m_source.mid(b.to);
}

// Where the change reaches over several texts of the markup: they and the tags between
// them are written again, the tags whose partners lie outside kept after them. Across
// paragraphs only where the paragraphs have alike elements around them.
QString PxTextMarkup::spanRewritten(const QTextDocument *document, const QString &raw, int first, int last,
                                    bool *done) const
{
    const Run &a = m_runs.at(first);
    const Run &b = m_runs.at(last);
    const int start = a.start;
    const int end = b.end + m_delta;
    if (end < start || end > raw.size() || b.end > m_shownText.size() || b.end < a.start)
        return QString();
    const QString text = raw.mid(start, end - start);
    const QString before = m_shownText.mid(a.start, b.end - a.start);
    if (holdsFrames(text) || holdsFrames(before))
        return QString();
    const QVector<PxMarkupTokens::Token> &tokens = m_tokens.tokens();
    const QVector<int> around = m_tokens.openAround(a.token);
    const QVector<int> aroundLast = m_tokens.openAround(b.token);
    int splitAt = -1;
    for (int k = around.size() - 1; k >= 0 && splitAt < 0; --k) {
        if (PxMarkupTokens::isSplittable(tokens.at(around.at(k)).name))
            splitAt = k;
    }
    const bool wraps = text.contains(QChar(ParagraphBreak)) && splitAt < 0;
    if (wraps) {
        // Only within one paragraph, written to its end: what follows in the markup is
        // outside the paragraphs written.
        if (before.contains(QChar(ParagraphBreak)))
            return QString();
        // A cell's edge ends the paragraph as a paragraph break does.
        const auto between = [this](int k) {
            return m_shownText.mid(m_runs.at(k).end, m_runs.at(k + 1).start - m_runs.at(k).end);
        };
        int paragraphLast = last;
        while (paragraphLast + 1 < m_runs.size() && m_runs.at(paragraphLast + 1).start >= 0
               && !between(paragraphLast).contains(QChar(ParagraphBreak)) && !holdsFrames(between(paragraphLast)))
            ++paragraphLast;
        const int after = m_runs.at(paragraphLast).end;
        if (after < m_shownText.size() && !foldsBeside(m_shownText.at(after)))
            return QString();
        if (paragraphLast != last)
            return spanRewritten(document, raw, first, paragraphLast, done);
    }
    QString kept;
    if (!before.contains(QChar(ParagraphBreak))) {
        for (int t = a.token + 1; t < b.token; ++t) {
            const PxMarkupTokens::Token &tag = tokens.at(t);
            const bool paired = tag.match > a.token && tag.match < b.token;
            if ((tag.kind == PxMarkupTokens::Token::Open || tag.kind == PxMarkupTokens::Token::Close) && !paired)
                kept += m_source.midRef(tag.from, tag.to - tag.from);
        }
    } else {
        // Paragraphs alike up to the one split: the last one's elements within it follow.
        if (splitAt < 0 || aroundLast.size() <= splitAt
                || tokens.at(around.at(splitAt)).name != tokens.at(aroundLast.at(splitAt)).name)
            return QString();
        for (int k = 0; k < splitAt; ++k) {
            if (around.at(k) != aroundLast.at(k))
                return QString();
        }
        for (int k = around.size() - 1; k > splitAt; --k)
            kept += QStringLiteral("</") + tokens.at(around.at(k)).name + QLatin1Char('>');
        for (int k = splitAt + 1; k < aroundLast.size(); ++k)
            kept += m_source.midRef(tokens.at(aroundLast.at(k)).from,
                                    tokens.at(aroundLast.at(k)).to - tokens.at(aroundLast.at(k)).from);
    }
    Split split;
    split.wraps = wraps;
    for (int k = around.size() - 1; k >= 0 && wraps && isInline(tokens.at(around.at(k)).name); --k) {
        const PxMarkupTokens::Token &tag = tokens.at(around.at(k));
        split.close += QStringLiteral("</") + tag.name + QLatin1Char('>');
        split.open.prepend(m_source.mid(tag.from, tag.to - tag.from));
    }
    // Paragraphs of preformatted text are its lines: a paragraph break is a line's end there.
    const bool lines = splitAt >= 0 && tokens.at(around.at(splitAt)).name == QLatin1String("pre");
    for (int k = around.size() - 1; k >= splitAt && splitAt >= 0; --k) {
        split.close += k == splitAt && lines ? QStringLiteral("\n")
                                             : QStringLiteral("</") + tokens.at(around.at(k)).name + QLatin1Char('>');
    }
    for (int k = qMax(0, splitAt + (lines ? 1 : 0)); k < around.size() && splitAt >= 0; ++k) {
        const PxMarkupTokens::Token &tag = tokens.at(around.at(k));
        const QString written = m_source.mid(tag.from, tag.to - tag.from);
        split.open += written;
        split.openEmpty += k == splitAt ? markedEmpty(written) : written;
    }
    bool ok = true;
    const QString content = contentMarkup(document, start, end, a.format, split, &ok);
    *done = ok;
    if (!ok)
        return QString();
    // A paragraph left empty at the start (Enter at a paragraph's start) is the element the
    // texts began in, opened already: it is marked empty as well, which Qt's reader would
    // drop else. Only where no text of the markup lies in it before the ones written.
    QString head = m_source.left(a.from);
    const QTextBlock firstBlock = document->findBlock(start);
    if (splitAt >= 0 && !lines && firstBlock.position() == start && firstBlock.length() == 1) {
        const PxMarkupTokens::Token &tag = tokens.at(around.at(splitAt));
        if (first > 0 && m_runs.at(first - 1).token > around.at(splitAt))
            return QString();
        head = m_source.left(tag.from) + markedEmpty(m_source.mid(tag.from, tag.to - tag.from))
               + m_source.mid(tag.to, a.from - tag.to);
    }
    return head + content + kept + m_source.mid(b.to);
}

QString PxTextMarkup::contentMarkup(const QTextDocument *document, int start, int end, const QTextCharFormat &context,
                                    const Split &split, bool *ok)
{
    QString out;
    for (QTextBlock block = document->findBlock(start); block.isValid() && block.position() <= end;
         block = block.next()) {
        if (block.position() > start && split.wraps) {
            // A paragraph after text in no paragraph element is begun by an empty div,
            // its text right after it as the first one's is: a cell that ends in a div
            // gives the cell after it its direction, read again. A paragraph left empty
            // is the div itself.
            out += split.close + divTag(block) + QStringLiteral("</div>") + split.open;
        } else if (block.position() > start) {
            out += split.close + (block.length() == 1 ? split.openEmpty : split.open);
        }
        const int blockEnd = block.position() + block.length() - 1;
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const int from = qMax(start, fragment.position());
            const int to = qMin(end, fragment.position() + fragment.length());
            if (from >= to)
                continue;
            const QString piece = fragment.text().mid(from - fragment.position(), to - from);
            const QChar before = from > block.position() ? document->characterAt(from - 1) : QChar(ParagraphBreak);
            const QChar after = to < blockEnd ? document->characterAt(to) : QChar(ParagraphBreak);
            out += pieceMarkup(piece, fragment.charFormat(), context, before, after, ok);
        }
    }
    return out;
}

// The whole text written again by Qt, for a change the ways above can't write: the
// markup's style sheets and links stay at its head.
QString PxTextMarkup::wholeRewrite(const QTextDocument *document, bool keepSheets) const
{
    QString kept;
    const QVector<PxMarkupTokens::Token> &tokens = m_tokens.tokens();
    for (const PxMarkupTokens::Token &token : keepSheets ? tokens : QVector<PxMarkupTokens::Token>()) {
        if (token.kind == PxMarkupTokens::Token::Close)
            continue;
        if (token.name == QLatin1String("link"))
            kept += m_source.midRef(token.from, token.to - token.from);
        else if (token.name == QLatin1String("style") && token.kind == PxMarkupTokens::Token::Open)
            kept += m_source.midRef(token.from, (token.match >= 0 ? tokens.at(token.match).to : token.to) - token.from);
    }
    const QString html = QTextDocumentFragment(document).toHtml();
    const int styleFrom = html.indexOf(QLatin1String("<style"));
    const int styleTo = html.indexOf(QLatin1String("</style>"));
    // Written so once already, the text keeps Qt's style element.
    if (styleFrom >= 0 && styleTo > styleFrom && kept.contains(html.midRef(styleFrom, styleTo + 8 - styleFrom)))
        kept.remove(html.mid(styleFrom, styleTo + 8 - styleFrom));
    const int bodyOpen = html.indexOf(QLatin1String("<body"));
    const int bodyFrom = html.indexOf(QLatin1Char('>'), bodyOpen) + 1;
    const int bodyTo = html.lastIndexOf(QLatin1String("</body>"));
    if (bodyOpen < 0 || bodyTo < bodyFrom)
        return kept + html;
    if (styleFrom >= 0 && styleTo > styleFrom && styleTo < bodyOpen)
        kept += html.midRef(styleFrom, styleTo + 8 - styleFrom);
    QString body = html.mid(bodyFrom, bodyTo - bodyFrom);
    body.remove(QLatin1String("<!--StartFragment-->"));
    body.remove(QLatin1String("<!--EndFragment-->"));
    if (body.startsWith(QLatin1Char('\n')))
        body.remove(0, 1);
    // Qt's reader carries the direction of a paragraph ending in a line break on to the
    // paragraphs after it: an empty one, marked so, is kept without the break Qt writes in it.
    static const QRegularExpression emptyBreak(QStringLiteral("(-qt-paragraph-type:empty;[^<>]*>)<br />(</p>)"));
    body.replace(emptyBreak, QStringLiteral("\\1\\2"));
    // The text's background, which Qt writes on the body only.
    const QBrush background = document->rootFrame()->frameFormat().background();
    if (background.style() != Qt::NoBrush)
        body = QStringLiteral("<body bgcolor=\"") + background.color().name() + QStringLiteral("\">") + body
               + QStringLiteral("</body>");
    return kept + body;
}
