#pragma once

#include <QString>

// One answer of a simple test question: its wording and 1 when it is right.
struct PxSimpleTestAnswer
{
    QString text;
    int correct = 0;
};
