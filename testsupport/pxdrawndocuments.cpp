/*
 * Draws rich-text documents into images and lists their links and pictures, so that two documents
 * can be compared by their results. draw makes one image a width through drawn, then collects the
 * names through namesOf. difference takes two such results and describes the first mismatch,
 * checking images before widths and widths before names.
 */
#include "pxdrawndocuments.h"

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QtMath>

namespace {
// The number of pixels in which a and b of one size differ.
int differentPixels(const QImage &a, const QImage &b)
{
    // Both images must have the same size, since a's bounds are used to read b. Reading rows as
    // QRgb relies on the 32-bit format that drawn gives them.
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        const QRgb *s = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const QRgb *t = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            count += s[x] != t[x];
    }
    return count;
}
}

QImage PxDrawnDocuments::drawn(QTextDocument *document, qreal width)
{
    const qreal before = document->textWidth();
    // An editor that shows the document is not told: it would set its own width again.
    const QSignalBlocker quiet(document->documentLayout());
    document->setTextWidth(width);
    // Read only after the width is set, because line wrapping decides the height. Rounding up
    // keeps a partial last row: 120.2 becomes 121.
    const QSizeF size = document->size();
    QImage image(qCeil(size.width()), qCeil(size.height()), QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        // The painter lives in its own block so that it has finished with the image before the
        // image is returned.
        QPainter painter(&image);
        QAbstractTextDocumentLayout::PaintContext context;
        context.palette = QGuiApplication::palette();
        // Text with no colour of its own takes this one; a light text colour from the
        // application's palette would vanish on white.
        context.palette.setColor(QPalette::Text, Qt::black);
        document->documentLayout()->draw(&painter, context);
    }
    document->setTextWidth(before);
    return image;
}

QStringList PxDrawnDocuments::namesOf(const QTextDocument *document)
{
    QStringList names;
    QString link;
    QString linked;
    const auto endLink = [&] {
        // Both values go into one arg call, so a "%20" in the address is not taken for a place
        // marker. Clearing link makes it null again, which means no link is open.
        if (!link.isNull())
            names << QStringLiteral("link %1: \"%2\"").arg(link, linked);
        link.clear();
        linked.clear();
    };
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            const QString href = format.isAnchor() ? format.anchorHref() : QString();
            // A link with a bold word in it comes as several fragments; those with the same
            // address in a row are gathered into one entry.
            if (href != link || href.isNull())
                endLink();
            if (!href.isNull()) {
                link = href;
                linked += fragment.text();
            }
            // A picture inside a link is listed before that link, which is added only when it
            // ends.
            if (format.isImageFormat())
                names << QStringLiteral("picture ") + format.toImageFormat().name();
        }
        // A link running over two paragraphs gives one entry for each.
        endLink();
    }
    return names;
}

PxDrawnDocuments::Drawing PxDrawnDocuments::draw(QTextDocument *document, const QVector<qreal> &widths)
{
    Drawing drawing;
    drawing.widths = widths;
    for (const qreal width : widths)
        drawing.images << drawn(document, width);
    drawing.names = namesOf(document);
    return drawing;
}

QString PxDrawnDocuments::difference(const Drawing &a, const Drawing &b)
{
    for (int i = 0; i < qMin(a.images.size(), b.images.size()); ++i) {
        const QImage &s = a.images.at(i);
        const QImage &t = b.images.at(i);
        const qreal width = a.widths.at(i);
        if (s.size() != t.size())
            return QStringLiteral("drawn %1 pixels wide: %2 by %3 and %4 by %5 pixels")
                .arg(width).arg(s.width()).arg(s.height()).arg(t.width()).arg(t.height());
        const int pixels = differentPixels(s, t);
        if (pixels > 0)
            return QStringLiteral("drawn %1 pixels wide: %2 pixels differ").arg(width).arg(pixels);
    }
    if (a.widths != b.widths)
        return QStringLiteral("drawn at other widths");
    // Going to the longer list finds extra names too: "picture x" against an empty list gives
    // "picture x and nothing".
    for (int i = 0; i < qMax(a.names.size(), b.names.size()); ++i) {
        if (a.names.value(i) != b.names.value(i))
            return QStringLiteral("%1 and %2").arg(a.names.value(i, QStringLiteral("nothing")),
                                                 b.names.value(i, QStringLiteral("nothing")));
    }
    return QString();
}
