#include <QDirIterator>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QTemporaryDir>
#include <QtTest>

#include "items/pixmap/pxgraphicspixmapitem.h"
#include "items/svg/pxgraphicssvgitem.h"
#include "items/text/pxgtaphicstextitem.h"
#include "model/pxdocument.h"
#include "model/pxgraphicspageitem.h"
#include "model/pxprojectsmanager.h"
#include "pxdrawing.h"
#include "pxhostiledrawings.h"
#include "pxlessonpages.h"
#include "pxwritebytes.h"

// A lesson's drawings, whether drawing items, drawings as pictures or drawings inside
// texts, are read when their page is first shown, not when the lesson opens; what the
// lesson saves does not depend on which pages were looked at.
class tst_PxDrawingsOnShowing : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void onlyShownPagesReadTheirDrawings();
    void savedLessonDoesNotDependOnWhatWasShown();

private:
    QString makeLesson();
    // Opens file through a projects manager of its own, as a fresh editor would.
    PxDocument *open(const QString &file);
    // Shows page in a view, as the editor does, and takes it back out once drawn.
    void show(PxGraphicsPageItem *page);

    QScopedPointer<QTemporaryDir> m_dir;
    QScopedPointer<PxProjectsManager> m_manager;
    QList<QSharedPointer<PxProjectsManager>> m_openers;
};

namespace {

const int Pages = 12;
// Each page shows a drawing item, a picture item of a drawing and a text with a drawing
// in it: the three drawings of a page.
const int DrawingsAPage = 3;

PxGraphicsSvgItem *drawingItemOf(PxGraphicsPageItem *page)
{
    for (QGraphicsItem *item : page->childItems()) {
        if (item->type() == PxGraphicsSvgItem::Type)
            return static_cast<PxGraphicsSvgItem *>(item);
    }
    return nullptr;
}

// Every file under folder by its path inside it, with its bytes.
QMap<QString, QByteArray> filesUnder(const QString &folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        files.insert(QDir(folder).relativeFilePath(path), file.open(QIODevice::ReadOnly) ? file.readAll() : "?");
    }
    return files;
}

} // namespace

void tst_PxDrawingsOnShowing::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    QVERIFY(QDir(m_dir->path()).mkpath("work"));
    m_manager.reset(new PxProjectsManager(m_dir->filePath("work"), true));
}

void tst_PxDrawingsOnShowing::cleanup()
{
    m_openers.clear();
    m_manager.reset();
    m_dir.reset();
}

// A lesson of Pages pages, each with its three drawings (of its own colour), saved.
QString tst_PxDrawingsOnShowing::makeLesson()
{
    PxDocument *doc = m_manager->createDocument(QStringLiteral("Drawings"), false);
    for (int p = 0; p < Pages; ++p) {
        const QByteArray colour = "#" + QByteArray::number(0x100000 + p * 0x10101, 16);
        const QString svg = m_dir->filePath(QStringLiteral("s%1.svg").arg(p));
        const QString picture = m_dir->filePath(QStringLiteral("p%1.svg").arg(p));
        const QString inText = QStringLiteral("t%1.svg").arg(p);
        if (!writeBytes(svg, PxHostileDrawings::honest(50, colour)) || !writeBytes(picture, PxHostileDrawings::honest(60, colour))
            || !writeBytes(doc->tmpPath() + "/" + inText, PxHostileDrawings::honest(70, colour)))
            return QString();
        PxGraphicsPageItem *page = m_manager->createPage(doc, QStringLiteral("Page %1").arg(p), QSizeF(800, 600),
                                                         QString(), true);
        m_manager->createSvgItem(page, svg, QPointF(10, 10), QSizeF(100, 50));
        m_manager->createPixmapItem(page, picture, QPointF(200, 10), QSizeF(100, 50));
        m_manager->createTextItem(page, QStringLiteral("<p>Page %1 <img src=\"%2\"></p>").arg(p).arg(inText),
                                  QPointF(10, 200), QSizeF(300, 100));
    }
    const QString file = m_dir->filePath("drawings.pxf");
    const int saved = m_manager->saveDocument(doc, file, PxProjectsManager::NativeFile, false);
    m_manager->removeDocument(doc);
    delete doc;
    return saved == 0 ? file : QString();
}

PxDocument *tst_PxDrawingsOnShowing::open(const QString &file)
{
    const QString work = m_dir->filePath(QStringLiteral("open%1").arg(m_openers.size()));
    if (!QDir().mkpath(work))
        return nullptr;
    m_openers << QSharedPointer<PxProjectsManager>::create(work, true);
    short error = 0;
    bool cancel = false;
    return m_openers.last()->loadDocument(file, PxProjectsManager::NativeFile, error, cancel);
}

void tst_PxDrawingsOnShowing::show(PxGraphicsPageItem *page)
{
    QGraphicsScene scene;
    QGraphicsView view(&scene);
    view.resize(900, 700);
    scene.addItem(page);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    PxGraphicsSvgItem *drawing = drawingItemOf(page);
    QVERIFY(drawing);
    QTRY_VERIFY(!drawing->drawingPending());
    scene.removeItem(page);
}

// The open reads none of the lesson's drawings; showing a page reads that page's three,
// and showing another reads its three more, the rest still unread.
void tst_PxDrawingsOnShowing::onlyShownPagesReadTheirDrawings()
{
    const QString file = makeLesson();
    QVERIFY(!file.isEmpty());
    const int before = PxDrawing::textsRead();
    PxDocument *doc = open(file);
    QVERIFY(doc);
    QCOMPARE(PxDrawing::textsRead() - before, 0);
    const QList<PxGraphicsPageItem *> pages = pxLessonPages(doc);
    QCOMPARE(pages.size(), Pages);
    for (PxGraphicsPageItem *page : pages)
        QVERIFY(drawingItemOf(page) && drawingItemOf(page)->drawingPending());

    show(pages.first());
    QCOMPARE(PxDrawing::textsRead() - before, DrawingsAPage);
    const int k = 7;
    show(pages.at(k));
    QCOMPARE(PxDrawing::textsRead() - before, 2 * DrawingsAPage);
    QCOMPARE(PxDrawing::textsPassed() - before, 2 * DrawingsAPage);
    for (int p = 0; p < Pages; ++p)
        QCOMPARE(drawingItemOf(pages.at(p))->drawingPending(), p != 0 && p != k);
    // Shown again, a page reads nothing more.
    show(pages.at(k));
    QCOMPARE(PxDrawing::textsRead() - before, 2 * DrawingsAPage);
}

// The same lesson saved just opened and saved once some of its pages were shown: the same
// document and the same files, byte for byte, and the drawings as they were.
void tst_PxDrawingsOnShowing::savedLessonDoesNotDependOnWhatWasShown()
{
    const QString file = makeLesson();
    QVERIFY(!file.isEmpty());
    PxDocument *unseen = open(file);
    PxDocument *seen = open(file);
    QVERIFY(unseen && seen);
    const QList<PxGraphicsPageItem *> pages = pxLessonPages(seen);
    QCOMPARE(pages.size(), Pages);
    show(pages.at(0));
    show(pages.at(5));
    const QString unseenFile = m_dir->filePath("unseen.pxf");
    const QString seenFile = m_dir->filePath("seen.pxf");
    QCOMPARE(m_openers.at(0)->saveDocument(unseen, unseenFile, PxProjectsManager::NativeFile, false), 0);
    QCOMPARE(m_openers.at(1)->saveDocument(seen, seenFile, PxProjectsManager::NativeFile, false), 0);
    QMap<QString, QByteArray> unseenFiles = filesUnder(unseen->tmpPath());
    QMap<QString, QByteArray> seenFiles = filesUnder(seen->tmpPath());
    // Each open of a lesson is a document of its own identity, seen or not.
    const QRegularExpression identity(QStringLiteral("(<Project [^>]*)unicid=\"[0-9a-f]*\""));
    for (QMap<QString, QByteArray> *files : {&unseenFiles, &seenFiles})
        (*files)["document.xml"] = QString::fromUtf8(files->value("document.xml")).replace(identity, "\\1").toUtf8();
    QVERIFY(unseenFiles.contains("document.xml"));
    QCOMPARE(unseenFiles.keys(), seenFiles.keys());
    for (auto it = unseenFiles.cbegin(); it != unseenFiles.cend(); ++it) {
        QVERIFY2(seenFiles.value(it.key()) == it.value(), qPrintable(it.key()));
    }
    for (int p = 0; p < Pages; ++p) {
        const QByteArray colour = "#" + QByteArray::number(0x100000 + p * 0x10101, 16);
        QCOMPARE(unseenFiles.value(QStringLiteral("s%1.svg").arg(p)), PxHostileDrawings::honest(50, colour));
        QCOMPARE(unseenFiles.value(QStringLiteral("p%1.svg").arg(p)), PxHostileDrawings::honest(60, colour));
        QCOMPARE(unseenFiles.value(QStringLiteral("t%1.svg").arg(p)), PxHostileDrawings::honest(70, colour));
    }
}

QTEST_MAIN(tst_PxDrawingsOnShowing)
#include "tst_pxdrawingsonshowing.moc"
