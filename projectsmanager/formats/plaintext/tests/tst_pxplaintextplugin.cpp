/*
 * Runs the plain text import and export against real files in a temporary folder, which is made
 * anew for each test together with a projects manager. Import tests write bytes to a file, load it
 * and read the text back from the first item on the first page. Export tests build pages through
 * the manager, save them and compare the bytes of the file. When a step fails, the helpers return
 * a marker text instead of a result, so the failure shows up in the comparison. Error codes start
 * at 99, so a load that leaves its code unset is noticed.
 */
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "formats/plaintext/pxplaintextplugin.h"
#include "items/text/pxgtaphicstextitem.h"
#include "items/text/pxgtaphicstextitemprivate.h"
#include "model/pxdocument.h"
#include "model/pxgraphicspageitem.h"
#include "model/pxprojectsmanager.h"

namespace {
// Text with characters of one, two, three and four UTF-8 bytes.
const QString Sample = QString::fromUtf8("Grüße, € und 😀\nzweite Zeile");

// Takes the bytes as they stand, whatever their encoding; the Latin-1 rows use it too. The copy
// ends at the first zero byte, so a mark that contains zeros can't be passed through here.
QByteArray utf8(const char *text)
{
    return QByteArray(text);
}
} // namespace

// Plain text as a one-page document and back: decoding by byte-order mark, the
// 5000-byte limit, the import's failures, and the export of text items page by page.
class tst_PxPlainTextPlugin : public QObject
{
    Q_OBJECT
private slots:
    // QtTest calls these two by name around each test function, and around each row of a test that
    // has data.
    void init();
    void cleanup();

    // QtTest pairs a slot with the one of the same name ending in _data and runs it once for each
    // row made there, so the two must be renamed together.
    void importEncodings_data();
    void importEncodings();
    void importCutsAtWholeCharacters_data();
    void importCutsAtWholeCharacters();
    void importedDocumentShape();
    void importFailures_data();
    void importFailures();
    void loadThroughManagerIsNew();
    void exportPagesAndItems();
    void exportWithoutTextItemsIsEmpty();
    void exportFailures();

private:
    QString writeFile(const QString &name, const QByteArray &bytes);
    QByteArray iconv(const QString &text, const QString &encoding);
    QString importedText(const QString &file, short *error = nullptr);
    QByteArray exported(PxDocument *doc);

    // Both are owned by the running test: set in init() and deleted in cleanup().
    QTemporaryDir *m_dir = nullptr;
    PxProjectsManager *m_manager = nullptr;
};

void tst_PxPlainTextPlugin::init()
{
    // The manager's folder lies inside the temporary one, so whatever is written there disappears
    // with it.
    m_dir = new QTemporaryDir;
    QDir(m_dir->path()).mkdir("work");
    m_manager = new PxProjectsManager(m_dir->filePath("work"), true);
}

void tst_PxPlainTextPlugin::cleanup()
{
    // The manager goes first, while the folder it was given still exists; deleting the
    // QTemporaryDir removes that folder from the disk.
    delete m_manager;
    delete m_dir;
}

QString tst_PxPlainTextPlugin::writeFile(const QString &name, const QByteArray &bytes)
{
    // The path is returned even when the file could not be opened; the load that follows then
    // reports the failure.
    const QString path = m_dir->filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

// The bytes of text in an encoding, as the system's iconv makes them.
QByteArray tst_PxPlainTextPlugin::iconv(const QString &text, const QString &encoding)
{
    QProcess process;
    process.start("iconv", {"-f", "UTF-8", "-t", encoding});
    process.write(text.toUtf8());
    // iconv reads until its input ends, so without closing the channel it would go on waiting and
    // the ten seconds below would run out.
    process.closeWriteChannel();
    if (!process.waitForFinished(10000) || process.exitCode() != 0)
        return QByteArray("iconv failed");
    return process.readAllStandardOutput();
}

QString tst_PxPlainTextPlugin::importedText(const QString &file, short *error)
{
    // The plugin is called directly, not through the manager, so the result shows what load()
    // itself does.
    short code = 99;
    PxPlainTextPlugin plugin(m_manager, nullptr);
    PxDocument *doc = plugin.load(file, code);
    // Passed on before the document is checked, so the caller gets the code of a failed load as
    // well.
    if (error)
        *error = code;
    if (!doc)
        return QStringLiteral("<no document>");
    auto *page = dynamic_cast<PxGraphicsPageItem *>(doc->logicChilds().value(0));
    auto *item = page ? dynamic_cast<PxGtaphicsTextItem *>(page->childItems().value(0)) : nullptr;
    return item ? item->m_textItem->toPlainText() : QStringLiteral("<no text item>");
}

QByteArray tst_PxPlainTextPlugin::exported(PxDocument *doc)
{
    // Each export in a test goes to the same file, and the marker texts differ from an empty
    // result, which is valid for a document without text.
    const QString path = m_dir->filePath("out.txt");
    if (m_manager->saveDocument(doc, path, PxProjectsManager::PlainTextFile, false) != 0)
        return QByteArray("<save failed>");
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void tst_PxPlainTextPlugin::importEncodings_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("UTF-8 with mark") << "\xEF\xBB\xBF" + Sample.toUtf8() << Sample;
    QTest::newRow("UTF-16 big-endian") << iconv(Sample, "UTF-16") << Sample; // iconv writes a mark
    QTest::newRow("UTF-16BE with mark") << "\xFE\xFF" + iconv(Sample, "UTF-16BE") << Sample;
    QTest::newRow("UTF-16LE with mark") << "\xFF\xFE" + iconv(Sample, "UTF-16LE") << Sample;
    // The length is given because the mark starts with zero bytes; built from a plain literal, the
    // array would be empty.
    QTest::newRow("UTF-32BE with mark") << QByteArray("\x00\x00\xFE\xFF", 4) + iconv(Sample, "UTF-32BE") << Sample;
    // This mark begins with FF FE, which is also the whole UTF-16LE mark. The row passes only if
    // the four-byte mark is recognised before the two-byte one.
    QTest::newRow("UTF-32LE with mark") << QByteArray("\xFF\xFE\x00\x00", 4) + iconv(Sample, "UTF-32LE") << Sample;
    QTest::newRow("UTF-8 without mark") << Sample.toUtf8() << Sample;
    const QString latin = QString::fromUtf8("Café à la crème, 25 °C");
    QTest::newRow("Latin-1") << iconv(latin, "ISO-8859-1") << latin;
    // The file ends after C3, so this is no character cut by the limit but invalid UTF-8, and the
    // byte has to survive as U+00C3.
    QTest::newRow("Latin-1 ending like a cut UTF-8 lead byte") << utf8("Preis \xC3") << QString::fromUtf8("Preis Ã");
    // C0 AF would be a two-byte form of the slash, which UTF-8 forbids, so the whole text falls
    // back to Latin-1.
    QTest::newRow("overlong UTF-8 is Latin-1") << utf8("a\xC0\xAF") << QString::fromLatin1("a\xC0\xAF");
    QTest::newRow("a second mark belongs to the text") << utf8("\xEF\xBB\xBF\xEF\xBB\xBFx")
                                                       << QString(QChar(0xFEFF)) + "x";
    // An empty file is no failure: it gives an empty text and error 0.
    QTest::newRow("empty") << QByteArray() << QString();
}

void tst_PxPlainTextPlugin::importEncodings()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    short error = 99;
    QCOMPARE(importedText(writeFile("in.txt", bytes), &error), text);
    QCOMPARE(error, short(0));
}

void tst_PxPlainTextPlugin::importCutsAtWholeCharacters_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    const QString as(4999, 'a');
    // "é" takes bytes 5000 and 5001: the character is dropped, the rest stays UTF-8.
    QTest::newRow("UTF-8 without mark") << (as + QString::fromUtf8("éxyz")).toUtf8() << as;
    // The mark counts towards the limit: 3 + 4996 = 4999 bytes, so the three-byte euro sign has
    // just its first byte within the 5000 and is dropped.
    const QString mark8(4996, 'b');
    QTest::newRow("UTF-8 with mark") << "\xEF\xBB\xBF" + (mark8 + QString::fromUtf8("€tail")).toUtf8() << mark8;
    // 2 bytes of mark and 2498 * 2 = 4996 bytes of text make 4998. The first half of the pair
    // fills bytes 4999 and 5000, the second lies beyond, so the first must not be left alone in
    // the text.
    const QString units(2498, 'c');
    QTest::newRow("UTF-16LE surrogate pair") << "\xFF\xFE" + iconv(units + QString::fromUtf8("😀d"), "UTF-16LE")
                                             << units;
    // The counterpart: 4998 + 2 = 5000, so the last character ends exactly at the limit and is
    // kept.
    const QString whole(4998, 'd');
    QTest::newRow("whole characters up to the limit") << (whole + QString::fromUtf8("é") + "rest").toUtf8()
                                                      << whole + QString::fromUtf8("é");
    // E9 could start a three-byte UTF-8 character, but the bytes after it, read beyond the limit,
    // don't continue one. The text is therefore Latin-1, and byte 5000 is a whole character.
    QTest::newRow("Latin-1 is cut at 5000 bytes") << QByteArray(4999, 'e') + "\xE9\xE9\xE9"
                                                 << QString(4999, 'e') + QChar(0xE9);
}

void tst_PxPlainTextPlugin::importCutsAtWholeCharacters()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    // Guards the rows themselves: one that fits within the limit would pass without testing the
    // cut.
    QVERIFY(bytes.size() > PxPlainTextPlugin::MaxImportBytes);
    QCOMPARE(importedText(writeFile("long.txt", bytes)), text);
}

void tst_PxPlainTextPlugin::importedDocumentShape()
{
    short error = 99;
    PxPlainTextPlugin plugin(m_manager, nullptr);
    PxDocument *doc = plugin.load(writeFile("notes.old.txt", QByteArray()), error);
    QVERIFY(doc);
    QCOMPARE(error, short(0));
    // Just the last suffix is removed from the file name.
    QCOMPARE(doc->name(), QString("notes.old"));
    // load() enters the document in the manager's list by itself, even when the plugin is called
    // directly.
    QCOMPARE(m_manager->documents(), QList<PxDocument *>{doc});
    QCOMPARE(doc->logicChilds().size(), 1);
    auto *page = dynamic_cast<PxGraphicsPageItem *>(doc->logicChilds().first());
    QVERIFY(page);
    QCOMPARE(page->name(), QString("Plain text page"));
    QCOMPARE(page->rect().size(), QSizeF(793.7007874015748, 1122.51968503937));
    QVERIFY(!page->uniqueId().isEmpty());
    QCOMPARE(page->childItems().size(), 1);
    auto *item = dynamic_cast<PxGtaphicsTextItem *>(page->childItems().first());
    QVERIFY(item);
    QCOMPARE(item->pos(), QPointF(10, 10));
    // The page width less the offset of 10 on both sides: 793.70 - 2 * 10 = 773.70.
    QCOMPARE(item->size().width(), 773.7007874015748);
    QVERIFY(item->m_textItem->toPlainText().isEmpty());
}

void tst_PxPlainTextPlugin::importFailures_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("error");
    QTest::newRow("empty file name") << "" << -1;
    QTest::newRow("missing file") << "missing.txt" << -4;
    QTest::newRow("folder") << "folder" << -4;
}

void tst_PxPlainTextPlugin::importFailures()
{
    QFETCH(QString, file);
    QFETCH(int, error);
    QDir(m_dir->path()).mkdir("folder");
    // An empty name is passed on unchanged; joined to the temporary folder it would name that
    // folder and test another failure.
    const QString path = file.isEmpty() ? QString() : m_dir->filePath(file);
    short code = 99;
    PxPlainTextPlugin plugin(m_manager, nullptr);
    QCOMPARE(plugin.load(path, code), nullptr);
    QCOMPARE(int(code), error);
    bool cancel = false;
    // The manager passes the plugin's code on unchanged. It sets the code to 0 before loading, so
    // the value left by the direct call can't satisfy the next check.
    QCOMPARE(m_manager->loadDocument(path, PxProjectsManager::PlainTextFile, code, cancel), nullptr);
    QCOMPARE(int(code), error);
    // Neither of the two failed loads may leave a half-made document in the manager's list.
    QCOMPARE(m_manager->documentsCount(), 0);
}

void tst_PxPlainTextPlugin::loadThroughManagerIsNew()
{
    const QString path = writeFile("lesson.txt", "line one\nline two");
    short error = 99;
    bool cancel = false;
    PxDocument *doc = m_manager->loadDocument(path, PxProjectsManager::PlainTextFile, error, cancel);
    QVERIFY(doc);
    QCOMPARE(error, short(0));
    QCOMPARE(int(doc->destination()), 3);
    // The imported file doesn't become the document's own file, so the name stays empty although
    // the load succeeded.
    QCOMPARE(doc->fileName(), QString());
    QCOMPARE(doc->name(), QString("lesson"));
    // Exporting what was imported gives the text back, with one closing line feed.
    QCOMPARE(exported(doc), QByteArray("line one\nline two\n"));
}

void tst_PxPlainTextPlugin::exportPagesAndItems()
{
    PxDocument *doc = m_manager->createDocument("doc", false);
    PxGraphicsPageItem *first = m_manager->createPage(doc, "first", QSizeF(400, 300), QString(), true);
    PxGraphicsPageItem *child = m_manager->createPage(first, "child", QSizeF(400, 300), QString(), true);
    PxGraphicsPageItem *second = m_manager->createPage(doc, "second", QSizeF(400, 300), QString(), true);
    // Only the height and the text vary; x and size stay the same, so the order in the file can
    // depend on nothing but y and the order of creation.
    auto text = [this](PxGraphicsPageItem *page, qreal y, const QString &plain) {
        PxGtaphicsTextItem *item = m_manager->createTextItem(page, QString(), QPointF(10, y), QSizeF(200, 40));
        item->safeSetPlainText(plain);
    };
    // Created out of order on purpose. The expected text sorts by the whole part of y: -0.5 counts
    // as 0 and 299.9 as 299, both on the page, while -1 and 300 fall outside its height of 300 and
    // are left out.
    text(first, 200, "bottom");
    text(first, 20.9, "top");
    text(first, 20.2, "same line, later"); // same key as "top": both kept, in stacking order
    text(first, -0.5, "just above zero");
    text(first, -1, "above the page");
    text(first, 300, "below the page");
    text(first, 299.9, "last line");
    text(child, 50, "child page");
    // The line feed inside an item is kept, and one more closes the item.
    text(second, 0, QString::fromUtf8("paragraph one\nparagraph zwei €"));
    // Not a text item, so it must leave no trace in the file, not even an empty line.
    m_manager->createWebItem(second, QString(), QPointF(0, 5), QSizeF(100, 100), QString());

    const QByteArray expected = QString::fromUtf8("just above zero\ntop\nsame line, later\nbottom\nlast line\n"
                                                  "child page\n"
                                                  "paragraph one\nparagraph zwei €\n")
                                    .toUtf8();
    QCOMPARE(exported(doc), expected);
}

void tst_PxPlainTextPlugin::exportWithoutTextItemsIsEmpty()
{
    PxDocument *doc = m_manager->createDocument("doc", false);
    m_manager->createPage(doc, "empty", QSizeF(400, 300), QString(), true);
    // The save succeeds and makes a file of zero bytes.
    QCOMPARE(exported(doc), QByteArray());
}

void tst_PxPlainTextPlugin::exportFailures()
{
    PxDocument *doc = m_manager->createDocument("doc", false);
    PxPlainTextPlugin plugin(m_manager, nullptr);
    QCOMPARE(plugin.save(doc, QString()), -1);
    QCOMPARE(plugin.save(nullptr, m_dir->filePath("x.txt")), -2);
    // The manager refuses a null document itself, before any plugin is made, hence a different
    // code from the plugin's -2.
    QCOMPARE(m_manager->saveDocument(nullptr, m_dir->filePath("x.txt"), PxProjectsManager::PlainTextFile, false),
             -1);
    QVERIFY(!QFileInfo::exists(m_dir->filePath("x.txt")));
    const QString unwritable = m_dir->filePath("no/such/folder/x.txt");
    QCOMPARE(plugin.save(doc, unwritable), -3);
    QCOMPARE(m_manager->saveDocument(doc, unwritable, PxProjectsManager::PlainTextFile, false), -3);
    QVERIFY(!QFileInfo::exists(unwritable));
    // The target exists but is a folder, so it can't be opened for writing.
    QCOMPARE(plugin.save(doc, m_dir->path()), -3);
}

// The test class is defined in this source file, so the code moc generates for it has to be
// included below the class.
QTEST_MAIN(tst_PxPlainTextPlugin)
#include "tst_pxplaintextplugin.moc"
