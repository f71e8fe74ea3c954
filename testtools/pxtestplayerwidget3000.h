#pragma once

#include <QString>
#include <QWidget>
#include "pxtesttoolslib_export.h"

class QStackedWidget;
class Ui_PxTestPlayerWidget3000;
class PxAbstractQuestion;
class PxTestItem;
class PxTestPlayerPageWidget;

// The body of the test player: a start page with the test's name and description,
// then one page per question, built when it first becomes the current page. Reads a
// test, moves through it, scores it and sends the result report.
class PXTESTTOOLSLIB_EXPORT PxTestPlayerWidget3000 : public QWidget
{
    Q_OBJECT
public:
    explicit PxTestPlayerWidget3000(QWidget *parent = nullptr);
    ~PxTestPlayerWidget3000() override;

    void setName(QString text);
    void setDescription(QString text);
    // A description the test file marked formatted, drawn so.
    void setFormattedDescription(const QString &text);
    void setRules(QString text);

    // Builds the test of folder + "/test.xml"; a second call replaces the first test.
    void loadTest(QString folder);
    // Scores the test, tells the learner, sends the report and removes the pages.
    void finishTest();
    // True once the learner picked an answer or typed a response on any page.
    bool anyAnswerGiven() const;
    // Posts one report; true when the service took it. A report that could not be
    // sent is told to the learner.
    bool sendResult(QString report);
    // The report text finishTest sends, for the test as scored now.
    QString buildReport() const;

    QStackedWidget *getStackedWidget() const;
    // The page at this index of the stacked widget (the n-th question's page has
    // index n), built now if nobody reached it yet; null for the start page or
    // an index out of range.
    PxTestPlayerPageWidget *questionPage(int index);
    void nextQuestion();
    void prevQuestion();
    void deletePages();

    void addObjectToQuestion(QString unused, PxAbstractQuestion *question, PxTestPlayerPageWidget *page);

    double calculateResolutionCoefficient() const;
    double calculateDpiCoefficient() const;
    double getResolutioinCoefficient() const;
    double getDpiCoefficient() const;

    // How long sendResult waits for the service; tests shorten it.
    void setSendTimeout(int milliseconds);
    int sendTimeout() const;

    PxTestItem *testItem;
    Ui_PxTestPlayerWidget3000 *ui;
    double resolutionCoefficient;
    double dpiCoefficient;

signals:
    void pageChanged();

private slots:
    void onPageChanged();

private:
    void releaseTest();
    void showMessage(const QString &text);
    void turnTo(int index);

    QString m_testFolder; // where the pictures the test's texts name come from
    int m_sendTimeout = 5000;
    bool m_placingPage = false;   // a built page takes the place of its stand-in
    bool m_removingPages = false; // pages the learner did not reach stay unbuilt
};
