// Saves and loads a generated lesson (200 pages, 2,000 items, 50 MB of pictures) as a
// native file and times it against "zip -r -q" and "unzip -q" of the same folder.
#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QLoggingCategory>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>

#include "pxdocument.h"
#include "pxgraphicspageitem.h"
#include "pxgraphicstableitem.h"
#include "pxprojectsmanager.h"

namespace {

int Pages = 200; // PX_BENCH_PAGES runs a smaller lesson
const int ItemsPerPage = 10;
const int Pictures = 100;
const int PictureSide = 409; // about 0.5 MB of incompressible pixels each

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

PxDocument *makeLesson(PxProjectsManager &manager, const QStringList &pictures)
{
    PxDocument *doc = manager.createDocument(QStringLiteral("Benchmark lesson"), false);
    for (int p = 0; p < Pages; ++p) {
        PxGraphicsPageItem *page = manager.createPage(doc, QStringLiteral("Page %1").arg(p), QSizeF(1024, 768),
                                                      QString(), true);
        for (int i = 0; i < ItemsPerPage; ++i) {
            const QPointF pos(20 + 40 * i, 10 + 30 * i);
            if (i == 0 && p % 2 == 0) // 100 pages carry one picture each
                manager.createPixmapItem(page, pictures.at((p / 2) % pictures.size()), pos, QSizeF(200, 200));
            else if (i == 1)
                manager.createTableItem(page, 3, 2, pos);
            else if (i == 2)
                manager.createFormulaItem(page, QStringLiteral("<math><mi>x</mi><mo>=</mo><mn>%1</mn></math>").arg(p),
                                          pos, QSizeF(80, 40));
            else
                manager.createTextItem(page, QStringLiteral("<p>Page %1, paragraph <b>%2</b></p>").arg(p).arg(i), pos,
                                       QSizeF(300, 60));
        }
    }
    return doc;
}

double timeIt(const std::function<bool()> &run)
{
    QElapsedTimer timer;
    timer.start();
    if (!run())
        qFatal("benchmark step failed");
    return timer.nsecsElapsed() / 1e6;
}

bool runTool(const QString &program, const QStringList &args, const QString &folder)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(program, args);
    return process.waitForFinished(600000) && process.exitCode() == 0;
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

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false")); // the model's trace lines
    if (qEnvironmentVariableIntValue("PX_BENCH_PAGES") > 0)
        Pages = qEnvironmentVariableIntValue("PX_BENCH_PAGES");
    QElapsedTimer phase;
    phase.start();
    QTemporaryDir dir;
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
    const int runs = qEnvironmentVariableIntValue("PX_BENCH_PAGES") > 0 ? 1 : 3;
    QList<double> save, load, zip, unzip;
    double firstDrawing = 0;
    for (int run = 0; run < runs; ++run) {
        save << timeIt([&] { return manager.saveDocument(doc, file, PxProjectsManager::NativeFile, false) == 0; });
        QFile::remove(infoZip);
        zip << timeIt([&] { return runTool("zip", {"-r", "-q", infoZip, "."}, doc->tmpPath()); });
        short error = 0;
        bool cancel = false;
        PxDocument *loaded = nullptr;
        load << timeIt([&] {
            loaded = manager.loadDocument(file, PxProjectsManager::NativeFile, error, cancel);
            return loaded != nullptr;
        });
        if (run == runs - 1) {
            QImage canvas(1024, 768, QImage::Format_ARGB32_Premultiplied);
            QPainter painter(&canvas);
            firstDrawing = timeIt([&] {
                for (PxArchElement *page : loaded->buildArchList(PxFlags::AllElements))
                    paintAll(page, painter);
                return true;
            });
        }
        delete loaded;
        const QString target = dir.filePath(QStringLiteral("unzipped"));
        QDir(target).removeRecursively();
        unzip << timeIt([&] { return runTool("unzip", {"-q", infoZip, "-d", target}, dir.path()); });
    }
    qint64 bytes = 0;
    for (const QFileInfo &info : QDir(doc->tmpPath()).entryInfoList(QDir::Files))
        bytes += info.size();
    std::printf("lesson: %d pages, %d items, %d resource files, %.1f MB in the folder, archive %.1f MB\n", Pages,
                Pages * ItemsPerPage, Pictures, bytes / 1e6, QFileInfo(file).size() / 1e6);
    std::printf("median of %d runs, ms: save %.0f, zip -r -q %.0f, ratio %.2f\n", runs, median(save), median(zip),
                median(save) / median(zip));
    std::printf("median of %d runs, ms: load %.0f, unzip -q %.0f, ratio %.2f\n", runs, median(load), median(unzip),
                median(load) / median(unzip));
    std::printf("first drawing of every item of the loaded lesson: %.0f ms\n", firstDrawing);
    return 0;
}
