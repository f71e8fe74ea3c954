// Imports a generated presentation (100 slides unless asked otherwise) or word-processor
// document as a whole process, in pairs against an office suite's conversion when one is
// installed, else against "unzip -q" of the same file; reports wall and CPU time, peak
// memory and, under perf, the share of the import that goes to pictures.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <functional>

#include "pxbenchpairs.h"
#include "pxdocument.h"
#include "pxprojectsmanager.h"

namespace {

const int MinPairs = 5;
// First argument by which the benchmark starts its own executable as the child. main() takes that
// role only when argv holds exactly four entries, so the file and the work folder must follow, in
// that order.
const char *const ImportArgument = "--import";

// The child: imports file into a work folder of its own and prints the import's ms and
// the number of pages made.
int importRun(const QString &file, const QString &work)
{
    PxProjectsManager manager(work, true);
    short error = 0;
    bool cancel = false;
    // The suffix test is case-sensitive, and any name that does not end in ".docx" is imported as
    // a presentation.
    const auto type = file.endsWith(QLatin1String(".docx")) ? PxProjectsManager::DocxFile : PxProjectsManager::PptxFile;
    QElapsedTimer timer;
    // Started after the manager is built, so the printed time covers loadDocument() alone;
    // application start and the manager's construction show up only in the parent's whole-process
    // time.
    timer.start();
    PxDocument *document = manager.loadDocument(file, type, error, cancel);
    const double ms = timer.nsecsElapsed() / 1e6;
    // The exit code 1 returned here makes runProcess() end the whole benchmark, while under perf
    // it only costs the picture share.
    if (!document) {
        std::fprintf(stderr, "import failed, error %d\n", int(error));
        return 1;
    }
    // The parent splits this line at the space and reads the fields by position, so "812.4 100"
    // means 812.4 ms and 100 pages. Other text on standard output ahead of it would shift the
    // fields.
    std::printf("%.1f %d\n", ms, int(document->logicChilds().size()));
    return 0;
}

// What one whole process cost, through GNU time (a small process: a child forked from
// this one would carry its size into its own peak).
struct Run
{
    // Wall time taken by the parent around start and exit, so it includes launching GNU time
    // itself.
    double ms = 0;
    double cpuMs = 0; // user and system
    double peakMiB = 0;
    QByteArray output;
};

// Runs program under GNU time with folder as its working directory and waits for it. GNU time
// passes the program's exit code on, so the check below covers the program too; a failed start, a
// crash, a nonzero code or 20 minutes without an end stops the benchmark through qFatal().
Run runProcess(const QString &program, const QStringList &args, const QString &folder)
{
    // The figures go to a file of their own, so they cannot mix with what the program prints. It
    // has to be opened first, because a QTemporaryFile has no file name before that.
    QTemporaryFile report;
    if (!report.open())
        qFatal("no report file");
    QProcess process;
    process.setWorkingDirectory(folder);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    Run run;
    QElapsedTimer timer;
    timer.start();
    process.start(QStringLiteral("/usr/bin/time"),
                  QStringList{QStringLiteral("-f"), QStringLiteral("%M %U %S"), QStringLiteral("-o"), report.fileName(),
                              program}
                      + args);
    if (!process.waitForFinished(1200000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        qFatal("%s failed", qPrintable(program));
    run.ms = timer.nsecsElapsed() / 1e6;
    run.output = process.readAllStandardOutput();
    // GNU time may put a message line ahead of the figures, hence the last line. "%M %U %S" gives
    // KiB and seconds: "204800 1.25 0.15" becomes 200 MiB and 1400 ms of CPU. value() turns a
    // missing field into 0.
    const QList<QByteArray> figures = report.readAll().trimmed().split('\n').last().split(' ');
    run.peakMiB = figures.value(0).toDouble() / 1024.0;
    run.cpuMs = (figures.value(1).toDouble() + figures.value(2).toDouble()) * 1000.0;
    return run;
}

// Returns the first of the two names found on the PATH; an empty result makes main() fall back to
// unzip as the reference.
QString officeSuite()
{
    for (const char *name : {"soffice", "libreoffice"}) {
        const QString path = QStandardPaths::findExecutable(QLatin1String(name));
        if (!path.isEmpty())
            return path;
    }
    return QString();
}

// The share of samples (with callees) of each symbol in a perf report, in percent.
QHash<QString, double> childrenShares(const QByteArray &report)
{
    QHash<QString, double> shares;
    // Matches the two percentage columns that "--children" prints and captures the first, which
    // includes callees. "42.10%  0.05%  [.] A::b" yields A::b with 42.1; kernel symbols, marked
    // [k], do not match.
    const QRegularExpression line(QStringLiteral("^\\s*([0-9.]+)%\\s+[0-9.]+%\\s+\\[\\.\\]\\s+(\\S+)"));
    for (const QByteArray &text : report.split('\n')) {
        const QRegularExpressionMatch match = line.match(QString::fromUtf8(text));
        // A symbol listed more than once keeps its first line, which is the largest because perf
        // sorts by this column in descending order.
        if (match.hasMatch() && !shares.contains(match.captured(2)))
            shares.insert(match.captured(2), match.captured(1).toDouble());
    }
    return shares;
}

// One more import under perf: how much of it goes to pictures, and to decoding them.
void profilePictures(const QString &file, const QString &folder, bool docx)
{
    const QString perf = QStandardPaths::findExecutable(QStringLiteral("perf"));
    if (perf.isEmpty() || qEnvironmentVariable("PX_BENCH_PROFILE") == QLatin1String("0")) {
        std::printf("picture share: not measured (%s)\n", perf.isEmpty() ? "no perf" : "PX_BENCH_PROFILE=0");
        return;
    }
    const QString data = folder + QStringLiteral("/perf.data");
    const QString work = folder + QStringLiteral("/profiled");
    QDir().mkpath(work);
    QProcess record;
    record.setWorkingDirectory(folder);
    record.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    record.setStandardOutputFile(QProcess::nullDevice());
    // perf starts this executable in its import role, 499 samples a second. Shares with callees
    // need call stacks, so up to 8192 bytes of stack are saved with each sample for unwinding.
    record.start(perf, {QStringLiteral("record"), QStringLiteral("-q"), QStringLiteral("-F"), QStringLiteral("499"),
                        QStringLiteral("--call-graph"), QStringLiteral("dwarf,8192"), QStringLiteral("-o"), data,
                        QCoreApplication::applicationFilePath(), QLatin1String(ImportArgument), file, work});
    if (!record.waitForFinished(1200000) || record.exitCode() != 0) {
        std::printf("picture share: not measured (perf record failed)\n");
        return;
    }
    QProcess report;
    report.start(perf, {QStringLiteral("report"), QStringLiteral("-i"), data, QStringLiteral("--children"),
                        QStringLiteral("--sort"), QStringLiteral("sym"), QStringLiteral("-g"), QStringLiteral("none"),
                        QStringLiteral("--stdio")});
    report.waitForFinished(1200000);
    const QHash<QString, double> shares = childrenShares(report.readAllStandardOutput());
    // These names must equal the symbols as perf prints them. If the import function is renamed,
    // the share is reported as not measured; a renamed picture function reads as 0%.
    const QString import = docx ? QStringLiteral("PxDocxPlugin::loadDocument") : QStringLiteral("PxPptxPlugin::loadDocument");
    const QString pictures = docx ? QStringLiteral("PxDocxPlugin::placePicture") : QStringLiteral("PxPptxPlugin::loadPicture");
    const double whole = shares.value(import);
    const double picture = shares.value(pictures);
    const double decodes = shares.value(QStringLiteral("PxPictureReader::decodes"));
    // Also keeps the divisions below from dividing by zero.
    if (whole <= 0) {
        std::printf("picture share: not measured (no samples of %s)\n", qPrintable(import));
        return;
    }
    // Shares from perf are of the whole process, so they are rescaled: an import at 80% with
    // pictures at 20% means pictures take 25% of the import.
    std::printf("picture share (perf, one run, samples with callees): the import %.1f%% of the process; its pictures "
                "%.1f%% of the import (%.1f%% of the process), decoding to check them (PxPictureReader::decodes) "
                "%.1f%% of the import (%.1f%% of the process)\n",
                whole, 100.0 * picture / whole, picture, 100.0 * decodes / whole, decodes);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    // Must come before the generating and pairing below, or each child would start a benchmark of
    // its own.
    if (argc == 4 && qstrcmp(argv[1], ImportArgument) == 0)
        return importRun(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));

    QTemporaryDir dir;
    // An unset or non-numeric variable reads as 0, which selects the presentation. A positive page
    // count wins over PX_BENCH_SLIDES.
    const int docxPages = qEnvironmentVariableIntValue("PX_BENCH_DOCX_PAGES");
    const bool docx = docxPages > 0;
    const int slides = qEnvironmentVariableIntValue("PX_BENCH_SLIDES") > 0
                           ? qEnvironmentVariableIntValue("PX_BENCH_SLIDES")
                           : 100;
    // The base name "lesson" is used again below to find the office suite's converted file.
    const QString file = dir.filePath(docx ? QStringLiteral("lesson.docx") : QStringLiteral("lesson.pptx"));
    runProcess(QStringLiteral("python3"),
               {QString::fromUtf8(docx ? PX_BENCH_DOCX_MAKER : PX_BENCH_PPTX_MAKER), file,
                QString::number(docx ? docxPages : slides)},
               dir.path());
    const QString office = officeSuite();
    const QString converted = docx ? QStringLiteral("odt") : QStringLiteral("odp");
    const QString referenceName =
        office.isEmpty() ? QStringLiteral("unzip -q") : QStringLiteral("soffice --headless --convert-to ") + converted;
    const QString what = docx ? QStringLiteral("%1 pages").arg(docxPages) : QStringLiteral("%1 slides").arg(slides);
    const int pairs = PxBench::pairCount(MinPairs);
    std::printf("%s, %.1f MB; %d cores, load average %.1f at the start; %d pairs, ours and %s in turns\n",
                qPrintable(what), QFileInfo(file).size() / 1e6, QThread::idealThreadCount(), PxBench::loadAverage(),
                pairs, qPrintable(referenceName));
    // Shows the heading before the long runs, and keeps it from being lost in the buffer if
    // qFatal() aborts one of them.
    std::fflush(stdout);

    // Each pair adds one entry to every list, so equal indexes in ours and theirs belong to the
    // same pair, as the per-pair ratios need.
    QList<double> ours, theirs, inside, oursCpu, theirsCpu;
    double oursPeak = 0, theirsPeak = 0;
    int pages = 0;
    for (int pair = 0; pair < pairs; ++pair) {
        // New folders for each pair, made outside the timed runs: no run meets earlier output, and
        // the check for a converted file cannot be satisfied by an older one.
        const QString work = dir.filePath(QStringLiteral("work%1").arg(pair));
        const QString out = dir.filePath(QStringLiteral("out%1").arg(pair));
        QDir().mkpath(work);
        QDir().mkpath(out);
        const auto runOurs = [&] {
            const Run run = runProcess(QCoreApplication::applicationFilePath(),
                                       {QLatin1String(ImportArgument), file, work}, dir.path());
            const QList<QByteArray> parts = run.output.trimmed().split(' ');
            inside << parts.value(0).toDouble();
            pages = parts.value(1).toInt();
            ours << run.ms;
            oursCpu << run.cpuMs;
            oursPeak = std::max(oursPeak, run.peakMiB);
        };
        const auto runReference = [&] {
            const Run run =
                office.isEmpty()
                    ? runProcess(QStringLiteral("unzip"), {QStringLiteral("-q"), file, QStringLiteral("-d"), out},
                                 dir.path())
                    : runProcess(office, {QStringLiteral("--headless"), QStringLiteral("--convert-to"), converted,
                                          QStringLiteral("--outdir"), out, file},
                                 dir.path());
            // The office suite says nothing through its exit code when it cannot read a file.
            if (!office.isEmpty() && !QFileInfo::exists(out + QStringLiteral("/lesson.") + converted))
                qFatal("%s did not convert the file", qPrintable(office));
            theirs << run.ms;
            theirsCpu << run.cpuMs;
            theirsPeak = std::max(theirsPeak, run.peakMiB);
        };
        PxBench::inTurn(pair, runOurs, runReference);
        // Removed only after both runs of the pair, so deleting is not timed and the output of
        // many pairs does not pile up on disk.
        QDir(work).removeRecursively();
        QDir(out).removeRecursively();
    }
    // The ratio is a median of ratios, not a ratio of medians: pairs of 100/200, 200/200 and
    // 400/2000 ms (ours/theirs) give 2, 1 and 5, so 2, although both medians are 200 ms.
    std::printf("import of %s into %d pages, %d pairs, medians: ours %.0f ms whole process (the import itself %.0f "
                "ms), %s %.0f ms; ours x %.3f (median of the per-pair %s/ours time ratios, above 1: ours faster)\n",
                qPrintable(what), pages, pairs, PxBench::median(ours), PxBench::median(inside),
                qPrintable(referenceName), PxBench::median(theirs), PxBench::median(PxBench::speedups(ours, theirs)),
                qPrintable(referenceName));
    std::printf("CPU time (user and system), medians: ours %.0f ms, %s %.0f ms; peak memory (largest whole process, "
                "through GNU time): ours %.1f MiB, %s %.1f MiB\n",
                PxBench::median(oursCpu), qPrintable(referenceName), PxBench::median(theirsCpu), oursPeak,
                qPrintable(referenceName), theirsPeak);
    std::fflush(stdout);
    // Runs after the timed pairs, so perf's overhead touches none of their figures, and while dir
    // still holds the generated file.
    profilePictures(file, dir.path(), docx);
    std::printf("load average at the end: %.1f\n", PxBench::loadAverage());
    return 0;
}
