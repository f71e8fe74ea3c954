/*
 * Walks a document's blocks and fragments to find the widest maximum glyph width among their
 * fonts.
 */
#include "items/text/pxtextmetrics.h"

#include <QFontMetricsF>
#include <QTextBlock>
#include <QTextDocument>

qreal PxTextMetrics::minTextWidth(const QTextDocument *document)
{
    const qreal margins = 2 * document->documentMargin();
    // Starting from the default font gives an empty document a usable width. With a margin of 4
    // and glyph widths of 20 and 32, the result is 8 + 32 = 40.
    qreal widest = margins + QFontMetricsF(document->defaultFont()).maxWidth();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            widest = qMax(widest, margins + QFontMetricsF(fragment.charFormat().font()).maxWidth());
        }
    }
    return widest;
}
