#pragma once

#include <QString>
#include <functional>

// Runs a piece of a test in a child process of its own, so that a crash or a
// hang fails that piece, with what happened, instead of ending the whole test
// program or keeping it waiting.
class PxIsolatedRun
{
public:
    // True when work returned true in the child within timeoutMs of CPU time
    // (and six times that by the clock, less the time the machine kept it waiting
    // for a processor); otherwise outcome (when given) says how
    // the child ended.
    static bool succeeds(const std::function<bool()> &work, int timeoutMs = 20000, QString *outcome = nullptr);
};
