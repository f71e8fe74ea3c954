/*
 * Runs texts through PxLayoutTrial and checks both the outcome it returns and how its counters
 * moved. Those counters belong to the whole process, so each test that uses them reads them first
 * and compares differences. The helper path, limits and kept outcomes are static too, and are put
 * back around every test. Tests that bring about a failure with a passing helper within reach then
 * run a short text, to show that the trial recovers.
 */
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

#include "pxlayouttrial.h"
#include "pxcostlylayouts.h"

// The layout trial, counted: trials run, helpers started and ended, outcomes kept. No time
// is compared: a trial past its time is one the helper's own limit ended.
class tst_PxLayoutTrial : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void textPasses();
    void pastTimeEndsTheHelperAndTheNextStartsAnother_data();
    void pastTimeEndsTheHelperAndTheNextStartsAnother();
    void pastMemoryEndsTheHelper();
    void outcomesAreKeptByTextAndWidth();
    void helperMissingIsNamed_data();
    void helperMissingIsNamed();
    void helperThatNeverAnswersIsKilledByTheClock();
};

namespace {

using PxCostlyLayouts::spannedTable;
using PxCostlyLayouts::mixedDirections;



// Numbers the paragraphs so that no two are alike: a count of 2 gives "word 0" and "word 1".
QString paragraphs(int count, const QString &word = QStringLiteral("word"))
{
    QString text;
    for (int i = 0; i < count; ++i)
        text += QStringLiteral("<p>%1 %2</p>").arg(word).arg(i);
    return text;
}

} // namespace

// Qt Test calls this before each test function and each data row, so no test depends on the order
// they run in.
void tst_PxLayoutTrial::init()
{
    PxLayoutTrial::setHelperPath(QString());
    PxLayoutTrial::resetLimits();
    PxLayoutTrial::clearCache();
}

// Runs even when a failed check has left a test early, so a changed path or a small limit does not
// reach the next one.
void tst_PxLayoutTrial::cleanup()
{
    init();
}

void tst_PxLayoutTrial::textPasses()
{
    const quint64 trials = PxLayoutTrial::trialsRun();
    const quint64 ended = PxLayoutTrial::helpersEnded();
    QTextDocument shown;
    QCOMPARE(PxLayoutTrial::run(QStringLiteral("<p>A <b>short</b> text.</p>"), &shown, 200), PxLayoutTrial::Passed);
    QCOMPARE(PxLayoutTrial::run(paragraphs(50), &shown, 200), PxLayoutTrial::Passed);
    // Two different texts and an emptied cache make two trials; neither may cost a helper.
    QCOMPARE(PxLayoutTrial::trialsRun(), trials + 2);
    QCOMPARE(PxLayoutTrial::helpersEnded(), ended);
    QVERIFY(PxLayoutTrial::problem().isEmpty());
}

void tst_PxLayoutTrial::pastTimeEndsTheHelperAndTheNextStartsAnother_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<double>("width");
    QTest::newRow("a row spanning 9,999 columns") << spannedTable() << 300.0;
    // A single word offers no space to break at, so the narrow width has to be met inside it.
    QTest::newRow("a word of 200,000 characters, narrow") << QString(200000, QLatin1Char('w')) << 60.0;
    QTest::newRow("60 KB of Latin and Hebrew, narrow") << mixedDirections() << 60.0;
}

void tst_PxLayoutTrial::pastTimeEndsTheHelperAndTheNextStartsAnother()
{
    QFETCH(QString, markup);
    QFETCH(double, width);
    QTextDocument shown;
    // A helper runs before: the trial past its time ends it.
    QCOMPARE(PxLayoutTrial::run(QStringLiteral("<p>before</p>"), &shown, width), PxLayoutTrial::Passed);
    // Read after the first trial, so that a helper started for it is not counted; the one start
    // expected below belongs to the last text.
    const quint64 started = PxLayoutTrial::helpersStarted();
    const quint64 ended = PxLayoutTrial::helpersEnded();
    QCOMPARE(PxLayoutTrial::run(markup, &shown, width), PxLayoutTrial::PastTime);
    QCOMPARE(PxLayoutTrial::helpersEnded(), ended + 1);
    QCOMPARE(PxLayoutTrial::run(QStringLiteral("<p>after</p>"), &shown, width), PxLayoutTrial::Passed);
    QCOMPARE(PxLayoutTrial::helpersStarted(), started + 1);
}

void tst_PxLayoutTrial::pastMemoryEndsTheHelper()
{
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("the sanitizers reserve the address space a memory limit counts");
#endif
    // Time enough for any text here: the memory runs out first.
    PxLayoutTrial::setLimits(60000, 16, 120000);
    const quint64 ended = PxLayoutTrial::helpersEnded();
    QTextDocument shown;
    QCOMPARE(PxLayoutTrial::run(paragraphs(40000, QStringLiteral("memory")), &shown, 400), PxLayoutTrial::PastMemory);
    QCOMPARE(PxLayoutTrial::helpersEnded(), ended + 1);
    // The limits set above still hold, so this also shows that a short text fits within them.
    QCOMPARE(PxLayoutTrial::run(QStringLiteral("<p>after</p>"), &shown, 400), PxLayoutTrial::Passed);
}

void tst_PxLayoutTrial::outcomesAreKeptByTextAndWidth()
{
    QTextDocument shown;
    const quint64 trials = PxLayoutTrial::trialsRun();
    const quint64 hits = PxLayoutTrial::cacheHits();
    const QString text = paragraphs(3);
    QCOMPARE(PxLayoutTrial::run(text, &shown, 200), PxLayoutTrial::Passed);
    QCOMPARE(PxLayoutTrial::run(text, &shown, 200), PxLayoutTrial::Passed);
    QCOMPARE(PxLayoutTrial::run(spannedTable(), &shown, 200), PxLayoutTrial::PastTime);
    QCOMPARE(PxLayoutTrial::run(spannedTable(), &shown, 200), PxLayoutTrial::PastTime);
    // Four runs make two trials and two hits: the failure is kept just as the pass is.
    QCOMPARE(PxLayoutTrial::trialsRun(), trials + 2);
    QCOMPARE(PxLayoutTrial::cacheHits(), hits + 2);
    // Another width, another font: tried anew.
    QCOMPARE(PxLayoutTrial::run(text, &shown, 201), PxLayoutTrial::Passed);
    // The document's default font counts as well: this text already passed at width 200, yet it
    // must be tried again.
    shown.setDefaultFont(QFont(QStringLiteral("Liberation Serif"), 31));
    QCOMPARE(PxLayoutTrial::run(text, &shown, 200), PxLayoutTrial::Passed);
    QCOMPARE(PxLayoutTrial::trialsRun(), trials + 4);
}

void tst_PxLayoutTrial::helperMissingIsNamed_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("no such file") << QStringLiteral("/nonexistent/PlurexProLayoutTrial");
    // This file exists but cannot be run, so the failure comes from starting it, not from finding
    // it.
    QTest::newRow("not a program") << QStringLiteral(PX_SOURCE_DIR "/platform/layouttrial/CMakeLists.txt");
}

void tst_PxLayoutTrial::helperMissingIsNamed()
{
    QFETCH(QString, path);
    PxLayoutTrial::setHelperPath(path);
    const quint64 trials = PxLayoutTrial::trialsRun();
    QTextDocument shown;
    QCOMPARE(PxLayoutTrial::run(QStringLiteral("<p>text</p>"), &shown, 200), PxLayoutTrial::HelperMissing);
    QVERIFY2(PxLayoutTrial::problem().contains(path), qPrintable(PxLayoutTrial::problem()));
    // A run that found no helper does not count as a trial.
    QCOMPARE(PxLayoutTrial::trialsRun(), trials);
    // Once it is found again, texts are tried.
    PxLayoutTrial::setHelperPath(QString());
    // Same text and width as above: the missing helper must not remain as this text's outcome.
    QCOMPARE(PxLayoutTrial::run(QStringLiteral("<p>text</p>"), &shown, 200), PxLayoutTrial::Passed);
    QVERIFY(PxLayoutTrial::problem().isEmpty());
}

void tst_PxLayoutTrial::helperThatNeverAnswersIsKilledByTheClock()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QFile silent(folder.filePath(QStringLiteral("silent")));
    QVERIFY(silent.open(QIODevice::WriteOnly));
    // With exec, sleep takes over the shell's process, so killing the helper leaves no child
    // behind.
    silent.write("#!/bin/sh\nexec sleep 600\n");
    // Closing writes out the buffered script; Linux also refuses to run a file that is still open
    // for writing.
    silent.close();
    QVERIFY(silent.setPermissions(silent.permissions() | QFile::ExeOwner));
    PxLayoutTrial::setHelperPath(silent.fileName());
    PxLayoutTrial::setLimits(250, 300, 300);
    const quint64 ended = PxLayoutTrial::helpersEnded();
    QTextDocument shown;
    // Stuck is kept apart from PastTime, since this helper never reports anything itself.
    QCOMPARE(PxLayoutTrial::run(QStringLiteral("<p>never answered</p>"), &shown, 200), PxLayoutTrial::Stuck);
    QCOMPARE(PxLayoutTrial::helpersEnded(), ended + 1);
    // What the clock stopped is tried again, by a helper that answers.
    PxLayoutTrial::setHelperPath(QString());
    PxLayoutTrial::resetLimits();
    QCOMPARE(PxLayoutTrial::run(QStringLiteral("<p>never answered</p>"), &shown, 200), PxLayoutTrial::Passed);
}

QTEST_MAIN(tst_PxLayoutTrial)
#include "tst_pxlayouttrial.moc"
