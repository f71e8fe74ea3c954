#include "formats/scorm/pxscormtestlimits.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include "pxtestlimits.h"
#include "pxtestvalues.h"

namespace {

QJsonArray range(const PxTestValues::Range &range)
{
    return QJsonArray{ range.min, range.max };
}

} // namespace

const char *PxScormTestLimits::fileName()
{
    return "player/limits.js";
}

QByteArray PxScormTestLimits::script()
{
    using namespace PxTestLimits;
    // A value beyond its range reads as the nearest one within it, as the programs
    // read it; answerTextLength cuts the text of an answer line and an accepted text.
    const QJsonObject values{
        {"answerScore", range(PxTestValues::AnswerScore)},
        {"number", range(PxTestValues::Number)},
        {"questionScore", range(PxTestValues::QuestionScore)},
        {"passingScore", range(PxTestValues::PassingScore)},
        {"tries", range(PxTestValues::Tries)},
        {"accuracy", range(PxTestValues::Accuracy)},
        {"timeLimit", range(PxTestValues::TimeLimit)},
        {"answerTextLength", PxTestValues::MaxAnswerText},
    };
    // fileLength counts characters of the decoded file: a file of the most bytes the
    // programs read has no more characters than that.
    const QJsonObject limits{
        {"questions", MaxQuestions},
        {"answers", MaxAnswers},
        {"testAnswers", MaxTestAnswers},
        {"textLength", MaxTextLength},
        {"nameLength", MaxNameLength},
        {"descriptionLength", MaxDescriptionLength},
        {"testText", MaxTestText},
        {"notificationLength", MaxNotificationLength},
        {"fileLength", double(MaxTestFileBytes)},
        {"values", values},
    };
    return "/* The sizes the desktop programs read a test up to and the values they read,\n"
           "   written by the program that exported this package. */\n"
           "var PxTestLimits = "
        + QJsonDocument(limits).toJson(QJsonDocument::Compact)
        + ";\n"
          "if (typeof module !== \"undefined\" && module.exports) {\n"
          "    module.exports = PxTestLimits;\n"
          "}\n";
}

bool PxScormTestLimits::write(const QString &packageFolder)
{
    const QString path = QDir(packageFolder).filePath(QString::fromLatin1(fileName()));
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QSaveFile file(path);
    const QByteArray text = script();
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}
