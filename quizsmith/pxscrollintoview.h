#pragma once

#include <QObject>
#include <QPointer>

class QScrollArea;
class QWidget;

// Scrolls a list to a widget just added to it. The widget has its place only
// once the list's layout has run and the list has grown to hold it, so it is
// brought into view then, whether that is at once or a few events later.
class PxScrollIntoView : public QObject
{
public:
    explicit PxScrollIntoView(QScrollArea *area);

    void bring(QWidget *widget);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void tryNow();
    bool laidOut() const;

    QScrollArea *m_area;
    QPointer<QWidget> m_widget; // waiting for its place; null once shown
};
