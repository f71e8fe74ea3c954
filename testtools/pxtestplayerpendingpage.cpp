#include "pxtestplayerpendingpage.h"

#include <QEvent>
#include <QLabel>
#include <QTextEdit>
#include <QVBoxLayout>
#include "pxanswermultyitem.h"
#include "pxanswernumberitem.h"
#include "pxanswersingleitem.h"
#include "pxanswertextitem.h"
#include "pxansweryesnoitem.h"
#include "pxabstractquestion.h"
#include "pxtestplayerpagewidget.h"

namespace {
const int kEssayResponseHeight = 250;
}

PxTestPlayerPendingPage::PxTestPlayerPendingPage(PxAbstractQuestion *question, int type, const QString &caption,
                                                 QWidget *parent)
    : QWidget(parent)
    , m_question(question)
    , m_type(type)
    , m_caption(caption)
{
}

PxTestPlayerPendingPage::~PxTestPlayerPendingPage() = default;

bool PxTestPlayerPendingPage::event(QEvent *event)
{
    // Nothing of it is ever drawn: showing the player would otherwise polish every
    // stand-in with the window's style sheet.
    if (event->type() == QEvent::Polish)
        return true;
    return QWidget::event(event);
}

PxAbstractQuestion *PxTestPlayerPendingPage::question() const
{
    return m_question;
}

int PxTestPlayerPendingPage::questionType() const
{
    return m_type;
}

PxTestPlayerPageWidget *PxTestPlayerPendingPage::buildPage() const
{
    auto *page = new PxTestPlayerPageWidget(nullptr);
    page->questionType = m_type;
    if (m_type == 2 || m_type == 3 || m_type == 6)
        page->responseEdit->show();
    if (m_type == 6)
        page->responseEdit->setMaximumHeight(kEssayResponseHeight);
    page->captionLabel->setText(m_caption);
    PxAbstractQuestion *question = m_question;
    if (!question)
        return page;
    QObject::connect(page, &PxTestPlayerPageWidget::userResponding, question, &PxAbstractQuestion::setResponseData);
    const QList<PxAnswerRecord> records = question->takeDeferredAnswers();
    for (const PxAnswerRecord &record : records) {
        PxAbstractAnswer *answer = createAnswer(record, page);
        answer->number = record.number;
        if (!record.picturePath.isEmpty())
            answer->setPicturePath(record.picturePath);
        if (!record.objectPath.isEmpty())
            answer->setObjectPath(record.objectPath);
        answer->setPlayMode(true);
        answer->showData();
        question->answers.append(answer);
        QObject::connect(answer, &PxAbstractAnswer::answerSelected, question, &PxAbstractQuestion::selectThisAnswer);
    }
    return page;
}

// Answers the learner picks from sit on the page; the others only keep what scoring
// compares with and stay with their question, never shown.
PxAbstractAnswer *PxTestPlayerPendingPage::createAnswer(const PxAnswerRecord &record,
                                                        PxTestPlayerPageWidget *page) const
{
    switch (m_type) {
    case 0: {
        auto *answer = new PxAnswerSingleItem(nullptr);
        page->answersLayout->addWidget(answer);
        answer->setText(record.text);
        return answer;
    }
    case 1: {
        auto *answer = new PxAnswerMultyItem(nullptr);
        page->answersLayout->addWidget(answer);
        answer->setText(record.text);
        answer->setScoreValue(record.scoreValue);
        return answer;
    }
    case 2: {
        auto *answer = new PxAnswerNumberItem(m_question);
        answer->setDigit(record.digit);
        return answer;
    }
    case 3: {
        auto *answer = new PxAnswerTextItem(m_question);
        answer->setText(record.text);
        return answer;
    }
    case 5: {
        auto *answer = new PxAnswerYesNoItem(nullptr);
        page->answersLayout->addWidget(answer);
        answer->setLabel(record.text);
        return answer;
    }
    default:
        return new PxAbstractAnswer(m_question);
    }
}
