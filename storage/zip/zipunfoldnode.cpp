/*
 * Builds a tree of folders and files from separated paths and walks it without recursion.
 * InsertPath descends one component at a time, reusing nodes through findChild and creating them
 * through addChild. Each node keeps the path up to and including itself, and its name points into
 * that buffer. Deleting a node deletes everything below it.
 */
#include "zipunfoldnode.h"

#include <cstring>

namespace {

bool isSeparator(QChar c)
{
    return c == QLatin1Char('/') || c == QLatin1Char('\\');
}

int unitsOf(const QChar* p)
{
    int n = 0;
    while (!p[n].isNull())
        ++n;
    return n;
}

// Units are compared exactly, so names differing only in case are different children. node must be
// a folder.
ZIP_UNFOLD_NODE* findChild(ZIP_UNFOLD_NODE* node, const QChar* name, int n)
{
    for (int i = 0; i < int(node->children->count); ++i) {
        ZIP_UNFOLD_NODE* c = (*node->children)[i];
        if (c->nameLength() == n && std::memcmp(c->name, name, size_t(n) * sizeof(QChar)) == 0)
            return c;
    }
    return nullptr;
}

ZIP_UNFOLD_NODE* addChild(ZIP_UNFOLD_NODE* parent, const QChar* path, int pathLength, int nameLength, bool folder)
{
    auto* node = new ZIP_UNFOLD_NODE;
    node->path->iAppend(const_cast<QChar*>(path), pathLength);
    const QChar zero(0);
    node->path->iAppend(const_cast<QChar*>(&zero), 1);
    node->setNameLength(nameLength);
    if (folder)
        node->children = new Buffer<ZIP_UNFOLD_NODE*>(10, 10);
    parent->children->iAppend(&node, 1);
    return node;
}

} // namespace

ZIP_UNFOLD_NODE::ZIP_UNFOLD_NODE()
    : entry(nullptr), path(new Buffer<QChar>(100, 100)), children(nullptr), name(nullptr), refused(0)
{
}

ZIP_UNFOLD_NODE::~ZIP_UNFOLD_NODE()
{
    if (children) {
        for (int i = 0; i < int(children->count); ++i)
            delete (*children)[i];
        delete children;
    }
    delete path;
}

void ZIP_UNFOLD_NODE::setNameLength(int n)
{
    m_nameLength = n;
    // count includes the closing zero. For "docs/a.txt" it is 11, so total is 10 and n = 5 puts
    // name at the "a".
    const int total = int(path->count) > 0 ? int(path->count) - 1 : 0;
    name = path->items() + (total - n);
}

ZIP_UNFOLD_NODE* InsertPath(ZIP_UNFOLD_NODE* root, const QChar* path, int folder)
{
    if (!root || !root->children || !path)
        return nullptr;
    const int length = unitsOf(path);
    ZIP_UNFOLD_NODE* current = root;
    int start = 0;
    for (int i = 0; i < length; ++i) {
        if (!isSeparator(path[i]))
            continue;
        if (i == start) { // an empty component ("a//b", "/a") joins its neighbours
            start = i + 1;
            continue;
        }
        ZIP_UNFOLD_NODE* next = findChild(current, path + start, i - start);
        // A refusal leaves the tree unchanged: below a newly made folder everything is new, so no
        // clash can follow.
        if (!next)
            next = addChild(current, path, i, i - start, true);
        else if (!next->isFolder())
            return nullptr; // a file of that name is already there
        current = next;
        start = i + 1;
    }
    // The path was empty or ended in a separator: "a/b/" gives the folder b whatever folder says,
    // while "/" never leaves root and gives null.
    if (start == length)
        return current == root ? nullptr : current;
    ZIP_UNFOLD_NODE* found = findChild(current, path + start, length - start);
    if (!found)
        return addChild(current, path, length, length - start, folder != 0);
    return found->isFolder() == (folder != 0) ? found : nullptr;
}

int WalkTree(ZIP_UNFOLD_NODE* root, ZIP_TREE_STEP step, void* context)
{
    Buffer<ZIP_UNFOLD_NODE*> stack(50, 50);
    stack.iAppend(&root, 1);
    while (stack.count > 0) {
        ZIP_UNFOLD_NODE* node = stack[int(stack.count) - 1];
        stack.iDelete(int(stack.count) - 1, 1);
        if (step(node, context))
            return 1;
        if (!node->children)
            continue;
        // Pushed last to first, so the first child is popped next. The step has already run, so it
        // must not delete its node.
        for (int i = int(node->children->count) - 1; i >= 0; --i) {
            ZIP_UNFOLD_NODE* child = (*node->children)[i];
            stack.iAppend(&child, 1);
        }
    }
    return 0;
}
