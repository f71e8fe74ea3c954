#pragma once

#include <cstddef>
#include "point2.h"

// Internal to the library: the parsers the stream readers use. The N forms read at
// most `units` characters from text and never look further; the plain forms read
// zero-terminated text. Status: 0 read, 1 nothing to read, 2 out of range.

int ParseInteger(char *text, char **end, unsigned int *value);
int ParseIntegerW(char16_t *text, char16_t **end, unsigned int *value);
int ParsePoint(char *text, char **end, point2<int> *p);
int ParsePointW(char16_t *text, char16_t **end, point2<int> *p);

struct PARSED_INTEGER
{
    int status;
    size_t end;         // characters consumed from the start of the text
    unsigned int value; // two's complement after a "-"
    long long signedValue;
};

PARSED_INTEGER ParseIntegerN(const char *text, size_t units);
PARSED_INTEGER ParseIntegerWN(const char16_t *text, size_t units);
int ParsePointN(const char *text, size_t units, size_t *end, point2<int> *p);
int ParsePointWN(const char16_t *text, size_t units, size_t *end, point2<int> *p);
int AtoTN(const char *text, size_t units, size_t *end, double &value);
int AtoTWN(const char16_t *text, size_t units, size_t *end, double &value);

// One character of text, or 0 past its end; 16-bit text may sit at an odd address.
inline unsigned TextUnit(const char *text, size_t units, size_t i)
{
    return i < units ? static_cast<unsigned char>(text[i]) : 0u;
}
unsigned TextUnit(const char16_t *text, size_t units, size_t i);

inline bool IsDecimalDigit(unsigned c)
{
    return c >= '0' && c <= '9';
}
inline bool IsLetter(unsigned c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
