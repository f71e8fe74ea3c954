#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QObject>
#include <QString>
#include "pxlayouttriallib_export.h"
#include "pxlayouttrialrequest.h"

class QTextDocument;

// Qt's layout of a formatted text tried before a window lays it out: the text is laid out
// and drawn once, at the width it is shown, in a helper process of the programs' own
// (HelperName, next to the program), kept running and reused by the thread that asks. A
// trial past its time (the helper's processor time, so a busy machine doesn't change what
// is shown) or its memory ends the helper, and the next trial starts another; the clock
// limit, well above, only stops a helper that no longer answers. No count of what Qt built
// predicts the cost of its table width negotiation or of its line breaking of a long
// paragraph: it is measured where it can be stopped. Outcomes are kept by the text, its
// width and its settings, so a text shown again isn't tried again.
class PXLAYOUTTRIALLIB_EXPORT PxLayoutTrial
{
    Q_GADGET
    Q_DECLARE_TR_FUNCTIONS(PxLayoutTrial)
public:
    enum Outcome {
        Passed,
        PastTime,      // the helper's processor time ran out
        PastMemory,    // the helper's memory ran out
        Stuck,         // no answer within the clock limit: the helper was killed
        Failed,        // the helper ended otherwise (it crashed)
        HelperMissing, // the helper could not be found or started (problem() says which)
    };
    Q_ENUM(Outcome)

    static constexpr int CpuMilliseconds = 250;
    static constexpr int MemoryMiB = 300; // beyond what the helper holds once started
    static constexpr int ClockMilliseconds = 5000;
    static const char *const HelperName;

    // How markup, shown by document (its defaults where null) at width (-1: unwrapped),
    // fares; the same text tried before is not tried again.
    static Outcome run(const QString &markup, const QTextDocument *document, double width);
    static Outcome run(PxLayoutTrialRequest request);

    // The limits trials run within (the constants above unless set, as tests do).
    static void setLimits(int cpuMilliseconds, int memoryMiB, int clockMilliseconds);
    static void resetLimits();
    // The helper the trials run in: HelperName beside the program (or in bin/ beside its
    // folder, as for the tests) unless set.
    static void setHelperPath(const QString &path);
    static QString helperPath();
    // Why the last trial had no helper, in the user's language; empty when it had one.
    static QString problem();

    // Counted work, for tests and benches: trials a helper ran, outcomes taken from those
    // kept, helpers started, and helpers that ended during a trial (past a limit, stuck or
    // crashed).
    static quint64 trialsRun();
    static quint64 cacheHits();
    static quint64 helpersStarted();
    static quint64 helpersEnded();
    // Forgets every outcome kept.
    static void clearCache();
};
