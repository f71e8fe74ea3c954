#include "pxqtmodel.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextImageFormat>
#include <QTextList>
#include <QTextTable>
#include <algorithm>
#include <cmath>

#include "pxmarkuptokenizer.h"
#include "pxtextshape.h"

PxQtModel PxQtModel::of(const QString &html)
{
    QTextDocument document;
    document.setHtml(html);
    return of(document);
}

PxQtModel PxQtModel::of(const QTextDocument &document)
{
    PxQtModel model;
    model.frames(document.rootFrame(), 0);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        model.block(block);
    model.plain = document.toPlainText();
    return model;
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
    if (blockIndent > PxTextShape::MaxLength / 40 || listDepth > PxTextShape::MaxElementDepth)
        return QStringLiteral("indent %1, lists %2").arg(blockIndent).arg(listDepth);
    if (!(lengthSum <= PxTextShape::MaxTotalLength * 1.0001 + blocks * 4 * 60))
        return QStringLiteral("lengths together %1").arg(lengthSum);
    return QString();
}

int PxQtModel::writtenDepth(const QString &markup)
{
    int depth = 0;
    int deepest = 0;
    for (const PxMarkupTokenizer::Token &token : PxMarkupTokenizer::tokens(markup)) {
        if (token.kind == PxMarkupTokenizer::Token::StartTag && !PxMarkupTokenizer::isVoid(token.name)
            && !token.selfClosing)
            deepest = std::max(deepest, ++depth);
        else if (token.kind == PxMarkupTokenizer::Token::EndTag)
            --depth;
    }
    return deepest;
}

void PxQtModel::length(double value, bool summed)
{
    const double pixels = std::fabs(value);
    largestLength = std::max(largestLength, pixels);
    if (summed)
        lengthSum += pixels;
}

void PxQtModel::frameLengths(const QTextFrameFormat &format)
{
    for (qreal value : {format.border(), format.topMargin(), format.bottomMargin(), format.leftMargin(),
                        format.rightMargin(), format.padding()})
        length(value);
    for (const QTextLength &size : {format.width(), format.height()}) {
        if (size.type() == QTextLength::FixedLength)
            length(size.rawValue());
        else if (size.type() == QTextLength::PercentageLength && size.rawValue() > PxTextShape::MaxPercent)
            largestLength = std::max(largestLength, 1e99);
    }
}

void PxQtModel::frames(QTextFrame *frame, int depth)
{
    for (QTextFrame *child : frame->childFrames()) {
        int childDepth = depth;
        frameLengths(child->frameFormat());
        if (auto *table = qobject_cast<QTextTable *>(child)) {
            childDepth = depth + 1;
            tableDepth = std::max(tableDepth, childDepth);
            tableCells += qint64(table->rows()) * table->columns();
            const QTextTableFormat format = table->format();
            length(format.cellPadding());
            length(format.cellSpacing());
            for (int row = 0; row < table->rows(); ++row) {
                for (int column = 0; column < table->columns(); ++column) {
                    const QTextTableCell cell = table->cellAt(row, column);
                    if (cell.row() != row || cell.column() != column)
                        continue;
                    const QTextTableCellFormat cellFormat = cell.format().toTableCellFormat();
                    for (qreal value : {cellFormat.topPadding(), cellFormat.leftPadding(),
                                        cellFormat.bottomPadding(), cellFormat.rightPadding()})
                        length(value);
                }
            }
        }
        frames(child, childDepth);
    }
}

void PxQtModel::block(const QTextBlock &textBlock)
{
    ++blocks;
    const QTextBlockFormat format = textBlock.blockFormat();
    for (qreal value : {format.topMargin(), format.bottomMargin(), format.leftMargin(), format.rightMargin(),
                        format.textIndent()})
        length(value);
    blockIndent = std::max(blockIndent, format.indent());
    if (format.lineHeightType() == QTextBlockFormat::FixedHeight
        || format.lineHeightType() == QTextBlockFormat::MinimumHeight
        || format.lineHeightType() == QTextBlockFormat::LineDistanceHeight)
        largestFixedLine = std::max(largestFixedLine, std::fabs(format.lineHeight()));
    else if (format.lineHeightType() == QTextBlockFormat::ProportionalHeight)
        largestLinePercent = std::max(largestLinePercent, std::fabs(format.lineHeight()));
    if (textBlock.textList())
        listDepth = std::max(listDepth, textBlock.textList()->format().indent());
    for (QTextBlock::iterator it = textBlock.begin(); !it.atEnd(); ++it) {
        const QTextCharFormat chars = it.fragment().charFormat();
        if (chars.isImageFormat()) {
            pictures += it.fragment().length();
            const QTextImageFormat image = chars.toImageFormat();
            length(image.width(), false);
            length(image.height(), false);
        }
        largestFont = std::max({largestFont, chars.fontPointSize() * 96 / 72, qreal(chars.font().pixelSize())});
        length(chars.fontLetterSpacingType() == QFont::AbsoluteSpacing ? chars.fontLetterSpacing() : 0, false);
        length(chars.fontWordSpacing(), false);
    }
}
