#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The values of a test as the test-authoring program lets a teacher type them: its
// line edits and spin boxes take their lengths and ranges from here. Every reader of
// a test file reads a value beyond them as the nearest one the program allows, so a
// test reads and scores the same in the authoring program, its preview, the test
// player and an exported package (whose player takes them from "limits.js", written
// from these at export).
namespace PxTestValues {

// Whole numbers from min to max.
struct Range
{
    int min;
    int max;

    constexpr int bound(int value) const { return value < min ? min : value > max ? max : value; }
};

constexpr Range AnswerScore{ -100, 100 };     // a multiple-choice answer's score
constexpr Range Number{ -999999, 999999 };    // a number answer's value, and the accepted number
constexpr Range QuestionScore{ 0, 100 };      // the points a question is worth
constexpr Range PassingScore{ -99, 99 };      // the points a question's answers must reach
constexpr Range Tries{ 0, 99 };               // of a test and of a question
constexpr Range Accuracy{ 0, 100 };           // percent of the maximum score a pass needs
constexpr Range TimeLimit{ 0, 36000 };        // seconds
// Characters of the text line of a single-choice, multiple-choice or text answer, so
// also of an accepted text. A yes or no answer's text is a caption, kept whole.
const int MaxAnswerText = 120;

inline QString answerText(const QString &text)
{
    return text.left(MaxAnswerText);
}

inline QStringList answerTexts(QStringList texts)
{
    for (QString &text : texts)
        text = answerText(text);
    return texts;
}

inline QList<int> bounded(QList<int> values, const Range &range)
{
    for (int &value : values)
        value = range.bound(value);
    return values;
}

} // namespace PxTestValues
