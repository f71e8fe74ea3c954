#include <QDomDocument>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QImage>
#include <QMessageBox>
#include <QMimeData>
#include <QScreen>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

#include "items/table/pxgraphicstablecellitem.h"
#include "items/table/pxgraphicstableitem.h"
#include "items/testlauncher/pxgraphicstestitem.h"
#include "items/text/pxfaithfultext.h"
#include "items/text/pxgtaphicstextitem.h"
#include "items/text/pxgtaphicstextitemprivate.h"
#include "pxgraphicsscene.h"
#include "pxdocumentequality.h"
#include "pxoutsidetext.h"
#include "pxplainpageitem.h"
#include "pxscreenrun.h"
#include "pxscreenshot.h"
#include "pxtestlanguages.h"
#include "pxwidgetchecks.h"
#include "pxwrittenelement.h"

// A teacher edits a lesson's text with the keys, the lesson is saved and opened again:
// the text opened is the text that was shown, on Qt's model (PxDocumentEquality) and as
// drawn, the drawing being the judge apart from the code under test.
class tst_PxEditedLessonTexts : public QObject
{
    Q_OBJECT
private slots:
    void reopenedAsShown_data();
    void reopenedAsShown();
    void enterAfterLinkReopensAsShown();
    void enterAtParagraphEndReopensAsShown_data();
    void enterAtParagraphEndReopensAsShown();
    void enterInCellTextStoredBesideIt_data();
    void enterInCellTextStoredBesideIt();
    void unstorableEditIsTakenBackAndTold();
    void takenBackNoteFitsTheScreen_data();
    void takenBackNoteFitsTheScreen();
    void simplifiedTextEditReopensAsShown_data();
    void simplifiedTextEditReopensAsShown();
    void brokenCheckFailsARow();
    void directionComparedAsResolved_data();
    void directionComparedAsResolved();
    void tableDroppedAheadOfTextIsTakenBack();
    void tableCellReopenedAsShown();
    void tableCellReopenedAsShown_data();
    void launcherCaptionReopenedAsShown();
    void launcherCaptionReopenedAsShown_data();

private:
    static void addRows();
    static void addSpannedRows();
};

namespace {

// Focus follows only in an active scene; the offscreen view is never activated by itself.
void activate(QGraphicsScene &scene)
{
    QEvent activation(QEvent::WindowActivate);
    QApplication::sendEvent(&scene, &activation);
}

// An item being edited on the stage, showing html, its cursor at the text's start.
PxGtaphicsTextItem *editedItem(PxTestStage &stage, const QString &html)
{
    activate(stage.scene);
    auto *item = new PxGtaphicsTextItem;
    stage.scene.addItem(item);
    item->setPos(10, 10);
    item->setSize(QSizeF(600, 100), Qt::IgnoreAspectRatio);
    item->safeSetHtml(html);
    item->setSelected(true);
    item->enableEditMode(true);
    QTest::keyClick(&stage.view, Qt::Key_Home, Qt::ControlModifier);
    return item;
}

void press(PxTestStage &stage, Qt::Key key, int times, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    for (int i = 0; i < times; ++i)
        QTest::keyClick(&stage.view, key, modifiers);
}

// The item saved as a lesson saves it and opened again, as a lesson opens it.
QDomElement saved(PxGtaphicsTextItem &item, QDomDocument &doc)
{
    QDomElement page = doc.createElement(QStringLiteral("Page"));
    doc.appendChild(page);
    item.save(QString(), doc, page);
    return page.firstChildElement();
}

// The text drawn on white, at the width it is shown at.
QImage drawn(const QTextDocument *document, qreal width)
{
    QTextDocument *copy = document->clone();
    copy->setTextWidth(width);
    QImage image(QSize(int(width), qMax(1, int(copy->size().height()))), QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    copy->drawContents(&painter);
    painter.end();
    delete copy;
    return image;
}

// Whether anything but the white ground is drawn.
bool drawsInk(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (line[x] != qRgb(255, 255, 255))
                return true;
        }
    }
    return false;
}

// Empty when read is the text shown; else in what it differs.
QString difference(const QTextDocument *shown, const QTextDocument *read, qreal width = 600)
{
    // The drawing first: the judge apart from the check under test.
    if (drawn(shown, width) != drawn(read, width))
        return QStringLiteral("drawn otherwise");
    const QString model = PxDocumentEquality::difference(shown, read);
    return model.isEmpty() ? QString() : QStringLiteral("on the model: ") + model;
}

// Empty when item, saved and opened again, is the text it shows; else in what it differs.
QString reopenedDifference(PxGtaphicsTextItem &item)
{
    QDomDocument doc;
    QDomElement element = saved(item, doc);
    PxGtaphicsTextItem reopened;
    reopened.setSize(QSizeF(600, 100), Qt::IgnoreAspectRatio);
    if (!reopened.reconstruct(QString(), element))
        return QStringLiteral("not read back");
    return difference(item.m_textItem->document(), reopened.m_textItem->document());
}

// Typed beside the span and within it.
void typeBesideSpan(QGraphicsView &view)
{
    QTest::keyClick(&view, Qt::Key_Home, Qt::ControlModifier);
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(&view, Qt::Key_Right);
    QTest::keyClicks(&view, QStringLiteral("x"));
    QTest::keyClick(&view, Qt::Key_Right);
    QTest::keyClick(&view, Qt::Key_Right);
    QTest::keyClicks(&view, QStringLiteral("y"));
}

} // namespace

// Each row a text with a span of one property, "ab" before it and "ef" after it.
void tst_PxEditedLessonTexts::addRows()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<int>("takenBack"); // edits taken back, each with its message
    const auto row = [](const char *name, const QString &style) {
        QTest::newRow(name) << QStringLiteral("<p>ab <span style=\"%1\">cd cd</span> ef</p><p>gh</p>").arg(style) << 0;
    };
    row("letter spacing in px", QStringLiteral("letter-spacing:3px"));
    row("letter spacing in em", QStringLiteral("letter-spacing:0.2em"));
    row("small capitals", QStringLiteral("font-variant:small-caps"));
    row("upper case", QStringLiteral("text-transform:uppercase"));
    row("word spacing", QStringLiteral("word-spacing:6px"));
    row("bold and spaced", QStringLiteral("font-weight:700; letter-spacing:2px"));
    row("coloured", QStringLiteral("color:#c02020"));
    QTest::newRow("paragraph of fixed line height")
        << QStringLiteral("<p style=\"line-height:30px; -qt-line-height-type:fixed\">ab cd cd ef</p><p>gh</p>") << 0;
    // The arrows move backwards there: Enter at the paragraph's start leaves an empty
    // right-to-left paragraph before it, stored as shown.
    QTest::newRow("right to left paragraph") << QStringLiteral("<p dir=\"rtl\">ab cd cd ef</p><p>gh</p>") << 0;
}

void tst_PxEditedLessonTexts::reopenedAsShown_data()
{
    addRows();
}

// Typed beside the span, typed within it, deleted across it, a new paragraph: after each
// edit the text saved and opened again is the text shown. An edit taken back leaves the
// text as it was, which reopens as shown as well.
void tst_PxEditedLessonTexts::reopenedAsShown()
{
    QFETCH(QString, html);
    QFETCH(int, takenBack);
    PxTestStage stage;
    PxGtaphicsTextItem *item = editedItem(stage, html);
    QSignalSpy told(item->m_textItem->findChild<PxFaithfulText *>(), &PxFaithfulText::takenBack);
    QCOMPARE(reopenedDifference(*item), QString());

    press(stage, Qt::Key_Right, 3);
    QTest::keyClicks(&stage.view, QStringLiteral("x"));
    QCOMPARE(reopenedDifference(*item), QString());

    press(stage, Qt::Key_Right, 2);
    QTest::keyClicks(&stage.view, QStringLiteral("y"));
    QCOMPARE(reopenedDifference(*item), QString());

    // From inside the span to beyond its end, and away.
    press(stage, Qt::Key_Right, 6, Qt::ShiftModifier);
    QTest::keyClick(&stage.view, Qt::Key_Delete);
    QCOMPARE(reopenedDifference(*item), QString());

    // From before the span into it.
    press(stage, Qt::Key_Home, 1, Qt::ControlModifier);
    press(stage, Qt::Key_Right, 1);
    press(stage, Qt::Key_Right, 4, Qt::ShiftModifier);
    QTest::keyClick(&stage.view, Qt::Key_Backspace);
    QCOMPARE(reopenedDifference(*item), QString());

    QTest::keyClick(&stage.view, Qt::Key_Return);
    QTest::keyClicks(&stage.view, QStringLiteral("z"));
    QCOMPARE(reopenedDifference(*item), QString());

    QCoreApplication::processEvents();
    QCOMPARE(told.count(), takenBack);
}

// Enter just after a link leaves a paragraph whose own format is the link's, which no
// stored text keeps and nothing draws: the text reopens as shown, and nothing is taken back.
void tst_PxEditedLessonTexts::enterAfterLinkReopensAsShown()
{
    PxTestStage stage;
    PxGtaphicsTextItem *item = editedItem(stage, QStringLiteral("<p>go <a href=\"http://example.org\">there</a></p>"));
    QSignalSpy takenBack(item->m_textItem->findChild<PxFaithfulText *>(), &PxFaithfulText::takenBack);
    QTest::keyClick(&stage.view, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(&stage.view, Qt::Key_Return);
    QCOMPARE(item->m_textItem->document()->blockCount(), 2);
    QCOMPARE(reopenedDifference(*item), QString());
    QCoreApplication::processEvents();
    QCOMPARE(takenBack.count(), 0);
}

void tst_PxEditedLessonTexts::enterAtParagraphEndReopensAsShown_data()
{
    QTest::addColumn<QString>("html");
    QTest::newRow("right to left") << QStringLiteral("<p dir=\"rtl\">ab cd</p><p>gh</p>");
    QTest::newRow("fixed line height")
        << QStringLiteral("<p style=\"-qt-line-height-type:fixed; line-height:30px\">ab cd</p><p>gh</p>");
}

// Enter at the end of a paragraph of its own direction or line height leaves an empty
// paragraph of that format, which reopens as shown and is not taken back; a word typed
// into it as well.
void tst_PxEditedLessonTexts::enterAtParagraphEndReopensAsShown()
{
    QFETCH(QString, html);
    PxTestStage stage;
    PxGtaphicsTextItem *item = editedItem(stage, html);
    QSignalSpy takenBack(item->m_textItem->findChild<PxFaithfulText *>(), &PxFaithfulText::takenBack);
    QTest::keyClick(&stage.view, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(&stage.view, Qt::Key_End);
    QTest::keyClick(&stage.view, Qt::Key_Return);
    QCOMPARE(item->m_textItem->document()->blockCount(), 3);
    QCOMPARE(item->m_textItem->document()->findBlockByNumber(1).text(), QString());
    QCOMPARE(reopenedDifference(*item), QString());
    QTest::keyClicks(&stage.view, QStringLiteral("z"));
    QCOMPARE(item->m_textItem->document()->findBlockByNumber(1).text(), QStringLiteral("z"));
    QCOMPARE(reopenedDifference(*item), QString());
    QCoreApplication::processEvents();
    QCOMPARE(takenBack.count(), 0);
}

void tst_PxEditedLessonTexts::enterInCellTextStoredBesideIt_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<int>("left"); // arrows back from the cell's end before Enter
    QTest::addColumn<QString>("typed");
    const QString text = QStringLiteral("<table border=\"1\"><tr><td %1>a b</td><td>c</td></tr></table><p>d</p>");
    const QString rtl = text.arg(QStringLiteral("dir=\"rtl\""));
    const QString fixed = text.arg(QStringLiteral("style=\"-qt-line-height-type:fixed;line-height:30px\""));
    QTest::newRow("right to left, typed") << rtl << 0 << QStringLiteral("Y");
    QTest::newRow("fixed line height") << fixed << 0 << QString();
    QTest::newRow("fixed line height, typed") << fixed << 0 << QStringLiteral("Y");
    QTest::newRow("fixed line height, within") << fixed << 2 << QStringLiteral("Y");
}

// Text right in a cell, of the cell's direction or line height: Enter there makes a new
// paragraph of that format, stored beside the text, which reopens as shown; nothing is taken
// back. Stored as Qt writes the whole, the text would be some 800 characters.
void tst_PxEditedLessonTexts::enterInCellTextStoredBesideIt()
{
    QFETCH(QString, html);
    QFETCH(int, left);
    QFETCH(QString, typed);
    PxTestStage stage;
    PxGtaphicsTextItem *item = editedItem(stage, html);
    QSignalSpy takenBack(item->m_textItem->findChild<PxFaithfulText *>(), &PxFaithfulText::takenBack);
    press(stage, Qt::Key_Right, 1);
    QTest::keyClick(&stage.view, Qt::Key_End);
    press(stage, Qt::Key_Left, left);
    QTest::keyClick(&stage.view, Qt::Key_Return);
    QTest::keyClicks(&stage.view, typed);
    QCOMPARE(item->m_textItem->document()->blockCount(), 6);
    const QString stored = item->markup();
    QVERIFY2(stored.size() < 2 * html.size(), qPrintable(stored));
    QCOMPARE(reopenedDifference(*item), QString());
    QCoreApplication::processEvents();
    QCOMPARE(takenBack.count(), 0);
}

// A format no stored text keeps (a colour of the underline alone, which Qt neither writes
// nor reads) is taken back as it is made, and the teacher reads why in a message.
void tst_PxEditedLessonTexts::unstorableEditIsTakenBackAndTold()
{
    PxTestStage stage;
    PxGtaphicsTextItem *item = editedItem(stage, QStringLiteral("<p>one two</p>"));
    QSignalSpy takenBack(item->m_textItem->findChild<PxFaithfulText *>(), &PxFaithfulText::takenBack);
    const QString before = item->markup();
    press(stage, Qt::Key_Right, 4, Qt::ShiftModifier);
    QTextCharFormat lined;
    lined.setUnderlineStyle(QTextCharFormat::SingleUnderline);
    lined.setUnderlineColor(Qt::red);
    item->safeMergeCharFormat(lined);
    QVERIFY(!item->m_textItem->document()->begin().begin().fragment().charFormat().hasProperty(
        QTextFormat::TextUnderlineColor));
    QCOMPARE(item->markup(), before);
    QVERIFY(takenBack.wait(2000));
    QMessageBox *box = stage.view.window()->findChild<QMessageBox *>(QStringLiteral("textTakenBack"));
    QVERIFY(box);
    QCOMPARE(box->text(), PxFaithfulText::takenBackNote());
    box->close();
    QCOMPARE(reopenedDifference(*item), QString());
}

void tst_PxEditedLessonTexts::takenBackNoteFitsTheScreen_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("note");
    QTest::newRow("en") << "en" << "This change could not be saved as the text shows it, so it was undone.";
    QTest::newRow("ru") << "ru" << QStringLiteral("Это изменение нельзя сохранить так, как его показывает текст, поэтому оно отменено.");
}

// The message of an edit taken back, in the teacher's language, on the 1366 x 768 screen of
// a lesson editor's window: whole, nothing of it cut, and on the screen.
void tst_PxEditedLessonTexts::takenBackNoteFitsTheScreen()
{
    PX_REQUIRE_SCREEN_RUN(QStringLiteral("the message of an edit taken back fits the screen"));
    QFETCH(QString, language);
    QFETCH(QString, note);
    PxTestLanguages languages;
    QVERIFY2(languages.use(language), qPrintable(languages.failure()));
    PxTestStage stage;
    stage.view.resize(1366, 768);
    PxGtaphicsTextItem *item = editedItem(stage, QStringLiteral("<p>one two</p>"));
    QSignalSpy takenBack(item->m_textItem->findChild<PxFaithfulText *>(), &PxFaithfulText::takenBack);
    press(stage, Qt::Key_Right, 4, Qt::ShiftModifier);
    QTextCharFormat lined;
    lined.setUnderlineStyle(QTextCharFormat::SingleUnderline);
    lined.setUnderlineColor(Qt::red);
    item->safeMergeCharFormat(lined);
    QVERIFY(takenBack.wait(2000));
    auto *box = stage.view.window()->findChild<QMessageBox *>(QStringLiteral("textTakenBack"));
    QVERIFY(box);
    QTRY_VERIFY(box->isVisible());
    QCOMPARE(box->text(), note);
    pxSaveScreenshot(box, QStringLiteral("lesson-text-taken-back-") + language);
    const QStringList cut = pxClippedTexts(box);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
    const QRect screen = box->screen()->availableGeometry();
    QVERIFY2(screen.contains(box->frameGeometry()),
             qPrintable(QStringLiteral("%1,%2 %3x%4").arg(box->frameGeometry().x()).arg(box->frameGeometry().y())
                            .arg(box->frameGeometry().width()).arg(box->frameGeometry().height())));
    box->close();
}

void tst_PxEditedLessonTexts::simplifiedTextEditReopensAsShown_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<int>("right"); // arrows from the text's start before typing; -1: from its end
    QTest::addColumn<bool>("keptAsRead"); // the markup read kept, the edit written into it
    const QString tables = QStringLiteral("<table><tr><td>").repeated(7) + QStringLiteral("deep")
                           + QStringLiteral("</td></tr></table>").repeated(7) + QStringLiteral("<p>after <i>it</i></p>");
    QTest::newRow("typed into the tables' words") << tables << 6 << true;
    QTest::newRow("typed at the text's end") << tables << -1 << true;
    // Ahead of the tables' words, in an empty paragraph shown for them: no markup as read
    // holds it, the text is stored as it shows.
    QTest::newRow("typed ahead of the tables' words") << tables << 0 << false;
    // Lines higher than any text is laid out: the text is shown as its words, here the
    // lines of the markup read, which holds what is typed into them.
    const QString high = QStringLiteral("<p style=\"-qt-line-height-type:fixed; line-height:1000000px\">line</p>");
    QTest::newRow("shown as its lines' words") << high.repeated(20) << 2 << true;
    // Shown as words no markup read holds: what it shows is stored.
    QTest::newRow("shown as words: 5,000 pictures")
        << QStringLiteral("<img src=\"data:,\" width=\"4\" height=\"4\">").repeated(5000) << 0 << false;
}

// A text beyond a bound of the gate is shown simplified (tables nested deeper than a text is
// laid out, its words). Edited with the keys, the edit goes in and is stored: written into
// the markup read where that shows as the text does, else the text stored as it shows, which
// is then simplified no longer. Nothing is taken back, and the text reopens as shown.
void tst_PxEditedLessonTexts::simplifiedTextEditReopensAsShown()
{
    QFETCH(QString, html);
    QFETCH(int, right);
    QFETCH(bool, keptAsRead);
    PxTestStage stage;
    PxGtaphicsTextItem *item = editedItem(stage, html);
    QVERIFY(!item->toolTip().isEmpty()); // the note of a text shown simplified
    QSignalSpy told(item->m_textItem->findChild<PxFaithfulText *>(), &PxFaithfulText::takenBack);
    const QString before = item->m_textItem->document()->toPlainText();
    if (right < 0)
        QTest::keyClick(&stage.view, Qt::Key_End, Qt::ControlModifier);
    press(stage, Qt::Key_Right, right);
    QTest::keyClicks(&stage.view, QStringLiteral("X"));
    QCOMPARE(item->m_textItem->document()->toPlainText().count(QLatin1Char('X')), before.count(QLatin1Char('X')) + 1);
    QCOMPARE(reopenedDifference(*item), QString());
    QCOMPARE(item->markup().startsWith(html.left(40)), keptAsRead);
    QVERIFY2(item->markup().contains(QLatin1Char('X')), qPrintable(item->markup()));
    // Stored as it shows, the text is simplified no longer, and says so no longer.
    QCOMPARE(item->toolTip().isEmpty(), !keptAsRead);
    QCoreApplication::processEvents();
    QCOMPARE(told.count(), 0);
    QVERIFY(!stage.view.window()->findChild<QMessageBox *>(QStringLiteral("textTakenBack")));
    QVERIFY(!stage.view.window()->findChild<QMessageBox *>(QStringLiteral("textKeptAsRead")));
    // Typed again, the text stored as it shows keeps what was typed before.
    QTest::keyClicks(&stage.view, QStringLiteral("Y"));
    QCOMPARE(reopenedDifference(*item), QString());
    QVERIFY(item->markup().contains(QLatin1Char('Y')));
    QCoreApplication::processEvents();
    QCOMPARE(told.count(), 0);
}

// The check proven: a document that differs from the one shown in a single property of
// one row (letter spacing left out) is told apart, on the model and as drawn.
void tst_PxEditedLessonTexts::brokenCheckFailsARow()
{
    QTextDocument shown;
    shown.setHtml(QStringLiteral("<p>ab <span style=\"letter-spacing:3px\">cd cd</span> ef</p>"));
    QTextDocument lost;
    lost.setHtml(QStringLiteral("<p>ab <span>cd cd</span> ef</p>"));
    QCOMPARE(PxDocumentEquality::difference(&shown, &lost), QStringLiteral("paragraph 0 at 0: FontLetterSpacing at character 3"));
    QVERIFY(drawn(&shown, 600) != drawn(&lost, 600));
}

// Tables dropped ahead of a paragraph's text leave that text right after the table, which
// Qt's writing stores with an empty paragraph between them: the drop is taken back and
// told, and the text reopens as it shows.
void tst_PxEditedLessonTexts::tableDroppedAheadOfTextIsTakenBack()
{
    PxTestStage stage;
    PxGtaphicsTextItem *item = editedItem(stage, QStringLiteral("before"));
    QSignalSpy takenBack(item->m_textItem->findChild<PxFaithfulText *>(), &PxFaithfulText::takenBack);
    auto *copied = new QMimeData;
    copied->setHtml(QStringLiteral("<table border=\"1\"><tr><td><table border=\"1\"><tr><td>inner</td></tr></table></td></tr></table>"));
    copied->setText(QStringLiteral("inner"));
    PxOutsideText::drop(stage.view.viewport(), stage.view.mapFromScene(item->m_textItem->mapToScene(QPointF(1, 4))), copied);
    QVERIFY(takenBack.wait(2000));
    QCOMPARE(item->m_textItem->document()->toPlainText(), QStringLiteral("before"));
    QCOMPARE(reopenedDifference(*item), QString());
    QMessageBox *box = stage.view.window()->findChild<QMessageBox *>(QStringLiteral("textTakenBack"));
    QVERIFY(box);
    box->close();
}

void tst_PxEditedLessonTexts::directionComparedAsResolved_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("direction"); // given explicitly to the second paragraph
    QTest::addColumn<bool>("alike");
    QTest::newRow("left to right given to latin text") << QStringLiteral("ab cd") << int(Qt::LeftToRight) << true;
    QTest::newRow("right to left given to hebrew text") << QString::fromUtf8("שלום עולם") << int(Qt::RightToLeft) << true;
    QTest::newRow("right to left given to latin text") << QStringLiteral("ab cd") << int(Qt::RightToLeft) << false;
    QTest::newRow("left to right given to hebrew text") << QString::fromUtf8("שלום עולם") << int(Qt::LeftToRight) << false;
}

// A paragraph's direction is compared as Qt resolves it from its text: one given where the
// text resolves to it anyway changes neither what is drawn nor what Qt's writer stores, and
// one that resolves otherwise is told apart.
void tst_PxEditedLessonTexts::directionComparedAsResolved()
{
    QFETCH(QString, text);
    QFETCH(int, direction);
    QFETCH(bool, alike);
    QTextDocument shown;
    shown.setPlainText(QStringLiteral("first\n") + text);
    QTextDocument given;
    given.setPlainText(QStringLiteral("first\n") + text);
    QTextCursor cursor(given.lastBlock());
    QTextBlockFormat format;
    format.setLayoutDirection(Qt::LayoutDirection(direction));
    cursor.mergeBlockFormat(format);
    QCOMPARE(PxDocumentEquality::alike(&shown, &given), alike);
    QTextDocument letters;
    letters.setPlainText(text);
    QVERIFY2(drawsInk(drawn(&letters, 300)),
             "no installed font draws these letters, so their drawings can't tell directions apart "
             "(fonts-dejavu-core draws them)");
    QCOMPARE(drawn(&shown, 300) == drawn(&given, 300), alike);
    QCOMPARE(shown.toHtml() == given.toHtml(), alike);
}

// A span of one property between "ab" and "ef".
void tst_PxEditedLessonTexts::addSpannedRows()
{
    QTest::addColumn<QString>("html");
    const auto row = [](const char *name, const QString &style) {
        QTest::newRow(name) << QStringLiteral("<p>ab <span style=\"%1\">cd cd</span> ef</p>").arg(style);
    };
    row("letter spacing", QStringLiteral("letter-spacing:3px"));
    row("small capitals", QStringLiteral("font-variant:small-caps"));
}

void tst_PxEditedLessonTexts::tableCellReopenedAsShown_data()
{
    addSpannedRows();
}

// A cell of a lesson's table edited with the keys, the table saved and its cell read again
// as a lesson reads it: the cell opened is the cell shown.
void tst_PxEditedLessonTexts::tableCellReopenedAsShown()
{
    QFETCH(QString, html);
    PxTestStage stage;
    activate(stage.scene);
    auto *table = new PxGraphicsTableItem(2, 1);
    stage.scene.addItem(table);
    table->setPos(10, 10);
    PxGraphicsTableCellItem *cell = table->cellAt(0, 1);
    cell->setHtml(html);
    cell->setFocus(Qt::OtherFocusReason);
    QVERIFY(cell->hasFocus());
    typeBesideSpan(stage.view);
    QVERIFY(cell->document()->toPlainText().contains(QLatin1Char('y')));

    QDomDocument doc;
    const QDomElement td = writtenElement(*table, doc).firstChildElement("TR").firstChildElement("TD").nextSiblingElement("TD");
    QVERIFY(!td.isNull());
    PxGraphicsTableItem copy(2, 1);
    PxGraphicsTableCellItem *reopened = copy.cellAt(0, 1);
    reopened->setHtml(td.text());
    reopened->setTextWidth(cell->textWidth());
    QCOMPARE(difference(cell->document(), reopened->document(), cell->textWidth()), QString());
}

void tst_PxEditedLessonTexts::launcherCaptionReopenedAsShown_data()
{
    addSpannedRows();
}

// A test launcher's caption edited as the teacher edits it, in the editor's scene: a click
// on the caption selects the launcher, a second click there begins editing the caption (the
// launcher does not ask for another test file), and the keys edit it. The launcher saved
// and opened again shows the caption as it was shown.
void tst_PxEditedLessonTexts::launcherCaptionReopenedAsShown()
{
    QFETCH(QString, html);
    PxGraphicsScene scene;
    scene.setSceneRect(0, 0, 800, 600);
    QGraphicsView view(&scene);
    view.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    view.resize(800, 600);
    view.show();
    activate(scene);
    auto *launcher = new PxGraphicsTestItem(QString());
    scene.addItem(launcher);
    launcher->setPos(10, 10);
    launcher->setCaptionText(html);
    PxGtaphicsTextItem *caption = launcher->caption();
    QSignalSpy otherTest(launcher, &PxPageElement::pageElementEnterEditMode);
    const QPoint at = view.mapFromScene(caption->m_textItem->mapToScene(QPointF(4, 4)));
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QVERIFY(launcher->isSelected());
    QVERIFY(!(caption->m_textItem->textInteractionFlags() & Qt::TextEditable));
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTRY_VERIFY(caption->m_textItem->textInteractionFlags() & Qt::TextEditable);
    QVERIFY(caption->m_textItem->hasFocus());
    QCOMPARE(otherTest.count(), 0);
    QVERIFY(launcher->isSelected());
    typeBesideSpan(view);
    QVERIFY(caption->m_textItem->document()->toPlainText().contains(QLatin1Char('y')));

    QDomDocument doc;
    QDomElement element = writtenElement(*launcher, doc);
    PxGraphicsTestItem reopened{QString()};
    QVERIFY(reopened.reconstruct(QString(), element));
    const qreal width = caption->m_textItem->textWidth();
    QCOMPARE(difference(caption->m_textItem->document(), reopened.caption()->m_textItem->document(), width),
             QString());
}

QTEST_MAIN(tst_PxEditedLessonTexts)
#include "tst_pxeditedlessontexts.moc"
