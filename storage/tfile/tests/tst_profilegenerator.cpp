/*
 * Runs GenerateProFiles over a small folder tree built in a fresh temporary directory and compares
 * the .pro files it leaves with text assembled here, byte for byte. The three builder functions
 * supply the expected pieces: the fixed start of a library's own file, and the two fragments each
 * library adds to all_libs.pro. Tests first lay out folders and files, then generate, then read
 * back, and some repeat the run to see what changes. The last two tests need no folder tree and
 * work on an in-memory BufStream instead.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QtTest>

#include "profilegenerator.h"
#include "tfile.h"
#include "testhelpers.h"

namespace {

// Only the PLUREX_LIBS_PATH line varies, and the slash before the path is added here, so "libs/x"
// appears as "/libs/x". The argument goes in as raw bytes, so a caller with non-ASCII text must
// encode it first. For a library without sources this text is the complete expected file.
QByteArray libraryHeader(const QByteArray& libsPath)
{
    return "QT -= gui\r\n"
           "TEMPLATE = lib\r\n"
           "#CONFIG += staticlib\r\n"
           "\r\n"
           "QMAKE_CXXFLAGS += -fpack-struct=1\r\n"
           "QMAKE_CXXFLAGS += -fshort-wchar\r\n"
           "\r\n"
           "debug{\r\n"
           "DEFINES += _DEBUG\r\n"
           "}\r\n"
           "DEFINES += PXPROJECTSMANAGERLIB_LIBRARY\r\n"
           "\r\n"
           "PLUREX_LIBS_PATH = /" + libsPath + "\r\n"
           "QT_PATH = $$[QT_INSTALL_PREFIX]/include/\r\n"
           "INCLUDEPATH += $$QT_PATH\r\n"
           "INCLUDEPATH += $$join(QT_PATH,,,QtCore)\r\n"
           "INCLUDEPATH += $$join(QT_PATH,,,QtWidgets)\r\n"
           "INCLUDEPATH += $$join(QT_PATH,,,QtANGLE)\r\n"
           "INCLUDEPATH += $$join(QT_PATH,,,QtGui)\r\n"
           "INCLUDEPATH += ../\r\n"
           "\r\n"
           "CONFIG(debug, debug|release) {\r\n"
           "\r\n"
           "} else {\r\n"
           "\r\n"
           "}\r\n";
}

// Both lines start with '#', which qmake reads as a comment. In the aggregate they stand above the
// #REF marker, one pair per library.
QByteArray libsLines(const QByteArray& n)
{
    return "#LIBS += -L$$PWD$$PLUREX_LIBS_PATH/PxProjects" + n + "/Debug) -lPxProjects" + n + "\r\n"
           "#LIBS += -L$$PWD$$PLUREX_LIBS_PATH/PxProjects" + n + "/Release) -lPxProjects" + n + "\r\n";
}

// The leading empty line belongs to the block, so blocks appended one after another stay
// separated. For "alpha" the second line is "alpha.file = alpha/PxProjectsalpha.pro".
QByteArray subdirsLines(const QByteArray& n)
{
    return "\r\nSUBDIRS += " + n + "\r\n" + n + ".file = " + n + "/PxProjects" + n + ".pro\r\n";
}

} // namespace

class tst_ProFileGenerator : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void rootWithoutLibrariesWritesNothing();
    void oneLibrary();
    void twoLibrariesInListingOrder();
    void secondRunKeepsAggregate();
    void nameInsideAnotherNameStillRegisters();
    void aggregateWithoutRef();
    void cyrillicNamesInCodePage1251();
    void settingLine();
    void removeLines_data();
    void removeLines();

private:
    QString path(const QString& rel) const { return m_dir->path() + QLatin1Char('/') + rel; }
    void touch(const QString& rel, const QByteArray& bytes = "x");
    void makeLibrary(const QString& name);
    QByteArray contentOf(const QString& rel) const;

    // Owns the folder of the current test. Qt Test calls init() before each test function and each
    // data row, so no test sees files left by another.
    QScopedPointer<QTemporaryDir> m_dir;
};

void tst_ProFileGenerator::init()
{
    // Resetting the pointer destroys the previous QTemporaryDir, which removes its folder and
    // contents.
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
}

// A failed check in here returns from this helper only: the calling test goes on, although it is
// already recorded as failed.
void tst_ProFileGenerator::touch(const QString& rel, const QByteArray& bytes)
{
    // Parent folders are created first, so "alpha/sub/b.c" works in an empty root.
    QVERIFY(QDir().mkpath(QFileInfo(path(rel)).path()));
    QVERIFY(!WriteTestFile(path(rel), bytes).isNull());
}

// A LIB folder directly inside a folder is what makes the generator treat that folder as a
// library.
void tst_ProFileGenerator::makeLibrary(const QString& name)
{
    QVERIFY(QDir(m_dir->path()).mkpath(name + QStringLiteral("/LIB")));
}

QByteArray tst_ProFileGenerator::contentOf(const QString& rel) const
{
    return ReadTestFile(path(rel));
}

void tst_ProFileGenerator::rootWithoutLibrariesWritesNothing()
{
    // The header alone does not make "plain" a library: it has no LIB folder, so neither the
    // aggregate nor its own project file may appear.
    touch(QStringLiteral("plain/a.h"));
    GenerateProFiles(W(m_dir->path()), W(QStringLiteral("libs")));
    QVERIFY(!QFile::exists(path(QStringLiteral("all_libs.pro"))));
    QVERIFY(!QFile::exists(path(QStringLiteral("plain/PxProjectsplain.pro"))));
}

void tst_ProFileGenerator::oneLibrary()
{
    makeLibrary(QStringLiteral("alpha"));
    touch(QStringLiteral("alpha/a.h"));
    // This file and "noext" below must be missing from the expected lists: one name starts with a
    // dot, the other has no extension.
    touch(QStringLiteral("alpha/.hidden.h"));
    touch(QStringLiteral("alpha/a.cpp"));
    touch(QStringLiteral("alpha/sub/b.c"));
    touch(QStringLiteral("alpha/noext"));
    makeLibrary(QStringLiteral("gamma/skipped")); // LIB one level too deep
    GenerateProFiles(W(m_dir->path()), W(QStringLiteral("libs/x")));

    QCOMPARE(contentOf(QStringLiteral("all_libs.pro")),
             QByteArray("TEMPLATE = subdirs\r\nCONFIG += ordered\r\n") + libsLines("alpha") + "#REF\r\n"
                 + subdirsLines("alpha"));
    // Paths are relative to the library folder, so the nested file is listed as "sub/b.c". Headers
    // come before sources, and .c counts as a source just like .cpp.
    QCOMPARE(contentOf(QStringLiteral("alpha/PxProjectsalpha.pro")),
             libraryHeader("libs/x") + "HEADERS += a.h\r\nSOURCES += a.cpp\r\nSOURCES += sub/b.c\r\n");
    QVERIFY(!QFile::exists(path(QStringLiteral("gamma/PxProjectsgamma.pro"))));
}

void tst_ProFileGenerator::twoLibrariesInListingOrder()
{
    makeLibrary(QStringLiteral("alpha"));
    makeLibrary(QStringLiteral("beta"));
    GenerateProFiles(W(m_dir->path()), W(QStringLiteral("libs")));
    const QByteArray all = contentOf(QStringLiteral("all_libs.pro"));
    // Libraries follow the folder listing, which has no fixed order.
    const bool alphaFirst = all.indexOf("SUBDIRS += alpha") < all.indexOf("SUBDIRS += beta");
    const QByteArray first = alphaFirst ? "alpha" : "beta";
    const QByteArray second = alphaFirst ? "beta" : "alpha";
    // Each library's LIBS pair goes in directly above #REF and its SUBDIRS block goes to the end,
    // so both groups keep the same order.
    QCOMPARE(all, QByteArray("TEMPLATE = subdirs\r\nCONFIG += ordered\r\n") + libsLines(first)
                      + libsLines(second) + "#REF\r\n" + subdirsLines(first) + subdirsLines(second));
    // This library holds nothing but its empty LIB folder, so no HEADERS or SOURCES lines follow
    // the header.
    QCOMPARE(contentOf(QStringLiteral("beta/PxProjectsbeta.pro")), libraryHeader("libs"));
}

void tst_ProFileGenerator::secondRunKeepsAggregate()
{
    makeLibrary(QStringLiteral("alpha"));
    touch(QStringLiteral("alpha/a.h"));
    GenerateProFiles(W(m_dir->path()), W(QStringLiteral("libs")));
    const QByteArray all = contentOf(QStringLiteral("all_libs.pro"));
    // Added between the runs to show the difference: the library's own file is brought up to date,
    // while the aggregate, where alpha is already registered, must stay identical.
    touch(QStringLiteral("alpha/later.cpp"));
    GenerateProFiles(W(m_dir->path()), W(QStringLiteral("libs")));
    QCOMPARE(contentOf(QStringLiteral("all_libs.pro")), all);
    QCOMPARE(contentOf(QStringLiteral("alpha/PxProjectsalpha.pro")),
             libraryHeader("libs") + "HEADERS += a.h\r\nSOURCES += later.cpp\r\n");
}

void tst_ProFileGenerator::nameInsideAnotherNameStillRegisters()
{
    // The aggregate already lists "alphabet", which contains "alpha". A plain substring search
    // would take alpha for registered and leave it out.
    const QByteArray existing = QByteArray("TEMPLATE = subdirs\r\nCONFIG += ordered\r\n") + libsLines("alphabet")
                                + "#REF\r\n" + subdirsLines("alphabet");
    touch(QStringLiteral("all_libs.pro"), existing);
    makeLibrary(QStringLiteral("alpha"));
    GenerateProFiles(W(m_dir->path()), W(QStringLiteral("libs")));
    const QByteArray expected = QByteArray("TEMPLATE = subdirs\r\nCONFIG += ordered\r\n") + libsLines("alphabet")
                                + libsLines("alpha") + "#REF\r\n" + subdirsLines("alphabet") + subdirsLines("alpha");
    QCOMPARE(contentOf(QStringLiteral("all_libs.pro")), expected);
    // Now alpha really is registered, so another run must not add it twice.
    GenerateProFiles(W(m_dir->path()), W(QStringLiteral("libs")));
    QCOMPARE(contentOf(QStringLiteral("all_libs.pro")), expected);
}

void tst_ProFileGenerator::aggregateWithoutRef()
{
    // Without a #REF marker there is no place for the LIBS lines, so only the SUBDIRS block is
    // appended. The missing CONFIG line is not added either.
    touch(QStringLiteral("all_libs.pro"), "TEMPLATE = subdirs\r\n");
    makeLibrary(QStringLiteral("alpha"));
    GenerateProFiles(W(m_dir->path()), W(QStringLiteral("libs")));
    QCOMPARE(contentOf(QStringLiteral("all_libs.pro")), QByteArray("TEMPLATE = subdirs\r\n") + subdirsLines("alpha"));
}

void tst_ProFileGenerator::cyrillicNamesInCodePage1251()
{
    const QString name = QString::fromUtf8("Библиотека");
    makeLibrary(name);
    touch(name + QString::fromUtf8("/файл.h"));
    GenerateProFiles(W(m_dir->path()), W(QString::fromUtf8("пути")));
    // Names on disk are looked up as Unicode, but the text inside the files is expected in
    // Windows-1251, one byte per letter. Expected fragments are therefore encoded before they are
    // joined.
    QTextCodec* cp1251 = QTextCodec::codecForName("windows-1251");
    // codecForName returns null when the codec is unavailable, and the pointer is used right
    // after.
    QVERIFY(cp1251);
    const QByteArray n = cp1251->fromUnicode(name);
    QCOMPARE(contentOf(QStringLiteral("all_libs.pro")),
             QByteArray("TEMPLATE = subdirs\r\nCONFIG += ordered\r\n") + libsLines(n) + "#REF\r\n" + subdirsLines(n));
    QCOMPARE(contentOf(name + QStringLiteral("/PxProjects") + name + QStringLiteral(".pro")),
             libraryHeader(cp1251->fromUnicode(QString::fromUtf8("пути"))) + "HEADERS += "
                 + cp1251->fromUnicode(QString::fromUtf8("файл.h")) + "\r\n");
}

void tst_ProFileGenerator::settingLine()
{
    BufStream s(16, 16, BS_TEXT);
    s << "end";
    // Back at the start, the new line must push "end" along and not overwrite it.
    s.SetPos(0);
    PutSettingLine(&s, "KEY = ", u"Жx");
    // The wide value is converted on the way in: Ж becomes the single Windows-1251 byte C6.
    QCOMPARE(QByteArray(s.data, int(s.count)), QByteArray("KEY = \xc6x\r\nend"));
    // The position ends just behind the inserted line: 6 bytes of key, 2 of value and 2 of line
    // end make 10.
    QCOMPARE(s.Pos(), 10);
}

void tst_ProFileGenerator::removeLines_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("some lines") << QByteArray("SOURCES += a\r\nX\r\nSOURCES += b\r\nY\r\n") << QByteArray("X\r\nY\r\n");
    // After a removal the next line moves up to the same position, so that position has to be
    // tested again or the second line would survive.
    QTest::newRow("consecutive") << QByteArray("SOURCES a\r\nSOURCES b\r\nZ") << QByteArray("Z");
    // A matching line without a line end is removed up to the end of the text, while the line end
    // before it stays.
    QTest::newRow("last line without end") << QByteArray("A\r\nSOURCES") << QByteArray("A\r\n");
    QTest::newRow("prefix elsewhere kept") << QByteArray("A SOURCES\r\n") << QByteArray("A SOURCES\r\n");
    QTest::newRow("empty") << QByteArray() << QByteArray();
}

void tst_ProFileGenerator::removeLines()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, expected);
    BufStream s(16, 16, BS_TEXT);
    s.iAppend(text.constData(), text.size());
    RemoveLinesStartingWith(&s, "SOURCES");
    QCOMPARE(QByteArray(s.data, int(s.count)), expected);
}

// The tests need no GUI application object. The .moc include below is required because the
// Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(tst_ProFileGenerator)
#include "tst_profilegenerator.moc"
