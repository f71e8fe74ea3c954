#pragma once

#include <QByteArray>
#include <QString>

// A "test.xml" whose every text a learner or a teacher is shown (the test's name and
// description, the question texts, the answers of single, multiple and yes/no questions)
// is the same text: markup, say, that must be shown as it stands and never followed.
// formatted marks the description and the question texts formatted (format="html"), as
// the test format marks a text to draw from its markup.
namespace PxMarkupTestFile {

inline QByteArray testXml(const QString &text, bool formatted = false)
{
    const QByteArray t = text.toHtmlEscaped().toUtf8();
    const QByteArray mark = formatted ? QByteArray(" format=\"html\"") : QByteArray();
    const auto answer = [&t](int number, const QByteArray &more = QByteArray()) {
        return "<Answer number=\"" + QByteArray::number(number) + "\"" + more + ">" + t + "</Answer>";
    };
    return "<!DOCTYPE PlurexProject><Version_20130212><Project><TestObjectRow><Test name=\"" + t
           + "\"><Description" + mark + ">" + t + "</Description><Questions>"
           + "<Question number=\"1\" type=\"0\" score=\"1\" correctAnswer=\"1\"><Text" + mark + ">" + t + "</Text>" + answer(1)
           + answer(2) + "</Question>"
           + "<Question number=\"2\" type=\"1\" score=\"1\" scoreList=\"1;0;\"><Text" + mark + ">" + t + "</Text>"
           + answer(1, " score=\"1\"") + answer(2, " score=\"0\"") + "</Question>"
           + "<Question number=\"3\" type=\"5\" score=\"1\" correctAnswer=\"1\"><Text" + mark + ">" + t + "</Text>" + answer(1)
           + answer(2) + "</Question>"
           + "</Questions></Test></TestObjectRow></Project></Version_20130212>";
}

} // namespace PxMarkupTestFile
