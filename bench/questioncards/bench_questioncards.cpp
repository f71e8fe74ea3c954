// Shows every question of a test of long formatted question texts (about 9,800
// characters each) in the test-authoring program's window, as a teacher going through
// them does: the test is opened and each card is scrolled to and clicked in turn. Tests
// of 20 and of 80 questions take turns in pairs; the time, the CPU time and the text
// layouts of each are printed, and the per-pair ratio of 80 to 20; first, the time one
// layout of such a text takes.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>

#include "pxabstractquestion.h"
#include "pxbenchpairs.h"
#include "pxformattedcards.h"
#include "pxprojectsziplib.h"
#include "pxquizsmith3000mainwnd.h"
#include "pxtestitem.h"
#include "pxtesttextlabel.h"

using namespace PxBench;

namespace {

const int MinPairs = 5;

QString packedTest(const QTemporaryDir &dir, int questions)
{
    const QString folder = dir.filePath(QStringLiteral("test%1").arg(questions));
    QDir().mkpath(folder);
    QFile xml(folder + QStringLiteral("/test.xml"));
    const QByteArray bytes = PxFormattedCards::testXml(questions);
    if (!xml.open(QIODevice::WriteOnly) || xml.write(bytes) != bytes.size())
        qFatal("cannot write test.xml");
    xml.close();
    const QString archive = folder + QStringLiteral(".pxf");
    if (PxProjectsZipLib::zip(folder, archive) != 0)
        qFatal("packing the generated test failed");
    return archive;
}

// Opens the test and clicks each of its cards in turn; the text layouts it took.
quint64 showEvery(PxQuizsmith3000MainWnd &window, const QString &file, int questions)
{
    const quint64 before = PxTestTextLabel::layoutsDone();
    QMetaObject::invokeMethod(&window, "loadTestFrom", Q_ARG(QString, file));
    const PxTestItem *test = window.currentTest();
    if (!test || test->questions.size() != questions)
        qFatal("the generated test was not opened");
    PxFormattedCards::settle();
    QList<QWidget *> cards;
    for (PxAbstractQuestion *question : test->questions)
        cards << question;
    if (!PxFormattedCards::clickEach(window.findChild<QScrollArea *>(QStringLiteral("scrollArea")), cards)
        || !test->questions.last()->selected)
        qFatal("a card could not be clicked");
    return PxTestTextLabel::layoutsDone() - before;
}

struct Side {
    int questions;
    QString file;
    QList<double> ms, cpu;
    quint64 layouts = 0;
    void run(PxQuizsmith3000MainWnd &window)
    {
        withCpu(RUSAGE_SELF, cpu, [&] {
            ms << timeIt([&] {
                layouts = showEvery(window, file, questions);
                return true;
            });
        });
    }
};

// One question text laid out at 60 widths a card may have, each once: the median and the
// slowest layout, in CPU ms.
void timeOneLayout()
{
    PxTestTextLabel label;
    label.setWordWrap(true);
    label.showText(PxFormattedCards::questionMarkup(1), true);
    label.resize(380, 80);
    label.sizeHint(); // the text made and laid out unwrapped
    QList<double> cpu;
    for (int width = 300; width < 420; width += 2)
        withCpu(RUSAGE_SELF, cpu, [&] { label.heightForWidth(width); });
    std::sort(cpu.begin(), cpu.end());
    std::printf("one layout of a question text at a card's width: median %.1f ms, slowest %.1f ms CPU (%d widths)\n",
                median(cpu), cpu.last(), cpu.size());
}

int sizeFrom(const char *variable, int fallback)
{
    const int value = qEnvironmentVariableIntValue(variable);
    return value > 0 ? value : fallback;
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    PxBench::useOwnUserFolders(home);
    QApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));

    QTemporaryDir dir;
    Side few{sizeFrom("PX_BENCH_FEW", 20), {}, {}, {}};
    Side many{sizeFrom("PX_BENCH_MANY", 80), {}, {}, {}};
    few.file = packedTest(dir, few.questions);
    many.file = packedTest(dir, many.questions);
    std::printf("question texts of %d characters of markup\n", PxFormattedCards::questionMarkup(1).size());

    PxQuizsmith3000MainWnd window(QStringLiteral("PlurexProQuizsmith"));
    window.resize(1366, 768);
    window.show();
    showEvery(window, few.file, few.questions); // the first open of the process, apart
    timeOneLayout();
    const int runs = pairCount(MinPairs);
    std::printf("%d cores, load average %.1f at the start; %d pairs, %d and %d questions in turns\n",
                QThread::idealThreadCount(), loadAverage(), runs, few.questions, many.questions);
    std::fflush(stdout);
    for (int run = 0; run < runs; ++run)
        inTurn(run, [&] { few.run(window); }, [&] { many.run(window); });

    for (const Side *side : {&few, &many})
        std::printf("%d questions: median %.0f ms, CPU %.0f ms (%.1f ms a question); %llu text layouts\n",
                    side->questions, median(side->ms), median(side->cpu), median(side->cpu) / side->questions,
                    side->layouts);
    std::printf("%d to %d questions: x %.2f (median of the per-pair time ratios), CPU x %.2f; layouts x %.2f\n",
                many.questions, few.questions, median(speedups(few.ms, many.ms)), median(speedups(few.cpu, many.cpu)),
                double(many.layouts) / double(qMax<quint64>(1, few.layouts)));
    return 0;
}
