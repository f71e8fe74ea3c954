#include "pxlinkaddress.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

bool isAsciiLetter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

bool isSchemeChar(QChar c)
{
    return isAsciiLetter(c) || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('+')
        || c == QLatin1Char('-') || c == QLatin1Char('.');
}

bool isMeantScheme(const QString &scheme)
{
    static const QStringList meant = {QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("mailto"),
                                      QStringLiteral("ftp")};
    return meant.contains(scheme);
}

// Controls a browser would keep inside an address: no address a lesson means holds them.
bool holdsControls(const QString &address)
{
    for (const QChar c : address) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return true;
    }
    return false;
}

// Picture data a browser draws and never runs: raster formats only, never SVG or markup.
bool isPictureData(const QString &address)
{
    static const QRegularExpression data(QStringLiteral("^data:image/(png|jpeg|jpg|gif|bmp|webp)[;,]"),
                                         QRegularExpression::CaseInsensitiveOption);
    return data.match(address).hasMatch();
}

// A relative address names a file of the package when it starts at the page's folder and
// never climbs above it (a browser takes "\" for "/" and "%2e" for "." in web addresses).
bool staysInPackage(const QString &address)
{
    if (address.startsWith(QLatin1Char('/')) || address.startsWith(QLatin1Char('\\')))
        return false;
    static const QRegularExpression pathEnd(QStringLiteral("[?#]"));
    const int end = address.indexOf(pathEnd);
    const QString path = end < 0 ? address : address.left(end);
    static const QRegularExpression separators(QStringLiteral("[/\\\\]"));
    int depth = 0;
    for (QString segment : path.split(separators)) {
        segment.replace(QLatin1String("%2e"), QLatin1String("."), Qt::CaseInsensitive);
        if (segment == QLatin1String("..")) {
            if (--depth < 0)
                return false;
        } else if (!segment.isEmpty() && segment != QLatin1String(".")) {
            ++depth;
        }
    }
    return true;
}

} // namespace

QString PxLinkAddress::browserReading(const QString &address)
{
    int start = 0;
    int end = address.size();
    while (start < end && address.at(start).unicode() <= 0x20)
        ++start;
    while (end > start && address.at(end - 1).unicode() <= 0x20)
        --end;
    QString reading = address.mid(start, end - start);
    reading.remove(QLatin1Char('\t')).remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
    return reading;
}

QString PxLinkAddress::scheme(const QString &address)
{
    const QString reading = browserReading(address);
    if (reading.isEmpty() || !isAsciiLetter(reading.at(0)))
        return QString();
    for (int i = 1; i < reading.size(); ++i) {
        const QChar c = reading.at(i);
        if (c == QLatin1Char(':'))
            return reading.left(i).toLower();
        if (!isSchemeChar(c))
            return QString();
    }
    return QString();
}

QString PxLinkAddress::forPackage(const QString &address, Use use)
{
    const QString reading = browserReading(address);
    if (reading.isEmpty() || holdsControls(reading))
        return QString();
    const QString found = scheme(reading);
    if (found.isEmpty())
        return staysInPackage(reading) ? reading : QString();
    if (isMeantScheme(found) || (use == Picture && isPictureData(reading)))
        return reading;
    return QString();
}

QUrl PxLinkAddress::forOpening(const QString &address)
{
    const QString reading = browserReading(address);
    const QString found = scheme(reading);
    if (holdsControls(reading) || !isMeantScheme(found))
        return QUrl();
    // Qt reads the address on its own: it is opened only when Qt finds the same scheme.
    const QUrl url(reading, QUrl::TolerantMode);
    return url.isValid() && url.scheme().toLower() == found ? url : QUrl();
}
