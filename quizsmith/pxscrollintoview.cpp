#include "pxscrollintoview.h"

#include <QEvent>
#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>

PxScrollIntoView::PxScrollIntoView(QScrollArea *area)
    : QObject(area)
    , m_area(area)
{
    area->widget()->installEventFilter(this);
    // The scroll bar learns the content's new height after the content has it.
    connect(area->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { tryNow(); });
}

void PxScrollIntoView::bring(QWidget *widget)
{
    m_widget = widget;
    tryNow();
}

bool PxScrollIntoView::eventFilter(QObject *, QEvent *event)
{
    // The content's layout has handled these before its filters see them.
    if (m_widget && (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Resize
                     || event->type() == QEvent::Show))
        tryNow();
    return false;
}

// Whether the widget stands where the layout puts it, inside a content the
// area has grown to hold the whole list and can scroll over.
bool PxScrollIntoView::laidOut() const
{
    QWidget *content = m_area->widget();
    if (!content->isVisible() || !m_widget->isVisible() || !content->isAncestorOf(m_widget))
        return false;
    if (QLayout *layout = content->layout())
        layout->activate();
    return content->height() >= content->minimumSizeHint().height()
            && m_area->verticalScrollBar()->maximum() >= content->height() - m_area->viewport()->height()
            && content->rect().contains(QRect(m_widget->mapTo(content, QPoint()), m_widget->size()));
}

void PxScrollIntoView::tryNow()
{
    if (!m_widget || !laidOut())
        return;
    QWidget *widget = m_widget;
    m_widget = nullptr; // before scrolling, which may lay the list out again
    // A little room above or below it, never more than the view has to spare.
    const int below = qMax(0, m_area->viewport()->height() - widget->height()) / 2;
    m_area->ensureWidgetVisible(widget, 0, qMin(below, 10));
}
