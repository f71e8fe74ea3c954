#pragma once

#include <QString>
#include <QtGlobal>
#include "pxformattedtextlib_export.h"

class QTextBlock;
class QTextDocument;
class QTextFrame;
class QTextFrameFormat;
class QTextTable;

// What Qt builds of a text, read from its document model without laying it out, as Qt's
// layout will apply it: tables inside tables, cells (each table's rows times columns),
// list levels, pictures, every length of the block, frame, table, cell, character and
// picture formats and their sum, font sizes, line heights with their type, indents, and a
// height no arrangement of the text escapes at any width: a line at each character where the
// document's lines may break a word (a text editor's), else at each place Qt's line breaking
// may start one. Reading it walks each frame, block and
// fragment once: its work is linear in the document.
class PXFORMATTEDTEXTLIB_EXPORT PxQtModel
{
public:
    // Qt's layout never ends once a text grows about 16 million pixels high (its lengths are
    // fixed-point numbers); the height bound below keeps every text within, lines of fonts
    // a quarter higher than counted too. 8 million pixels lay out in 80 ms.
    static constexpr double MaxHeight = 12000000;
    // A natural line, in font sizes: ascent, descent and leading of a common font.
    static constexpr double LineSpacing = 1.2;

    int tableDepth = 0;
    qint64 tableCells = 0;
    int listDepth = 0;
    int pictures = 0;
    int blocks = 0;
    qint64 characters = 0;
    double largestLength = 0;      // pixels
    double largestFont = 0;        // pixels, of the sizes a text gives
    double largestFixedLine = 0;   // pixels: fixed, minimum and line-distance heights
    double largestLinePercent = 0;
    double largestLine = 0;        // pixels: the highest line as Qt applies its height
    double lengthSum = 0;          // of every length above, each counted once
    int blockIndent = 0;           // indent levels of a block
    int indentLevels = 0;          // of a block and its list together
    double largestIndent = 0;      // pixels: a block's levels, left margin and first-line indent together
    double height = 0;             // pixels: a line at every place one may start, with every length
    QString plain;

    // The model of html as Qt reads it into a document of its own, never laid out.
    static PxQtModel of(const QString &html);
    static PxQtModel of(const QTextDocument &document);

    // Each bound of the text shape rule, held by this model; empty when all are, else the
    // first broken. fontBound: the largest font size or fixed line height it kept.
    QString brokenBound(double fontBound) const;
    // Each bound a text is laid out within (the gate's): the rule's, and the highest line,
    // indents together and the height no arrangement escapes.
    QString brokenBound() const;

    // How deep the elements of markup written by the shape rule nest: an end tag closes the
    // nearest open element of its name and all that element holds; a bare cell or row nests
    // in the table (and row) Qt makes for it.
    static int writtenDepth(const QString &markup);

private:
    void length(double value, bool summed = true);
    void frameLengths(const QTextFrameFormat &format);
    void frames(QTextFrame *frame, int depth);
    void table(QTextTable *table);
    void block(const QTextBlock &textBlock);

    double m_defaultFont = 16;  // pixels
    double m_indentWidth = 40;  // pixels an indent level
    bool m_breaksWords = false; // the document's lines may break within a word
};
