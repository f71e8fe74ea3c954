// Imports a generated 100-slide presentation as a whole process, in pairs against an
// office suite's convert to odp when installed, else against "unzip -q" of the same file.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "pxdocument.h"
#include "pxprojectsmanager.h"

namespace {

const int MinPairs = 5;
const char *const ImportArgument = "--import";

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    const int n = values.size();
    return n % 2 ? values.at(n / 2) : (values.at(n / 2 - 1) + values.at(n / 2)) / 2;
}

double loadAverage()
{
    double load[1] = {-1};
    return getloadavg(load, 1) == 1 ? load[0] : -1;
}

// The child: imports file into a work folder of its own and prints the import's ms and
// the number of pages made.
int importRun(const QString &file, const QString &work)
{
    PxProjectsManager manager(work, true);
    short error = 0;
    bool cancel = false;
    QElapsedTimer timer;
    timer.start();
    PxDocument *document = manager.loadDocument(file, PxProjectsManager::PptxFile, error, cancel);
    const double ms = timer.nsecsElapsed() / 1e6;
    if (!document)
        return 1;
    std::printf("%.1f %d\n", ms, int(document->logicChilds().size()));
    return 0;
}

// Runs a program to its end: ms of wall time; its standard output in *output.
double runProcess(const QString &program, const QStringList &args, const QString &folder, QByteArray *output)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer timer;
    timer.start();
    process.start(program, args);
    if (!process.waitForFinished(600000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        qFatal("%s failed", qPrintable(program));
    const double ms = timer.nsecsElapsed() / 1e6;
    if (output)
        *output = process.readAllStandardOutput();
    return ms;
}

QString officeSuite()
{
    for (const char *name : {"soffice", "libreoffice"}) {
        const QString path = QStandardPaths::findExecutable(QLatin1String(name));
        if (!path.isEmpty())
            return path;
    }
    return QString();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    if (argc == 4 && qstrcmp(argv[1], ImportArgument) == 0)
        return importRun(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("lesson.pptx"));
    const int slides = qEnvironmentVariableIntValue("PX_BENCH_SLIDES") > 0
                           ? qEnvironmentVariableIntValue("PX_BENCH_SLIDES")
                           : 100;
    runProcess(QStringLiteral("python3"), {QStringLiteral(PX_BENCH_PPTX_MAKER), file, QString::number(slides)},
               dir.path(), nullptr);
    const QString office = officeSuite();
    const QString referenceName = office.isEmpty() ? QStringLiteral("unzip -q")
                                                   : QStringLiteral("soffice --headless --convert-to odp");
    const int pairs = std::max(MinPairs, qEnvironmentVariableIntValue("PX_BENCH_PAIRS"));
    std::printf("%d slides, %.1f MB; %d cores, load average %.1f at the start; %d pairs, ours and %s in turns\n",
                slides, QFileInfo(file).size() / 1e6, QThread::idealThreadCount(), loadAverage(), pairs,
                qPrintable(referenceName));
    std::fflush(stdout);

    QList<double> ours, theirs, ratios, inside;
    int pages = 0;
    for (int pair = 0; pair < pairs; ++pair) {
        const QString work = dir.filePath(QStringLiteral("work%1").arg(pair));
        const QString out = dir.filePath(QStringLiteral("out%1").arg(pair));
        QDir().mkpath(work);
        QDir().mkpath(out);
        double mine = 0, reference = 0;
        const auto runOurs = [&] {
            QByteArray figures;
            mine = runProcess(QCoreApplication::applicationFilePath(), {QLatin1String(ImportArgument), file, work},
                              dir.path(), &figures);
            const QList<QByteArray> parts = figures.trimmed().split(' ');
            inside << parts.value(0).toDouble();
            pages = parts.value(1).toInt();
        };
        const auto runReference = [&] {
            reference = office.isEmpty()
                            ? runProcess(QStringLiteral("unzip"), {QStringLiteral("-q"), file, QStringLiteral("-d"), out},
                                         dir.path(), nullptr)
                            : runProcess(office, {QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                                                  QStringLiteral("odp"), QStringLiteral("--outdir"), out, file},
                                         dir.path(), nullptr);
            // The office suite says nothing through its exit code when it cannot read a file.
            if (!office.isEmpty() && !QFileInfo::exists(out + QStringLiteral("/lesson.odp")))
                qFatal("%s did not convert the presentation", qPrintable(office));
        };
        if (pair % 2 == 0) {
            runOurs();
            runReference();
        } else {
            runReference();
            runOurs();
        }
        ours << mine;
        theirs << reference;
        ratios << reference / mine;
        QDir(work).removeRecursively();
        QDir(out).removeRecursively();
    }
    std::printf("import of %d slides into %d pages, %d pairs, medians: ours %.0f ms whole process (the import "
                "itself %.0f ms), %s %.0f ms; ours x %.3f (median of the per-pair %s/ours time ratios, above 1: "
                "ours faster)\n",
                slides, pages, pairs, median(ours), median(inside), qPrintable(referenceName), median(theirs),
                median(ratios), qPrintable(referenceName));
    std::printf("load average at the end: %.1f\n", loadAverage());
    return 0;
}
