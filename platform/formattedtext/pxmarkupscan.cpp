/*
 * Forward searches over a view of the markup that give back offsets into it, so that a reader can
 * go on from the place returned. A search for an end that finds none gives the end of the view,
 * which lets a caller's loop finish on unclosed markup.
 */
#include "pxmarkupscan.h"

int PxMarkupScan::after(QStringView in, QLatin1String what, int from)
{
    const int found = int(in.indexOf(what, from));
    return found < 0 ? int(in.size()) : found + what.size();
}

bool PxMarkupScan::isComment(QStringView in, int from)
{
    return in.mid(from).startsWith(QLatin1String("<!--"));
}

int PxMarkupScan::commentEnd(QStringView in, int from)
{
    // The four characters of "<!--" are stepped over first, so that "<!-->" is not closed by its
    // own dashes.
    return after(in, QLatin1String("-->"), from + 4);
}

int PxMarkupScan::rawTextEnd(QStringView in, int from, QStringView name)
{
    const QString close = QLatin1String("</") + name.toString();
    const int end = int(in.indexOf(close, from, Qt::CaseInsensitive));
    return end < 0 ? int(in.size()) : end;
}

int PxMarkupScan::skipSpace(QStringView in, int at)
{
    while (at < in.size() && in.at(at).isSpace())
        ++at;
    return at;
}

bool PxMarkupScan::value(QStringView in, int *at, Value *value)
{
    int i = skipSpace(in, *at);
    *at = i;
    if (i >= in.size() || in.at(i) != QLatin1Char('='))
        return false;
    i = skipSpace(in, i + 1);
    if (i < in.size() && (in.at(i) == QLatin1Char('"') || in.at(i) == QLatin1Char('\''))) {
        const int close = int(in.indexOf(in.at(i), i + 1));
        value->from = i + 1;
        value->to = close < 0 ? int(in.size()) : close;
        value->next = close < 0 ? int(in.size()) : close + 1;
    } else {
        value->from = i;
        // A '/' does not end an unquoted value: in href=a/> the value is "a/".
        while (i < in.size() && !in.at(i).isSpace() && in.at(i) != QLatin1Char('>'))
            ++i;
        value->to = i;
        value->next = i;
    }
    *at = value->next;
    return true;
}
