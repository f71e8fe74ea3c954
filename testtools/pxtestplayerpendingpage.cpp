#include "pxtestplayerpendingpage.h"

#include <QEvent>
#include <QLabel>
#include <QTextEdit>
#include <QVBoxLayout>
#include "pxabstractanswer.h"
#include "pxabstractquestion.h"
#include "pxanswerfactory.h"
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
    // Created without a parent, so it belongs to the caller until it is put into the stack.
    auto *page = new PxTestPlayerPageWidget(nullptr);
    page->questionType = m_type;
    if (m_type == 2 || m_type == 3 || m_type == 6)
        page->responseEdit->show();
    if (m_type == 2)
        page->takeNumbersOnly();
    // Raises the upper limit alone: the field keeps its smaller minimum height and can grow up to
    // this one.
    if (m_type == 6)
        page->responseEdit->setMaximumHeight(kEssayResponseHeight);
    // The guarded pointer reads as null once the question is deleted; the page then shows its
    // caption without any answers.
    PxAbstractQuestion *question = m_question;
    page->showCaption(m_caption, question && question->nameIsFormatted());
    if (!question)
        return page;
    QObject::connect(page, &PxTestPlayerPageWidget::userResponding, question, &PxAbstractQuestion::setResponseData);
    const QList<PxAnswerRecord> records = question->takeDeferredAnswers();
    for (const PxAnswerRecord &record : records) {
        // Answers the learner picks from sit on the page; the others only keep what
        // scoring compares with and stay with their question, never shown.
        const bool picked = PxAnswerFactory::isPicked(m_type);
        // A picked answer starts without a parent because the layout gives it one when it is
        // added; the others have the question as owner from the start.
        PxAbstractAnswer *answer = PxAnswerFactory::create(m_type, record, PxAnswerFactory::Playing,
                                                           picked ? nullptr : question);
        if (picked)
            page->answersLayout->addWidget(answer);
        // Both sorts join the list in record order, wherever their widget lives, because scoring
        // and the report go through this list.
        question->answers.append(answer);
        QObject::connect(answer, &PxAbstractAnswer::answerSelected, question, &PxAbstractQuestion::selectThisAnswer);
    }
    return page;
}
