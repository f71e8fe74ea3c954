#pragma once

#include <QHash>
#include <QSharedPointer>
#include <QTextEdit>
#include <functional>

#include "pxtextmarkup.h"

// A text box that holds no more characters than the room its owner gives it: of plain
// text, or of markup for a formatted text. What is typed, pasted, dropped or composed beyond the room is
// not taken (a paste or drop is cut to the room), and refused() tells the owner
// once per event loop round, so the user can be told why. The undo history
// holds only what was taken.
class PxTextPictures;

// A test's text it is given to show is drawn formatted when the test marks it so; the
// pictures and style sheets it names come only from the test's folder, through the
// picture reader. A formatted text is edited as rich text: what is typed or pasted goes
// into it as plain characters, Ctrl+B makes the selection bold or not, and the markup
// kept is the one read with only the texts the edit touched written again, so whatever
// was not touched (style sheets, classes, tables, pictures) stays as it was written.
class PxLimitedTextEdit : public QTextEdit
{
    Q_OBJECT
public:
    // The characters the box may hold at the moment, asked at every insertion.
    using Room = std::function<int()>;

    explicit PxLimitedTextEdit(QWidget *parent = nullptr);
    void setRoom(Room room);
    // The test's folder, asked when a picture is first drawn; without one, only pictures
    // held in the text itself (data: addresses) are drawn.
    void setPictureFolder(std::function<QString()> folder);
    // Shows a test's text, formatted or as written, as not modified.
    void showTestText(const QString &text, bool formatted);
    // What the box holds as a plain text; the pictures of a formatted text shown, which a
    // plain text can't hold, are left out.
    QString plainText() const;
    // Whether the text shown is a formatted one: it stays so, however it is edited.
    bool showsFormatted() const { return m_showsFormatted; }
    // The text as the test keeps it: the markup of a formatted text, else the plain text.
    QString testText() const;
    // False while the text is as showTestText() left it, however it came to be so.
    bool changedSinceShown() const;
    // What the teacher is told when takenBack() is emitted, in their language.
    static QString takenBackNote();

signals:
    void refused();
    // An edit of a formatted text that no markup would save as shown was taken back; told
    // once per event loop round.
    void takenBack();
    // A paste or drop that would make the text more than any text is laid out with
    // (PxTextGate) was not taken; told once per event loop round, with PxTextGate::refusal().
    void tooLargeToShow();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    // The address of a link shows the moment the pointer is over it, as written.
    void mouseMoveEvent(QMouseEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    // Every resource a text names comes through the test's pictures, never from Qt's own
    // loader, which would read any file or address.
    QVariant loadResource(int type, const QUrl &name) override;

private:
    static bool typesText(const QKeyEvent *event);
    // Shows the address of the link at pos (of the viewport) as the tool tip; false where
    // there is none.
    bool showLinkTip(const QPoint &pos, const QPoint &globalPos);
    // Ctrl+B on a formatted text: the selection bold, or no longer bold, when the room holds it.
    void toggleBold();
    // A style sheet the text links, read once for the text shown.
    QString styleSheet(const QUrl &name);
    // The characters the room counts: of the markup for a formatted text.
    int length() const;
    QString markup() const;
    // Characters that may still be inserted in place of the selection.
    int roomForInsertion() const;
    void refuse();
    // Emits signal once in the next event loop round, however often asked before it.
    void tell(bool *pending, void (PxLimitedTextEdit::*signal)());
    // What another way in (a change the edit was given, an undo after the room
    // shrank) brought beyond the room goes again.
    void noteChange(int position, int removed, int added);
    void keepWithin();
    void keepFaithful();
    void showStored();
    void markupTakenBack();

    Room m_room;
    std::function<QString()> m_folder;
    QSharedPointer<PxTextPictures> m_pictures;
    QString m_shownHtml;
    mutable PxTextMarkup m_markup;
    QHash<QUrl, QString> m_sheets;
    bool m_showing = false;
    bool m_takingBack = false;
    bool m_showsFormatted = false;
    int m_changeFrom = 0;
    int m_changeEnd = 0;
    bool m_trimming = false;
    bool m_tooLargePending = false;
    bool m_refusalPending = false;
    bool m_keepingFaithful = false;
    bool m_takenBackPending = false;
    bool m_linkShown = false; // the tool tip shown is a link's address
};
