/*
 * Builds document trees and checks that PxDomWriter sends a device the same bytes as the tree's
 * own toString() after cleaning. The builder functions supply the trees; written() runs one
 * through the writer into a memory buffer, and treeWrites() makes the expected bytes from the same
 * tree. Both must use the same indent. Further tests take a page saved by the model classes, a
 * device that refuses bytes, and texts with forbidden characters, which are parsed back to see
 * what is left of them.
 */
#include <QBuffer>
#include <QDomDocument>
#include <QTemporaryDir>
#include <QtTest>

#include "formats/pxdomwriter.h"
#include "items/table/pxgraphicstablecellitem.h"
#include "items/table/pxgraphicstableitem.h"
#include "model/pxdocument.h"
#include "model/pxgraphicspageitem.h"
#include "model/pxprojectsmanager.h"
#include "pxdomtree.h"
#include "pxscenarioactionelement.h"
#include "pxscenarioeventelement.h"
#include "pxxmlchars.h"

// The lesson writer writes node by node what the tree's own toString() writes, less the
// characters a file can't hold.
class tst_PxDomWriter : public QObject
{
    Q_OBJECT
private slots:
    // QtTest calls a slot ending in _data first, then runs its namesake once for each row it
    // added.
    void writesWhatTheTreeWrites_data();
    void writesWhatTheTreeWrites();
    void lessonAsTheTreeWritesIt();
    void fullDeviceFails();
    void leavesOutWhatAFileCantHold_data();
    void leavesOutWhatAFileCantHold();
};

namespace {

using Build = std::function<QDomDocument()>;

// Characters that need care in XML: quotes end an attribute value, ]]> may not stand in plain
// text, and a bare carriage return reads back as a line feed.
QString awkward()
{
    QString text = QStringLiteral("a\"b'c<d>e&f ]]> ]>\r\n\t g \u0416\u20ac");
    text += QString::fromUtf8("\xF0\x9F\x98\x80");   // a pair of surrogates
    text += QChar(0xD83D) + QStringLiteral("x") + QChar(0xDE00); // and two without their pair
    // As the last unit, this high half has no next unit to be checked against.
    text += QChar(0xD83D);
    return text;
}

QDomDocument lessonShaped()
{
    QDomDocument dom(QStringLiteral("PlurexProject"));
    QDomElement root = dom.createElement(QStringLiteral("Version_20130212"));
    dom.appendChild(root);
    QDomElement project = dom.createElement(QStringLiteral("Project"));
    project.setAttribute(QStringLiteral("name"), awkward());
    // A null value, and below it an empty one: both sides must agree on each.
    project.setAttribute(QStringLiteral("unicid"), QString());
    project.setAttribute(QStringLiteral("empty"), QStringLiteral(""));
    root.appendChild(project);
    QDomElement text = dom.createElement(QStringLiteral("TextItem"));
    text.appendChild(dom.createTextNode(awkward()));
    text.appendChild(dom.createElement(QStringLiteral("Blur")));
    // Text beside an element matters to the layout: toString() adds no line break or indent where
    // it would become part of the text.
    text.appendChild(dom.createTextNode(QStringLiteral(" ")));
    project.appendChild(text);
    QDomElement cell = dom.createElement(QStringLiteral("TD"));
    // The awkward characters sit deep inside one long node, after 200,000 bytes of UTF-8 (100,000
    // letters of two bytes each), so a writer that works in pieces meets them far from the start.
    cell.appendChild(dom.createTextNode(QString(100000, QChar(0x416)) + awkward() + QString(70000, QLatin1Char('a'))));
    project.appendChild(cell);
    project.appendChild(dom.createElement(QStringLiteral("Empty")));
    return dom;
}

QDomDocument otherNodes()
{
    QDomDocument dom;
    dom.appendChild(dom.createProcessingInstruction(QStringLiteral("xml"), QStringLiteral("version='1.0'")));
    // XML doesn't let a comment's text end in a hyphen right before its closing mark, so this one
    // can't be copied out plainly.
    dom.appendChild(dom.createComment(QStringLiteral("lead-")));
    QDomElement root = dom.createElement(QStringLiteral("a"));
    dom.appendChild(root);
    root.appendChild(dom.createComment(QStringLiteral("c")));
    root.appendChild(dom.createTextNode(QStringLiteral("t")));
    root.appendChild(dom.createComment(QStringLiteral("after text")));
    // Markup characters stay as they are in a CDATA section, while a text node has them escaped.
    root.appendChild(dom.createCDATASection(QStringLiteral(" <x> & ")));
    root.appendChild(dom.createProcessingInstruction(QStringLiteral("pi"), QStringLiteral("data")));
    root.appendChild(dom.createEntityReference(QStringLiteral("nbsp")));
    root.appendChild(dom.createElement(QStringLiteral("last")));
    dom.appendChild(dom.createComment(QStringLiteral("tail")));
    return dom;
}

QDomDocument parsed(const QByteArray &text, bool namespaces)
{
    QDomDocument dom;
    dom.setContent(text, namespaces);
    return dom;
}

// A failed write gives a text that no tree writes. Returning the buffer instead could hide the
// failure in the "empty" row, where no bytes may be just what is expected.
QByteArray written(const QDomDocument &dom)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    PxDomWriter writer(&buffer, 1);
    return writer.write(dom) ? buffer.data() : QByteArray("write failed");
}

// What the tree writes, without the units a file can't hold (which it writes: a surrogate
// without its pair as "?").
QByteArray treeWrites(const QDomDocument &dom)
{
    // Cleaning comes before toUtf8(), which would put a replacement for a lone surrogate that
    // can't be told from real text.
    return PxXmlChars::cleaned(dom.toString(1)).toUtf8();
}

} // namespace

// Lets QtTest keep a Build in a data column; addColumn and QFETCH need the type declared before
// they use it.
Q_DECLARE_METATYPE(Build)

void tst_PxDomWriter::writesWhatTheTreeWrites_data()
{
    QTest::addColumn<Build>("build");
    QTest::newRow("lesson-shaped") << Build(lessonShaped);
    QTest::newRow("other nodes") << Build(otherNodes);
    QTest::newRow("document type with ids") << Build([] {
        return parsed("<?xml version='1.0'?><!-- c --><!DOCTYPE a PUBLIC \"p\" 's\"'><a><b/></a>", false);
    });
    // Identifiers have no escapes, so the quote inside decides the quotes around: it's can only
    // stand between double ones.
    QTest::newRow("system id") << Build([] { return parsed("<!DOCTYPE a SYSTEM \"it's\"><a/>", false); });
    QTest::newRow("declared entities") << Build([] {
        return parsed("<!DOCTYPE a [<!ENTITY e SYSTEM 'x'><!NOTATION n SYSTEM 'y'>]><a>&e;</a>", false);
    });
    QTest::newRow("namespaces") << Build([] {
        return parsed("<a xmlns:x='u'><b><x:c x:d='1'><e/></x:c></b></a>", true);
    });
    QTest::newRow("type alone") << Build([] { return QDomDocument(QStringLiteral("T")); });
    QTest::newRow("empty") << Build([] { return QDomDocument(); });
}

// Byte for byte, attribute order included: both walk the same attributes in turn.
void tst_PxDomWriter::writesWhatTheTreeWrites()
{
    QFETCH(Build, build);
    const QDomDocument dom = build();
    const QByteArray expected = treeWrites(dom);
    const QByteArray actual = written(dom);
    QCOMPARE(actual, expected);
}

// The tree of a lesson of every item kind the editor makes, written as a save writes it.
void tst_PxDomWriter::lessonAsTheTreeWritesIt()
{
    QTemporaryDir dir;
    PxProjectsManager manager(dir.path(), true);
    PxDocument *doc = manager.createDocument(awkward(), false);
    PxGraphicsPageItem *page = manager.createPage(doc, awkward(), QSizeF(800, 600), QString(), true);
    auto *visit = new PxScenarioEventElement(QStringLiteral("onVisit"));
    visit->addAction(new PxScenarioActionElement(QString(), QString(), PxScenarioActionElement::AllChilds,
                                                 QStringLiteral("setPass")));
    page->addScenarioEvent(visit);
    // The characters go in raw here, so an HTML reader takes <d> for a tag; the table cell below
    // gets them escaped, as text.
    manager.createTextItem(page, QStringLiteral("<p>Hello <b>class</b> ") + awkward() + QStringLiteral("</p>"),
                           QPointF(10, 20), QSizeF(300, 80));
    PxGraphicsTableItem *table = manager.createTableItem(page, 3, 2, QPointF(50, 300));
    table->cells().at(1)->setHtml(QStringLiteral("<i>") + awkward().toHtmlEscaped() + QStringLiteral("</i>"));
    manager.createFormulaItem(page, QStringLiteral("<math><mi>x</mi><mo>&lt;</mo><mn>1</mn></math>"),
                              QPointF(5, 5), QSizeF(120, 60));
    QDomDocument dom(QStringLiteral("PlurexProject"));
    QDomElement root = dom.createElement(QStringLiteral("Version_20130212"));
    dom.appendChild(root);
    QDomElement project = dom.createElement(QStringLiteral("Project"));
    project.setAttribute(QStringLiteral("name"), doc->name());
    root.appendChild(project);
    page->save(doc->tmpPath(), dom, project);

    const QByteArray actual = written(dom);
    QCOMPARE(actual, treeWrites(dom));
    // Equal bytes alone don't show that the result is XML, so both sides are parsed again and
    // their trees compared.
    QDomDocument back;
    QVERIFY(back.setContent(actual));
    QDomDocument expected;
    QVERIFY(expected.setContent(treeWrites(dom)));
    QCOMPARE(pxDomTree(back), pxDomTree(expected));
    delete doc;
}

// A device that stops taking bytes makes the write fail.
void tst_PxDomWriter::fullDeviceFails()
{
    QByteArray room(1000, '\0');
    QBuffer full(&room);
    full.open(QIODevice::ReadOnly); // takes nothing
    PxDomWriter writer(&full, 1);
    // Must be set before the write. QtTest also fails the test if the warning never comes, so the
    // writer has to have really tried the device.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("QIODevice::write.*ReadOnly device"));
    QVERIFY(!writer.write(lessonShaped()));
}

void tst_PxDomWriter::leavesOutWhatAFileCantHold_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("read");
    // The thirteen control characters between a and b must vanish. The b needs a literal of its
    // own: right after \x1f it would be read as one more hex digit.
    const QString controls = QStringLiteral("a\x01\x02\x03\x04\x05\x06\x07\x08\x0e\x0f\x10\x1f") + QChar(0)
                             + QStringLiteral("b");
    QTest::newRow("controls") << controls << QStringLiteral("ab");
    // Vertical tab and form feed become line feeds instead of vanishing, which would join the
    // words into "onetwo".
    QTest::newRow("soft line break") << QStringLiteral("one\x0btwo") << QStringLiteral("one\ntwo");
    QTest::newRow("page break") << QStringLiteral("one\x0ctwo") << QStringLiteral("one\ntwo");
    QTest::newRow("non-characters") << QStringLiteral("x\uFFFEy\uFFFFz") << QStringLiteral("xyz");
    // The m keeps the halves apart; side by side, D800 and DC00 would be the valid pair for
    // U+10000.
    QTest::newRow("lone surrogates") << QString(QChar(0xD800)) + QStringLiteral("m") + QChar(0xDC00)
                                     << QStringLiteral("m");
    QTest::newRow("kept") << QStringLiteral("t\tn\nr\u00e9\U0001F600") << QStringLiteral("t\tn\nr\u00e9\U0001F600");
}

// Text and attribute values read back as the cleaned text; the file parses whole.
void tst_PxDomWriter::leavesOutWhatAFileCantHold()
{
    QFETCH(QString, text);
    QFETCH(QString, read);
    QDomDocument dom;
    QDomElement root = dom.createElement(QStringLiteral("a"));
    dom.appendChild(root);
    root.setAttribute(QStringLiteral("name"), text);
    root.appendChild(dom.createTextNode(text));
    const QByteArray bytes = written(dom);
    QDomDocument back;
    QString error;
    QVERIFY2(back.setContent(bytes, &error), qPrintable(error));
    QCOMPARE(back.documentElement().text(), read);
    // Stricter than the text check: XML turns a bare tab or line feed in an attribute into a
    // space, so these come back only if written as character references.
    QCOMPARE(back.documentElement().attribute(QStringLiteral("name")), read);
}

// The moc output is included below because the Q_OBJECT class is declared in a source file, not a
// header.
QTEST_MAIN(tst_PxDomWriter)
#include "tst_pxdomwriter.moc"
