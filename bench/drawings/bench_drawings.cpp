// Lessons of drawings built through the projects manager and saved, then each opened in a
// fresh process of its own, as the lesson editor opens one: the open's time, CPU time and
// peak memory and how many drawings it read; then the first showing of the first page and
// of a page in the middle, the longest the window's thread was held while their drawings
// were read, and the peak memory once they are shown.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QLoggingCategory>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <sys/resource.h>

#include "items/svg/pxgraphicssvgitem.h"
#include "items/text/pxgtaphicstextitem.h"
#include "pxdocument.h"
#include "pxdrawing.h"
#include "pxgraphicspageitem.h"
#include "pxprojectsmanager.h"
#include "pxlessonpages.h"

namespace {

const char *const OpenArgument = "--open";
const int Runs = 3;

double cpuMs()
{
    rusage usage = {};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3
           + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

double peakMiB()
{
    rusage usage = {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

// An honest drawing of rectangles squares of 10 units in a 400 x 300 box, each of its own
// place and colour: 800 make about 45 KB.
QByteArray rectangles(int count)
{
    QByteArray text = "<svg xmlns='http://www.w3.org/2000/svg' width='400' height='300' viewBox='0 0 400 300'>\n";
    for (int i = 0; i < count; ++i)
        text += "<rect x='" + QByteArray::number(i * 13 % 390) + "' y='" + QByteArray::number(i * 7 % 290)
                + "' width='10' height='10' fill='#" + QByteArray::number(0x100000 + i * 2654435 % 0xefffff, 16)
                + "'/>\n";
    return text + "</svg>\n";
}

// One path of about bytes bytes, as a traced map or a plotted curve makes.
QByteArray onePath(int bytes)
{
    QByteArray d = "M0 0";
    for (int i = 0; d.size() < bytes; ++i)
        d += " L" + QByteArray::number(i * 37 % 400) + " " + QByteArray::number(i * 91 % 300);
    return "<svg xmlns='http://www.w3.org/2000/svg' width='400' height='300'><path fill='none' stroke='#204080' d='" + d
           + "'/></svg>\n";
}

struct Lesson
{
    QString name;
    int pages;
    QByteArray drawing;
    bool allKinds; // a picture item of a drawing and a text with a drawing on each page besides
};

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QString makeLesson(const Lesson &lesson, const QString &folder)
{
    PxProjectsManager manager(folder + QStringLiteral("/make"), true);
    PxDocument *doc = manager.createDocument(lesson.name, false);
    const QString drawing = folder + QStringLiteral("/drawing.svg");
    if (!writeFile(drawing, lesson.drawing))
        qFatal("cannot write the drawing");
    for (int p = 0; p < lesson.pages; ++p) {
        PxGraphicsPageItem *page =
            manager.createPage(doc, QStringLiteral("Page %1").arg(p + 1), QSizeF(1024, 768), QString(), true);
        const QString own = folder + QStringLiteral("/d%1.svg").arg(p);
        QFile::copy(drawing, own);
        manager.createSvgItem(page, own, QPointF(20, 20), QSizeF(400, 300));
        if (!lesson.allKinds)
            continue;
        const QString picture = folder + QStringLiteral("/p%1.svg").arg(p);
        QFile::copy(drawing, picture);
        manager.createPixmapItem(page, picture, QPointF(440, 20), QSizeF(400, 300));
        const QString inText = QStringLiteral("t%1.svg").arg(p);
        QFile::copy(drawing, doc->tmpPath() + QLatin1Char('/') + inText);
        manager.createTextItem(page, QStringLiteral("<p>Page %1 <img src=\"%2\"></p>").arg(p).arg(inText),
                               QPointF(20, 340), QSizeF(600, 320));
    }
    const QString file = folder + QStringLiteral("/lesson.pxf");
    if (manager.saveDocument(doc, file, PxProjectsManager::NativeFile, false) != 0)
        qFatal("saving the lesson failed");
    return file;
}

bool drawingsSettled(PxGraphicsPageItem *page)
{
    for (QGraphicsItem *item : page->childItems()) {
        if (item->type() == PxGraphicsSvgItem::Type) {
            auto *svg = static_cast<PxGraphicsSvgItem *>(item);
            if (svg->drawingPending() || svg->drawingLoading())
                return false;
        }
    }
    return true;
}

// What showing a page took, in ms: its first drawing; the longest the window's thread was
// held between two turns of its events while the page's drawings of much text were read
// apart (the view drawing the page again once one is read included); and one drawing of
// the page once all are read: the drawings' own showing.
struct Showing
{
    double firstMs = 0;
    double longestHoldMs = 0;
    double drawnMs = 0;
};

Showing showPage(QGraphicsScene &scene, QGraphicsView &view, PxGraphicsPageItem *page)
{
    for (QGraphicsItem *item : scene.items()) {
        if (!item->parentItem())
            scene.removeItem(item);
    }
    Showing showing;
    QElapsedTimer timer;
    timer.start();
    scene.addItem(page);
    view.viewport()->grab(); // the first drawing of the page, as the window paints it
    showing.firstMs = timer.nsecsElapsed() / 1e6;
    // A timer of no interval fires at every turn of the events: the gaps between its
    // firings are what the thread was held by.
    QEventLoop loop;
    QTimer turns;
    turns.setInterval(0);
    QElapsedTimer gap;
    gap.start();
    QObject::connect(&turns, &QTimer::timeout, &loop, [&] {
        showing.longestHoldMs = std::max(showing.longestHoldMs, gap.nsecsElapsed() / 1e6);
        gap.restart();
        if (drawingsSettled(page))
            loop.quit();
    });
    turns.start();
    loop.exec();
    timer.restart();
    view.viewport()->grab();
    showing.drawnMs = timer.nsecsElapsed() / 1e6;
    return showing;
}

int openInThisProcess(const QString &file, const QString &work)
{
    PxProjectsManager manager(work, true);
    const double peakBefore = peakMiB();
    const double cpuBefore = cpuMs();
    const int readBefore = PxDrawing::textsRead();
    QElapsedTimer timer;
    timer.start();
    short error = 0;
    bool cancel = false;
    PxDocument *doc = manager.loadDocument(file, PxProjectsManager::NativeFile, error, cancel);
    if (!doc)
        qFatal("opening the lesson failed: %d", int(error));
    const double openMs = timer.nsecsElapsed() / 1e6;
    const double openCpu = cpuMs() - cpuBefore;
    const double openPeak = peakMiB();
    const int readAtOpen = PxDrawing::textsRead() - readBefore;
    const QList<PxGraphicsPageItem *> pages = pxLessonPages(doc);
    QGraphicsScene scene;
    QGraphicsView view(&scene);
    view.resize(1100, 800);
    view.show();
    const Showing first = showPage(scene, view, pages.first());
    const Showing middle = showPage(scene, view, pages.at(pages.size() / 2));
    const int readShown = PxDrawing::textsRead() - readBefore - readAtOpen;
    for (QGraphicsItem *item : scene.items()) {
        if (!item->parentItem())
            scene.removeItem(item);
    }
    std::printf("%.1f %.1f %.1f %.1f %d %.1f %.1f %.1f %.1f %.1f %.1f %d %.1f\n", openMs, openCpu,
                openPeak - peakBefore, openPeak, readAtOpen, first.firstMs, first.longestHoldMs, first.drawnMs, middle.firstMs,
                middle.longestHoldMs, middle.drawnMs, readShown, peakMiB());
    std::fflush(stdout);
    return 0;
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

void measure(const Lesson &lesson, const QString &program)
{
    QTemporaryDir folder;
    const QString file = makeLesson(lesson, folder.path());
    std::printf("\n%s: %d pages, drawing of %d bytes, lesson file %lld bytes\n", qPrintable(lesson.name), lesson.pages,
                int(lesson.drawing.size()), QFileInfo(file).size());
    QList<QList<double>> figures;
    for (int run = 0; run < Runs; ++run) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        const QString work = folder.path() + QStringLiteral("/open%1").arg(run);
        QDir().mkpath(work);
        child.start(program, {QLatin1String(OpenArgument), file, work});
        if (!child.waitForFinished(-1) || child.exitCode() != 0)
            qFatal("the open failed");
        const QList<QByteArray> words = child.readAllStandardOutput().trimmed().split(' ');
        QList<double> values;
        for (const QByteArray &word : words)
            values << word.toDouble();
        if (values.size() != 13)
            qFatal("the open told nothing");
        figures << values;
    }
    const auto at = [&figures](int i) {
        QList<double> values;
        for (const QList<double> &run : figures)
            values << run.at(i);
        return median(values);
    };
    std::printf("  open: %.0f ms (%.0f ms of CPU), peak %.0f MiB (rose %.0f MiB), %d drawings read\n", at(0), at(1),
                at(3), at(2), int(at(4)));
    std::printf("  first page: first drawn in %.0f ms; the window held at most %.0f ms at a time while its drawings "
                "were read; drawn again in %.0f ms once read\n",
                at(5), at(6), at(7));
    std::printf("  a middle page: %.0f ms, %.0f ms, %.0f ms; %d drawings read for the two pages; peak %.0f MiB\n",
                at(8), at(9), at(10), int(at(11)), at(12));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    if (argc == 4 && QLatin1String(argv[1]) == QLatin1String(OpenArgument))
        return openInThisProcess(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    std::printf("Figures are medians of %d opens, each in a fresh process.\n", Runs);
    const QString program = QCoreApplication::applicationFilePath();
    measure({QStringLiteral("1,000 pages of one honest drawing (800 rectangles)"), 1000, rectangles(800), false},
            program);
    measure({QStringLiteral("40 pages of one drawing of a 2.6 MB path"), 40, onePath(2600 * 1000), false}, program);
    measure({QStringLiteral("300 pages of a drawing item, a drawing as a picture and a drawing in a text"), 300,
             rectangles(800), true},
            program);
    return 0;
}
