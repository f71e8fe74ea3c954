#pragma once

#include <QString>
#include "pxformattedtextlib_export.h"

// What the lengths of one formatted text may still add up to, and whether one was cut:
// each length read is kept within its own bound and, counted, within what is left of the
// text's total (PxTextShape::MaxTotalLength). A counted length (a box's) beyond either is
// left out rather than cut, so that a box padded far beyond a window keeps its words in
// sight; sizes (fonts, lines, percentages) are cut to their bound.
class PXFORMATTEDTEXTLIB_EXPORT PxLengthBudget
{
public:
    PxLengthBudget();

    // value (in units of pixelsPer pixels each) as it may stay: within bound pixels and,
    // counted weight times, within what is left of the total (0 and leftOut() beyond).
    // NaN reads as 0.
    double cut(double value, double pixelsPer, double bound, double weight, bool counted);
    // Whether pixels of lengths Qt applies once more (a block's margins added to those of the
    // blocks it is in) fit what is left of the total; counted when they do.
    bool admitSum(double pixels);
    // Whether the last counted length was left out.
    bool leftOut() const { return m_leftOut; }
    // A number as this rule writes it: a plain decimal, the shortest that reads back as it.
    static QString written(double value);

    double left() const { return m_left; }
    bool wasCut() const { return m_cut; }

    // Whether a style rule of so many selectors, matched against so many elements by Qt's
    // reader, stays within what the text's rules may cost together
    // (PxTextShape::MaxStyleMatches); counted when it does.
    bool admitRule(int selectors, double elements);
    bool rulesLeftOut() const { return m_rulesLeftOut; }

    // The work done on the text's style, counted.
    void count(qint64 steps = 1) { m_steps += steps; }
    qint64 steps() const { return m_steps; }

private:
    double m_left;
    bool m_cut = false;
    bool m_leftOut = false;
    double m_matchesLeft;
    bool m_rulesLeftOut = false;
    qint64 m_steps = 0;
};
