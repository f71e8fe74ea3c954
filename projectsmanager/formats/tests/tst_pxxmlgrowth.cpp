#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <malloc.h>
#include <sys/mman.h>

#include "model/pxdocument.h"
#include "model/pxprojectsmanager.h"
#include "pxhostilexml.h"
#include "pxmeasuredrun.h"
#include "pxprojectsziplib.h"
#include "pxreadfailure.h"
#include "pxtesttreereader.h"
#include "pxwritebytes.h"
#include "qtmmldocument.h"

// Each family of shapes a hostile text may take, grown through the real readers from
// one size to four times it: the lesson's open in the editor and the projects manager
// (the file-type probe, then the load), the test tree reader of both programs and the
// package export, and a formula's layout. What reading costs, CPU time and the rise of
// the peak memory in a child process of its own, grows with the text's bytes, never
// with their square, whether the text is read or refused; and both sizes end the same
// way, both read or both refused by the same bound.
class tst_PxXmlGrowth : public QObject
{
    Q_OBJECT

private slots:
    void costGrowsWithTheBytes_data();
    void costGrowsWithTheBytes();
};

namespace {

using namespace PxHostileXml;

// How much more the larger text may cost than the smaller one, four times its size;
// below the floors a cost is the program's own, not the text's.
const double MostGrowth = 5;
const qint64 CpuFloorMs = 500;
const qint64 MemoryFloorMiB = 32;

enum Family {
    AttributesOfOneElement,
    AttributesSpreadOverElements,
    NamespaceDeclarations,
    Nesting,
    Names,
    TextLength,
    Entities,
    Pages,
    NodesInATestTree,
    FormulaAttributes
};

QByteArray page(const QByteArray &content, int number = 0)
{
    return "<Page name='p" + QByteArray::number(number) + "' width='800' height='600'>" + content + "</Page>";
}

QByteArray lesson(const QByteArray &pages, const QByteArray &head = QByteArray())
{
    return head + "<Version_20130212><Project name='Grown'>" + pages + "</Project></Version_20130212>\n";
}

// Letters that pack about 100:1, as a long text with a few odd letters does, within the
// archive's bound of expansion.
QByteArray letters(int size)
{
    QByteArray text(size, 'a');
    quint32 seed = 7919;
    for (int i = 0; i < size; i += 40 + int(seed % 40)) {
        seed = seed * 1103515245u + 12345u;
        text[i] = char('a' + seed % 26);
    }
    return text;
}

// groups elements each nested depth deep.
QByteArray nestedGroups(int groups, int depth)
{
    return grouped(QByteArray("<e>").repeated(depth) + QByteArray("</e>").repeated(depth), groups);
}

// A "test.xml" of 500 questions of 5 answers, each answer with count attributes.
QByteArray testWithAnswerAttributes(int count)
{
    QByteArray answers;
    for (int a = 1; a <= 5; ++a)
        answers += "<Answer number='" + QByteArray::number(a) + "'" + attributes(count) + ">a</Answer>";
    const QByteArray question = "<Question type='0' score='1' correctAnswer='1'><Text>q</Text>" + answers + "</Question>";
    return "<Version_20130212><Project><TestObjectRow><Test name='t'><Description>d</Description><Questions>"
           + question.repeated(500) + "</Questions></Test></TestObjectRow></Project></Version_20130212>";
}

// The text of a family at a scale (1, or 4: four times the bytes), for its reader.
QByteArray grown(Family family, int scale)
{
    switch (family) {
    case AttributesOfOneElement:
        // At the larger scale 999 attributes, just within the bound on one element: both
        // sizes are read, so a parser comparing each with every other shows as it is.
        return lesson(page("<b" + attributes(250 * scale - 1) + "/>"));
    case AttributesSpreadOverElements: {
        // At the larger scale 3,000 elements of 999 attributes in 24 MB, 450 to a page so
        // that no page holds more nodes than a page may.
        QByteArray pages;
        for (int p = 0; p < 3000 / 450 + 1; ++p)
            pages += page(grouped("<b" + attributes(250 * scale - 1) + "/>", qMin(450, 3000 - p * 450)), p);
        return lesson(pages);
    }
    case NamespaceDeclarations:
        // At the larger scale 250 levels of 200 declarations around 40,000 elements: few
        // enough on one element that only the look-ups grow with the square.
        return lesson(page(namespaceFlood(250, 50 * scale, 10000 * scale)));
    case Nesting:
        // At the larger scale 240 levels within the lesson's own three: within the bound.
        return lesson(page(nestedGroups(2000, 60 * scale)));
    case Names:
        return lesson(page("<n" + letters(4 << 20).repeated(scale) + "/>"));
    case TextLength:
        return lesson(page("<Note>" + letters(12 << 20).repeated(scale) + "</Note>"));
    case Entities:
        return lesson(page("<Note>" + QByteArray("&e;").repeated(1000 * scale) + "</Note>"),
                      "<!DOCTYPE Version_20130212 [<!ENTITY e \"" + QByteArray(4000, 'x') + "\">]>");
    case Pages: {
        const QByteArray item = "<Item x='10' y='20' width='300' height='40'>some text</Item>";
        QByteArray pages;
        for (int p = 0; p < 25 * scale; ++p)
            pages += page(grouped(item, 2000), p);
        return lesson(pages);
    }
    case NodesInATestTree:
        // At the larger scale 2,500 answers of 999 attributes each: 20 MB.
        return testWithAnswerAttributes(250 * scale - 1);
    case FormulaAttributes:
        return "<math>" + QByteArray("<mi" + attributes(250 * scale - 1) + ">x</mi>").repeated(2000) + "</math>";
    }
    return QByteArray();
}

// How a read ended: "read", or "refused: " and the reason with its figures left out, so
// that the same bound refusing two sizes of a text reads the same.
QString ending(bool read, const QString &reason)
{
    if (read)
        return QStringLiteral("read");
    QString bound = reason;
    bound.replace(QRegularExpression(QStringLiteral("[0-9][0-9,.]*")), QStringLiteral("#"));
    return QStringLiteral("refused: ") + bound;
}

// What the family's reader does with the file at path, made ready in folder (or with a
// formula's text, as an item holds it): how it ended, read or refused. Reading and
// refusing both count, as long as both sizes of a family end the same way.
QString readAs(Family family, const QString &folder, const QString &path, const QString &formulaText)
{
    if (family == NodesInATestTree) {
        QFile file(path);
        QDomDocument doc;
        PxTestTreeReader reader(PxTestTreeReader::testFilePath());
        if (!file.open(QIODevice::ReadOnly))
            return QStringLiteral("not opened");
        return ending(reader.read(&file, &doc) == PxTestTreeReader::Read, reader.errorText());
    }
    if (family == FormulaAttributes) {
        QtMmlDocument formula;
        QString error;
        return ending(formula.setContent(formulaText, &error), error);
    }
    PxProjectsManager manager(folder + QStringLiteral("/work"), true);
    short error = 0;
    bool cancel = false;
    PxReadFailure::clear();
    PxDocument *document = manager.checkPxfType(path) == 0
                               ? manager.loadDocument(path, PxProjectsManager::NativeFile, error, cancel)
                               : nullptr;
    const QString ended = ending(document, PxReadFailure::reason());
    delete document;
    return ended;
}

// A child's ending, told to the parent through a page they share.
class SharedEnding
{
public:
    SharedEnding()
        : m_page(mmap(nullptr, Size, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0))
    {
    }
    ~SharedEnding()
    {
        if (m_page != MAP_FAILED)
            munmap(m_page, Size);
    }
    bool isValid() const { return m_page != MAP_FAILED; }
    void set(const QString &text)
    {
        const QByteArray bytes = text.toUtf8().left(Size - 1);
        memcpy(m_page, bytes.constData(), size_t(bytes.size()));
        static_cast<char *>(m_page)[bytes.size()] = 0;
    }
    QString text() const { return QString::fromUtf8(static_cast<const char *>(m_page)); }

private:
    static const int Size = 4096;
    void *m_page;
};

// The file of a family's text, in folder: a lesson packed as the editor packs it.
QString made(Family family, const QByteArray &text, const QString &folder)
{
    if (family == NodesInATestTree || family == FormulaAttributes) {
        const QString path = folder + QStringLiteral("/text.xml");
        return writeBytes(path, text) ? path : QString();
    }
    const QString content = folder + QStringLiteral("/content");
    const QString archive = folder + QStringLiteral("/lesson.pxf");
    if (!QDir().mkpath(content) || !QDir().mkpath(folder + QStringLiteral("/work"))
        || !writeBytes(content + QStringLiteral("/document.xml"), text)
        || PxProjectsZipLib::zip(content, archive, true) != PxProjectsZipLib::ZipOk)
        return QString();
    return archive;
}

} // namespace

void tst_PxXmlGrowth::costGrowsWithTheBytes_data()
{
    QTest::addColumn<int>("family");
    QTest::newRow("attributes of one element") << int(AttributesOfOneElement);
    QTest::newRow("attributes spread over elements") << int(AttributesSpreadOverElements);
    QTest::newRow("namespace declarations") << int(NamespaceDeclarations);
    QTest::newRow("nesting") << int(Nesting);
    QTest::newRow("names") << int(Names);
    QTest::newRow("text length") << int(TextLength);
    QTest::newRow("entities") << int(Entities);
    QTest::newRow("pages") << int(Pages);
    QTest::newRow("nodes in a test tree") << int(NodesInATestTree);
    QTest::newRow("attributes in a formula") << int(FormulaAttributes);
}

void tst_PxXmlGrowth::costGrowsWithTheBytes()
{
    QFETCH(int, family);
    PxMeasuredRun::Cost costs[2];
    QString endings[2];
    for (int i = 0; i < 2; ++i) {
        const int scale = i == 0 ? 1 : 4;
        QTemporaryDir folder;
        const QByteArray text = grown(Family(family), scale);
        const QString path = made(Family(family), text, folder.path());
        QVERIFY(!path.isEmpty());
        const QString formula = family == FormulaAttributes ? QString::fromUtf8(text) : QString();
        // Memory this process freed but kept would serve the child's first allocations
        // unseen by its peak: it goes back first.
        malloc_trim(0);
        QString outcome;
        SharedEnding ended;
        QVERIFY(ended.isValid());
        ended.set(QStringLiteral("no ending told"));
        QVERIFY2(PxMeasuredRun::measure(
                     [&] {
                         ended.set(readAs(Family(family), folder.path(), path, formula));
                         return true;
                     },
                     60000, &costs[i], &outcome),
                 qPrintable(outcome));
        endings[i] = ended.text();
        qInfo("scale %d: %lld bytes in %lld ms of CPU time, peak memory rose %lld MiB, %s", scale, qint64(text.size()),
              costs[i].cpuMs, costs[i].riseMiB, qPrintable(endings[i]));
    }
    // A refusal that came sooner for the larger text would pass for a cost in proportion.
    QCOMPARE(endings[1], endings[0]);
    const qint64 cpuBound = qint64(MostGrowth * qMax(costs[0].cpuMs, CpuFloorMs));
    const qint64 memoryBound = qint64(MostGrowth * qMax(costs[0].riseMiB, MemoryFloorMiB));
    QVERIFY2(costs[1].cpuMs <= cpuBound,
             qPrintable(QString("CPU time grew from %1 to %2 ms").arg(costs[0].cpuMs).arg(costs[1].cpuMs)));
    QVERIFY2(costs[1].riseMiB <= memoryBound * PxMeasuredRun::MemoryFactor,
             qPrintable(QString("peak memory grew from %1 to %2 MiB").arg(costs[0].riseMiB).arg(costs[1].riseMiB)));
}

QTEST_MAIN(tst_PxXmlGrowth)
#include "tst_pxxmlgrowth.moc"
