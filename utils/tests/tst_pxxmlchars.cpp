/*
 * Puts characters a file can't hold into four kinds of editor and compares the text they end up
 * with to the expected clean one. initTestCase() installs the cleaning before the other tests run,
 * and they all share that installation. Editor::make() hides the differences between the widgets
 * behind one input target and two functions, and enter() sends text to that target. The data rows
 * pair each kind with each way of entering, and the tests then check the text, the undo steps and
 * the cursor.
 */
#include <QApplication>
#include <QClipboard>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QGraphicsView>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QtTest>

#include "pxunholdablechars.h"
#include "pxxmlchars.h"

// The characters a file can't hold never stay in a text: cleaned as they come in, by
// whatever way, in every kind of editor the programs use.
class tst_PxXmlChars : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleaned_data();
    void cleaned();
    void enteringText_data();
    void enteringText();
    void cleaningJoinsTheEditInUndo_data();
    void cleaningJoinsTheEditInUndo();
    void cursorStaysBetweenTheSameCharacters();
};

namespace {

using namespace PxUnholdableChars;

QString hostile()
{
    return PxUnholdableChars::text();
}

// Initialized before main() runs, so PxUnholdableChars::cleaned() is called while no QApplication
// exists yet.
const QString Clean = PxUnholdableChars::cleaned();

// The order matters: enteringText_data() loops from Line to Graphics and uses the value as an
// index into its kinds array, so a new kind needs a name there and a case in Editor::make().
enum Kind { Line, Rich, Plain, Graphics };

// One editor of a kind in a shown window, with focus, and how to read its text.
struct Editor
{
    QWidget *window = nullptr;
    QWidget *target = nullptr; // where keys and composed text go
    // Both functions hold a raw pointer to an object the window owns, so they must not be called
    // once the window is gone.
    std::function<QString()> text;
    std::function<void()> undo;

    static Editor make(Kind kind, QWidget *window)
    {
        Editor editor;
        editor.window = window;
        auto *layout = new QVBoxLayout(window);
        switch (kind) {
        case Line: {
            auto *line = new QLineEdit(window);
            layout->addWidget(line);
            editor.target = line;
            editor.text = [line] { return line->text(); };
            editor.undo = [line] { line->undo(); };
            break;
        }
        case Rich: {
            auto *edit = new QTextEdit(window);
            layout->addWidget(edit);
            editor.target = edit;
            editor.text = [edit] { return edit->toPlainText(); };
            editor.undo = [edit] { edit->undo(); };
            break;
        }
        case Plain: {
            auto *edit = new QPlainTextEdit(window);
            layout->addWidget(edit);
            editor.target = edit;
            editor.text = [edit] { return edit->toPlainText(); };
            editor.undo = [edit] { edit->undo(); };
            break;
        }
        case Graphics: {
            auto *scene = new QGraphicsScene(window);
            auto *view = new QGraphicsView(scene, window);
            layout->addWidget(view);
            auto *item = scene->addText(QString());
            item->setTextInteractionFlags(Qt::TextEditorInteraction);
            item->setTextWidth(200);
            editor.target = view;
            editor.text = [item] { return item->toPlainText(); };
            editor.undo = [item] { item->document()->undo(); };
            window->show();
            // The text item is no QWidget: the view takes the input and its scene hands it to the
            // focus item, so both the view and the item need the focus.
            view->setFocus();
            item->setFocus();
            break;
        }
        }
        window->show();
        editor.target->setFocus();
        QApplication::setActiveWindow(window);
        return editor;
    }
};

void enter(const Editor &editor, int way, const QString &text)
{
    PxUnholdableChars::enter(editor.target, way, text);
}

} // namespace

void tst_PxXmlChars::initTestCase()
{
    PxXmlChars::installForApplication();
    PxXmlChars::installForApplication(); // once is once
}

void tst_PxXmlChars::cleaned_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("clean") << QStringLiteral("a\tb\nc\rd \u00e9 \U0001F600 \uFFFD") << QStringLiteral("a\tb\nc\rd \u00e9 \U0001F600 \uFFFD");
    QTest::newRow("all of them") << hostile() << Clean;
    QString controls;
    for (ushort c = 0; c < 0x20; ++c)
        controls += QChar(c);
    // Tab, line feed and carriage return (0x09, 0x0A, 0x0D) stay, 0x0B and 0x0C become line feeds,
    // and the other 27 controls vanish: 32 characters in, five out.
    QTest::newRow("every control") << controls << QStringLiteral("\t\n\n\n\r");
    // Both halves are there but in the wrong order, so they form no pair and neither may stay.
    QTest::newRow("low before high") << QString(QChar(0xDC00)) + QChar(0xD800) << QString();
    QTest::newRow("pair at the end") << QStringLiteral("a\U0001F600") << QStringLiteral("a\U0001F600");
    // 0xD83D is the first half of U+1F600 from the row above; without its second half it has to
    // go.
    QTest::newRow("high at the end") << QStringLiteral("a") + QChar(0xD83D) << QStringLiteral("a");
}

void tst_PxXmlChars::cleaned()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(PxXmlChars::cleaned(text), expected);
    // isClean() has to agree with cleaned(): true just for the rows whose text cleaning leaves as
    // it is.
    QCOMPARE(PxXmlChars::isClean(text), text == expected);
}

void tst_PxXmlChars::enteringText_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("way");
    const char *kinds[] = {"line edit", "text edit", "plain text edit", "graphics text"};
    for (int kind = Line; kind <= Graphics; ++kind) {
        for (int way = Typed; way <= Pasted; ++way)
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(kinds[kind], wayName(way)))) << kind << way;
    }
}

// Typed, composed or pasted at the end of "ab": cleaned at once, the text before untouched.
void tst_PxXmlChars::enteringText()
{
    QFETCH(int, kind);
    QFETCH(int, way);
    QWidget window;
    const Editor editor = Editor::make(Kind(kind), &window);
    enter(editor, Typed, QStringLiteral("ab"));
    QCOMPARE(editor.text(), QStringLiteral("ab"));
    enter(editor, way, hostile());
    QCOMPARE(editor.text(), QStringLiteral("ab") + Clean);
}

void tst_PxXmlChars::cleaningJoinsTheEditInUndo_data()
{
    enteringText_data();
}

// Undo never brings the raw characters back; a paste or a composed text into a document
// is taken back whole with its cleaning, in one step.
void tst_PxXmlChars::cleaningJoinsTheEditInUndo()
{
    QFETCH(int, kind);
    QFETCH(int, way);
    QWidget window;
    const Editor editor = Editor::make(Kind(kind), &window);
    enter(editor, way, hostile());
    QCOMPARE(editor.text(), Clean);
    // The text is checked after each undo, not just at the end; an undo with nothing left to take
    // back changes nothing.
    for (int step = 0; step < 3; ++step) {
        editor.undo();
        QVERIFY2(PxXmlChars::isClean(editor.text()), qPrintable(editor.text()));
    }
    // Line edits and typed text may still hold part of the entry after three undos, so for them
    // clean text is enough.
    if (kind != Line && way != Typed)
        QCOMPARE(editor.text(), QString());
}

// A paste in the middle leaves the cursor after what was pasted, as cleaned.
void tst_PxXmlChars::cursorStaysBetweenTheSameCharacters()
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *line = new QLineEdit(QStringLiteral("1234"), &window);
    auto *edit = new QTextEdit(&window);
    layout->addWidget(line);
    layout->addWidget(edit);
    edit->setPlainText(QStringLiteral("1234"));
    window.show();
    QApplication::setActiveWindow(&window);
    QApplication::clipboard()->setText(hostile());

    line->setFocus();
    line->setCursorPosition(2);
    QTest::keyClick(line, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(line->text(), QStringLiteral("12") + Clean + QStringLiteral("34"));
    // Counted with the cleaned length: a cursor placed by the raw length would be off by the
    // number of characters dropped.
    QCOMPARE(line->cursorPosition(), 2 + Clean.size());

    edit->setFocus();
    // textCursor() returns a copy, so the new position takes effect only through setTextCursor().
    QTextCursor cursor = edit->textCursor();
    cursor.setPosition(2);
    edit->setTextCursor(cursor);
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(edit->toPlainText(), QStringLiteral("12") + Clean + QStringLiteral("34"));
    QCOMPARE(edit->textCursor().position(), 2 + Clean.size());
}

// The Q_OBJECT class is declared in a .cpp, so its moc output has to be included after it.
QTEST_MAIN(tst_PxXmlChars)
#include "tst_pxxmlchars.moc"
