/*
 * Translates between UTF-16 units and the single bytes of a code page. Both directions get their
 * table from upperHalf(): values below 0x80 map to themselves, the rest go through 128 entries, or
 * straight across as Latin-1 when the page has no table.
 */
#include "wstrings.h"

namespace PxCodePages {
extern const char16_t kUpper437[128];
extern const char16_t kUpper866[128];
extern const char16_t kUpper1250[128];
extern const char16_t kUpper1251[128];
extern const char16_t kUpper1252[128];
}

namespace {

// The upper half of a code page, or null for Latin-1 (every byte its own unit).
const char16_t* upperHalf(int codePage)
{
    switch (codePage) {
    case 437: return PxCodePages::kUpper437;
    case 866: return PxCodePages::kUpper866;
    case 1250: return PxCodePages::kUpper1250;
    case 1251: return PxCodePages::kUpper1251;
    case 1252: return PxCodePages::kUpper1252;
    default: return nullptr;
    }
}

} // namespace

void ConvertCharByCodePage(char16_t* dst, const char* src, int n, int codePage)
{
    const char16_t* upper = upperHalf(codePage);
    for (int i = 0; i < n; ++i) {
        const unsigned char b = static_cast<unsigned char>(src[i]);
        // Byte 0xCF, for example, reads entry 0x4F of the table.
        dst[i] = (b < 0x80 || !upper) ? char16_t(b) : upper[b - 0x80];
    }
}

char UnitToCodePageByte(char16_t unit, int codePage)
{
    if (unit < 0x80)
        return char(unit);
    const char16_t* upper = upperHalf(codePage);
    // Latin-1 ends at 0xFF, so higher units have no byte.
    if (!upper)
        return unit < 0x100 ? char(unit) : '?';
    for (int i = 0; i < 128; ++i) {
        // 0xFFFD is Unicode's replacement character; skipping it makes that unit end as '?' and
        // not as some table position.
        if (upper[i] == unit && unit != 0xFFFD)
            return char(0x80 + i);
    }
    return '?';
}
