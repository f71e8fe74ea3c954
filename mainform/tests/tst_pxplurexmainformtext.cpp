/*
 * Checks the main form's text commands: character styles, font, colour, alignment, inserting a
 * text file, hyperlinks and edit mode. Each test makes a text item with a known selection through
 * makeSelectedText, runs a command by number with onActionById, then reads the result from the
 * item's QTextDocument, mostly one character at a time with formatAt. DialogChain answers the
 * dialogs a command is meant to open, and DialogRecorder notes those that appear and closes the
 * unexpected ones. Both have to be set up before the command runs, since a modal dialog holds up
 * the call. The window, the current page and the file folder come from PxMainFormFixture.
 */
#include <QtTest>

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QFontComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <functional>

#include "pxdocument.h"
#include "pxfilesystemwidget.h"
#include "pxgraphicspageitem.h"
#include "pxgraphicsscene.h"
#include "pxgraphicstableitem.h"
#include "pxgtaphicstextitem.h"
#include "pxgtaphicstextitemprivate.h"
#include "pxmainformfixture.h"
#include "pxmodaldriver.h"
#include "pxnecropolis.h"
#include "pxplurexmainform.h"
#include "pxprojectsmanager.h"
#include "pxscreenshot.h"
#include "pxtestworkdir.h"
#include "pxutils.h"

// Lets a QTextCharFormat be stored in a QVariant, which addColumn and QFETCH need for the format
// columns of characterStyles.
Q_DECLARE_METATYPE(QTextCharFormat)

namespace {

using Fill = std::function<void(QWidget *)>;

// Answers modal dialogs one after another with the modal driver: each step
// waits for a dialog of its class, lets fill set it up and clicks the button.
class DialogChain
{
public:
    // An empty fill is allowed and leaves the dialog as it opened; the button is clicked all the
    // same.
    struct Step {
        QString className;
        QString button;
        Fill fill;
    };

    explicit DialogChain(const QList<Step> &steps)
        : m_steps(steps)
    {
        // The first step is armed in the constructor, so the chain is ready as soon as it exists.
        // With no steps nothing is armed and done() is true at once.
        armNext();
    }
    // A dialog still open after a failed or incomplete chain would otherwise stay modal over the
    // tests that follow.
    ~DialogChain() { PxModalDriver::closeAllModals(); }

    // True once every step has met its dialog and the driver has not run out of time. Tests ask
    // after the command has returned.
    bool done() const { return m_steps.isEmpty() && !m_driver.timedOut(); }
    QStringList seen; // class names of the dialogs answered, in order

private:
    // Steps are armed one at a time. The queued call at the end of the action has m_driver as its
    // context, so it is dropped if the chain is destroyed first; otherwise the next running event
    // loop, such as the next dialog's own, carries it out.
    void armNext()
    {
        if (m_steps.isEmpty())
            return;
        // Copied, not referenced, because the action below removes the step from m_steps and still
        // uses its fill and button.
        const Step step = m_steps.first();
        m_driver.onDialog(step.className, [this, step](QWidget *dialog) {
            seen << QString::fromLatin1(dialog->metaObject()->className());
            // Removed before fill and the click, so the step counts as answered even if a check
            // inside fill fails. Such a check returns from fill alone, and the button is still
            // clicked, which lets the command end.
            m_steps.removeFirst();
            if (step.fill)
                step.fill(dialog);
            // Taken after fill, so the picture shows the dialog as it is about to be answered.
            pxSaveScreenshot(dialog, QStringLiteral("text-") + step.className);
            if (QAbstractButton *button = PxModalDriver::findButton(dialog, step.button))
                button->click();
            // Armed again once this action has returned: arming replaces it.
            QMetaObject::invokeMethod(&m_driver, [this] { armNext(); }, Qt::QueuedConnection);
        });
    }

    QList<Step> m_steps;
    PxModalDriver m_driver;
};

// Records every dialog that is shown and closes at once each one whose class is
// not expected, so a command that should show nothing is caught without
// waiting on a time-out.
class DialogRecorder : public QObject
{
public:
    explicit DialogRecorder(const QStringList &expected = {})
        : m_expected(expected)
    {
        // A filter on the application object sees events before their receivers do, which catches
        // dialogs the test holds no pointer to.
        qApp->installEventFilter(this);
    }
    ~DialogRecorder() override { qApp->removeEventFilter(this); }
    // Class names in the order the dialogs appeared, expected ones included, so tests can compare
    // the number as well as the names.
    QStringList shown;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto *dialog = qobject_cast<QDialog *>(watched)) {
                const QString name = QString::fromLatin1(dialog->metaObject()->className());
                shown << name;
                // Closing waits for the event loop, because the dialog is only just being shown
                // and its exec() may not be running yet. With the dialog as context the call
                // lapses if the dialog is deleted first. The result 0 is QDialog::Rejected.
                if (!m_expected.contains(name))
                    QTimer::singleShot(0, dialog, [dialog] { dialog->done(0); });
            }
        }
        // Nothing is swallowed: the dialog still gets its show event, and an expected one is left
        // to DialogChain.
        return false;
    }

private:
    QStringList m_expected;
};

// If preset is given, it receives the address the dialog offered before it is overwritten. The
// pointer is used when the dialog opens, so the string has to live until the command has returned.
Fill typeUrl(const QString &url, QString *preset = nullptr)
{
    return [url, preset](QWidget *dialog) {
        auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("lineEdit"));
        QVERIFY(edit);
        if (preset)
            *preset = edit->text();
        edit->setText(url);
    };
}

// Picks the row of the file dialog's browser whose title is name.
Fill pickFile(const QString &name)
{
    return [name](QWidget *dialog) {
        auto *browser = dialog->findChild<PxFilesystemWidget *>();
        QVERIFY(browser);
        // An exact match keeps a.txt from also finding a name that merely contains it, and
        // anything but one row fails the check.
        const QList<QListWidgetItem *> found = browser->findItems(name, Qt::MatchExactly);
        QVERIFY2(found.size() == 1, qPrintable(name));
        browser->setCurrentItem(found.first());
    };
}

// Gives the format of the character at position. QTextCursor::charFormat() describes the character
// before the cursor, hence the step of one: for position 4 in the sample the cursor goes to 5 and
// reads the "t" of "two".
QTextCharFormat formatAt(QTextDocument *document, int position)
{
    QTextCursor cursor(document);
    cursor.setPosition(position + 1);
    return cursor.charFormat();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // A short write counts as failure too. The file is flushed and closed when it goes out of
    // scope, so it is complete once the function has returned.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Positions run from 0 to 12: "one" at 0 to 2, "two" at 4 to 6, "three" at 8 to 12, with spaces at
// 3 and 7.
const QString Sample = QStringLiteral("one two three");
// The selection is half open: it covers 4, 5 and 6, and SelEnd is the space after the word. The
// loops over it rely on this.
const int SelStart = 4; // "two"
const int SelEnd = 7;

} // namespace

// QObject has to remain the first base class, as moc requires. The fixture is inherited privately
// and supplies m_form, m_page, m_files and the open and close functions.
class tst_PxPlurexMainFormText : public QObject, private PxMainFormFixture
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void characterStyles_data();
    void characterStyles();
    void styleWithoutSelectionTakesWord();
    void font_data();
    void font();
    void colour_data();
    void colour();
    void alignment_data();
    void alignment();
    void nothingWithoutTextItem_data();
    void nothingWithoutTextItem();
    void dialogFirstWithoutTextItem_data();
    void dialogFirstWithoutTextItem();
    void insertTextFile_data();
    void insertTextFile();
    void insertTextFileRemembersFolder();
    void insertTextFileUnreadable_data();
    void insertTextFileUnreadable();
    void addHyperlink_data();
    void addHyperlink();
    void editHyperlinkSelection_data();
    void editHyperlinkSelection();
    void editHyperlinkAtCursor_data();
    void editHyperlinkAtCursor();
    void removeHyperlink_data();
    void removeHyperlink();
    void editText();

private:
    // A text item holding html on the current page, selected, with "two" selected
    // (or the cursor at from when to is -1).
    PxGtaphicsTextItem *makeSelectedText(const QString &html, int from = SelStart, int to = SelEnd);
    // A negative to leaves a bare cursor. With from greater than to the selection runs backwards,
    // the cursor standing at its start.
    void select(PxGtaphicsTextItem *item, int from, int to);
    // The document belongs to the inner m_textItem, not to the page item that the scene selects.
    QTextDocument *documentOf(PxGtaphicsTextItem *item) const { return item->m_textItem->document(); }
    int undoSteps() const;
};

void tst_PxPlurexMainFormText::initTestCase()
{
    QVERIFY(openWork());
}

void tst_PxPlurexMainFormText::init()
{
    // Every row gets its own window, so the selection, the undo stack and lastPath start afresh.
    QVERIFY(openWindow());
}

void tst_PxPlurexMainFormText::cleanup()
{
    closeWindow();
}

PxGtaphicsTextItem *tst_PxPlurexMainFormText::makeSelectedText(const QString &html, int from, int to)
{
    PxGtaphicsTextItem *item = m_form->projectsManager->createTextItem(m_page, html, QPointF(20, 20), QSizeF(300, 80));
    if (!item)
        return nullptr;
    // The selection is cleared first so that this item is the one selected item when the command
    // looks for its target.
    m_form->scene->clearSelection();
    item->setSelected(true);
    // Selecting the item in the scene and selecting characters in its text are separate states.
    // The commands need both, and the text cursor is placed last.
    select(item, from, to);
    return item;
}

void tst_PxPlurexMainFormText::select(PxGtaphicsTextItem *item, int from, int to)
{
    QTextCursor cursor(documentOf(item));
    cursor.setPosition(from);
    // KeepAnchor leaves the anchor at from and moves just the cursor, which turns the two
    // positions into a selection.
    if (to >= 0)
        cursor.setPosition(to, QTextCursor::KeepAnchor);
    item->m_textItem->setTextCursor(cursor);
}

int tst_PxPlurexMainFormText::undoSteps() const
{
    // Counts the page's undo commands, not the text document's own undo history.
    return m_page->undoStack->count();
}

// ---- Character styles ------------------------------------------------------

void tst_PxPlurexMainFormText::characterStyles_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QTextCharFormat>("before");
    // Holds just the properties a row cares about; the test ignores the others. The format in
    // "before" is merged into "two" ahead of the command.
    QTest::addColumn<QTextCharFormat>("expected");

    QTextCharFormat none;
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    QTextCharFormat normal;
    normal.setFontWeight(QFont::Normal);
    QTextCharFormat demiBold;
    demiBold.setFontWeight(QFont::DemiBold);
    QTextCharFormat black;
    black.setFontWeight(QFont::Black);
    QTextCharFormat italic;
    italic.setFontItalic(true);
    // Not the same as the empty format: the property is present and says false. Switching a style
    // off has to store that value, not merely drop the property.
    QTextCharFormat upright;
    upright.setFontItalic(false);
    QTextCharFormat struck;
    struck.setFontStrikeOut(true);
    QTextCharFormat unstruck;
    unstruck.setFontStrikeOut(false);
    QTextCharFormat single;
    single.setUnderlineStyle(QTextCharFormat::SingleUnderline);
    QTextCharFormat dashed;
    dashed.setUnderlineStyle(QTextCharFormat::DashUnderline);
    QTextCharFormat wavy;
    wavy.setUnderlineStyle(QTextCharFormat::WaveUnderline);
    QTextCharFormat noUnderline;
    noUnderline.setUnderlineStyle(QTextCharFormat::NoUnderline);

    QTextCharFormat everything;
    everything.setFontWeight(QFont::Bold);
    everything.setFontItalic(true);
    everything.setUnderlineStyle(QTextCharFormat::SingleUnderline);
    everything.setFontOverline(true);
    everything.setFontStrikeOut(true);
    QTextCharFormat plain;
    plain.setFontWeight(QFont::Normal);
    plain.setFontItalic(false);
    plain.setUnderlineStyle(QTextCharFormat::NoUnderline);
    plain.setFontOverline(false);
    // Still true on purpose: command 57 clears weight, italic, underline and overline but leaves
    // strike-out alone.
    plain.setFontStrikeOut(true);

    QTest::newRow("bold on plain text") << 55 << none << bold;
    QTest::newRow("bold off on bold text") << 55 << bold << normal;
    // Demi-bold and black both turn into bold. Only text of exactly bold weight is switched back
    // to normal, as in the row "bold off on bold text".
    QTest::newRow("bold on demi-bold text") << 55 << demiBold << bold;
    QTest::newRow("bold on black text") << 55 << black << bold;
    QTest::newRow("italic on") << 56 << none << italic;
    QTest::newRow("italic off") << 56 << italic << upright;
    QTest::newRow("strike-out on") << 58 << none << struck;
    QTest::newRow("strike-out off") << 58 << struck << unstruck;
    QTest::newRow("underline on") << 59 << none << single;
    QTest::newRow("underline off") << 59 << single << noUnderline;
    // An underline of another style counts as being on, so the command removes it and does not
    // turn it into a single line.
    QTest::newRow("dashed underline counts as underlined") << 59 << dashed << noUnderline;
    QTest::newRow("wavy underline counts as underlined") << 59 << wavy << noUnderline;
    QTest::newRow("plain keeps strike-out") << 57 << everything << plain;
    // The command writes the plain values even where nothing was set. Strike-out is left out of
    // this expected format, so it is not compared.
    QTest::newRow("plain on plain text") << 57 << none << [] {
        QTextCharFormat f;
        f.setFontWeight(QFont::Normal);
        f.setFontItalic(false);
        f.setUnderlineStyle(QTextCharFormat::NoUnderline);
        f.setFontOverline(false);
        return f;
    }();
}

void tst_PxPlurexMainFormText::characterStyles()
{
    QFETCH(int, id);
    QFETCH(QTextCharFormat, before);
    QFETCH(QTextCharFormat, expected);
    PxGtaphicsTextItem *item = makeSelectedText(Sample);
    QVERIFY(item);
    QTextCursor styled(documentOf(item));
    styled.setPosition(SelStart);
    styled.setPosition(SelEnd, QTextCursor::KeepAnchor);
    {
        // Given past the text's edit check, which takes back what no stored text holds
        // (a dashed or wavy underline): the commands must still read such a look right.
        const QSignalBlocker unchecked(documentOf(item));
        styled.mergeCharFormat(before);
    }
    // Read after "before" was merged, as a sample of the untouched text that must look the same
    // after the command.
    const QTextCharFormat outside = formatAt(documentOf(item), 0);
    // Counted after the item was made, so the steps from creating it do not blur the comparison.
    const int steps = undoSteps();

    // Expects no dialog: a style command that opened one would have it closed at once and its name
    // reported below.
    DialogRecorder recorder;
    m_form->onActionById(uchar(id));
    QVERIFY2(recorder.shown.isEmpty(), qPrintable(recorder.shown.join(QLatin1Char(','))));

    for (int pos = SelStart; pos < SelEnd; ++pos) {
        const QTextCharFormat format = formatAt(documentOf(item), pos);
        // Goes through the properties set in expected. A property missing from the text does not
        // pass for an explicit false.
        const QMap<int, QVariant> wanted = expected.properties();
        for (auto it = wanted.cbegin(); it != wanted.cend(); ++it)
            QCOMPARE(format.property(it.key()), it.value());
        // What the text shows, not only what the format holds.
        if (expected.hasProperty(QTextFormat::FontWeight))
            QCOMPARE(format.font().weight(), expected.fontWeight());
    }
    // Text outside the selection keeps its format; the command writes no undo step.
    QCOMPARE(formatAt(documentOf(item), 0), outside);
    // Position 8 is the "t" of "three", so text on both sides of the selection is sampled.
    QCOMPARE(formatAt(documentOf(item), SelEnd + 1), outside);
    QCOMPARE(undoSteps(), steps);
    QCOMPARE(item->m_textItem->toPlainText(), Sample);
}

void tst_PxPlurexMainFormText::styleWithoutSelectionTakesWord()
{
    // The bare cursor stands at 5, between the "t" and the "w" of "two".
    PxGtaphicsTextItem *item = makeSelectedText(Sample, 5, -1);
    QVERIFY(item);
    m_form->onActionById(55);
    for (int pos = 0; pos < Sample.size(); ++pos) {
        // True for positions 4 to 6, so the spaces on both sides and the other words have to stay
        // unbold.
        const bool inWord = pos >= SelStart && pos < SelEnd;
        QCOMPARE(formatAt(documentOf(item), pos).fontWeight() == QFont::Bold, inWord);
    }
}

// ---- Font and colour -------------------------------------------------------

void tst_PxPlurexMainFormText::font_data()
{
    QTest::addColumn<QString>("size");
    QTest::addColumn<int>("pixels");
    // Pixels are points times 96 over 72 with the fraction cut off: 8 points give 10.67 and so 10,
    // 7 points give 9.33 and so 9, while 6, 12 and 72 come out whole. An empty size means the test
    // leaves the size box alone.
    QTest::newRow("size left at 8") << QString() << 10;
    QTest::newRow("6 points") << "6" << 8;
    QTest::newRow("7 points") << "7" << 9;
    QTest::newRow("12 points") << "12" << 16;
    QTest::newRow("72 points") << "72" << 96;
}

void tst_PxPlurexMainFormText::font()
{
    QFETCH(QString, size);
    QFETCH(int, pixels);
    PxGtaphicsTextItem *item = makeSelectedText(Sample);
    QVERIFY(item);
    QString family;
    // The action fills in family by reference, and both it and the chain are used before this
    // function ends.
    DialogChain chain({{QStringLiteral("PxFontSettingsDlg"), QStringLiteral("okBtn"), [&](QWidget *dialog) {
                            auto *families = dialog->findChild<QFontComboBox *>(QStringLiteral("fontComboBox"));
                            QVERIFY(families);
                            // The last family is taken from whatever the machine has installed,
                            // and its name is read back, so no particular font needs to be
                            // present.
                            families->setCurrentIndex(families->count() - 1);
                            family = families->currentFont().family();
                            if (size.isEmpty())
                                return;
                            auto *sizes = dialog->findChild<QComboBox *>(QStringLiteral("sizeBox"));
                            QVERIFY(sizes);
                            sizes->setCurrentIndex(sizes->findText(size));
                        }}});
    m_form->onActionById(6);
    QVERIFY(chain.done());
    QVERIFY(!family.isEmpty());
    for (int pos = SelStart; pos < SelEnd; ++pos) {
        const QTextCharFormat format = formatAt(documentOf(item), pos);
        // The stored property is compared, and the pixel size is then checked on the resulting
        // QFont as well, which is what drawing uses.
        QCOMPARE(format.property(QTextFormat::FontFamily).toString(), family);
        QCOMPARE(format.intProperty(QTextFormat::FontPixelSize), pixels);
        QCOMPARE(format.font().pixelSize(), pixels);
    }
    // The first character lies outside the selection and must not pick up a size.
    QVERIFY(!formatAt(documentOf(item), 0).hasProperty(QTextFormat::FontPixelSize));
}

void tst_PxPlurexMainFormText::colour_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QColor>("set");
    QTest::addColumn<bool>("changed");
    QTest::newRow("chosen colour") << "okBtn" << QColor(200, 10, 30) << true;
    // Black is a real choice and has to be applied, although a new QColor or an untouched dialog
    // may also suggest black.
    QTest::newRow("black chosen on blue text") << "okBtn" << QColor(Qt::black) << true;
    // An invalid colour tells the test to leave the spin boxes alone. OK without a change must
    // then leave the text's formatting as it was.
    QTest::newRow("OK without touching") << "okBtn" << QColor() << false;
    // Here and in the next row the colour is set and then abandoned, so the values in the boxes
    // must not reach the text.
    QTest::newRow("cancelled") << "cancelBtn" << QColor(200, 10, 30) << false;
    QTest::newRow("closed") << "closeBtn" << QColor(200, 10, 30) << false;
}

void tst_PxPlurexMainFormText::colour()
{
    QFETCH(QString, button);
    QFETCH(QColor, set);
    QFETCH(bool, changed);
    PxGtaphicsTextItem *item = makeSelectedText(QStringLiteral("one <span style=\"color:#0000ff\">two</span> three"));
    QVERIFY(item);
    const QString html = documentOf(item)->toHtml();
    // Starts at -1, which no colour component can be, so a fill that did not run shows up in the
    // checks below.
    int shownRed = -1, shownBlue = -1;
    DialogChain chain({{QStringLiteral("PxFontColorDlg"), button, [&](QWidget *dialog) {
                            auto *r = dialog->findChild<QSpinBox *>(QStringLiteral("rSpin"));
                            auto *g = dialog->findChild<QSpinBox *>(QStringLiteral("gSpin"));
                            auto *b = dialog->findChild<QSpinBox *>(QStringLiteral("bSpin"));
                            QVERIFY(r && g && b);
                            shownRed = r->value();
                            shownBlue = b->value();
                            if (!set.isValid())
                                return;
                            r->setValue(set.red());
                            g->setValue(set.green());
                            b->setValue(set.blue());
                        }}});
    m_form->onActionById(7);
    QVERIFY(chain.done());
    // The dialog opens on the colour of the text at the cursor.
    QCOMPARE(shownRed, 0);
    // The word is #0000ff, so red shows 0 and blue 255. The cursor stands at 7, the end of the
    // selection, and the character before it is still blue.
    QCOMPARE(shownBlue, 255);
    if (!changed) {
        // Comparing the whole HTML catches a change anywhere in the text, not just in the selected
        // word.
        QCOMPARE(documentOf(item)->toHtml(), html);
        return;
    }
    for (int pos = SelStart; pos < SelEnd; ++pos) {
        const QBrush brush = formatAt(documentOf(item), pos).foreground();
        QCOMPARE(brush.style(), Qt::SolidPattern);
        QCOMPARE(brush.color(), set);
    }
    // The text around the word had no colour of its own and must not be given one.
    QCOMPARE(formatAt(documentOf(item), 0).foreground().style(), Qt::NoBrush);
}

// ---- Paragraph alignment ---------------------------------------------------

void tst_PxPlurexMainFormText::alignment_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("alignment");
    QTest::newRow("left") << 9 << 0x1;
    // The numbers are Qt::Alignment values: 0x1 is left, 0x2 right, and 0x84 is Qt::AlignCenter,
    // horizontal 0x04 together with vertical 0x80.
    QTest::newRow("centre") << 10 << 0x84;
    QTest::newRow("right") << 11 << 0x2;
}

void tst_PxPlurexMainFormText::alignment()
{
    QFETCH(int, id);
    QFETCH(int, alignment);
    // Three paragraphs, the middle one justified; the selection runs from the
    // first into the second.
    PxGtaphicsTextItem *item = makeSelectedText(
        QStringLiteral("<p>alpha</p><p align=\"justify\">beta</p><p align=\"justify\">gamma</p>"), 2, 8);
    // "alpha" takes positions 0 to 4 and "beta" 6 to 9, with a paragraph break between them, so 2
    // to 8 touches both paragraphs without covering either in full.
    QVERIFY(item);
    m_form->onActionById(uchar(id));
    QTextDocument *doc = documentOf(item);
    QCOMPARE(doc->blockCount(), 3);
    // The raw property is read because alignment() also answers left when nothing is stored, which
    // would hide a command that wrote nothing.
    QCOMPARE(doc->findBlockByNumber(0).blockFormat().intProperty(QTextFormat::BlockAlignment), alignment);
    QCOMPARE(doc->findBlockByNumber(1).blockFormat().intProperty(QTextFormat::BlockAlignment), alignment);
    // "gamma" starts at 11, beyond the selection, and has to remain justified.
    QCOMPARE(doc->findBlockByNumber(2).blockFormat().alignment(), Qt::AlignJustify);
}

// ---- Commands without a text item ------------------------------------------

void tst_PxPlurexMainFormText::nothingWithoutTextItem_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<bool>("otherItemSelected");
    // The text commands of this file except 6 and 7, which open their dialog even without a text
    // item and have a test of their own below.
    const int ids[] = {8, 9, 10, 11, 23, 24, 25, 55, 56, 57, 58, 59, 195};
    for (int id : ids) {
        QTest::addRow("%d, nothing selected", id) << id << false;
        QTest::addRow("%d, a table selected", id) << id << true;
    }
}

void tst_PxPlurexMainFormText::nothingWithoutTextItem()
{
    QFETCH(int, id);
    QFETCH(bool, otherItemSelected);
    // The text holds a link and its cursor keeps "two" selected, so a command that used this
    // leftover selection would find something to change.
    PxGtaphicsTextItem *text = makeSelectedText(QStringLiteral("one <a href=\"http://a.example/\">two</a> three"));
    QVERIFY(text);
    m_form->scene->clearSelection();
    if (otherItemSelected) {
        // A selected table makes sure the commands check the kind of the item, not just whether
        // something is selected.
        QGraphicsItem *table = m_form->projectsManager->createTableItem(m_page, 2, 2, QPointF(10, 10));
        QVERIFY(table);
        table->setSelected(true);
    }
    const QString html = documentOf(text)->toHtml();
    const QString before = m_form->lastPath;
    DialogRecorder recorder;
    m_form->onActionById(uchar(id));
    QVERIFY2(recorder.shown.isEmpty(), qPrintable(recorder.shown.join(QLatin1Char(','))));
    QCOMPARE(documentOf(text)->toHtml(), html);
    // Command 8 works with lastPath, so an early exit has to leave that alone too.
    QCOMPARE(m_form->lastPath, before);
    // Covers 195, whose effect would be edit mode and not a change in the HTML.
    QVERIFY(!text->m_textItem->m_isEditing);
}

// Font and colour ask first and only then look for the text item.
void tst_PxPlurexMainFormText::dialogFirstWithoutTextItem_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("dialog");
    QTest::newRow("font") << 6 << "PxFontSettingsDlg";
    QTest::newRow("colour") << 7 << "PxFontColorDlg";
}

void tst_PxPlurexMainFormText::dialogFirstWithoutTextItem()
{
    QFETCH(int, id);
    QFETCH(QString, dialog);
    PxGtaphicsTextItem *text = makeSelectedText(Sample);
    QVERIFY(text);
    m_form->scene->clearSelection();
    const QString html = documentOf(text)->toHtml();
    // One action serves both dialogs: the font dialog has no rSpin and is accepted as it opened,
    // while the colour dialog gets a new red value, so there is a choice that could be applied.
    DialogChain chain({{dialog, QStringLiteral("okBtn"), [](QWidget *shown) {
                            if (auto *red = shown->findChild<QSpinBox *>(QStringLiteral("rSpin")))
                                red->setValue(120);
                        }}});
    m_form->onActionById(uchar(id));
    QVERIFY(chain.done());
    QCOMPARE(documentOf(text)->toHtml(), html);
}

// ---- Inserting a text file -------------------------------------------------

void tst_PxPlurexMainFormText::insertTextFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("answer"); // button of the size question; empty: no question expected
    QTest::addColumn<QString>("inserted"); // null: nothing inserted

    const QString cyrillic = QStringLiteral("Дроби и доли");
    QTest::newRow("ascii") << QByteArray("Halves and quarters") << QString() << QStringLiteral("Halves and quarters");
    QTest::newRow("utf-8 without mark") << cyrillic.toUtf8() << QString() << cyrillic;
    QTest::newRow("utf-8 with mark") << QByteArray("\xEF\xBB\xBF") + cyrillic.toUtf8() << QString() << cyrillic;
    // The lone E9 and E8 bytes do not form valid UTF-8, so the text is read as Latin-1.
    QTest::newRow("latin-1 without mark") << QByteArray("caf\xE9 cr\xE8me") << QString() << QStringLiteral("café crème");
    // Two bytes for each UTF-16 unit, in the byte order of the machine. The FF FE mark put before
    // them stands for little-endian, so the row presumes such a machine.
    QByteArray utf16(reinterpret_cast<const char *>(cyrillic.utf16()), cyrillic.size() * 2);
    QTest::newRow("utf-16 with mark") << QByteArray("\xFF\xFE") + utf16 << QString() << cyrillic;
    const QString cafe = QStringLiteral("café");
    const QByteArray unmarked(reinterpret_cast<const char *>(cafe.utf16()), cafe.size() * 2);
    // Without a mark UTF-16 is not guessed. The E9 of "é" is followed by a zero byte, which is no
    // valid UTF-8, so the bytes are taken as Latin-1.
    QTest::newRow("utf-16 without mark reads as latin-1")
        << unmarked << QString() << QString::fromLatin1(unmarked);
    // Both kinds of line end, CR LF and LF, come out as a single line break.
    QTest::newRow("lines") << QByteArray("first\r\nsecond\nthird") << QString()
                           << QStringLiteral("first\nsecond\nthird");
    // D0 starts a two-byte UTF-8 character that never ends. The file was read whole, so this is no
    // cut, and the text falls back to Latin-1, where D0 is U+00D0.
    QTest::newRow("incomplete character at the end of a whole file")
        << QByteArray("ab\xD0") << QString() << QStringLiteral("ab\u00D0");

    // The limit is 1024 bytes, counted before decoding. A file of that size is taken whole, and
    // one byte more brings up the question.
    const QByteArray exact(1024, 'x');
    QTest::newRow("exactly 1024 bytes: no question") << exact << QString() << QString::fromLatin1(exact);
    const QByteArray over = exact + "y";
    QTest::newRow("1025 bytes, yes: first 1024") << over << "okBtn" << QString::fromLatin1(exact);
    QTest::newRow("1025 bytes, no: nothing") << over << "noBtn" << QString();
    QTest::newRow("1025 bytes, closed: nothing") << over << "closeBtn" << QString();
    // "é" takes bytes 1024 and 1025, so the cut leaves its first half at the end. That half is
    // dropped and 1023 letters remain; the text must not fall back to Latin-1 because of it.
    const QByteArray cutChar = QByteArray(1023, 'a') + QStringLiteral("é").toUtf8() + "tail";
    QTest::newRow("character cut at byte 1024") << cutChar << "okBtn" << QString(1023, QLatin1Char('a'));
    // 1021 letters and the first two-byte "Д" make 1023 bytes. Byte 1024 is the first half of the
    // second "Д" and is dropped, so one "Д" is kept.
    const QByteArray cutCyrillic = QByteArray(1021, 'a') + QStringLiteral("ДДД").toUtf8();
    QTest::newRow("utf-8 cut after a whole character")
        << cutCyrillic << "okBtn" << QString(1021, QLatin1Char('a')) + QStringLiteral("Д");
    // After 1000 letters, E9 followed by "b" is invalid UTF-8 in the middle of the text, so it
    // reads as Latin-1. All 1024 bytes count: 1000 "a", one "é" and 23 "b".
    const QByteArray latinOver = QByteArray(1000, 'a') + "\xE9" + QByteArray(100, 'b');
    QTest::newRow("latin-1, cut") << latinOver << "okBtn" << QString::fromLatin1(latinOver.left(1024));
}

void tst_PxPlurexMainFormText::insertTextFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, answer);
    QFETCH(QString, inserted);
    const QString path = m_files->filePath(QStringLiteral("notes.txt"));
    QVERIFY(writeFile(path, bytes));
    // A second file of another type, there to show that the dialog's filter leaves it out.
    QVERIFY(writeFile(m_files->filePath(QStringLiteral("other.doc")), "x"));
    PxGtaphicsTextItem *item = makeSelectedText(Sample);
    QVERIFY(item);
    m_form->lastPath = m_files->path();

    QStringList listed;
    QList<DialogChain::Step> steps{{QStringLiteral("PxOpenSaveFileDlg"), QStringLiteral("pushButton_2"),
                                    [&](QWidget *dialog) {
                                        auto *browser = dialog->findChild<PxFilesystemWidget *>();
                                        // The listing is collected before the file is picked. A
                                        // missing browser skips the loop and is reported by the
                                        // check in pickFile.
                                        for (int i = 0; browser && i < browser->count(); ++i)
                                            listed << browser->item(i)->text();
                                        pickFile(QStringLiteral("notes.txt"))(dialog);
                                    }}};
    QString question;
    if (!answer.isEmpty()) {
        // The size question is added only for rows with an answer. In the other rows a question
        // would be an unexpected second dialog and upset the count below.
        steps << DialogChain::Step{QStringLiteral("PxAcceptDlg"), answer, [&](QWidget *dialog) {
                                       for (QLabel *label : dialog->findChildren<QLabel *>())
                                           question += label->text() + QLatin1Char('|');
                                       // The question offers yes and no, so the dialog's third
                                       // button has to be hidden.
                                       QVERIFY(!PxModalDriver::findButton(dialog, QStringLiteral("cancelBtn"))
                                                    ->isVisible());
                                   }};
    }
    // Both classes are expected, so the recorder only counts them and leaves the answers to the
    // chain.
    DialogRecorder recorder({QStringLiteral("PxOpenSaveFileDlg"), QStringLiteral("PxAcceptDlg")});
    {
        DialogChain chain(steps);
        m_form->onActionById(8);
        QVERIFY(chain.done());
        QCOMPARE(chain.seen.size(), steps.size());
    }
    // Only the text files are offered.
    QCOMPARE(listed, QStringList{QStringLiteral("notes.txt")});
    QCOMPARE(recorder.shown.size(), steps.size());
    if (!answer.isEmpty()) {
        QVERIFY2(question.contains(QStringLiteral("The chosen file is too big and will not be loaded in full.")),
                 qPrintable(question));
        QVERIFY(question.contains(QStringLiteral("Information")));
    }
    // The inserted text takes the place of the selected "two". A null string marks the rows where
    // the sample must remain as it was.
    const QString expected = inserted.isNull() ? Sample : QStringLiteral("one ") + inserted + QStringLiteral(" three");
    QCOMPARE(item->m_textItem->toPlainText(), expected);
}

void tst_PxPlurexMainFormText::insertTextFileRemembersFolder()
{
    QDir(m_files->path()).mkdir(QStringLiteral("texts"));
    const QString folder = m_files->filePath(QStringLiteral("texts"));
    QVERIFY(writeFile(folder + QStringLiteral("/a.txt"), "A"));
    PxGtaphicsTextItem *item = makeSelectedText(Sample);
    QVERIFY(item);
    m_form->lastPath = folder;
    // The remembered folder is stored by edition, so the test has to read it back for the edition
    // this form runs as.
    const PxUtils::ProductTypes edition = PxUtils::getProductTypeFromNameString(m_form->productName);

    // A cancelled dialog changes nothing.
    {
        DialogChain chain({{QStringLiteral("PxOpenSaveFileDlg"), QStringLiteral("pushButton"), {}}});
        m_form->onActionById(8);
        QVERIFY(chain.done());
    }
    QCOMPARE(item->m_textItem->toPlainText(), Sample);
    // The folder is newly made for this test, so finding it in the settings now could only come
    // from the cancelled dialog.
    QVERIFY(PxUtils::getLastPathFromGlobalSettings(edition) != QDir(folder).absolutePath());

    {
        DialogChain chain({{QStringLiteral("PxOpenSaveFileDlg"), QStringLiteral("pushButton_2"),
                            pickFile(QStringLiteral("a.txt"))}});
        m_form->onActionById(8);
        QVERIFY(chain.done());
    }
    QCOMPARE(item->m_textItem->toPlainText(), QStringLiteral("one A three"));
    // After a real choice the form and the global settings must agree on the folder, given as an
    // absolute path without the file name.
    QCOMPARE(m_form->lastPath, QFileInfo(folder + QStringLiteral("/a.txt")).absolutePath());
    QCOMPARE(PxUtils::getLastPathFromGlobalSettings(edition), m_form->lastPath);
}

void tst_PxPlurexMainFormText::insertTextFileUnreadable_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("file removed after choosing") << "removed";
    QTest::newRow("a folder with a text name") << "folder";
}

void tst_PxPlurexMainFormText::insertTextFileUnreadable()
{
    QFETCH(QString, kind);
    // In the folder case a directory gets this name, so both cases look like an ordinary text file
    // in the dialog.
    const QString path = m_files->filePath(QStringLiteral("gone.txt"));
    if (kind == QLatin1String("folder")) {
        // The dialog names a folder when one is picked after a file.
        QVERIFY(QDir(m_files->path()).mkdir(QStringLiteral("gone.txt")));
        QVERIFY(writeFile(m_files->filePath(QStringLiteral("a.txt")), "A"));
    } else {
        QVERIFY(writeFile(path, "soon gone"));
    }
    PxGtaphicsTextItem *item = makeSelectedText(Sample);
    QVERIFY(item);
    m_form->lastPath = m_files->path();
    QString message;
    {
        DialogChain chain({{QStringLiteral("PxOpenSaveFileDlg"), QStringLiteral("pushButton_2"),
                            [&](QWidget *dialog) {
                                // The ordinary file is picked first and the directory second, so
                                // the directory's name reaches the command as if it were a file.
                                if (kind == QLatin1String("folder"))
                                    pickFile(QStringLiteral("a.txt"))(dialog);
                                pickFile(QStringLiteral("gone.txt"))(dialog);
                                // The file is deleted after it was picked but before the button is
                                // clicked, so the dialog still returns a path that can no longer
                                // be opened.
                                if (kind == QLatin1String("removed"))
                                    QVERIFY(QFile::remove(path));
                            }},
                           {QStringLiteral("PxQuestionDlg"), QStringLiteral("pushButton"), [&](QWidget *dialog) {
                                for (QLabel *label : dialog->findChildren<QLabel *>())
                                    message += label->text();
                            }}});
        m_form->onActionById(8);
        QVERIFY(chain.done());
    }
    // The message has to say what went wrong and name the file, and the selected text must still
    // be there afterwards.
    QVERIFY2(message.contains(QStringLiteral("can't be opened")), qPrintable(message));
    QVERIFY2(message.contains(QStringLiteral("gone.txt")), qPrintable(message));
    QCOMPARE(item->m_textItem->toPlainText(), Sample);
}

// ---- Hyperlinks ------------------------------------------------------------

void tst_PxPlurexMainFormText::addHyperlink_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("linked");
    // The address carries a query with an ampersand, which has to arrive in the link exactly as
    // typed.
    QTest::newRow("web address") << "pushButton_2" << "http://school.example/fractions?x=1&y=2" << true;
    QTest::newRow("mail address") << "pushButton_2" << "mailto:teacher@school.example" << true;
    QTest::newRow("empty address") << "pushButton_2" << "" << false;
    // The space in the host name makes the address invalid. It is dropped without a link, just
    // like an empty one.
    QTest::newRow("invalid address") << "pushButton_2" << "http://exa mple.org" << false;
    QTest::newRow("cancelled") << "pushButton" << "http://school.example/" << false;
    QTest::newRow("closed") << "closeBtn" << "http://school.example/" << false;
}

void tst_PxPlurexMainFormText::addHyperlink()
{
    QFETCH(QString, button);
    QFETCH(QString, typed);
    QFETCH(bool, linked);
    PxGtaphicsTextItem *item = makeSelectedText(Sample);
    QVERIFY(item);
    const QString html = documentOf(item)->toHtml();
    QString preset;
    DialogChain chain({{QStringLiteral("PxSelectUrlDlg"), button, typeUrl(typed, &preset)}});
    m_form->onActionById(23);
    QVERIFY(chain.done());
    // Checked in every row, since the dialog opens with this start of an address however it is
    // then answered.
    QCOMPARE(preset, QStringLiteral("http://"));
    if (!linked) {
        QCOMPARE(documentOf(item)->toHtml(), html);
        return;
    }
    for (int pos = SelStart; pos < SelEnd; ++pos) {
        const QTextCharFormat format = formatAt(documentOf(item), pos);
        QVERIFY(format.isAnchor());
        QCOMPARE(format.anchorHref(), typed);
        // A new link also gets its look, blue with a single underline, besides the address.
        QCOMPARE(format.foreground().color(), QColor(Qt::blue));
        QCOMPARE(format.underlineStyle(), QTextCharFormat::SingleUnderline);
    }
    QVERIFY(!formatAt(documentOf(item), 0).isAnchor());
    // The space right after the word must stay out of the link.
    QVERIFY(!formatAt(documentOf(item), SelEnd).isAnchor());
}

void tst_PxPlurexMainFormText::editHyperlinkSelection_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<bool>("asked");
    // "one " then the link "two" then " three".
    QTest::newRow("whole link") << 4 << 7 << true;
    // The cursor stands at 4 and the anchor at 7. The command has to compare the ends of the
    // selection, not the anchor with the cursor.
    QTest::newRow("whole link, selected backwards") << 7 << 4 << true;
    // With a selection the command asks only if it covers the link exactly; a part of it, or the
    // link and more, does nothing.
    QTest::newRow("part of the link") << 4 << 6 << false;
    QTest::newRow("link and more") << 2 << 7 << false;
    QTest::newRow("no link") << 0 << 3 << false;
}

void tst_PxPlurexMainFormText::editHyperlinkSelection()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(bool, asked);
    PxGtaphicsTextItem *item
        = makeSelectedText(QStringLiteral("one <a href=\"http://old.example/\">two</a> three"), from, to);
    QVERIFY(item);
    const QString html = documentOf(item)->toHtml();
    DialogRecorder recorder({QStringLiteral("PxSelectUrlDlg")});
    QString preset;
    {
        // An empty chain arms nothing, so in the rows without a question it is the recorder that
        // would notice and close a dialog.
        DialogChain chain(asked ? QList<DialogChain::Step>{{QStringLiteral("PxSelectUrlDlg"), QStringLiteral("pushButton_2"),
                                                            typeUrl(QStringLiteral("http://new.example/"), &preset)}}
                                : QList<DialogChain::Step>{});
        m_form->onActionById(24);
        QVERIFY(chain.done());
    }
    if (!asked) {
        QVERIFY(recorder.shown.isEmpty());
        QCOMPARE(documentOf(item)->toHtml(), html);
        return;
    }
    QCOMPARE(recorder.shown, QStringList{QStringLiteral("PxSelectUrlDlg")});
    QCOMPARE(preset, QStringLiteral("http://old.example/"));
    for (int pos = 4; pos < 7; ++pos)
        QCOMPARE(formatAt(documentOf(item), pos).anchorHref(), QStringLiteral("http://new.example/"));
    QVERIFY(!formatAt(documentOf(item), 7).isAnchor());
}

void tst_PxPlurexMainFormText::editHyperlinkAtCursor_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<int>("cursor");
    // The link's range, start included and end excluded. The command gets just the cursor and has
    // to find both ends itself.
    QTest::addColumn<int>("linkStart");
    QTest::addColumn<int>("linkEnd");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("preset"); // null: no dialog expected
    QTest::addColumn<bool>("changed");

    const QString simple = QStringLiteral("one <a href=\"http://old.example/\">two</a> three");
    QTest::newRow("inside the link") << simple << 5 << 4 << 7 << "pushButton_2" << "http://new.example/"
                                     << "http://old.example/" << true;
    // A cursor right before the link's first letter already counts as being in the link.
    QTest::newRow("at the link's first character") << simple << 4 << 4 << 7 << "pushButton_2"
                                                   << "http://new.example/" << "http://old.example/" << true;
    QTest::newRow("outside any link") << simple << 1 << 4 << 7 << "" << "" << QString() << false;
    QTest::newRow("cancelled") << simple << 5 << 4 << 7 << "pushButton" << "http://new.example/"
                               << "http://old.example/" << false;
    QTest::newRow("invalid address") << simple << 5 << 4 << 7 << "pushButton_2" << "http://a b"
                                     << "http://old.example/" << false;
    QTest::newRow("empty address") << simple << 5 << 4 << 7 << "pushButton_2" << "" << "http://old.example/"
                                   << false;
    // The bold part splits the link into three fragments. "two two" has 7 characters, so the link
    // runs from 4 to 11, and each fragment must get the new address.
    QTest::newRow("link of several fragments")
        << QStringLiteral("one <a href=\"http://old.example/\">tw<b>o t</b>wo</a> three") << 5 << 4 << 11
        << "pushButton_2" << "http://new.example/" << "http://old.example/" << true;
    // U+1F600 takes two positions in a QTextDocument, so the link is 1 + 2 + 2 + 1 = 6 long and
    // ends at 10. Stepping by characters instead of positions would miss its end.
    QTest::newRow("link holding characters of two positions")
        << QStringLiteral("one <a href=\"http://old.example/\">a\U0001F600\U0001F600b</a> three") << 5 << 4 << 10
        << "pushButton_2" << "http://new.example/" << "http://old.example/" << true;
    QTest::newRow("link with an empty address")
        << QStringLiteral("one <a href=\"\" style=\"color:blue\">two</a> three") << 5 << 4 << 7 << "pushButton_2"
        << "http://new.example/" << "http://" << true;
}

void tst_PxPlurexMainFormText::editHyperlinkAtCursor()
{
    QFETCH(QString, html);
    QFETCH(int, cursor);
    QFETCH(int, linkStart);
    QFETCH(int, linkEnd);
    QFETCH(QString, button);
    QFETCH(QString, typed);
    QFETCH(QString, preset);
    QFETCH(bool, changed);
    PxGtaphicsTextItem *item = makeSelectedText(html, cursor, -1);
    QVERIFY(item);
    QTextDocument *doc = documentOf(item);
    if (html.contains(QLatin1String("href=\"\""))) {
        // An anchor without an address cannot be written in HTML; give the run one.
        QTextCursor run(doc);
        run.setPosition(linkStart);
        run.setPosition(linkEnd, QTextCursor::KeepAnchor);
        QTextCharFormat anchor;
        anchor.setAnchor(true);
        anchor.setAnchorHref(QString());
        // Past the text's edit check, which takes back what no stored text holds.
        const QSignalBlocker unchecked(doc);
        run.mergeCharFormat(anchor);
        // Makes sure the run just prepared is recognised as a link from the cursor's place;
        // without that the row would test something else.
        QCOMPARE(item->m_textItem->getHyperlinkRange(cursor).start, linkStart);
    }
    // Taken after the run may have been made an anchor, so the comparison covers the command
    // alone.
    const QString before = doc->toHtml();
    const QTextCharFormat look = formatAt(doc, linkStart);
    DialogRecorder recorder({QStringLiteral("PxSelectUrlDlg")});
    QString shown;
    {
        DialogChain chain(preset.isNull() ? QList<DialogChain::Step>{}
                                          : QList<DialogChain::Step>{{QStringLiteral("PxSelectUrlDlg"), button,
                                                                      typeUrl(typed, &shown)}});
        m_form->onActionById(24);
        QVERIFY(chain.done());
    }
    QCOMPARE(recorder.shown.size(), preset.isNull() ? 0 : 1);
    // If no dialog opened, typeUrl did not run and the string is still empty.
    QCOMPARE(shown, preset.isNull() ? QString() : preset);
    if (!changed) {
        QCOMPARE(doc->toHtml(), before);
        return;
    }
    for (int pos = linkStart; pos < linkEnd; ++pos)
        QCOMPARE(formatAt(doc, pos).anchorHref(), typed);
    // The characters around the link get no address.
    for (int pos : {linkStart - 1, linkEnd, linkEnd + 1})
        QVERIFY2(!formatAt(doc, pos).hasProperty(QTextFormat::AnchorHref), qPrintable(QString::number(pos)));
    // The link keeps its look: the edit changes the address only.
    QCOMPARE(formatAt(doc, linkStart).underlineStyle(), look.underlineStyle());
    // Compared with the look saved before the command, whatever that was, and not with the blue
    // underline that addHyperlink gives.
    QCOMPARE(formatAt(doc, linkStart).foreground(), look.foreground());
}

void tst_PxPlurexMainFormText::removeHyperlink_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    // One sign for each of the 13 characters, so a row shows at a glance which ones remain linked.
    QTest::addColumn<QString>("anchors"); // per character of the sample after the command: 'a' link, '.' none
    //                          "one two three"
    const QString linked = QStringLiteral("....aaa......");
    QTest::newRow("whole link") << 4 << 7 << QStringLiteral(".............");
    QTest::newRow("selection around the link") << 0 << 13 << QStringLiteral(".............");
    // Selecting 5 to 7 takes the link off "w" and "o" and leaves it on the "t" at 4.
    QTest::newRow("part of the link") << 5 << 7 << QStringLiteral("....a........");
    QTest::newRow("no link in the selection") << 8 << 13 << linked;
    // Without a selection nothing is removed, even inside a link. This differs from editing, which
    // finds the link around the cursor.
    QTest::newRow("no selection inside the link") << 5 << -1 << linked;
}

void tst_PxPlurexMainFormText::removeHyperlink()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, anchors);
    PxGtaphicsTextItem *item
        = makeSelectedText(QStringLiteral("one <a href=\"http://old.example/\">two</a> three"), from, to);
    QVERIFY(item);
    const QString html = documentOf(item)->toHtml();
    DialogRecorder recorder;
    m_form->onActionById(25);
    QVERIFY(recorder.shown.isEmpty());
    QString after;
    // Builds the same pattern from the document, so a failure prints both strings and shows where
    // they part.
    for (int pos = 0; pos < Sample.size(); ++pos)
        after += formatAt(documentOf(item), pos).isAnchor() ? QLatin1Char('a') : QLatin1Char('.');
    QCOMPARE(after, anchors);
    // Where the link pattern is unchanged the whole document has to be unchanged too, including
    // colours and underlines.
    if (anchors == QLatin1String("....aaa......"))
        QCOMPARE(documentOf(item)->toHtml(), html);
}

// ---- Edit mode -------------------------------------------------------------

void tst_PxPlurexMainFormText::editText()
{
    PxGtaphicsTextItem *item = makeSelectedText(Sample, 0, -1);
    QVERIFY(item);
    // The starting state is checked first, so the later checks show that the command switched
    // editing on.
    QVERIFY(!item->m_textItem->m_isEditing);
    QVERIFY(!(item->m_textItem->textInteractionFlags() & Qt::TextEditable));
    m_form->onActionById(195);
    QVERIFY(item->m_textItem->m_isEditing);
    // The flag of the Qt text item is what really lets the user type; m_isEditing alone would not
    // prove that.
    QVERIFY(item->m_textItem->textInteractionFlags() & Qt::TextEditable);
}

// The widgets need the QApplication that QTEST_MAIN creates, and the .moc below holds the
// meta-object code for the class defined above.
QTEST_MAIN(tst_PxPlurexMainFormText)
#include "tst_pxplurexmainformtext.moc"
