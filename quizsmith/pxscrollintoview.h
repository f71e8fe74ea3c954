#pragma once

#include <QObject>
#include <QPointer>

class QScrollArea;
class QWidget;

// Scrolls a list to a widget just added to it. The widget has its place only
// once the list's layout has run and the list has grown to hold it, so it is
// brought into view then, whether that is at once or a few events later. Until the
// list has settled (cards laid out in their places, the scroll bar shown and the
// texts wrapped anew in the room it leaves) the widget is kept whole in view, unless
// the user scrolls the list meanwhile.
class PxScrollIntoView : public QObject
{
public:
    explicit PxScrollIntoView(QScrollArea *area);

    void bring(QWidget *widget);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void listMoved();
    void tryNow();
    bool laidOut() const;
    bool wholeInView(const QWidget *widget) const;
    void show(QWidget *widget);
    // The list moved: the widget brought is brought again where it is not whole.
    void keep();
    void checkSettled();

    QScrollArea *m_area;
    QPointer<QWidget> m_widget; // waiting for its place; null once shown
    QPointer<QWidget> m_kept;   // shown, kept in view while the list settles
    bool m_moved = false;       // since the last round of the event loop
    bool m_checkPending = false;
    int m_rounds = 0;
    // Layouts settle within a few rounds of the event loop; a list that does not is
    // left as it is.
    static const int MaxRounds = 20;
};
