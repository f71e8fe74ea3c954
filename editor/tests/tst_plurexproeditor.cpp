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
};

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
    PxUtils::setLehguageToGlobalSettings(language, PxUtils::Unknown);
    QProcess editor;
    editor.setWorkingDirectory(work.path());
    editor.start(QStringLiteral(PX_EDITOR_PATH), {QStringLiteral("--check-start")});
    QVERIFY(editor.waitForStarted());
    QVERIFY2(editor.waitForFinished(60000), editor.readAllStandardError().constData());
    QCOMPARE(editor.exitCode(), 0);
    const QString out = QString::fromUtf8(editor.readAllStandardOutput());
    QVERIFY2(out.contains(QStringLiteral("title: ") + title + QLatin1Char('\n')), qPrintable(out));
}

QTEST_GUILESS_MAIN(tst_PlurexProEditor)
#include "tst_plurexproeditor.moc"
