/*
 * Builds lessons through the projects manager, saves them and checks both the answer of the save
 * and what ends up on disk. The central test saves once normally, then puts its own tree writer
 * into the plugin, which alters a copy of the XML on its way out, and expects the second save to
 * be refused with the reason kept in PxReadFailure. The other tests make a round trip through
 * saving and opening, for bare items, unusual names and blanks in attributes. The tree writer and
 * the failure text are shared static state, so the writer is reset after use and the text cleared
 * before a save.
 */
#include <QBuffer>
#include <QDomDocument>
#include <QFile>
#include <QImage>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

#include "formats/pxdomwriter.h"
#include "formats/pxpxfplugin.h"
#include "formats/pxreadfailure.h"
#include "items/table/pxgraphicstablecellitem.h"
#include "items/table/pxgraphicstableitem.h"
#include "items/text/pxgtaphicstextitem.h"
#include "items/web/pxgraphicswebitem.h"
#include "model/pxdocument.h"
#include "model/pxgraphicspageitem.h"
#include "model/pxprojectsmanager.h"
#include "pxtestlanguages.h"
#include "pxxmlchars.h"

namespace {

// The same list serves two ends: the breakages look in it to recognise an item element in the
// written tree, and the bare item test builds its input from it. A tag added here therefore also
// gets a test row of its own.
const QStringList ItemTags = {"TextObject",   "TestObject",  "TableObject",    "FormulaObject",  "PixmapObject",
                              "SvgObject",    "AudioObject", "WebMediaObject", "WebFlashObject", "WebObject"};

// Searches depth first in document order, testing an element before its children. The node passed
// in is not tested itself, and a null element comes back when nothing fits. "First" thus means the
// earliest start tag: an item inside a nested page is found before a later item of the outer page.
QDomElement firstElement(const QDomNode &under, const std::function<bool(const QDomElement &)> &wanted)
{
    for (QDomElement child = under.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        if (wanted(child))
            return child;
        // The whole subtree of a child is searched before its next sibling, which is what keeps
        // the result in document order.
        const QDomElement inner = firstElement(child, wanted);
        if (!inner.isNull())
            return inner;
    }
    return QDomElement();
}

// Finds a page by its written name, at whatever depth. The lesson built below gives its three
// pages different names, so the match is unambiguous; without a match the element is null, and
// changes made through it have no effect.
QDomElement pageNamed(const QDomDocument &dom, const QString &name)
{
    return firstElement(dom, [name](const QDomElement &e) {
        return e.tagName() == "Page" && e.attribute("name") == name;
    });
}

// A file that can't be opened gives an empty array, the same as an empty file. A test that
// compares two readings must therefore first make sure that the earlier one held something.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// What a faulty writer does to the tree before it writes it.
using Breakage = std::function<void(QDomDocument &dom)>;
// QTest::addColumn and QFETCH carry their values through QVariant, which needs the function type
// to be known to the meta type system.
Q_DECLARE_METATYPE(Breakage)

// Every save of a lesson, its folder form and its page and element templates keeps the old
// file byte for byte unless what it wrote reads back holding its pages and items, with the
// names, texts and attributes they were written with.
class tst_PxPxfReadBack : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void saveThatReadsBackOtherwiseKeepsTheFile_data();
    void saveThatReadsBackOtherwiseKeepsTheFile();
    void bareItemsSaveAndOpenAgain_data();
    void bareItemsSaveAndOpenAgain();
    void nameIsSavedAsShown_data();
    void nameIsSavedAsShown();
    void attributeBlanksReadBackAsWritten_data();
    void attributeBlanksReadBackAsWritten();

private:
    QString writeFile(const QString &name, const QByteArray &data);
    PxDocument *buildLesson();
    // Saves in form (native, folder, page, element) to where the file of that form lies.
    int save(const QString &form, PxDocument *doc);
    QString fileOf(const QString &form, PxDocument *doc) const;
    // The kinds of the items the lesson's first page holds, in order.
    static QList<int> itemKinds(PxDocument *doc);
    // The native file saved of doc, opened again; null (with a warning) when either fails.
    PxDocument *savedAndOpened(PxDocument *doc);

    QTemporaryDir *m_dir = nullptr;
    PxProjectsManager *m_manager = nullptr;
    PxTestLanguages m_languages;
};

// Qt Test calls this before each data row, not just once for each test, so every row starts with
// an empty folder and a manager of its own.
void tst_PxPxfReadBack::init()
{
    m_dir = new QTemporaryDir;
    // "work" is handed to the manager as its folder, while "in" takes the input files the tests
    // write. Files saved by the tests go beside the two, directly in the temporary folder.
    QDir(m_dir->path()).mkdir("work");
    QDir(m_dir->path()).mkdir("in");
    m_manager = new PxProjectsManager(m_dir->filePath("work"), true);
}

// Runs after a failed row as well. A failed QVERIFY or QCOMPARE returns from the test at once,
// possibly before the test resets the tree writer; as the writer is static, it would then go on
// breaking the saves of the rows that follow. The manager is deleted before the folder it works
// in.
void tst_PxPxfReadBack::cleanup()
{
    PxPxfPlugin::setTreeWriter(nullptr);
    delete m_manager;
    delete m_dir;
    m_languages.clear();
}

// Returns the full path, which the item creating calls take as their source file. The name may
// contain a subfolder, but that folder must exist already, since opening a QFile doesn't create
// one.
QString tst_PxPxfReadBack::writeFile(const QString &name, const QByteArray &data)
{
    QFile file(m_dir->filePath("in/" + name));
    if (file.open(QIODevice::WriteOnly))
        file.write(data);
    return file.fileName();
}

// Every item kind on three pages, one inside another.
PxDocument *tst_PxPxfReadBack::buildLesson()
{
    // The expected messages number the pages in document order: First is 1, Nested is 2, being
    // inside First, and Second is 3. Adding or reordering pages here changes those numbers and the
    // page counts in the data table.
    PxDocument *doc = m_manager->createDocument("Every kind", false);
    PxGraphicsPageItem *first = m_manager->createPage(doc, "First", QSizeF(1024, 768), "", true);
    PxGraphicsPageItem *nested = m_manager->createPage(first, "Nested", QSizeF(640, 480), "", true);
    PxGraphicsPageItem *second = m_manager->createPage(doc, "Second", QSizeF(800, 600), "", true);
    m_manager->setCurrentElement(first);
    m_manager->createTextItem(first, "<p>Hello <b>class</b></p>", QPointF(10, 20), QSizeF(300, 80));
    // Two rows by two columns give four cells, with the texts "cell 0" to "cell 3". They have to
    // differ from the text that the cell changing breakage puts in, or that breakage would change
    // nothing.
    PxGraphicsTableItem *table = m_manager->createTableItem(first, 2, 2, QPointF(50, 300));
    for (int i = 0; i < table->cells().size(); ++i)
        table->cells().at(i)->setHtml(QString("<i>cell %1</i>").arg(i));
    // The one item of the nested page. The messages "0, not 1" rest on that count, and the
    // breakage that moves the formula rests on its x being 5, as it writes 6.
    m_manager->createFormulaItem(nested, "<math><mi>x</mi></math>", QPointF(5, 5), QSizeF(120, 60));
    QImage image(16, 12, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    image.save(m_dir->filePath("in/photo.png"));
    m_manager->createPixmapItem(second, m_dir->filePath("in/photo.png"), QPointF(100, 100), QSizeF(-1, -1));
    m_manager->createSvgItem(second,
                             writeFile("shape.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"3\">"
                                                    "<rect width=\"4\" height=\"3\" fill=\"red\"/></svg>"),
                             QPointF(200, 10), QSizeF(0, 0));
    m_manager->createAudioItem(second, writeFile("sound.wav", QByteArray("RIFF....WAVE", 12)), QPointF(300, 10));
    // This item and the two after it are made by the same call. What sets them apart is
    // contentKind with its media address or resource file, so one class covers a web page, an
    // online video and a flash file. The addresses point at the local machine, so no outside
    // server is involved.
    m_manager->createWebItem(second, "http://127.0.0.1:9/page", QPointF(1, 2), QSizeF(320, 200), QString());
    PxGraphicsWebItem *media = m_manager->createWebItem(second, QString(), QPointF(400, 300), QSizeF(320, 240), QString());
    media->contentKind = PxGraphicsWebItem::OnlineVideo;
    media->mediaUrl = "http://127.0.0.1:9/embed/7";
    PxGraphicsWebItem *flash = m_manager->createWebItem(second, QString(), QPointF(0, 400), QSizeF(160, 120), QString());
    flash->setResourceFile(writeFile("movie.swf", "FWS flash bytes"));
    flash->contentKind = PxGraphicsWebItem::FlashFile;
    m_manager->createTestItem(second, writeFile("quiz.pxf", "test archive bytes"), "<p>Quiz</p>", "Start",
                              QPointF(500, 50), QSizeF(200, 120));
    return doc;
}

// The folder form lies in the document's own working folder, which is why the document is needed
// here. The other forms each get a file named after the form, such as "native.pxf" or "page.pxf",
// so that they don't overwrite one another.
QString tst_PxPxfReadBack::fileOf(const QString &form, PxDocument *doc) const
{
    if (form == "folder")
        return doc->tmpPath() + "/document.xml";
    return m_dir->filePath(form + ".pxf");
}

int tst_PxPxfReadBack::save(const QString &form, PxDocument *doc)
{
    // Cleared first, so that a reason read after this call comes from this save and not from an
    // earlier one.
    PxReadFailure::clear();
    // The document must have a page as its first logical child: the cast is unchecked, and first()
    // needs a list that isn't empty.
    auto *first = static_cast<PxGraphicsPageItem *>(doc->logicChilds().first());
    if (form == "native")
        return m_manager->saveDocument(doc, fileOf(form, doc), PxProjectsManager::NativeFile, false);
    if (form == "folder")
        return m_manager->saveDocument(doc, QString(), PxProjectsManager::NativeFolder, false);
    if (form == "page")
        return m_manager->savePage(first, fileOf(form, doc));
    // The first page's text item.
    for (QGraphicsItem *item : first->childItems()) {
        // An element template holds this one item without its page. Should the page have no text
        // item, the loop ends and -100 is returned, which differs both from 0 for success and from
        // the read back failure.
        if (item->type() == PxGtaphicsTextItem::Type)
            return m_manager->saveElement(item, fileOf(form, doc));
    }
    return -100;
}

// Each row pairs a form of saving with one change to the written tree and gives the second line of
// the message expected for it. Some changes alter a count, others leave the counts as they were
// and alter only a place, a name, a text or an attribute, so that both kinds of comparison are
// exercised.
void tst_PxPxfReadBack::saveThatReadsBackOtherwiseKeepsTheFile_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("form");
    QTest::addColumn<Breakage>("breakage");
    // Written with a document type that declares an entity, which the open reads whole.
    QTest::addColumn<bool>("declaring");
    QTest::addColumn<QString>("why"); // empty: the file reads back as the lesson
    // The first item in document order is the formula on Nested, not the text item on First,
    // because the nested page is written ahead of its parent's own items. That is why the rows
    // with this breakage name page 2.
    const Breakage dropItem = [](QDomDocument &dom) {
        const QDomElement item = firstElement(dom, [](const QDomElement &e) { return ItemTags.contains(e.tagName()); });
        // QDom objects are handles to shared nodes, so removing the element through this copy
        // changes the tree itself.
        item.parentNode().removeChild(item);
    };
    const Breakage dropPage = [](QDomDocument &dom) {
        const QDomElement page = pageNamed(dom, "Second");
        page.parentNode().removeChild(page);
    };
    // Takes Nested out of First and puts it right behind it as a sibling. The order First, Nested,
    // Second and the count of three stay the same, so nothing but the page's parent gives the
    // change away.
    const Breakage movePage = [](QDomDocument &dom) {
        const QDomElement nested = pageNamed(dom, "Nested");
        const QDomElement first = pageNamed(dom, "First");
        first.parentNode().insertAfter(nested, first);
    };
    const QString nestedItems = "Page 2 (Nested) reads back with another number of items: 0, not 1.";
    const Breakage none = [](QDomDocument &) {};
    QTest::newRow("lesson, an item dropped") << "en" << "native" << dropItem << false << nestedItems;
    QTest::newRow("lesson, a page dropped")
        << "en" << "native" << dropPage << false << "The file holds another number of pages: 2, not 3.";
    QTest::newRow("lesson, a page moved")
        << "en" << "native" << movePage << false << "Page 2 (Nested) reads back in another place.";
    // The one row that expects success: the added declaration brings no content, so the document
    // type alone must not make the save fail. It also shows that the failure in the next row comes
    // from the dropped item.
    QTest::newRow("lesson read whole, as it is") << "en" << "native" << none << true << "";
    QTest::newRow("lesson read whole, an item dropped") << "en" << "native" << dropItem << true << nestedItems;
    QTest::newRow("folder form, an item dropped") << "en" << "folder" << dropItem << false << nestedItems;
    QTest::newRow("page template, an item dropped") << "en" << "page" << dropItem << false << nestedItems;
    // This form has no pages, so the message speaks of the items of the file: the single text item
    // was written and none came back.
    QTest::newRow("element template, its item dropped")
        << "en" << "element" << dropItem << false << "The file holds another number of items: 0, not 1.";
    // The page has one name as saved and another as read. The message uses the saved one,
    // "Second", which is the name the user knows.
    const Breakage renamePage = [](QDomDocument &dom) { pageNamed(dom, "Second").setAttribute("name", "Other"); };
    const Breakage moveItem = [](QDomDocument &dom) {
        firstElement(dom, [](const QDomElement &e) { return e.tagName() == "FormulaObject"; }).setAttribute("x", "6");
    };
    // The first child of a TD is its text node. Replacing its value leaves the number of cells and
    // items alone, so only a comparison of the texts can notice it.
    const Breakage changeCell = [](QDomDocument &dom) {
        const QDomElement cell = firstElement(dom, [](const QDomElement &e) { return e.tagName() == "TD"; });
        cell.firstChild().setNodeValue("<i>another cell</i>");
    };
    const Breakage renameLesson = [](QDomDocument &dom) {
        dom.documentElement().firstChildElement("Project").setAttribute("name", "Another");
    };
    // Adds something instead of changing or losing it. The comparison has to work in both
    // directions: checking just that each written attribute came back would let this one pass.
    const Breakage addAttribute = [](QDomDocument &dom) {
        firstElement(dom, [](const QDomElement &e) { return ItemTags.contains(e.tagName()); }).setAttribute("extra", "1");
    };
    // Used where no page can be blamed: for the lesson's own name, and for an element template,
    // whose item stands outside any page.
    const QString outside = "The name of the lesson or template, or an item outside its pages, reads back changed.";
    QTest::newRow("lesson, a page renamed") << "en" << "native" << renamePage << false
                                            << "Page 3 (Second) reads back changed.";
    QTest::newRow("lesson, an item's attribute changed")
        << "en" << "native" << moveItem << false << "Page 2 (Nested) reads back changed.";
    QTest::newRow("lesson, an attribute added") << "en" << "native" << addAttribute << false
                                                << "Page 2 (Nested) reads back changed.";
    QTest::newRow("lesson, a cell's text changed")
        << "en" << "native" << changeCell << false << "Page 1 (First) reads back changed.";
    QTest::newRow("lesson read whole, a cell's text changed")
        << "en" << "native" << changeCell << true << "Page 1 (First) reads back changed.";
    QTest::newRow("lesson, its name changed") << "en" << "native" << renameLesson << false << outside;
    QTest::newRow("folder form, a page renamed")
        << "en" << "folder" << renamePage << false << "Page 3 (Second) reads back changed.";
    // The page template is saved from First and contains Nested but not Second. Renaming Second
    // would find nothing to break there, so the formula is moved instead.
    QTest::newRow("page template, an item's attribute changed")
        << "en" << "page" << moveItem << false << "Page 2 (Nested) reads back changed.";
    QTest::newRow("element template, its item's attribute changed")
        << "en" << "element" << addAttribute << false << outside;
    // The two Russian rows cover one message without counts and one with them, so the page number,
    // the name and both item counts must land in the right places of the translated text.
    QTest::newRow("lesson, a page renamed, in Russian")
        << "ru" << "native" << renamePage << false << QStringLiteral("Страница 3 (Second) при чтении изменилась.");
    QTest::newRow("lesson, an item dropped, in Russian")
        << "ru" << "native" << dropItem << false
        << QStringLiteral("На странице 2 (Nested) при чтении другое число объектов: 0, а не 1.");
}

// Saved as it is first, then with a writer that breaks the tree it writes: the save answers
// -7, the file saved before stays byte for byte, and why is told in the user's language.
void tst_PxPxfReadBack::saveThatReadsBackOtherwiseKeepsTheFile()
{
    QFETCH(QString, language);
    QFETCH(QString, form);
    QFETCH(Breakage, breakage);
    QFETCH(bool, declaring);
    QFETCH(QString, why);
    // No translation is loaded for English. For another language a failure to load stops the row
    // here, rather than later as a puzzling difference in the message.
    if (language != "en")
        QVERIFY2(m_languages.use(language), qPrintable(m_languages.failure()));
    PxDocument *doc = buildLesson();
    QCOMPARE(save(form, doc), 0);
    const QString file = fileOf(form, doc);
    const QByteArray old = readAll(file);
    // If both readings failed, two empty arrays would compare as equal at the end and prove
    // nothing.
    QVERIFY(!old.isEmpty());

    PxPxfPlugin::setTreeWriter([breakage, declaring](const QDomDocument &dom, QIODevice *device) {
        // Copying a QDomDocument shares its nodes, even through a const reference. Without the
        // deep clone the breakage would also change the tree that the caller handed over, and
        // written and expected content would be wrong in the same way.
        QDomDocument broken = dom.cloneNode(true).toDocument();
        breakage(broken);
        QBuffer text;
        text.open(QIODevice::WriteOnly);
        if (!PxDomWriter(&text, 1).write(broken))
            return false;
        QByteArray bytes = text.data();
        // Puts an internal subset into the document type. The search text must match what
        // PxDomWriter writes to the letter, as replace() does nothing when it isn't found.
        if (declaring)
            bytes.replace("<!DOCTYPE PlurexProject>", "<!DOCTYPE PlurexProject [<!ENTITY class \"class\">]>");
        // A short write counts as a failed write, which is a different failure from the one under
        // test.
        return device->write(bytes) == bytes.size();
    });
    const int saved = save(form, doc);
    // Reset before the checks, because they can leave the function and because the last save below
    // needs the ordinary writer.
    PxPxfPlugin::setTreeWriter(nullptr);
    if (why.isEmpty()) {
        QCOMPARE(saved, 0);
        QVERIFY(readAll(file).size() > 0);
        return;
    }
    QCOMPARE(saved, int(PxPxfPlugin::ReadBackFailed));
    const QString header = language == "en"
                               ? QStringLiteral("The saved file reads back as something else, so the file was left as it was.")
                               : QStringLiteral("Записанный файл при чтении отличается от сохраняемого, поэтому файл оставлен прежним.");
    // The reason has two lines: a general one saying the file was left alone, then the one telling
    // what differs.
    QCOMPARE(PxReadFailure::reason(), header + "\n" + why);
    QCOMPARE(readAll(file), old);
    // Neither result of the refused save may stay behind: the old file is unchanged and no ".part"
    // file lies next to it.
    QVERIFY(!QFileInfo::exists(file + ".part"));
    // A refused save must not harm the document in memory, so the same lesson saves normally once
    // the writer is back.
    QCOMPARE(save(form, doc), 0);
}

// Children of a kind that a page doesn't write are skipped, as they can't be expected back from a
// file. A document without pages gives a list holding -1, so it can't be mistaken for a page
// without items, which gives an empty list.
QList<int> tst_PxPxfReadBack::itemKinds(PxDocument *doc)
{
    QList<int> kinds;
    if (doc->logicChilds().isEmpty())
        return {-1};
    for (QGraphicsItem *item : static_cast<PxGraphicsPageItem *>(doc->logicChilds().first())->childItems()) {
        if (PxGraphicsPageItem::writesItemKind(item->type()))
            kinds << item->type() - QGraphicsItem::UserType;
    }
    return kinds;
}

// Uses one fixed file name, so each call replaces the file of the call before. That matters to the
// blanks test, which saves over this same file afterwards. The warnings tell whether saving or
// opening went wrong, which a null result alone doesn't show.
PxDocument *tst_PxPxfReadBack::savedAndOpened(PxDocument *doc)
{
    const QString file = m_dir->filePath("saved.pxf");
    PxReadFailure::clear();
    const int saved = m_manager->saveDocument(doc, file, PxProjectsManager::NativeFile, false);
    if (saved != 0) {
        qWarning() << "save gave" << saved << PxReadFailure::reason();
        return nullptr;
    }
    short error = 0;
    bool cancel = false;
    PxDocument *read = m_manager->loadDocument(file, PxProjectsManager::NativeFile, error, cancel);
    if (!read || error != 0)
        qWarning() << "open gave" << error << PxReadFailure::reason();
    return error == 0 ? read : nullptr;
}

// Ten rows with a single tag each show which kind fails; the last row puts them together on one
// page, where their order counts too.
void tst_PxPxfReadBack::bareItemsSaveAndOpenAgain_data()
{
    QTest::addColumn<QStringList>("tags");
    for (const QString &tag : ItemTags)
        QTest::newRow(qPrintable(tag)) << QStringList{tag};
    QTest::newRow("one of each kind") << ItemTags;
}

// A lesson whose page and items carry no attributes at all, as a hand-made or older file
// may have them, opens, saves, and opens again holding the same items.
void tst_PxPxfReadBack::bareItemsSaveAndOpenAgain()
{
    QFETCH(QStringList, tags);
    QString items;
    for (const QString &tag : tags)
        items += "<" + tag + "/>";
    // The folder form is read from a folder containing "document.xml", and the folder has to be
    // there before writeFile can create the file.
    QVERIFY(QDir(m_dir->path()).mkpath("in/bare"));
    writeFile("bare/document.xml", ("<!DOCTYPE PlurexProject>\n<Version_20130212><Project><Page>" + items
                                    + "</Page></Project></Version_20130212>\n")
                                       .toUtf8());
    short error = 0;
    bool cancel = false;
    PxDocument *opened = m_manager->loadDocument(m_dir->filePath("in/bare"), PxProjectsManager::NativeFolder, error,
                                                 cancel);
    QVERIFY(opened);
    QCOMPARE(error, short(0));
    // What the first opening made of the bare elements is the measure for the second one, in
    // number, kind and order.
    const QList<int> kinds = itemKinds(opened);
    PxDocument *read = savedAndOpened(opened);
    QVERIFY(read);
    QCOMPARE(itemKinds(read), kinds);
    // Saved again as it was read, it still reads back as itself.
    QVERIFY(savedAndOpened(read));
}

void tst_PxPxfReadBack::nameIsSavedAsShown_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("page renamed") << "page renamed";
    QTest::newRow("page made with it") << "page made";
    QTest::newRow("lesson renamed") << "lesson renamed";
}

// A name given characters a lesson file can't keep (a bell, a form feed) among those it
// keeps (a tab, DEL) holds them as the file keeps them from the moment it is given: what
// is shown is what is saved and opened again.
void tst_PxPxfReadBack::nameIsSavedAsShown()
{
    QFETCH(QString, way);
    // The two control characters are added as QChar because a hex escape inside the literal would
    // run on into the letter after it: both "c" and "e" are hex digits.
    const QString given = QStringLiteral("a\tb") + QChar(7) + QStringLiteral("c\fd") + QChar(0x7f) + "e";
    PxDocument *doc = m_manager->createDocument("Names", false);
    PxGraphicsPageItem *page = m_manager->createPage(doc, "Page", QSizeF(800, 600), "", true);
    // The last page is the right one in both page cases: it is the newly made page in one and the
    // sole page in the other.
    const auto nameOf = [way](PxDocument *lesson) {
        return way == "lesson renamed" ? lesson->name()
                                       : static_cast<PxGraphicsPageItem *>(lesson->logicChilds().last())->name();
    };
    if (way == "page renamed")
        page->setName(given);
    else if (way == "page made")
        m_manager->createPage(doc, given, QSizeF(800, 600), "", true);
    else
        doc->setName(given);
    const QString shown = nameOf(doc);
    QCOMPARE(shown, PxXmlChars::cleaned(given));
    // Spells out the result: the bell disappears, the form feed becomes a line break, and the tab
    // and DEL stay. The line before compares with the shared cleaning function; this one would
    // notice if that function itself changed.
    QCOMPARE(shown, QStringLiteral("a\tbc\nd") + QChar(0x7f) + "e");
    PxDocument *read = savedAndOpened(doc);
    QVERIFY(read);
    QCOMPARE(nameOf(read), shown);
}

void tst_PxPxfReadBack::attributeBlanksReadBackAsWritten_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("reference");
    QTest::addColumn<QByteArray>("literal");
    QTest::newRow("tab") << "a\tb" << QByteArray("&#x9;") << QByteArray("\t");
    QTest::newRow("line break") << "a\nb" << QByteArray("&#xa;") << QByteArray("\n");
    // A literal carriage return is changed twice by an XML reader: first into a line break, like
    // other line ends, then into a space because it stands in an attribute.
    QTest::newRow("carriage return") << "a\rb" << QByteArray("&#xd;") << QByteArray("\r");
}

// A tab or line break in an attribute is written as a character reference, so it reads
// back as itself: written as it is, a reader takes it as a space, and the save says so
// and keeps the old file.
void tst_PxPxfReadBack::attributeBlanksReadBackAsWritten()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, reference);
    QFETCH(QByteArray, literal);
    PxDocument *doc = buildLesson();
    static_cast<PxGraphicsPageItem *>(doc->logicChilds().first())->setName(name);
    // First half: with the ordinary writer the blank survives the round trip. The file this leaves
    // behind is the one the second half must not lose.
    PxDocument *read = savedAndOpened(doc);
    QVERIFY(read);
    QCOMPARE(static_cast<PxGraphicsPageItem *>(read->logicChilds().first())->name(), name);
    const QByteArray old = readAll(m_dir->filePath("saved.pxf"));

    PxPxfPlugin::setTreeWriter([reference, literal](const QDomDocument &dom, QIODevice *device) {
        QBuffer text;
        text.open(QIODevice::WriteOnly);
        if (!PxDomWriter(&text, 1).write(dom))
            return false;
        // Undoes the escaping in the finished bytes, which is what a writer without it would have
        // produced. The replacing is done on a copy, since data() gives a const reference to the
        // buffer's array.
        const QByteArray bytes = QByteArray(text.data()).replace(reference, literal);
        return device->write(bytes) == bytes.size();
    });
    const int saved = m_manager->saveDocument(doc, m_dir->filePath("saved.pxf"), PxProjectsManager::NativeFile, false);
    PxPxfPlugin::setTreeWriter(nullptr);
    QCOMPARE(saved, int(PxPxfPlugin::ReadBackFailed));
    // The page is named as it was saved, with the blank still in it, and not with the space the
    // reader made of it.
    QCOMPARE(PxReadFailure::reason(),
             "The saved file reads back as something else, so the file was left as it was.\n"
             "Page 1 (" + name + ") reads back changed.");
    QCOMPARE(readAll(m_dir->filePath("saved.pxf")), old);
}

QTEST_MAIN(tst_PxPxfReadBack)
#include "tst_pxpxfreadback.moc"
