// Makes small hostile files as they could come by mail and times what the readers do with
// each, in a fresh process per run: for a lesson the editor's open (the file-type probe,
// then the load), for a test file the test tree reader of both programs and the package
// export, for an SVG picture the item that draws it, for a formula its layout.
//
// The families of shapes whose work grows with the square of what one element holds
// (attributes compared with each other, names looked up through the namespaces in scope,
// trees of millions of attributes) run in pairs against an honest file of the same size
// that the programs themselves wrote, each side in turn: medians of the time, the CPU
// time and the rise of the peak memory, and per pair how many times the honest file's
// CPU time the hostile one took. The earlier single cases follow, one run each.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

#include "pxbenchpairs.h"
#include "pxdocument.h"
#include "pxgraphicspageitem.h"
#include "pxgraphicssvgitem.h"
#include "pxhostilexml.h"
#include "pxlargetestfiles.h"
#include "pxprojectsmanager.h"
#include "pxprojectsziplib.h"
#include "pxreadfailure.h"
#include "pxtestlimits.h"
#include "pxtesttreereader.h"
#include "qtmmldocument.h"

namespace {

using namespace PxHostileXml;

const char *const CaseArgument = "--case";

// What one run in a child took, as it prints it.
struct Run
{
    double wallMs = 0;
    double cpuMs = 0;
    double riseMiB = 0;
    QString outcome;
};

// The peak resident size of this process: its own after exec, unlike maxrss, which a
// child inherits from the larger process that started it.
double peakMebibytes()
{
    return PxBench::statusKiB("VmHWM") / 1024.0;
}

// Letters that pack about 100:1, as a long text with a few odd letters does, within the
// archive's bound of expansion.
QByteArray letters(int size, quint32 seed)
{
    QRandomGenerator random(seed);
    QByteArray text(size, 'a');
    for (int i = 0; i < size; i += 40 + int(random.bounded(40)))
        text[i] = char('a' + random.bounded(26));
    return text;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A lesson packed from a folder holding document.xml written piece by piece.
QString packedLesson(const QString &folder, const std::function<void(QFile &)> &content, const QByteArray &head = {})
{
    QDir().mkpath(folder);
    QFile file(folder + "/document.xml");
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write(head + "<Version_20130212><Project name='Mail'><Page name='p' width='800' height='600'>");
    content(file);
    file.write("</Page></Project></Version_20130212>\n");
    file.close();
    const QString archive = folder + ".pxf";
    return PxProjectsZipLib::zip(folder, archive, true) == PxProjectsZipLib::ZipOk ? archive : QString();
}

QString hostileLesson(const QString &name, const QString &work)
{
    const QString folder = work + "/" + name;
    if (name == "spread")
        return packedLesson(folder, [](QFile &f) { f.write(grouped("<b" + attributes(999) + "/>", 3000)); });
    if (name == "namespaces-50x999")
        return packedLesson(folder, [](QFile &f) { f.write(namespaceFlood(50, 999, 40000)); });
    if (name == "namespaces-250x200")
        return packedLesson(folder, [](QFile &f) { f.write(namespaceFlood(250, 200, 40000)); });
    if (name.startsWith("attributes-")) {
        const QByteArray item = "<TextObject x='1' y='1'" + attributes(name.mid(11).toInt()) + "/>";
        return packedLesson(folder, [&](QFile &f) { f.write(item); });
    }
    if (name == "one-text-300MiB") {
        return packedLesson(folder, [](QFile &f) {
            f.write("<TextObject>");
            for (int mib = 0; mib < 300; ++mib)
                f.write(letters(1 << 20, quint32(mib)));
            f.write("</TextObject>");
        });
    }
    if (name == "bare-elements-200MiB") {
        return packedLesson(folder, [](QFile &f) {
            QByteArray group = "<g>";
            for (int i = 0; i < 1000; ++i)
                group += "<b/><!--" + QByteArray::number(i * 7919 % 100) + "-->";
            group += "</g>";
            for (qint64 written = 0; written < (qint64(200) << 20); written += group.size())
                f.write(group);
        });
    }
    if (name == "entities-100MiB") {
        return packedLesson(
            folder,
            [](QFile &f) {
                for (int mib = 0; mib < 100; ++mib)
                    f.write("<!--" + letters(1 << 20, quint32(mib)) + "-->");
                f.write(QByteArray("&e;").repeated((100 << 20) / 4000));
            },
            "<!DOCTYPE Version_20130212 [<!ENTITY e \"" + QByteArray(4000, 'x') + "\">]>");
    }
    return QString();
}

qint64 documentXmlSize(const QString &archive)
{
    return QFileInfo(archive.left(archive.size() - 4) + "/document.xml").size();
}

// A lesson the editor writes: one page of items of formatted prose, count of them; size
// gets the bytes of its document.xml.
QString honestLesson(int items, const QString &path, const QString &work, qint64 *size)
{
    PxProjectsManager manager(work + "/honest-manager", true);
    PxDocument *doc = manager.createDocument(QStringLiteral("Honest"), false);
    PxGraphicsPageItem *page = manager.createPage(doc, QStringLiteral("Page"), QSizeF(1024, 768), QString(), true);
    const QString paragraph = QStringLiteral("<p>Fractions are <b>parts</b> of a <i>whole</i>: a half is one of two "
                                             "equal parts, a quarter one of four; 1/2 + 1/4 = 3/4 &gt; 2/3.</p>");
    for (int i = 0; i < items; ++i)
        manager.createTextItem(page, paragraph.repeated(40), QPointF(20 + i % 40, 20 + i % 30), QSizeF(900, 200));
    const int saved = manager.saveDocument(doc, path, PxProjectsManager::NativeFile, false);
    *size = QFileInfo(doc->tmpPath() + "/document.xml").size();
    delete doc;
    return saved == 0 ? path : QString();
}

// An honest lesson whose document.xml is about bytes long; size gets how long it is.
QString honestLessonOf(qint64 bytes, const QString &name, const QString &work, qint64 *size)
{
    const int trialItems = 20;
    qint64 trialSize = 0;
    if (honestLesson(trialItems, work + "/trial.pxf", work, &trialSize).isEmpty() || trialSize <= 0)
        return QString();
    return honestLesson(int(qMax<qint64>(1, bytes * trialItems / trialSize)), work + "/" + name + ".pxf", work, size);
}

// The largest test the authoring program saves, as a "test.xml".
QByteArray largestTest()
{
    using namespace PxTestLimits;
    const int answers = MaxTestAnswers / MaxQuestions;
    return PxLargeTestFiles::testXml(MaxQuestions, answers, MaxTestText / MaxQuestions / (answers + 1), MaxNameLength);
}

// One run in this process: what it took and how it ended.
Run runCase(const QString &kind, const QString &path)
{
    QTemporaryDir work;
    const double before = peakMebibytes();
    double cpuBefore = PxBench::usageMs(RUSAGE_SELF);
    QElapsedTimer timer;
    timer.start();
    Run run;
    if (kind == "lesson") {
        PxProjectsManager manager(work.path() + "/manager", true);
        timer.restart();
        cpuBefore = PxBench::usageMs(RUSAGE_SELF);
        const int type = manager.checkPxfType(path);
        short error = 0;
        bool cancel = false;
        PxDocument *document = type == 0 ? manager.loadDocument(path, PxProjectsManager::NativeFile, error, cancel)
                                         : nullptr;
        run.outcome = document ? QStringLiteral("opened") : QStringLiteral("refused: ") + PxReadFailure::reason();
        delete document;
    } else if (kind == "test") {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        QDomDocument doc;
        PxTestTreeReader reader(PxTestTreeReader::testFilePath());
        const PxTestTreeReader::Result result = reader.read(&file, &doc);
        run.outcome = result == PxTestTreeReader::Read ? QStringLiteral("read") : reader.errorText();
    } else if (kind == "svg") {
        PxGraphicsSvgItem item;
        item.setResourceFile(path);
        run.outcome = QStringLiteral("drawn or refused");
    } else if (kind == "formula") {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        const QString text = QString::fromUtf8(file.readAll());
        timer.restart();
        cpuBefore = PxBench::usageMs(RUSAGE_SELF);
        QtMmlDocument document;
        run.outcome = document.setContent(text) ? QStringLiteral("drawn") : QStringLiteral("refused");
    }
    run.wallMs = timer.nsecsElapsed() / 1e6;
    run.cpuMs = PxBench::usageMs(RUSAGE_SELF) - cpuBefore;
    run.riseMiB = peakMebibytes() - before;
    return run;
}

// A run in a fresh process; its figures as it printed them.
Run runChild(const QString &kind, const QString &path)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {CaseArgument, kind, path});
    child.waitForFinished(-1);
    const QList<QByteArray> fields = child.readAllStandardOutput().trimmed().split('\t');
    Run run;
    if (fields.size() >= 4) {
        run.wallMs = fields.at(0).toDouble();
        run.cpuMs = fields.at(1).toDouble();
        run.riseMiB = fields.at(2).toDouble();
        run.outcome = QString::fromUtf8(fields.at(3));
    }
    return run;
}

struct Side
{
    QString kind;
    QString path;
    qint64 bytes = 0; // of the XML read
    QList<double> wall, cpu, rise;
    QString outcome;

    void add(const Run &run)
    {
        wall << run.wallMs;
        cpu << run.cpuMs;
        rise << run.riseMiB;
        outcome = run.outcome;
    }
};

// The hostile file and the honest one in turn, pairs times; their medians and ratios.
void pairUp(const char *family, Side hostile, Side honest, int pairs)
{
    for (int pair = 0; pair < pairs; ++pair) {
        PxBench::inTurn(
            pair, [&] { hostile.add(runChild(hostile.kind, hostile.path)); },
            [&] { honest.add(runChild(honest.kind, honest.path)); });
    }
    using PxBench::median;
    std::printf("%s, %d pairs (load %.1f):\n", family, pairs, PxBench::loadAverage());
    std::printf("  hostile %.1f MB: %.0f ms, CPU %.0f ms, peak rise %.0f MiB; %s\n",
                hostile.bytes / 1e6, median(hostile.wall), median(hostile.cpu), median(hostile.rise),
                qPrintable(hostile.outcome.left(140)));
    std::printf("  honest  %.1f MB: %.0f ms, CPU %.0f ms, peak rise %.0f MiB; %s\n",
                honest.bytes / 1e6, median(honest.wall), median(honest.cpu), median(honest.rise),
                qPrintable(honest.outcome.left(140)));
    std::printf("  hostile CPU x %.2f of the honest file's (median of the per-pair ratios)\n",
                median(PxBench::speedups(honest.cpu, hostile.cpu)));
    std::fflush(stdout);
}

Side side(const QString &kind, const QString &path, qint64 bytes)
{
    Side s;
    s.kind = kind;
    s.path = path;
    s.bytes = bytes;
    return s;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int at = args.indexOf(CaseArgument);
    if (at > 0 && at + 2 < args.size()) {
        const Run run = runCase(args.at(at + 1), args.at(at + 2));
        std::printf("%.1f\t%.1f\t%.0f\t%s\n", run.wallMs, run.cpuMs, run.riseMiB,
                    qPrintable(run.outcome.simplified()));
        return 0;
    }
    QTemporaryDir work;
    const QString dir = work.path();
    const int pairs = PxBench::pairCount(5);
    // PX_BENCH_XML_CASES=<a,b> runs some of the single cases; "none" runs only the pairs,
    // PX_BENCH_XML_PAIRS=0 only the single cases.
    if (qEnvironmentVariable("PX_BENCH_XML_PAIRS") != QLatin1String("0")) {
        const QString spread = hostileLesson("spread", dir);
        qint64 honestBytes = 0;
        const QString honestPage = honestLessonOf(documentXmlSize(spread), "honest-24MB", dir, &honestBytes);
        pairUp("A page of 3,000 elements of 999 attributes", side("lesson", spread, documentXmlSize(spread)),
               side("lesson", honestPage, honestBytes), pairs);
        for (const char *name : {"namespaces-50x999", "namespaces-250x200"}) {
            const QString flood = hostileLesson(name, dir);
            const QString honest = honestLessonOf(documentXmlSize(flood), QString("honest-") + name, dir, &honestBytes);
            pairUp(qPrintable(QString("Namespace declarations, %1 levels x %2, around 40,000 elements")
                                  .arg(QString(name).section('-', 1).section('x', 0, 0))
                                  .arg(QString(name).section('x', 1))),
                   side("lesson", flood, documentXmlSize(flood)), side("lesson", honest, honestBytes), pairs);
        }
        const QString denseTest = dir + "/dense-test.xml";
        const QString wideTest = dir + "/wide-test.xml";
        const QString honestTest = dir + "/largest-test.xml";
        writeFile(denseTest, PxLargeTestFiles::testXml(500, 5).replace("<Answer ", "<Answer" + attributes(999) + " "));
        writeFile(wideTest, PxLargeTestFiles::testXml(500, 1).replace(
                                "<Text>", "<Text>" + QByteArray("<i a='1' b='2' c='3' d='4'/>").repeated(1000)));
        writeFile(honestTest, largestTest());
        const auto test = [](const QString &path) { return side("test", path, QFileInfo(path).size()); };
        pairUp("A test of 2,500 answers of 999 attributes (against the largest test the authoring program saves)",
               test(denseTest), test(honestTest), pairs);
        pairUp("A test whose texts make 2.5 million nodes (against the largest test)", test(wideTest), test(honestTest),
               pairs);
    }
    QStringList cases{"attributes-50000", "attributes-100000", "attributes-200000", "svg-50000",
                      "formula-50000",    "one-text-300MiB",   "bare-elements-200MiB", "entities-100MiB"};
    if (!qEnvironmentVariableIsEmpty("PX_BENCH_XML_CASES"))
        cases = QString::fromLocal8Bit(qgetenv("PX_BENCH_XML_CASES")).split(QLatin1Char(','));
    for (const QString &name : cases) {
        QString kind = "lesson";
        QString path;
        if (name.startsWith("svg-")) {
            kind = "svg";
            path = dir + "/drawing.svg";
            writeFile(path, "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='20'><rect width='40' height='20'"
                                + attributes(name.mid(4).toInt()) + "/></svg>");
        } else if (name.startsWith("formula-")) {
            kind = "formula";
            path = dir + "/formula.mml";
            writeFile(path, "<math><mi" + attributes(name.mid(8).toInt()) + ">x</mi></math>");
        } else {
            path = hostileLesson(name, dir);
        }
        if (path.isEmpty())
            continue;
        const Run run = runChild(kind, path);
        std::printf("%s\t%.0f ms, CPU %.0f ms, peak rise %.0f MiB, %s\n", qPrintable(name), run.wallMs, run.cpuMs,
                    run.riseMiB, qPrintable(run.outcome.left(140)));
        std::fflush(stdout);
    }
    return 0;
}
