/*
 * Shared tools for the tests: choosing a question type by mouse, reading and making zip archives
 * through python3, turning a test's XML into lines that can be compared, building sample test
 * files, and ending a modal window that nobody answers. The zip helpers each wait up to 30 seconds
 * for their process and report failure as an empty result or false. outOfRangeQuestion() makes
 * question fragments of the kind testXmlOf() wraps into a whole document. UnansweredModals works
 * by a timer, so it needs an event loop running, which a modal window's own loop provides.
 */
#include "quizsmithtesthelpers.h"

#include "pxscreenshot.h"

#include <QDir>
#include <QDomDocument>
#include <QRegularExpression>
#include <QMouseEvent>
#include <QProcess>
#include <QtTest>

#include "pxmodaldriver.h"
#include "pxquestiontypebutton.h"

#include <QApplication>
#include <QLabel>

void QuizsmithTest::shoot(QWidget *widget, const QString &name)
{
    pxSaveScreenshot(widget, name);
}

void QuizsmithTest::chooseQuestionType(QWidget *chooser, int id)
{
    const auto tiles = chooser->findChildren<PxQuestionTypeButton *>();
    for (PxQuestionTypeButton *tile : tiles) {
        if (tile->id() == id) {
            // Returns straight after the click, without touching the list again, since the click
            // may change or close the chooser.
            QTest::mouseClick(tile, Qt::LeftButton);
            return;
        }
    }
    // QFAIL marks the test as failed and returns from this helper; the test function that called
    // it carries on unless it checks.
    QFAIL("no such tile");
}

// Lists the entries in sorted order, so the order they were packed in does not matter. The script
// also tests the checksums: a damaged entry fails the assertion, python exits with an error and
// the list comes back empty.
QStringList QuizsmithTest::zipNames(const QString &archive)
{
    QProcess python;
    python.start(QStringLiteral("python3"),
                 { QStringLiteral("-c"),
                   QStringLiteral("import sys,zipfile\nz=zipfile.ZipFile(sys.argv[1])\n"
                                  "assert z.testzip() is None\nprint('\\n'.join(sorted(z.namelist())))"),
                   archive });
    if (!python.waitForFinished(30000) || python.exitCode() != 0)
        return {};
    // The line break print() adds at the end would give an empty last name, which SkipEmptyParts
    // drops.
    return QString::fromUtf8(python.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Writes through sys.stdout.buffer so that the bytes arrive unchanged, with no text encoding in
// between. A name that is not in the archive raises an error in python and gives an empty result,
// just as an empty entry does.
QByteArray QuizsmithTest::zipEntry(const QString &archive, const QString &name)
{
    QProcess python;
    python.start(QStringLiteral("python3"),
                 { QStringLiteral("-c"),
                   QStringLiteral("import sys,zipfile\nz=zipfile.ZipFile(sys.argv[1])\n"
                                  "sys.stdout.buffer.write(z.read(sys.argv[2]))"),
                   archive, name });
    if (!python.waitForFinished(30000) || python.exitStatus() != QProcess::NormalExit || python.exitCode() != 0)
        return {};
    return python.readAllStandardOutput();
}

// Makes an archive whose entries all hold "<x/>", for tests that care about names alone. Mode 'w'
// replaces an archive already there.
bool QuizsmithTest::writeZip(const QString &archive, const QStringList &names)
{
    QProcess python;
    python.start(QStringLiteral("python3"),
                 QStringList{ QStringLiteral("-c"),
                              QStringLiteral("import sys,zipfile\nwith zipfile.ZipFile(sys.argv[1],'w') as z:\n"
                                             "    for n in sys.argv[2:]: z.writestr(n,'<x/>')") }
                     << archive << names);
    return python.waitForFinished(30000) && python.exitStatus() == QProcess::NormalExit && python.exitCode() == 0;
}

namespace {
// Adds one line per element, parents before children in document order, such as "/Questions/Answer
// number=2 |text". Moving an element therefore changes the list, while moving an attribute does
// not.
void flatten(const QDomElement &element, const QString &path, QStringList &out)
{
    // Replaces a leading run of exactly 32 hex digits that ends the value or is followed by a dot,
    // so names that differ between runs compare equal. The captured dot is put back: such a name
    // ending in ".png" becomes "UNIQUE.png".
    static const QRegularExpression unique(QStringLiteral("^[0-9a-f]{32}(\\.|$)"));
    QStringList attributes;
    const QDomNamedNodeMap map = element.attributes();
    for (int i = 0; i < map.count(); ++i) {
        const QDomAttr attr = map.item(i).toAttr();
        QString value = attr.value();
        value.replace(unique, QStringLiteral("UNIQUE\\1"));
        attributes << attr.name() + QLatin1Char('=') + value;
    }
    // The order of attributes means nothing in XML and QDom does not promise one.
    attributes.sort();
    QString text;
    for (QDomNode n = element.firstChild(); !n.isNull(); n = n.nextSibling()) {
        // Takes the element's own text; text inside children appears on their lines.
        if (n.isText())
            text += n.toText().data();
    }
    const QString here = path + QLatin1Char('/') + element.tagName();
    out << here + QLatin1Char(' ') + attributes.join(QLatin1Char(' ')) + QStringLiteral(" |") + text;
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        flatten(child, here, out);
}
}

QStringList QuizsmithTest::xmlTree(const QDomDocument &doc)
{
    QStringList out;
    out << QStringLiteral("doctype ") + doc.doctype().name();
    flatten(doc.documentElement(), QString(), out);
    return out;
}

QStringList QuizsmithTest::xmlTree(const QString &path)
{
    QDomDocument doc;
    QFile file(path);
    // A file that can't be opened leaves the document empty, and the result is then two bare
    // lines, not an empty list.
    if (file.open(QIODevice::ReadOnly))
        doc.setContent(&file);
    return xmlTree(doc);
}

// Answer numbers have gaps on purpose of the data: in types 0 and 5 the right answer is 7, which
// is the second of 3, 7 and 9, so a reader that took numbers for positions would show. Another
// type yields a question without answers.
QByteArray QuizsmithTest::outOfRangeQuestion(int type)
{
    const QByteArray longText = QByteArray("Long answer ").repeated(17); // 204 characters
    // Text and extra attributes go in unescaped, so they must already be valid XML.
    const auto answer = [](int number, const QByteArray &text, const QByteArray &more = QByteArray()) {
        return "<Answer number=\"" + QByteArray::number(number) + "\"" + more + ">" + text + "</Answer>";
    };
    QByteArray attributes;
    QByteArray answers;
    switch (type) {
    case 0:
    case 5:
        attributes = "correctAnswer=\"7\"";
        answers = answer(3, longText) + answer(7, longText.left(121)) + answer(9, "short");
        break;
    case 1:
        // The list holds the same scores as the answers' own attributes, in the same order.
        attributes = "scoreList=\"500;-300;40;\"";
        answers = answer(2, longText, " score=\"500\"") + answer(4, longText.left(130), " score=\"-300\"")
                + answer(6, "short", " score=\"40\"");
        break;
    case 2:
        attributes = "correctList=\"5000000\"";
        answers = answer(5, "5000000") + answer(8, "-2000000") + answer(9, "12");
        break;
    case 3:
        attributes = "correctList=\"" + longText + ";b;\"";
        answers = answer(4, longText) + answer(5, "b");
        break;
    default:
        break;
    }
    return "<Question type=\"" + QByteArray::number(type) + "\" score=\"3\" " + attributes
            + "><Text>Question of kind " + QByteArray::number(type) + "</Text>" + answers + "</Question>";
}

QByteArray QuizsmithTest::testXmlOf(const QList<QByteArray> &questions)
{
    QByteArray all;
    for (const QByteArray &question : questions)
        all += question;
    // The same nesting PxTestXmlWriter::build() makes; the fragments are put in as they are.
    return "<!DOCTYPE PlurexProject><Version_20130212><Project><TestObjectRow><Test name=\"Ranges\">"
           "<Description>d</Description><Questions>" + all + "</Questions></Test></TestObjectRow></Project>"
           "</Version_20130212>";
}

namespace {
// A minute of a modal window open, looked at each second.
const int kUnansweredLooks = 60;
}

QuizsmithTest::UnansweredModals::UnansweredModals()
{
    m_timer.setInterval(1000);
    // The timer is a member, so it and this connection end with the object whose pointer the
    // lambda holds.
    QObject::connect(&m_timer, &QTimer::timeout, [this] { look(); });
    m_timer.start();
}

// A window seen for the first time sets the count to 0, and 60 further looks at the same one
// report it, about a minute later. Another window, or none, starts the count again.
void QuizsmithTest::UnansweredModals::look()
{
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal || modal != m_modal) {
        m_modal = modal;
        m_looks = 0;
        return;
    }
    if (++m_looks < kUnansweredLooks)
        return;
    QStringList says;
    const auto labels = modal->findChildren<QLabel *>();
    for (const QLabel *label : labels) {
        if (!label->text().isEmpty())
            says << label->text();
    }
    const QString failure = QStringLiteral("nobody answered the %1 \"%2\", which says: %3")
                                .arg(QString::fromLatin1(modal->metaObject()->className()), modal->windowTitle(),
                                     says.join(QStringLiteral(" | ")));
    m_modal = nullptr;
    m_looks = 0;
    // Calls qFail() directly because the QFAIL macro would return here, before the windows are
    // closed and the test waiting on them can go on.
    QTest::qFail(qPrintable(failure), __FILE__, __LINE__);
    PxModalDriver::closeAllModals();
}
