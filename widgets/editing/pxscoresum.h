#pragma once

#include <QtGlobal>
#include <limits>

// A running total of int scores. It is kept wide and read back within int, so a test
// whose scores add up beyond int shows the largest score rather than a wrapped one.
class PxScoreSum
{
public:
    void add(qint64 value) { m_sum += value; }
    int value() const
    {
        return int(qBound<qint64>(std::numeric_limits<int>::min(), m_sum, std::numeric_limits<int>::max()));
    }

private:
    qint64 m_sum = 0; // int scores of at most 2^31 questions cannot overflow it
};
