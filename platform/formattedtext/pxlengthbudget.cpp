#include "pxlengthbudget.h"

#include <cmath>
#include "pxtextshape.h"

PxLengthBudget::PxLengthBudget()
    : m_left(PxTextShape::MaxTotalLength)
{
}

double PxLengthBudget::cut(double value, double pixelsPer, double bound, double weight, bool counted)
{
    if (std::isnan(value))
        return 0;
    double allowed = bound / pixelsPer;
    if (counted)
        allowed = std::min(allowed, std::max(0.0, m_left / weight) / pixelsPer);
    double kept = value;
    if (!(std::fabs(value) <= allowed)) {
        m_cut = true;
        kept = value < 0 ? -allowed : allowed;
    }
    if (counted)
        m_left -= std::fabs(kept) * pixelsPer * weight;
    return kept;
}

QString PxLengthBudget::written(double value)
{
    QString text = QString::number(value, 'f', 4);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}
