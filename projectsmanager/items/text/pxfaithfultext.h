#pragma once

#include <QCoreApplication>
#include <QObject>
#include <QString>
#include "pxprojectsmanagerlib_export.h"
#include "pxtextmarkup.h"
#include "pxtextshape.h"

class QGraphicsTextItem;
class QTextDocument;

// What a lesson's text (a text item, a table cell) stores: the teacher's markup as read,
// with only what an edit touched written again (PxTextMarkup), or, for a text that came
// from no markup (a new item's, a plain text), Qt's writing of it as the text first showed.
// A text shown simplified (PxTextShape), which its tool tip marks, is no exception: its
// edits are written into the markup read where they can be; an edit that can't is stored
// as the text shows (Qt's writing of it), checked the same way, and the text is no longer
// simplified (storedAsShown()).
// Every edit is checked as it is made: what would be stored, read back, must be the
// document shown, characters and every property of every format (PxDocumentEquality).
// An edit that can't be stored so is undone, step by step, to what the markup last
// written shows, and the teacher reads why (takenBackNote()).
// A text too large for the window (its words grow taller than any text is laid out, or its
// characters and tags together pass MaxPlaces) is never given to Qt whole: its words are
// shown, cut where they grow too tall, and the text is kept as read: whatever is done to it
// is undone, the teacher reads why (keptNote()), and it is stored as it came. So is a text
// the gate shows as its words (PxTextShape::ShownAsWords), which an edit would store as its
// words alone.
class PXPROJECTSMANAGERLIB_EXPORT PxFaithfulText : public QObject
{
    Q_OBJECT
public:
    // Characters and tags of a text Qt is given whole at most: Qt's reading of 360,000
    // line breaks takes it 220 MiB, of 300,000 empty spans 320 MiB.
    static constexpr int MaxPlaces = 400000;

    // Keeps item's text; the item owns it.
    explicit PxFaithfulText(QGraphicsTextItem *item);

    // Follows the edits of the item's document: once it has the document it keeps.
    void watch();
    // html read into the item through the text gate (PxLessonTexts::readGated), as the
    // markup stored until it is edited.
    void read(const QString &html, PxTextShape::Result *shaped);
    // The item's text, set by other means, is stored as Qt writes it now.
    void showWritten();
    // The item's text, set by other means, is stored as markup until it is edited.
    void showAs(const QString &markup);
    // The markup stored for the text as it shows now.
    QString markup();
    // Whether the text was changed since it was read or written.
    bool edited() const { return m_edited; }
    // Whether the text is shown as its words and kept as it was read, whatever is done to it.
    bool keptAsRead() const { return m_keptAsRead; }
    // What the tool tip of the text last read says of it (simplified as the gate showed it);
    // empty for a text shown as it is.
    QString note(int simplified) const;
    // The teacher is told that an edit of a text kept as read was refused, once for the
    // edits of one event, without holding the window up.
    void refuseEdit();
    // The faithful text of item; null where it has none.
    static PxFaithfulText *of(const QGraphicsTextItem *item);

    // What the teacher reads of an edit taken back.
    static QString takenBackNote();
    // What the teacher reads of an edit of a text kept as read.
    static QString keptNote();
    // The tool tip of a text kept as read: shown cut, or shown as all its words.
    static QString cutNote();
    static QString wordsNote();
    // The note of a text shown simplified once it is edited: its edits are saved in the
    // markup read, the rest as it was read (PxTextShape::note tells of it untouched).
    static QString editedNote();

signals:
    // An edit was taken back: its note is on its way to the teacher.
    void takenBack();
    // A text shown simplified is stored as it shows now: it is simplified no longer.
    void storedAsShown();
    // An edit of a text kept as read was refused: its note is on its way to the teacher.
    void editRefused();
    // An edit of a text shown simplified was kept, written into the markup read.
    void editedSimplified();

private:
    void noteChange(int position, int removed, int added);
    void keepFaithful();
    // The markup last written read again in place, the cursor kept where it was.
    void showStored();
    // markup read again in place, the cursor kept where it was.
    void readAgain(const QString &markup);
    void tellTakenBack();
    // Where html is too large for the window: its words are shown, cut where they grow too
    // tall, and true.
    bool readTooLarge(const QString &html, PxTextShape::Result *shaped);
    // Whatever was done to a text kept as read is undone.
    void keepAsRead();
    // A message box of note, named name, opened over the item's window.
    void tell(const QString &note, const QString &name);
    QTextDocument *document() const;
    PxTextMarkup::Sheets sheets() const;

    QGraphicsTextItem *m_item;
    PxTextMarkup m_markup;
    bool m_showing = false;
    bool m_keepingFaithful = false;
    bool m_edited = false;
    bool m_tellPending = false;
    bool m_watching = false;
    bool m_keptAsRead = false;
    bool m_cut = false;
    bool m_refusalPending = false;
    QString m_read; // the markup of a text kept as read, stored as it came
};
