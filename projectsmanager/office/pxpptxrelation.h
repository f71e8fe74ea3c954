#pragma once

#include <QString>

// One relationship of a presentation part's ".rels" file.
struct PxPptxRelation
{
    QString target; // the Target's file name: everything up to its last "/" removed
    QString id;     // the Id, such as rId2; empty when absent
};
