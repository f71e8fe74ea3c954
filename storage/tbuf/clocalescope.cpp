/*
 * Creates one shared C locale on first use; each scope switches its thread to it and back.
 */
#include "clocalescope.h"

locale_t CNumericLocale()
{
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return c;
}

CLocaleScope::CLocaleScope()
    : m_previous(locale_t(0))
{
    if (const locale_t c = CNumericLocale())
        m_previous = uselocale(c);
}

CLocaleScope::~CLocaleScope()
{
    // Null when newlocale failed and the thread was not switched.
    if (m_previous)
        uselocale(m_previous);
}
