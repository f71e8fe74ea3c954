#pragma once

#include <QChar>

#include "buffer.h"
#include "pxprojects_zip_export.h"
#include "zipformat.h"

// One node of the tree of entry names: a folder (with children) or a file.
struct PXPROJECTS_ZIP_EXPORT ZIP_UNFOLD_NODE
{
    ZIP_UNFOLD_NODE();
    ~ZIP_UNFOLD_NODE();
    ZIP_UNFOLD_NODE(const ZIP_UNFOLD_NODE&) = delete;
    ZIP_UNFOLD_NODE& operator=(const ZIP_UNFOLD_NODE&) = delete;

    bool isFolder() const { return children != nullptr; }
    int nameLength() const { return m_nameLength; }
    // Points name at the last nameLength units of path (after path changed).
    void setNameLength(int n);

    ZIP_CENTRAL_RECORD* entry;             // extraction only
    Buffer<QChar>* path;                   // zero-terminated; owned
    Buffer<ZIP_UNFOLD_NODE*>* children;    // owned with the nodes; null for a file
    QChar* name;                           // the last component, inside path
    char refused;                          // a folder that may not be written into

private:
    int m_nameLength = 0;
};

// Inserts a path ('\\' or '/' separated); returns its node, or null when the
// path needs a file to be a folder or a folder to be a file, or is empty.
PXPROJECTS_ZIP_EXPORT ZIP_UNFOLD_NODE* InsertPath(ZIP_UNFOLD_NODE* root, const QChar* path, int folder);
// Depth-first pre-order, children in insertion order; a non-zero step stops the walk.
typedef int (*ZIP_TREE_STEP)(ZIP_UNFOLD_NODE* node, void* context);
PXPROJECTS_ZIP_EXPORT int WalkTree(ZIP_UNFOLD_NODE* root, ZIP_TREE_STEP step, void* context);
