/*
 * Checks PxUtils: the names of editions and systems, the settings kept for each edition, the start
 * language, the MD5 digests and the base64 test. In the table-driven tests a value travels from a
 * _data row through a cast or an accessor into PxUtils, and the answer is compared. The settings
 * tests write to QSettings stores, one for each edition's long name, which outlast a test; init
 * therefore empties them and resets the default locale before each row. The tests of file digests
 * share one temporary folder for the whole run.
 */
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "pxutils.h"

namespace {

using Getter = QString (*)(PxUtils::ProductTypes);
using Setter = void (*)(QString, PxUtils::ProductTypes);

// Ties a settings key to the functions that serve it, so that a data row can name an accessor by
// its key as plain text and the test looks it up with accessorFor.
struct NamedAccessor {
    const char *key;
    Getter get;
    Setter set; // null: written with setRegKeyValue under the key
};

const NamedAccessor kAccessors[] = {
    {"UserInfo/Language", &PxUtils::getLehguageFromGlobalSettings, &PxUtils::setLehguageToGlobalSettings},
    {"UserInfo/LastPath", &PxUtils::getLastPathFromGlobalSettings, &PxUtils::setLastPathToGlobalSettings},
    {"UserInfo/IfaceStyle", &PxUtils::getLastStyleFromGlobalSettings, &PxUtils::setLastStyleToGlobalSettings},
    {"UserInfo/Host", &PxUtils::getServerFromGlobalSettings, nullptr},
};

const NamedAccessor &accessorFor(const QString &key)
{
    for (const NamedAccessor &accessor : kAccessors) {
        if (key == QLatin1String(accessor.key))
            return accessor;
    }
    // qFatal ends the program, so a key misspelt in a data row stops the suite at once instead of
    // testing some other setting; the return below just gives the function a value on this path.
    qFatal("no accessor for %s", qPrintable(key));
    return kAccessors[0];
}

// Mind the argument order: the setters take the value first and the edition second, setRegKeyValue
// the edition first. A write without a setter, as for UserInfo/Host, goes to the same key that the
// getter is expected to read.
void writeThrough(const NamedAccessor &accessor, PxUtils::ProductTypes edition, const QString &value)
{
    if (accessor.set)
        accessor.set(value, edition);
    else
        PxUtils::setRegKeyValue(edition, QLatin1String(accessor.key), value);
}

// The bytes count up from 0 to 250 and start again. 251 does not divide the block size of 8192
// (8192 = 32 * 251 + 160), so the second block starts with 160 and not with 0, and a block read
// twice or left out changes the digest. The loop sets each byte, which the uninitialized array
// needs.
QByteArray patternBytes(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = char(i % 251);
    return bytes;
}

const char kEmptyInputMD5[] = "d41d8cd98f00b204e9800998ecf8427e";

} // namespace

class tst_PxUtils : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void productShortKeys_data();
    void productShortKeys();
    void productLongNames_data();
    void productLongNames();
    void shortKeysAreDistinctLowerCase();
    void productTypeFromName_data();
    void productTypeFromName();
    void longNamesRoundTrip();
    void osNames_data();
    void osNames();
    void currentOsIsLinux();

    void settingsDefaults_data();
    void settingsDefaults();
    void settingsRoundTrip_data();
    void settingsRoundTrip();
    void emptyValueIsNotTheDefault_data();
    void emptyValueIsNotTheDefault();
    void editionsAreIsolated();
    void regKeyHasNoDefaultForKnownKeys();
    void anyOtherKey();
    void settingsStoredUnderEditionAndApp();
    void valueWrittenElsewhereIsSeen();
    void startLanguageOnFirstStart_data();
    void startLanguageOnFirstStart();
    void startLanguageKeepsTheStoredOne();
    void carryOverCopiesWhatIsMissing();
    void carryOverHappensOnce();
    void translationsFoundFromAnyFolder();

    void md5OfText_data();
    void md5OfText();
    void md5OfEmptyText();
    void md5OfFile_data();
    void md5OfFile();
    void md5OfFileEmptyPath();
    void md5OfMissingFile();
    void md5OfFolderIsEmpty();
    void md5OfUnreadableFileIsEmpty();

    void base64Test_data();
    void base64Test();

private:
    QTemporaryDir m_files;
};

void tst_PxUtils::init()
{
    // startLanguageOnFirstStart and startLanguageKeepsTheStoredOne change the default locale of
    // the whole process; this undoes it, even if they ended early on a failed check.
    QLocale::setDefault(QLocale::c());
    // Each test starts from empty stores for the editions it uses.
    for (int edition = 0; edition <= PxUtils::InternalRelease; ++edition) {
        // The same organisation and application names that PxUtils is expected to use, see
        // settingsStoredUnderEditionAndApp. The range from 0 to InternalRelease takes in Unknown,
        // which the carry-over tests fill. The object goes out of scope in each pass, which writes
        // the emptied store out.
        QSettings settings(PxUtils::getProductNameFromType(PxUtils::ProductTypes(edition)),
                           QStringLiteral("App"));
        settings.clear();
    }
}

// Value 8 has no row: its key is left open here, and shortKeysAreDistinctLowerCase asks only that
// it be lower case and differ from the others. Numbers outside the table, such as 9, -1 or
// 1000000, must give "unknown" and not read past its end.
void tst_PxUtils::productShortKeys_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("shortKey");
    QTest::newRow("unknown") << 0 << "unknown";
    QTest::newRow("editor") << 1 << "editor";
    QTest::newRow("tutor") << 2 << "tutor";
    QTest::newRow("reader") << 3 << "reader";
    QTest::newRow("quizsmith") << 4 << "quizsmith";
    QTest::newRow("test player") << 5 << "testplayer";
    QTest::newRow("server") << 6 << "server";
    QTest::newRow("converter") << 7 << "converter";
    QTest::newRow("just past the table") << 9 << "unknown";
    QTest::newRow("negative") << -1 << "unknown";
    QTest::newRow("far out of range") << 1000000 << "unknown";
}

void tst_PxUtils::productShortKeys()
{
    QFETCH(int, value);
    QFETCH(QString, shortKey);
    QCOMPARE(PxUtils::getNameStringFromProductType(PxUtils::ProductTypes(value)), shortKey);
}

// The long names are also the organisation names of the settings stores, so changing one would cut
// an edition off from what it has stored. Unlike its short key, the name of value 8 is fixed here.
void tst_PxUtils::productLongNames_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("longName");
    QTest::newRow("unknown") << 0 << "UnknownPlurex";
    QTest::newRow("editor") << 1 << "PlurexProEditor";
    QTest::newRow("tutor") << 2 << "PlurexProTutor";
    QTest::newRow("reader") << 3 << "PlurexProReader";
    QTest::newRow("quizsmith") << 4 << "PlurexProQuizsmith";
    QTest::newRow("test player") << 5 << "PlurexProTestPlayer";
    QTest::newRow("server") << 6 << "PlurexProServer";
    QTest::newRow("converter") << 7 << "PlurexProConverter";
    QTest::newRow("internal release") << 8 << "PxUauuuItIsRelease";
    QTest::newRow("just past the table") << 9 << "UnknownPlurex";
    QTest::newRow("negative") << -1 << "UnknownPlurex";
}

void tst_PxUtils::productLongNames()
{
    QFETCH(int, value);
    QFETCH(QString, longName);
    QCOMPARE(PxUtils::getProductNameFromType(PxUtils::ProductTypes(value)), longName);
}

void tst_PxUtils::shortKeysAreDistinctLowerCase()
{
    // The internal edition's key is ours to choose, but web requests must tell it apart.
    QSet<QString> seen;
    // Starts at 0, so the key "unknown" is taken as well: an edition that fell back to it would be
    // caught as a repeat.
    for (int value = 0; value <= 8; ++value) {
        const QString key = PxUtils::getNameStringFromProductType(PxUtils::ProductTypes(value));
        QVERIFY2(!key.isEmpty() && key == key.toLower(), qPrintable(key));
        QVERIFY2(!seen.contains(key), qPrintable(key));
        seen.insert(key);
    }
}

// The match is exact: other case, a trailing space, a short key or a bare prefix gives 0.
// "UnknownPlurex" gives 0 too, so the result does not tell the unknown edition from a name that
// was not recognized.
void tst_PxUtils::productTypeFromName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("value");
    QTest::newRow("editor") << "PlurexProEditor" << 1;
    QTest::newRow("lower case") << "plurexproeditor" << 0;
    QTest::newRow("short key") << "editor" << 0;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("null") << QString() << 0;
    QTest::newRow("internal release") << "PxUauuuItIsRelease" << 8;
    QTest::newRow("unknown name") << "UnknownPlurex" << 0;
    QTest::newRow("trailing space") << "PlurexProQuizsmith " << 0;
    QTest::newRow("prefix only") << "PlurexPro" << 0;
}

void tst_PxUtils::productTypeFromName()
{
    QFETCH(QString, name);
    QFETCH(int, value);
    QCOMPARE(int(PxUtils::getProductTypeFromNameString(name)), value);
}

void tst_PxUtils::longNamesRoundTrip()
{
    // Catches an edition that is in one direction of the mapping but not in the other. Value 0
    // would pass even without an entry for its name, since unrecognized names give 0.
    for (int value = 0; value <= 8; ++value) {
        const auto edition = PxUtils::ProductTypes(value);
        QCOMPARE(int(PxUtils::getProductTypeFromNameString(PxUtils::getProductNameFromType(edition))),
                 value);
    }
}

void tst_PxUtils::osNames_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("name");
    QTest::newRow("unknown") << 0 << "UnKnown";
    QTest::newRow("windows") << 1 << "Windows";
    QTest::newRow("linux") << 2 << "Linux";
    QTest::newRow("unix") << 3 << "Unix";
    QTest::newRow("macos") << 4 << "MacOS";
    QTest::newRow("android") << 5 << "Android";
    QTest::newRow("just past the table") << 6 << "UnKnown";
    QTest::newRow("negative") << -1 << "UnKnown";
}

void tst_PxUtils::osNames()
{
    QFETCH(int, value);
    QFETCH(QString, name);
    QCOMPARE(PxUtils::getNameFromOsType(PxUtils::OsTypes(value)), name);
}

// The suite is built for Linux alone.
void tst_PxUtils::currentOsIsLinux()
{
    QCOMPARE(PxUtils::getCurrentOsType(), PxUtils::Linux);
    QCOMPARE(PxUtils::getNameFromOsType(PxUtils::getCurrentOsType()), QStringLiteral("Linux"));
}

void tst_PxUtils::settingsDefaults_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");
    QTest::newRow("language") << "UserInfo/Language" << "";
    // Asked of Qt at run time, because the documents folder depends on the user and the system.
    QTest::newRow("last path")
        << "UserInfo/LastPath"
        << QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QTest::newRow("style") << "UserInfo/IfaceStyle" << "plurex";
    QTest::newRow("host: none built in") << "UserInfo/Host" << "";
}

void tst_PxUtils::settingsDefaults()
{
    QFETCH(QString, key);
    QFETCH(QString, expected);
    QCOMPARE(accessorFor(key).get(PxUtils::Quizsmith), expected);
}

void tst_PxUtils::settingsRoundTrip_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::newRow("language") << "UserInfo/Language" << "ru";
    QTest::newRow("last path") << "UserInfo/LastPath" << "/srv/lessons/Grüße ы";
    QTest::newRow("style") << "UserInfo/IfaceStyle" << "graphite";
    QTest::newRow("host") << "UserInfo/Host" << "updates.example.org";
}

void tst_PxUtils::settingsRoundTrip()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    const NamedAccessor &accessor = accessorFor(key);
    writeThrough(accessor, PxUtils::Editor, value);
    QCOMPARE(accessor.get(PxUtils::Editor), value);
    // Reading the raw key as well shows that the named accessor stores under this very key, and
    // not just that its setter and getter agree.
    QCOMPARE(PxUtils::getRegKeyValue(PxUtils::Editor, key), value);
}

void tst_PxUtils::emptyValueIsNotTheDefault_data()
{
    settingsDefaults_data();
}

void tst_PxUtils::emptyValueIsNotTheDefault()
{
    QFETCH(QString, key);
    const NamedAccessor &accessor = accessorFor(key);
    // Stored as a value that is present but empty. For UserInfo/IfaceStyle the getter must then
    // give an empty text and not "plurex", so it has to tell a missing key from an empty one.
    // QCOMPARE takes a null and an empty QString as equal.
    writeThrough(accessor, PxUtils::Editor, QString());
    QCOMPARE(accessor.get(PxUtils::Editor), QString());
}

void tst_PxUtils::editionsAreIsolated()
{
    PxUtils::setLehguageToGlobalSettings(QStringLiteral("de"), PxUtils::Editor);
    PxUtils::setLastStyleToGlobalSettings(QStringLiteral("meadow"), PxUtils::Editor);
    PxUtils::setRegKeyValue(PxUtils::Editor, QStringLiteral("Custom/Key"), QStringLiteral("x"));

    QCOMPARE(PxUtils::getLehguageFromGlobalSettings(PxUtils::Quizsmith), QString());
    QCOMPARE(PxUtils::getLastStyleFromGlobalSettings(PxUtils::Quizsmith), QStringLiteral("plurex"));
    QCOMPARE(PxUtils::getRegKeyValue(PxUtils::Quizsmith, QStringLiteral("Custom/Key")), QString());
    QCOMPARE(PxUtils::getLehguageFromGlobalSettings(PxUtils::Editor), QStringLiteral("de"));
}

// The defaults belong to the named getters. The raw read gives an empty text for a key that was
// never written, where getLastStyleFromGlobalSettings would give "plurex".
void tst_PxUtils::regKeyHasNoDefaultForKnownKeys()
{
    QCOMPARE(PxUtils::getRegKeyValue(PxUtils::Editor, QStringLiteral("UserInfo/LastPath")), QString());
    QCOMPARE(PxUtils::getRegKeyValue(PxUtils::Editor, QStringLiteral("UserInfo/IfaceStyle")), QString());
    PxUtils::setLastPathToGlobalSettings(QStringLiteral("/tmp/lessons"), PxUtils::Editor);
    QCOMPARE(PxUtils::getRegKeyValue(PxUtils::Editor, QStringLiteral("UserInfo/LastPath")),
             QStringLiteral("/tmp/lessons"));
}

void tst_PxUtils::anyOtherKey()
{
    QCOMPARE(PxUtils::getRegKeyValue(PxUtils::Tutor, QStringLiteral("UserInfo/Version")), QString());
    PxUtils::setRegKeyValue(PxUtils::Tutor, QStringLiteral("UserInfo/Version"),
                            QStringLiteral("20261214"));
    QCOMPARE(PxUtils::getRegKeyValue(PxUtils::Tutor, QStringLiteral("UserInfo/Version")),
             QStringLiteral("20261214"));
}

void tst_PxUtils::settingsStoredUnderEditionAndApp()
{
    PxUtils::setLehguageToGlobalSettings(QStringLiteral("fr"), PxUtils::Quizsmith);
    // On Linux QSettings keeps a native store in the user's configuration folder, with the
    // organisation's name as a folder and the application's name plus .conf as the file.
    const QString expected =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/PlurexProQuizsmith/App.conf");
    QVERIFY2(QFile::exists(expected), qPrintable(expected));
}

void tst_PxUtils::valueWrittenElsewhereIsSeen()
{
    PxUtils::getLehguageFromGlobalSettings(PxUtils::Reader); // warm any cache
    {
        // The block ends before the next read because the destructor of QSettings writes pending
        // changes out. The read must then give "uk" and not an answer kept from the call above.
        QSettings other(QStringLiteral("PlurexProReader"), QStringLiteral("App"));
        other.setValue(QStringLiteral("UserInfo/Language"), QStringLiteral("uk"));
    }
    QCOMPARE(PxUtils::getLehguageFromGlobalSettings(PxUtils::Reader), QStringLiteral("uk"));
}

void tst_PxUtils::md5OfText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("digest");
    // RFC 1321, appendix A.5 (the empty input has its own rule here).
    QTest::newRow("a") << "a" << "0cc175b9c0f1b6a831c399e269772661";
    QTest::newRow("abc") << "abc" << "900150983cd24fb0d6963f7d28e17f72";
    QTest::newRow("message digest") << "message digest" << "f96b697d7cb7938d525a2f31aaf161d0";
    QTest::newRow("alphabet") << "abcdefghijklmnopqrstuvwxyz" << "c3fcd3d76192e4007dfb496cca67e13b";
    QTest::newRow("alphanumeric")
        << "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"
        << "d174ab98d277d9f5a5611c2c9f419d9f";
    QTest::newRow("eighty digits") << QString::fromLatin1("1234567890").repeated(8)
                                   << "57edf4a22be3c955ac49da2e2107b67a";
    QTest::newRow("one space") << " " << "7215ee9c7d9dc229d2921a40e899ec5f";
    // Digests from Python's hashlib over the UTF-8 bytes.
    QTest::newRow("cyrillic") << QString::fromUtf8("привет") << "608333adc72f545078ede3aad71bfe74";
    // The text has 9 characters but 11 UTF-8 bytes, as ü and ß take two each; the digest is taken
    // over the bytes.
    QTest::newRow("umlauts and tab") << QString::fromUtf8("Grüße\tdoc")
                                     << "71aea05184f45d2060c9e95b17e54478";
}

void tst_PxUtils::md5OfText()
{
    QFETCH(QString, text);
    QFETCH(QString, digest);
    QCOMPARE(PxUtils::calcMD5(text), digest);
}

void tst_PxUtils::md5OfEmptyText()
{
    // An empty text, null or not, gives this fixed text instead of a digest, whereas calcFileMD5
    // gives the ordinary digest for an empty file.
    QCOMPARE(PxUtils::calcMD5(QString()), QStringLiteral("80716"));
    QCOMPARE(PxUtils::calcMD5(QStringLiteral("")), QStringLiteral("80716"));
}

void tst_PxUtils::md5OfFile_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QString>("digest");
    QTest::newRow("empty") << QByteArray() << kEmptyInputMD5;
    QTest::newRow("abc") << QByteArray("abc") << "900150983cd24fb0d6963f7d28e17f72";
    QTest::newRow("eighty digits") << QByteArray("1234567890").repeated(8)
                                   << "57edf4a22be3c955ac49da2e2107b67a";
    // Block boundaries of the streamed read; digests from Python's hashlib.
    QTest::newRow("one under a block") << patternBytes(8191) << "7f2ec389f48edf255a5841b7aa2506c4";
    QTest::newRow("one block") << patternBytes(8192) << "5756928d3feb9c830c61f92b56416d95";
    QTest::newRow("one over a block") << patternBytes(8193) << "d70940b0f2d0a8ac92655d222ce0ecd5";
    // 20000 bytes are two full blocks of 8192 and a rest of 3616, so the read has to go on past
    // the second block and end on a short one.
    QTest::newRow("several blocks") << patternBytes(20000) << "c968d3e881d1ec95343a421fe3e79a1a";
}

void tst_PxUtils::md5OfFile()
{
    QFETCH(QByteArray, contents);
    QFETCH(QString, digest);
    // The row's tag is the file name, so each row gets its own file, and a tag must hold nothing
    // that a file name cannot, such as a slash.
    const QString path = m_files.filePath(QString::fromLatin1(QTest::currentDataTag()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(contents), qint64(contents.size()));
    file.close();
    QCOMPARE(PxUtils::calcFileMD5(path), digest);
}

void tst_PxUtils::md5OfFileEmptyPath()
{
    QCOMPARE(PxUtils::calcFileMD5(QString()), QString());
}

void tst_PxUtils::md5OfMissingFile()
{
    // A missing file counts as empty input and gives the same digest as an empty file. An empty
    // path, a folder or a file that cannot be read gives an empty text instead.
    QCOMPARE(PxUtils::calcFileMD5(m_files.filePath(QStringLiteral("no-such-file"))),
             QString::fromLatin1(kEmptyInputMD5));
}

void tst_PxUtils::md5OfFolderIsEmpty()
{
    // Something is there, but it has no bytes to read: no digest.
    QCOMPARE(PxUtils::calcFileMD5(m_files.path()), QString());
}

void tst_PxUtils::md5OfUnreadableFileIsEmpty()
{
    const QString path = m_files.filePath(QStringLiteral("locked"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("secret");
    file.close();
    // The file is closed first so that the open below is a fresh one that meets the new mode. If
    // it succeeds all the same, as it does for root, the case cannot be set up.
    QVERIFY(file.setPermissions(QFileDevice::WriteOwner));
    if (file.open(QIODevice::ReadOnly)) {
        file.close();
        QSKIP("file permissions are not enforced for this user");
    }
    QCOMPARE(PxUtils::calcFileMD5(path), QString());
}

// The rule the rows describe: the text is not empty, its length is a multiple of 4, and its
// characters come from the standard alphabet or are =. So "QUJDR" fails with 5 characters, while
// "QU D" and "-_-_" have 4 and fail on the characters.
void tst_PxUtils::base64Test_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("expected");
    QTest::newRow("empty") << "" << false;
    QTest::newRow("null") << QString() << false;
    QTest::newRow("one") << "Q" << false;
    QTest::newRow("two") << "QQ" << false;
    QTest::newRow("three") << "QUJ" << false;
    QTest::newRow("three letters and =") << "QUJ=" << true;
    QTest::newRow("four =") << "====" << true;
    // Where = stands is not looked at, so a true answer does not mean that the text is properly
    // padded.
    QTest::newRow("= in the middle") << "QU=D" << true;
    QTest::newRow("five letters") << "QUJDR" << false;
    QTest::newRow("space inside") << "QU D" << false;
    QTest::newRow("trailing line break") << "QUJD\n" << false;
    QTest::newRow("trailing CR LF") << "QUJDRA==\r\n" << false;
    QTest::newRow("plus and slash") << "+/+/" << true;
    QTest::newRow("url-safe alphabet") << "-_-_" << false;
    QTest::newRow("eight") << "SGVsbG8h" << true;
    QTest::newRow("non-ASCII letter") << QString::fromUtf8("QUJä") << false;
    QTest::newRow("long valid") << QString::fromLatin1("QUJD").repeated(1000) << true;
}

void tst_PxUtils::base64Test()
{
    QFETCH(QString, text);
    QFETCH(bool, expected);
    QCOMPARE(PxUtils::is_base64(text), expected);
}

void tst_PxUtils::startLanguageOnFirstStart_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("language");
    QTest::newRow("russian") << "ru_RU" << "ru";
    QTest::newRow("english") << "en_GB" << "en";
    QTest::newRow("no translation: english") << "de_DE" << "en";
}

void tst_PxUtils::startLanguageOnFirstStart()
{
    QFETCH(QString, locale);
    QFETCH(QString, language);
    QLocale::setDefault(QLocale(locale));
    // The second pass starts from a store of its own that is still empty, so it too has to work
    // the language out from the locale.
    for (PxUtils::ProductTypes edition : {PxUtils::Editor, PxUtils::Quizsmith}) {
        QCOMPARE(PxUtils::startLanguage(edition), language);
        // Stored: the choice stays when the locale changes later.
        QCOMPARE(PxUtils::getLehguageFromGlobalSettings(edition), language);
    }
}

void tst_PxUtils::startLanguageKeepsTheStoredOne()
{
    PxUtils::setLehguageToGlobalSettings(QStringLiteral("en"), PxUtils::Editor);
    QLocale::setDefault(QLocale(QStringLiteral("ru_RU")));
    QCOMPARE(PxUtils::startLanguage(PxUtils::Editor), QStringLiteral("en"));
}

// The first argument of carryOverSettings is the store to copy from, the second the one to fill. A
// key is copied just where the target lacks it, and the source is not changed.
void tst_PxUtils::carryOverCopiesWhatIsMissing()
{
    PxUtils::setLehguageToGlobalSettings(QStringLiteral("ru"), PxUtils::Unknown);
    PxUtils::setLastPathToGlobalSettings(QStringLiteral("/lessons"), PxUtils::Unknown);
    // A key without a named accessor: the copy has to go by what is in the store and not by the
    // known settings.
    PxUtils::setRegKeyValue(PxUtils::Unknown, QStringLiteral("UserInfo/Style"), QStringLiteral("dark"));
    // Written under the new name already: newer, so it stays.
    PxUtils::setLastStyleToGlobalSettings(QStringLiteral("classic"), PxUtils::Editor);
    PxUtils::setLastStyleToGlobalSettings(QStringLiteral("plurex"), PxUtils::Unknown);

    QVERIFY(PxUtils::carryOverSettings(PxUtils::Unknown, PxUtils::Editor));
    QCOMPARE(PxUtils::getLehguageFromGlobalSettings(PxUtils::Editor), QStringLiteral("ru"));
    QCOMPARE(PxUtils::getLastPathFromGlobalSettings(PxUtils::Editor), QStringLiteral("/lessons"));
    QCOMPARE(PxUtils::getRegKeyValue(PxUtils::Editor, QStringLiteral("UserInfo/Style")), QStringLiteral("dark"));
    QCOMPARE(PxUtils::getLastStyleFromGlobalSettings(PxUtils::Editor), QStringLiteral("classic"));
    // The old file is left as it was.
    QCOMPARE(PxUtils::getLehguageFromGlobalSettings(PxUtils::Unknown), QStringLiteral("ru"));
}

void tst_PxUtils::carryOverHappensOnce()
{
    PxUtils::setLehguageToGlobalSettings(QStringLiteral("ru"), PxUtils::Unknown);
    QVERIFY(PxUtils::carryOverSettings(PxUtils::Unknown, PxUtils::Editor));
    // A teacher who chooses another language later keeps it over the old file's.
    PxUtils::setLehguageToGlobalSettings(QStringLiteral("en"), PxUtils::Editor);
    // The first call had no last path to copy, so Editor still lacks one. A second copy by the
    // rule of missing keys would bring "/later" over; the call must return false and leave it.
    PxUtils::setLastPathToGlobalSettings(QStringLiteral("/later"), PxUtils::Unknown);
    QVERIFY(!PxUtils::carryOverSettings(PxUtils::Unknown, PxUtils::Editor));
    QCOMPARE(PxUtils::getLehguageFromGlobalSettings(PxUtils::Editor), QStringLiteral("en"));
    // Compared by what it must not be, since the getter falls back to the documents folder here,
    // which differs between machines.
    QVERIFY(PxUtils::getLastPathFromGlobalSettings(PxUtils::Editor) != QStringLiteral("/later"));
}

// The build's compiled translations are found beside the program's folder, from a
// working folder that holds none.
void tst_PxUtils::translationsFoundFromAnyFolder()
{
    // The current folder belongs to the whole process. It is put back before the check, because
    // QVERIFY2 leaves the function on failure, and before elsewhere deletes its folder.
    const QString previous = QDir::currentPath();
    QTemporaryDir elsewhere;
    QVERIFY(elsewhere.isValid() && QDir::setCurrent(elsewhere.path()));
    const QString folder = PxUtils::translationsFolder();
    QDir::setCurrent(previous);
    QVERIFY2(QFile::exists(folder + QStringLiteral("/PlurexPro_ru.qm")), qPrintable(folder));
}

// No widgets here: the guiless form makes a QCoreApplication, so the suite runs without a display.
QTEST_GUILESS_MAIN(tst_PxUtils)
#include "tst_pxutils.moc"
