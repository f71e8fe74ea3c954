#pragma once

class QDomDocument;

// The engine appends each child by walking its parent's list of children to its
// end, and measures a row's stretchy operators against the whole row, so its cost
// grows with the square of a row's length. Rows longer than a few dozen children
// are split into nested rows before the engine sees them; an operator that then
// starts or ends a nested row keeps the form its place in the long row gave it.
class QtMmlRowGrouping
{
public:
    // Children of one row the engine is given at most.
    static const int MaxRowLength = 32;

    // Splits every long row of dom; true when anything changed.
    static bool group(QDomDocument &dom);
};
