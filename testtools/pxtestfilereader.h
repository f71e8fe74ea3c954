#pragma once

#include <QDomElement>
#include <QString>
#include "pxanswerrecord.h"
#include "pxtestlimits.h"
#include "pxtesttoolslib_export.h"

class PxAbstractQuestion;
class PxTestItem;
class PxTestPlayerWidget3000;

// Reads an unpacked test's "test.xml" into a test item and the player's pages: one
// question widget with its answers as records and one page place per "Question"; a
// page and its answer widgets are built when the learner first reaches it.
class PXTESTTOOLSLIB_EXPORT PxTestFileReader
{
public:
    // Refused: the test is beyond the test limits (refusal() says which).
    enum Outcome { Read, NoTest, Refused, UnknownObject, NotATest };

    PxTestFileReader(PxTestPlayerWidget3000 *player, PxTestItem *testItem);

    Outcome read(const QString &folder);
    PxTestLimits::Refusal refusal() const { return m_refusal; }

    // folder + "/" + name when name is a bare file name of a file in folder;
    // empty for anything else (empty names, paths, "..", missing files).
    static QString mediaPath(const QString &folder, const QString &name);
    // Decimal integer of an attribute text; anything else reads as 0.
    static int toInt(const QString &text);

private:
    void readSettings(const QDomElement &test);
    void readQuestion(const QDomElement &element, int pageIndex);
    PxAbstractQuestion *createQuestion(int type) const;
    PxAnswerRecord readAnswer(int type, PxAbstractQuestion *question, const QDomElement &questionElement,
                              const QDomElement &answerElement) const;

    PxTestPlayerWidget3000 *m_player;
    PxTestItem *m_test;
    QString m_folder;
    PxTestLimits::Refusal m_refusal;
};
