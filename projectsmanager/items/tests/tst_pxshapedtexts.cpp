#include <QClipboard>
#include <QDomDocument>
#include <QMimeData>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QtTest>

#include "items/table/pxgraphicstablecellitem.h"
#include "items/table/pxgraphicstableitem.h"
#include "items/testlauncher/pxgraphicstestitem.h"
#include "items/text/pxbase64text.h"
#include "items/text/pxgtaphicstextitem.h"
#include "items/text/pxgtaphicstextitemprivate.h"
#include "pxqtmodel.h"
#include "pxmeasuredrun.h"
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
    void linkedTextShowsAndKeepsItsLinks_data();
    void linkedTextShowsAndKeepsItsLinks();
};

namespace {

enum Kind { TextItem, TableCell, TestCaption };

QString tables(int depth)
{
    return QStringLiteral("<table border=\"1\"><tr><td>").repeated(depth) + QStringLiteral("inner")
           + QStringLiteral("</td></tr></table>").repeated(depth);
}

int tableDepth(QTextFrame *frame)
{
    int deepest = 0;
    for (QTextFrame *child : frame->childFrames())
        deepest = qMax(deepest, tableDepth(child) + (qobject_cast<QTextTable *>(child) ? 1 : 0));
    return deepest;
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
}

// In a child of its own, so that a text which stalls Qt's layout fails the row rather than
// hanging the run; what Qt built of the text (read from its document model) keeps every
// bound of the rule.
void tst_PxShapedTexts::anyShapeOpensDrawsAndEdits()
{
    QFETCH(int, kind);
    QFETCH(QString, html);
    PxMeasuredRun::Cost cost;
    QString outcome;
    const bool done = PxMeasuredRun::measure(
        [kind, html] {
            QGraphicsScene scene;
            QGraphicsView view(&scene);
            view.resize(800, 600);
            view.show();
            if (!QTest::qWaitForWindowExposed(&view))
                return false;
            Item item{Kind(kind)};
            scene.addItem(item.item());
            item.setHtml(html);
            view.viewport()->grab();
            if (tableDepth(item.document()->rootFrame()) > PxTextShape::MaxTableDepth)
                return false;
            if (!PxQtModel::of(*item.document()).brokenBound(PxTextShape::MaxFontSize).isEmpty())
                return false;
            if (item.document()->size().height() > 1e6)
                return false;
            // A key typed into the text, and the text drawn again.
            scene.setFocusItem(item.textItem());
            if (item.text)
                item.text->setSelected(true), item.text->enableEditMode(true);
            QTest::keyClick(view.viewport(), Qt::Key_Z);
            QTextCursor(item.document()).insertText(QStringLiteral("q"));
            view.viewport()->grab();
            return item.document()->toPlainText().contains(QLatin1Char('q'));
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

// Shown simplified, saved as it came while untouched; once edited, what is shown is saved.
void tst_PxShapedTexts::untouchedTextIsSavedAsRead()
{
    QFETCH(int, kind);
    QFETCH(QString, html);
    Item item{Kind(kind)};
    item.setHtml(html);
    QVERIFY(tableDepth(item.document()->rootFrame()) <= PxTextShape::MaxTableDepth);
    QVERIFY2(item.document()->size().height() < 1e6, qPrintable(QString::number(item.document()->size().height())));
    QCOMPARE(item.tipItem()->toolTip(), PxTextShape::note(PxTextShape::TablesFlattened));
    QCOMPARE(item.saved(), html);

    QTextCursor(item.document()).insertText(QStringLiteral("typed"));
    const QString edited = item.saved();
    QVERIFY(edited != html);
    QVERIFY(edited.contains(QStringLiteral("typed")));
    QVERIFY(edited.size() < html.size() * 4 + 2000);
}

void tst_PxShapedTexts::pastedTextIsShaped_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("html");
    // A test caption's text is the text item's own kind of text.
    QTest::newRow("tables 12 deep, text item") << int(TextItem) << tables(12);
    QTest::newRow("tables 12 deep, table cell") << int(TableCell) << tables(12);
}

// Formatted text pasted with the keys goes in as the rule shows it.
void tst_PxShapedTexts::pastedTextIsShaped()
{
    QFETCH(int, kind);
    QFETCH(QString, html);
    QGraphicsScene scene;
    QGraphicsView view(&scene);
    view.resize(800, 600);
    view.show();
    view.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&view));
    Item item{Kind(kind)};
    scene.addItem(item.item());
    item.setHtml(QStringLiteral("before"));
    if (item.text) {
        item.text->setSelected(true);
        item.text->enableEditMode(true);
    }
    item.textItem()->setFocus();
    QCOMPARE(scene.focusItem(), item.textItem());
    auto *copied = new QMimeData;
    copied->setHtml(html);
    QGuiApplication::clipboard()->setMimeData(copied);
    QTest::keyClick(view.viewport(), Qt::Key_V, Qt::ControlModifier);
    QVERIFY(item.document()->toPlainText().contains(QStringLiteral("inner")));
    QCOMPARE(tableDepth(item.document()->rootFrame()), PxTextShape::MaxTableDepth);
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

QTEST_MAIN(tst_PxShapedTexts)
#include "tst_pxshapedtexts.moc"
