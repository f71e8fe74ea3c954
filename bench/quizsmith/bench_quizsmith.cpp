// Opens and saves a generated test (500 questions, about 1,400 answers, 200 pictures of
// about 0.2 MB) through the test-authoring program's window and times it against
// "unzip -q" and "zip -r -q" of the same folder, ours and the reference in turns; then
// opens the same file in the test player against the authoring program's open.
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <QXmlStreamWriter>
#include <cstdio>
#include <numeric>

#include "pxabstractquestion.h"
#include "pxbenchpairs.h"
#include "pxprojectsziplib.h"
#include "pxquizsmith3000mainwnd.h"
#include "pxtestitem.h"
#include "pxtestplayerdlg3000.h"
#include "pxtestplayerwidget3000.h"

using namespace PxBench;

namespace {

// Not const because main may replace it before the test is made; writeQuestion's caller, open,
// isWhole and turnEveryPage then all go by the new count. The pictures don't follow it: all 200
// are still written and packed.
int Questions = 500; // PX_BENCH_QUESTIONS makes a smaller test
const int Pictures = 200;
// 255 x 255 pixels of 3 colour bytes are 195,075 bytes, and noise keeps the PNG close to that.
const int PictureSide = 255; // about 0.2 MB of incompressible pixels each
const int MinPairs = 5;

// Noise does not compress: the archive carries the pictures' full size, as with photos.
void makePicture(const QString &path, int index)
{
    // RGB32 keeps one pixel in 32 bits, so a scan line can be filled as quint32 values; the mask
    // in the loop sets the top byte to full opacity.
    QImage image(PictureSide, PictureSide, QImage::Format_RGB32);
    // The seed depends on the index alone: each run of the benchmark makes the same pictures, so
    // sizes and times stay comparable, while the pictures differ from one another.
    QRandomGenerator random(quint32(index + 1));
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<quint32 *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = random.generate() | 0xff000000u;
    }
    if (!image.save(path, "PNG"))
        qFatal("cannot write %s", qPrintable(path));
}

// Kinds in turn: single choice (4 answers), multiple choice (4), yes or no (2),
// number (1), text (2), essay (none).
const int Kinds[] = {0, 1, 5, 2, 0, 1, 3, 6};

// How many Answer elements writeQuestion puts out for a kind. One round of the eight Kinds gives 4
// + 4 + 2 + 1 + 4 + 4 + 2 + 0 = 21.
int answersOf(int kind)
{
    switch (kind) {
    case 0:
    case 1: return 4;
    case 5:
    case 3: return 2;
    case 2: return 1;
    default: return 0;
    }
}

// Writes one Question element. All of it follows from the zero-based q, so the test is the same
// each time; the numbers written into the file start at 1. Attributes must come before the Text
// and Answer children, since the stream writer accepts them only while the start tag is still
// open.
void writeQuestion(QXmlStreamWriter &xml, int q)
{
    // The kinds repeat every eight questions: q = 10 gives 10 % 8 = 2, which is kind 5 with two
    // answers.
    const int kind = Kinds[q % int(sizeof Kinds / sizeof Kinds[0])];
    const int answers = answersOf(kind);
    xml.writeStartElement(QStringLiteral("Question"));
    xml.writeAttribute(QStringLiteral("number"), QString::number(q + 1));
    xml.writeAttribute(QStringLiteral("type"), QString::number(kind));
    xml.writeAttribute(QStringLiteral("rightNotification"), QStringLiteral("Right"));
    xml.writeAttribute(QStringLiteral("wrongNotification"), QStringLiteral("Wrong"));
    // The first two of every five questions get a picture, numbered without gaps: q = 6 gives 6 /
    // 5 * 2 + 1 = picture3.png, and q = 496 gives the last, picture199.png. A test of fewer than
    // 497 questions leaves some pictures in the folder unnamed.
    if (q < Pictures * 5 / 2 && q % 5 < 2) // 200 questions carry a picture each
        xml.writeAttribute(QStringLiteral("picturePath"), QStringLiteral("picture%1.png").arg(q / 5 * 2 + q % 5));
    xml.writeAttribute(QStringLiteral("shufling"), QString::number(q % 2));
    xml.writeAttribute(QStringLiteral("tries"), QStringLiteral("1"));
    xml.writeAttribute(QStringLiteral("score"), QString::number(1 + q % 3));
    xml.writeAttribute(QStringLiteral("passingScore"), QStringLiteral("1"));
    xml.writeAttribute(QStringLiteral("labels"), QString());
    // The right answers are stored differently by kind: one number, a score for each of the four
    // answers, or a list ended by semicolons. Kind 6 gets none of these.
    if (kind == 0 || kind == 5)
        xml.writeAttribute(QStringLiteral("correctAnswer"), QStringLiteral("2"));
    else if (kind == 1)
        xml.writeAttribute(QStringLiteral("scoreList"), QStringLiteral("1;0;2;-1;"));
    else if (kind == 2)
        xml.writeAttribute(QStringLiteral("correctList"), QString::number(q));
    else if (kind == 3)
        xml.writeAttribute(QStringLiteral("correctList"), QStringLiteral("cat;dog;"));
    xml.writeTextElement(QStringLiteral("Text"),
                         QStringLiteral("Question %1: which of the following holds for the figure?").arg(q + 1));
    for (int a = 0; a < answers; ++a) {
        xml.writeStartElement(QStringLiteral("Answer"));
        xml.writeAttribute(QStringLiteral("number"), QString::number(a + 1));
        if (kind == 1)
            xml.writeAttribute(QStringLiteral("score"), QString::number(a % 3));
        // For kind 2 the answer's text is q itself, the same value as in correctList above; for q
        // = 3 both are "3".
        xml.writeCharacters(kind == 2 ? QString::number(q) : QStringLiteral("Answer %1 of question %2").arg(a + 1).arg(q + 1));
        xml.writeEndElement();
    }
    xml.writeEndElement();
}

// test.xml as the program writes it, and the pictures it names.
void makeTestFolder(const QString &folder)
{
    // Pictures go straight into the folder beside test.xml, because the questions name them by
    // bare file name and folderBytes counts only this level.
    QDir().mkpath(folder);
    for (int i = 0; i < Pictures; ++i)
        makePicture(QDir(folder).filePath(QStringLiteral("picture%1.png").arg(i)), i);
    QFile file(QDir(folder).filePath(QStringLiteral("test.xml")));
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write test.xml");
    QXmlStreamWriter xml(&file);
    xml.setAutoFormatting(true);
    // The writer copies this string out as it stands, so it has to be the complete declaration.
    xml.writeDTD(QStringLiteral("<!DOCTYPE PlurexProject>"));
    xml.writeStartElement(QStringLiteral("Version_20130212"));
    xml.writeStartElement(QStringLiteral("Project"));
    xml.writeAttribute(QStringLiteral("name"), QStringLiteral("New test"));
    xml.writeAttribute(QStringLiteral("unicid"), QStringLiteral("test"));
    xml.writeAttribute(QStringLiteral("master"), QStringLiteral("root"));
    xml.writeStartElement(QStringLiteral("TestObjectRow"));
    xml.writeStartElement(QStringLiteral("Test"));
    xml.writeAttribute(QStringLiteral("name"), QStringLiteral("Benchmark test"));
    xml.writeAttribute(QStringLiteral("isQuestionary"), QStringLiteral("0"));
    xml.writeAttribute(QStringLiteral("isTimeLimited"), QStringLiteral("0"));
    xml.writeAttribute(QStringLiteral("endPointAddress"), QString());
    xml.writeAttribute(QStringLiteral("elapsedTime"), QStringLiteral("0"));
    xml.writeAttribute(QStringLiteral("shufling"), QStringLiteral("1"));
    xml.writeAttribute(QStringLiteral("tries"), QStringLiteral("1"));
    xml.writeAttribute(QStringLiteral("accuracy"), QStringLiteral("1"));
    xml.writeTextElement(QStringLiteral("Description"), QStringLiteral("Generated for timing"));
    xml.writeStartElement(QStringLiteral("Questions"));
    for (int q = 0; q < Questions; ++q)
        writeQuestion(xml, q);
    // Closes every element still open, from Questions out to the version element, which is why
    // none of them has its own end call.
    xml.writeEndDocument();
    // A full disk may show only when buffered bytes are written out, so the flush is checked as
    // well as the writer's own error flag.
    if (xml.hasError() || !file.flush())
        qFatal("cannot write test.xml");
}

// Counts what the program holds after loading, not what was written to test.xml. The test must not
// be null.
int answerCount(const PxTestItem *test)
{
    int count = 0;
    for (const PxAbstractQuestion *question : test->questions)
        count += question->answerCount();
    return count;
}

qint64 folderBytes(const QString &folder)
{
    qint64 bytes = 0;
    for (const QFileInfo &info : QDir(folder).entryInfoList(QDir::Files))
        bytes += info.size();
    return bytes;
}

// Loads a file into the authoring window and tells whether that worked. The slot is called by name
// and its result isn't used; success is judged from the window's current test afterwards.
bool open(PxQuizsmith3000MainWnd &window, const QString &file)
{
    // Kept only to compare addresses. Every archive here has the same number of questions, so a
    // failed load that left the old test in place would otherwise pass as a success.
    const PxTestItem *before = window.currentTest();
    QMetaObject::invokeMethod(&window, "loadTestFrom", Q_ARG(QString, file));
    // The list's layout and painting, posted during the open, belong to it too.
    QCoreApplication::processEvents();
    // The second pass takes events that handlers of the first one queued.
    QCoreApplication::processEvents();
    const PxTestItem *test = window.currentTest();
    return test && test != before && test->questions.size() == Questions;
}

// The player as a test launcher or the authoring program's preview opens a test: the
// archive unpacked into a fresh folder, the dialog made with the program's style sheet,
// the test read, the dialog shown with its start page drawn.
PxTestPlayerDlg3000 *openInPlayer(const QString &file, const QString &folder, const QString &styleSheet)
{
    // Clearing the folder is part of the measured open, and it keeps files of an earlier run from
    // mixing with the new ones.
    QDir(folder).removeRecursively();
    if (PxProjectsZipLib::unZip(file, folder) != 0)
        return nullptr;
    // The dialog has no parent, so the caller owns it and must delete it. A failed unpacking
    // returns null before anything is made.
    auto *player = new PxTestPlayerDlg3000;
    // Set before loading and showing, so that the widgets are styled once, as part of the open,
    // and not restyled afterwards.
    player->setStyleSheet(styleSheet);
    player->loadFromFile(folder);
    player->show();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    return player;
}

// Accepts null, so a failed openInPlayer counts as not whole. The player's load result isn't
// looked at there, which makes this the check that the test was really read.
bool isWhole(const PxTestPlayerDlg3000 *player)
{
    return player && player->player->testItem && player->player->testItem->questions.size() == Questions;
}

// Presses Next through every page of a freshly opened player, each press with its
// page drawn; the times of the presses, ms.
QList<double> turnEveryPage(PxTestPlayerDlg3000 *player)
{
    // One press for each question, starting from the start page the player opens on. The timed
    // function returns true whatever the press did, so these are times only and not a check of the
    // pages.
    QList<double> presses;
    for (int page = 0; page < Questions; ++page) {
        presses << timeIt([&] {
            QMetaObject::invokeMethod(player, "nextQuestion");
            QCoreApplication::processEvents();
            return true;
        });
    }
    return presses;
}

} // namespace

// The order matters: the test is generated and packed, opened once apart, then timed in pairs, and
// last a fresh player is paged through. Results are printed after all timing is over.
int main(int argc, char **argv)
{
    // Declared before the application and the window, so it is destroyed after them and its folder
    // lasts as long as they do.
    QTemporaryDir home;
    PxBench::useOwnUserFolders(home);
    QApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    // An unset, zero, negative or non-numeric value leaves 500. This has to come before
    // makeTestFolder, and it also guarantees at least one page for the statistics at the end.
    if (qEnvironmentVariableIntValue("PX_BENCH_QUESTIONS") > 0)
        Questions = qEnvironmentVariableIntValue("PX_BENCH_QUESTIONS");

    QElapsedTimer phase;
    phase.start();
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("test"));
    makeTestFolder(source);
    const QString first = dir.filePath(QStringLiteral("first.pxf"));
    if (PxProjectsZipLib::zip(source, first, true) != 0)
        qFatal("packing the generated test failed");
    std::printf("test made in %lld ms\n", phase.restart());

    // PX_BENCH_STYLE=<a .qss file> gives the window and the player a colour theme, as
    // the program's style manager does; without it both have none.
    QString styleSheet;
    // A sheet that can't be read ends the run, so that unstyled times aren't mistaken for those of
    // the theme.
    if (qEnvironmentVariableIsSet("PX_BENCH_STYLE")) {
        QFile sheet(qEnvironmentVariable("PX_BENCH_STYLE"));
        if (!sheet.open(QIODevice::ReadOnly))
            qFatal("cannot read the style sheet PX_BENCH_STYLE names");
        styleSheet = QString::fromUtf8(sheet.readAll());
    }
    PxQuizsmith3000MainWnd window(QStringLiteral("PlurexProQuizsmith"));
    window.setStyleSheet(styleSheet);
    window.show();
    // The first open pays one-time costs of the process, so it stays out of the medians. It also
    // gives the window the test that the first save writes.
    const double firstOpen = timeIt([&] { return open(window, first); });
    const int answers = answerCount(window.currentTest());

    const QString file = dir.filePath(QStringLiteral("test.pxf"));
    const QString infoZip = dir.filePath(QStringLiteral("infozip.zip"));
    const QString target = dir.filePath(QStringLiteral("unzipped"));
    const int runs = pairCount(MinPairs);
    std::printf("%d cores, load average %.1f at the start; %d pairs of each, ours and the reference in turns\n",
                QThread::idealThreadCount(), loadAverage(), runs);
    // Output to a pipe or file is buffered; this shows the header before the long runs start.
    std::fflush(stdout);
    QList<double> save, load, zip, unzip;
    // Starts with the count after the first open, so the list ends up one longer than the number
    // of pairs.
    QList<int> widgets{QApplication::allWidgets().size()}; // after each open: a leak would grow it
    double savePeak = 0, loadPeak = 0, zipPeak = 0, unzipPeak = 0;
    const QString played = dir.filePath(QStringLiteral("played"));
    QList<double> play, author, playCpu, authorCpu, playClose;
    double playPeak = 0, authorPeak = 0;
    int playWidgets = 0;
    // Each run has three pairs: save against zip, open against unzip, player against authoring
    // window. The first must stay first, because the others read the test.pxf and infozip.zip it
    // writes.
    for (int run = 0; run < runs; ++run) {
        inTurn(run, [&] {
            save << timeWithPeak([&] { return window.saveTestTo(file); }, &savePeak);
        }, [&] {
            // zip would update an existing archive instead of making a new one, which is different
            // work. The removal is outside the timed part.
            QFile::remove(infoZip);
            // Run inside the source folder on ".", so the stored names carry no leading folder
            // path.
            zip << timeIt([&] { return runTool("zip", {"-r", "-q", infoZip, "."}, source, &zipPeak); });
        });
        inTurn(run + 1, [&] {
            load << timeWithPeak([&] { return open(window, file); }, &loadPeak);
            // main never enters an event loop, and processEvents leaves deferred deletions
            // waiting, so they are sent by hand. Otherwise widgets released with deleteLater would
            // pile up and look like a leak in the count below.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            widgets << QApplication::allWidgets().size();
        }, [&] {
            // unzip would stop to ask about overwriting files left by the previous run.
            QDir(target).removeRecursively();
            unzip << timeIt([&] { return runTool("unzip", {"-q", infoZip, "-d", target}, dir.path(), &unzipPeak); });
        });
        inTurn(run, [&] {
            const int before = QApplication::allWidgets().size();
            // Declared outside the timed function, which assigns it, so that the same dialog can
            // be counted and then closed under a timer of its own.
            PxTestPlayerDlg3000 *player = nullptr;
            PxBench::withCpu(RUSAGE_SELF, playCpu, [&] {
                play << timeWithPeak([&] { return isWhole(player = openInPlayer(file, played, styleSheet)); }, &playPeak);
            });
            // The difference leaves out the authoring window's widgets. Each run overwrites it, so
            // the last run's number is printed.
            playWidgets = QApplication::allWidgets().size() - before;
            playClose << timeIt([&] {
                delete player;
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                return true;
            });
        }, [&] {
            PxBench::withCpu(RUSAGE_SELF, authorCpu, [&] { author << timeWithPeak([&] { return open(window, file); }, &authorPeak); });
            // Outside the measurement, so clearing away the replaced test isn't charged to this
            // open or to the next run.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        });
    }
    // A new player, since those of the pairs are already deleted; this open isn't timed.
    PxTestPlayerDlg3000 *turned = openInPlayer(file, played, styleSheet);
    if (!isWhole(turned))
        qFatal("the player did not open the test");
    const QList<double> presses = turnEveryPage(turned);
    delete turned;
    std::printf("test: %d questions, %d answers, %d pictures, %.1f MB in the folder; archive %.1f MB (zip -r -q "
                "%.1f MB)\n",
                Questions, answers, Pictures, folderBytes(source) / 1e6, QFileInfo(file).size() / 1e6,
                QFileInfo(infoZip).size() / 1e6);
    std::printf("first open in this process: %.0f ms\n", firstOpen);
    QStringList counts;
    for (int count : widgets)
        counts << QString::number(count);
    std::printf("widgets alive after each open: %s\n", qPrintable(counts.join(QStringLiteral(", "))));
    printSaveAndOpen(runs, "open", save, zip, load, unzip, savePeak, zipPeak, loadPeak, unzipPeak);
    // Each ratio compares two opens made close together, so a change in machine load affects both
    // sides alike. An authoring open of 600 ms against a player open of 400 ms gives 1.50.
    std::printf("%d pairs, medians: player open %.0f ms, authoring open %.0f ms; player x %.2f (median of the "
                "per-pair authoring/player time ratios, above 1: the player faster)\n",
                runs, median(play), median(author), median(speedups(play, author)));
    std::printf("CPU time (user and system, all threads), medians: player open %.0f ms, authoring open %.0f ms; "
                "player x %.2f (median of the per-pair ratios)\n",
                median(playCpu), median(authorCpu), median(speedups(playCpu, authorCpu)));
    std::printf("peak memory, MiB: player open %.1f, authoring open %.1f (the most this process's resident size "
                "grew in a run); the player's open made %d widgets; closing the player: median %.0f ms\n",
                playPeak, authorPeak, playWidgets, median(playClose));
    // The sum starts from 0.0 because an integer zero would make accumulate cut off the fraction
    // at every step.
    std::printf("Next pressed through all %d pages of a fresh player, each page drawn: median %.1f ms, slowest "
                "%.1f ms, all %.0f ms\n",
                int(presses.size()), median(presses), *std::max_element(presses.begin(), presses.end()),
                std::accumulate(presses.begin(), presses.end(), 0.0));
    std::printf("load average at the end of the pairs: %.1f\n", loadAverage());
    return 0;
}
