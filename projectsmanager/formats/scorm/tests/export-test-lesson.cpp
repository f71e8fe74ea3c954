// Exports a lesson with a test as the three package formats, for the browser
// tests that play the packages:
//   export-test-lesson OUTPUT_FOLDER
// writes scorm2004.zip, scorm12.zip and html5.zip into OUTPUT_FOLDER.
//
// The lesson: "Start" holds a test launcher whose passed test unlocks the
// locked page "Reward"; "Middle" lies between them. The test has one question
// of every kind, a picture, texts holding markup, and a question of no kind.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <cstdio>
#include "formats/scorm/pxscormplugin.h"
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
    manager.createPage(document, "Middle", QSizeF(800, 600), QString(), false);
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
    for (const auto &format : formats) {
        const int result = PxScormPlugin(&manager).save(document, output + "/" + format.name, format.type);
        if (result != 0) {
            std::fprintf(stderr, "export of %s failed: %d\n", format.name, result);
            return 1;
        }
    }
    return 0;
}
