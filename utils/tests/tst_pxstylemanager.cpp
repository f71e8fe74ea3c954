/*
 * Checks how PxStyleManager loads style sheets, hands them to registered widgets and lists the
 * themes. init builds a fresh work folder with style/base.qss and style/other.qss, and the
 * manager, which is told no path, finds its sheets there; so a test arranges the files first and
 * constructs the manager after that. From then on the tests register widgets, switch sheets with
 * appendStyle and compare the manager's file name, its text and the widgets' own sheets. The tests
 * of the shipped themes swap the folder for a PxTestWorkDir(true) before they construct a manager.
 */
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScopedPointer>
#include <QtTest>

#include "pxstylemanager.h"
#include "pxtestworkdir.h"

namespace {

const char kBaseSheet[] = "QWidget { color: #102030; }";
const char kOtherSheet[] = "QPushButton { background-color: #405060; }";

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// What a theme gives: the base sheet, then the theme's own rules.
QString overBase(const QString &theme)
{
    // The line break stays even when the theme is empty: overBase of an empty text is the base
    // sheet plus one line break, which unreadableSheetLeavesTheBase relies on.
    return QString::fromLatin1(kBaseSheet) + QLatin1Char('\n') + theme;
}

// Global because a Qt message handler is a plain function and can hold no state of its own. It
// keeps its lines between rows, so a test clears it before it listens.
QStringList g_styleWarnings;

void collectStyleWarnings(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type != QtDebugMsg)
        g_styleWarnings.append(message);
}

} // namespace

// Qt Test calls init and cleanup around each data row, not just each test function. A _data
// function runs before init, while m_work is still empty, so it must not use stylePath.
class tst_PxStyleManager : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void baseSheetLoadedAtConstruction();
    void noBaseSheet();
    void widgetRegisteredLaterGetsSheet();
    void nullWidgetIgnored();
    void appendExistingStyle();
    void themeWithoutBaseSheetStandsAlone();
    void appendMissingStyleKeepsEverything_data();
    void appendMissingStyleKeepsEverything();
    void zeroByteEndsText();
    void utf8Text();
    void widgetRegisteredTwice();
    void destroyedWidgetSkipped();
    void destructorLeavesWidgetsStyled();
    void unreadableSheetLeavesTheBase();

    void themesListedBaseFirstThenByShownName_data();
    void themesListedBaseFirstThenByShownName();

    void shippedThemesParse_data();
    void shippedThemesParse();
    void defaultThemeShipped();
    void shippedThemesKeepTheTextSize_data();
    void shippedThemesKeepTheTextSize();

private:
    QString stylePath(const QString &name) const;

    // Owned here from init to cleanup. Destroying it puts the former current folder back, so an
    // old one has to go before a new one is made.
    QScopedPointer<PxTestWorkDir> m_work;
};

void tst_PxStyleManager::init()
{
    m_work.reset(new PxTestWorkDir(false));
    QVERIFY(m_work->isValid());
    QVERIFY(QDir(m_work->path()).mkdir(QStringLiteral("style")));
    QVERIFY(writeFile(stylePath(QStringLiteral("base.qss")), kBaseSheet));
    QVERIFY(writeFile(stylePath(QStringLiteral("other.qss")), kOtherSheet));
}

void tst_PxStyleManager::cleanup()
{
    m_work.reset();
}

QString tst_PxStyleManager::stylePath(const QString &name) const
{
    return m_work->filePath(QStringLiteral("style/") + name);
}

void tst_PxStyleManager::baseSheetLoadedAtConstruction()
{
    PxStyleManager manager;
    QCOMPARE(manager.styleFileName(), QStringLiteral("base.qss"));
    QCOMPARE(manager.style(), QString::fromLatin1(kBaseSheet));
}

void tst_PxStyleManager::noBaseSheet()
{
    QVERIFY(QFile::remove(stylePath(QStringLiteral("base.qss"))));
    PxStyleManager manager;
    QCOMPARE(manager.styleFileName(), QString());
    QCOMPARE(manager.style(), QString());

    QWidget widget;
    widget.setStyleSheet(QStringLiteral("QWidget { color: red; }"));
    manager.addWidgetForControl(&widget);
    QCOMPARE(widget.styleSheet(), QString());
}

void tst_PxStyleManager::widgetRegisteredLaterGetsSheet()
{
    PxStyleManager manager;
    QWidget widget;
    manager.addWidgetForControl(&widget);
    QCOMPARE(widget.styleSheet(), QString::fromLatin1(kBaseSheet));
}

void tst_PxStyleManager::nullWidgetIgnored()
{
    PxStyleManager manager;
    manager.addWidgetForControl(nullptr);
    manager.appendStyle(QStringLiteral("other.qss"));
    QCOMPARE(manager.styleFileName(), QStringLiteral("other.qss"));
}

void tst_PxStyleManager::appendExistingStyle()
{
    PxStyleManager manager;
    QWidget first;
    QPushButton second;
    manager.addWidgetForControl(&first);
    manager.addWidgetForControl(&second);

    manager.appendStyle(QStringLiteral("other.qss"));

    QCOMPARE(manager.styleFileName(), QStringLiteral("other.qss"));
    QCOMPARE(manager.style(), overBase(kOtherSheet));
    QCOMPARE(first.styleSheet(), overBase(kOtherSheet));
    QCOMPARE(second.styleSheet(), overBase(kOtherSheet));

    // Themes replace one another and do not pile up: the way back to base.qss gives the base sheet
    // once, neither after other.qss nor after itself.
    manager.appendStyle(QStringLiteral("base.qss"));
    QCOMPARE(manager.styleFileName(), QStringLiteral("base.qss"));
    QCOMPARE(first.styleSheet(), QString::fromLatin1(kBaseSheet));
}

void tst_PxStyleManager::themeWithoutBaseSheetStandsAlone()
{
    QVERIFY(QFile::remove(stylePath(QStringLiteral("base.qss"))));
    PxStyleManager manager;
    manager.appendStyle(QStringLiteral("other.qss"));
    QCOMPARE(manager.style(), QString::fromLatin1(kOtherSheet));
}

void tst_PxStyleManager::appendMissingStyleKeepsEverything_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("missing file") << "absent.qss";
    QTest::newRow("base name without suffix") << "other";
    QTest::newRow("empty name names the folder") << "";
    QTest::newRow("a folder") << "themes";
}

void tst_PxStyleManager::appendMissingStyleKeepsEverything()
{
    QFETCH(QString, name);
    // Made for each row, though just the row named "a folder" asks for it; that name then exists
    // and still is not a file.
    QVERIFY(QDir(m_work->filePath(QStringLiteral("style"))).mkdir(QStringLiteral("themes")));
    PxStyleManager manager;
    QWidget widget;
    manager.addWidgetForControl(&widget);
    // A sheet set by someone else shows whether the manager touched the widget.
    widget.setStyleSheet(QStringLiteral("QWidget { color: green; }"));

    manager.appendStyle(name);

    QCOMPARE(manager.styleFileName(), QStringLiteral("base.qss"));
    QCOMPARE(manager.style(), QString::fromLatin1(kBaseSheet));
    QCOMPARE(widget.styleSheet(), QStringLiteral("QWidget { color: green; }"));
}

void tst_PxStyleManager::zeroByteEndsText()
{
    // The size is given because a QByteArray made from the literal alone would stop at the zero
    // byte. 23 bytes of the blue rule, the zero and 22 bytes of the red rule make 46; the sheet
    // must keep the first 23.
    QVERIFY(writeFile(stylePath(QStringLiteral("zero.qss")),
                      QByteArray("QLabel { color: blue; }\0QLabel { color: red; }", 46)));
    PxStyleManager manager;
    manager.appendStyle(QStringLiteral("zero.qss"));
    QCOMPARE(manager.style(), overBase(QStringLiteral("QLabel { color: blue; }")));
}

void tst_PxStyleManager::utf8Text()
{
    // The Cyrillic letters and the quotation marks take two bytes each in UTF-8, so a sheet read
    // byte by byte as Latin-1 would come out longer than it was written.
    const QString sheet = QString::fromUtf8("/* Тема «синяя» */ QLabel { color: blue; }");
    QVERIFY(writeFile(stylePath(QStringLiteral("blue.qss")), sheet.toUtf8()));
    PxStyleManager manager;
    manager.appendStyle(QStringLiteral("blue.qss"));
    QCOMPARE(manager.style(), overBase(sheet));
}

void tst_PxStyleManager::widgetRegisteredTwice()
{
    PxStyleManager manager;
    QWidget widget;
    manager.addWidgetForControl(&widget);
    manager.addWidgetForControl(&widget);
    manager.appendStyle(QStringLiteral("other.qss"));
    QCOMPARE(widget.styleSheet(), overBase(kOtherSheet));
}

void tst_PxStyleManager::destroyedWidgetSkipped()
{
    PxStyleManager manager;
    QWidget survivor;
    // Registered ahead of survivor, so a manager that goes through its widgets in that order meets
    // the deleted one first and must still get to the other.
    auto *gone = new QWidget;
    manager.addWidgetForControl(gone);
    manager.addWidgetForControl(&survivor);
    delete gone;

    manager.appendStyle(QStringLiteral("other.qss")); // must not reach the deleted widget
    QCOMPARE(survivor.styleSheet(), overBase(kOtherSheet));
}

void tst_PxStyleManager::destructorLeavesWidgetsStyled()
{
    QWidget widget;
    {
        PxStyleManager manager;
        manager.addWidgetForControl(&widget);
    }
    QCOMPARE(widget.styleSheet(), QString::fromLatin1(kBaseSheet));
}

// A sheet that exists but cannot be read is treated unlike a missing one: the manager takes its
// name, and its text counts as empty, so the base sheet and a line break remain.
void tst_PxStyleManager::unreadableSheetLeavesTheBase()
{
    const QString path = stylePath(QStringLiteral("locked.qss"));
    QVERIFY(writeFile(path, kOtherSheet));
    QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
    QFile probe(path);
    // Some users, root for one, can read a file whatever its mode. Opening it is the sure way to
    // find out; then the case cannot be set up and the test is skipped.
    if (probe.open(QIODevice::ReadOnly))
        QSKIP("file permissions are not enforced for this user");

    PxStyleManager manager;
    QWidget widget;
    manager.addWidgetForControl(&widget);
    manager.appendStyle(QStringLiteral("locked.qss"));
    QCOMPARE(manager.styleFileName(), QStringLiteral("locked.qss"));
    QCOMPARE(manager.style(), overBase(QString()));
    QCOMPARE(widget.styleSheet(), overBase(QString()));
}

void tst_PxStyleManager::shippedThemesParse_data()
{
    QTest::addColumn<QString>("name");
    // Read from the resources folder given at build time, since no work folder exists yet when the
    // rows are made.
    const QDir styles(QStringLiteral(PX_RESOURCES_DIR "/style"));
    const QStringList names = styles.entryList({QStringLiteral("*.qss")}, QDir::Files, QDir::Name);
    QVERIFY(!names.isEmpty());
    for (const QString &name : names)
        QTest::newRow(qPrintable(name)) << name;
}

void tst_PxStyleManager::shippedThemesParse()
{
    QFETCH(QString, name);
    m_work.reset(); // the old folder restores the previous current folder when it goes
    // A single reset with the new folder would construct it first and destroy the old one after
    // it, and the current folder would end up as it was before both.
    m_work.reset(new PxTestWorkDir(true));
    PxStyleManager manager;
    manager.appendStyle(name);
    QCOMPARE(manager.styleFileName(), name);
    QVERIFY(!manager.style().trimmed().isEmpty());

    // Qt reports a sheet it cannot parse when a widget without a sheet receives it.
    g_styleWarnings.clear();
    // The handler serves the whole process, so it is on just while the sheet is applied. Nothing
    // between the two installs may return early, or later messages would go on being collected
    // here.
    const QtMessageHandler previous = qInstallMessageHandler(collectStyleWarnings);
    QWidget window;
    new QPushButton(QStringLiteral("OK"), &window);
    manager.addWidgetForControl(&window);
    // A window that is not shown is not polished by itself; this makes the sheet take effect
    // without putting it on the screen.
    window.ensurePolished();
    qInstallMessageHandler(previous);
    QVERIFY2(g_styleWarnings.isEmpty(), qPrintable(g_styleWarnings.join(QLatin1Char('\n'))));
}

void tst_PxStyleManager::defaultThemeShipped()
{
    // "plurex" is the default of the interface-style setting; its sheet must exist.
    m_work.reset(); // the old folder restores the previous current folder when it goes
    m_work.reset(new PxTestWorkDir(true));
    PxStyleManager manager;
    QCOMPARE(manager.styleFileName(), QStringLiteral("base.qss"));
    manager.appendStyle(QStringLiteral("plurex.qss"));
    QCOMPARE(manager.styleFileName(), QStringLiteral("plurex.qss"));
}

void tst_PxStyleManager::shippedThemesKeepTheTextSize_data()
{
    shippedThemesParse_data();
}

// A theme changes colours and looks; the text keeps the size the window gave it.
void tst_PxStyleManager::shippedThemesKeepTheTextSize()
{
    QFETCH(QString, name);
    m_work.reset(); // the old folder restores the previous current folder when it goes
    m_work.reset(new PxTestWorkDir(true));
    QWidget window;
    QFont small = window.font();
    small.setPointSizeF(5.5); // what the screen scaling leaves on a small screen
    window.setFont(small);
    auto *label = new QLabel(QStringLiteral("Question list"), &window);
    auto *button = new QPushButton(QStringLiteral("OK"), &window);
    // The windows' scaling gives every widget its font.
    label->setFont(small);
    button->setFont(small);
    PxStyleManager manager;
    manager.addWidgetForControl(&window);
    window.ensurePolished();
    label->ensurePolished();
    button->ensurePolished();
    // Copies of what the base sheet leaves, taken before the theme goes on; the last checks
    // compare against these and not against small.
    const QFont labelFont = label->font();
    const QFont buttonFont = button->font();
    QVERIFY2(qFuzzyCompare(labelFont.pointSizeF(), 5.5), "the base sheet leaves the screen-scaled size");

    manager.appendStyle(name);
    label->ensurePolished();
    button->ensurePolished();
    QCOMPARE(label->font().pointSizeF(), labelFont.pointSizeF());
    QCOMPARE(label->font().family(), labelFont.family());
    QCOMPARE(button->font().pointSizeF(), buttonFont.pointSizeF());
}

using ShownNames = QHash<QString, QString>;
// The alias is what makes this possible: the macro would read the comma between the hash's two
// type arguments as the end of its own first argument.
Q_DECLARE_METATYPE(ShownNames)

void tst_PxStyleManager::themesListedBaseFirstThenByShownName_data()
{
    QTest::addColumn<QStringList>("files");    // besides base.qss and other.qss
    QTest::addColumn<ShownNames>("shown");     // a file's shown name; missing: the file's
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QStringList>("expected");
    const QStringList files{"zeta.qss", "Alpha.qss", "meadow.qss", "graphite.qss", "plurex.qss", "notes.txt"};
    QTest::newRow("file names, any case") << files << ShownNames() << "en"
                                          << QStringList{"base", "Alpha", "graphite", "meadow", "other", "plurex", "zeta"};
    // The shown names sort as Aurora, graphite, meadow, Night, other, plurex, which gives zeta,
    // graphite, meadow, Alpha, other, plurex. base leads although its shown name, Zinc, would come
    // last.
    QTest::newRow("shown names, not file names")
        << files << ShownNames{{"zeta", "Aurora"}, {"base", "Zinc"}, {"Alpha", "Night"}} << "en"
        << QStringList{"base", "zeta", "graphite", "meadow", "Alpha", "other", "plurex"};
    // Character by character "theme10" would precede "theme9", since 1 comes before 9; as numbers,
    // 9 comes before 10.
    QTest::newRow("numbers by their value") << QStringList{"theme10.qss", "theme9.qss"} << ShownNames() << "en"
                                            << QStringList{"base", "other", "theme9", "theme10"};
    // In Russian order Ё stands after Г and before Л, so zeta follows graphite. By character code
    // Ё precedes А, and zeta would come right after base.
    QTest::newRow("Russian names")
        << files
        << ShownNames{{"base", QString::fromUtf8("Базовая")}, {"graphite", QString::fromUtf8("Графитовая")},
                      {"meadow", QString::fromUtf8("Луговая")}, {"zeta", QString::fromUtf8("Ёлочная")},
                      {"Alpha", QString::fromUtf8("Альфа")}, {"other", QString::fromUtf8("Янтарная")},
                      {"plurex", QString::fromUtf8("Вишнёвая")}}
        << "ru" << QStringList{"base", "Alpha", "plurex", "graphite", "zeta", "meadow", "other"};
    // a, b and other share one shown name, so the file names decide, not the order in which the
    // files were written.
    QTest::newRow("names shown alike keep the order of their files")
        << QStringList{"b.qss", "a.qss"} << ShownNames{{"a", "Same"}, {"b", "Same"}, {"other", "Same"}} << "en"
        << QStringList{"base", "a", "b", "other"};
}

// The themes are listed in one order whatever order the folder gives its files: the base
// theme first, the others by the names shown for them in the order of the language.
void tst_PxStyleManager::themesListedBaseFirstThenByShownName()
{
    QFETCH(QStringList, files);
    QFETCH(ShownNames, shown);
    QFETCH(QString, locale);
    QFETCH(QStringList, expected);
    for (const QString &file : files)
        QVERIFY(writeFile(stylePath(file), kOtherSheet));
    // A folder whose name ends in .qss must not be listed; no row expects "folder".
    QVERIFY(QDir(m_work->path()).mkpath(QStringLiteral("style/folder.qss")));
    // A theme missing from the hash is shown under its file's base name. The lambda holds a
    // reference to shown, which outlives the call below.
    const auto shownName = [&shown](const QString &theme) { return shown.value(theme, theme); };
    QCOMPARE(PxStyleManager::themes(shownName, QLocale(locale)), expected);
    QCOMPARE(PxStyleManager::baseTheme(), QStringLiteral("base"));
}

QTEST_MAIN(tst_PxStyleManager)
#include "tst_pxstylemanager.moc"
