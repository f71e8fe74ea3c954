#pragma once

#include <QDomDocument>
#include <QList>
#include <QString>

#include "pxanswerrecord.h"

class PxAbstractAnswer;
class PxAbstractQuestion;
class PxTestItem;

// Writes a test as "test.xml" and copies its pictures and objects beside it,
// the file the test player and the package export read as well.
class PxTestXmlWriter
{
public:
    // The document of the test; the media are copied into mediaFolder. complete, when
    // given, says whether every picture and object was copied. The files of testFolder
    // (the folder the test was opened into) that its formatted texts show are copied too,
    // under the paths the texts name them by; a style sheet too large to be read for a text
    // is copied as it is. note, when given, gets what the user is told of that: the files
    // copied without being looked into; empty when there are none.
    static QDomDocument build(const PxTestItem *test, const QString &mediaFolder,
                              bool *complete = nullptr, const QString &testFolder = QString(),
                              QString *note = nullptr);
    // Writes the document to fileName (".xml" appended when its last segment has
    // no suffix), the media and the files of testFolder its texts show into that
    // file's folder. False when nothing was written or a file could not be copied; note
    // as build() gives it. A test a reader of test files would refuse is not written:
    // refusal, when given, gets why (refusalOf()).
    static bool write(const PxTestItem *test, const QString &fileName,
                      const QString &testFolder = QString(), QString *note = nullptr, QString *refusal = nullptr);
    static QString targetName(const QString &fileName);
    // Why a reader of test files would refuse the "Test" element, for the user, naming the
    // question whose text is beyond the readers' limits; empty when every reader takes it.
    static QString refusalOf(const QDomElement &test);
    // What the file keeps of an answer widget.
    static PxAnswerRecord recordOf(const PxAbstractAnswer *answer);
    // What the file keeps of a question's answers, whether still as read or built.
    static QList<PxAnswerRecord> answerRecords(const PxAbstractQuestion *question);
    // The text an answer's element holds in a question of that type; null when it holds none.
    static QString answerText(int questionType, const PxAnswerRecord &answer);
    // The characters of the question and answer texts the test's file holds, as
    // the test limits count them; without the question text of one question when
    // given; with every number answer as wide as a number answer can be when asked.
    static qint64 textLength(const PxTestItem *test, const PxAbstractQuestion *withoutTextOf = nullptr,
                             bool numbersAtWidest = false);

private:
    struct Media;

    static QDomElement testElement(QDomDocument &doc, const PxTestItem *test);
    static void copyTextFiles(const PxTestItem *test, const QString &testFolder, Media &copies);
    static QString media(const QString &source, Media &copies);
    static QDomElement questionElement(QDomDocument &doc, const PxAbstractQuestion *question, Media &copies);
    static void addAnswers(QDomDocument &doc, QDomElement &questionElement,
                           const PxAbstractQuestion *question, Media &copies);
    static QDomElement answerElement(QDomDocument &doc, const PxAnswerRecord &answer, Media &copies);
};
