#pragma once

#include <locale.h>

// Internal to the library. Numbers are written and read in the C locale whatever
// locale the application set: a German or Russian locale must not turn "1.5" into "1,5".
locale_t CNumericLocale();

// Switches the calling thread to the C locale for its lifetime (other threads keep theirs).
class CLocaleScope
{
public:
    CLocaleScope();
    ~CLocaleScope();
    CLocaleScope(const CLocaleScope &) = delete;
    CLocaleScope &operator=(const CLocaleScope &) = delete;

private:
    locale_t m_previous;
};
