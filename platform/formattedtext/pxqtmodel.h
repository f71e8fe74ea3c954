#pragma once

#include <QString>
#include <QtGlobal>
#include "pxformattedtextlib_export.h"

class QTextBlock;
class QTextDocument;
class QTextFrame;
class QTextFrameFormat;

// What Qt builds of a text, read from its document model without laying it out: tables
// inside tables, cells (each table's rows times columns), list levels, pictures, every
// length of the block, frame, table, cell, character and picture formats, and their sums.
// Reading it walks each frame, block and fragment once.
class PXFORMATTEDTEXTLIB_EXPORT PxQtModel
{
public:
    int tableDepth = 0;
    qint64 tableCells = 0;
    int listDepth = 0;
    int pictures = 0;
    int blocks = 0;
    double largestLength = 0;    // pixels
    double largestFont = 0;      // pixels
    double largestFixedLine = 0; // pixels
    double largestLinePercent = 0;
    double lengthSum = 0;        // of every length above, each counted once
    int blockIndent = 0;         // indent levels
    QString plain;

    // The model of html as Qt reads it into a document of its own, never laid out.
    static PxQtModel of(const QString &html);
    static PxQtModel of(const QTextDocument &document);

    // Each bound of the text shape rule, held by this model; empty when all are, else the
    // first broken.
    QString brokenBound(double fontBound) const;

    // How deep the elements of markup written by the shape rule nest: each of its elements
    // is closed by its end tag.
    static int writtenDepth(const QString &markup);

private:
    void length(double value, bool summed = true);
    void frameLengths(const QTextFrameFormat &format);
    void frames(QTextFrame *frame, int depth);
    void block(const QTextBlock &textBlock);
};
