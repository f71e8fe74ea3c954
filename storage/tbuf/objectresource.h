#pragma once

#include "objectarray.h"

// An ObjectArray kept sorted by a key, with the comparator (key against element)
// that searches it.
template<class K, class T>
class ObjectResource : public ObjectArray<T>
{
public:
    typedef int (*KEY_COMPARATOR)(K *key, T *element, void *arg);

    ObjectResource(int reserve, int increment, KEY_COMPARATOR comparator, int owns = 1)
        : ObjectArray<T>(reserve, increment, owns), comparator(comparator)
    {
    }

    KEY_COMPARATOR comparator;
};
