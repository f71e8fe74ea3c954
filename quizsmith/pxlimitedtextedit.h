#pragma once

#include <QTextEdit>
#include <functional>

// A text box that holds no more characters of plain text than the room its
// owner gives it. What is typed, pasted, dropped or composed beyond the room is
// not taken (a paste or drop is cut to the room), and refused() tells the owner
// once per event loop round, so the user can be told why. The undo history
// holds only what was taken.
class PxLimitedTextEdit : public QTextEdit
{
    Q_OBJECT
public:
    // The characters the box may hold at the moment, asked at every insertion.
    using Room = std::function<int()>;

    explicit PxLimitedTextEdit(QWidget *parent = nullptr);
    void setRoom(Room room);

signals:
    void refused();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;
    void inputMethodEvent(QInputMethodEvent *event) override;

private:
    static bool typesText(const QKeyEvent *event);
    int length() const;
    // Characters that may still be inserted in place of the selection.
    int roomForInsertion() const;
    void refuse();
    // What another way in (a change the edit was given, an undo after the room
    // shrank) brought beyond the room goes again.
    void noteChange(int position, int removed, int added);
    void keepWithin();

    Room m_room;
    int m_changeFrom = 0;
    int m_changeEnd = 0;
    bool m_trimming = false;
    bool m_refusalPending = false;
};
