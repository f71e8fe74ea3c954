#pragma once

#include <QCoreApplication>
#include <QString>
#include <QVector>
#include "pxformattedtextlib_export.h"
#include "pxtextshape.h"

class QTextCursor;
class QTextDocumentFragment;
class QTextDocument;
class PxQtModel;

// The one way a formatted text goes into a document that will be laid out: the text shape
// rule first (PxTextShape::prepare), then Qt's own reading of what the rule wrote, into a
// document of its own that nothing lays out, measured on Qt's model (PxQtModel). A text
// whose model breaks a bound is never laid out: it is shown as its words, a paragraph a
// line, within every bound, and marked shown simplified (PxTextShape::ShownAsWords). The rule
// and the bounds are the cheap first passes; then Qt's layout of what passed is tried
// (PxLayoutTrial) unless it is provably cheap, and a text whose trial fails is shown as its
// words too, in paragraphs of a bounded length, themselves tried. Whatever the passes miss
// of what Qt builds costs formatting, never a window that no longer answers.
class PXFORMATTEDTEXTLIB_EXPORT PxTextGate
{
    Q_DECLARE_TR_FUNCTIONS(PxTextGate)
public:
    // How a text from outside (a paste, a drop) goes into a text being edited.
    enum Insertion { AsFormatted, AsPlain, Refused };

    // The markup document may be given (its setHtml()): markup shaped and measured. result
    // gets the whole outcome, model what Qt built of the markup given.
    static QString prepare(QTextDocument *document, const QString &markup, PxTextShape::Result *result = nullptr,
                           PxQtModel *model = nullptr);
    // The same, read by Qt into document itself, the document that is shown, as its setHtml()
    // would: markup is read once. Its layout (where it has one) lays out nothing while the
    // text is read and measured; then the document holds what prepare() gives, or its words,
    // is not modified, and has its page size again.
    static void read(QTextDocument *document, const QString &markup, PxTextShape::Result *result = nullptr,
                     PxQtModel *model = nullptr);
    // The same for a text no document of its own shows yet (a package's captions).
    static QString shown(const QString &markup, int *simplified = nullptr);

    // Whether Qt's model of a document holds every bound a text is laid out within.
    static bool holds(const PxQtModel &model);
    // Whether cursor's document would hold every bound with fragment in place of its
    // selection: the whole document after the insertion, measured on a copy nothing lays out.
    static bool holdsInsertion(const QTextCursor &cursor, const QTextDocumentFragment &fragment);
    // How formatted (a text from outside, shaped) or else plain goes in at cursor: formatted
    // when the whole document after it holds every bound, else plain when that does, else
    // refused.
    static Insertion insertion(const QTextCursor &cursor, const QTextDocumentFragment &formatted,
                               const QTextDocumentFragment &plain);
    // What the user reads of an insertion refused, in their language.
    static QString refusal();

    // Qt's layout of a paragraph costs its lines times its runs (its letters of one script
    // in a row): 20,000 letters of two scripts in turn in paragraphs of 2,000 take it 2 s
    // at 80 pixels, 9 s at 20, as much prose 30 ms. A text of no table, at most CheapLength
    // characters, no paragraph longer than CheapParagraph and its paragraphs' runs times
    // their characters at most CheapRunWork is laid out at NarrowWidth and wider within
    // the trial's time: it is not tried (PxLayoutTrial). Any other is tried before it is
    // shown, at the width it is shown and at NarrowWidth (a column a teacher may give it
    // later), and shown as its words where either trial fails.
    static constexpr int CheapLength = 20000;
    static constexpr int CheapParagraph = 2000;
    static constexpr qint64 CheapRunWork = 1000000;
    static constexpr double NarrowWidth = 80;
    // The words of a text whose layout failed its trial: paragraphs of at most
    // MaxWordsParagraph characters, MaxWordsLength together, or else FewWordsLength.
    static constexpr int MaxWordsParagraph = 500;
    static constexpr int MaxWordsLength = 20000;
    static constexpr int FewWordsLength = 1000;

    // Whether document (model, Qt's model of it) is laid out cheaply at NarrowWidth and wider.
    static bool isCheap(const QTextDocument &document, const PxQtModel &model);
    // The runs of a paragraph: its letters of one script in a row (blanks, digits and
    // marks join the run they are in).
    static int runsOf(const QString &paragraph);
    // The widths a text shown at shown (-1: not known yet) is tried at.
    static QVector<double> trialWidths(double shown);
    // The words of plain in paragraphs of at most MaxWordsParagraph characters, length
    // characters together, as markup (wordsOf()).
    static QString boundedWordsOf(const QString &plain, int length, const QTextDocument *like = nullptr);

    // The words of a text as markup within every bound: its plain text a paragraph a line
    // (a run of empty lines one), cut where it would grow higher than any text is laid out.
    static QString wordsOf(const QString &plain, const QTextDocument *like = nullptr);

    // Texts Qt has read for the gate in this process: one for each text prepared or read,
    // and one more for each shown as its words.
    static quint64 readsMade();
    // True when document holds the text read() read into it last, as it was read: no other
    // text was set, nor anything edited, since.
    static bool holdsAsRead(const QTextDocument *document);
};
