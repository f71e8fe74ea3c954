#include <QClipboard>
#include <QDomDocument>
#include <QMessageBox>
#include <QMimeData>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QTextTableCell>
#include <QTextBlock>
#include <QTextLayout>
#include <QtTest>

#include "items/table/pxgraphicstablecellitem.h"
#include "items/table/pxgraphicstableitem.h"
#include "items/testlauncher/pxgraphicstestitem.h"
#include "items/text/pxbase64text.h"
#include "items/text/pxfaithfultext.h"
#include "items/text/pxgtaphicstextitem.h"
#include "items/text/pxgtaphicstextitemprivate.h"
#include "pxqtmodel.h"
#include "pxmeasuredrun.h"
#include "pxoutsidetext.h"
#include "pxtestlanguages.h"
#include "pxtestworkdir.h"
#include "pxtextgate.h"
#include "pxtextshape.h"

// The lesson's texts pass the text shape rule: a text item, a table's cell and a test
// launcher's caption of any shape open, draw and take a key without the window's thread
// working for a second, and one the teacher did not touch is saved as it was read.
class tst_PxShapedTexts : public QObject
{
    Q_OBJECT
private slots:
    void anyShapeOpensDrawsAndEdits_data();
    void anyShapeOpensDrawsAndEdits();
    void untouchedTextIsSavedAsRead_data();
    void untouchedTextIsSavedAsRead();
    void pastedTextIsShaped_data();
    void pastedTextIsShaped();
    void anyShapeInsertedStaysWithin_data();
    void anyShapeInsertedStaysWithin();
    void pasteIntoTheInnermostCellIsMeasuredWhole_data();
    void pasteIntoTheInnermostCellIsMeasuredWhole();
    void refusedPasteSaysWhy_data();
    void refusedPasteSaysWhy();
    void simplifiedTextIsMarked_data();
    void simplifiedTextIsMarked();
    void simplifiedMarkClearOfHandles_data();
    void simplifiedMarkClearOfHandles();
    void editedNoteSaysSo_data();
    void editedNoteSaysSo();
    void linkedTextShowsAndKeepsItsLinks_data();
    void linkedTextShowsAndKeepsItsLinks();
    void textIsReadOnceIntoItsDocument_data();
    void textIsReadOnceIntoItsDocument();
};

namespace {

enum Kind { TextItem, TableCell, TestCaption };

// Just after the first letter or digit the document shows, else its start: an edit in a
// word of a text shown simplified is written into the markup read; one ahead of the words
// may have the text stored as it shows.
int inAWord(const QTextDocument *document)
{
    const QString plain = document->toPlainText();
    for (int i = 0; i < plain.size(); ++i) {
        if (plain.at(i).isLetterOrNumber())
            return i + 1;
    }
    return 0;
}

QString tables(int depth, const QString &inner = QStringLiteral("inner"))
{
    return QStringLiteral("<table border=\"1\"><tr><td>").repeated(depth) + inner
           + QStringLiteral("</td></tr></table>").repeated(depth);
}

// Tables inside a table's <caption>: Qt nests each in the one before.
QString tablesInCaption(int count)
{
    return QStringLiteral("<table><tr><td>x</td></tr><caption>")
           + QStringLiteral("<table><tr><td>x</td></tr></table>").repeated(count) + QStringLiteral("</caption></table>");
}

int tableDepth(QTextFrame *frame)
{
    int deepest = 0;
    for (QTextFrame *child : frame->childFrames())
        deepest = qMax(deepest, tableDepth(child) + (qobject_cast<QTextTable *>(child) ? 1 : 0));
    return deepest;
}

qreal longest(qreal a, qreal b, qreal c = 0, qreal d = 0)
{
    return qMax(qMax(a, b), qMax(c, d));
}

// The longest padding, margin, border or spacing of the frames, tables and cells in frame.
qreal longestLength(QTextFrame *frame)
{
    const QTextFrameFormat format = frame->frameFormat();
    qreal most = longest(format.padding(), format.border(),
                         longest(format.topMargin(), format.bottomMargin(), format.leftMargin(), format.rightMargin()));
    if (auto *table = qobject_cast<QTextTable *>(frame)) {
        const QTextTableFormat tableFormat = table->format();
        most = longest(most, tableFormat.cellSpacing(), tableFormat.cellPadding());
        for (int row = 0; row < table->rows(); ++row) {
            for (int column = 0; column < table->columns(); ++column) {
                const QTextTableCellFormat cell = table->cellAt(row, column).format().toTableCellFormat();
                most = longest(most, longest(cell.topPadding(), cell.bottomPadding(), cell.leftPadding(), cell.rightPadding()));
            }
        }
    }
    for (QTextFrame *child : frame->childFrames())
        most = qMax(most, longestLength(child));
    return most;
}

// A lesson item of kind holding html, with the document Qt shows it in and the markup it
// saves.
struct Item
{
    explicit Item(Kind kind)
        : kind(kind)
    {
        if (kind == TextItem)
            text = new PxGtaphicsTextItem;
        else if (kind == TableCell)
            table = new PxGraphicsTableItem;
        else
            launcher = new PxGraphicsTestItem(QString());
    }
    QGraphicsItem *item() const
    {
        return text ? static_cast<QGraphicsItem *>(text)
                    : table ? static_cast<QGraphicsItem *>(table) : static_cast<QGraphicsItem *>(launcher);
    }
    void setHtml(const QString &html)
    {
        if (text)
            text->safeSetHtml(html);
        else if (table)
            table->cellAt(0, 0)->setHtml(html);
        else
            launcher->setCaptionText(html);
    }
    QTextDocument *document() const
    {
        return text ? text->m_textItem->document()
                    : table ? table->cellAt(0, 0)->document() : launcher->caption()->m_textItem->document();
    }
    QGraphicsItem *textItem() const
    {
        return text ? static_cast<QGraphicsItem *>(text->m_textItem.peek())
                    : table ? static_cast<QGraphicsItem *>(table->cellAt(0, 0))
                            : static_cast<QGraphicsItem *>(launcher->caption()->m_textItem.peek());
    }
    // The item whose tool tip tells the text is shown simplified.
    QGraphicsItem *tipItem() const
    {
        return text ? static_cast<QGraphicsItem *>(text)
                    : table ? static_cast<QGraphicsItem *>(table->cellAt(0, 0))
                            : static_cast<QGraphicsItem *>(launcher->caption());
    }
    // Being edited, as a double click leaves it.
    void edit()
    {
        if (text) {
            text->setSelected(true);
            text->enableEditMode(true);
        }
        textItem()->setFocus();
    }
    // What a save writes as the text.
    QString saved() const
    {
        QDomDocument doc;
        QDomElement parent = doc.createElement(QStringLiteral("Page"));
        if (text) {
            text->save(QString(), doc, parent);
            return PxBase64Text::decode(parent.firstChildElement().text(), true);
        }
        if (table) {
            table->save(QString(), doc, parent);
            return parent.firstChildElement().firstChildElement().firstChildElement().text();
        }
        return launcher->captionText();
    }

    Kind kind;
    PxGtaphicsTextItem *text = nullptr;
    PxGraphicsTableItem *table = nullptr;
    PxGraphicsTestItem *launcher = nullptr;
};

// The ways formatted text from outside comes into a text being edited.
enum Path { Keys, Menu, Drop, Middle };

QString pathName(Path path)
{
    switch (path) {
    case Keys:
        return QStringLiteral("Ctrl+V");
    case Menu:
        return QStringLiteral("context menu");
    case Drop:
        return QStringLiteral("drop");
    case Middle:
        return QStringLiteral("middle button");
    }
    return QString();
}

// copied (taken) put into text, shown in view, the way path does it, as the user does.
void insertThrough(Path path, QGraphicsView *view, QGraphicsItem *text, QMimeData *copied)
{
    QWidget *viewport = view->viewport();
    // A drop or the middle button on a text at the end of its first paragraph's text: what
    // goes in goes after the text there. (What goes in ahead of text and ends in a table,
    // Qt's writing does not store as it shows: that edit is taken back,
    // tst_pxeditedlessontexts.)
    QPointF end(4, 4);
    auto *item = dynamic_cast<QGraphicsTextItem *>(text);
    if ((path == Drop || path == Middle) && item) {
        const QTextBlock block = item->document()->begin();
        const QTextLine line = block.layout()->lineForTextPosition(block.length() - 1);
        end = block.layout()->position() + QPointF(line.cursorToX(block.length() - 1) - 1, line.y() + line.height() / 2);
    }
    const QPoint at = view->mapFromScene(text->mapToScene(end));
    if (path == Drop) {
        PxOutsideText::drop(viewport, at, copied);
    } else if (path == Menu) {
        QVERIFY(PxOutsideText::pasteFromMenu(viewport, at, copied));
    } else {
        QGuiApplication::clipboard()->setMimeData(copied, path == Middle ? QClipboard::Selection : QClipboard::Clipboard);
        if (path == Keys)
            QTest::keyClick(viewport, Qt::Key_V, Qt::ControlModifier);
        else
            QTest::mouseClick(viewport, Qt::MiddleButton, Qt::NoModifier, at);
    }
}

// view shown at the size of the teacher's window, drawn.
bool shownExposed(QGraphicsView *view)
{
    view->resize(800, 600);
    view->show();
    return QTest::qWaitForWindowExposed(view);
}

// view shown and active, as the teacher's window is.
bool shownActive(QGraphicsView *view)
{
    view->resize(800, 600);
    view->show();
    view->activateWindow();
    return QTest::qWaitForWindowActive(view);
}

QRegularExpression cyrillic()
{
    return QRegularExpression(QStringLiteral("[\\x{0400}-\\x{04FF}]"));
}

void addRows(const QString &name, const QString &html)
{
    QTest::newRow(qPrintable(name + QStringLiteral(", text item"))) << int(TextItem) << html;
    QTest::newRow(qPrintable(name + QStringLiteral(", table cell"))) << int(TableCell) << html;
    QTest::newRow(qPrintable(name + QStringLiteral(", test caption"))) << int(TestCaption) << html;
}

} // namespace

void tst_PxShapedTexts::anyShapeOpensDrawsAndEdits_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("html");
    addRows(QStringLiteral("tables 20 deep"), tables(20));
    addRows(QStringLiteral("tables 40 deep"), tables(40));
    addRows(QStringLiteral("tables 300 deep"), tables(300));
    addRows(QStringLiteral("padding 1e9px"), QStringLiteral("<table><tr><td style=\"padding:1e9px\">x</td></tr></table>"));
    addRows(QStringLiteral("cellspacing"), QStringLiteral("<table cellspacing=\"1000000000\"><tr><td>x</td></tr></table>"));
    addRows(QStringLiteral("lists 5,000 deep"),
            QStringLiteral("<ul><li>").repeated(5000) + QStringLiteral("x") + QStringLiteral("</li></ul>").repeated(5000));
    addRows(QStringLiteral("5,000 pictures"), QStringLiteral("<img src=\"data:,\" width=\"4\" height=\"4\">").repeated(5000));
    addRows(QStringLiteral("tables after a blank, 40 deep"), QStringLiteral("< table>< tr>< td>").repeated(40) + "x");
    addRows(QStringLiteral("200 rows spanning a million columns"),
            "<table>" + QStringLiteral("<tr><td colspan=\"1000000\">x</td></tr>").repeated(200) + "</table>");
    addRows(QStringLiteral("items inside bold"), "<ul>" + QStringLiteral("<li><b>x").repeated(20000));
    addRows(QStringLiteral("cellpadding 1e9"), QStringLiteral("<table cellpadding=\"1e9\"><tr><td>x</td></tr></table>"));
    // What the rule does not build as Qt does, or lets pass as Qt applies otherwise.
    addRows(QStringLiteral("16 tables in a caption"), tablesInCaption(16));
    addRows(QStringLiteral("bare cells around captions"), QStringLiteral("<td><caption><td></tr>").repeated(16) + "x");
    addRows(QStringLiteral("12,000 fixed lines of 1000%"),
            "<style>p{line-height:1000%;-qt-line-height-type:fixed}</style>" + QStringLiteral("<p>x</p>").repeated(12000));
    addRows(QStringLiteral("13,000 broken lines of a 200 px font at 1000%"),
            "<div style=\"font-size:200px; line-height:1000%\">" + QStringLiteral("x<br>").repeated(13000) + "</div>");
    addRows(QStringLiteral("a sheet's margin times bare cells"),
            "<style>*{margin:989px}</style>" + QStringLiteral("<td>x</tr>").repeated(1000));
}

// In a child of its own, so that a text which stalls Qt's layout fails the row rather than
// hanging the run; what Qt built of the text (read from its document model) keeps every
// bound of the rule.
void tst_PxShapedTexts::anyShapeOpensDrawsAndEdits()
{
    QFETCH(int, kind);
    QFETCH(QString, html);
    // Shown with line heights or spans the shape rule bounds otherwise when it reads Qt's
    // writing of them: neither the markup read nor what is shown stores every edit yet.
    const QString shape = QString::fromLatin1(QTest::currentDataTag()).section(QLatin1String(", "), 0, -2);
    const bool storable = !QStringList({ QStringLiteral("200 rows spanning a million columns"),
                                         QStringLiteral("12,000 fixed lines of 1000%"),
                                         QStringLiteral("13,000 broken lines of a 200 px font at 1000%") })
                               .contains(shape);
    PxMeasuredRun::Cost cost;
    QString outcome;
    const bool done = PxMeasuredRun::measure(
        [kind, html, storable] {
            QGraphicsScene scene;
            QGraphicsView view(&scene);
            if (!shownExposed(&view))
                return false;
            Item item{Kind(kind)};
            scene.addItem(item.item());
            item.setHtml(html);
            view.viewport()->grab();
            if (tableDepth(item.document()->rootFrame()) > PxTextShape::MaxTableDepth)
                return false;
            if (!PxQtModel::of(*item.document()).brokenBound().isEmpty())
                return false;
            if (item.document()->size().height() > PxQtModel::MaxHeight)
                return false;
            // A key typed into the text, and the text drawn again.
            scene.setFocusItem(item.textItem());
            if (item.text)
                item.text->setSelected(true), item.text->enableEditMode(true);
            QTest::keyClick(view.viewport(), Qt::Key_Z);
            // Typed in a word, then ahead of the words: each goes in, stored as it shows,
            // none taken back.
            int takenBack = 0;
            auto *text = dynamic_cast<QObject *>(item.textItem());
            if (auto *faithful = text ? text->findChild<PxFaithfulText *>() : nullptr)
                QObject::connect(faithful, &PxFaithfulText::takenBack, [&takenBack] { ++takenBack; });
            QCoreApplication::processEvents();
            takenBack = 0;
            for (const bool inWord : {true, false}) {
                const QString before = item.document()->toPlainText();
                QTextCursor cursor(item.document());
                cursor.setPosition(inWord ? inAWord(item.document()) : 0);
                cursor.insertText(QStringLiteral("q"));
                view.viewport()->grab();
                QCoreApplication::processEvents();
                const QString after = item.document()->toPlainText();
                const bool wentIn = after.count(QLatin1Char('q')) == before.count(QLatin1Char('q')) + 1 && takenBack == 0;
                if (!wentIn && !(!storable && takenBack > 0 && after == before))
                    return false;
                takenBack = 0;
            }
            return true;
        },
        20000, &cost, &outcome);
    QVERIFY2(done, qPrintable(outcome));
    QVERIFY2(cost.riseMiB < 300 * PxMeasuredRun::MemoryFactor, qPrintable(QStringLiteral("%1 MiB").arg(cost.riseMiB)));
}

void tst_PxShapedTexts::untouchedTextIsSavedAsRead_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("html");
    addRows(QStringLiteral("tables 12 deep"), tables(12));
    addRows(QStringLiteral("padding 5000000px"),
            QStringLiteral("<table><tr><td style=\"padding:5000000px\">x</td></tr></table>"));
}

// Shown simplified, saved as it came while untouched; once edited in its words, saved as it
// came with what was typed, the rest as read.
void tst_PxShapedTexts::untouchedTextIsSavedAsRead()
{
    QFETCH(int, kind);
    QFETCH(QString, html);
    Item item{Kind(kind)};
    item.setHtml(html);
    QVERIFY(tableDepth(item.document()->rootFrame()) <= PxTextShape::MaxTableDepth);
    QVERIFY2(item.document()->size().height() < PxQtModel::MaxHeight, qPrintable(QString::number(item.document()->size().height())));
    QCOMPARE(item.tipItem()->toolTip(), PxTextShape::note(PxTextShape::TablesFlattened));
    QCOMPARE(item.saved(), html);

    QTextCursor cursor(item.document());
    cursor.setPosition(inAWord(item.document()));
    cursor.insertText(QStringLiteral("typed"));
    QVERIFY(item.document()->toPlainText().contains(QStringLiteral("typed")));
    const QString edited = item.saved();
    QVERIFY(edited.contains(QStringLiteral("typed")));
    QCOMPARE(edited.size(), html.size() + 5);
}

void tst_PxShapedTexts::pastedTextIsShaped_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("path");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("html");
    const QString html = QStringLiteral("text/html");
    const QString qtRich = QStringLiteral("application/x-qrichtext");
    const QString padded = QStringLiteral("<table><tr><td style=\"padding:5000000px\">inner</td></tr></table>");
    // A test caption's text is the text item's own kind of text.
    for (int kind : {int(TextItem), int(TableCell)}) {
        const QString item = kind == TextItem ? QStringLiteral(", text item") : QStringLiteral(", table cell");
        for (int path : {int(Keys), int(Menu), int(Drop), int(Middle)}) {
            const QString way = QStringLiteral(", ") + pathName(Path(path));
            QTest::newRow(qPrintable(QStringLiteral("tables 12 deep") + way + item)) << kind << path << html << tables(12);
            QTest::newRow(qPrintable(QStringLiteral("padding 5000000px") + way + item)) << kind << path << html << padded;
            QTest::newRow(qPrintable(QStringLiteral("Qt's rich text") + way + item)) << kind << path << qtRich << tables(12);
        }
    }
}

// Formatted text from outside goes in as the rule shows it, whichever way it comes: the
// paste keys, the context menu's Paste, a drop and the middle button's paste.
void tst_PxShapedTexts::pastedTextIsShaped()
{
    QFETCH(int, kind);
    QFETCH(int, path);
    QFETCH(QString, type);
    QFETCH(QString, html);
    if (path == Middle && !QGuiApplication::clipboard()->supportsSelection())
        QSKIP("the system keeps no selection to paste");
    QGraphicsScene scene;
    QGraphicsView view(&scene);
    QVERIFY(shownActive(&view));
    Item item{Kind(kind)};
    scene.addItem(item.item());
    item.setHtml(QStringLiteral("before"));
    item.edit();
    QCOMPARE(scene.focusItem(), item.textItem());
    auto *copied = new QMimeData;
    copied->setData(type, html.toUtf8());
    copied->setText(QStringLiteral("inner"));
    insertThrough(Path(path), &view, item.textItem(), copied);
    QVERIFY(item.document()->toPlainText().contains(QStringLiteral("inner")));
    QVERIFY(item.document()->toPlainText().contains(QStringLiteral("before")));
    QVERIFY(tableDepth(item.document()->rootFrame()) <= PxTextShape::MaxTableDepth);
    QVERIFY2(longestLength(item.document()->rootFrame()) <= PxTextShape::MaxLength,
             qPrintable(QString::number(longestLength(item.document()->rootFrame()))));
}

void tst_PxShapedTexts::anyShapeInsertedStaysWithin_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("path");
    QTest::addColumn<QString>("html");
    for (int kind : {int(TextItem), int(TableCell)}) {
        const QString item = kind == TextItem ? QStringLiteral(", text item") : QStringLiteral(", table cell");
        // The middle button's paste needs a system that keeps a selection, whose display
        // connection a child process can't share: it is counted in pastedTextIsShaped().
        for (int path : {int(Menu), int(Drop)}) {
            const QString way = QStringLiteral(", ") + pathName(Path(path));
            QTest::newRow(qPrintable(QStringLiteral("tables 40 deep") + way + item)) << kind << path << tables(40);
            QTest::newRow(qPrintable(QStringLiteral("padding 1e9px") + way + item))
                << kind << path << QStringLiteral("<table><tr><td style=\"padding:1e9px\">inner</td></tr></table>");
        }
    }
}

// Texts that stall Qt's layout, put into a text being edited: in a child of its own, as
// anyShapeOpensDrawsAndEdits() opens them.
void tst_PxShapedTexts::anyShapeInsertedStaysWithin()
{
    QFETCH(int, kind);
    QFETCH(int, path);
    QFETCH(QString, html);
    PxMeasuredRun::Cost cost;
    QString outcome;
    const bool done = PxMeasuredRun::measure(
        [kind, path, html] {
            QGraphicsScene scene;
            QGraphicsView view(&scene);
            if (!shownActive(&view))
                return false;
            Item item{Kind(kind)};
            scene.addItem(item.item());
            item.setHtml(QStringLiteral("before"));
            item.edit();
            auto *copied = new QMimeData;
            copied->setHtml(html);
            insertThrough(Path(path), &view, item.textItem(), copied);
            view.viewport()->grab();
            // What Qt built of the inserted text keeps every bound of the rule.
            return item.document()->toPlainText().contains(QStringLiteral("inner"))
                   && PxQtModel::of(*item.document()).brokenBound().isEmpty();
        },
        20000, &cost, &outcome);
    QVERIFY2(done, qPrintable(outcome));
    QVERIFY2(cost.riseMiB < 300 * PxMeasuredRun::MemoryFactor, qPrintable(QStringLiteral("%1 MiB").arg(cost.riseMiB)));
}

void tst_PxShapedTexts::pasteIntoTheInnermostCellIsMeasuredWhole_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("path");
    for (int kind : {int(TextItem), int(TableCell)}) {
        const QString item = kind == TextItem ? QStringLiteral(", text item") : QStringLiteral(", table cell");
        for (int path : {int(Keys), int(Menu)})
            QTest::newRow(qPrintable(pathName(Path(path)) + item)) << kind << path;
    }
}

// A table five deep pasted into the innermost cell of a table five deep is ten deep: the
// whole text after the paste is measured, and the paste goes in as its plain text.
void tst_PxShapedTexts::pasteIntoTheInnermostCellIsMeasuredWhole()
{
    QFETCH(int, kind);
    QFETCH(int, path);
    QGraphicsScene scene;
    QGraphicsView view(&scene);
    QVERIFY(shownActive(&view));
    Item item{Kind(kind)};
    scene.addItem(item.item());
    item.setHtml(tables(5));
    item.edit();
    auto *textItem = static_cast<QGraphicsTextItem *>(item.textItem());
    QTextCursor innermost = item.document()->find(QStringLiteral("inner"));
    QVERIFY(!innermost.isNull());
    innermost.clearSelection();
    textItem->setTextCursor(innermost);
    auto *copied = new QMimeData;
    copied->setHtml(tables(5, QStringLiteral("pasted")));
    copied->setText(QStringLiteral("pasted"));
    insertThrough(Path(path), &view, textItem, copied);
    QVERIFY(item.document()->toPlainText().contains(QStringLiteral("innerpasted"))
            || item.document()->toPlainText().contains(QStringLiteral("pastedinner")));
    const PxQtModel model = PxQtModel::of(*item.document());
    QVERIFY2(model.brokenBound().isEmpty(), qPrintable(model.brokenBound()));
    QCOMPARE(model.tableDepth, 5);
}

void tst_PxShapedTexts::refusedPasteSaysWhy_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("language");
    for (const QString &language : {QStringLiteral("en"), QStringLiteral("ru")}) {
        for (int kind : {int(TextItem), int(TableCell)})
            QTest::newRow(qPrintable(language + (kind == TextItem ? QStringLiteral(", text item")
                                                                   : QStringLiteral(", table cell"))))
                << kind << language;
    }
}

// A paste whose words alone, in the letters of the line they go into, would make the text
// higher than any is laid out: nothing goes in, and a message in the teacher's language
// says why.
void tst_PxShapedTexts::refusedPasteSaysWhy()
{
    QFETCH(int, kind);
    QFETCH(QString, language);
    PxTestLanguages languages;
    QVERIFY2(languages.use(language), qPrintable(languages.failure()));
    QGraphicsScene scene;
    QGraphicsView view(&scene);
    QVERIFY(shownActive(&view));
    Item item{Kind(kind)};
    scene.addItem(item.item());
    item.setHtml(QStringLiteral("<div style=\"font-size:200px; line-height:800%\">inner</div>"));
    item.edit();
    QTextCursor after = item.document()->find(QStringLiteral("inner"));
    after.clearSelection();
    static_cast<QGraphicsTextItem *>(item.textItem())->setTextCursor(after);
    const QString before = item.document()->toPlainText();
    auto *copied = new QMimeData;
    // 16,000 words, each of which may start a line of 1,920 pixels.
    copied->setHtml("<span style=\"font-size:200px\">" + QStringLiteral("w ").repeated(16000) + "</span>");
    copied->setText(QStringLiteral("w ").repeated(16000));
    insertThrough(Keys, &view, item.textItem(), copied);
    QCOMPARE(item.document()->toPlainText(), before);
    auto *box = view.findChild<QMessageBox *>(QStringLiteral("textRefused"));
    QVERIFY(box);
    QTRY_VERIFY(box->isVisible());
    QCOMPARE(box->text(), PxTextGate::refusal());
    QCOMPARE(box->text().contains(cyrillic()), language == QLatin1String("ru"));
    box->close();
}

void tst_PxShapedTexts::simplifiedTextIsMarked_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("html");
    QTest::addColumn<bool>("simplified");
    for (const QString &language : {QStringLiteral("en"), QStringLiteral("ru")}) {
        for (int kind : {int(TextItem), int(TableCell)}) {
            const QString item = language + (kind == TextItem ? QStringLiteral(", text item") : QStringLiteral(", table cell"));
            QTest::newRow(qPrintable(item + QStringLiteral(", tables 12 deep"))) << kind << language << tables(12) << true;
            QTest::newRow(qPrintable(item + QStringLiteral(", 16 tables in a caption")))
                << kind << language << tablesInCaption(16) << true;
            QTest::newRow(qPrintable(item + QStringLiteral(", a bold word"))) << kind << language
                                                                              << QStringLiteral("<p><b>x</b></p>") << false;
        }
        // A text item breaks its lines between words: a lesson's text as long as a teacher
        // writes one, made 72 pt in the editor, is shown as written.
        const QString lesson = ("<p>" + QStringLiteral("A half is one of two equal parts of a whole. ").repeated(8) + "</p>")
                                   .repeated(300);
        QTest::newRow(qPrintable(language + QStringLiteral(", text item, 106,000 characters in 72 pt")))
            << int(TextItem) << language << "<div style=\"font-size:72pt\">" + lesson + "</div>" << false;
    }
}

// A text shown simplified, in a lesson being edited, has a mark at its top right corner
// and says in its tool tip, in the teacher's language, what the mark means; a text shown
// as it came has neither.
void tst_PxShapedTexts::simplifiedTextIsMarked()
{
    QFETCH(int, kind);
    QFETCH(QString, language);
    QFETCH(QString, html);
    QFETCH(bool, simplified);
    PxTestLanguages languages;
    QVERIFY2(languages.use(language), qPrintable(languages.failure()));
    const QString note = simplified ? PxTextShape::note(PxTextShape::TablesFlattened) : QString();
    QVERIFY(!simplified || note.contains(cyrillic()) == (language == QLatin1String("ru")));
    QGraphicsScene scene;
    QGraphicsView view(&scene);
    QVERIFY(shownExposed(&view));
    Item item{Kind(kind)};
    scene.addItem(item.item());
    item.setHtml(html);
    if (item.table) // wider than the words
        item.table->setColumnSize(0, 300);
    if (item.text)
        item.text->setSize(QSizeF(300, 100), Qt::IgnoreAspectRatio);
    QCOMPARE(item.tipItem()->toolTip(), note);
    // The corner where the mark is drawn, clear of the words at the left: that of the area
    // the text shows in, inside a text item's border.
    QRectF area = item.tipItem()->boundingRect();
    if (item.text) {
        const qreal b = item.text->getAdaptedBorderSize();
        area.adjust(b, b, -b, -b);
    }
    const QRectF corner(area.right() - 14, area.top(), 14, 14);
    const QRect shown = view.mapFromScene(item.tipItem()->mapToScene(corner)).boundingRect();
    const QImage image = view.viewport()->grab(shown).toImage();
    int drawn = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            drawn += image.pixelColor(x, y) != view.viewport()->palette().color(QPalette::Base) ? 1 : 0;
    }
    QVERIFY2(simplified ? drawn > 20 : drawn == 0, qPrintable(QString::number(drawn)));
}

void tst_PxShapedTexts::simplifiedMarkClearOfHandles_data()
{
    QTest::addColumn<bool>("editMode");
    QTest::newRow("selected") << false;
    QTest::newRow("selected, in edit mode") << true;
}

// Selected, a text item draws its frame and resize handles around its text: the mark of a
// text shown simplified lies clear of every handle, and shows.
void tst_PxShapedTexts::simplifiedMarkClearOfHandles()
{
    QFETCH(bool, editMode);
    PxTestWorkDir work; // the handles' drawings
    QVERIFY(work.isValid());
    QGraphicsScene scene;
    QGraphicsView view(&scene);
    QVERIFY(shownExposed(&view));
    view.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    scene.setSceneRect(0, 0, 800, 600);
    auto *item = new PxGtaphicsTextItem;
    scene.addItem(item);
    item->setPos(100, 100);
    item->setSize(QSizeF(300, 100), Qt::IgnoreAspectRatio);
    item->safeSetHtml(tables(12));
    QVERIFY(!item->toolTip().isEmpty());
    item->setSelected(true);
    if (editMode)
        item->enableEditMode(true);
    const QRectF mark = item->simplifiedMarkRect();
    QVERIFY(!mark.isEmpty());
    for (int handle = 1; handle <= 8; ++handle)
        QVERIFY2(!mark.intersects(item->handleRect(handle)), qPrintable(QString::number(handle)));

    // Drawn with the frame and handles over it: the mark's pixels are there, and go with
    // the note.
    const QRect shown = view.mapFromScene(item->mapToScene(mark)).boundingRect();
    const QImage marked = view.viewport()->grab(shown).toImage();
    item->setToolTip(QString());
    const QImage unmarked = view.viewport()->grab(shown).toImage();
    int differing = 0;
    for (int y = 0; y < marked.height(); ++y) {
        for (int x = 0; x < marked.width(); ++x)
            differing += marked.pixel(x, y) != unmarked.pixel(x, y) ? 1 : 0;
    }
    QVERIFY2(differing > 20, qPrintable(QString::number(differing)));
}

void tst_PxShapedTexts::editedNoteSaysSo_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("language");
    for (const QString &language : {QStringLiteral("en"), QStringLiteral("ru")}) {
        QTest::newRow(qPrintable(language + QStringLiteral(", text item"))) << int(TextItem) << language;
        QTest::newRow(qPrintable(language + QStringLiteral(", table cell"))) << int(TableCell) << language;
        QTest::newRow(qPrintable(language + QStringLiteral(", test caption"))) << int(TestCaption) << language;
    }
}

// A text shown simplified, typed into by the teacher, is no longer saved just as it was
// read: its note says it is saved with the changes, in the teacher's language.
void tst_PxShapedTexts::editedNoteSaysSo()
{
    QFETCH(int, kind);
    QFETCH(QString, language);
    PxTestLanguages languages;
    QVERIFY2(languages.use(language), qPrintable(languages.failure()));
    QGraphicsScene scene;
    QGraphicsView view(&scene);
    QVERIFY(shownActive(&view));
    Item item{Kind(kind)};
    scene.addItem(item.item());
    const QString html = tables(12);
    item.setHtml(html);
    QCOMPARE(item.tipItem()->toolTip(), PxTextShape::note(PxTextShape::TablesFlattened));
    if (item.launcher) { // its caption is edited once it is selected
        item.launcher->setSelected(true);
        item.launcher->enableEditMode(true);
    }
    item.edit();
    QTextCursor cursor(item.document());
    cursor.setPosition(inAWord(item.document()));
    auto *text = dynamic_cast<QGraphicsTextItem *>(item.textItem());
    QVERIFY(text && (text->textInteractionFlags() & Qt::TextEditable));
    text->setTextCursor(cursor);
    QTest::keyClick(view.viewport(), Qt::Key_Q);
    QVERIFY2(item.document()->toPlainText().contains(QLatin1Char('q')), qPrintable(item.document()->toPlainText()));
    QCOMPARE(item.saved().size(), html.size() + 1); // written into the markup read
    const QString note = item.tipItem()->toolTip();
    QCOMPARE(note, PxFaithfulText::editedNote());
    QVERIFY(note != PxTextShape::note(PxTextShape::TablesFlattened));
    QCOMPARE(note.contains(cyrillic()), language == QLatin1String("ru"));
}

void tst_PxShapedTexts::linkedTextShowsAndKeepsItsLinks_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("html");
    addRows(QStringLiteral("one sheet"),
            QStringLiteral("<link rel=\"stylesheet\" href=\"sheet.css\"><p class=\"c\">Styled words</p><p>after</p>"));
    addRows(QStringLiteral("two links"),
            QStringLiteral("<p>Styled words</p><link rel=stylesheet href=a.css><LINK REL=\"icon\" HREF=\"i.png\"/>"
                           "<p>after</p>"));
}

// A text naming style sheets with <link> shows all its words (Qt's reader would show none
// after a link), is saved as it was read while untouched, and edited still names its sheets.
void tst_PxShapedTexts::linkedTextShowsAndKeepsItsLinks()
{
    QFETCH(int, kind);
    QFETCH(QString, html);
    Item item{Kind(kind)};
    item.setHtml(html);
    QVERIFY2(item.document()->toPlainText().contains(QStringLiteral("after")), qPrintable(item.document()->toPlainText()));
    QCOMPARE(item.saved(), html);

    QTextCursor(item.document()).insertText(QStringLiteral("typed"));
    const QString edited = item.saved();
    QVERIFY(edited.contains(QStringLiteral("typed")));
    QRegularExpression link(QStringLiteral("<link[^>]*>"), QRegularExpression::CaseInsensitiveOption);
    QStringList links;
    for (auto it = link.globalMatch(html); it.hasNext();)
        links << it.next().captured();
    QVERIFY(!links.isEmpty());
    for (const QString &one : qAsConst(links))
        QVERIFY2(edited.contains(one), qPrintable(edited));
}

void tst_PxShapedTexts::textIsReadOnceIntoItsDocument_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("html");
    addRows(QStringLiteral("a list in the first block"), QStringLiteral("<ul><li>one</li><li>two</li></ul><p>after</p>"));
    addRows(QStringLiteral("16 tables in a caption"), tablesInCaption(16));
}

// Qt reads a text into the document its item shows, once (twice where it is shown as its
// words: its words are read again), and nothing sets it again: the document shown holds
// what the gate read, not modified, with nothing to undo.
void tst_PxShapedTexts::textIsReadOnceIntoItsDocument()
{
    QFETCH(int, kind);
    QFETCH(QString, html);
    QGraphicsScene scene;
    Item item{Kind(kind)};
    scene.addItem(item.item());
    item.setHtml(QStringLiteral("before"));
    const quint64 before = PxTextGate::readsMade();
    item.setHtml(html);
    const bool words = PxQtModel::of(*item.document()).tableDepth == 0 && html.contains(QLatin1String("<table"));
    QCOMPARE(PxTextGate::readsMade() - before, quint64(words ? 2 : 1));
    QVERIFY(PxTextGate::holdsAsRead(item.document()));
    QVERIFY(!item.document()->isModified());
    QVERIFY(!item.document()->isUndoAvailable());
    QVERIFY(item.document()->toPlainText().contains(html.contains(QLatin1String("one")) ? "one" : "x"));
    if (!item.text)
        return;
    // A text built when first shown, alike.
    const quint64 deferredBefore = PxTextGate::readsMade();
    QScopedPointer<PxGtaphicsTextItem> deferred(PxGtaphicsTextItem::withDeferredText(html));
    QCOMPARE(PxTextGate::readsMade(), deferredBefore);
    scene.addItem(deferred.data());
    deferred->buildDeferredText();
    QCOMPARE(PxTextGate::readsMade() - deferredBefore, quint64(words ? 2 : 1));
    QVERIFY(PxTextGate::holdsAsRead(deferred->m_textItem->document()));
}

QTEST_MAIN(tst_PxShapedTexts)
#include "tst_pxshapedtexts.moc"
