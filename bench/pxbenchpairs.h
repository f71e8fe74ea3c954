#pragma once

// What the paired benchmarks share: timing a step, running a reference tool as a
// whole process, peak memory, medians and per-pair ratios, and taking turns.
#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QtGlobal>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sys/resource.h>

namespace PxBench {

// The program keeps its work folder, history and settings under the user's folders: a
// benchmark gives it folders of its own, below home, before the application is made.
inline void useOwnUserFolders(const QTemporaryDir &home)
{
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
    qputenv("XDG_CACHE_HOME", home.filePath(QStringLiteral("cache")).toLocal8Bit());
}

inline double timeIt(const std::function<bool()> &run)
{
    QElapsedTimer timer;
    timer.start();
    if (!run())
        qFatal("benchmark step failed");
    return timer.nsecsElapsed() / 1e6;
}

// Runs a tool as a whole process and adds its peak resident size to *peakMiB when larger.
// It is started through GNU time, a small process: a child forked from a large benchmark
// would carry the benchmark's size into its own maxrss, exec or not.
inline bool runTool(const QString &program, const QStringList &args, const QString &folder, double *peakMiB)
{
    QTemporaryFile report;
    if (!report.open())
        return false;
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(QStringLiteral("/usr/bin/time"),
                  QStringList{QStringLiteral("-f"), QStringLiteral("%M"), QStringLiteral("-o"), report.fileName(), program}
                      + args);
    if (!process.waitForFinished(600000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return false;
    bool known = false;
    const double kib = report.readAll().trimmed().toDouble(&known);
    if (known)
        *peakMiB = std::max(*peakMiB, kib / 1024.0);
    return true;
}

// CPU time (user and system, all threads) of this process (RUSAGE_SELF) or of its
// waited-for children (RUSAGE_CHILDREN) so far: ms.
inline double usageMs(int who = RUSAGE_SELF)
{
    rusage usage{};
    getrusage(who, &usage);
    auto ms = [](const timeval &value) { return value.tv_sec * 1e3 + value.tv_usec / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// Runs step and appends the CPU time it took, of this process or of its children, to cpu.
inline void withCpu(int who, QList<double> &cpu, const std::function<void()> &step)
{
    const double before = usageMs(who);
    step();
    cpu << usageMs(who) - before;
}

inline double median(QList<double> values)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    const int n = values.size();
    return n % 2 ? values.at(n / 2) : (values.at(n / 2 - 1) + values.at(n / 2)) / 2;
}

// "VmRSS" or "VmHWM" of this process in KiB, -1 when unknown.
inline long statusKiB(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toLong();
    return -1;
}

// Times run in this process and adds to *peakMiB the most its resident size grew
// while it ran (the peak is reset first), if more than already there.
inline double timeWithPeak(const std::function<bool()> &run, double *peakMiB)
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    const bool reset = clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
    clear.close();
    const long before = statusKiB("VmRSS");
    const double ms = timeIt(run);
    const long peak = statusKiB("VmHWM");
    if (reset && before >= 0 && peak >= 0)
        *peakMiB = std::max(*peakMiB, (peak - before) / 1024.0);
    return ms;
}

// Per pair, how many times faster ours was than the reference (above 1: faster).
inline QList<double> speedups(const QList<double> &ours, const QList<double> &theirs)
{
    QList<double> out;
    for (int i = 0; i < ours.size() && i < theirs.size(); ++i)
        out << theirs.at(i) / ours.at(i);
    return out;
}

// PX_BENCH_PAIRS asks for more pairs; nothing makes fewer than minimum.
inline int pairCount(int minimum)
{
    return std::max(minimum, qEnvironmentVariableIntValue("PX_BENCH_PAIRS"));
}

inline double loadAverage()
{
    double load[1] = {-1};
    return getloadavg(load, 1) == 1 ? load[0] : -1;
}

// Runs the two sides of a pair, ours first in even pairs and the reference first in
// odd ones, so neither always meets the machine as the other left it.
inline void inTurn(int pair, const std::function<void()> &ours, const std::function<void()> &reference)
{
    if (pair % 2 == 0) {
        ours();
        reference();
    } else {
        reference();
        ours();
    }
}

// The three lines both archive benchmarks end with: saving against zip -r -q and
// opening (named open) against unzip -q, their medians, per-pair ratios and peaks.
inline void printSaveAndOpen(int runs, const char *open, const QList<double> &save, const QList<double> &zip,
                             const QList<double> &load, const QList<double> &unzip, double savePeak, double zipPeak,
                             double loadPeak, double unzipPeak)
{
    std::printf("%d pairs, medians: save %.0f ms, zip -r -q %.0f ms; ours x %.2f (median of the per-pair "
                "zip/save time ratios, above 1: ours faster)\n",
                runs, median(save), median(zip), median(speedups(save, zip)));
    std::printf("%d pairs, medians: %s %.0f ms, unzip -q %.0f ms; ours x %.2f (median of the per-pair "
                "unzip/%s time ratios)\n",
                runs, open, median(load), median(unzip), median(speedups(load, unzip)), open);
    std::printf("peak memory, MiB: save %.1f, zip %.1f; %s %.1f, unzip %.1f (ours: the most this process's "
                "resident size grew in a run; zip and unzip: the largest whole process, through GNU time)\n",
                savePeak, zipPeak, open, loadPeak, unzipPeak);
}

} // namespace PxBench
