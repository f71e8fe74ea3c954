/*
 * Builds and measures lesson pieces for the export tests: one function paints a table's grid into
 * a picture and reads its extent back, the other appends a link through the text item's own
 * cursor.
 */
#include "exportfixtures.h"

#include <QImage>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QTextCursor>
#include <QTextDocument>
#include "items/table/pxgraphicstableitem.h"
#include "items/text/pxgtaphicstextitem.h"
#include "items/text/pxgtaphicstextitemprivate.h"

QRect drawnGrid(PxGraphicsTableItem *table)
{
    const QRect bounds = table->boundingRect().toAlignedRect().adjusted(-8, -8, 8, 8);
    QImage image(bounds.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        // The painter must be destroyed before the pixels are read below.
        QPainter painter(&image);
        painter.translate(-bounds.topLeft());
        QStyleOptionGraphicsItem option;
        static_cast<QGraphicsItem *>(table)->paint(&painter, &option, nullptr); // the grid, not the cells
    }
    QRect covered;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) > 0)
                covered |= QRect(x, y, 1, 1);
        }
    }
    return covered.translated(bounds.topLeft());
}

void appendLink(PxGtaphicsTextItem *item, const QString &text, const QString &href)
{
    // as the editor makes a link: the words selected, then the link set on them
    QTextCursor cursor(item->m_textItem->document());
    cursor.movePosition(QTextCursor::End);
    const int start = cursor.position();
    cursor.insertText(text);
    cursor.setPosition(start, QTextCursor::KeepAnchor);
    item->m_textItem->setTextCursor(cursor);
    item->setHyperlink(href);
    // Moving to the end drops the selection, which insertText would otherwise replace. The blank
    // has a default format, so text added later stays outside the link.
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QStringLiteral(" "), QTextCharFormat());
}
