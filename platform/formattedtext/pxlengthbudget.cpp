/*
 * Keeps two allowances for one text, pixels and selector matches, each lowered by what is
 * admitted. A refusal takes nothing, so something smaller may still fit later. The marks for a cut
 * and for a left-out rule stay set, while leftOut() tells of the last cut() only.
 */
#include "pxlengthbudget.h"

#include <QLocale>

#include <cmath>
#include "pxtextshape.h"

PxLengthBudget::PxLengthBudget()
    : m_left(PxTextShape::MaxTotalLength)
    , m_matchesLeft(PxTextShape::MaxStyleMatches)
{
}

bool PxLengthBudget::admitRule(int selectors, double elements)
{
    // At least one match per selector is charged, even with no elements.
    const double matches = double(selectors) * std::max(1.0, elements);
    if (matches > m_matchesLeft) {
        m_rulesLeftOut = true;
        return false;
    }
    m_matchesLeft -= matches;
    return true;
}

double PxLengthBudget::cut(double value, double pixelsPer, double bound, double weight, bool counted)
{
    m_leftOut = false;
    if (std::isnan(value))
        return 0;
    double allowed = bound / pixelsPer;
    // With bound 100, pixelsPer 2, weight 2 and 60 left, allowed is 15; a value of 10 then takes
    // 40.
    if (counted)
        allowed = std::min(allowed, std::max(0.0, m_left / weight) / pixelsPer);
    if (std::fabs(value) <= allowed) {
        if (counted)
            m_left -= std::fabs(value) * pixelsPer * weight;
        return value;
    }
    m_cut = true;
    m_leftOut = counted;
    return counted ? 0 : value < 0 ? -allowed : allowed;
}

bool PxLengthBudget::admitSum(double pixels)
{
    // Written negated so that NaN is refused too.
    if (!(pixels <= m_left))
        return false;
    m_left -= pixels;
    return true;
}

QString PxLengthBudget::written(double value)
{
    // The shortest form that reads back as the value (Qt reads it so), without an exponent,
    // which a style sheet would read as a unit; a value too small for that, to 12 places.
    QString text = QString::number(value, 'f', QLocale::FloatingPointShortest);
    if (text.size() > 24)
        text = QString::number(value, 'f', 12);
    // Without this return, "100" would lose its zeros below.
    if (!text.contains(QLatin1Char('.')))
        return text == QLatin1String("-0") ? QStringLiteral("0") : text;
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}
