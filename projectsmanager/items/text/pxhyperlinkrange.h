#pragma once

#include <QString>

// The run of one hyperlink in a text document: positions of its first character and
// just behind its last; -1, -1 and a null href when there is none.
struct PxHyperlinkRange
{
    int start = -1;
    int end = -1;
    QString href;
};
