#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>
#include "pxtesttoolslib_export.h"

class PxAbstractQuestion;

// One test: its settings, its questions in order and the totals of a played test.
// The questions list only refers to the questions; the test does not own them.
class PXTESTTOOLSLIB_EXPORT PxTestItem : public QWidget
{
    Q_OBJECT
public:
    explicit PxTestItem(QWidget *parent = nullptr);
    ~PxTestItem() override;

    void setPassed(bool on);
    // Sum of the scores of the questions that can be correct.
    int calculateMaxScore();
    // accuracy percent of the maximum score, unrounded.
    double calculatePassingScore();

    // The end-point address a new test starts with: the per-edition setting
    // "UserInfo/EndPointAddress" of the running program, empty when unset.
    static QString defaultEndPointAddress();

    // The description holds markup to draw when the test file marked it so; setDescription
    // gives a plain one.
    void setFormattedDescription(const QString &text);
    bool descriptionIsFormatted() const { return m_descriptionFormatted; }

    // Read and written directly by the authoring program: order and widths are fixed.
    QString name;
    QString description;
    int elapsedTime;
    bool isTimeLimited;
    QString endPointAddress;
    bool shufling;
    qint16 tries;
    qint16 accuracy;
    bool questionary;
    QStringList labels;
    QList<PxAbstractQuestion *> questions;
    bool passed;
    int currentScore;
    int maxScore;
    double passingScore;

public slots:
    void addQuestion();
    void getTestResult();
    void addLabel(QString label);
    void setShufling(bool on);
    void setTries(int value);
    void setName(QString text);
    void setDescription(QString text);
    void setEndPointAddress(QString address);
    void setQuestionary(bool on);
    void setElapsedTime(int seconds);
    void setAccuracy(int percent);

private:
    bool m_descriptionFormatted = false;
};
