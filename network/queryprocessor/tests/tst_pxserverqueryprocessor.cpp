/*
 * Runs the query processor against real files in a "Projects" folder below the working directory,
 * calling its methods directly with no network between. A typical test places files with
 * writeFile, calls one request method, then checks the result code, the reply parsed through
 * rootOf, and what is left on disk through readFile or a folder listing. The folder is set up anew
 * for each test row, while the account lives in the settings and has to be put back by the test
 * that changes it.
 */
#include <QDomDocument>
#include <QtTest>
#include <memory>

#include "pxpack.h"
#include "pxpeerlimits.h"
#include "pxprotocol.h"
#include "pxprotocolxml.h"
#include "pxserverqueryprocessor.h"
#include "pxsmalldisk.h"
#include "pxtestworkdir.h"

using namespace PxProtocol;

// QTest calls the private slots in the order declared here, and a slot ending in _data supplies
// the rows for the slot of the same name. The class is declared in a .cpp file, so its moc output
// has to be included at the end of that file.
class tst_PxServerQueryProcessor : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void login_data();
    void login();
    void loginFollowsSettings();
    void saveCutsNameAndFetchReturnsFile();
    void listSortsIgnoringCaseAndKeepsStoredNames();
    void listWithoutFolderIsEmpty();
    void fetchUsesCutName();
    void refusedNames_data();
    void refusedNames();
    void emptySaveKeepsStoredProject();
    void saveWithoutFolderFails();
    void deleteProject();
    void modifiedTimes();
    void modifiedTimesRefuseOutsideNames();
    void modifiedTimesWithoutRoot();
    void fullDiskKeepsStoredProject_data();
    void fullDiskKeepsStoredProject();
    void deleteTakesListedDottedName();
    void strayTemporaryFilesNeverListedAndCleared();
    void repliesStayWellFormed();
    void longestListWithinReplyBounds();

private:
    static QByteArray readFile(const QString &path);
    static void writeFile(const QString &path, const QByteArray &data);
    static QDomElement rootOf(const QByteArray &xml);

    // Held by pointer so that each row can end the old work directory and begin a new one.
    std::unique_ptr<PxTestWorkDir> m_work;
    PxServerQueryProcessor m_qp;
};

// A missing file and an empty one both give an empty array, so a comparison proves that the file
// exists only when the expected contents are not empty.
QByteArray tst_PxServerQueryProcessor::readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// QVERIFY returns from this helper alone: a failed open marks the test as failed, but the calling
// test runs on. The file is flushed and closed when f goes out of scope, so the processor finds it
// complete afterwards.
void tst_PxServerQueryProcessor::writeFile(const QString &path, const QByteArray &data)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// The returned element keeps its nodes alive through QDom's shared data, so it can be read after
// the local document is gone.
QDomElement tst_PxServerQueryProcessor::rootOf(const QByteArray &xml)
{
    QDomDocument doc;
    doc.setContent(xml);
    return doc.documentElement();
}

void tst_PxServerQueryProcessor::init()
{
    // cleanup has already emptied the pointer. Otherwise reset would destroy the old object only
    // after the new one had been built, and the two would overlap.
    m_work.reset(new PxTestWorkDir(false));
    // Saving does not create the folder, as saveWithoutFolderFails checks, so it has to exist
    // before each row.
    QVERIFY(QDir().mkpath(QStringLiteral("Projects")));
}

void tst_PxServerQueryProcessor::cleanup()
{
    m_work.reset();
}

// The second column is the user id that UserLogin returns: 123 (BUILTIN_USER_ID) when accepted, 0
// when refused. The u suffix is needed because QTest compares the type of the streamed value with
// the uint column.
void tst_PxServerQueryProcessor::login_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<uint>("user");
    QTest::newRow("built-in account") << QByteArray("<!DOCTYPE PxServer>\n<login username=\"visitator\" password=\"80716\"/>\n") << 123u;
    QTest::newRow("attribute order free") << QByteArray("<login password=\"80716\" username=\"visitator\"/>") << 123u;
    QTest::newRow("user name in other case") << QByteArray("<login username=\"Visitator\" password=\"80716\"/>") << 0u;
    QTest::newRow("wrong password") << QByteArray("<login username=\"visitator\" password=\"80717\"/>") << 0u;
    // Only the declaration differs from an accepted login: a DOCTYPE line may come first, an XML
    // declaration may not.
    QTest::newRow("xml declaration first") << QByteArray("<?xml version=\"1.0\"?><login username=\"visitator\" password=\"80716\"/>") << 0u;
    QTest::newRow("password missing") << QByteArray("<login username=\"visitator\"/>") << 0u;
    QTest::newRow("other root") << QByteArray("<logon username=\"visitator\" password=\"80716\"/>") << 0u;
    QTest::newRow("not xml") << QByteArray("visitator:80716") << 0u;
    QTest::newRow("empty") << QByteArray() << 0u;
    // The credentials are right, so the refusal can only come from the nesting.
    QTest::newRow("30000 levels deep") << "<login username=\"visitator\" password=\"80716\">"
                                              + QByteArray("<a>").repeated(30000) + QByteArray("</a>").repeated(30000)
                                              + "</login>"
                                       << 0u;
    // Logins are read within the fixed bounds of a request; the growing
    // bounds of a text would read each of these.
    const QByteArray login("<login username=\"visitator\" password=\"80716\">");
    // The login element counts as a level itself. If the bound were 100, login with 99 nested
    // elements would be accepted and login with 100 refused, which is what the next two rows check
    // on either side of the limit.
    const int depth = PxPeerLimits::XML_DEPTH;
    QTest::newRow("as deep as protocol XML may nest")
        << login + QByteArray("<a>").repeated(depth - 1) + QByteArray("</a>").repeated(depth - 1) + "</login>" << 123u;
    QTest::newRow("deeper") << login + QByteArray("<a>").repeated(depth) + QByteArray("</a>").repeated(depth) + "</login>"
                            << 0u;
    // These elements are all siblings, so the nesting stays shallow and only their number can
    // cause the refusal.
    QTest::newRow("more parts than a request holds") << login + QByteArray("<a/>").repeated(20000) + "</login>" << 0u;
    // The login at the front is complete and correct; the spaces after it push the body past the
    // limit by the login's own length.
    QTest::newRow("larger than any request")
        << "<login username=\"visitator\" password=\"80716\"/>" + QByteArray(PxPeerLimits::REQUEST_SIZE_LIMIT, ' ')
        << 0u;
}

void tst_PxServerQueryProcessor::login()
{
    QFETCH(QByteArray, body);
    QFETCH(uint, user);
    QCOMPARE(m_qp.UserLogin(body), user);
}

// The account is looked up for each login, so a change counts at once for an existing processor,
// and the former account stops working.
void tst_PxServerQueryProcessor::loginFollowsSettings()
{
    QByteArray builtin("<login username=\"visitator\" password=\"80716\"/>");
    QByteArray changed("<login username=\"teacher\" password=\"s3cret\"/>");
    PxServerQueryProcessor::setAccount(QStringLiteral("teacher"), QStringLiteral("s3cret"));
    QCOMPARE(m_qp.UserLogin(changed), 123u);
    QCOMPARE(m_qp.UserLogin(builtin), 0u);
    // Puts back the account that the login rows expect, since the settings outlive this test.
    PxServerQueryProcessor::setAccount(QStringLiteral("visitator"), QStringLiteral("80716"));
    QCOMPARE(m_qp.UserLogin(builtin), 123u);
}

void tst_PxServerQueryProcessor::saveCutsNameAndFetchReturnsFile()
{
    // The explicit length is needed because the zero byte at index 18 would otherwise end the
    // array there. 21 counts the literal's 20 bytes plus its terminating zero, so the stored file
    // holds two zero bytes.
    QByteArray contents("PK\x03\x04 lesson bytes \x00\xff", 21);
    QByteArray out;
    QCOMPARE(m_qp.SaveProject(123, QStringLiteral("lesson.pxf"), contents, out), int(RES_SUCCESS));
    QCOMPARE(readFile(QStringLiteral("Projects/lesson")), contents);
    const QDomElement saved = rootOf(out);
    QCOMPARE(saved.tagName(), QStringLiteral("ProjectProperty"));
    QCOMPARE(saved.attribute(QStringLiteral("name")), QStringLiteral("lesson"));
    QCOMPARE(saved.attribute(QStringLiteral("success")), QStringLiteral("true"));
    const QDateTime savedTime = QDateTime::fromString(saved.attribute(QStringLiteral("datatime")), Qt::ISODate);
    QVERIFY(savedTime.isValid());
    // A plus sign would mean a UTC offset; the reply carries the time without one.
    QVERIFY(!saved.attribute(QStringLiteral("datatime")).contains(QLatin1Char('+')));

    QByteArray fetched;
    // Saved as "lesson.pxf" and fetched as "lesson.old": both are cut to "lesson", so they address
    // the same file.
    QCOMPARE(m_qp.GetProject(123, QStringLiteral("lesson.old"), fetched), int(RES_SUCCESS));
    QString property;
    QByteArray file;
    // A fetch reply packs the property XML and the file bytes into one block. Splitting it again
    // shows that the binary contents, zero bytes included, come back unchanged.
    UnPack(fetched, property, file);
    QCOMPARE(file, contents);
    const QDomElement prop = rootOf(property.toUtf8());
    QCOMPARE(prop.attribute(QStringLiteral("name")), QStringLiteral("lesson"));
    QCOMPARE(prop.attribute(QStringLiteral("datatime")), saved.attribute(QStringLiteral("datatime")));
    // Only the reply to a save carries the success attribute.
    QVERIFY(!prop.hasAttribute(QStringLiteral("success")));
}

// Of the five entries created here, the hidden file and the folder are left out, which gives the
// number 3. Names are listed in full, with their extension.
void tst_PxServerQueryProcessor::listSortsIgnoringCaseAndKeepsStoredNames()
{
    writeFile(QStringLiteral("Projects/b"), "1");
    writeFile(QStringLiteral("Projects/A"), "2");
    writeFile(QStringLiteral("Projects/notes.txt"), "3");
    writeFile(QStringLiteral("Projects/.hidden"), "4");
    QVERIFY(QDir().mkpath(QStringLiteral("Projects/folder")));
    QByteArray out;
    QCOMPARE(m_qp.GetProjectsList(123, out), int(RES_SUCCESS));
    QVERIFY(out.startsWith("<!DOCTYPE PxServer>"));
    const QDomElement root = rootOf(out);
    QCOMPARE(root.tagName(), QStringLiteral("projectlist"));
    QCOMPARE(root.attribute(QStringLiteral("number")), QStringLiteral("3"));
    QStringList names;
    int id = 1;
    for (QDomElement p = root.firstChildElement(QStringLiteral("project")); !p.isNull(); p = p.nextSiblingElement()) {
        names << p.attribute(QStringLiteral("name"));
        // Ids count from 1 in the order of the list, so they belong to one reply and are no
        // lasting key for a project.
        QCOMPARE(p.attribute(QStringLiteral("id")), QString::number(id++));
        QVERIFY(QDateTime::fromString(p.attribute(QStringLiteral("created")), QStringLiteral("dd.MM.yyyy hh:mm:ss")).isValid());
    }
    QCOMPARE(names, QStringList({ "A", "b", "notes.txt" }));
}

// A missing folder is answered as success with no projects, not as an error.
void tst_PxServerQueryProcessor::listWithoutFolderIsEmpty()
{
    QVERIFY(QDir(QStringLiteral("Projects")).removeRecursively());
    QByteArray out;
    QCOMPARE(m_qp.GetProjectsList(123, out), int(RES_SUCCESS));
    const QDomElement root = rootOf(out);
    QCOMPARE(root.attribute(QStringLiteral("number")), QStringLiteral("0"));
    QVERIFY(root.firstChildElement().isNull());
}

void tst_PxServerQueryProcessor::fetchUsesCutName()
{
    writeFile(QStringLiteral("Projects/notes.txt"), "listed but not fetchable");
    // Filled beforehand to show that a failed fetch clears the caller's buffer. A failed save for
    // an empty project leaves it alone, see emptySaveKeepsStoredProject.
    QByteArray out("stale");
    QCOMPARE(m_qp.GetProject(123, QStringLiteral("notes.txt"), out), int(RES_NO_SUCH_PROJECT));
    QVERIFY(out.isEmpty());
    writeFile(QStringLiteral("Projects/empty"), QByteArray());
    // An existing file without contents is an internal error, which sets it apart from a missing
    // project.
    QCOMPARE(m_qp.GetProject(123, QStringLiteral("empty"), out), int(RES_INTERNAL_ERROR));
    QVERIFY(out.isEmpty());
}

// Names that would leave the projects folder, or address the folder itself,
// answer as a missing project and touch nothing.
void tst_PxServerQueryProcessor::refusedNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("parent") << QStringLiteral("../outside");
    QTest::newRow("two dots") << QStringLiteral("..");
    QTest::newRow("sub folder") << QStringLiteral("a/b");
    QTest::newRow("absolute") << QStringLiteral("/tmp/x");
    QTest::newRow("backslash") << QStringLiteral("a\\b");
    QTest::newRow("hidden, empty after cut") << QStringLiteral(".hidden");
    QTest::newRow("empty") << QString();
    // The length of 3 keeps the zero character; without it the conversion would stop after "a".
    QTest::newRow("nul inside") << QString::fromLatin1("a\0b", 3);
    QTest::newRow("control character") << QStringLiteral("a\u0001b");
    QTest::newRow("escape") << QStringLiteral("\u001b[2J");
    QTest::newRow("non-character") << QStringLiteral("a\uFFFEb");
    // Half of a surrogate pair is no character by itself. It is built from a QChar because C++
    // does not allow a surrogate code point as an escape in a string literal.
    QTest::newRow("lone surrogate") << QString(QChar(0xD800)) + QStringLiteral("x");
}

void tst_PxServerQueryProcessor::refusedNames()
{
    QFETCH(QString, name);
    // The files that "../outside" and "a/b" point to really exist, so the answer of a missing
    // project comes from refusing the name and not from a failed lookup.
    writeFile(QStringLiteral("outside"), "keep");
    QVERIFY(QDir().mkpath(QStringLiteral("Projects/a")));
    writeFile(QStringLiteral("Projects/a/b"), "keep");
    QByteArray contents("new contents");
    QByteArray out;
    QCOMPARE(m_qp.SaveProject(123, name, contents, out), int(RES_NO_SUCH_PROJECT));
    QVERIFY(out.isEmpty());
    QCOMPARE(m_qp.GetProject(123, name, out), int(RES_NO_SUCH_PROJECT));
    QCOMPARE(m_qp.DeleteProject(123, name), int(RES_NO_SUCH_PROJECT));
    QCOMPARE(readFile(QStringLiteral("outside")), QByteArray("keep"));
    QCOMPARE(readFile(QStringLiteral("Projects/a/b")), QByteArray("keep"));
    QVERIFY(QDir(QStringLiteral("Projects")).exists());
    // Hidden files are included so that a temporary file left by the refused save would show up.
    // The folder "a" does not count, as only files directly inside are listed.
    QCOMPARE(QDir(QStringLiteral("Projects")).entryList(QDir::Files | QDir::Hidden).size(), 0);
}

// An empty project is refused before anything is replaced: the stored file, the caller's reply
// buffer and the number of files all stay as they were.
void tst_PxServerQueryProcessor::emptySaveKeepsStoredProject()
{
    writeFile(QStringLiteral("Projects/lesson"), "stored");
    QByteArray empty;
    QByteArray out("caller's");
    QCOMPARE(m_qp.SaveProject(123, QStringLiteral("lesson"), empty, out), int(RES_INTERNAL_ERROR));
    QCOMPARE(out, QByteArray("caller's"));
    QCOMPARE(readFile(QStringLiteral("Projects/lesson")), QByteArray("stored"));
    QCOMPARE(QDir(QStringLiteral("Projects")).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

void tst_PxServerQueryProcessor::saveWithoutFolderFails()
{
    QVERIFY(QDir(QStringLiteral("Projects")).removeRecursively());
    QByteArray contents("x");
    QByteArray out;
    QCOMPARE(m_qp.SaveProject(123, QStringLiteral("lesson"), contents, out), int(RES_INTERNAL_ERROR));
    // The failed save must not bring the folder into being either.
    QVERIFY(!QDir(QStringLiteral("Projects")).exists());
    QCOMPARE(m_qp.GetProject(123, QStringLiteral("lesson"), out), int(RES_NO_SUCH_PROJECT));
}

void tst_PxServerQueryProcessor::deleteProject()
{
    writeFile(QStringLiteral("Projects/lesson"), "x");
    // There is no file "lesson.pxf", so the delete falls back to the cut name "lesson".
    QCOMPARE(m_qp.DeleteProject(123, QStringLiteral("lesson.pxf")), int(RES_SUCCESS));
    QVERIFY(!QFile::exists(QStringLiteral("Projects/lesson")));
    QCOMPARE(m_qp.DeleteProject(123, QStringLiteral("lesson")), int(RES_NO_SUCH_PROJECT));
}

// Times are looked up by the full name: "a.b" is found although its cut name "a" does not exist.
// The root may have any name, but only project elements are answered, so three children in the
// request give two in the reply.
void tst_PxServerQueryProcessor::modifiedTimes()
{
    writeFile(QStringLiteral("Projects/a.b"), "x");
    const QByteArray request("<!DOCTYPE PxServer>\n<anyroot>\n <project name=\"a.b\"/>\n <other name=\"a.b\"/>\n"
                             " <project name=\"missing\"/>\n</anyroot>\n");
    QByteArray out;
    QCOMPARE(m_qp.ModifiedTime(123, request, out), int(RES_SUCCESS));
    const QDomElement root = rootOf(out);
    QCOMPARE(root.tagName(), QStringLiteral("projectlist"));
    QVERIFY(!root.hasAttributes());
    const QDomElement first = root.firstChildElement(QStringLiteral("project"));
    const QDomElement second = first.nextSiblingElement(QStringLiteral("project"));
    QCOMPARE(first.attribute(QStringLiteral("name")), QStringLiteral("a.b"));
    QCOMPARE(first.attribute(QStringLiteral("datatime")),
             QFileInfo(QStringLiteral("Projects/a.b")).lastModified().toString(Qt::ISODate));
    QCOMPARE(second.attribute(QStringLiteral("name")), QStringLiteral("missing"));
    // attribute() gives an empty string for an absent attribute too, so its presence is checked
    // separately. A missing project is reported with an empty time, not left out.
    QVERIFY(second.hasAttribute(QStringLiteral("datatime")));
    QCOMPARE(second.attribute(QStringLiteral("datatime")), QString());
    QVERIFY(second.nextSiblingElement().isNull());
}

void tst_PxServerQueryProcessor::modifiedTimesRefuseOutsideNames()
{
    // This file exists, so an empty time for "../outside" shows that the name was refused.
    writeFile(QStringLiteral("outside"), "x");
    const QByteArray request("<projectlist><project name=\"../outside\"/><project name=\"..\"/>"
                             "<project name=\".\"/></projectlist>");
    QByteArray out;
    QCOMPARE(m_qp.ModifiedTime(123, request, out), int(RES_SUCCESS));
    const QDomElement root = rootOf(out);
    int count = 0;
    for (QDomElement p = root.firstChildElement(); !p.isNull(); p = p.nextSiblingElement(), ++count)
        QCOMPARE(p.attribute(QStringLiteral("datatime")), QString());
    // Refused names still get their element, so the reply has one for each project asked about.
    QCOMPARE(count, 3);
}

// A request that cannot be read as XML is answered like one that names no projects.
void tst_PxServerQueryProcessor::modifiedTimesWithoutRoot()
{
    QByteArray out;
    QCOMPARE(m_qp.ModifiedTime(123, QByteArray("not xml at all"), out), int(RES_SUCCESS));
    const QDomElement root = rootOf(out);
    QCOMPARE(root.tagName(), QStringLiteral("projectlist"));
    QVERIFY(root.firstChildElement().isNull());
}

// A small write can wait in QFile's buffer and fail only when flushed, while a large one can fail
// in the write itself, so several sizes are tried.
void tst_PxServerQueryProcessor::fullDiskKeepsStoredProject_data()
{
    QTest::addColumn<int>("size");
    QTest::newRow("500 bytes") << 500;
    QTest::newRow("16 KiB") << 16384;
    QTest::newRow("1 MiB") << 1024 * 1024;
}

// A save that cannot be stored whole must fail and keep the stored project.
void tst_PxServerQueryProcessor::fullDiskKeepsStoredProject()
{
    QFETCH(int, size);
    const QString projects = QDir(QStringLiteral("Projects")).absolutePath();
    // Mounted before any file is written, because a mount hides what the folder held before.
    const PxSmallDisk disk(projects, 3 * 1024);
    if (!disk.isMounted())
        QSKIP("a small file system needs root and mount");
    const QByteArray stored(2 * 1024 * 1024, 's');
    writeFile(QStringLiteral("Projects/big"), stored);
    QVERIFY(PxSmallDisk::fill(QStringLiteral("Projects/filler")));

    QByteArray contents(size, 'n');
    QByteArray out("caller's");
    QCOMPARE(m_qp.SaveProject(123, QStringLiteral("big"), contents, out), int(RES_INTERNAL_ERROR));
    QCOMPARE(out, QByteArray("caller's"));
    QCOMPARE(readFile(QStringLiteral("Projects/big")), stored);
    // With no earlier project to keep, the failed save must leave no partial file under the new
    // name.
    QCOMPARE(m_qp.SaveProject(123, QStringLiteral("fresh"), contents, out), int(RES_INTERNAL_ERROR));
    QVERIFY(!QFile::exists(QStringLiteral("Projects/fresh")));
    QCOMPARE(QDir(projects).entryList(QDir::Files | QDir::Hidden, QDir::Name),
             QStringList({ "big", "filler" }));

    // Room again: the same save goes through.
    QVERIFY(QFile::remove(QStringLiteral("Projects/filler")));
    // The old project stays until the new one is stored whole, so both need room at once: 2 MiB
    // stored plus 1 MiB in the largest row just fills the 3 MiB disk.
    QCOMPARE(m_qp.SaveProject(123, QStringLiteral("big"), contents, out), int(RES_SUCCESS));
    QCOMPARE(readFile(QStringLiteral("Projects/big")), contents);
}

// A listed name holding a dot names that file: deleting it leaves the
// project its cut name would address alone.
void tst_PxServerQueryProcessor::deleteTakesListedDottedName()
{
    // The contents differ so that the checks can tell which of the two files survived.
    writeFile(QStringLiteral("Projects/notes"), "project");
    writeFile(QStringLiteral("Projects/notes.txt"), "placed by hand");
    QCOMPARE(m_qp.DeleteProject(123, QStringLiteral("notes.txt")), int(RES_SUCCESS));
    QVERIFY(!QFile::exists(QStringLiteral("Projects/notes.txt")));
    QCOMPARE(readFile(QStringLiteral("Projects/notes")), QByteArray("project"));
    // A name with an extension and no such file still addresses its project.
    QCOMPARE(m_qp.DeleteProject(123, QStringLiteral("notes.pxf")), int(RES_SUCCESS));
    QVERIFY(!QFile::exists(QStringLiteral("Projects/notes")));
}

// Temporary files left by a save that never finished (the process killed
// before its rename) are neither listed nor addressed, and go at start.
void tst_PxServerQueryProcessor::strayTemporaryFilesNeverListedAndCleared()
{
    writeFile(QStringLiteral("Projects/big"), "stored");
    writeFile(QStringLiteral("Projects/big.mtVMxe"), "stray of an older save");
    writeFile(QStringLiteral("Projects/") + PxServerQueryProcessor::temporaryPrefix() + QStringLiteral("aBcDeF"),
              "stray");
    // Its ending has six letters like that of the stray "big.mtVMxe", yet it must be listed and
    // kept, so the length of the ending alone cannot mark a stray.
    writeFile(QStringLiteral("Projects/report.backup"), "placed by hand");

    QByteArray out;
    QCOMPARE(m_qp.GetProjectsList(123, out), int(RES_SUCCESS));
    QStringList names;
    const QDomElement root = rootOf(out);
    for (QDomElement p = root.firstChildElement(); !p.isNull(); p = p.nextSiblingElement())
        names << p.attribute(QStringLiteral("name"));
    QCOMPARE(names, QStringList({ "big", "report.backup" }));
    QCOMPARE(root.attribute(QStringLiteral("number")), QStringLiteral("2"));
    // The name must not fall back to its cut form here: that would be "big", and the stored
    // project would be deleted.
    QCOMPARE(m_qp.DeleteProject(123, QStringLiteral("big.mtVMxe")), int(RES_NO_SUCH_PROJECT));
    QCOMPARE(readFile(QStringLiteral("Projects/big")), QByteArray("stored"));

    PxServerQueryProcessor::removeStrayFiles();
    QCOMPARE(QDir(QStringLiteral("Projects")).entryList(QDir::Files | QDir::Hidden, QDir::Name),
             QStringList({ "big", "report.backup" }));
}

// A file whose name XML cannot carry, placed by other means, is left out of
// the replies rather than making them unreadable for every client.
void tst_PxServerQueryProcessor::repliesStayWellFormed()
{
    writeFile(QStringLiteral("Projects/ok"), "x");
    writeFile(QStringLiteral("Projects/bad\u0001name"), "x");
    QByteArray out;
    QCOMPARE(m_qp.GetProjectsList(123, out), int(RES_SUCCESS));
    // Parsed here and not through rootOf, so that the result of the parse itself can be checked.
    QDomDocument doc;
    QVERIFY2(doc.setContent(out), out.constData());
    QCOMPARE(doc.documentElement().attribute(QStringLiteral("number")), QStringLiteral("1"));
    QCOMPARE(doc.documentElement().firstChildElement().attribute(QStringLiteral("name")), QStringLiteral("ok"));

    // XML 1.0 forbids this character even as a reference, so the test asks only for success and a
    // readable reply, not for which names it holds.
    const QByteArray request("<projectlist><project name=\"ok\"/><project name=\"bad&#x1;name\"/></projectlist>");
    QCOMPARE(m_qp.ModifiedTime(123, request, out), int(RES_SUCCESS));
    QVERIFY2(doc.setContent(out), out.constData());
}

// The list of a folder of forty thousand projects with names as long as file
// names go keeps within the fixed bounds a client reads it with.
void tst_PxServerQueryProcessor::longestListWithinReplyBounds()
{
    const int projects = 40000;
    const QString stem = QStringLiteral("Lesson ").repeated(35); // 245 characters
    for (int i = 0; i < projects; ++i) {
        // Counting from 100000 keeps each number at six digits, up to 139999, so each name has 245
        // + 6 = 251 characters, just under the 255 that common file systems allow. Each file is
        // closed at the end of its turn, so the loop does not run out of file handles.
        QFile file(QStringLiteral("Projects/") + stem + QString::number(100000 + i));
        QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(file.fileName()));
    }
    QByteArray out;
    QCOMPARE(m_qp.GetProjectsList(123, out), int(RES_SUCCESS));
    QDomDocument doc;
    PxXmlRefusal why;
    // Read with the same bounds a client applies; on refusal the reason becomes the failure
    // message.
    QVERIFY2(PxProtocolXml::readBody(doc, out, PxPeerLimits::replyBounds(), &why), qPrintable(why.text()));
    QCOMPARE(doc.documentElement().childNodes().size(), projects);
}

// Runs with a QCoreApplication, so the tests need no display.
QTEST_GUILESS_MAIN(tst_PxServerQueryProcessor)
#include "tst_pxserverqueryprocessor.moc"
