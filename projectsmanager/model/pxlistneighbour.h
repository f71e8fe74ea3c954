#pragma once

#include <QList>

// The entry step places after (or, negative, before) item in list; null when item is
// null, absent, or the step leaves the list.
template <typename T>
T *pxListNeighbour(const QList<T *> &list, const T *item, int step)
{
    const int index = item ? list.indexOf(const_cast<T *>(item)) : -1;
    if (index < 0 || index + step < 0 || index + step >= list.size())
        return nullptr;
    return list.at(index + step);
}
