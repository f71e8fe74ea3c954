// Saves and loads a generated lesson (200 pages, 2,000 items, 50 MB of pictures) as a
// native file and times it against "zip -r -q" and "unzip -q" of the same folder; then
// times the first drawing of the lesson's formulas, each run in a fresh process.
// PX_BENCH_LARGE_LESSON=1 instead saves a lesson of 1,000 pages of tables and loads it
// in fresh processes, for its time and peak memory.
#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QGraphicsScene>
#include <QImage>
#include <QLoggingCategory>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QThread>
#include <QXmlStreamReader>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sys/resource.h>

#include "pxdocument.h"
#include "pxgraphicsformulaitem.h"
#include "pxgraphicspageitem.h"
#include "pxgraphicstablecellitem.h"
#include "pxgraphicstableitem.h"
#include "pxprojectsmanager.h"
#include "pxbenchlessons.h"
#include "pxbenchpairs.h"

using namespace PxBench;

namespace {

int Pages = 200; // PX_BENCH_PAGES runs a smaller lesson
const int ItemsPerPage = 10;
const int Pictures = 100;
const int PictureSide = 409; // about 0.5 MB of incompressible pixels each
const int MinPairs = 5;
const int FormulaRuns = 5;
const int FormulasOnPage = 20;
const char *const FormulaRunArgument = "--formula-run";
const char *const LargeLoadArgument = "--large-lesson-load";
int LargePages = 1000; // PX_BENCH_LARGE_PAGES runs another size
const int LargeLoads = 3;

// Noise does not compress: the archive carries the full 50 MB.
QString makePicture(const QString &folder, int index)
{
    QImage image(PictureSide, PictureSide, QImage::Format_RGB32);
    QRandomGenerator random(quint32(index + 1));
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<quint32 *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = random.generate() | 0xff000000u;
    }
    const QString path = QStringLiteral("%1/picture%2.png").arg(folder).arg(index);
    image.save(path, "PNG", 0);
    return path;
}

// The formulas of the lesson's pages and of the crowded page: distinct texts, so none is
// drawn from another's layout.
QString lessonFormula(int page)
{
    return QStringLiteral("<math><mi>x</mi><mo>=</mo><mn>%1</mn></math>").arg(page);
}

QString crowdedPageFormula(int index)
{
    return QStringLiteral("<math><msup><mi>e</mi><mrow><mi>i</mi><mi>&pi;</mi></mrow></msup><mo>+</mo>"
                          "<mfrac><mn>%1</mn><msqrt><mi>x</mi></msqrt></mfrac></math>")
        .arg(index);
}

PxDocument *makeLesson(PxProjectsManager &manager, const QStringList &pictures)
{
    PxDocument *doc = manager.createDocument(QStringLiteral("Benchmark lesson"), false);
    for (int p = 0; p < Pages; ++p) {
        PxGraphicsPageItem *page = manager.createPage(doc, QStringLiteral("Page %1").arg(p), QSizeF(1024, 768),
                                                      QString(), true);
        for (int i = 0; i < ItemsPerPage; ++i) {
            const QPointF pos(20 + 40 * i, 10 + 30 * i);
            if (i == 0 && p % 2 == 0 && !pictures.isEmpty()) // 100 pages carry one picture each
                manager.createPixmapItem(page, pictures.at((p / 2) % pictures.size()), pos, QSizeF(200, 200));
            else if (i == 1)
                manager.createTableItem(page, 3, 2, pos);
            else if (i == 2)
                manager.createFormulaItem(page, lessonFormula(p), pos, QSizeF(80, 40));
            else
                manager.createTextItem(page, QStringLiteral("<p>Page %1, paragraph <b>%2</b></p>").arg(p).arg(i), pos,
                                       QSizeF(300, 60));
        }
    }
    return doc;
}

// Pictures and formulas are decoded and laid out when first drawn: drawing every item of
// the loaded lesson once shows what opening it put off.
void paintAll(QGraphicsItem *item, QPainter &painter)
{
    QStyleOptionGraphicsItem option;
    option.exposedRect = item->boundingRect();
    item->paint(&painter, &option, nullptr);
    for (QGraphicsItem *child : item->childItems())
        paintAll(child, painter);
}

// PX_BENCH_PAIRS asks for more pairs; nothing, the lesson's size included, makes fewer.
int pairCount()
{
    return PxBench::pairCount(MinPairs);
}

void collectFormulas(QGraphicsItem *item, QList<QGraphicsItem *> &formulas)
{
    if (item->type() == PxGraphicsFormulaItem::Type)
        formulas.append(item);
    for (QGraphicsItem *child : item->childItems())
        collectFormulas(child, formulas);
}

// One run, in a process of its own so no formula has been laid out before: the lesson
// without its pictures is saved and loaded, each of its formulas drawn for the first
// time, then a page of 20 new formulas. Prints: per-formula median ms, total CPU ms,
// crowded page ms.
int formulaRun(const QString &folder)
{
    PxProjectsManager manager(folder, true);
    PxDocument *doc = makeLesson(manager, QStringList());
    const QString file = QDir(folder).filePath(QStringLiteral("formulas.pxf"));
    if (manager.saveDocument(doc, file, PxProjectsManager::NativeFile, false) != 0)
        qFatal("saving the lesson failed");
    short error = 0;
    bool cancel = false;
    PxDocument *loaded = manager.loadDocument(file, PxProjectsManager::NativeFile, error, cancel);
    if (!loaded)
        qFatal("loading the lesson failed");
    QList<QGraphicsItem *> formulas;
    for (PxArchElement *page : loaded->buildArchList(PxFlags::AllElements))
        collectFormulas(page, formulas);
    QImage canvas(1024, 768, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&canvas);
    QList<double> firstDrawing;
    const double cpuBefore = PxBench::usageMs();
    for (QGraphicsItem *formula : formulas)
        firstDrawing << timeIt([&] { paintAll(formula, painter); return true; });
    const double cpu = PxBench::usageMs() - cpuBefore;

    QList<double> pages;
    for (int p = 0; p < 2; ++p) {
        PxGraphicsPageItem *crowded =
            manager.createPage(loaded, QStringLiteral("Crowded %1").arg(p), QSizeF(1024, 768), QString(), true);
        for (int i = 0; i < FormulasOnPage; ++i)
            manager.createFormulaItem(crowded, crowdedPageFormula(p * FormulasOnPage + i),
                                      QPointF(20 + 200 * (i % 5), 20 + 150 * (i / 5)), QSizeF(160, 80));
        pages << timeIt([&] { paintAll(crowded, painter); return true; });
    }
    painter.end();
    // VmHWM belongs to this program's own memory map, unlike maxrss, which a child
    // inherits from the larger process that forked it.
    std::printf("%d %.3f %.1f %.1f %.1f %.1f\n", int(formulas.size()), median(firstDrawing), cpu, pages.at(0),
                pages.at(1), statusKiB("VmHWM") / 1024.0);
    delete loaded;
    return 0;
}

PxDocument *makeLargeLesson(PxProjectsManager &manager)
{
    return PxBenchLessons::makeLargeLesson(manager, LargePages);
}

// Elements, attributes and texts that are not blank: the nodes the reader keeps.
qint64 nodesOf(const QString &xmlFile)
{
    QFile file(xmlFile);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    QXmlStreamReader reader(&file);
    qint64 nodes = 0;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement())
            nodes += 1 + reader.attributes().size();
        else if (reader.isCharacters() && !reader.isWhitespace())
            ++nodes;
    }
    return nodes;
}

// One load of the large lesson in a process of its own, so its peak is the load's.
// Prints: wall ms, CPU ms, resident MiB before the load, peak resident MiB.
int largeLoadRun(const QString &file, const QString &work)
{
    PxProjectsManager manager(work, true);
    const long before = statusKiB("VmRSS");
    const double cpuBefore = PxBench::usageMs(RUSAGE_SELF);
    short error = 0;
    bool cancel = false;
    PxDocument *loaded = nullptr;
    const double ms = timeIt([&] {
        loaded = manager.loadDocument(file, PxProjectsManager::NativeFile, error, cancel);
        return loaded != nullptr;
    });
    const double cpu = PxBench::usageMs(RUSAGE_SELF) - cpuBefore;
    std::printf("%.1f %.1f %.1f %.1f\n", ms, cpu, before / 1024.0, statusKiB("VmHWM") / 1024.0);
    std::fflush(stdout);
    std::_Exit(0); // the lesson's teardown is no part of the figures
}

// Saves the large lesson, then loads it in fresh processes, and unzips it for scale.
void timeLargeLesson(const QString &folder)
{
    const QString work = QDir(folder).filePath(QStringLiteral("large-work"));
    QDir().mkpath(work);
    PxProjectsManager manager(work, true);
    QElapsedTimer phase;
    phase.start();
    PxDocument *doc = makeLargeLesson(manager);
    std::printf("large lesson: %d pages built in %lld ms\n", LargePages, phase.restart());
    std::fflush(stdout);
    const QString file = QDir(folder).filePath(QStringLiteral("large.pxf"));
    double savePeak = 0;
    QList<double> saveCpu;
    double saveMs = 0;
    PxBench::withCpu(RUSAGE_SELF, saveCpu, [&] {
        saveMs = timeWithPeak([&] {
            return manager.saveDocument(doc, file, PxProjectsManager::NativeFile, false) == 0;
        }, &savePeak);
    });
    const QString xml = doc->tmpPath() + QStringLiteral("/document.xml");
    const qint64 xmlBytes = QFileInfo(xml).size();
    const qint64 nodes = nodesOf(xml);
    delete doc;
    QList<double> load, cpu, peak, unzip, unzipCpu;
    double unzipPeak = 0;
    for (int run = 0; run < LargeLoads; ++run) {
        QProcess process;
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        const QString runWork = QDir(folder).filePath(QStringLiteral("large-load%1").arg(run));
        QDir().mkpath(runWork);
        process.start(QCoreApplication::applicationFilePath(), {QLatin1String(LargeLoadArgument), file, runWork});
        if (!process.waitForFinished(1800000) || process.exitCode() != 0)
            qFatal("large lesson load failed");
        const QStringList figures =
            QString::fromUtf8(process.readAllStandardOutput()).trimmed().split(QLatin1Char(' '));
        if (figures.size() != 4)
            qFatal("large lesson load printed no figures");
        load << figures.at(0).toDouble();
        cpu << figures.at(1).toDouble();
        peak << figures.at(3).toDouble() - figures.at(2).toDouble();
        QDir(runWork).removeRecursively();
        const QString target = QDir(folder).filePath(QStringLiteral("large-unzipped"));
        QDir(target).removeRecursively();
        PxBench::withCpu(RUSAGE_CHILDREN, unzipCpu, [&] {
            unzip << timeIt([&] { return runTool("unzip", {"-q", file, "-d", target}, folder, &unzipPeak); });
        });
    }
    std::printf("large lesson: document.xml %.1f MiB holding %lld elements, attributes and texts; archive %.1f MiB "
                "(packed %.0f times)\n",
                xmlBytes / 1048576.0, nodes, QFileInfo(file).size() / 1048576.0,
                double(xmlBytes) / QFileInfo(file).size());
    std::printf("large lesson: save %.0f ms (%.0f ms of CPU), peak growth %.1f MiB\n", saveMs, saveCpu.first(),
                savePeak);
    std::printf("large lesson, medians of %d loads each in a fresh process: load %.0f ms (%.0f ms of CPU), peak "
                "resident size grew by %.1f MiB during the load (range %.1f-%.1f); unzip -q of the same file %.0f ms "
                "(%.0f ms of CPU), %.1f MiB; load average %.1f\n",
                LargeLoads, median(load), median(cpu), median(peak), *std::min_element(peak.begin(), peak.end()),
                *std::max_element(peak.begin(), peak.end()), median(unzip), median(unzipCpu), unzipPeak,
                loadAverage());
    std::fflush(stdout);
}

// Draws every item of a loaded lesson once: ms.
double drawAll(PxDocument *loaded)
{
    QImage canvas(1024, 768, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&canvas);
    return timeIt([&] {
        for (PxArchElement *page : loaded->buildArchList(PxFlags::AllElements))
            paintAll(page, painter);
        return true;
    });
}

// Shows the first page of a loaded lesson as the editor does, in a scene, and draws it
// complete into an image of the page's size: ms.
double drawFirstPage(PxDocument *loaded)
{
    PxGraphicsPageItem *page = nullptr;
    for (PxArchElement *element : loaded->buildArchList(PxFlags::AllElements)) {
        page = dynamic_cast<PxGraphicsPageItem *>(element);
        if (page)
            break;
    }
    if (!page)
        qFatal("the loaded lesson has no page");
    QImage canvas(1024, 768, QImage::Format_ARGB32_Premultiplied);
    QGraphicsScene scene;
    const double ms = timeIt([&] {
        scene.addItem(page);
        QPainter painter(&canvas);
        scene.render(&painter, QRectF(canvas.rect()), page->sceneBoundingRect());
        return true;
    });
    scene.removeItem(page);
    return ms;
}

// Runs formulaRun in fresh processes and prints the medians of their figures.
void timeFormulas(const QString &folder)
{
    QList<double> perFormula, cpu, page, nextPage, peak;
    int count = 0;
    for (int run = 0; run < FormulaRuns; ++run) {
        const QString runFolder = QDir(folder).filePath(QStringLiteral("formulas%1").arg(run));
        QDir().mkpath(runFolder);
        QProcess process;
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(QCoreApplication::applicationFilePath(), {QLatin1String(FormulaRunArgument), runFolder});
        if (!process.waitForFinished(600000) || process.exitCode() != 0)
            qFatal("formula run failed");
        const QStringList figures = QString::fromUtf8(process.readAllStandardOutput()).trimmed().split(QLatin1Char(' '));
        if (figures.size() != 6)
            qFatal("formula run printed no figures");
        count = figures.at(0).toInt();
        perFormula << figures.at(1).toDouble();
        cpu << figures.at(2).toDouble();
        page << figures.at(3).toDouble();
        nextPage << figures.at(4).toDouble();
        peak << figures.at(5).toDouble();
    }
    std::printf("formulas, median of %d fresh runs: first drawing %.2f ms per formula (median of %d), "
                "all %d drawn in %.0f ms of CPU; a page of %d new formulas drawn in %.0f ms, "
                "the next such page in %.0f ms; peak resident size %.1f MiB (no reference: absolute figures, "
                "load average %.1f at the end)\n",
                FormulaRuns, median(perFormula), count, count, median(cpu), FormulasOnPage, median(page),
                median(nextPage), median(peak), loadAverage());
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false")); // the model's trace lines
    if (qEnvironmentVariableIntValue("PX_BENCH_PAGES") > 0)
        Pages = qEnvironmentVariableIntValue("PX_BENCH_PAGES");
    if (qEnvironmentVariableIntValue("PX_BENCH_LARGE_PAGES") > 0)
        LargePages = qEnvironmentVariableIntValue("PX_BENCH_LARGE_PAGES");
    if (argc == 3 && qstrcmp(argv[1], FormulaRunArgument) == 0)
        return formulaRun(QString::fromLocal8Bit(argv[2]));
    if (argc == 4 && qstrcmp(argv[1], LargeLoadArgument) == 0)
        return largeLoadRun(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    QElapsedTimer phase;
    phase.start();
    QTemporaryDir dir;
    if (qEnvironmentVariableIsSet("PX_BENCH_FORMULAS_ONLY")) {
        timeFormulas(dir.path());
        return 0;
    }
    if (qEnvironmentVariableIsSet("PX_BENCH_LARGE_LESSON")) {
        timeLargeLesson(dir.path());
        return 0;
    }
    QDir(dir.path()).mkdir(QStringLiteral("pictures"));
    QDir(dir.path()).mkdir(QStringLiteral("work"));
    QStringList pictures;
    for (int i = 0; i < Pictures; ++i)
        pictures.append(makePicture(dir.filePath(QStringLiteral("pictures")), i));

    std::printf("pictures made in %lld ms\n", phase.restart());
    PxProjectsManager manager(dir.filePath(QStringLiteral("work")), true);
    PxDocument *doc = makeLesson(manager, pictures);
    std::printf("lesson built in %lld ms\n", phase.restart());
    std::fflush(stdout);
    const QString file = dir.filePath(QStringLiteral("lesson.pxf"));
    const QString infoZip = dir.filePath(QStringLiteral("infozip.zip"));
    const QString target = dir.filePath(QStringLiteral("unzipped"));
    const int runs = pairCount();
    std::printf("%d cores, load average %.1f at the start; %d pairs of each, ours and the reference in turns\n",
                QThread::idealThreadCount(), loadAverage(), runs);
    std::fflush(stdout);
    QList<double> save, load, zip, unzip, loadCpu, unzipCpu;
    double savePeak = 0, loadPeak = 0, zipPeak = 0, unzipPeak = 0;
    QList<double> firstPage, everyPage, everyPageAfterIdle;
    for (int run = 0; run < runs; ++run) {
        inTurn(run, [&] {
            save << timeWithPeak([&] {
                return manager.saveDocument(doc, file, PxProjectsManager::NativeFile, false) == 0;
            }, &savePeak);
        }, [&] {
            QFile::remove(infoZip);
            zip << timeIt([&] { return runTool("zip", {"-r", "-q", infoZip, "."}, doc->tmpPath(), &zipPeak); });
        });
        inTurn(run + 1, [&] {
            short error = 0;
            bool cancel = false;
            PxDocument *loaded = nullptr;
            PxBench::withCpu(RUSAGE_SELF, loadCpu, [&] {
                load << timeWithPeak([&] {
                    loaded = manager.loadDocument(file, PxProjectsManager::NativeFile, error, cancel);
                    return loaded != nullptr;
                }, &loadPeak);
            });
            firstPage << drawFirstPage(loaded);
            everyPage << drawAll(loaded);
            delete loaded;
            // Again, with the second the editor waits for the user after opening a lesson.
            loaded = manager.loadDocument(file, PxProjectsManager::NativeFile, error, cancel);
            if (!loaded)
                qFatal("loading the lesson failed");
            QElapsedTimer idle;
            idle.start();
            while (idle.elapsed() < 1000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            everyPageAfterIdle << drawAll(loaded);
            delete loaded;
        }, [&] {
            QDir(target).removeRecursively();
            PxBench::withCpu(RUSAGE_CHILDREN, unzipCpu, [&] {
                unzip << timeIt([&] { return runTool("unzip", {"-q", infoZip, "-d", target}, dir.path(), &unzipPeak); });
            });
        });
    }
    qint64 bytes = 0;
    for (const QFileInfo &info : QDir(doc->tmpPath()).entryInfoList(QDir::Files))
        bytes += info.size();
    std::printf("lesson: %d pages, %d items, %d resource files, %.1f MB in the folder, archive %.1f MB\n", Pages,
                Pages * ItemsPerPage, Pictures, bytes / 1e6, QFileInfo(file).size() / 1e6);
    printSaveAndOpen(runs, "load", save, zip, load, unzip, savePeak, zipPeak, loadPeak, unzipPeak);
    // On a busy machine every process gets a share of a core: there the CPU time decides.
    std::printf("CPU time (user and system, all threads), medians: load %.0f ms, unzip -q %.0f ms (GNU time "
                "around it included); ours x %.2f (median of the per-pair ratios)\n",
                median(loadCpu), median(unzipCpu), median(speedups(loadCpu, unzipCpu)));
    std::printf("after each load, medians: the first page shown in a scene and drawn complete in %.1f ms "
                "(range %.1f-%.1f); then every item of every page drawn once in %.0f ms (range %.0f-%.0f)\n",
                median(firstPage), *std::min_element(firstPage.begin(), firstPage.end()),
                *std::max_element(firstPage.begin(), firstPage.end()), median(everyPage),
                *std::min_element(everyPage.begin(), everyPage.end()),
                *std::max_element(everyPage.begin(), everyPage.end()));
    std::printf("every item of every page drawn once after a load and 1 s of the event loop: %.0f ms (range %.0f-%.0f)\n",
                median(everyPageAfterIdle), *std::min_element(everyPageAfterIdle.begin(), everyPageAfterIdle.end()),
                *std::max_element(everyPageAfterIdle.begin(), everyPageAfterIdle.end()));
    std::printf("load average at the end of the pairs: %.1f\n", loadAverage());
    std::fflush(stdout);
    if (!qEnvironmentVariableIsSet("PX_BENCH_NO_FORMULAS"))
        timeFormulas(dir.path());
    return 0;
}
