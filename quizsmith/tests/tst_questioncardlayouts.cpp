#include <QDir>
#include <QFile>
#include <QImage>
#include <QScrollArea>
#include <QtTest>

#include "pxabstractquestion.h"
#include "pxformattedcards.h"
#include "pxprojectsziplib.h"
#include "pxquizsmith3000mainwnd.h"
#include "pxtestitem.h"
#include "pxtestworkdir.h"
#include "pxwholelineslabel.h"

namespace {
const QString kProduct = QStringLiteral("PlurexProQuizsmith");

// What a label draws, on white.
QImage drawn(QWidget &label)
{
    QImage image(label.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    label.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

int inkedPixels(const QImage &image)
{
    int inked = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            inked += image.pixel(x, y) != qRgb(255, 255, 255) ? 1 : 0;
    return inked;
}

// A label made as the card's own is, showing the same text, with nothing measured yet.
void copyCardLabel(const PxWholeLinesLabel &card, PxWholeLinesLabel &fresh)
{
    fresh.setFont(card.font());
    fresh.setPalette(card.palette());
    fresh.setWordWrap(card.wordWrap());
    fresh.setAlignment(card.alignment());
    fresh.setMinimumSize(card.minimumSize());
    fresh.setMaximumSize(card.maximumSize());
    fresh.setPictureFolder(card.pictureFolder());
    fresh.resize(card.size());
    fresh.showText(card.text(), card.isFormatted());
}
}

// A teacher going through the cards of a test of long formatted question texts: every
// selection lays out only the cards it changes, so the whole round costs as many
// layouts per question whatever the length of the test.
class tst_QuestionCardLayouts : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void selectingEachQuestionLaysOutEachCardOnce();
    void keptSizesAreTheFreshlyMeasuredOnes();

private:
    // The text layouts done while each question of a test of questions is clicked in turn.
    quint64 layoutsSelectingEach(int questions);
    QString packedTest(int questions);
    QList<PxAbstractQuestion *> questions() const { return m_window->currentTest()->questions; }

    PxTestWorkDir *m_work = nullptr;
    PxQuizsmith3000MainWnd *m_window = nullptr;
};

void tst_QuestionCardLayouts::init()
{
    m_work = new PxTestWorkDir;
    QVERIFY(m_work->isValid());
    m_window = new PxQuizsmith3000MainWnd(kProduct);
    m_window->resize(1366, 768);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

void tst_QuestionCardLayouts::cleanup()
{
    delete m_window;
    m_window = nullptr;
    delete m_work;
}

QString tst_QuestionCardLayouts::packedTest(int questions)
{
    const QString folder = m_work->filePath(QStringLiteral("long%1").arg(questions));
    QFile xml(folder + QStringLiteral("/test.xml"));
    const QByteArray bytes = PxFormattedCards::testXml(questions);
    if (!QDir().mkpath(folder) || !xml.open(QIODevice::WriteOnly) || xml.write(bytes) != bytes.size())
        return QString();
    xml.close();
    const QString archive = folder + QStringLiteral(".pxf");
    return PxProjectsZipLib::zip(folder, archive) == 0 ? archive : QString();
}

quint64 tst_QuestionCardLayouts::layoutsSelectingEach(int count)
{
    const QString file = packedTest(count);
    if (file.isEmpty())
        return 0;
    // The open lays out the cards near the top of the list: it counts too.
    const quint64 before = PxTestTextLabel::layoutsDone();
    QMetaObject::invokeMethod(m_window, "loadTestFrom", Q_ARG(QString, file));
    if (!m_window->currentTest() || questions().size() != count)
        return 0;
    PxFormattedCards::settle();
    QList<QWidget *> cards;
    for (PxAbstractQuestion *question : questions())
        cards << question;
    // Far beyond what a linear round costs, the round is given up: the count says enough.
    const quint64 budget = 20 * quint64(count);
    const auto withinBudget = [before, budget] { return PxTestTextLabel::layoutsDone() - before <= budget; };
    if (!PxFormattedCards::clickEach(m_window->findChild<QScrollArea *>(QStringLiteral("scrollArea")), cards,
                                     withinBudget))
        return PxTestTextLabel::layoutsDone() - before;
    if (!questions().last()->selected)
        return 0;
    return PxTestTextLabel::layoutsDone() - before;
}

// Layouts are counted, never timed: 80 questions cost about four times what 20 do. When
// every selection laid out every card placed so far again, 80 cost about sixteen times.
void tst_QuestionCardLayouts::selectingEachQuestionLaysOutEachCardOnce()
{
    const quint64 few = layoutsSelectingEach(20);
    QVERIFY2(few > 0, "the test of 20 questions was not gone through");
    const quint64 many = layoutsSelectingEach(80);
    QVERIFY2(many > 0, "the test of 80 questions was not gone through");
    qInfo("text layouts selecting each question: 20 questions %llu, 80 questions %llu", few, many);
    // Each card comes into view once and is laid out at its width: a few layouts each.
    QVERIFY2(many <= 10 * 80, qPrintable(QStringLiteral("%1 layouts for 80 questions").arg(many)));
    QVERIFY2(many * 20 <= few * 80 * 3 / 2,
             qPrintable(QStringLiteral("20 questions: %1 layouts, 80: %2").arg(few).arg(many)));

    // Every card is laid out now: going back to some lays out none, and an idle list none.
    const quint64 before = PxTestTextLabel::layoutsDone();
    const QList<QWidget *> again = { questions().at(0), questions().at(40), questions().at(79), questions().at(41) };
    QVERIFY(PxFormattedCards::clickEach(m_window->findChild<QScrollArea *>(QStringLiteral("scrollArea")), again));
    QVERIFY(questions().at(41)->selected);
    PxFormattedCards::settle();
    QCOMPARE(PxTestTextLabel::layoutsDone(), before);
}

// What a card keeps of its text's layout is what a label measuring it afresh finds, at
// the card's width and at others, and it draws the same.
void tst_QuestionCardLayouts::keptSizesAreTheFreshlyMeasuredOnes()
{
    QVERIFY(layoutsSelectingEach(20) > 0);
    int compared = 0;
    for (PxAbstractQuestion *question : questions()) {
        auto *card = qobject_cast<PxWholeLinesLabel *>(question->textLabel);
        if (!card || !card->isVisible())
            continue;
        QVERIFY(card->isFormatted());
        const int width = card->width();
        const quint64 before = PxTestTextLabel::layoutsDone();
        const QSize hint = card->sizeHint();
        const QSize minimum = card->minimumSizeHint();
        const int height = card->heightForWidth(width);
        QCOMPARE(PxTestTextLabel::layoutsDone(), before); // all kept from its own layout
        PxWholeLinesLabel fresh;
        copyCardLabel(*card, fresh);
        QCOMPARE(hint, fresh.sizeHint());
        QCOMPARE(minimum, fresh.minimumSizeHint());
        QCOMPARE(height, fresh.heightForWidth(width));
        for (const int other : { width - 37, width + 50, 200 }) {
            PxWholeLinesLabel again;
            copyCardLabel(*card, again);
            QCOMPARE(card->heightForWidth(other), again.heightForWidth(other));
            // The whole text's height, not only the card's share of it.
            QCOMPARE(card->PxTestTextLabel::heightForWidth(other), again.PxTestTextLabel::heightForWidth(other));
        }
        const QImage shown = drawn(*card);
        QVERIFY(inkedPixels(shown) > 100);
        QCOMPARE(shown, drawn(fresh));
        ++compared;
    }
    QVERIFY(compared >= 3);
}

QTEST_MAIN(tst_QuestionCardLayouts)
#include "tst_questioncardlayouts.moc"
