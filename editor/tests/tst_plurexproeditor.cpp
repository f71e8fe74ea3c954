#include <QtTest>

#include "pxtestworkdir.h"
#include "pxutils.h"

// The lesson editor started as a program from a working folder holding the
// suite's resources.
class tst_PlurexProEditor : public QObject
{
    Q_OBJECT
private slots:
    void startsShowsAndExits();
    void startsInTheStoredLanguage_data();
    void startsInTheStoredLanguage();
    void firstStartFollowsTheLocale_data();
    void firstStartFollowsTheLocale();
    void earlierSettingsAreCarriedOver();
};

namespace {

// A start of the editor in folder under locale, with its own settings and data homes:
// the title it shows, empty when it did not start.
QString startedTitle(const QString &folder, const QString &locale, const QString &homes)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LANG"), locale);
    env.insert(QStringLiteral("LC_ALL"), locale);
    env.remove(QStringLiteral("LANGUAGE"));
    env.remove(QStringLiteral("LC_MESSAGES"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), homes + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), homes + QStringLiteral("/data"));
    QProcess editor;
    editor.setProcessEnvironment(env);
    editor.setWorkingDirectory(folder);
    editor.start(QStringLiteral(PX_EDITOR_PATH), {QStringLiteral("--check-start")});
    if (!editor.waitForStarted() || !editor.waitForFinished(60000) || editor.exitCode() != 0) {
        qWarning("%s", editor.readAllStandardError().constData());
        return QString();
    }
    const QString out = QString::fromUtf8(editor.readAllStandardOutput());
    const int at = out.indexOf(QStringLiteral("title: "));
    return at < 0 ? out : out.mid(at + 7).section(QLatin1Char('\n'), 0, 0);
}

QString editorSetting(const QString &homes, const QString &edition, const QString &key)
{
    const QSettings settings(homes + QStringLiteral("/config/") + edition + QStringLiteral("/App.conf"),
                             QSettings::IniFormat);
    return settings.value(key).toString();
}

} // namespace

void tst_PlurexProEditor::startsShowsAndExits()
{
    PxTestWorkDir work;
    QVERIFY(work.isValid());
    QProcess editor;
    editor.setWorkingDirectory(work.path());
    editor.setProcessChannelMode(QProcess::SeparateChannels);
    editor.start(QStringLiteral(PX_EDITOR_PATH), {QStringLiteral("--check-start")});
    QVERIFY(editor.waitForStarted());
    QVERIFY2(editor.waitForFinished(60000), editor.readAllStandardError().constData());
    QCOMPARE(editor.exitStatus(), QProcess::NormalExit);
    QCOMPARE(editor.exitCode(), 0);
    const QByteArray out = editor.readAllStandardOutput();
    QVERIFY2(out.contains("shown 1 toolbars:15"), out.constData());
    // The data folder of the editor edition was made with the default histories.
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                         + QStringLiteral("/PlurexProEditor");
    QVERIFY(QFile::exists(data + QStringLiteral("/usr_open.hsr")));
}

void tst_PlurexProEditor::startsInTheStoredLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("title");
    QTest::newRow("russian") << QStringLiteral("ru") << QStringLiteral("PlurexPro: редактор уроков");
    QTest::newRow("english again") << QStringLiteral("en") << QStringLiteral("PlurexPro lesson editor");
}

// The working folder's "langs" holds no compiled translations, so the host
// finds those of the build, as when it is run from the resources folder.
void tst_PlurexProEditor::startsInTheStoredLanguage()
{
    QFETCH(QString, language);
    QFETCH(QString, title);
    PxTestWorkDir work;
    QVERIFY(work.isValid());
    PxUtils::setLehguageToGlobalSettings(language, PxUtils::Editor);
    QProcess editor;
    editor.setWorkingDirectory(work.path());
    editor.start(QStringLiteral(PX_EDITOR_PATH), {QStringLiteral("--check-start")});
    QVERIFY(editor.waitForStarted());
    QVERIFY2(editor.waitForFinished(60000), editor.readAllStandardError().constData());
    QCOMPARE(editor.exitCode(), 0);
    const QString out = QString::fromUtf8(editor.readAllStandardOutput());
    QVERIFY2(out.contains(QStringLiteral("title: ") + title + QLatin1Char('\n')), qPrintable(out));
}

void tst_PlurexProEditor::firstStartFollowsTheLocale_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<bool>("fromResources");
    QTest::addColumn<QString>("title");
    const QString russian = QStringLiteral("PlurexPro: редактор уроков");
    const QString english = QStringLiteral("PlurexPro lesson editor");
    QTest::newRow("russian, resources folder") << "ru_RU.UTF-8" << true << russian;
    QTest::newRow("russian, another folder") << "ru_RU.UTF-8" << false << russian;
    QTest::newRow("english, another folder") << "en_US.UTF-8" << false << english;
    QTest::newRow("no translation: english") << "de_DE.UTF-8" << false << english;
}

// The first start takes the locale's language, finds the translations from whatever
// folder it is started in, and keeps the choice in the editor's own settings.
void tst_PlurexProEditor::firstStartFollowsTheLocale()
{
    QFETCH(QString, locale);
    QFETCH(bool, fromResources);
    QFETCH(QString, title);
    QTemporaryDir homes;
    QVERIFY(homes.isValid());
    PxTestWorkDir resources;
    QTemporaryDir elsewhere;
    QVERIFY(resources.isValid() && elsewhere.isValid());
    const QString folder = fromResources ? resources.path() : elsewhere.path();
    QCOMPARE(startedTitle(folder, locale, homes.path()), title);
    const QString stored = editorSetting(homes.path(), QStringLiteral("PlurexProEditor"),
                                         QStringLiteral("UserInfo/Language"));
    QCOMPARE(stored, title == QLatin1String("PlurexPro lesson editor") ? QStringLiteral("en") : QStringLiteral("ru"));
    QVERIFY(!QFile::exists(homes.path() + QStringLiteral("/config/UnknownPlurex/App.conf")));
}

// Settings an earlier build kept under "UnknownPlurex" are taken over once.
void tst_PlurexProEditor::earlierSettingsAreCarriedOver()
{
    QTemporaryDir homes;
    QTemporaryDir elsewhere;
    QVERIFY(homes.isValid() && elsewhere.isValid());
    const QString lessons = elsewhere.path();
    {
        QSettings old(homes.path() + QStringLiteral("/config/UnknownPlurex/App.conf"), QSettings::IniFormat);
        old.setValue(QStringLiteral("UserInfo/Language"), QStringLiteral("ru"));
        old.setValue(QStringLiteral("UserInfo/LastPath"), lessons);
    }
    QCOMPARE(startedTitle(elsewhere.path(), QStringLiteral("en_US.UTF-8"), homes.path()),
             QStringLiteral("PlurexPro: редактор уроков"));
    QCOMPARE(editorSetting(homes.path(), QStringLiteral("PlurexProEditor"), QStringLiteral("UserInfo/LastPath")),
             lessons);
    {
        // The language chosen since wins over the old file on the next start.
        QSettings now(homes.path() + QStringLiteral("/config/PlurexProEditor/App.conf"), QSettings::IniFormat);
        now.setValue(QStringLiteral("UserInfo/Language"), QStringLiteral("en"));
    }
    QCOMPARE(startedTitle(elsewhere.path(), QStringLiteral("en_US.UTF-8"), homes.path()),
             QStringLiteral("PlurexPro lesson editor"));
}

QTEST_GUILESS_MAIN(tst_PlurexProEditor)
#include "tst_plurexproeditor.moc"
