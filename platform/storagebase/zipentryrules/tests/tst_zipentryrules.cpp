/*
 * Table-driven tests of the archive entry rules: which names may be unpacked, when two names land
 * on the same place, and how far an archive may expand. Each _data function fills rows that Qt
 * Test feeds one at a time to the function of the same name without the suffix. The rules need no
 * files, so the rows are plain strings and sizes.
 */
#include <QtTest>

#include "zipentryrules.h"

class tst_ZipEntryRules : public QObject
{
    Q_OBJECT

private slots:
    void names_data();
    void names();
    void expansion_data();
    void expansion();
    void repeatedNames_data();
    void repeatedNames();
};

void tst_ZipEntryRules::names_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("safe");
    QTest::newRow("plain") << "content.xml" << true;
    QTest::newRow("nested") << "images/a/b.png" << true;
    QTest::newRow("folder") << "images/" << true;
    QTest::newRow("dots inside a name") << "a..b/c...txt" << true;
    QTest::newRow("single dot component") << "./a.txt" << true;
    // Only a colon at index 1 counts as a drive prefix; here it stands at index 2.
    QTest::newRow("colon later on") << "ab:c.txt" << true;
    QTest::newRow("unicode") << QString::fromUtf8("урок/рисунок.png") << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("absolute") << "/etc/passwd" << false;
    QTest::newRow("backslash first") << "\\evil.txt" << false;
    QTest::newRow("backslash inside") << "a\\..\\evil.txt" << false;
    QTest::newRow("drive prefix") << "C:/outside/evil.txt" << false;
    QTest::newRow("drive relative") << "C:evil.txt" << false;
    QTest::newRow("digit before colon") << "1:evil.txt" << false;
    QTest::newRow("parent first") << "../evil.txt" << false;
    QTest::newRow("parent inside") << "a/../../evil.txt" << false;
    QTest::newRow("parent last") << "a/.." << false;
    // Joined from pieces because a single literal would end at the NUL when converted to QString.
    QTest::newRow("nul") << QString("a.txt") + QChar(0) + QString("../x") << false;
}

void tst_ZipEntryRules::names()
{
    QFETCH(QString, name);
    QFETCH(bool, safe);
    QCOMPARE(ZipEntryRules::isSafeName(name), safe);
}

void tst_ZipEntryRules::repeatedNames_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<int>("repeatedAt"); // -1: none repeats
    QTest::newRow("all apart") << QStringList{"test.xml", "media/", "media/a.png", "b.png"} << -1;
    QTest::newRow("same name twice") << QStringList{"test.xml", "a.png", "test.xml"} << 2;
    QTest::newRow("through a dot folder") << QStringList{"test.xml", "./test.xml"} << 1;
    QTest::newRow("doubled slash") << QStringList{"media/a.png", "media//a.png"} << 1;
    QTest::newRow("folder twice") << QStringList{"media/", "media"} << 1;
    QTest::newRow("case differs") << QStringList{"Test.xml", "test.xml"} << -1;
    QTest::newRow("prefix only") << QStringList{"media/a", "media/ab"} << -1;
}

void tst_ZipEntryRules::repeatedNames()
{
    QFETCH(QStringList, names);
    QFETCH(int, repeatedAt);
    // Each row starts with an empty set, and the loop stops at the first repeat, so found is the
    // index of the later of the two names.
    QSet<QString> seen;
    int found = -1;
    for (int i = 0; i < names.size() && found < 0; ++i) {
        if (ZipEntryRules::isRepeatedName(names.at(i), &seen))
            found = i;
    }
    QCOMPARE(found, repeatedAt);
}

void tst_ZipEntryRules::expansion_data()
{
    const quint64 mib = Q_UINT64_C(1) << 20;
    QTest::addColumn<quint64>("total");
    QTest::addColumn<quint64>("archive");
    QTest::addColumn<bool>("sane");
    QTest::newRow("empty archive") << quint64(0) << quint64(22) << true;
    // Exactly 32 MiB still counts as small, so the ratio of over 300000 is not looked at.
    QTest::newRow("small bomb below the bound") << 32 * mib << quint64(100) << true;
    // One byte more brings the ratio in: 33554433 / 1000 is 33554, far above 200.
    QTest::newRow("just above the bound, high ratio") << 32 * mib + 1 << quint64(1000) << false;
    // 200 * 20 MiB is 4000 MiB, below the 4096 MiB total bound, so this row and the next are
    // decided by the ratio alone.
    QTest::newRow("large at the ratio") << 200 * 20 * mib << 20 * mib << true;
    QTest::newRow("large above the ratio") << 201 * 20 * mib << 20 * mib << false;
    QTest::newRow("large from nothing") << 64 * mib << quint64(0) << false;
    // The ratio is only 4 here, so the refusal can come from the total bound alone.
    QTest::newRow("beyond the total") << (Q_UINT64_C(4) << 30) + 1 << (Q_UINT64_C(1) << 30) << false;
}

void tst_ZipEntryRules::expansion()
{
    QFETCH(quint64, total);
    QFETCH(quint64, archive);
    QFETCH(bool, sane);
    QCOMPARE(ZipEntryRules::isSaneExpansion(total, archive), sane);
}

QTEST_APPLESS_MAIN(tst_ZipEntryRules)
#include "tst_zipentryrules.moc"
