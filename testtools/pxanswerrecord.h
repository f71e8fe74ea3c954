#pragma once

#include <QString>

// One answer as a test file stores it. A question read from a file keeps its answers
// as records until it is first shown, so a large test opens without building an
// answer widget for every answer of every question.
struct PxAnswerRecord
{
    int number = 0;
    QString text;
    QString picturePath;
    QString objectPath;
    bool checked = false; // the correct answer of a single-choice or yes/no question
    int scoreValue = 0;   // a multiple-choice answer's score
    int digit = 0;        // a number answer's value
};
