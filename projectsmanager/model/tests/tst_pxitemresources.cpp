/*
 * Checks what PxProjectsManager does for items on a page: which document it finds for them, how
 * their resource files are copied into that document's tmpPath, and which signals and undo steps
 * follow once they are registered. init makes a manager, a document and a page inside a temporary
 * folder, and newItem connects an item and then registers it. The resource tests call
 * onItemResourceChanged themselves and read the path of the copy from its last argument, which
 * stays untouched when nothing is copied.
 */
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "model/pxdocument.h"
#include "model/pxgraphicspageitem.h"
#include "model/pxnecropolis.h"
#include "model/pxprojectsmanager.h"
#include "pxplainpageitem.h"

class tst_PxItemResources : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void documentOfItem();
    void resourceCopiedIntoDocument();
    void sameFileSharedOnce();
    void otherContentOfSameNameGetsNumber();
    void itemOnItemIsNotCopied();
    void registeredItemRelaysItsSignals();
    void registeredItemWithoutCurrentElementRecordsNothing();

private:
    // Returns the full path. The folder named in relative must already exist; init makes "in" and
    // "in2".
    QString writeFile(const QString &relative, const QByteArray &data);
    PxTestItem *newItem(QGraphicsItem *parent);

    QTemporaryDir *m_dir = nullptr;
    PxProjectsManager *m_manager = nullptr;
    // Comes from m_manager, as does m_page. cleanup deletes neither of them itself.
    PxDocument *m_doc = nullptr;
    PxGraphicsPageItem *m_page = nullptr;
};

void tst_PxItemResources::init()
{
    m_dir = new QTemporaryDir;
    m_manager = new PxProjectsManager(m_dir->filePath("work"), true);
    QDir(m_dir->path()).mkdir("work");
    // Two source folders let a test offer two files with the same name.
    QDir(m_dir->path()).mkdir("in");
    QDir(m_dir->path()).mkdir("in2");
    m_doc = m_manager->createDocument("doc", false);
    m_page = m_manager->createPage(m_doc, "page", QSizeF(800, 600), "", true);
}

void tst_PxItemResources::cleanup()
{
    // The manager goes first, while the folder it works in is still on disk.
    delete m_manager;
    delete m_dir;
}

QString tst_PxItemResources::writeFile(const QString &relative, const QByteArray &data)
{
    QFile f(m_dir->filePath(relative));
    if (f.open(QIODevice::WriteOnly))
        f.write(data);
    return f.fileName();
}

PxTestItem *tst_PxItemResources::newItem(QGraphicsItem *parent)
{
    auto *item = new PxTestItem(parent);
    m_manager->connectItemResource(item);
    m_manager->registerCreatedItem(item, parent);
    return item;
}

void tst_PxItemResources::documentOfItem()
{
    PxTestItem *onPage = newItem(m_page);
    PxTestItem *onItem = newItem(onPage);
    PxGraphicsPageItem *child = m_manager->createPage(m_page, "child", QSizeF(10, 10), "", true);
    PxTestItem *onChild = newItem(child);
    PxTestItem loose;
    QCOMPARE(m_manager->getDocument(onPage), m_doc);
    QCOMPARE(m_manager->getDocument(onChild), m_doc);
    // The direct parent decides: an item on a page finds the document, even on a nested page, but
    // an item on another item does not, although its page belongs to one.
    QCOMPARE(m_manager->getDocument(onItem), nullptr);
    QCOMPARE(m_manager->getDocument(&loose), nullptr);
    QCOMPARE(m_manager->getDocument(nullptr), nullptr);
}

void tst_PxItemResources::resourceCopiedIntoDocument()
{
    const QString source = writeFile("in/picture.png", "png bytes");
    PxTestItem *item = newItem(m_page);
    QString generated;
    m_manager->onItemResourceChanged(item, QString(), source, generated);
    QCOMPARE(generated, m_doc->tmpPath() + "/picture.png");
    QFile copy(generated);
    QVERIFY(copy.open(QIODevice::ReadOnly));
    QCOMPARE(copy.readAll(), QByteArray("png bytes"));
}

void tst_PxItemResources::sameFileSharedOnce()
{
    const QString source = writeFile("in/picture.png", "png bytes");
    // Same name and same bytes in another folder. Three requests from items on two pages must end
    // in a single stored file, so sharing works across the document and not just within a page.
    const QString twin = writeFile("in2/picture.png", "png bytes");
    PxTestItem *a = newItem(m_page);
    PxTestItem *b = newItem(m_manager->createPage(m_doc, "p2", QSizeF(10, 10), "", true));
    QString first, second, third;
    m_manager->onItemResourceChanged(a, QString(), source, first);
    m_manager->onItemResourceChanged(b, QString(), twin, second);
    m_manager->onItemResourceChanged(b, QString(), first, third); // the copy itself
    // Absolute paths are compared, so the two strings may be spelled differently as long as they
    // name one file.
    QCOMPARE(QFileInfo(second).absoluteFilePath(), QFileInfo(first).absoluteFilePath());
    QCOMPARE(QFileInfo(third).absoluteFilePath(), QFileInfo(first).absoluteFilePath());
    QCOMPARE(QDir(m_doc->tmpPath()).entryList(QDir::Files).size(), 1);
}

void tst_PxItemResources::otherContentOfSameNameGetsNumber()
{
    const QString source = writeFile("in/picture.png", "first");
    const QString other = writeFile("in2/picture.png", "second");
    PxTestItem *item = newItem(m_page);
    QString first, second;
    m_manager->onItemResourceChanged(item, QString(), source, first);
    m_manager->onItemResourceChanged(item, QString(), other, second);
    // The name is taken but the bytes differ, so digits go between the base name and the suffix.
    // The pattern leaves the number open.
    QVERIFY(QRegularExpression("/picture\\d+\\.png$").match(second).hasMatch());
    QFile copy(second);
    QVERIFY(copy.open(QIODevice::ReadOnly));
    QCOMPARE(copy.readAll(), QByteArray("second"));
}

void tst_PxItemResources::itemOnItemIsNotCopied()
{
    const QString source = writeFile("in/picture.png", "png bytes");
    PxTestItem *onItem = newItem(newItem(m_page));
    onItem->setResourceFile(source);
    // A marker that is not empty shows whether the argument was written at all.
    QString generated = "unchanged";
    m_manager->onItemResourceChanged(onItem, QString(), source, generated);
    QCOMPARE(generated, QString("unchanged"));
    QVERIFY(QDir(m_doc->tmpPath()).isEmpty());
    // This item does sit on a page, so here it is the missing source file that stops the copy.
    m_manager->onItemResourceChanged(newItem(m_page), QString(), m_dir->filePath("in/missing.png"), generated);
    QCOMPARE(generated, QString("unchanged"));
}

void tst_PxItemResources::registeredItemRelaysItsSignals()
{
    // With a current element, registering an item puts one step on the page's undo stack.
    // registeredItemWithoutCurrentElementRecordsNothing covers the opposite case.
    m_page->setCurrent();
    PxTestItem *item = newItem(m_page);
    QCOMPARE(m_page->undoStack->count(), 1);
    QSignalSpy control(m_manager, &PxProjectsManager::pageElementControlSignal);
    QSignalSpy changes(m_manager, &PxProjectsManager::itemChanged);
    emit item->pageElementEnterEditMode(item);
    QCOMPARE(control.count(), 1);
    item->setZValue(2);
    // The test asks only that the change is passed on, not how many signals one z change gives.
    QVERIFY(changes.count() >= 1);
    // The last argument is the position before the move. The report becomes the second undo step,
    // after the one for registering the item.
    emit item->pageElementChanged(item, PxItemMoved, QVariant(QPointF(0, 0)));
    QCOMPARE(m_page->undoStack->count(), 2);
}

void tst_PxItemResources::registeredItemWithoutCurrentElementRecordsNothing()
{
    m_manager->setCurrentElement(nullptr);
    PxTestItem *item = newItem(m_page);
    QVERIFY(m_page->undoStack->isEmpty());
    QVERIFY(m_doc->undoStack->isEmpty());
    // The item still lands on the page; only the undo record is left out.
    QCOMPARE(item->parentItem(), m_page);
}

QTEST_MAIN(tst_PxItemResources)
#include "tst_pxitemresources.moc"
