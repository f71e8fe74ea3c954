/*
 * Scans text by character class: skipping filler and comments, copying up to a stop character, and
 * taking lines, names and zero-terminated strings. The templates work on 8-bit or 16-bit units and
 * return an end index in units, which the members turn into a byte position and a status. Results
 * replace what the output buffer held, and the position moves to the end of what was taken.
 */
#include "bufstream.h"

#include <algorithm>
#include <cstring>
#include "textparsers.h"

namespace {

enum {
    EAT_SPACE = 1,
    EAT_LINE_ENDS = 2,
    EAT_PUNCTUATION = 4,
    EAT_TAB = 8,
    EAT_NO_COMMENTS = 0x20,
};

// Null stops match nothing, and zero ends the list, so it cannot be a stop itself.
bool isStop(unsigned c, const char *stops)
{
    for (; stops && *stops; ++stops) {
        if (static_cast<unsigned char>(*stops) == c)
            return true;
    }
    return false;
}

bool isStop(unsigned c, const char16_t *stops)
{
    for (; stops && *stops; ++stops) {
        if (*stops == c)
            return true;
    }
    return false;
}

bool isSkippable(unsigned c, int mask)
{
    if (c == ' ')
        return mask & EAT_SPACE;
    if (c == '\r' || c == '\n')
        return mask & EAT_LINE_ENDS;
    // strchr would match 0 with the list's terminator, and it narrows its argument to char, so the
    // unit 0x128 would pass for an opening parenthesis (0x28); both are kept out.
    if (c != 0 && c < 0x80 && std::strchr("\"'(),-.:;[]{}", int(c)))
        return mask & EAT_PUNCTUATION;
    if (c == '\t')
        return mask & EAT_TAB;
    // The four class bits add up to 15, so this needs a higher bit as well: mask 31 skips letters
    // and other characters but stops at digits.
    return (mask & ~EAT_NO_COMMENTS) > 30 && !IsDecimalDigit(c);
}

// Index just after the first a-b pair at or after i, or units when there is none.
template<class Unit>
size_t pastPair(const Unit *text, size_t units, size_t i, unsigned a, unsigned b)
{
    for (; i + 1 < units; ++i) {
        if (TextUnit(text, units, i) == a && TextUnit(text, units, i + 1) == b)
            return i + 2;
    }
    return units;
}

// Where the skipping of eat() ends, from unit `start` of a text of `units` units.
template<class Unit, class Stops>
size_t eatenEnd(const Unit *text, size_t units, size_t start, int mask, const Stops *stops)
{
    size_t i = start;
    while (i < units) {
        const unsigned c = TextUnit(text, units, i);
        // Stops are tested first, so a slash among them ends the skipping even where a comment
        // begins.
        if (isStop(c, stops))
            break;
        if (c == '/') {
            if (mask & EAT_NO_COMMENTS)
                break;
            const unsigned next = TextUnit(text, units, i + 1);
            if (next == '*' || next == '/') {
                // A line comment ends only at CR LF, and an unclosed comment of either kind runs
                // to the end of the text.
                i = next == '*' ? pastPair(text, units, i, '*', '/') : pastPair(text, units, i, '\r', '\n');
                continue;
            }
            ++i;
            continue;
        }
        if (!isSkippable(c, mask))
            break;
        ++i;
    }
    // A skipped minus sign in front of a digit belongs to the number that follows.
    if (i < units && i > start && IsDecimalDigit(TextUnit(text, units, i)) && TextUnit(text, units, i - 1) == '-')
        --i;
    return i;
}

template<class Unit>
size_t untilStop(const Unit *text, size_t units, size_t start, const Unit *stops)
{
    size_t i = start;
    while (i < units && !isStop(TextUnit(text, units, i), stops))
        ++i;
    return i;
}

} // namespace

int BufStream::eat(int mask, char *stops, char *)
{
    if (pos < 0 || pos >= count)
        return BS_END;
    const size_t end = eatenEnd(data, size_t(count), size_t(pos), mask, stops);
    if (end == size_t(pos))
        return BS_NOTHING;
    pos = int(end);
    return BS_OK;
}

int BufStream::eat(int mask, char16_t *stops, char16_t *)
{
    const char16_t *text = wstart();
    size_t units = size_t(wlen());
    // An odd position is rounded down to a whole unit: 7 becomes unit 3, which is byte 6.
    const size_t start = pos < 0 ? 0 : size_t(pos) / 2;
    if (start + 1 >= units) {
        pos = int(start * 2);
        return BS_NOTHING;
    }
    // A zero unit ends the text.
    for (size_t i = start; i < units; ++i) {
        if (TextUnit(text, units, i) == 0) {
            units = i;
            break;
        }
    }
    const size_t end = eatenEnd(text, units, start, mask, stops);
    if (end == start)
        return BS_NOTHING;
    pos = int(end * 2);
    return BS_OK;
}

// The stop character stays unread: on ab;c with the semicolon as stop, the first call gives ab,
// and the next gives BS_NOTHING and an empty out until the caller steps over it. A null out just
// moves the position.
int BufStream::get_until(Buffer<char> *out, char *stops)
{
    if (pos < 0 || pos >= count)
        return BS_END;
    const size_t end = untilStop(data, size_t(count), size_t(pos), stops);
    const int n = int(end) - pos;
    if (out)
        out->Replace(0, int(out->count), data + pos, n);
    pos = int(end);
    return n ? BS_OK : BS_NOTHING;
}

int BufStream::get_until(Buffer<char16_t> *out, char16_t *stops)
{
    const size_t units = size_t(wlen());
    // A negative position counts as the end here, while the wide eat starts it at 0.
    const size_t start = pos < 0 ? units : size_t(pos) / 2;
    if (start >= units)
        return BS_END;
    const size_t end = untilStop(wstart(), units, start, stops);
    const int n = int(end - start);
    if (out)
        out->Replace(0, int(out->count), wstart() + start, n);
    pos = int(2 * end);
    return n ? BS_OK : BS_NOTHING;
}

// The end of the line at the position: just after its CR (and an LF right after
// it), or -1 when no CR follows.
int BufStream::lineEnd(int *end) const
{
    const int cr = iGetMatchInArray(data, 1, pos, 1, "\r", 1, 0, int(count));
    if (cr < 0) {
        *end = int(count);
        return 0;
    }
    *end = cr + 1;
    if (*end < count && data[*end] == '\n')
        ++*end;
    return 1;
}

// The line keeps its CR and LF. A last line without CR is taken whole with BS_OK, where next_line
// gives BS_END and stays put.
int BufStream::get_line(Buffer<char> &line)
{
    if (pos < 0 || pos >= count)
        return BS_END;
    int end;
    lineEnd(&end);
    line.Replace(0, int(line.count), data + pos, end - pos);
    pos = end;
    return BS_OK;
}

int BufStream::next_line()
{
    if (pos < 0 || pos >= count)
        return BS_END;
    int end;
    if (!lineEnd(&end))
        return BS_END;
    pos = end;
    return BS_OK;
}

// The first character must be a letter or an underscore, and digits may follow: x1+2 gives x1, and
// 7a gives BS_NOTHING.
int BufStream::get_name(Buffer<char> *out)
{
    if (pos < 0 || pos >= count)
        return BS_END;
    auto at = [&](int64_t i) { return TextUnit(data, size_t(count), size_t(i)); };
    if (!IsLetter(at(pos)) && at(pos) != '_')
        return BS_NOTHING;
    int end = pos + 1;
    while (IsLetter(at(end)) || IsDecimalDigit(at(end)) || at(end) == '_')
        ++end;
    if (out)
        out->Replace(0, int(out->count), data + pos, end - pos);
    pos = end;
    return BS_OK;
}

int BufStream::get_string(Buffer<char> &s)
{
    const int left = remaining();
    if (!left) {
        s.Replace(0, int(s.count), nullptr, 0);
        return BS_NOTHING;
    }
    // For ab and two zero bytes, the first zero is at 2 and taken is 4, so s receives the
    // terminator too. Without one the rest is taken and BS_NOTHING returned.
    const char *zero = static_cast<const char *>(std::memchr(cur(), 0, size_t(left)));
    // The string ends in two zero bytes; only those that exist are taken.
    const int taken = zero ? std::min(int(zero - cur()) + 2, left) : left;
    s.Replace(0, int(s.count), cur(), taken);
    pos += taken;
    return zero ? BS_OK : BS_NOTHING;
}

int BufStream::get_string(Buffer<char16_t> &s)
{
    const int left = remaining();
    if (!left) {
        s.Replace(0, int(s.count), nullptr, 0);
        return BS_NOTHING;
    }
    const size_t units = size_t(left / 2);
    size_t zero = 0;
    while (zero < units && TextUnit(wcur(), units, zero) != 0)
        ++zero;
    const bool terminated = zero < units;
    const int taken = int(terminated ? zero + 1 : units);
    s.Replace(0, int(s.count), wcur(), taken);
    // Without a terminator the position goes to count, which also passes a last odd byte that
    // forms no unit.
    pos = terminated ? pos + 2 * taken : int(count);
    return terminated ? BS_OK : BS_NOTHING;
}
