#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>

class QBoxLayout;
class QScrollArea;
class PxAbstractQuestion;
class PxScrollIntoView;

// Fills the authoring window's question list. A question's card is laid out only
// when it comes near the visible part of the list; until then a placeholder of a
// card's height keeps its place, so a test of hundreds of questions opens without
// polishing and laying out every card. A card once laid out stays in the list.
class PxLazyQuestionList : public QObject
{
    Q_OBJECT
public:
    PxLazyQuestionList(QScrollArea *area, QBoxLayout *layout, QObject *parent = nullptr);

    // Refills the list with these cards in this order; inView, when given, is laid
    // out whatever its place and the list scrolls to it.
    void fill(const QList<PxAbstractQuestion *> &questions, PxAbstractQuestion *inView = nullptr);
    // Forgets which cards were laid out: the test they belonged to is gone.
    void forget();

    // Cards laid out at once, whatever the scroll position: more than a screen holds.
    static const int CardsAtOnce = 12;

public slots:
    // Lays out the cards whose placeholders are within a screen of the visible part.
    void placeInView();

private:
    void placeWhenLaidOut();
    void empty();
    void place(int index, PxAbstractQuestion *question);
    int placeholderHeight(const PxAbstractQuestion *anyCard) const;

    QScrollArea *m_area;
    QBoxLayout *m_layout;
    PxScrollIntoView *m_scroller;
    QList<QPointer<PxAbstractQuestion>> m_questions;
    QSet<const PxAbstractQuestion *> m_placed;
    int m_cardHeight = 0; // of the last card seen laid out
    bool m_retryPending = false;
    int m_retries = 0; // since the list was filled
    static const int MaxRetries = 20;
};
