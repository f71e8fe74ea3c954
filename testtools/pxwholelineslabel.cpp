/*
 * Draws a word-wrapped plain text line by line, as far as the label has whole room for its lines,
 * and leaves other texts to the base class. Painting asks drawsItself() which way applies, then
 * layoutLines() breaks the text up for the room textRoom() gives. shownLines() reads the same
 * layout, so for a text drawn here it returns what is painted. Nothing is kept between calls, so a
 * new text, font or size needs no reset.
 */
#include "pxwholelineslabel.h"

#include <QPainter>
#include <QStyle>
#include <QTextLayout>

PxWholeLinesLabel::PxWholeLinesLabel(QWidget *parent)
    : PxTestTextLabel(parent)
{
}

bool PxWholeLinesLabel::drawsItself() const
{
    return wordWrap() && textFormat() == Qt::PlainText && !isFormatted();
}

QRect PxWholeLinesLabel::textRoom() const
{
    const int m = margin();
    return contentsRect().adjusted(m, m, -m, -m);
}

int PxWholeLinesLabel::heightForWidth(int width) const
{
    const int needed = PxTestTextLabel::heightForWidth(width);
    return wordWrap() ? qMin(needed, maximumHeight()) : needed;
}

QStringList PxWholeLinesLabel::shownLines() const
{
    QStringList texts;
    for (const Line &line : layoutLines())
        texts << line.text;
    return texts;
}

QVector<PxWholeLinesLabel::Line> PxWholeLinesLabel::layoutLines() const
{
    const QRect room = textRoom();
    const QString content = text();
    QTextLayout layout(content, font());
    QTextOption option(alignment());
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QVector<Line> lines;
    qreal y = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(room.width());
        if (y + line.height() > room.height()) {
            // No room for this line: the last one shown ends in an ellipsis
            // standing for everything that follows.
            if (!lines.isEmpty()) {
                // Each kept entry has one layout line, so this index is the last kept line. Its
                // text and all that follows are joined over line breaks, and the ellipsis is
                // appended before eliding so that it shows even when the joined text fits.
                const QString rest = content.mid(layout.lineAt(lines.size() - 1).textStart()).simplified();
                lines.last().text = fontMetrics().elidedText(rest + QChar(0x2026), Qt::ElideRight, room.width());
            }
            break;
        }
        QString shown = content.mid(line.textStart(), line.textLength());
        while (shown.endsWith(QLatin1Char('\n')) || shown.endsWith(QChar::LineSeparator))
            shown.chop(1);
        // The direction is the whole paragraph's, so its wrapped lines all share it. In "ab\ncd"
        // the line starting at 3 gets from 3 and to 5, thus "cd". The search is skipped at 0, as a
        // position of -1 would mean the last character.
        const int from = line.textStart() > 0 ? content.lastIndexOf(QLatin1Char('\n'), line.textStart() - 1) + 1 : 0;
        int to = content.indexOf(QLatin1Char('\n'), line.textStart());
        if (to < 0)
            to = content.size();
        lines.append({ shown, y, line.height(), content.mid(from, to - from).isRightToLeft() });
        y += line.height();
    }
    layout.endLayout();
    return lines;
}

void PxWholeLinesLabel::paintEvent(QPaintEvent *event)
{
    if (!drawsItself()) {
        PxTestTextLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    const QRect room = textRoom();
    for (const Line &line : layoutLines()) {
        const Qt::LayoutDirection direction = line.rightToLeft ? Qt::RightToLeft : Qt::LeftToRight;
        // Left becomes right for a right-to-left line, unless Qt::AlignAbsolute is set. The
        // vertical part is dropped, since line.top already places the box.
        const Qt::Alignment horizontal = QStyle::visualAlignment(direction, alignment()) & Qt::AlignHorizontal_Mask;
        const QRectF box(room.left(), room.top() + line.top, room.width(), line.height);
        painter.setLayoutDirection(direction);
        painter.drawText(box, int(horizontal) | Qt::AlignTop | Qt::TextSingleLine, line.text);
    }
}
