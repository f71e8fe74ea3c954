#pragma once

#include "pxanswerrecord.h"
#include "pxtesttoolslib_export.h"

class QWidget;
class PxAbstractAnswer;

// Makes the answer widget of a question's kind from the answer as a file stores
// it, for the authoring program and the player alike, so an answer is the same
// whichever program builds it.
class PXTESTTOOLSLIB_EXPORT PxAnswerFactory
{
public:
    enum Use { Editing, Playing };

    // type is the question's kind; a kind without answers of its own gives a plain
    // answer keeping the number and media. A record's checked flag marks the right
    // answer, which only the authoring program shows: in play nothing starts ticked.
    static PxAbstractAnswer *create(int type, const PxAnswerRecord &record, Use use, QWidget *parent = nullptr);

    // Whether the learner picks among this kind's answers on the page (single,
    // multiple, yes/no); the others' answers only keep what scoring compares with.
    static bool isPicked(int type);
};
