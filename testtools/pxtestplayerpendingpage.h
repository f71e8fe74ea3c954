#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include "pxanswerrecord.h"
#include "pxtesttoolslib_export.h"

class PxAbstractQuestion;
class PxTestPlayerPageWidget;

// Holds a question's place among the player's pages until the learner first reaches
// it, then builds the question's page and its answers from the answer records the
// question keeps: a test of hundreds of questions opens without a page, a text view
// and a graphics view per answer for every question.
class PXTESTTOOLSLIB_EXPORT PxTestPlayerPendingPage : public QWidget
{
    Q_OBJECT
public:
    // type is the "type" the file gives the question; a question without a kind of
    // its own keeps it here only.
    PxTestPlayerPendingPage(PxAbstractQuestion *question, int type, const QString &caption,
                            QWidget *parent = nullptr);
    ~PxTestPlayerPendingPage() override;

    // The question's page, its answers placed on it or kept by the question as the
    // kind wants, the question's deferred answers built into its answer list.
    PxTestPlayerPageWidget *buildPage() const;

    PxAbstractQuestion *question() const;
    int questionType() const;

protected:
    bool event(QEvent *event) override;

private:
    QPointer<PxAbstractQuestion> m_question;
    int m_type;
    QString m_caption;
};
