#pragma once

#include <QString>
#include <QTextCharFormat>
#include <QUrl>
#include <QVector>
#include <functional>

#include "pxmarkuptokens.h"
#include "pxformattedtextlib_export.h"

class QTextDocument;

// The markup of a formatted text as the teacher's test holds it, kept through edits of
// the document shown from it: an edit rewrites only the texts it touched, compactly, and
// every other character of the markup (style sheets, classes, tables, pictures, comments)
// stays as it was. The texts of the markup are found in the document by reading it once
// more with a mark at each end of each of them (characters the text itself does not
// hold), so the places are Qt's own. Every way of writing an edit is read back and kept
// only where it shows as the document does (PxDocumentEquality): the texts around the
// change, then more of them, then the whole text by Qt's own writer, its style sheets
// and links kept at its head. A text shown simplified keeps its markup as read while an
// edit can be written so; where it can't, it is stored as it shows (Qt's writing of what
// it shows, else its words) and is no longer simplified. Where no way shows the document,
// the markup stays as last written and faithful() says so. Each edit costs a few readings of the markup: linear in its length.
class PXFORMATTEDTEXTLIB_EXPORT PxTextMarkup
{
public:
    // The contents of a style sheet a text links, by the address it names it by.
    using Sheets = std::function<QString(const QUrl &)>;

    // Starts over from markup as read.
    void setSource(const QString &markup, Sheets sheets);
    // Starts over from a text that came from no markup (typed into a new text, plain text):
    // document as Qt writes it (the last way of writing an edit) is its markup. False when
    // that markup does not show as document does.
    bool setWritten(const QTextDocument *document, Sheets sheets);
    // What Qt is given to show the text: its linked style sheets in place as style elements
    // (PxLinkedSheets), which Qt's reader does not read from a link.
    QString shown() const { return composed(false); }
    // The document as shown from shown(), before any change; simplified when the shape
    // rule showed it simplified.
    void shownAs(const QTextDocument *document, bool simplified);
    // Notes a change of the document shown: at position, removed characters gave way to added.
    void noteChange(int position, int removed, int added);
    // The markup of document, shown from shown() and changed only as noted since.
    // Where no way of writing it shows as document does, the markup last written.
    QString markup(const QTextDocument *document);
    // Whether the markup last returned shows as the document it was asked for.
    bool faithful() const { return m_faithful; }
    // Whether the document is still shown simplified from the markup: false once an edit
    // had the whole text stored as it shows.
    bool simplified() const { return m_simplified; }
    // Keeps the markup faithful to document as an editor does after each edit: where no way
    // writes the edit as document shows it, the edit is undone, step by step through undo
    // (the editor's own, which keeps its cursor), until the markup last written shows the
    // document again. True when anything was undone; faithful() then tells whether the
    // steps there were reached it, else the editor shows the markup again.
    bool undoUntilFaithful(const QTextDocument *document, const std::function<void()> &undo);
    // The change last written was taken back from document, whole or in part: the markup is
    // again the one before it, with what still differs written again. False when there
    // was no change written.
    bool takeBack(const QTextDocument *document);

private:
    struct Run
    {
        int token = 0;      // the text token
        int from = 0;       // of the markup, its white space at the ends left out
        int to = 0;
        int start = -1;     // of the document, -1 when it shows nowhere
        int end = -1;
        QTextCharFormat format;
    };

    QString composed(bool marked) const;
    // The change written the first way whose markup shows as document does, Qt's writing of
    // the whole text among the ways where whole; false when none does.
    // wroteWhole tells whether that was the whole text written again.
    bool faithfulWriting(const QTextDocument *document, const QString &raw, bool whole, QString *next,
                         bool *wroteWhole = nullptr);
    // Whether markup, read as the text shown is, shows as document.
    bool showsAs(const QString &markup, const QTextDocument *document) const;
    // The next way of writing the change in order, or empty where way can't write it;
    // false when there is no further way.
    bool written(int way, const QTextDocument *document, const QString &raw, int first, int last,
                 QString *markup) const;
    // The one run around the change, written with the white space at its token's ends.
    QString extendedRewritten(const QTextDocument *document, const QString &raw) const;
    QString splitRewritten(const QTextDocument *document, const QString &raw, int first, int last) const;
    // Picks the marks: characters neither the markup nor the document shown holds.
    bool chooseMarks(const QString &plain);
    // Where the document changed since the markup was last written: m_dirtyFrom and m_dirtyTo.
    void findChange(const QString &raw);
    // Finds the runs in the document made of the markup; false when its characters are
    // not those of plain (the raw text of the document shown), read as like is set up to.
    bool place(const QString &plain, const QTextDocument *like);
    // The first and last runs around the change; false when the change lies outside them.
    bool touched(int *first, int *last) const;
    // The runs from first to last written again; where alone, one run of them alone when
    // the change lies within it and leaves its format.
    QString rewritten(const QTextDocument *document, const QString &raw, int first, int last, bool alone,
                      bool *done) const;
    QString spanRewritten(const QTextDocument *document, const QString &raw, int first, int last, bool *done) const;
    struct Split
    {
        QString close;      // the elements a paragraph break ends, innermost first
        QString open;       // the same opened again, outermost first
        QString openEmpty;  // the same for a paragraph left empty, which Qt's reader would drop
        // In a paragraph of no element of its own (text right in the body or a cell): each
        // paragraph after the first is begun by an empty div of its direction and line
        // height, close and open being the inline elements around.
        bool wraps = false;
    };
    // The document's characters from start to end, written where the characters around have
    // format context; a paragraph break as split gives it. ok is cleared where that can't be.
    static QString contentMarkup(const QTextDocument *document, int start, int end, const QTextCharFormat &context,
                                 const Split &split, bool *ok);
    // keepSheets: the style sheets and links of the markup stay at its head.
    QString wholeRewrite(const QTextDocument *document, bool keepSheets = true) const;

    // What the markup was before the change last written.
    struct Before
    {
        QString source;
        PxMarkupTokens tokens{QString()};
        QVector<Run> runs;
        bool placed = false;
        QString shownText;
        bool simplified = false;
    };

    void restore(const Before &state);

    QString m_source;
    Sheets m_sheets;
    Before m_before;
    // The marks placed around the texts; zero where no free ones were found.
    ushort m_startMark = 0;
    ushort m_endMark = 0;
    ushort m_firstDigit = 0;
    bool m_simplified = false;
    bool m_faithful = true;
    // The change last written took more markup than characters, its formats unchanged.
    bool m_longerWritten = false;
    bool m_hasBefore = false;
    PxMarkupTokens m_tokens{QString()};
    QVector<Run> m_runs;
    bool m_placed = false;
    QString m_shownText; // raw text of the document the source shows
    // The change since the markup was last written: whether its characters changed, where
    // formats changed (in the document now), and by how many characters it grew.
    bool m_dirty = false;
    bool m_textChanged = false;
    bool m_formatChanged = false;
    int m_formatFrom = 0;
    int m_formatTo = 0;
    int m_dirtyFrom = 0;
    int m_dirtyTo = 0;
    int m_delta = 0;
};
