#pragma once

#include <cstring>

#include "wstrings.h"
#include "pxprojects_strings_export.h"

class IndifferentBuffer;

// A wide string owned as one zero-terminated UTF-16 array; callers read str
// directly. Not copyable: nothing in the storage libraries copies one.
class PXPROJECTS_STRINGS_EXPORT WString
{
public:
    WString() : str(nullptr) {}
    explicit WString(const char16_t* s) : str(String(s)) {}
    WString(const char16_t* s, int n) : str(StringN(s, n)) {}
    explicit WString(const char* s) : str(s ? ASCII_StringN(s, int(std::strlen(s))) : nullptr) {}
    WString(const char* s, int n) : str(ASCII_StringN(s, n)) {}
    WString(const char* s, int n, int codePage) : str(new char16_t[n + 1])
    {
        ConvertCharByCodePage(str, s, n, codePage);
        str[n] = 0;
    }
    explicit WString(IndifferentBuffer* b) : str(StringFromBuffer(b)) {}
    ~WString() { delete[] str; }

    WString(const WString&) = delete;
    WString& operator=(const WString&) = delete;

    char16_t* str;
};
