/*
 * Holds a test's settings in plain public fields, with setters that store a value as given, and
 * works out its totals on demand. The constructor fills in the defaults of a new test. The passing
 * score refreshes the maximum from the question list before it applies the accuracy, so both
 * totals fit the questions present at that moment.
 */
#include "pxtestitem.h"

#include "pxabstractquestion.h"
#include "pxscoresum.h"
#include "pxtestsettings.h"

PxTestItem::PxTestItem(QWidget *parent)
    : QWidget(parent)
    , elapsedTime(0)
    , isTimeLimited(false)
    , shufling(false)
    , tries(0)
    , accuracy(0)
    , questionary(false)
    , passed(false)
    , currentScore(0)
    , maxScore(0)
    , passingScore(0)
{
    setPassed(false);
    setName(tr("New test"));
    setDescription(tr("Description"));
    setQuestionary(true);
    setEndPointAddress(defaultEndPointAddress());
    isTimeLimited = false;
    setElapsedTime(2400);
    setShufling(false);
    setTries(3);
    setAccuracy(80);
}

PxTestItem::~PxTestItem() = default;

QString PxTestItem::defaultEndPointAddress()
{
    return PxTestSettings::endPointAddress();
}

void PxTestItem::setPassed(bool on)
{
    passed = on;
}

int PxTestItem::calculateMaxScore()
{
    // A question no response can make correct would only raise the bar.
    PxScoreSum sum;
    // Null entries in the list are skipped, and an empty list gives whatever an empty sum holds.
    for (const PxAbstractQuestion *question : qAsConst(questions)) {
        if (question && question->canBeCorrect())
            sum.add(question->score);
    }
    maxScore = sum.value();
    return maxScore;
}

double PxTestItem::calculatePassingScore()
{
    calculateMaxScore();
    // Accuracy 80 and a maximum of 7 give 5.6, so a whole-number score has to reach 6.
    passingScore = double(accuracy) * double(maxScore) / 100.0;
    return passingScore;
}

void PxTestItem::addQuestion()
{
}

void PxTestItem::getTestResult()
{
}

void PxTestItem::addLabel(QString)
{
}

void PxTestItem::setShufling(bool on)
{
    shufling = on;
}

void PxTestItem::setTries(int value)
{
    // The field is 16 bits wide: a value must lie between -32768 and 32767 to arrive unchanged.
    tries = static_cast<qint16>(value);
}

void PxTestItem::setName(QString text)
{
    name = text;
}

void PxTestItem::setDescription(QString text)
{
    description = text;
    // Reset together with the text, so a plain description that follows a formatted one is not
    // drawn as markup.
    m_descriptionFormatted = false;
}

void PxTestItem::setFormattedDescription(const QString &text)
{
    description = text;
    m_descriptionFormatted = true;
}

void PxTestItem::setEndPointAddress(QString address)
{
    endPointAddress = address;
}

void PxTestItem::setQuestionary(bool on)
{
    questionary = on;
}

void PxTestItem::setElapsedTime(int seconds)
{
    elapsedTime = seconds;
}

void PxTestItem::setAccuracy(int percent)
{
    accuracy = static_cast<qint16>(percent);
}
