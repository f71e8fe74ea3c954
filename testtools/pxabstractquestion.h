#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>
#include "pxanswerrecord.h"
#include "pxtesttoolslib_export.h"

class QLabel;
class QMouseEvent;
class QPaintEvent;
class PxAbstractAnswer;

// One question of a test: its text, kind label and score on screen, and the
// settings and scoring state the authoring program and the player read directly.
// The answers list only refers to the answers; the question does not own them.
class PXTESTTOOLSLIB_EXPORT PxAbstractQuestion : public QWidget
{
    Q_OBJECT
public:
    explicit PxAbstractQuestion(QWidget *parent = nullptr);
    ~PxAbstractQuestion() override;

    double calculateResolutionCoefficient() const;
    double calculateDpiCoefficient() const;

    // Read and written directly by the authoring program: order and widths are fixed.
    int number;
    QString name;
    bool shufling;
    qint16 tries;
    int type;
    QString rightNotification;
    QString wrongNotification;
    QString picturePath;
    QString objectPath;
    QStringList labels;
    QList<PxAbstractAnswer *> answers;
    bool selected;
    bool correct;
    int score;
    QString userResponse;
    int maxScore;
    int passingScore;
    int currentScore;
    bool visited;
    // The card's labels exist once it was first polished (shown or measured).
    QLabel *numberLabel;
    QLabel *textLabel;
    QLabel *typeLabel;
    QLabel *markersLabel;
    QLabel *scoreLabel;
    double resolutionCoefficient;
    double dpiCoefficient;

signals:
    void questionSelected(PxAbstractQuestion *question);

public slots:
    virtual void getQuestionResult();
    void setResponseData(QString text);
    void addLabel(QString label);
    void setShufling(bool on);
    void setTries(int value);
    void setName(QString text);
    void setType(QString text);
    void setLabels(QStringList words);
    void setNumber(int value);
    void setScore(int value);
    void setPassingScore(int value);
    void setPicturePath(QString path);
    void setObjectPath(QString path);
    virtual void selectThisAnswer(PxAbstractAnswer *answer);
    void setUserResponse(QString text);

public:
    // Whether scoring can ever mark this kind correct; a kind that cannot is left
    // out of a test's maximum score. Declared after the slots' virtuals.
    virtual bool canBeCorrect() const;

    // Answers read from a file and not yet made into widgets: a question holds either
    // these or built answers, never both. Whoever shows or edits the answers takes the
    // records and builds them first.
    void deferAnswers(const QList<PxAnswerRecord> &records);
    const QList<PxAnswerRecord> &deferredAnswers() const;
    QList<PxAnswerRecord> takeDeferredAnswers();
    // Built and deferred answers together.
    int answerCount() const;

    // The text holds markup to draw when the test file marked it so; setName gives a
    // plain one. The card takes the pictures a formatted text names from folder only.
    void setFormattedName(const QString &text);
    bool nameIsFormatted() const { return m_nameFormatted; }
    void setPictureFolder(const QString &folder);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

    // Every kind's scoring ends here: a question never shown in play is incorrect.
    void baseResultStep();

private:
    void buildCard();
    void showTexts();
    void showName();

    QList<PxAnswerRecord> m_deferredAnswers;
    QString m_typeText;
    QString m_pictureFolder;
    bool m_nameFormatted = false;
};
