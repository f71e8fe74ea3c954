#pragma once

#include <QString>
#include <QWidget>

#include "pxwidgetslib_export.h"

class QFont;
class QStackedWidget;
class PxTestPlayerQuestionWidget;
struct PxSimpleTestQuestion;
class Ui_PxTestPlayerWidget;

// Plays a simple test file: a start page with the description, then one page
// per question; finishTest() scores the answers given on the pages.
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
    PxTestPlayerQuestionWidget *createPage(const PxSimpleTestQuestion &question, const QFont &font);
    void showPage(int index);

    Ui_PxTestPlayerWidget *m_ui;
    bool passed = false;
    int passMark = 0;
    int score = 0;
    int maximum = 0;
    double resolutionCoefficient = 1.0;
    double dpiCoefficient = 1.0;
    bool m_loaded = false; // a test was read; without one nothing counts as passed
};
