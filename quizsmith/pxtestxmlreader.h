#pragma once

#include <QDomElement>
#include <QString>

#include "pxanswerrecord.h"

class PxAbstractAnswer;
class PxAbstractQuestion;
class PxTestItem;
class QDomDocument;
class QIODevice;

// Reads an unpacked test file ("test.xml" and its media) into a new test with its
// question widgets, by the same rules as the test player. Answers stay records until
// buildAnswers makes their widgets.
class PxTestXmlReader
{
public:
    enum Status { Ok, Unreadable, UnknownObject, NotATest };

    // Reads folder + "/test.xml". Media names that name a file of folder become
    // mediaFolder + "/" + name (the folder the files will live in); others are
    // dropped. On Ok *test is a new test the caller owns, otherwise null. A test
    // beyond the test limits is Unreadable, and *why (when given) tells the
    // user which limit, translated.
    static Status read(const QString &folder, const QString &mediaFolder, PxTestItem **test,
                       QString *why = nullptr);

    enum ReadBack { ReadsBack, NotRead, ReadsOtherwise };
    // Whether the "test.xml" of a test file just written reads back as read() reads it, in
    // place in the archive, holding what meant holds: its settings, its questions with their
    // texts, pictures, objects and answers as read() takes them, and the files its formatted
    // texts name. The files are looked for in folder, the one packed into the archive; those
    // meant's texts name, in meantFolder, where the test's files are now. *why (when given)
    // tells the user why not, or what differs, translated.
    static ReadBack readsBack(const QString &archive, const QString &folder, const PxTestItem *meant,
                              const QString &meantFolder, QString *why = nullptr);

    // Makes the widgets of a question's deferred answers; nothing when there are none.
    static void buildAnswers(PxAbstractQuestion *question);

    static int toInt(const QString &text);
    static bool toFlag(const QString &text);
    // Deletes a test with its questions and their answers.
    static void deleteTest(PxTestItem *test);

private:
    // The tree of a test's "test.xml" from device, as read() takes it: Ok, or why not.
    static Status parse(QIODevice *device, QDomDocument *doc, QString *why);
    static QDomElement testElementOf(const QDomDocument &doc);
    static void readSettings(const QDomElement &testElement, PxTestItem *test);
    // What differs between meant and the test element read back, for the user; empty when nothing.
    static QString differenceFrom(const PxTestItem *meant, const QDomElement &testElement, const QString &folder,
                                  const QString &meantFolder);
    static PxAbstractQuestion *buildQuestion(const QDomElement &element, const QString &folder,
                                             const QString &mediaFolder);
    static PxAbstractQuestion *createQuestion(int type);
    static PxAnswerRecord readAnswer(const QDomElement &element, const QDomElement &questionElement,
                                     PxAbstractQuestion *question, const QString &folder,
                                     const QString &mediaFolder);
    static QString mediaPath(const QString &name, const QString &folder, const QString &mediaFolder);
};
