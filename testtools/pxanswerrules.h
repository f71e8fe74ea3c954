#pragma once

#include <QString>
#include <QtGlobal>

// The limits of an answer's values, kept here only: the answer widgets take their
// lengths and ranges from these (a line edit keeps the first characters of a text,
// a spin box clamps a number), and a reader that keeps answers as plain values
// applies the same rules, so an answer is the same whether or not its widget was
// ever built.
namespace PxAnswerRules {

const int MaxTextLength = 120;   // the text line of a single-choice, multiple-choice or text answer
const int MinScore = -100;       // a multiple-choice answer's score
const int MaxScore = 100;
const int MinNumber = -999999;   // a number answer's value
const int MaxNumber = 999999;

// As QLineEdit::setText with the answers' maximum length.
inline QString text(const QString &value)
{
    return value.left(MaxTextLength);
}

inline int score(int value)
{
    return qBound(MinScore, value, MaxScore);
}

inline int number(int value)
{
    return qBound(MinNumber, value, MaxNumber);
}

} // namespace PxAnswerRules
