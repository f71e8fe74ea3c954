#pragma once

#include <QString>
#include <QtGlobal>
#include "pxformattedtextlib_export.h"

// What Qt's reading of a markup costs, counted from the markup's pieces before Qt reads it.
// Qt's HTML reader grows faster than the markup in three ways: it walks the stack of open
// elements for each element (elements nested thousands deep take it seconds), it makes
// every cell a row's column spans cover (a span is cut to 20,480 columns, but 200 rows of
// it are four million cells), and it tries every rule of a text's style sheets on every
// element. The shape rule writes none of these beyond its bounds; a markup found beyond
// them all the same is never given to Qt, and is shown as its words. One pass of the
// tokenizer: linear in the markup.
class PXFORMATTEDTEXTLIB_EXPORT PxParseBound
{
public:
    // Twice what the shape rule lets through, so that a rule's count that differs a little
    // from this one never turns a text it wrote into words.
    static constexpr int MaxDepth = 200;
    static constexpr qint64 MaxCells = 40000;
    static constexpr double MaxStyleMatches = 1000000;
    // Qt cuts a cell's column span to this many columns.
    static constexpr int MaxColumnSpan = 20480;

    int depth = 0;            // elements open at once, as written (implied tables and rows too)
    qint64 cells = 0;         // of every table: its rows times its widest row
    double styleMatches = 0;  // selectors of its sheets times its elements
    QString plain;            // its text, a line for each block, as its words may be shown

    static PxParseBound of(const QString &markup);
    // Which bound the markup is beyond; empty when Qt may read it.
    QString brokenBound() const;
};
