#include <QDomDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "items/audio/pxgraphicsaudioplayitem.h"
#include "items/table/pxgraphicstablecellitem.h"
#include "items/table/pxgraphicstableitem.h"
#include "model/pxdocument.h"
#include "model/pxgraphicspageitem.h"
#include "model/pxprojectsmanager.h"
#include "pxlessonpages.h"
#include "pxtestworkdir.h"
#include "pxwritebytes.h"

// The size a lesson stores for an item (and an export shows it at) is the size the editor
// draws it at: a table and a sound player, whose sizes follow what they hold, store that,
// and a save that changes nothing shown changes no stored size.
class tst_PxStoredSizes : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void storedSizeIsDrawnSize_data();
    void storedSizeIsDrawnSize();

private:
    // A lesson of one page holding an item of tag's kind, saved as a folder; its stored
    // size made width x height when given.
    QString makeLesson(const QString &tag, const QSizeF &stored);
    PxDocument *open(const QString &path, PxProjectsManager::PxDocumentFileType type);
    // The width and height a lesson file stores for its element tag, read by unzip and xmllint.
    QSizeF storedSize(const QString &pxf, const QString &tag);

    PxTestWorkDir m_work; // the player's button pictures
    QScopedPointer<QTemporaryDir> m_dir;
    QList<QSharedPointer<PxProjectsManager>> m_managers;
};

namespace {

PxPageElement *onlyItem(PxDocument *doc)
{
    const QList<PxGraphicsPageItem *> pages = pxLessonPages(doc);
    const QList<PxPageElement *> items = pages.isEmpty() ? QList<PxPageElement *>() : pxPageItems(pages.first());
    return items.size() == 1 ? items.first() : nullptr;
}

// What the item draws, less the border its frame and handles take.
QSizeF drawnSize(const PxPageElement *item)
{
    const qreal b = item->getAdaptedBorderSize();
    return item->boundingRect().adjusted(b, b, -b, -b).size();
}

QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(20000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

} // namespace

void tst_PxStoredSizes::initTestCase()
{
    QVERIFY(m_work.isValid());
}

void tst_PxStoredSizes::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
}

void tst_PxStoredSizes::cleanup()
{
    m_managers.clear();
    m_dir.reset();
}

PxDocument *tst_PxStoredSizes::open(const QString &path, PxProjectsManager::PxDocumentFileType type)
{
    const QString work = m_dir->filePath(QStringLiteral("work%1").arg(m_managers.size()));
    if (!QDir().mkpath(work))
        return nullptr;
    m_managers << QSharedPointer<PxProjectsManager>::create(work, true);
    short error = 0;
    bool cancel = false;
    return m_managers.last()->loadDocument(path, type, error, cancel);
}

QString tst_PxStoredSizes::makeLesson(const QString &tag, const QSizeF &stored)
{
    const QString work = m_dir->filePath(QStringLiteral("maker"));
    QDir().mkpath(work);
    PxProjectsManager manager(work, true);
    PxDocument *doc = manager.createDocument(QStringLiteral("Sizes"), false);
    PxGraphicsPageItem *page = manager.createPage(doc, QStringLiteral("Page"), QSizeF(800, 600), QString(), true);
    if (tag == QLatin1String("TableObject")) {
        PxGraphicsTableItem *table = manager.createTableItem(page, 2, 2, QPointF(40, 50));
        table->setColumnSize(0, 150);
        table->setColumnSize(1, 150);
        table->cellAt(0, 0)->setHtml(QStringLiteral("<p>Half</p>"));
        table->cellAt(1, 1)->setHtml(QStringLiteral("<p>A third of a whole, written out on two lines</p>"));
    } else {
        const QString sound = m_dir->filePath(QStringLiteral("bell.wav"));
        if (!writeBytes(sound, QByteArray("RIFF\x24\0\0\0WAVE", 12)))
            return QString();
        manager.createAudioItem(page, sound, QPointF(40, 50));
    }
    const int saved = manager.saveDocument(doc, QString(), PxProjectsManager::NativeFolder, false);
    const QString folder = m_dir->filePath(QStringLiteral("lesson"));
    const bool copied = saved == 0 && PxTestWorkDir::copyTree(doc->tmpPath(), folder);
    manager.removeDocument(doc);
    delete doc;
    if (!copied)
        return QString();
    if (stored.isEmpty())
        return folder;
    // As another program wrote it: the same item, stored at another size.
    QFile file(folder + QStringLiteral("/document.xml"));
    QDomDocument xml;
    if (!file.open(QIODevice::ReadOnly) || !xml.setContent(&file))
        return QString();
    file.close();
    QDomElement element = xml.elementsByTagName(tag).at(0).toElement();
    element.setAttribute(QStringLiteral("width"), stored.width());
    element.setAttribute(QStringLiteral("height"), stored.height());
    return writeBytes(file.fileName(), xml.toByteArray()) ? folder : QString();
}

QSizeF tst_PxStoredSizes::storedSize(const QString &pxf, const QString &tag)
{
    const QString xml = m_dir->filePath(QStringLiteral("extracted.xml"));
    QFile::remove(xml);
    if (!writeBytes(xml, run(QStringLiteral("unzip"), {QStringLiteral("-p"), pxf, QStringLiteral("document.xml")}).toUtf8()))
        return QSizeF();
    const QString answer = run(QStringLiteral("xmllint"),
                               {QStringLiteral("--xpath"),
                                QStringLiteral("concat(//%1/@width, ' ', //%1/@height)").arg(tag), xml});
    const QStringList numbers = answer.split(QLatin1Char(' '));
    return numbers.size() == 2 ? QSizeF(numbers.at(0).toDouble(), numbers.at(1).toDouble()) : QSizeF();
}

void tst_PxStoredSizes::storedSizeIsDrawnSize_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QSizeF>("stored"); // empty: as the editor stored it
    QTest::newRow("table") << "TableObject" << QSizeF();
    QTest::newRow("table stored 400 x 120") << "TableObject" << QSizeF(400, 120);
    QTest::newRow("sound player") << "AudioObject" << QSizeF();
    QTest::newRow("sound player stored 500 x 300") << "AudioObject" << QSizeF(500, 300);
}

// Opened, the item is as large as it is drawn; saved, the file stores that size; opened and
// saved again, the same size, unchanged.
void tst_PxStoredSizes::storedSizeIsDrawnSize()
{
    QFETCH(QString, tag);
    QFETCH(QSizeF, stored);
    const QString folder = makeLesson(tag, stored);
    QVERIFY(!folder.isEmpty());
    PxDocument *opened = open(folder, PxProjectsManager::NativeFolder);
    QVERIFY(opened);
    PxPageElement *item = onlyItem(opened);
    QVERIFY(item);
    const QSizeF drawn = drawnSize(item);
    QVERIFY(drawn.width() > 40 && drawn.height() > 20);
    QVERIFY(drawn != stored);
    QCOMPARE(item->size(), drawn);

    const QString first = m_dir->filePath(QStringLiteral("first.pxf"));
    QCOMPARE(m_managers.last()->saveDocument(opened, first, PxProjectsManager::NativeFile, false), 0);
    QCOMPARE(storedSize(first, tag), drawn);

    PxDocument *reopened = open(first, PxProjectsManager::NativeFile);
    QVERIFY(reopened);
    PxPageElement *again = onlyItem(reopened);
    QVERIFY(again);
    QCOMPARE(drawnSize(again), drawn);
    QCOMPARE(again->size(), drawn);
    const QString second = m_dir->filePath(QStringLiteral("second.pxf"));
    QCOMPARE(m_managers.last()->saveDocument(reopened, second, PxProjectsManager::NativeFile, false), 0);
    QCOMPARE(storedSize(second, tag), drawn);
}

QTEST_MAIN(tst_PxStoredSizes)
#include "tst_pxstoredsizes.moc"
