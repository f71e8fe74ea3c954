#include "formats/scorm/pxscormtestlimits.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include "pxtestlimits.h"

const char *PxScormTestLimits::fileName()
{
    return "player/limits.js";
}

QByteArray PxScormTestLimits::script()
{
    using namespace PxTestLimits;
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
    };
    return "/* The sizes the desktop programs read a test up to, written by the program\n"
           "   that exported this package. */\n"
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
