#pragma once

// Half-open interval of 32-bit integers: first <= v < end.
struct RANGE
{
    int first;
    int end;
};
