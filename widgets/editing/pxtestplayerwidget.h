#pragma once

#include <QFont>
#include <QList>
#include <QString>
#include <QWidget>

#include "pxsimpletestquestion.h"

#include "pxwidgetslib_export.h"

class QStackedWidget;
class QVBoxLayout;
class PxTestPlayerQuestionWidget;
class Ui_PxTestPlayerWidget;

// Plays a simple test file: a start page with the description, then one page
// per question; finishTest() scores the answers given on the pages. A question's
// page gets its text and answer widgets when it is first made current: a page
// never reached scores as one reached and left unanswered.
class PXWIDGETSLIB_EXPORT PxTestPlayerWidget : public QWidget
{
    Q_OBJECT
public:
    explicit PxTestPlayerWidget(QWidget *parent = nullptr);
    ~PxTestPlayerWidget() override;

    double calculateResolutionCoefficient() const;
    double calculateDpiCoefficient() const;
    double getResolutioinCoefficient() const { return resolutionCoefficient; }
    double getDpiCoefficient() const { return dpiCoefficient; }

    // Replaces the pages of an earlier test; false, leaving the widget as it
    // was, when the file cannot be read.
    bool loadTest(QString fileName);
    void setDescription(QString text);
    void setRules(QString text);
    // Back to the start page alone; no test counts as loaded afterwards.
    void deletePages();
    QStackedWidget *getStackedWidget() const;
    void nextQuestion();
    void prevQuestion();
    void finishTest();

    int weight() const { return passMark; }
    int summMark() const { return score; }
    int maxMark() const { return maximum; }
    bool isPassed() const { return passed; }

signals:
    void pageChanged();

private slots:
    void onPageChanged();

private:
    QFont playerFont() const;
    PxTestPlayerQuestionWidget *createPage(const PxSimpleTestQuestion &question) const;
    void fillPage(int index);
    void fillAnswers(PxTestPlayerQuestionWidget *page, const PxSimpleTestQuestion &question, QVBoxLayout *pageLayout);
    bool scoreUnfilled(int index, int *earned) const;
    void showPage(int index);

    Ui_PxTestPlayerWidget *m_ui;
    bool passed = false;
    int passMark = 0;
    int score = 0;
    int maximum = 0;
    double resolutionCoefficient = 1.0;
    double dpiCoefficient = 1.0;
    bool m_loaded = false; // a test was read; without one nothing counts as passed
    QList<PxSimpleTestQuestion> m_questions; // of the pages after the start page, in order
    QFont m_font;
};
