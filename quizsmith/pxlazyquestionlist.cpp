#include "pxlazyquestionlist.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include "pxabstractquestion.h"
#include "pxlayoutitems.h"
#include "pxscrollintoview.h"

PxLazyQuestionList::PxLazyQuestionList(QScrollArea *area, QBoxLayout *layout, QObject *parent)
    : QObject(parent)
    , m_area(area)
    , m_layout(layout)
    , m_scroller(new PxScrollIntoView(area))
{
    QScrollBar *bar = area->verticalScrollBar();
    connect(bar, &QScrollBar::valueChanged, this, &PxLazyQuestionList::placeInView);
    connect(bar, &QScrollBar::rangeChanged, this, &PxLazyQuestionList::placeInView);
}

void PxLazyQuestionList::fill(const QList<PxAbstractQuestion *> &questions, PxAbstractQuestion *inView)
{
    if (inView)
        m_placed.insert(inView);
    // Showing a card in a shown list lays the whole list out again: the list is
    // hidden while it is filled and laid out once when shown.
    QWidget *list = m_layout->parentWidget();
    list->hide();
    const int placeholder = questions.isEmpty() ? 0 : placeholderHeight(questions.first());
    empty();
    for (PxAbstractQuestion *question : questions) {
        m_questions.append(question);
        if (m_questions.size() <= CardsAtOnce || m_placed.contains(question))
            place(m_layout->count(), question);
        else
            m_layout->addItem(new QSpacerItem(0, placeholder, QSizePolicy::Minimum, QSizePolicy::Fixed));
    }
    m_layout->addItem(new QSpacerItem(20, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
    m_retries = 0;
    list->show();
    // The scroll area sizes the list on a layout request, and the list posts one
    // only while the area's viewport is shown: filled while its page is hidden,
    // the list would keep its old height when the page comes back at its old size.
    QCoreApplication::postEvent(m_area, new QEvent(QEvent::LayoutRequest));
    if (inView)
        m_scroller->bring(inView);
}

void PxLazyQuestionList::forget()
{
    m_placed.clear();
}

void PxLazyQuestionList::placeInView()
{
    if (!m_layout->parentWidget()->isVisible())
        return; // laid out when shown
    const int shown = m_area->verticalScrollBar()->value();
    const int page = m_area->viewport()->height();
    const int top = shown - page;
    const int bottom = shown + 2 * page;
    for (int i = 0; i < m_questions.size() && i < m_layout->count(); ++i) {
        QLayoutItem *item = m_layout->itemAt(i);
        if (const QWidget *card = item->widget()) {
            if (card->height() > 0)
                m_cardHeight = card->height();
            continue;
        }
        if (!item->spacerItem())
            continue;
        const QRect area = item->geometry();
        // A placeholder keeps its height once the list is laid out at its size: until
        // then its place is not known yet.
        if (area.height() != item->sizeHint().height()) {
            placeWhenLaidOut();
            return;
        }
        if (area.bottom() < top)
            continue;
        if (area.top() > bottom)
            break;
        if (PxAbstractQuestion *question = m_questions.at(i)) {
            delete m_layout->takeAt(i);
            place(i, question);
        }
    }
    m_retries = 0;
}

// Layouts settle within a few rounds of the event loop; a list that does not is left
// to the next scroll or resize.
void PxLazyQuestionList::placeWhenLaidOut()
{
    if (m_retryPending || m_retries >= MaxRetries)
        return;
    m_retryPending = true;
    ++m_retries;
    QTimer::singleShot(0, this, [this] {
        m_retryPending = false;
        placeInView();
    });
}

void PxLazyQuestionList::empty()
{
    m_questions.clear();
    PxLayoutItems::detachAll(m_layout);
}

void PxLazyQuestionList::place(int index, PxAbstractQuestion *question)
{
    m_layout->insertWidget(index, question);
    question->show();
    m_placed.insert(question);
}

int PxLazyQuestionList::placeholderHeight(const PxAbstractQuestion *anyCard) const
{
    return m_cardHeight > 0 ? m_cardHeight : anyCard->minimumHeight();
}
