#pragma once

// Steps through a logical tree in pre-order (a node, then the subtrees of its children
// in order) from one node, looking only at the nodes around it: the next node is the
// first child, else the next sibling of the node or of its nearest ancestor that has
// one; the previous node is the last node below the previous sibling, else the parent.
// A step costs the same in a tree of ten nodes as in one of twenty thousand (the
// depth and null children aside).
//
// Node gives: Node *logicParent() const; int logicNodesCount() const;
// Node *logicChildAt(int) const (null children are stepped over); and
// int logicIndexInParent() const (-1 when the parent does not list the node).

template <typename Node>
Node *pxLogicLastBelow(Node *node)
{
    for (;;) {
        Node *last = nullptr;
        for (int i = node->logicNodesCount() - 1; i >= 0 && !last; --i)
            last = node->logicChildAt(i);
        if (!last)
            return node;
        node = last;
    }
}

template <typename Node>
Node *pxLogicNext(Node *node)
{
    for (int i = 0; i < node->logicNodesCount(); ++i) {
        if (Node *child = node->logicChildAt(i))
            return child;
    }
    for (Node *up = node; Node *parent = up->logicParent(); up = parent) {
        const int at = up->logicIndexInParent();
        if (at < 0)
            return nullptr;
        for (int i = at + 1; i < parent->logicNodesCount(); ++i) {
            if (Node *sibling = parent->logicChildAt(i))
                return sibling;
        }
    }
    return nullptr;
}

template <typename Node>
Node *pxLogicPrev(Node *node)
{
    Node *parent = node->logicParent();
    if (!parent)
        return nullptr;
    const int at = node->logicIndexInParent();
    if (at < 0)
        return nullptr;
    for (int i = at - 1; i >= 0; --i) {
        if (Node *sibling = parent->logicChildAt(i))
            return pxLogicLastBelow(sibling);
    }
    return parent;
}
