#include <QtTest>

#include <QDirIterator>
#include <QRegularExpression>

// Every picture, skin and panel file that the programs name by a "./skins/..."
// literal ships in resources/: a missing one shows as a button without its
// icon or a tree row without its picture, and nothing reports it.
class tst_PxSkinFiles : public QObject
{
    Q_OBJECT
private slots:
    void namedFilesExist_data();
    void namedFilesExist();
};

namespace {

// The source files of the programs and libraries; tests make their own skins.
QStringList sourceFiles()
{
    QStringList files;
    const QString root = QStringLiteral(PX_SOURCE_DIR);
    QDirIterator it(root, {QStringLiteral("*.cpp"), QStringLiteral("*.h"), QStringLiteral("*.ui")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = QDir(root).relativeFilePath(path);
        const QStringList parts = relative.split(QLatin1Char('/'));
        if (parts.contains(QStringLiteral("tests")) || parts.first().startsWith(QStringLiteral("build"))
            || parts.first() == QLatin1String("testsupport") || parts.first().startsWith(QLatin1Char('.')))
            continue;
        files << relative;
    }
    files.sort();
    return files;
}

} // namespace

void tst_PxSkinFiles::namedFilesExist_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("named");
    const QRegularExpression literal(QStringLiteral("\"(?:\\./)?(skins/[^\"*]+\\.(?:png|svg|xml|jpg|gif))\""));
    int found = 0;
    for (const QString &relative : sourceFiles()) {
        QFile file(QStringLiteral(PX_SOURCE_DIR "/") + relative);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        for (auto match = literal.globalMatch(text); match.hasNext();) {
            const QString named = match.next().captured(1);
            QTest::addRow("%s: %s", qPrintable(relative), qPrintable(named)) << relative << named;
            ++found;
        }
    }
    // The page items' handle pictures alone are named this way: an empty table means the scan broke.
    QVERIFY(found > 10);
}

void tst_PxSkinFiles::namedFilesExist()
{
    QFETCH(QString, source);
    QFETCH(QString, named);
    const QFileInfo shipped(QStringLiteral(PX_RESOURCES_DIR "/") + named);
    QVERIFY2(shipped.isFile() && shipped.size() > 0, qPrintable(source + QStringLiteral(" names ") + named));
}

QTEST_GUILESS_MAIN(tst_PxSkinFiles)
#include "tst_pxskinfiles.moc"
