/*
 * Measures a Qt text document by walking its model, and compares the figures with fixed limits. An
 * overload for html parses into a temporary document and hands it on. The document's defaults are
 * read first because the block walk depends on them; then one walk covers frames and tables, and a
 * second covers the blocks. Both walks raise shared maxima and add to shared totals, so the bound
 * checks mean something only once both are done. The nesting depth of markup is worked out
 * separately, from tokens and without a document.
 */
#include "pxqtmodel.h"

#include <QHash>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextImageFormat>
#include <QTextList>
#include <QTextTable>
#include <algorithm>
#include <cmath>

#include "pxmarkuptokenizer.h"
#include "pxtextshape.h"

namespace {

// Qt's scale of a font size adjustment (<font size>, <big>, <h1>, font-size: x-large),
// from -2 to 4 and held there.
double adjustmentScale(int adjustment)
{
    // The clamped adjustment plus 2 indexes the seven entries: 0 reads index 2, a scale of 1.0,
    // and 9 is held to 4, index 6, a scale of 2.4.
    static const double scales[] = {0.7, 0.8, 1.0, 1.2, 1.5, 2, 2.4};
    return scales[std::clamp(adjustment, -2, 4) + 2];
}

double pixelsOf(const QFont &font)
{
    // QFont reports -1 for whichever of the two sizes was not set, hence the test and the floor at
    // 0. Points convert at 96 dots an inch: 12 points are 16 pixels.
    return font.pixelSize() > 0 ? font.pixelSize() : std::max(0.0, font.pointSizeF()) * 96 / 72;
}

} // namespace

PxQtModel PxQtModel::of(const QString &html)
{
    QTextDocument document;
    document.setHtml(html);
    // The model takes away numbers and a string, so nothing in it refers to the local document
    // once that is destroyed.
    return of(document);
}

PxQtModel PxQtModel::of(const QTextDocument &document)
{
    PxQtModel model;
    // The default font, indent width and wrap mode must be set before the blocks are walked:
    // block() turns sizes, indent levels and break places into pixels with them.
    model.m_defaultFont = pixelsOf(document.defaultFont());
    model.m_indentWidth = document.indentWidth();
    const QTextOption::WrapMode wrap = document.defaultTextOption().wrapMode();
    model.m_breaksWords = wrap == QTextOption::WrapAnywhere || wrap == QTextOption::WrapAtWordBoundaryOrAnywhere;
    // The root frame's own format is not measured, just those of the frames below it. Starting at
    // depth 0 makes an outermost table depth 1.
    model.frames(document.rootFrame(), 0);
    // This runs through the whole document in order, blocks inside table cells included, so the
    // frame walk has no text to read.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        model.block(block);
    // Has to follow both walks, when lengthSum is final. Horizontal lengths are in it too, which
    // can only make the height an overestimate.
    model.height += model.lengthSum;
    model.plain = document.toPlainText();
    return model;
}

QString PxQtModel::brokenBound() const
{
    const QString rule = brokenBound(PxTextShape::MaxFontSize);
    if (!rule.isEmpty())
        return rule;
    const double maxLength = PxTextShape::MaxLength * 1.0001;
    // The comparison is negated so that a NaN, which compares false with everything, counts as
    // broken. A plain "greater than" would let it pass.
    if (!(largestLine <= maxLength))
        return QStringLiteral("line of %1 px").arg(largestLine);
    // Levels alone must fit one maximum length; levels, left margin and first-line indent together
    // may take two.
    if (!(indentLevels * m_indentWidth <= maxLength) || !(largestIndent <= 2 * maxLength))
        return QStringLiteral("indent %1 levels, %2 px").arg(indentLevels).arg(largestIndent);
    if (!(height <= MaxHeight))
        return QStringLiteral("height %1").arg(height);
    return QString();
}

QString PxQtModel::brokenBound(double fontBound) const
{
    const double maxLength = PxTextShape::MaxLength * 1.0001;
    if (tableDepth > PxTextShape::MaxTableDepth)
        return QStringLiteral("table depth %1").arg(tableDepth);
    if (tableCells > PxTextShape::MaxTableCells)
        return QStringLiteral("table cells %1").arg(tableCells);
    if (pictures > PxTextShape::MaxPictures)
        return QStringLiteral("pictures %1").arg(pictures);
    if (!(largestLength <= maxLength))
        return QStringLiteral("length %1").arg(largestLength);
    if (!(largestFont <= fontBound * 1.0001))
        return QStringLiteral("font %1 of %2").arg(largestFont).arg(fontBound);
    if (!(largestFixedLine <= fontBound * 1.0001))
        return QStringLiteral("line height %1 of %2").arg(largestFixedLine).arg(fontBound);
    if (!(largestLinePercent <= PxTextShape::MaxPercent))
        return QStringLiteral("line height %1%").arg(largestLinePercent);
    // MaxLength / 40 counts levels of 40 pixels, the default of m_indentWidth, whatever width the
    // document has. The overload without a parameter checks the real width.
    if (blockIndent > PxTextShape::MaxLength / 40 || listDepth > PxTextShape::MaxElementDepth)
        return QStringLiteral("indent %1, lists %2").arg(blockIndent).arg(listDepth);
    // Beyond the fixed total, each block is allowed four lengths of 60 pixels: ten blocks add
    // 2400.
    if (!(lengthSum <= PxTextShape::MaxTotalLength * 1.0001 + blocks * 4 * 60))
        return QStringLiteral("lengths together %1").arg(lengthSum);
    return QString();
}

int PxQtModel::writtenDepth(const QString &markup)
{
    // The stack of open names, outermost first. openNames counts each name on it, and the two must
    // change together: a count above 0 is what guarantees that the search for an end tag's element
    // stops before the stack is empty.
    QVector<QString> open;
    QHash<QString, int> openNames;
    int deepest = 0;
    for (const PxMarkupTokenizer::Token &token : PxMarkupTokenizer::tokens(markup)) {
        // A tag without a name is no element: Qt makes it a place for the text that follows.
        if (token.kind == PxMarkupTokenizer::Token::StartTag && !PxMarkupTokenizer::isVoid(token.name)
            && !token.name.isEmpty()) {
            // Qt makes the table and row of a td without them, and the table of a tr, and
            // keeps them open when it closes the cell or row at once.
            QStringList names;
            // A first bare td pushes table, tr and td, a depth of 3. Its end tag removes td alone,
            // so a second bare td finds the tr open and reaches 3 again, not 6.
            if (token.name == QLatin1String("td") && openNames.value(QStringLiteral("tr")) <= 0)
                names << QStringLiteral("table") << QStringLiteral("tr");
            else if (token.name == QLatin1String("tr") && openNames.value(QStringLiteral("table")) <= 0)
                names << QStringLiteral("table");
            // A self-closing td still leaves its implied table and tr on the stack: 2 open, and 1
            // added below for itself, make 3.
            if (!token.selfClosing)
                names << token.name;
            for (const QString &name : names) {
                open.append(name);
                openNames[name] += 1;
            }
            // An element closed at once nests as deep as one left open.
            deepest = std::max(deepest, int(open.size()) + (token.selfClosing ? 1 : 0));
        } else if (token.kind == PxMarkupTokenizer::Token::EndTag && openNames.value(token.name) > 0) {
            // It closes the nearest element of its name and all that holds.
            while (open.constLast() != token.name)
                openNames[open.takeLast()] -= 1;
            // The loop stops with the match on top, and this removes it. With div, b and i open,
            // the end of div takes i and b in the loop and div here.
            openNames[open.takeLast()] -= 1;
        }
    }
    return deepest;
}

void PxQtModel::length(double value, bool summed)
{
    // Signs are dropped so that margins of 30 and -30 sum to 60 instead of cancelling. NaN becomes
    // a huge number because std::max would silently skip it, and a sum would turn into NaN.
    const double pixels = std::isnan(value) ? 1e99 : std::fabs(value);
    largestLength = std::max(largestLength, pixels);
    if (summed)
        lengthSum += pixels;
}

void PxQtModel::frameLengths(const QTextFrameFormat &format)
{
    for (qreal value : {format.border(), format.topMargin(), format.bottomMargin(), format.leftMargin(),
                        format.rightMargin(), format.padding()})
        length(value);
    // A percentage has no pixels before layout, so it is left out of the sum; one above the
    // maximum is recorded as a huge length, which fails the length bound. Variable sizes add
    // nothing.
    for (const QTextLength &size : {format.width(), format.height()}) {
        if (size.type() == QTextLength::FixedLength)
            length(size.rawValue());
        else if (size.type() == QTextLength::PercentageLength && size.rawValue() > PxTextShape::MaxPercent)
            largestLength = std::max(largestLength, 1e99);
    }
}

void PxQtModel::frames(QTextFrame *frame, int depth)
{
    // Depth grows at tables alone. A table in a plain frame in another table has depth 2, since
    // the frame passes its own depth on unchanged.
    for (QTextFrame *child : frame->childFrames()) {
        int childDepth = depth;
        frameLengths(child->frameFormat());
        if (auto *inner = qobject_cast<QTextTable *>(child)) {
            childDepth = depth + 1;
            tableDepth = std::max(tableDepth, childDepth);
            table(inner);
        }
        frames(child, childDepth);
    }
}

// Each cell is read at its first block, so that the walk stays linear in the blocks
// whatever the cells span.
void PxQtModel::table(QTextTable *table)
{
    const QTextTableFormat format = table->format();
    length(format.cellPadding());
    length(format.cellSpacing());
    // Spanning cells make this smaller than the grid: two rows of three columns with one cell
    // across two columns count 5 here, and the larger figure, 6, is added below. Rows are widened
    // to 64 bits before the product.
    qint64 cells = 0;
    const QTextFrame::iterator end = table->end();
    for (QTextFrame::iterator it = table->begin(); it != end; ++it) {
        const QTextBlock first = it.currentBlock();
        // The iterator also stops at child frames, where the current block is invalid; frames()
        // descends into those.
        if (!first.isValid())
            continue;
        const QTextTableCell cell = table->cellAt(first.position());
        // Passes just the block that opens its cell, so a cell of three paragraphs is counted once
        // and its padding summed once.
        if (!cell.isValid() || cell.firstPosition() != first.position())
            continue;
        ++cells;
        const QTextTableCellFormat cellFormat = cell.format().toTableCellFormat();
        for (qreal value : {cellFormat.topPadding(), cellFormat.leftPadding(), cellFormat.bottomPadding(),
                            cellFormat.rightPadding()})
            length(value);
    }
    // Qt's reading has built the grid of rows times columns already: asking for it is free.
    tableCells += std::max(cells, qint64(table->rows()) * table->columns());
}

void PxQtModel::block(const QTextBlock &textBlock)
{
    ++blocks;
    const QTextBlockFormat format = textBlock.blockFormat();
    for (qreal value : {format.topMargin(), format.bottomMargin(), format.leftMargin(), format.rightMargin(),
                        format.textIndent()})
        length(value);
    blockIndent = std::max(blockIndent, format.indent());
    const int listIndent = textBlock.textList() ? textBlock.textList()->format().indent() : 0;
    listDepth = std::max(listDepth, listIndent);
    // Negative indents count as 0, and 64 bits keep the sum from overflowing. The cap on the next
    // line makes it fit an int again.
    const qint64 levels = qint64(std::max(0, format.indent())) + std::max(0, listIndent);
    indentLevels = int(std::min<qint64>(std::max<qint64>(indentLevels, levels), 1 << 30));
    // Block indent 1 in a list of indent 2, at 40 pixels a level, with left margin 10 and
    // first-line indent -20, gives 120 + 10 + 20 = 150.
    largestIndent = std::max(largestIndent, levels * m_indentWidth + std::fabs(format.leftMargin())
                                                + std::fabs(format.textIndent()));

    const QTextBlockFormat::LineHeightTypes type = QTextBlockFormat::LineHeightTypes(format.lineHeightType());
    const double given = std::fabs(format.lineHeight());
    if (type == QTextBlockFormat::FixedHeight || type == QTextBlockFormat::MinimumHeight
        || type == QTextBlockFormat::LineDistanceHeight)
        largestFixedLine = std::max(largestFixedLine, given);
    else if (type == QTextBlockFormat::ProportionalHeight)
        largestLinePercent = std::max(largestLinePercent, given);
    // The height of a line of characters of font pixels, as the block's line height applies.
    const auto lineOf = [&](double pixels) {
        // A 20 pixel font has a natural line of 24. Fixed 10 makes it 10, minimum 30 makes it 30,
        // a distance of 5 makes it 29 and 150 percent makes it 36; 50 percent leaves 24, as
        // percentages below 100 count as 100.
        const double natural = pixels * LineSpacing;
        switch (type) {
        case QTextBlockFormat::FixedHeight: return given;
        case QTextBlockFormat::MinimumHeight: return std::max(natural, given);
        case QTextBlockFormat::LineDistanceHeight: return natural + given;
        case QTextBlockFormat::ProportionalHeight: return natural * std::max(100.0, given) / 100;
        default: return natural;
        }
    };
    const auto fontOf = [&](const QTextCharFormat &chars) {
        if (chars.hasProperty(QTextFormat::FontPixelSize))
            return double(chars.intProperty(QTextFormat::FontPixelSize));
        if (chars.hasProperty(QTextFormat::FontPointSize))
            return chars.doubleProperty(QTextFormat::FontPointSize) * 96 / 72;
        // An absent adjustment reads as 0, which is the plain default font. With a default of 16,
        // an adjustment of 1 gives 19.2.
        return m_defaultFont * adjustmentScale(chars.intProperty(QTextFormat::FontSizeAdjustment));
    };

    // Where the document's lines may break a word, every character may start a line; else a
    // line starts where Qt's line breaking allows one (after a blank or a line break, between
    // ideographs), at each picture and, to be sure, at each fragment. The block is at most as
    // high as those lines, and at least one line of its own format.
    QTextBoundaryFinder breaks;
    // -1 stands for no further boundary, as the finder itself returns it; where words may break it
    // stays so and the loop below is skipped.
    int nextBreak = -1;
    if (!m_breaksWords) {
        breaks = QTextBoundaryFinder(QTextBoundaryFinder::Line, textBlock.text());
        nextBreak = breaks.toNextBoundary();
    }
    double lines = 0;
    for (QTextBlock::iterator it = textBlock.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        // Fragment positions count from the document's start, the finder's from the block's.
        const int start = fragment.position() - textBlock.position();
        const int end = start + fragment.length();
        qint64 starts = 1;
        while (nextBreak >= 0 && nextBreak < end) {
            // A boundary at the fragment's own start is already in the initial 1. "one two three"
            // as one fragment has breaks at 4 and 8, so 3 starts; the one at 13 waits for the next
            // fragment.
            starts += nextBreak > start ? 1 : 0;
            nextBreak = breaks.toNextBoundary();
        }
        const QTextCharFormat chars = fragment.charFormat();
        const double font = std::fabs(fontOf(chars));
        double line = lineOf(font);
        // Replaces the count only after the loop has moved the finder past this fragment, which
        // keeps it in step for the next one.
        if (m_breaksWords || chars.isImageFormat())
            starts = fragment.length();
        if (chars.isImageFormat()) {
            // Each picture is one character, and neighbours of equal format share a fragment, so
            // its length is the number of pictures.
            pictures += fragment.length();
            const QTextImageFormat image = chars.toImageFormat();
            // Not summed: a picture's height enters the total height through its line instead.
            length(image.width(), false);
            length(image.height(), false);
            line = std::max(line, std::fabs(image.height()));
        }
        // Default and adjusted sizes stay out of largestFont but still count in the line height.
        if (chars.hasProperty(QTextFormat::FontPixelSize) || chars.hasProperty(QTextFormat::FontPointSize))
            largestFont = std::max(largestFont, font);
        largestLine = std::max(largestLine, line);
        characters += fragment.length();
        lines += line * starts;
        // Percentage spacing is no pixel length, so it is passed as 0.
        length(chars.fontLetterSpacingType() == QFont::AbsoluteSpacing ? chars.fontLetterSpacing() : 0, false);
        length(chars.fontWordSpacing(), false);
    }
    // An empty block has no fragments and lines stays 0, yet it still takes up one line of its own
    // font.
    const double own = lineOf(std::fabs(fontOf(textBlock.charFormat())));
    largestLine = std::max(largestLine, own);
    height += std::max(lines, own);
}
