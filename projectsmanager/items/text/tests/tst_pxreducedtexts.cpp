#include <QApplication>
#include <QClipboard>
#include <QDomDocument>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QMessageBox>
#include <QMimeData>
#include <QScreen>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

#include "items/text/pxbase64text.h"
#include "items/text/pxfaithfultext.h"
#include "items/text/pxgtaphicstextitem.h"
#include "items/text/pxgtaphicstextitemprivate.h"
#include "pxmeasuredrun.h"
#include "pxoutsidetext.h"
#include "pxplainpageitem.h"
#include "pxscreenrun.h"
#include "pxscreenshot.h"
#include "pxtestlanguages.h"
#include "pxwidgetchecks.h"
#include "pxtextgate.h"
#include "pxwrittenelement.h"

// A text too long to be shown whole is shown as its first words and kept as it was read:
// whatever the teacher does to it is undone and told, and it is saved as it came.
class tst_PxReducedTexts : public QObject
{
    Q_OBJECT
private slots:
    void cutTextRefusesEveryEdit_data();
    void cutTextRefusesEveryEdit();
    void largeTextNeverGivenToQtWhole_data();
    void largeTextNeverGivenToQtWhole();
    void longTextShownWholeIsEdited_data();
    void longTextShownWholeIsEdited();
    void refusalFitsTheScreen_data();
    void refusalFitsTheScreen();
};

namespace {

// The text of the report: 360,000 paragraphs of a letter each, 2.9 million characters of markup.
const QString &paragraphs360k()
{
    static const QString html = QStringLiteral("<p>a</p>").repeated(360000);
    return html;
}

// Focus follows only in an active scene; the offscreen view is never activated by itself.
void activate(QGraphicsScene &scene)
{
    QEvent activation(QEvent::WindowActivate);
    QApplication::sendEvent(&scene, &activation);
}

// An item being edited on the stage, showing html, its cursor right characters into the text.
PxGtaphicsTextItem *editedItem(PxTestStage &stage, const QString &html, int right = 1)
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
    for (int i = 0; i < right; ++i)
        QTest::keyClick(&stage.view, Qt::Key_Right);
    return item;
}

// The markup the item writes into a lesson's document.xml, read back as a reader does.
QString savedMarkup(PxGtaphicsTextItem &item)
{
    QDomDocument doc;
    return PxBase64Text::decode(writtenElement(item, doc).text(), true);
}

QMimeData *copiedText(const QString &text)
{
    auto *copied = new QMimeData;
    copied->setHtml(QStringLiteral("<b>%1</b>").arg(text));
    copied->setText(text);
    return copied;
}

} // namespace

void tst_PxReducedTexts::cutTextRefusesEveryEdit_data()
{
    QTest::addColumn<QString>("edit");
    QTest::newRow("a letter typed") << "type";
    QTest::newRow("backspace") << "backspace";
    QTest::newRow("delete") << "delete";
    QTest::newRow("enter") << "enter";
    QTest::newRow("selection cut") << "cut";
    QTest::newRow("paste") << "paste";
    QTest::newRow("drop") << "drop";
    QTest::newRow("bold") << "bold";
}

// The 360,000 paragraphs of a letter each are shown cut, and say so; each way the teacher
// edits them is undone and told, and the text is saved as read, byte for byte.
void tst_PxReducedTexts::cutTextRefusesEveryEdit()
{
    QFETCH(QString, edit);
    const QString &html = paragraphs360k();
    PxTestStage stage;
    PxGtaphicsTextItem *item = editedItem(stage, html);
    QTextDocument *shown = item->m_textItem->document();
    QCOMPARE(item->toolTip(), PxFaithfulText::cutNote());
    const QString before = shown->toPlainText();
    QVERIFY(before.startsWith(QStringLiteral("a\na\na")));
    if (edit == QLatin1String("type")) {
        QTest::keyClicks(&stage.view, QStringLiteral("b"));
    } else if (edit == QLatin1String("backspace")) {
        QTest::keyClick(&stage.view, Qt::Key_Backspace);
    } else if (edit == QLatin1String("delete")) {
        QTest::keyClick(&stage.view, Qt::Key_Delete);
    } else if (edit == QLatin1String("enter")) {
        QTest::keyClick(&stage.view, Qt::Key_Return);
    } else if (edit == QLatin1String("cut")) {
        QTest::keyClick(&stage.view, Qt::Key_Down, Qt::ShiftModifier);
        QTest::keyClick(&stage.view, Qt::Key_X, Qt::ControlModifier);
    } else if (edit == QLatin1String("paste")) {
        QGuiApplication::clipboard()->setMimeData(copiedText(QStringLiteral("pasted")));
        QTest::keyClick(&stage.view, Qt::Key_V, Qt::ControlModifier);
    } else if (edit == QLatin1String("drop")) {
        PxOutsideText::drop(stage.view.viewport(), stage.view.mapFromScene(item->m_textItem->mapToScene(QPointF(2, 4))),
                            copiedText(QStringLiteral("dropped")));
    } else if (edit == QLatin1String("bold")) {
        QTextCharFormat bold;
        bold.setFontWeight(QFont::Bold);
        item->safeMergeCharFormat(bold);
    }
    QTRY_VERIFY(stage.view.window()->findChild<QMessageBox *>(QStringLiteral("textKeptAsRead")));
    auto *box = stage.view.window()->findChild<QMessageBox *>(QStringLiteral("textKeptAsRead"));
    QCOMPARE(box->text(), PxFaithfulText::keptNote());
    box->close();
    QCOMPARE(shown->toPlainText(), before);
    QVERIFY(!shown->begin().charFormat().font().bold());
    QVERIFY(item->markup() == html); // not QCOMPARE: it would print millions of characters
    QVERIFY(savedMarkup(*item) == html);
}

void tst_PxReducedTexts::largeTextNeverGivenToQtWhole_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<bool>("cut");
    QTest::addColumn<int>("shown"); // characters of the document shown at most
    QTest::newRow("360,000 paragraphs of a letter") << paragraphs360k() << true << 200000;
    QTest::newRow("360,000 empty paragraphs") << QStringLiteral("<p></p>").repeated(360000) << false << 1;
    QTest::newRow("360,000 line breaks") << QStringLiteral("a<br>").repeated(360000) << true << 200000;
    QTest::newRow("300,000 empty spans")
        << QStringLiteral("<p>a</p>") + QStringLiteral("<span style=\"color:red\"></span>").repeated(300000) << false << 2;
}

// What is too large for the window is never read by Qt whole: the text's words are,
// cut to what is shown, and the note says which. The 2.9 million characters of markup of
// 360,000 paragraphs take the program less than 300 MiB to open.
void tst_PxReducedTexts::largeTextNeverGivenToQtWhole()
{
    QFETCH(QString, html);
    QFETCH(bool, cut);
    QFETCH(int, shown);
    PxGtaphicsTextItem item;
    item.setSize(QSizeF(600, 100), Qt::IgnoreAspectRatio);
    const quint64 reads = PxTextGate::readsMade();
    item.safeSetHtml(html);
    QCOMPARE(item.toolTip(), cut ? PxFaithfulText::cutNote() : PxFaithfulText::wordsNote());
    // The words once; where their layout takes longer than the trial allows, the bounded
    // form of them once more. Never the markup itself.
    QVERIFY2(PxTextGate::readsMade() - reads <= 2, qPrintable(QString::number(PxTextGate::readsMade() - reads)));
    const int characters = item.m_textItem->document()->characterCount();
    QVERIFY2(characters <= shown, qPrintable(QString::number(characters)));
    QVERIFY(item.markup() == html);

    PxMeasuredRun::Cost cost;
    QString outcome;
    const bool opened = PxMeasuredRun::measure(
        [&html] {
            PxGtaphicsTextItem opened;
            opened.setSize(QSizeF(600, 100), Qt::IgnoreAspectRatio);
            opened.safeSetHtml(html);
            return opened.markup() == html;
        },
        60000, &cost, &outcome);
    QVERIFY2(opened, qPrintable(outcome));
    qInfo("opened in %lld ms of CPU, peak memory up %lld MiB", cost.cpuMs, cost.riseMiB);
    QVERIFY2(cost.riseMiB < 300 * PxMeasuredRun::MemoryFactor, qPrintable(QString::number(cost.riseMiB)));
}

void tst_PxReducedTexts::longTextShownWholeIsEdited_data()
{
    QTest::addColumn<QString>("html");
    // Longer than any text is looked at for its cut, within what is shown whole.
    QTest::newRow("20,000 paragraphs") << QStringLiteral("<p>a</p>").repeated(20000);
    QTest::newRow("one paragraph of 120,000 characters") << QStringLiteral("<p>%1</p>").arg(QString(120000, QLatin1Char('w')));
}

// A long text whose words are all shown is edited as any other text: typed into, stored.
void tst_PxReducedTexts::longTextShownWholeIsEdited()
{
    QFETCH(QString, html);
    PxTestStage stage;
    PxGtaphicsTextItem *item = editedItem(stage, html);
    QCOMPARE(item->toolTip(), QString());
    QTest::keyClicks(&stage.view, QStringLiteral("X"));
    QVERIFY(item->m_textItem->document()->toPlainText().contains(QLatin1Char('X')));
    QVERIFY(savedMarkup(*item).contains(QLatin1Char('X')));
    QCoreApplication::processEvents();
    QVERIFY(!stage.view.window()->findChild<QMessageBox *>(QStringLiteral("textKeptAsRead")));
}

void tst_PxReducedTexts::refusalFitsTheScreen_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("note");
    const QString large = QStringLiteral("<p></p>").repeated(360000);
    QTest::newRow("kept as read, en") << "en" << large
        << "This text is too large to be shown whole, so it is kept as it is in the file and can't be changed here.";
    QTest::newRow("kept as read, ru") << "ru" << large
        << QStringLiteral("Этот текст слишком велик, чтобы показать его целиком, поэтому он сохраняется таким, как записан "
                          "в файле, и изменить его здесь нельзя.");
}

// The message of an edit refused, in the teacher's language, on the 1366 x 768 screen of a
// lesson editor's window: whole, nothing of it cut, and on the screen.
void tst_PxReducedTexts::refusalFitsTheScreen()
{
    PX_REQUIRE_SCREEN_RUN(QStringLiteral("the message of an edit refused fits the screen"));
    QFETCH(QString, language);
    QFETCH(QString, html);
    QFETCH(QString, note);
    PxTestLanguages languages;
    QVERIFY2(languages.use(language), qPrintable(languages.failure()));
    PxTestStage stage;
    stage.view.resize(1366, 768);
    editedItem(stage, html, 0);
    QTest::keyClicks(&stage.view, QStringLiteral("X"));
    QTRY_VERIFY(stage.view.window()->findChild<QMessageBox *>(QStringLiteral("textKeptAsRead")));
    auto *box = stage.view.window()->findChild<QMessageBox *>(QStringLiteral("textKeptAsRead"));
    QTRY_VERIFY(box->isVisible());
    QCOMPARE(box->text(), note);
    const QString tag = QString::fromUtf8(QTest::currentDataTag()).remove(QLatin1Char(',')).replace(QLatin1Char(' '), QLatin1Char('-'));
    pxSaveScreenshot(box, QStringLiteral("lesson-text-refused-") + tag);
    const QStringList cut = pxClippedTexts(box);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
    const QRect screen = box->screen()->availableGeometry();
    QVERIFY2(screen.contains(box->frameGeometry()),
             qPrintable(QStringLiteral("%1,%2 %3x%4").arg(box->frameGeometry().x()).arg(box->frameGeometry().y())
                            .arg(box->frameGeometry().width()).arg(box->frameGeometry().height())));
    box->close();
}

QTEST_MAIN(tst_PxReducedTexts)
#include "tst_pxreducedtexts.moc"
