#pragma once

#include <QString>

// One relationship of the main document part: the bare file name it points at and its id.
struct PxDocxRelation
{
    QString target; // the Target attribute after its last "/"; whole when it has none
    QString id;
};
