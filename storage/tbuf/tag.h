#pragma once

// Internal to the library. What a tagged mapper or id buffer maps: a short array of
// ints. A null tag counts as an empty one.
class TAG
{
public:
    TAG(const int *values, int count);
    ~TAG();
    TAG(const TAG &) = delete;
    TAG &operator=(const TAG &) = delete;

    static TAG *Copy(const TAG *tag); // null stays null
    static int Same(const TAG *a, const TAG *b);
    // 1 when both hold at least length values and the first length are equal.
    static int StartsWith(const TAG *tag, const TAG *prefix, int length);

    int *values; // new[] array, null when empty
    int count;
};
