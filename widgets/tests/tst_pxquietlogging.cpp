// The programs write no debug lines unless asked to: a lesson with pages, items and
// scenarios opened and saved through the projects manager, with every logging
// category at its default, gives no debug message at all; switched on through the
// logging rules, the same run tells what it did.

#include <QDir>
#include <QLoggingCategory>
#include <QMutex>
#include <QMutexLocker>
#include <QTemporaryDir>
#include <QtTest>

#include "model/pxdocument.h"
#include "model/pxgraphicspageitem.h"
#include "model/pxprojectsmanager.h"
#include "pxscenarioactionelement.h"
#include "pxscenarioeventelement.h"
#include "pxtestworkdir.h"

namespace {

QMutex linesLock;
QStringList debugLines;
QtMessageHandler previousHandler = nullptr;

void collectDebug(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtDebugMsg) {
        QMutexLocker locker(&linesLock);
        debugLines << QString::fromLatin1(context.category) + QLatin1String(": ") + text;
        return;
    }
    previousHandler(type, context, text);
}

QStringList takeDebugLines()
{
    QMutexLocker locker(&linesLock);
    const QStringList lines = debugLines;
    debugLines.clear();
    return lines;
}

} // namespace

class tst_PxQuietLogging : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void openAndSaveWriteNoDebugLine();
    void debugLinesCanBeSwitchedOn();

private:
    // A lesson of pages with a text each and a scenario on every page, saved as a
    // native file, closed, opened again and saved again.
    void openAndSaveLesson();

    PxTestWorkDir *m_work = nullptr;
    QTemporaryDir *m_dir = nullptr;
};

void tst_PxQuietLogging::initTestCase()
{
    m_work = new PxTestWorkDir;
    QVERIFY(m_work->isValid());
    // The test runs as a user runs the programs: without logging rules of its own.
    qunsetenv("QT_LOGGING_RULES");
    QLoggingCategory::setFilterRules(QString());
    previousHandler = qInstallMessageHandler(collectDebug);
}

void tst_PxQuietLogging::cleanupTestCase()
{
    qInstallMessageHandler(previousHandler);
    delete m_work;
    m_work = nullptr;
}

void tst_PxQuietLogging::init()
{
    m_dir = new QTemporaryDir;
    QVERIFY(m_dir->isValid());
    takeDebugLines();
}

void tst_PxQuietLogging::cleanup()
{
    QLoggingCategory::setFilterRules(QString());
    delete m_dir;
    m_dir = nullptr;
}

void tst_PxQuietLogging::openAndSaveLesson()
{
    QDir(m_dir->path()).mkdir(QStringLiteral("work"));
    const QString file = m_dir->filePath(QStringLiteral("lesson.pxf"));
    {
        PxProjectsManager manager(m_dir->filePath(QStringLiteral("work")), true);
        PxDocument *doc = manager.createDocument(QStringLiteral("Lesson"), false);
        PxGraphicsPageItem *previous = nullptr;
        for (int i = 0; i < 12; ++i) {
            PxGraphicsPageItem *page = manager.createPage(doc, QStringLiteral("Page %1").arg(i), QSizeF(800, 600),
                                                          QString(), true);
            manager.createTextItem(page, QStringLiteral("<p>Text %1</p>").arg(i), QPointF(10, 10), QSizeF(200, 50));
            if (previous) {
                auto *visit = new PxScenarioEventElement("onVisit");
                visit->addAction(new PxScenarioActionElement(page->uniqueId(), "",
                                                             PxScenarioActionElement::Other, "setUnLock"));
                previous->addScenarioEvent(visit);
            }
            previous = page;
        }
        QCOMPARE(manager.saveDocument(doc, file, PxProjectsManager::NativeFile, false), 0);
    }
    PxProjectsManager manager(m_dir->filePath(QStringLiteral("work")), true);
    short error = 0;
    bool cancel = false;
    PxDocument *loaded = manager.loadDocument(file, PxProjectsManager::NativeFile, error, cancel);
    QVERIFY2(loaded, qPrintable(QString::number(error)));
    QCOMPARE(manager.saveDocument(loaded, m_dir->filePath(QStringLiteral("again.pxf")),
                                  PxProjectsManager::NativeFile, false), 0);
}

void tst_PxQuietLogging::openAndSaveWriteNoDebugLine()
{
    openAndSaveLesson();
    if (QTest::currentTestFailed())
        return;
    const QStringList lines = takeDebugLines();
    QVERIFY2(lines.isEmpty(), qPrintable(QStringLiteral("%1 debug lines, the first: %2")
                                             .arg(lines.size()).arg(lines.mid(0, 5).join(QLatin1String(" | ")))));
}

void tst_PxQuietLogging::debugLinesCanBeSwitchedOn()
{
    QLoggingCategory::setFilterRules(QStringLiteral("px.*.debug=true"));
    openAndSaveLesson();
    if (QTest::currentTestFailed())
        return;
    const QStringList lines = takeDebugLines();
    QVERIFY(!lines.isEmpty());
    for (const QString &line : lines)
        QVERIFY2(line.startsWith(QLatin1String("px.")), qPrintable(line));
    // The scenario reader names the page whose scenario it read, once a page (every
    // page is written with its scenario, the last one's empty).
    const QStringList scenarios = lines.filter(QStringLiteral("px.projects: scenario found for element"));
    QCOMPARE(scenarios.size(), 12);
    for (const QString &line : scenarios)
        QVERIFY2(!line.endsWith(QLatin1String("\"\"")), qPrintable(line));
}

QTEST_MAIN(tst_PxQuietLogging)
#include "tst_pxquietlogging.moc"
