/*
 * Decides how a formatted text fares in Qt's layout by having a helper process try it, and
 * remembers the answer. A request is stamped with the current limits, turned into a key and looked
 * up among the kept outcomes; only a miss reaches the calling thread's helper. Limits, helper
 * path, last problem and kept outcomes are shared by the threads under one mutex, which is
 * released while a trial runs.
 */
#include "pxlayouttrial.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <atomic>
#include <memory>

#include "pxlayouttrialhelper.h"

const char *const PxLayoutTrial::HelperName = "PlurexProLayoutTrial";

namespace {

// Under the sanitizers every layout takes some times longer: a text is tried as it would
// fare in the program as shipped.
#if defined(__SANITIZE_ADDRESS__)
constexpr int CpuScale = 4;
#else
constexpr int CpuScale = 1;
#endif

// Outcomes kept; past this many they are forgotten together (a lesson holds far fewer texts).
constexpr int MaxKept = 50000;

struct Limits
{
    int cpu = PxLayoutTrial::CpuMilliseconds;
    int memory = PxLayoutTrial::MemoryMiB;
    int clock = PxLayoutTrial::ClockMilliseconds;
};

// The mutex guards the other members; shared() hands out the state unlocked, so callers take the
// lock themselves.
struct Shared
{
    QMutex mutex;
    Limits limits;
    QString helperPath;
    QString problem;
    QHash<QByteArray, PxLayoutTrial::Outcome> kept;
};

Shared &shared()
{
    static Shared state;
    return state;
}

// Atomic, since they are read without the mutex and starts is also counted outside it.
std::atomic<quint64> trials{0};
std::atomic<quint64> hits{0};
std::atomic<quint64> starts{0};
std::atomic<quint64> ends{0};

// Each thread that tries texts has a helper of its own: a trial never waits for another's.
PxLayoutTrialHelper &helperOfThisThread()
{
    // Destroyed when its thread ends, which also ends the helper process it runs.
    thread_local PxLayoutTrialHelper helper;
    return helper;
}

// Outcomes that depend on the text alone (not on how busy the machine was) are kept.
bool keeps(PxLayoutTrial::Outcome outcome)
{
    return outcome == PxLayoutTrial::Passed || outcome == PxLayoutTrial::PastTime
        || outcome == PxLayoutTrial::PastMemory || outcome == PxLayoutTrial::Failed;
}

QString foundHelper()
{
    // Without an application object there is no program folder to ask for, so the bare name is
    // given, which resolves against the current directory.
    if (!QCoreApplication::instance())
        return QLatin1String(PxLayoutTrial::HelperName);
    const QDir here(QCoreApplication::applicationDirPath());
    for (const QString &candidate : {here.filePath(QLatin1String(PxLayoutTrial::HelperName)),
                                     here.filePath(QStringLiteral("../bin/") + QLatin1String(PxLayoutTrial::HelperName))}) {
        if (QFileInfo(candidate).isExecutable())
            return QDir::cleanPath(candidate);
    }
    // Nothing executable was found: the first place looked in is returned, so that the message
    // run() leaves names a full path.
    return here.filePath(QLatin1String(PxLayoutTrial::HelperName));
}

} // namespace

PxLayoutTrial::Outcome PxLayoutTrial::run(const QString &markup, const QTextDocument *document, double width)
{
    return run(PxLayoutTrialRequest::of(markup, document, width));
}

PxLayoutTrial::Outcome PxLayoutTrial::run(PxLayoutTrialRequest request)
{
    Shared &state = shared();
    Limits limits;
    {
        const QMutexLocker lock(&state.mutex);
        limits = state.limits;
    }
    // Set before the key is taken, so an outcome reached under other limits is never reused.
    // Whatever limits the caller put in the request are replaced.
    request.cpuMilliseconds = limits.cpu * CpuScale;
    request.memoryMiB = limits.memory;
    const QByteArray frame = request.encoded();
    const QByteArray key = request.key();
    {
        // Two threads may both miss the same new text and both try it; the later insert then
        // replaces the earlier outcome.
        const QMutexLocker lock(&state.mutex);
        const auto kept = state.kept.constFind(key);
        if (kept != state.kept.constEnd()) {
            ++hits;
            return *kept;
        }
    }
    // helperPath() takes the same mutex, which isn't recursive, so it must be called with the lock
    // released.
    const QString path = helperPath();
    if (!QFileInfo(path).isExecutable()) {
        const QMutexLocker lock(&state.mutex);
        state.problem = tr("The layout helper %1 was not found: formatted texts are shown simplified.").arg(path);
        qWarning("%s", qPrintable(state.problem));
        return HelperMissing;
    }
    bool started = false;
    const Outcome outcome = helperOfThisThread().run(frame, path, limits.clock * CpuScale, &started);
    starts += started ? 1 : 0;
    const QMutexLocker lock(&state.mutex);
    if (outcome == HelperMissing) {
        state.problem = tr("The layout helper %1 could not be started: formatted texts are shown simplified.").arg(path);
        qWarning("%s", qPrintable(state.problem));
        return outcome;
    }
    state.problem.clear();
    ++trials;
    // A helper that passed the text but then left because it grew too large isn't counted here, as
    // its outcome is Passed.
    if (outcome != Passed)
        ++ends;
    if (keeps(outcome)) {
        // Emptied before the insert, so at most MaxKept outcomes are held: with 50000 kept, the
        // next new one leaves a table of one.
        if (state.kept.size() >= MaxKept)
            state.kept.clear();
        state.kept.insert(key, outcome);
    }
    return outcome;
}

void PxLayoutTrial::setLimits(int cpuMilliseconds, int memoryMiB, int clockMilliseconds)
{
    // A trial under way keeps the limits it copied at its start.
    const QMutexLocker lock(&shared().mutex);
    shared().limits = Limits{cpuMilliseconds, memoryMiB, clockMilliseconds};
}

void PxLayoutTrial::resetLimits()
{
    const QMutexLocker lock(&shared().mutex);
    shared().limits = Limits();
}

void PxLayoutTrial::setHelperPath(const QString &path)
{
    const QMutexLocker lock(&shared().mutex);
    shared().helperPath = path;
}

QString PxLayoutTrial::helperPath()
{
    {
        const QMutexLocker lock(&shared().mutex);
        if (!shared().helperPath.isEmpty())
            return shared().helperPath;
    }
    return foundHelper();
}

QString PxLayoutTrial::problem()
{
    const QMutexLocker lock(&shared().mutex);
    return shared().problem;
}

quint64 PxLayoutTrial::trialsRun()
{
    return trials;
}

quint64 PxLayoutTrial::cacheHits()
{
    return hits;
}

quint64 PxLayoutTrial::helpersStarted()
{
    return starts;
}

quint64 PxLayoutTrial::helpersEnded()
{
    return ends;
}

void PxLayoutTrial::clearCache()
{
    const QMutexLocker lock(&shared().mutex);
    shared().kept.clear();
}
