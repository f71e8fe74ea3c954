#pragma once

#include <QString>
#include "pxformattedtextlib_export.h"

// What the lengths of one formatted text may still add up to, and whether one was cut:
// each length read is kept within its own bound and, counted, within what is left of the
// text's total (PxTextShape::MaxTotalLength).
class PXFORMATTEDTEXTLIB_EXPORT PxLengthBudget
{
public:
    PxLengthBudget();

    // value (in units of pixelsPer pixels each) as it may stay: within bound pixels and,
    // counted weight times, within what is left of the total. NaN reads as 0.
    double cut(double value, double pixelsPer, double bound, double weight, bool counted);
    // A number as this rule writes it: a plain decimal, at most four places.
    static QString written(double value);

    double left() const { return m_left; }
    bool wasCut() const { return m_cut; }

private:
    double m_left;
    bool m_cut = false;
};
