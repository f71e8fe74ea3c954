/*
 * Checks a text item for graphics scenes: how it sizes itself to its text, enters and leaves edit
 * mode, and treats links under the mouse. Tests that need a view put the item on a PxTestStage,
 * turn a character index into a scene point with characterPoint, and send mouse events there
 * through the view, so the events take the normal route from view to scene to item. Results are
 * read from the item's inner text item, from its signals, and from the recorder of opened
 * addresses. That recorder is shared by the tests, so a test that checks it empties it first.
 * Keyboard focus can be checked only after the scene has been activated.
 */
#include <QDesktopServices>
#include <QFontMetricsF>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QToolTip>
#include <QtTest>

#include "items/text/pxgtaphicstextitem.h"
#include "items/text/pxgtaphicstextitemprivate.h"
#include "pxplainpageitem.h"

// Records the addresses that the item hands to the desktop, so no browser starts.
class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    // Grows over the whole run, because one recorder serves every test and every data row; clear
    // it before counting.
    QList<QUrl> opened;
public slots:
    // Called by QDesktopServices through its name, so it has to stay a slot that takes one QUrl.
    void open(const QUrl &url) { opened.append(url); }
};

class tst_PxGtaphicsTextItem : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs the private slots as tests, with initTestCase before the others and
    // cleanupTestCase after them. A slot ending in _data is not a test; it fills the table for the
    // test of the same name.
    void initTestCase();
    void cleanupTestCase();
    void newItem();
    void growsWithTextAndNeverShrinks();
    void textWidthNeverBelowWidestGlyph();
    void equalWidthSkipsMinimumWidth();
    void mergeWithoutSelectionTakesWordUnderCursor();
    void editModeNeedsSelection();
    void doubleClickEntersEditMode();
    void deselectLeavesEditMode();
    void widerGlyphKeepsTypingFocus();
    void notEditableItemIsFixed();
    void pressOnLinkOpensIt_data();
    void pressOnLinkOpensIt();
    void hoverOverWrappedLinkInEditMode();
    void hoverShowsLinkAddress_data();
    void hoverShowsLinkAddress();
    void plainTextReachesTheItem();
    void handleDragResizesText();

private:
    // Centre of the character at position, in scene coordinates.
    static QPointF characterPoint(const PxGtaphicsTextItem &item, int position);
    // The scene takes ownership of the returned item, so the pointer is valid only while the stage
    // exists.
    static PxGtaphicsTextItem *linkedItem(PxTestStage &stage, const QString &href);
    // Receives the addresses for the handlers set in initTestCase, so it must live until
    // cleanupTestCase has removed them.
    UrlRecorder m_urls;
};

// Focus follows only in an active scene; the offscreen view is never activated by itself.
static void activate(QGraphicsScene &scene)
{
    // Sent straight to the scene and handled before sendEvent returns, so the caller can give an
    // item focus on the next line. Without an active scene, hasFocus() is false even for the
    // scene's focus item.
    QEvent activation(QEvent::WindowActivate);
    QApplication::sendEvent(&scene, &activation);
}

// Includes schemes the item is expected to refuse, such as file and smb, so that one opened by
// mistake is recorded and fails the test. A scheme added to the link table belongs here too,
// otherwise opening it would reach the real desktop.
static const QStringList schemes = {"http", "https", "mailto", "file", "javascript", "ftp", "smb"};

void tst_PxGtaphicsTextItem::initTestCase()
{
    for (const QString &scheme : schemes)
        QDesktopServices::setUrlHandler(scheme, &m_urls, "open");
}

// Removes the handlers while m_urls still exists, so that none is left pointing at a destroyed
// recorder.
void tst_PxGtaphicsTextItem::cleanupTestCase()
{
    for (const QString &scheme : schemes)
        QDesktopServices::unsetUrlHandler(scheme);
}

QPointF tst_PxGtaphicsTextItem::characterPoint(const PxGtaphicsTextItem &item, int position)
{
    // The position counts from the start of the document, but a layout counts from the start of
    // its own block, so the block's start is subtracted. In a text of one paragraph the two are
    // equal.
    const QTextBlock block = item.m_textItem->document()->findBlock(position);
    const QTextLayout *layout = block.layout();
    const int inBlock = position - block.position();
    const QTextLine line = layout->lineForTextPosition(inBlock);
    // Halfway between the character's left and right edges, so that the point lies inside the
    // character and not on the border to a neighbour.
    const qreal x = (line.cursorToX(inBlock) + line.cursorToX(inBlock + 1)) / 2;
    const qreal y = layout->position().y() + line.y() + line.height() / 2;
    // A line's coordinates are relative to its layout and the layout's position is relative to the
    // document, so both are added before mapping from the inner text item to the scene.
    return item.m_textItem->mapToScene(QPointF(layout->position().x() + x, y));
}

// An item at (100, 100) on the stage reading "Go <link> now", the link at positions 3 to 9.
PxGtaphicsTextItem *tst_PxGtaphicsTextItem::linkedItem(PxTestStage &stage, const QString &href)
{
    auto *item = new PxGtaphicsTextItem;
    stage.scene.addItem(item);
    item->setPos(100, 100);
    item->setSize(QSizeF(400, 100), Qt::IgnoreAspectRatio);
    item->safeSetPlainText("Go there now");
    // This cursor is separate from the item's own. Moving it selects nothing in the item until
    // setTextCursor hands it over, and setHyperlink gets no range of its own, so that step must
    // come first.
    QTextCursor cursor(item->m_textItem->document());
    cursor.setPosition(3);
    // The selection runs from 3 up to, but not including, 8: the five letters of "there".
    // Characters 0 to 2 and 8 to 11 stay plain, so tests can hover 5 for the link and 0 or 1 for
    // plain text.
    cursor.setPosition(8, QTextCursor::KeepAnchor);
    item->m_textItem->setTextCursor(cursor);
    item->setHyperlink(href);
    return item;
}

void tst_PxGtaphicsTextItem::newItem()
{
    PxGtaphicsTextItem item;
    // Lies above QGraphicsItem::UserType (65536), the range Qt leaves to custom items.
    QCOMPARE(item.type(), 65586);
    QCOMPARE(item.m_textItem->toPlainText(), QString("New Text..."));
    QCOMPARE(item.m_textItem->font().family(), QString("Arial"));
    QCOMPARE(item.m_textItem->font().pixelSize(), 16);
    QCOMPARE(item.m_textItem->parentItem(), &item);
    QCOMPARE(item.m_textItem->pos(), QPointF(0, 0));
    // A width of -1 means that none is set, so the text does not wrap until the item gets a size.
    QCOMPARE(item.m_textItem->textWidth(), -1.0);
    QCOMPARE(item.m_textItem->document()->documentMargin(), 0.0);
    QVERIFY(item.flags() & QGraphicsItem::ItemIsSelectable);
    QVERIFY(item.flags() & QGraphicsItem::ItemIsMovable);
    // Only the outer item may be selected or moved. If the inner text had these flags as well, a
    // drag could pull it away from its parent.
    QVERIFY(!(item.m_textItem->flags() & QGraphicsItem::ItemIsSelectable));
    QVERIFY(!(item.m_textItem->flags() & QGraphicsItem::ItemIsMovable));
    QVERIFY(!item.isEditModeEnabled());
    QCOMPARE(item.m_textItem->textInteractionFlags(), Qt::LinksAccessibleByMouse);
    // Focus given to the outer item is passed on to the text, which handles the typing.
    QCOMPARE(item.focusProxy(), item.m_textItem);
    QCOMPARE(item.m_textItem->document()->defaultTextOption().wrapMode(), QTextOption::WordWrap);
}

void tst_PxGtaphicsTextItem::growsWithTextAndNeverShrinks()
{
    PxGtaphicsTextItem item;
    item.setSize(QSizeF(300, 100), Qt::IgnoreAspectRatio);
    // Edits the document directly and not through the item's own setters, so the item has to
    // notice the change by itself.
    QTextCursor cursor(item.m_textItem->document());
    cursor.movePosition(QTextCursor::End);
    for (int i = 0; i < 12; ++i)
        cursor.insertText(QStringLiteral("\nline %1").arg(i));
    // The initial line and twelve more, in 16 pixel type, need over 200 pixels, well past the
    // item's height of 100. The item must take over the document's height and keep its width of
    // 300.
    const qreal textHeight = item.m_textItem->document()->size().height();
    QVERIFY(textHeight > 100);
    QCOMPARE(item.size(), QSizeF(300, textHeight));

    // Replaces the whole text with one word. The document gets lower, but the item keeps the
    // height it had reached.
    cursor.select(QTextCursor::Document);
    cursor.insertText("short");
    QVERIFY(item.m_textItem->document()->size().height() < textHeight);
    QCOMPARE(item.size(), QSizeF(300, textHeight));
}

void tst_PxGtaphicsTextItem::textWidthNeverBelowWidestGlyph()
{
    PxGtaphicsTextItem item;
    item.safeSetHtml("small <span style=\"font-size:120px\">BIG</span>");
    // Starts from the item's own font so that the family matches the large span; only the pixel
    // size differs.
    QFont big = item.m_textItem->font();
    big.setPixelSize(120);
    const qreal widest = QFontMetricsF(big).maxWidth();
    // Guards the premise: were the widest glyph no wider than 60, the minimum would not come into
    // play and the checks below would prove nothing.
    QVERIFY(widest > 60);

    item.setSize(QSizeF(60, 100), Qt::IgnoreAspectRatio);
    QCOMPARE(item.size().width(), 60.0);
    // The item keeps the 60 it was given while its text is laid out wider. The bounding rectangle
    // has to follow the text, with the border added on both sides, or the overhanging part would
    // not be repainted.
    QCOMPARE(item.m_textItem->textWidth(), widest);
    const qreal b = item.getAdaptedBorderSize();
    QCOMPARE(item.boundingRect().width(), item.m_textItem->boundingRect().width() + 2 * b);
    QVERIFY(item.boundingRect().width() >= widest + 2 * b);
}

void tst_PxGtaphicsTextItem::equalWidthSkipsMinimumWidth()
{
    PxGtaphicsTextItem item;
    item.setSize(QSizeF(200, 100), Qt::IgnoreAspectRatio);
    // Sets the text width behind the item's back to the value the next setSize asks for. As the
    // width is then unchanged, the minimum is not applied and 3 stays. Asking for 4 is a real
    // change, so the text is raised to the minimum, above 4.
    item.m_textItem->setTextWidth(3);
    item.setSize(QSizeF(3, 100), Qt::IgnoreAspectRatio);
    QCOMPARE(item.m_textItem->textWidth(), 3.0);
    item.setSize(QSizeF(4, 100), Qt::IgnoreAspectRatio);
    QVERIFY(item.m_textItem->textWidth() > 4);
}

void tst_PxGtaphicsTextItem::mergeWithoutSelectionTakesWordUnderCursor()
{
    PxGtaphicsTextItem item;
    item.safeSetPlainText("alpha beta gamma");
    QTextCursor cursor(item.m_textItem->document());
    cursor.setPosition(8); // inside "beta"
    item.m_textItem->setTextCursor(cursor);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    item.safeMergeCharFormat(bold);

    QString weights;
    for (int i = 0; i < 16; ++i) {
        QTextCursor probe(item.m_textItem->document());
        // charFormat() describes the character before the cursor, so character i is read from
        // position i + 1.
        probe.setPosition(i + 1);
        weights += probe.charFormat().fontWeight() == QFont::Bold ? 'B' : '.';
    }
    // "alpha " fills indexes 0 to 5, "beta" 6 to 9 and " gamma" 10 to 15, which gives six dots,
    // four B and six dots.
    QCOMPARE(weights, QString("......BBBB......"));
    // The word may be selected for the merge, but the user's cursor must come back where it was,
    // with nothing selected.
    QCOMPARE(item.m_textItem->textCursor().position(), 8);
    QVERIFY(!item.m_textItem->textCursor().hasSelection());
}

void tst_PxGtaphicsTextItem::editModeNeedsSelection()
{
    PxTestStage stage;
    activate(stage.scene);
    auto *item = new PxGtaphicsTextItem;
    stage.scene.addItem(item);
    // The item is not selected yet. The request is noted in m_isEditing, but the text does not
    // accept typing, so the two must be checked apart.
    item->enableEditMode(true);
    QVERIFY(item->m_textItem->m_isEditing);
    QCOMPARE(item->m_textItem->textInteractionFlags(), Qt::LinksAccessibleByMouse);

    item->setSelected(true);
    // Asked again now that the item is selected; this time the text becomes editable and takes the
    // focus.
    item->enableEditMode(true);
    QCOMPARE(item->m_textItem->textInteractionFlags(), Qt::TextEditorInteraction);
    QVERIFY(item->m_textItem->hasFocus());
    QVERIFY(item->isEditModeEnabled());
}

void tst_PxGtaphicsTextItem::doubleClickEntersEditMode()
{
    PxTestStage stage;
    auto *item = new PxGtaphicsTextItem;
    stage.scene.addItem(item);
    item->setPos(100, 100);
    item->setSize(QSizeF(300, 100), Qt::IgnoreAspectRatio);
    QSignalSpy entered(item, &PxPageElement::pageElementEnterEditMode);
    const QPointF at = characterPoint(*item, 2);
    // The editor's scene selects the item under a press; the first click only does that.
    item->setSelected(true);
    // A single click on an item that is already selected must leave it out of edit mode.
    sendMouse(stage.view, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    sendMouse(stage.view, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    QVERIFY(!item->isEditModeEnabled());
    QCOMPARE(item->m_textItem->textInteractionFlags(), Qt::LinksAccessibleByMouse);
    // Qt reports the second press of a double click as MouseButtonDblClick in place of a press, so
    // the sequence is press, release, double click, release.
    sendMouse(stage.view, QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
    sendMouse(stage.view, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    QVERIFY(item->isEditModeEnabled());
    QCOMPARE(entered.count(), 1);
    QVERIFY(item->m_textItem->textInteractionFlags() & Qt::TextEditable);
    // The clicks must not count as a drag.
    QCOMPARE(item->pos(), QPointF(100, 100));
}

void tst_PxGtaphicsTextItem::deselectLeavesEditMode()
{
    PxTestStage stage;
    activate(stage.scene);
    auto *item = new PxGtaphicsTextItem;
    stage.scene.addItem(item);
    item->setSelected(true);
    item->enableEditMode(true);
    // Selects "New" inside the text. This is a different selection from that of the item in the
    // scene, and the test needs it in order to see it cleared.
    QTextCursor cursor(item->m_textItem->document());
    cursor.setPosition(0);
    cursor.setPosition(3, QTextCursor::KeepAnchor);
    item->m_textItem->setTextCursor(cursor);

    // Nothing else is called: losing the scene selection must by itself end editing, drop the text
    // selection and the focus, and bring back the flags of a new item.
    item->setSelected(false);
    QVERIFY(!item->isEditModeEnabled());
    QVERIFY(!item->m_textItem->m_isEditing);
    QVERIFY(!item->m_textItem->textCursor().hasSelection());
    QVERIFY(!item->m_textItem->hasFocus());
    QCOMPARE(item->m_textItem->textInteractionFlags(), Qt::LinksAccessibleByMouse);
}

// A format that needs a wider text (a big font) must not take the keyboard from the text.
void tst_PxGtaphicsTextItem::widerGlyphKeepsTypingFocus()
{
    PxTestStage stage;
    activate(stage.scene);
    auto *item = new PxGtaphicsTextItem;
    stage.scene.addItem(item);
    item->setSize(QSizeF(40, 100), Qt::IgnoreAspectRatio);
    item->setSelected(true);
    item->enableEditMode(true);
    QVERIFY(item->m_textItem->hasFocus());
    const qreal before = item->m_textItem->textWidth();
    QTextCharFormat huge;
    huge.setFontPointSize(150);
    item->safeMergeCharFormat(huge);
    // Shows that the large font really forced a wider layout; otherwise the focus checks below
    // would pass without testing anything.
    QVERIFY(item->m_textItem->textWidth() > before);
    QCOMPARE(item->m_textItem->parentItem(), item);
    QVERIFY(item->m_textItem->hasFocus());
    QVERIFY(item->isEditModeEnabled());
}

void tst_PxGtaphicsTextItem::notEditableItemIsFixed()
{
    PxGtaphicsTextItem item;
    // Takes away selecting and moving, but the text still reacts to the mouse on links.
    item.setEditableMode(false);
    QVERIFY(!(item.flags() & QGraphicsItem::ItemIsSelectable));
    QVERIFY(!(item.flags() & QGraphicsItem::ItemIsMovable));
    QCOMPARE(item.m_textItem->textInteractionFlags(), Qt::LinksAccessibleByMouse);
}

void tst_PxGtaphicsTextItem::pressOnLinkOpensIt_data()
{
    QTest::addColumn<QString>("href");
    QTest::addColumn<bool>("opened");
    QTest::addColumn<bool>("selected");
    QTest::newRow("http") << "http://example.org/page" << true << false;
    QTest::newRow("http, item selected") << "http://example.org/page" << true << true;
    QTest::newRow("https") << "https://example.org/a?b=1" << true << false;
    QTest::newRow("mailto") << "mailto:teacher@example.org" << true << false;
    // QUrl turns the scheme into lower case, so this address reaches the handler registered for
    // https.
    QTest::newRow("upper-case scheme") << "HTTPS://example.org" << true << false;
    QTest::newRow("local file") << "file:///etc/passwd" << false << false;
    QTest::newRow("script") << "javascript:alert(1)" << false << false;
    QTest::newRow("ftp") << "ftp://example.org/x" << true << false;
    // This row and the next hide the scheme behind blanks, mixed case or a tab, so comparing the
    // start of the raw text with a list of schemes would not be enough to refuse them.
    QTest::newRow("script in mixed case after blanks") << "  JaVaScRiPt:alert(1)" << false << false;
    QTest::newRow("script with a tab") << "java\tscript:alert(1)" << false << false;
    QTest::newRow("network share") << "smb://server/share" << false << false;
    QTest::newRow("no scheme") << "/usr/bin/xterm" << false << false;
}

void tst_PxGtaphicsTextItem::pressOnLinkOpensIt()
{
    QFETCH(QString, href);
    QFETCH(bool, opened);
    QFETCH(bool, selected);
    // The recorder still holds what earlier rows opened.
    m_urls.opened.clear();
    PxTestStage stage;
    PxGtaphicsTextItem *item = linkedItem(stage, href);
    item->setSelected(selected);
    const QPointF at = characterPoint(*item, 5);
    hover(stage.view, at);
    // The address is kept exactly as written, leading blanks and tabs included, also in the rows
    // where it will not be opened.
    QCOMPARE(item->m_textItem->m_hoveredHref, href);
    QCOMPARE(item->m_textItem->cursor().shape(), Qt::PointingHandCursor);
    // Link rectangles are kept for edit mode; outside it the pointer shape alone marks the link.
    QVERIFY(item->m_textItem->m_linkRects.isEmpty());

    sendMouse(stage.view, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    sendMouse(stage.view, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    // Counted after the release, so an item that opened the link on both press and release would
    // show 2.
    QCOMPARE(m_urls.opened.size(), opened ? 1 : 0);
    if (opened)
        QCOMPARE(m_urls.opened.first(), QUrl(href, QUrl::TolerantMode));
    // A click on a link must neither select the item, nor deselect it, nor move it.
    QCOMPARE(item->isSelected(), selected);
    QCOMPARE(item->pos(), QPointF(100, 100));
}

void tst_PxGtaphicsTextItem::hoverOverWrappedLinkInEditMode()
{
    m_urls.opened.clear();
    PxTestStage stage;
    auto *item = new PxGtaphicsTextItem;
    stage.scene.addItem(item);
    item->setPos(50, 50);
    item->safeSetPlainText("aa bb cc dd ee");
    // As narrow as the widest glyph: each word takes a line of its own.
    item->setSize(QSizeF(1, 100), Qt::IgnoreAspectRatio);
    QTextCursor cursor(item->m_textItem->document());
    cursor.setPosition(3);
    cursor.setPosition(11, QTextCursor::KeepAnchor); // "bb cc dd"
    item->m_textItem->setTextCursor(cursor);
    item->setHyperlink("https://example.org/wrapped");
    const QTextLayout *layout = item->m_textItem->document()->firstBlock().layout();
    // The link starts on the second line with "bb" and ends on the fourth with "dd", so the line
    // numbers differ by 2 and the link covers three lines.
    QCOMPARE(layout->lineForTextPosition(3).lineNumber() + 2, layout->lineForTextPosition(10).lineNumber());

    const QPointF at = characterPoint(*item, 6);
    hover(stage.view, at);
    QCOMPARE(item->m_textItem->cursor().shape(), Qt::PointingHandCursor);
    QVERIFY(item->m_textItem->m_linkRects.isEmpty());

    item->setSelected(true);
    item->enableEditMode(true);
    // Moves half a unit so that the view gets a new position after the change of mode, still
    // within the link.
    hover(stage.view, at + QPointF(0.5, 0));
    QCOMPARE(item->m_textItem->cursor().shape(), Qt::OpenHandCursor);
    // With no hovered address in edit mode, the press below has nothing to open.
    QVERIFY(item->m_textItem->m_hoveredHref.isEmpty());
    // One rectangle for each line the link covers: "bb", "cc" and "dd".
    QCOMPARE(item->m_textItem->m_linkRects.size(), 3);
    for (const QRectF &rect : item->m_textItem->m_linkRects)
        QVERIFY(rect.width() > 0 && rect.height() > 0);
    sendMouse(stage.view, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    sendMouse(stage.view, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    QVERIFY(m_urls.opened.isEmpty());
    // The click goes to the text editor instead and puts the cursor in front of "cc".
    QCOMPARE(item->m_textItem->textCursor().position(), 6);
}

namespace {

// Passed through the test table as int. EditMode includes being selected, since an item that is
// not selected does not become editable.
enum HoverState { NotSelected, Selected, EditMode };

// The tool tip shown now, as the teacher reads it: rich text laid out, else as it is.
QString shownTip()
{
    if (!QToolTip::isVisible())
        return QString();
    const QString text = QToolTip::text();
    if (!Qt::mightBeRichText(text))
        return text;
    // Laying out the rich text turns entities back into characters, so "&lt;b&gt;" reads "<b>"
    // again. Had the address been put in unescaped, its tags would vanish here and the comparison
    // with the address would fail.
    QTextDocument laidOut;
    laidOut.setHtml(text);
    return laidOut.toPlainText();
}

// The mouse resting at scenePos: the view asks the scene for the tool tip there. True when
// the scene had one to show.
bool restMouse(QGraphicsView &view, const QPointF &scenePos)
{
    // The event goes to the viewport, as real ones do, in viewport coordinates; the global
    // position tells where on the screen the tip belongs.
    const QPoint at = view.mapFromScene(scenePos);
    QHelpEvent rest(QEvent::ToolTip, at, view.viewport()->mapToGlobal(at));
    QApplication::sendEvent(view.viewport(), &rest);
    return rest.isAccepted();
}

} // namespace

void tst_PxGtaphicsTextItem::hoverShowsLinkAddress_data()
{
    QTest::addColumn<QString>("href");
    QTest::addColumn<bool>("fromFile"); // read with a lesson, else made as the link command makes it
    QTest::addColumn<int>("state");
    const QString web = QStringLiteral("https://example.org/fractions?part=1");
    // Its two halves differ, so a tip missing a part of it shows.
    const QString long5000 = QStringLiteral("https://example.org/") + QString(2488, QLatin1Char('a'))
                             + QString(2488, QLatin1Char('b')) + QStringLiteral("/end");
    // Holds tags and an ampersand, which would be lost or changed if the address were treated as
    // HTML anywhere on its way to the tip.
    const QString markup = QStringLiteral("https://example.org/?q=<b>bold</b>&x=<img src=a.png>");
    QTest::newRow("made, not selected") << web << false << int(NotSelected);
    QTest::newRow("made, selected") << web << false << int(Selected);
    QTest::newRow("made, in edit mode") << web << false << int(EditMode);
    QTest::newRow("from a file, not selected") << web << true << int(NotSelected);
    QTest::newRow("from a file, selected") << web << true << int(Selected);
    QTest::newRow("from a file, in edit mode") << web << true << int(EditMode);
    // The address has 20 + 2488 + 2488 + 4 = 5000 characters; it must be shown whole, not
    // shortened.
    QTest::newRow("5,000 characters from a file") << long5000 << true << int(NotSelected);
    QTest::newRow("5,000 characters, in edit mode") << long5000 << true << int(EditMode);
    QTest::newRow("markup in the address") << markup << false << int(NotSelected);
    QTest::newRow("markup in the address, from a file") << markup << true << int(Selected);
}

// Hovering a link shows its address at once, as written, and keeps showing it while the
// mouse rests there; outside edit mode the pointer is the pointing hand, in edit mode the
// link's lines are marked. Off the link, the address goes.
void tst_PxGtaphicsTextItem::hoverShowsLinkAddress()
{
    QFETCH(QString, href);
    QFETCH(bool, fromFile);
    QFETCH(int, state);
    // The application has a single tool tip, so the one from the row before is dismissed first.
    QToolTip::hideText();
    PxTestStage stage;
    activate(stage.scene);
    PxGtaphicsTextItem *item = nullptr;
    if (fromFile) {
        // Escaped as HTML requires; the parser turns it back, so the stored address equals href
        // again. The visible text is the same as in linkedItem, so characters 1 and 5 serve both
        // cases.
        const QString html = QStringLiteral("<p>Go <a href=\"%1\">there</a> now</p>").arg(href.toHtmlEscaped());
        item = PxGtaphicsTextItem::withDeferredText(html);
        stage.scene.addItem(item);
        item->setPos(100, 100);
        item->setSize(QSizeF(400, 100), Qt::IgnoreAspectRatio);
    } else {
        item = linkedItem(stage, href);
    }
    // Makes sure that both ways of building the item stored the same address, so a failure further
    // down concerns the display and not the reading.
    QCOMPARE(item->m_textItem->getHyperlinkRange(5).href, href);
    // Selecting has to come before enableEditMode, which otherwise leaves the text not editable.
    if (state != NotSelected)
        item->setSelected(true);
    if (state == EditMode)
        item->enableEditMode(true);
    const QPointF at = characterPoint(*item, 5);
    hover(stage.view, at);

    const QString tip = shownTip();
    QCOMPARE(tip, href);
    // The tip shown on hovering must survive the view's own tool tip request, which would hide it
    // if the scene had no tip for this point.
    QVERIFY(restMouse(stage.view, at));
    QCOMPARE(shownTip(), tip);
    if (state == EditMode) {
        // The view copies the shape of the item under the mouse to its viewport, so this is the
        // pointer the user sees.
        QCOMPARE(stage.view.viewport()->cursor().shape(), Qt::OpenHandCursor);
        // At a width of 400 the link fits on one line, hence one rectangle.
        QCOMPARE(item->m_textItem->m_linkRects.size(), 1);
    } else {
        QCOMPARE(stage.view.viewport()->cursor().shape(), Qt::PointingHandCursor);
        QVERIFY(item->m_textItem->m_linkRects.isEmpty());
    }

    // The "o" of "Go", outside the link: the scene must have no tip left to offer there.
    const QPointF plain = characterPoint(*item, 1);
    hover(stage.view, plain);
    QVERIFY(!restMouse(stage.view, plain));
    QVERIFY(stage.view.viewport()->cursor().shape() != Qt::PointingHandCursor);
}

void tst_PxGtaphicsTextItem::plainTextReachesTheItem()
{
    PxTestStage stage;
    PxGtaphicsTextItem *item = linkedItem(stage, "https://example.org");
    const QPointF plain = characterPoint(*item, 0);
    hover(stage.view, plain);
    QVERIFY(item->m_textItem->m_hoveredHref.isEmpty());
    item->setSelected(true);
    // Created after the setup, so that only the drag can add to its count.
    QSignalSpy changed(item, &PxPageElement::pageElementChanged);
    drag(stage.view, plain, plain + QPointF(30, 20));
    QCOMPARE(item->pos(), QPointF(130, 120));
    // One signal for the whole drag, not one for each mouse move. Its third argument carries the
    // position before the drag, which is what is needed to go back.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.first().at(2).toPointF(), QPointF(100, 100));
}

void tst_PxGtaphicsTextItem::handleDragResizesText()
{
    PxTestStage stage;
    auto *item = new PxGtaphicsTextItem;
    stage.scene.addItem(item);
    item->setPos(100, 100);
    item->setSize(QSizeF(300, 100), Qt::IgnoreAspectRatio);
    item->safeSetPlainText("words enough to wrap once the item is made much narrower than now");
    item->setSelected(true);
    QSignalSpy changed(item, &PxPageElement::pageElementChanged);
    // A height in pixels, not a number of lines. It grows when the narrower text wraps onto more
    // lines.
    const qreal linesBefore = item->m_textItem->document()->size().height();
    // Handle 6 lies on the right side: pulling it left by 150 takes the width from 300 to 150 and
    // leaves the position alone.
    const QPointF right = item->mapToScene(item->handleRect(6).center());
    drag(stage.view, right, right - QPointF(150, 0));
    QCOMPARE(item->size().width(), 150.0);
    // At 150 the minimum for the widest glyph does not step in, so text and item have the same
    // width.
    QCOMPARE(item->m_textItem->textWidth(), 150.0);
    QVERIFY(item->m_textItem->document()->size().height() > linesBefore);
    QCOMPARE(item->pos(), QPointF(100, 100));
    QCOMPARE(changed.count(), 1);
    // For a resize the third argument is the whole rectangle before the drag, position and size,
    // where a move gives just a point.
    QCOMPARE(changed.first().at(2).toRectF(), QRectF(100, 100, 300, 100));
}

// Creates the QApplication that the views, fonts and tool tips need, then runs the tests. The moc
// file has to be included because the Q_OBJECT classes are declared in this source file and not in
// a header.
QTEST_MAIN(tst_PxGtaphicsTextItem)
#include "tst_pxgtaphicstextitem.moc"
