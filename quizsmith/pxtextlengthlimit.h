#pragma once

#include <QObject>
#include <functional>

class QTextEdit;

// Keeps a text edit within a number of characters of plain text. What is typed,
// pasted or dropped beyond the room left is not taken (it goes in the same undo
// step as the edit that brought it), and refused() is emitted once per event
// loop round so the owner can tell the user why.
class PxTextLengthLimit : public QObject
{
    Q_OBJECT
public:
    // The characters the edit may hold at the moment, asked at every change.
    using Room = std::function<int()>;

    PxTextLengthLimit(QTextEdit *edit, Room room);

signals:
    void refused();

private:
    void noteChange(int position, int removed, int added);
    void keepWithin();

    QTextEdit *m_edit;
    Room m_room;
    int m_changeFrom = 0;
    int m_changeEnd = 0;
    bool m_trimming = false;
    bool m_refusalPending = false;
};
