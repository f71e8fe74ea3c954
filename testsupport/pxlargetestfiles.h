#pragma once

#include <QByteArray>

// Test files of chosen sizes for the readers' limits: nesting, and tests of many
// questions, many answers or long texts.
namespace PxLargeTestFiles {

// depth elements named tag, each inside the one before.
inline QByteArray nested(int depth, const QByteArray &tag = "a")
{
    return ("<" + tag + ">").repeated(depth) + ("</" + tag + ">").repeated(depth);
}

// A "test.xml" of single-selection questions, each with answers answers; texts
// of textLength characters and a test name of nameLength. Without answers and
// texts a question is a bare element.
inline QByteArray testXml(int questions, int answers, int textLength = 8, int nameLength = 4)
{
    const QByteArray text(textLength, 'q');
    QByteArray answerXml;
    for (int a = 1; a <= answers; ++a)
        answerXml += "<Answer number=\"" + QByteArray::number(a) + "\">" + QByteArray(textLength, 'a') + "</Answer>";
    const QByteArray question =
        answers == 0 && textLength == 0
            ? QByteArray("<Question/>")
            : "<Question type=\"0\" score=\"1\" correctAnswer=\"1\"><Text>" + text + "</Text>" + answerXml
                  + "</Question>";
    return "<Version_20130212><Project><TestObjectRow><Test name=\"" + QByteArray(nameLength, 'n')
           + "\"><Description>d</Description><Questions>" + question.repeated(questions)
           + "</Questions></Test></TestObjectRow></Project></Version_20130212>";
}

} // namespace PxLargeTestFiles
