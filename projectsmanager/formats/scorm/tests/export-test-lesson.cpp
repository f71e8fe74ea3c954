// Exports a lesson with a test as the three package formats, for the browser
// tests that play the packages:
//   export-test-lesson OUTPUT_FOLDER
// writes scorm2004.zip, scorm12.zip and html5.zip into OUTPUT_FOLDER, and
// middle.json: the links of "Middle" with what the pages must carry of them
// (null: the link loses its target), and the pixels its table's grid covers in
// the editor.
//
// The lesson: "Start" holds a test launcher whose passed test unlocks the
// locked page "Reward"; "Middle" lies between them, with a text of links a
// lesson may hold (scripts spelled as browsers still run them among them) and
// a table of two columns of 150 pixels. The test has one question of every
// kind, a picture, texts holding markup, and a question of no kind.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <cstdio>
#include "exportfixtures.h"
#include "formats/scorm/pxscormplugin.h"
#include "items/table/pxgraphicstableitem.h"
#include "items/text/pxgtaphicstextitem.h"
#include "items/testlauncher/pxgraphicstestitem.h"
#include "model/pxdocument.h"
#include "model/pxgraphicspageitem.h"
#include "model/pxprojectsmanager.h"
#include "pxprojectsziplib.h"
#include "pxscenarioactionelement.h"
#include "pxscenarioeventelement.h"
#include "pxtestworkdir.h"

namespace {

// Accuracy 60 of a maximum of 10: 6 points pass. The question of kind 4 adds nothing.
const char *const TestXml = R"(<!DOCTYPE PlurexProject>
<Version_20130212>
 <Project name="New test" unicid="test" master="root">
  <TestObjectRow>
   <Test name="Capitals &amp; &lt;b&gt;more&lt;/b&gt;" isQuestionary="0" isTimeLimited="0" endPointAddress="" elapsedTime="600" shufling="0" tries="1" accuracy="60">
    <Description>Answer every question.&#10;&lt;img src=x onerror="window.injected=1"&gt;</Description>
    <Questions>
     <Question number="1" type="0" rightNotification="" wrongNotification="" picturePath="map.png" shufling="0" tries="1" score="2" passingScore="1" labels="" correctAnswer="1">
      <Text>Capital of France?</Text>
      <Answer number="1">Paris</Answer>
      <Answer number="2">&lt;b onclick="window.injected=1"&gt;Rome&lt;/b&gt;</Answer>
     </Question>
     <Question number="2" type="1" rightNotification="" wrongNotification="" shufling="0" tries="1" score="3" passingScore="3" labels="" scoreList="2;2;-1;">
      <Text>Pick the even numbers</Text>
      <Answer number="1" score="2">2</Answer>
      <Answer number="2" score="2">4</Answer>
      <Answer number="3" score="-1">5</Answer>
     </Question>
     <Question number="3" type="2" rightNotification="" wrongNotification="" shufling="0" tries="1" score="1" passingScore="0" labels="" correctList="42">
      <Text>Six times seven?</Text>
      <Answer number="1">42</Answer>
     </Question>
     <Question number="4" type="3" rightNotification="" wrongNotification="" shufling="0" tries="1" score="1" passingScore="0" labels="" correctList="cat;dog;">
      <Text>A pet?</Text>
      <Answer number="1">cat</Answer>
      <Answer number="2">dog</Answer>
     </Question>
     <Question number="5" type="5" rightNotification="" wrongNotification="" shufling="0" tries="1" score="1" passingScore="0" labels="" correctAnswer="2">
      <Text>Is the sea dry?</Text>
      <Answer number="1">Yes</Answer>
      <Answer number="2">No</Answer>
     </Question>
     <Question number="6" type="6" rightNotification="" wrongNotification="" shufling="0" tries="1" score="2" passingScore="0" labels="">
      <Text>Describe your town</Text>
      <Answer number="1"></Answer>
     </Question>
     <Question number="7" type="4" rightNotification="" wrongNotification="" shufling="0" tries="1" score="5" passingScore="0" labels="">
      <Text>Put in order</Text>
     </Question>
    </Questions>
   </Test>
  </TestObjectRow>
 </Project>
</Version_20130212>
)";

bool writeFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size() && file.flush();
}

QString makeTestFile(const QString &folder)
{
    const QString source = folder + "/testsrc";
    QImage map(16, 12, QImage::Format_RGB32);
    map.fill(Qt::darkGreen);
    if (!QDir().mkpath(source) || !writeFile(source + "/test.xml", TestXml) || !map.save(source + "/map.png"))
        return QString();
    const QString archive = folder + "/capitals.pxf";
    return PxProjectsZipLib::zip(source, archive, true) == 0 ? archive : QString();
}

// Every script counts itself on the top page, the learning-management system's.
const char *const Script = "script:top.pxHits=(top.pxHits||0)+1;void 0";

// A text of links on page; returns them with what a package page must carry of each.
QJsonArray addLinks(PxProjectsManager &manager, PxGraphicsPageItem *page)
{
    const struct {
        const char *text;
        QString href;
        const char *written; // null: the link keeps its text only
    } links[] = {
        {"web", "https://example.com/?a=1&b=2", "https://example.com/?a=1&b=2"},
        {"file", "notes.html", "notes.html"},
        {"javascript", QString("java") + Script, nullptr},
        {"javascript with blanks", QString("  JaVaScRiPt:") + QString(Script).section(':', 1), nullptr},
        {"javascript with a tab", QString("java\t") + Script, nullptr},
        {"javascript with a newline", QString("ja\nva") + Script, nullptr},
        {"javascript after a control", QString("\x01java") + Script, nullptr},
        {"vbscript", "vbscript:msgbox(1)", nullptr},
        {"data", "data:text/html,<script>parent.parent.pxHits=1</script>", nullptr},
        {"protocol-relative", "//127.0.0.2:9/x", nullptr},
        {"file of the computer", "file:///etc/passwd", nullptr},
    };
    PxGtaphicsTextItem *text = manager.createTextItem(page, QString(), QPointF(40, 20), QSizeF(700, 120));
    QJsonArray written;
    for (const auto &link : links) {
        appendLink(text, link.text, link.href);
        written.append(QJsonObject{{"text", link.text}, {"href", link.href},
                                   {"written", link.written ? QJsonValue(link.written) : QJsonValue()}});
    }
    return written;
}

QJsonObject addTable(PxGraphicsPageItem *page)
{
    auto *table = new PxGraphicsTableItem(2, 2, page);
    table->setPos(40, 200);
    table->setColumnSize(0, 150);
    table->setColumnSize(1, 150);
    const QRect grid = drawnGrid(table);
    return QJsonObject{{"left", table->x() + grid.left()}, {"top", table->y() + grid.top()},
                       {"width", grid.width()}, {"height", grid.height()}};
}

void unlockOnPass(PxGraphicsTestItem *launcher, PxGraphicsPageItem *target)
{
    auto *event = new PxScenarioEventElement("onTestPassed");
    launcher->addScenarioEvent(event);
    event->addAction(new PxScenarioActionElement(target->uniqueId(), QString(), PxScenarioActionElement::Other,
                                                 "setUnLock"));
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: export-test-lesson OUTPUT_FOLDER\n");
        return 2;
    }
    const QString output = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    PxTestWorkDir work; // the templates and the player, in the current folder
    if (!work.isValid() || !QDir().mkpath(output) || !QDir().mkpath(work.filePath("work"))) {
        std::fprintf(stderr, "no work folder\n");
        return 1;
    }
    PxProjectsManager manager(work.filePath("work"), true);
    PxDocument *document = manager.createDocument("Lesson", false);
    PxGraphicsPageItem *start = manager.createPage(document, "Start", QSizeF(800, 600), QString(), false);
    PxGraphicsPageItem *middle = manager.createPage(document, "Middle", QSizeF(800, 600), QString(), false);
    const QJsonObject drawn{{"links", addLinks(manager, middle)}, {"table", addTable(middle)}};
    PxGraphicsPageItem *reward = manager.createPage(document, "Reward", QSizeF(800, 600), QString(), false);
    reward->setLock(false);
    const QString testFile = makeTestFile(work.filePath("media"));
    if (testFile.isEmpty()) {
        std::fprintf(stderr, "test file not written\n");
        return 1;
    }
    auto *launcher = new PxGraphicsTestItem(testFile, start);
    launcher->setPos(40, 40);
    unlockOnPass(launcher, reward);

    const struct {
        PxScormPlugin::FormatType type;
        const char *name;
    } formats[] = {{PxScormPlugin::ScormFormat, "scorm2004.zip"},
                   {PxScormPlugin::Scorm12Format, "scorm12.zip"},
                   {PxScormPlugin::Html5Format, "html5.zip"}};
    QFile described(output + "/middle.json");
    if (!described.open(QIODevice::WriteOnly) || described.write(QJsonDocument(drawn).toJson()) <= 0) {
        std::fprintf(stderr, "middle.json not written\n");
        return 1;
    }
    described.close();
    for (const auto &format : formats) {
        const int result = PxScormPlugin(&manager).save(document, output + "/" + format.name, format.type);
        if (result != 0) {
            std::fprintf(stderr, "export of %s failed: %d\n", format.name, result);
            return 1;
        }
    }
    return 0;
}
