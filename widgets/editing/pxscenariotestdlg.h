#pragma once

#include <QString>

#include "pxabstractdialog.h"
#include "pxsimpletest.h"
#include "pxwidgetslib_export.h"

class Ui_PxScenarioTestDlg;

// Builds a simple test on three pages (test, question, answer) and writes it to
// the file named at construction when the test page is confirmed. Questions
// and answers are identified by their row, so equal wordings do not mix.
class PXWIDGETSLIB_EXPORT PxScenarioTestDlg : public PxAbstractDialog
{
    Q_OBJECT
public:
    PxScenarioTestDlg(QWidget *parent, QString fileName);
    ~PxScenarioTestDlg() override;

    void setTitle(QString title);
    // Replaces what the dialog holds with the file's test; false, changing
    // nothing, when the file cannot be read.
    bool loadTest(QString fileName);

    PxSimpleTest *test;
    PxSimpleTestQuestion currentQuestion;
    int previousType = 0;

private slots:
    void onStackChange();
    void onCreateQuestion();
    void onCreateAnswer();
    void onAddQuestion();
    void onDelQuestion();
    void onAddAnswer();
    void onDelAnswer();
    void onCreateTest();
    // False, with a message shown, when the file could not be written.
    bool createXmlTest(QString filename);
    void onBackClick();
    void onEditQuestion();
    void onEditAnswer();
    void clearForOne();
    void onUpAnswer();
    void onDownAnswer();
    void onUpQuestion();
    void onDownQuestion();
    void toBlockCorrectBox();
    void onClickOk();

private:
    enum Page { TestPage = 0, QuestionPage = 1, AnswerPage = 2 };
    enum { TypedAnswer = 2, WeightItems = 5 };

    void showMessage(const QString &text);
    void showPage(int page);
    void setOkCaption(const QString &text);
    void resetCurrentQuestion();
    void clearQuestionPage();
    void clearAnswerPage();
    // Selects the weight, adding an entry for a loaded weight the box does not offer.
    void showQuestionWeight(int weight);
    void showPassMark(int weight);

    Ui_PxScenarioTestDlg *m_ui;
    QString fileName;
    int m_editedQuestion = -1; // row being edited on the question page, -1 for a new one
    int m_editedAnswer = -1;   // row being edited on the answer page, -1 for a new one
};
