#pragma once

// A pair of coordinates; the storage libraries use point2<int> for points and for
// the (start, content start) pair of an open cluster.
template<class T>
struct point2
{
    T x;
    T y;
};
