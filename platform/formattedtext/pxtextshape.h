#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <QStringView>
#include "pxformattedtextlib_export.h"

class QTextDocument;

// The one rule every stored formatted text passes before Qt lays it out: a lesson's text
// items and table cells, test launcher captions, the package export, the test tools'
// texts and the authoring program's editors. Qt's layout of a text costs twice as much
// for every table nested in a cell, grows with the square of how deep elements nest and
// of how many pictures a text holds, and never ends once a cell's padding or spacing
// passes about 30 million pixels or the text grows higher than about 16 million (its
// lengths are fixed-point numbers); a teacher's text stays far within the bounds below.
// Beyond them the text is shown simplified (deeper tables and further rows flat, deeper
// elements, further pictures and longer box lengths left out, sizes cut to their bound)
// and the caller keeps the markup it was given, so a text that is not edited is saved as
// it was read.
//
// The rule reads the markup as Qt's reader does (PxMarkupTokenizer), builds what Qt would
// build of it (which element holds which, elements closed where Qt closes them) and
// writes again only what it admitted, in one form Qt reads one way: each element by its
// lower-case name (a number for one that would not read back as itself, such as "<;>")
// with the attributes Qt uses, quoted and escaped, and closed by an end
// tag: one for the elements Qt closes at one stroke, the outermost's (those open at the end
// left open, the table and row Qt makes for a bare cell left to Qt); text
// with its entities read and '<', '>', '&' and '"' escaped; style attributes, style blocks
// and sheets written from the declarations read (PxStyleShape); nothing of a script or of
// what a style element hides. A tag without a name, which Qt makes a place for the text
// that follows, is written as it stands. What is written is written again as it is. One pass front to back,
// holding the elements open: its work (Result::steps) and memory are linear in the text's
// length.
class PXFORMATTEDTEXTLIB_EXPORT PxTextShape
{
    Q_DECLARE_TR_FUNCTIONS(PxTextShape)
public:
    // Tables inside tables: a text of 10,000 characters of tables five deep lays out in
    // about 25 ms, six deep in 45 ms, eight in 105 ms; one text nested 14 deep takes 180 ms,
    // each further level twice as long. Deeper tables are shown flat: their cells' texts
    // follow each other, a row a line.
    static constexpr int MaxTableDepth = 5;
    // Elements inside elements (blocks, lists and inline ones): lists 100 deep lay out in
    // 2 ms, 1,000 in 50 ms, 5,000 in 1.1 s. Deeper elements' tags are left out, their texts kept.
    static constexpr int MaxElementDepth = 100;
    // Pictures of one text: 100 lay out in 2 ms, 1,000 in 60 ms, 5,000 in 1.4 s, 20,000 in
    // 23 s. Further pictures are left out.
    static constexpr int MaxPictures = 200;
    // A length (padding, margin, width, height, indent, letter and word spacing, border,
    // cellpadding and cellspacing) in pixels, read as Qt reads it (a number with or
    // without px, 1e9 and +99999999 alike); an em or ex counts as the pixels of a line of
    // the largest font kept (300). A longer one is left out, so that a cell padded far beyond
    // the window still shows its words.
    static constexpr double MaxLength = 4000;
    // A font size or line height in pixels. Qt's layout never ends once a text is about
    // 16 million pixels high (60,000 lines of 500 pixels; 8 million lay out in 80 ms): a
    // long text's lines keep within LineBudget together, a text of more than 33,000
    // places a line may start (words and elements) with smaller sizes, down to MinFontBound.
    static constexpr double MaxFontSize = 200;
    static constexpr double LineBudget = 6600000;
    static constexpr double MinFontBound = 24;
    // A length or size given in percent.
    static constexpr double MaxPercent = 1000;
    // The lengths of a style sheet apply to every element of the text: together
    // (a sheet's length times the text's elements, plus every length of the elements, plus
    // the horizontal margins Qt gives a block once more from the blocks it is in) they stay
    // within this many pixels, well below the 16 million Qt's layout holds; lengths beyond
    // what is left are left out, and so are the tags of blocks whose margins, added to those
    // around them, would pass MaxLength or what is left.
    static constexpr double MaxTotalLength = 4000000;
    // Cells of the tables of one text, each table counted as its rows times its columns,
    // spans included, as Qt holds them: a table of 200 rows of one cell spanning a
    // million columns is 200 million cells to Qt. Spans are cut, and rows past the bound
    // are shown flat.
    static constexpr int MaxTableCells = 20000;
    // Paragraphs of one list: Qt's document marks every paragraph of a list anew as each
    // joins it, so a list costs Qt's reader the square of its paragraphs (2,000 items read in
    // 60 ms, 20,000 in 14 s). Further items of a list are left out, their texts kept a line
    // each; the lines of a preformatted text (or one a style keeps as lines, white-space: pre)
    // in a list that is full are written as breaks.
    static constexpr int MaxListItems = 2000;
    // Qt's reader matches every rule of a text's style sheets against every element: 2,200
    // rules over 2,200 paragraphs take it 1.6 s. The rules' selectors times the elements
    // they are matched against stay within this many; further rules are left out.
    static constexpr double MaxStyleMatches = 500000;

    enum Simplification {
        TablesFlattened = 0x1, // tables too deep or rows past MaxTableCells shown flat
        ElementsLeftOut = 0x2,
        PicturesLeftOut = 0x4,
        LengthsCut = 0x8,
        ShownAsWords = 0x10, // Qt's model of the text broke a bound: its words are shown (PxTextGate)
    };

    struct Result
    {
        QString markup;      // what Qt is given
        int simplified = 0;  // Simplification flags; 0: the text as it came
        int tables = 0;      // tables kept
        int pictures = 0;    // pictures kept
        int elements = 0;    // elements of the text as it came
        double fontBound = MaxFontSize; // the largest font size or line height kept
        int links = 0;       // <link> elements given to Qt as the sheets they name (PxLinkedSheets)
        int cells = 0;       // table cells Qt builds, rows times columns of each table
        QStringList sources; // every picture or url() address the text names, kept or left out
        QStringList imports; // the sheets its style blocks @import (given in place, PxLinkedSheets)
        qint64 steps = 0;    // the work the rule did, counted
        bool isSimplified() const { return simplified != 0; }
        // True when what Qt is given differs from the markup beyond a text's own shape:
        // the markup read is what is saved while the text is not edited.
        bool keepsRead() const { return simplified != 0 || links != 0 || !imports.isEmpty(); }
    };

    // How a document breaks its lines: within words too (as Qt's documents do unless told
    // otherwise: a line may start at every character), or between words only.
    enum LineBreaks { WithinWords, BetweenWords };
    // How document breaks its lines (within words where none is given).
    static LineBreaks breaksOf(const QTextDocument *document);
    // The text as Qt may lay it out, in a document that breaks its lines so.
    static Result shape(const QString &markup, LineBreaks breaks = WithinWords);
    // The same, markup alone.
    static QString shown(const QString &markup);
    // A style sheet (a <style> block's or a linked file's) with its lengths cut to the
    // bounds, each weighing as much as elements elements, font sizes within fontBound.
    static QString shownSheet(const QString &sheet, int elements = 1, double fontBound = MaxFontSize);
    // The text of markup as Qt may lay it out in document, as that breaks its lines: the
    // style sheets it links are given in place (PxLinkedSheets), read through document's
    // pictures where it is a PxTextDocument and left out elsewhere, and cut as its own
    // <style> blocks are. result gets the whole outcome.
    static QString prepare(QTextDocument *document, const QString &markup, Result *result = nullptr);
    // A style sheet linked from the text of document, cut as the text's own <style>
    // blocks are (the text set through prepare()).
    static QString shownLinkedSheet(const QString &sheet, const QTextDocument *document);
    // What the user reads of a simplified text, in their language.
    static QString note(int simplified);
};
