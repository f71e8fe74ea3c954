/*
 * Shortens over-long rows of a formula in place, working on its DOM from the innermost elements
 * outwards. Where an element lays its children out as a row and has too many, the operators that
 * will stand at the edge of a group first get their form written down, and only then are the
 * children moved into new mrow elements. The order matters, because the form is read from an
 * operator's place in the still unsplit row.
 */
#include "qtmmlrowgrouping.h"

#include <QDomDocument>
#include <QSet>
#include <QVector>

namespace {

// Elements whose children the engine lays out as one row.
bool isRow(const QString &name)
{
    static const QSet<QString> rows{
        QStringLiteral("math"),   QStringLiteral("mrow"),    QStringLiteral("msqrt"),
        QStringLiteral("mstyle"), QStringLiteral("merror"),  QStringLiteral("mpadded"),
        QStringLiteral("mphantom"), QStringLiteral("menclose"), QStringLiteral("mtd")};
    return rows.contains(name);
}

QVector<QDomElement> childElements(const QDomElement &parent)
{
    QVector<QDomElement> children;
    for (QDomElement child = parent.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        children.append(child);
    return children;
}

// An operator's form follows from where it stands in its row unless it says it.
void keepForm(QDomElement &op, int index, int count)
{
    const QString form = QStringLiteral("form");
    if (op.tagName() != QLatin1String("mo") || op.hasAttribute(form))
        return;
    if (index == 0)
        op.setAttribute(form, QStringLiteral("prefix"));
    else if (index == count - 1)
        op.setAttribute(form, QStringLiteral("postfix"));
    else
        op.setAttribute(form, QStringLiteral("infix"));
}

// Wraps runs of MaxRowLength children into rows until the row is short enough.
void split(QDomDocument &dom, QDomElement &row)
{
    QVector<QDomElement> children = childElements(row);
    const int count = children.size();
    for (int i = 0; i < count; ++i) {
        const int place = i % QtMmlRowGrouping::MaxRowLength;
        // With 81 children, places 0, 31, 32, 63, 64 and 80 end up at the edge of a group;
        // operators elsewhere keep a neighbour on both sides and need no attribute.
        if (place == 0 || place == QtMmlRowGrouping::MaxRowLength - 1 || i == count - 1)
            keepForm(children[i], i, count);
    }
    // 2201 children become 69 groups, and as that is still more than 32, another pass turns these
    // into 3.
    while (children.size() > QtMmlRowGrouping::MaxRowLength) {
        QVector<QDomElement> groups;
        for (int start = 0; start < children.size(); start += QtMmlRowGrouping::MaxRowLength) {
            QDomElement group = dom.createElement(QStringLiteral("mrow"));
            // The group has to go in while its first child still stands in the row, because
            // appendChild then moves that child out.
            row.insertBefore(group, children.at(start));
            const int end = qMin(start + QtMmlRowGrouping::MaxRowLength, children.size());
            for (int i = start; i < end; ++i)
                group.appendChild(children.at(i));
            groups.append(group);
        }
        children = groups;
    }
}

bool groupBelow(QDomDocument &dom, QDomElement element)
{
    bool changed = false;
    // Taken before this element is split, so the rows that split adds are not walked again.
    const QVector<QDomElement> children = childElements(element);
    for (const QDomElement &child : children)
        changed = groupBelow(dom, child) || changed;
    if (isRow(element.tagName()) && children.size() > QtMmlRowGrouping::MaxRowLength) {
        split(dom, element);
        changed = true;
    }
    return changed;
}

} // namespace

bool QtMmlRowGrouping::group(QDomDocument &dom)
{
    return groupBelow(dom, dom.documentElement());
}
