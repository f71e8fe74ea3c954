#include <QDomDocument>
#include <functional>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include "formats/pxpxfitemreader.h"
#include "items/table/pxgraphicstablecellitem.h"
#include "items/table/pxgraphicstableitem.h"
#include "items/testlauncher/pxgraphicstestitem.h"
#include "items/text/pxgtaphicstextitem.h"
#include "model/pxdocument.h"
#include "model/pxgraphicspageitem.h"
#include "model/pxprojectsmanager.h"
#include "pxlessonpages.h"
#include "pxprojectsziplib.h"
#include "pxtestworkdir.h"
#include "pxwritebytes.h"

// What a lesson just opened answers about its items before their pages are shown (their
// sizes, bounds, shapes and centres, a table's cells and a launcher's caption) is what it
// answers once they are shown, and what items built at once from the same stored
// elements answer: keeping an item's content for later changes when it is built, never
// what the item says.
class tst_PxStoredItemAnswers : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void answersBeforeShowingAsAfterAndAsBuiltAtOnce_data();
    void answersBeforeShowingAsAfterAndAsBuiltAtOnce();

private:
    // A lesson of two pages, each holding every stored item kind and a turned text, saved
    // as a folder and changed as other programs write it: launchers 100 and 120 high and
    // texts 20 high, though their captions and texts lay out taller.
    QString storedLesson();
    // The lesson of folder built as the reader builds it, every item's content at once.
    PxDocument *builtAtOnce(const QString &folder);
    // Shows page in a view until drawn, then takes it back out.
    void show(PxGraphicsPageItem *page);

    QScopedPointer<QTemporaryDir> m_dir;
    QScopedPointer<PxProjectsManager> m_manager;
};

namespace {

QString rectText(const QRectF &rect)
{
    return QStringLiteral("%1,%2 %3x%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

QString pointText(const QPointF &point)
{
    return QStringLiteral("%1,%2").arg(point.x()).arg(point.y());
}


// One way of asking an item about itself; empty for a kind it does not apply to.
typedef std::function<QString(PxPageElement *)> Reader;

QMap<QString, Reader> readers()
{
    QMap<QString, Reader> all;
    all["size"] = [](PxPageElement *item) {
        return QStringLiteral("%1x%2").arg(item->size().width()).arg(item->size().height());
    };
    all["bounds"] = [](PxPageElement *item) { return rectText(item->boundingRect()); };
    all["shape"] = [](PxPageElement *item) { return rectText(item->shape().boundingRect()); };
    all["scene bounds"] = [](PxPageElement *item) { return rectText(item->sceneBoundingRect()); };
    all["corner in the scene"] = [](PxPageElement *item) { return pointText(item->mapToScene(QPointF(5, 5))); };
    all["centre"] = [](PxPageElement *item) { return pointText(item->turningCentre()); };
    all["cells"] = [](PxPageElement *item) {
        QStringList cells;
        if (item->type() == PxGraphicsTableItem::Type) {
            for (PxGraphicsTableCellItem *cell : static_cast<PxGraphicsTableItem *>(item)->cells())
                cells << rectText(QRectF(cell->pos(), cell->boundingRect().size()));
        }
        return cells.join(' ');
    };
    all["caption"] = [](PxPageElement *item) {
        return item->type() == PxGraphicsTestItem::Type
                   ? rectText(static_cast<PxGraphicsTestItem *>(item)->caption()->boundingRect())
                   : QString();
    };
    return all;
}

// What reader tells of every item of the lesson, each line naming the item's kind.
QStringList answers(PxDocument *doc, const Reader &reader)
{
    QStringList lines;
    for (PxGraphicsPageItem *page : pxLessonPages(doc)) {
        for (PxPageElement *item : pxPageItems(page))
            lines << QStringLiteral("%1: %2").arg(item->type()).arg(reader(item));
    }
    return lines;
}

} // namespace

void tst_PxStoredItemAnswers::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    QVERIFY(QDir(m_dir->path()).mkpath("work"));
    m_manager.reset(new PxProjectsManager(m_dir->filePath("work"), true));
}

void tst_PxStoredItemAnswers::cleanup()
{
    m_manager.reset();
    m_dir.reset();
}

QString tst_PxStoredItemAnswers::storedLesson()
{
    PxDocument *doc = m_manager->createDocument(QStringLiteral("Every kind"), false);
    QImage photo(64, 48, QImage::Format_RGB32);
    photo.fill(Qt::darkGreen);
    const QString png = m_dir->filePath("photo.png");
    const QString svg = m_dir->filePath("shape.svg");
    const QString wav = m_dir->filePath("sound.wav");
    const QString quiz = m_dir->filePath("quiz.pxf");
    if (!photo.save(png)
        || !writeBytes(svg, "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"30\">"
                            "<rect width=\"40\" height=\"30\" fill=\"red\"/></svg>")
        || !writeBytes(wav, QByteArray("RIFF....WAVE", 12)) || !writeBytes(quiz, "test archive bytes"))
        return QString();
    for (int p = 0; p < 2; ++p) {
        PxGraphicsPageItem *page = m_manager->createPage(doc, QStringLiteral("Page %1").arg(p + 1), QSizeF(1024, 768),
                                                         QString(), true);
        m_manager->createTextItem(page, QStringLiteral("<p>Read <b>this</b> first.</p><p>Then this.</p><p>And this.</p>"),
                                  QPointF(10, 20), QSizeF(150, 80));
        m_manager->createTextItem(page, QStringLiteral("<p>A turned text</p><p>of two lines</p>"), QPointF(300, 600),
                                  QSizeF(120, 60))
            ->setRotation(15);
        PxGraphicsTableItem *table = m_manager->createTableItem(page, 3, 2, QPointF(50, 300));
        table->cells().at(1)->setHtml(QStringLiteral("<p>A cell of words wider and taller than the rest</p>"));
        m_manager->createPixmapItem(page, png, QPointF(400, 10), QSizeF(-1, -1));
        m_manager->createSvgItem(page, svg, QPointF(500, 10), QSizeF(0, 0));
        m_manager->createFormulaItem(page, QStringLiteral("<math><mi>x</mi><mo>+</mo><mn>%1</mn></math>").arg(p),
                                     QPointF(600, 10), QSizeF(120, 60));
        m_manager->createAudioItem(page, wav, QPointF(700, 10));
        m_manager->createTestItem(page, quiz, QStringLiteral("<p>Quiz %1: <u>fractions</u></p><p>Ten questions.</p>").arg(p),
                                  QStringLiteral("Start"), QPointF(500, 300), QSizeF(200, 100));
        m_manager->createWebItem(page, QStringLiteral("http://127.0.0.1:9/page"), QPointF(10, 500), QSizeF(320, 200),
                                 QString());
    }
    if (m_manager->saveDocument(doc, QString(), PxProjectsManager::NativeFolder, false) != 0)
        return QString();
    const QString folder = m_dir->filePath("stored");
    if (!PxTestWorkDir::copyTree(doc->tmpPath(), folder))
        return QString();
    m_manager->removeDocument(doc);
    delete doc;
    QFile xml(folder + "/document.xml");
    if (!xml.open(QIODevice::ReadOnly))
        return QString();
    QString text = QString::fromUtf8(xml.readAll());
    xml.close();
    // Sizes as another program writes them: not those the texts lay out to.
    int launcher = 0;
    const QRegularExpression launcherHeight(QStringLiteral("(<TestObject [^>]*\\bheight=\")[0-9.]+\""));
    for (QRegularExpressionMatch m = launcherHeight.match(text); m.hasMatch(); m = launcherHeight.match(text, m.capturedEnd()))
        text.replace(m.capturedStart(), m.capturedLength(), m.captured(1) + (launcher++ == 0 ? "100\"" : "120\""));
    text.replace(QRegularExpression(QStringLiteral("(<TextObject [^>]*\\btext_height=\")[0-9.]+\"")), "\\120\"");
    if (launcher != 2 || !writeBytes(folder + "/document.xml", text.toUtf8()))
        return QString();
    return folder;
}

PxDocument *tst_PxStoredItemAnswers::builtAtOnce(const QString &folder)
{
    QFile xml(folder + "/document.xml");
    QDomDocument dom;
    if (!xml.open(QIODevice::ReadOnly) || !dom.setContent(&xml))
        return nullptr;
    PxDocument *doc = m_manager->createDocument(QStringLiteral("At once"), false);
    // The stored files in the lesson's own folder, as the open leaves them.
    if (!PxTestWorkDir::copyTree(folder, doc->tmpPath()))
        return nullptr;
    PxPxfItemReader reader(m_manager.data());
    reader.setTargetDocument(doc);
    const QDomElement project = dom.documentElement().firstChildElement("Project");
    for (QDomElement stored = project.firstChildElement("Page"); !stored.isNull(); stored = stored.nextSiblingElement("Page")) {
        PxGraphicsPageItem *page = m_manager->createPage(doc, stored.attribute("name"), QSizeF(1024, 768), QString(), true);
        for (QDomElement element = stored.firstChildElement(); !element.isNull(); element = element.nextSiblingElement()) {
            auto *item = dynamic_cast<PxPageElement *>(reader.readItem(doc->tmpPath(), element, page));
            if (!item)
                continue;
            for (QDomNode node = element.firstChild(); !node.isNull(); node = node.nextSibling()) {
                if (node.isText())
                    PxPxfItemReader::readText(node.toText().data(), item);
            }
            item->centreTransformOrigin();
        }
    }
    return doc;
}

void tst_PxStoredItemAnswers::show(PxGraphicsPageItem *page)
{
    QGraphicsScene scene;
    QGraphicsView view(&scene);
    view.resize(1100, 800);
    scene.addItem(page);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.viewport()->repaint();
    scene.removeItem(page);
}

void tst_PxStoredItemAnswers::answersBeforeShowingAsAfterAndAsBuiltAtOnce_data()
{
    QTest::addColumn<bool>("packed");
    QTest::addColumn<QString>("reader");
    for (const QString &reader : readers().keys()) {
        QTest::newRow(qPrintable("lesson file, " + reader)) << true << reader;
        QTest::newRow(qPrintable("lesson folder, " + reader)) << false << reader;
    }
}

// Each way of asking is the first question the lesson just opened hears, so no other
// reader has built what it needs.
void tst_PxStoredItemAnswers::answersBeforeShowingAsAfterAndAsBuiltAtOnce()
{
    QFETCH(bool, packed);
    QFETCH(QString, reader);
    const Reader ask = readers().value(reader);
    const QString folder = storedLesson();
    QVERIFY(!folder.isEmpty());
    const QString source = packed ? m_dir->filePath("stored.pxf") : folder;
    QVERIFY(!packed || PxProjectsZipLib::zip(folder, source, true) == 0);

    PxDocument *atOnce = builtAtOnce(folder);
    QVERIFY(atOnce);
    const QStringList expected = answers(atOnce, ask);
    QCOMPARE(expected.size(), 18);
    m_manager->removeDocument(atOnce);
    delete atOnce;
    // The launchers grew to their captions, away from the stored 100 and 120.
    if (reader == "size") {
        const QString stored = QStringLiteral("^%1: 200x(100|120)$").arg(PxGraphicsTestItem::Type);
        QCOMPARE(expected.filter(QRegularExpression(stored)).size(), 0);
    }

    short error = 0;
    bool cancel = false;
    PxDocument *doc = m_manager->loadDocument(
        source, packed ? PxProjectsManager::NativeFile : PxProjectsManager::NativeFolder, error, cancel);
    QVERIFY(doc);
    const QList<PxGraphicsPageItem *> pages = pxLessonPages(doc);
    QCOMPARE(pages.size(), 2);
    // The open keeps the content of tables and launchers for later: none is built yet (the
    // texts are laid out while the open waits for the lesson's file, or later while idle).
    int kept = 0;
    for (PxGraphicsPageItem *page : pages) {
        for (PxPageElement *item : pxPageItems(page))
            kept += (item->type() == PxGraphicsTableItem::Type || item->type() == PxGraphicsTestItem::Type)
                        && item->isContentDeferred();
    }
    QCOMPARE(kept, 4);

    QCOMPARE(answers(doc, ask), expected);
    for (PxGraphicsPageItem *page : pages)
        show(page);
    QCOMPARE(answers(doc, ask), expected);
    m_manager->removeDocument(doc);
    delete doc;
}

QTEST_MAIN(tst_PxStoredItemAnswers)
#include "tst_pxstoreditemanswers.moc"
