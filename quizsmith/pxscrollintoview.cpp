#include "pxscrollintoview.h"

#include <QEvent>
#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

PxScrollIntoView::PxScrollIntoView(QScrollArea *area)
    : QObject(area)
    , m_area(area)
{
    area->widget()->installEventFilter(this);
    QScrollBar *bar = area->verticalScrollBar();
    // The scroll bar learns the content's new height after the content has it.
    connect(bar, &QScrollBar::rangeChanged, this, &PxScrollIntoView::listMoved);
    // The user's own scrolling (the bar, the wheel, the keys) ends the keeping.
    connect(bar, &QScrollBar::actionTriggered, this, [this] { m_kept = nullptr; });
}

void PxScrollIntoView::bring(QWidget *widget)
{
    m_kept = nullptr;
    m_widget = widget;
    tryNow();
}

bool PxScrollIntoView::eventFilter(QObject *, QEvent *event)
{
    // The content's layout has handled these before its filters see them.
    if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Resize || event->type() == QEvent::Show)
        listMoved();
    return false;
}

void PxScrollIntoView::listMoved()
{
    if (!m_widget && !m_kept)
        return;
    m_moved = true;
    tryNow();
}

// Whether the widget stands where the layout puts it, inside a content the
// area has grown to hold the whole list and can scroll over.
bool PxScrollIntoView::laidOut() const
{
    QWidget *widget = m_widget ? m_widget : m_kept;
    QWidget *content = m_area->widget();
    if (!widget || !content->isVisible() || !widget->isVisible() || !content->isAncestorOf(widget))
        return false;
    if (QLayout *layout = content->layout())
        layout->activate();
    return content->height() >= content->minimumSizeHint().height()
            && m_area->verticalScrollBar()->maximum() >= content->height() - m_area->viewport()->height()
            && content->rect().contains(QRect(widget->mapTo(content, QPoint()), widget->size()));
}

bool PxScrollIntoView::wholeInView(const QWidget *widget) const
{
    const QWidget *view = m_area->viewport();
    const QRect place(widget->mapTo(view, QPoint()), widget->size());
    return view->rect().contains(place);
}

void PxScrollIntoView::tryNow()
{
    if (!laidOut())
        return;
    if (m_widget) {
        QWidget *widget = m_widget;
        m_widget = nullptr; // before scrolling, which may lay the list out again
        m_kept = widget;
        m_rounds = 0;
        show(widget);
    } else {
        keep();
    }
    if (!m_checkPending) {
        m_checkPending = true;
        QTimer::singleShot(0, this, &PxScrollIntoView::checkSettled);
    }
}

void PxScrollIntoView::show(QWidget *widget)
{
    // A little room above or below it, never more than the view has to spare.
    const int below = qMax(0, m_area->viewport()->height() - widget->height()) / 2;
    m_area->ensureWidgetVisible(widget, 0, qMin(below, 10));
}

void PxScrollIntoView::keep()
{
    if (m_kept && !wholeInView(m_kept))
        show(m_kept);
}

// A round of the event loop without the list moving: it has settled, and the widget
// stays where it is now.
void PxScrollIntoView::checkSettled()
{
    m_checkPending = false;
    if (!m_kept)
        return;
    keep();
    if (!m_moved || ++m_rounds >= MaxRounds) {
        m_kept = nullptr;
        return;
    }
    m_moved = false;
    m_checkPending = true;
    QTimer::singleShot(0, this, &PxScrollIntoView::checkSettled);
}
