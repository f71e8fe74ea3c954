/*
 * Tests of the test player from the file to the posted report. They write or copy a test folder,
 * load it into the player widget or its dialog, go through the pages as a learner would and
 * compare scores, messages, layout and what a local server received. A modal dialog blocks in
 * exec, so the learner's part is handed to a PxModalDriver beforehand, and a MessageCollector has
 * to exist before anything opens a box. Each row starts with a temporary folder of its own and no
 * result host. playScript and play turn a short string of steps into clicks and keys, so one run
 * can be repeated with pages built at open or when reached.
 */
#include <QtTest>
#include <QCheckBox>
#include <QClipboard>
#include <QMimeData>
#include <QTextFrame>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QToolTip>

#include "pxanswermultyitem.h"
#include "pxanswersingleitem.h"
#include "pxansweryesnoitem.h"
#include "pxisolatedrun.h"
#include "pxlargetestfiles.h"
#include "pxmarkuptestfile.h"
#include "pxmeasuredrun.h"
#include "pxmodaldriver.h"
#include "pxopenwatch.h"
#include "pxplaintext.h"
#include "pxplayeranswers.h"
#include "pxscreenshot.h"
#include "pxscreenrun.h"
#include "pxsessionrecorder.h"
#include "pxtestlanguages.h"
#include "pxwidgetchecks.h"
#include "pxtesttextlabel.h"
#include "pxtextshape.h"
#include "pxwholelineslabel.h"
#include "pxquestionmultyitem.h"
#include "pxquestionnumberitem.h"
#include "pxquestionsingleitem.h"
#include "pxquestiontextitem.h"
#include "pxquestionyesnoitem.h"
#include "pxreportserver.h"
#include "pxtestitem.h"
#include "pxtestlimits.h"
#include "pxtestplayerdlg3000.h"
#include "pxtestplayerpagewidget.h"
#include "pxtestplayerwidget3000.h"
#include "pxtestresultsender.h"
#include "pxtestsettings.h"
#include "pxtestworkdir.h"
#include "ui_pxtestplayerdlg3000.h"
#include "ui_pxtestplayerwidget3000.h"

namespace {

using namespace PxPlayerAnswers;

// Answers every message box with OK and keeps the texts, in order; a question (Finish
// with nothing answered) is kept as "? " and its text, and answered with the button
// named reply.
class MessageCollector
{
public:
    // Both watches start here, so the collector must be made before the call that opens a box. By
    // default a question is answered with okBtn, which means finishing anyway.
    explicit MessageCollector(const QString &reply = QStringLiteral("okBtn"))
        : m_reply(reply)
    {
        arm();
        armQuestion();
    }
    QStringList messages;

private:
    // One call to onDialog serves one dialog, so the callback arms itself again to be ready for
    // the next box.
    void arm()
    {
        m_driver.onDialog(QStringLiteral("PxQuestionDlg"), [this](QWidget *dialog) {
            if (auto *label = dialog->findChild<QLabel *>(QStringLiteral("label")))
                messages.append(label->text());
            // Done before the click, because the click lets the code that opened the box go on,
            // and that code may open another one.
            arm();
            if (QAbstractButton *ok = PxModalDriver::findButton(dialog, QStringLiteral("pushButton")))
                ok->click();
        }, 60000);
    }
    // The same scheme for the box that asks something. Its text gets "? " in front, so a test can
    // tell from the list alone which kind of box came and in what order.
    void armQuestion()
    {
        m_questions.onDialog(QStringLiteral("PxAcceptDlg"), [this](QWidget *dialog) {
            if (auto *label = dialog->findChild<QLabel *>(QStringLiteral("info")))
                messages.append(QStringLiteral("? ") + label->text());
            armQuestion();
            if (QAbstractButton *button = PxModalDriver::findButton(dialog, m_reply))
                QTest::mouseClick(button, Qt::LeftButton);
        }, 60000);
    }
    // Object name of the button that answers a question box: okBtn, noBtn or closeBtn in these
    // tests.
    QString m_reply;
    PxModalDriver m_driver;
    // A driver of its own, so that the waits for a message box and for a question stand side by
    // side and either may open first.
    PxModalDriver m_questions;
};

// What the player asks on Finish when nothing is answered, in the language in force.
QString unansweredQuestion()
{
    // Looks the text up by context and English source, as the dialog does. Both have to match the
    // dialog's own character for character: when nothing is found, translate returns the English
    // text, and a run in another language would then compare unequal.
    return QStringLiteral("? ")
        + QCoreApplication::translate("PxTestPlayerDlg3000",
                                      "No question is answered yet. Finish the test and score it anyway?");
}

// The pointer moved over widget to point (QTest::mouseMove moves the system cursor, which
// the offscreen platform ignores).
void hover(QWidget *widget, const QPoint &point)
{
    // No button is held, so this is a plain hover and not a drag. sendEvent delivers at once, so
    // whatever the widget shows in answer can be checked right after the call.
    QMouseEvent move(QEvent::MouseMove, point, widget->mapToGlobal(point), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

// A key pressed where the learner's focus is, the window itself when nothing has it.
void pressKey(QWidget *window, Qt::Key key)
{
    // A focus widget in another window does not count; the key then goes to the given window, as
    // it does when nothing has the focus.
    QWidget *focus = QApplication::focusWidget();
    QTest::keyClick(focus && focus->window() == window ? focus : window, key);
}

void setResultHost(const QString &host)
{
    // An empty host means that there is no result service. init sets that before each row, and a
    // test that wants a report sent sets the address of its own server.
    PxUtils::setRegKeyValue(PxTestSettings::edition(), QLatin1String(PxTestSettings::resultHostKey()), host);
}

// Plays a script in the player dialog with the mouse and keys: "n" Next, "p"
// Previous, "k<i>" clicks the radio button or check box of the i-th answer of the
// page shown, "b<i>" clicks that answer's body, "t:<text>" types into the response
// field, "f" Finish. False when a step found nothing to press.
bool playScript(PxTestPlayerDlg3000 &dialog, const QString &script)
{
    PxTestPlayerWidget3000 *player = dialog.player;
    // Looked up again at each step, because Next and Previous change the current page. It is null
    // on the start page, which is not a PxTestPlayerPageWidget.
    auto page = [player] { return qobject_cast<PxTestPlayerPageWidget *>(player->getStackedWidget()->currentWidget()); };
    // Steps are split at blanks, so a typed text cannot hold one; a test that needs blanks sets
    // the text of the field itself.
    for (const QString &step : script.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (step == QLatin1String("n")) {
            QTest::mouseClick(dialog.ui->nextBtn, Qt::LeftButton);
        } else if (step == QLatin1String("p")) {
            QTest::mouseClick(dialog.ui->prevBtn, Qt::LeftButton);
        } else if (step == QLatin1String("f")) {
            QTest::mouseClick(dialog.ui->okBtn, Qt::LeftButton);
        } else if (step.startsWith(QLatin1String("t:"))) {
            // The start page has no response field, so typing there ends the script as failed.
            if (!page())
                return false;
            QTest::keyClicks(page()->responseEdit, step.mid(2));
        } else {
            // Answers count from 1: "k2" and "b2" both mean the second. A step that is none of
            // those above ends up here, and whatever does not start with "k" clicks the body.
            QWidget *answer = answerOnPage(page(), step.mid(1).toInt());
            QWidget *target = step.startsWith(QLatin1Char('k')) ? answerControl(answer) : answer;
            if (!target)
                return false;
            // Near the top left corner and not in the middle: a radio button or check box reacts
            // on its indicator and label, and the middle of a wide one can lie beyond both.
            QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        }
    }
    return true;
}

// What a finished test leaves: the scores, the passed flag, what the learner was
// told and the report the result service received.
struct Outcome
{
    // The -1 marks a run that never got to a result. Real scores are 0 or more here, so such an
    // outcome never equals an expected one and the comparison shows that the run broke off.
    int current = -1;
    int maximum = -1;
    bool passed = false;
    QStringList messages;
    QString report;
    // QCOMPARE needs this to compare two outcomes. Each field counts, so two runs that score alike
    // but differ in a message or in the report are still unequal.
    bool operator==(const Outcome &other) const
    {
        return current == other.current && maximum == other.maximum && passed == other.passed
            && messages == other.messages && report == other.report;
    }
};

// QCOMPARE finds this overload by the type of its argument and prints both outcomes with it when
// they differ; without it a failure would show no values.
char *toString(const Outcome &outcome)
{
    // The three texts go in with a single call to arg, so a percent sign inside a message or the
    // report is not taken for a place to fill in.
    return QTest::toString(QStringLiteral("%1 of %2, %3; %4; %5")
                               .arg(outcome.current).arg(outcome.maximum)
                               .arg(outcome.passed ? "passed" : "not passed", outcome.messages.join(QLatin1Char('/')),
                                    outcome.report));
}

// The furthest page a script's Next and Previous steps reach from the start page.
int furthestPage(const QString &script)
{
    // Page 0 is the start page. Previous stops there, and the furthest page stays when the script
    // goes back: "n n p n n" passes 1, 2, 1, 2, 3 and gives 3. The length of the test is not known
    // here, so a script should not press Next on the last page.
    int page = 0;
    int furthest = 0;
    for (const QString &step : script.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (step == QLatin1String("n"))
            furthest = qMax(furthest, ++page);
        else if (step == QLatin1String("p"))
            page = qMax(0, page - 1);
    }
    return furthest;
}

// Wraps questions in the smallest file the player accepts. Both arguments go in as they are, so
// texts inside them must already be escaped for XML. The name is "T" and the description "D",
// which some tests compare with or replace.
QString minimalTest(const QString &questions, const QString &testAttributes = QString())
{
    return QStringLiteral("<!DOCTYPE PlurexProject><Version_20130212><Project><TestObjectRow>"
                          "<Test name=\"T\" %1><Description>D</Description><Questions>%2</Questions></Test>"
                          "</TestObjectRow></Project></Version_20130212>").arg(testAttributes, questions);
}

} // namespace

// QtTest calls init before and cleanup after each row of data, not just once per function, so rows
// share nothing but m_work and the settings.
class tst_PxTestPlayer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void readsEveryKind();
    void ignoresNamesOutsideTheFolder();
    void textsAreShownAsTheFileMarksThem_data();
    void textsAreShownAsTheFileMarksThem();
    void textsAreShownSafely_data();
    void textsAreShownSafely();
    void simplifiedTextSaysSo_data();
    void simplifiedTextSaysSo();
    void widePictureFitsThePage();
    void formattedTextEndsOnAWholeLine();
    void testDefaults();
    void brokenFiles_data();
    void brokenFiles();
    void hostileTestsFailQuickly_data();
    void hostileTestsFailQuickly();
    void largeTestIsRefusedWithinBoundedMemory_data();
    void largeTestIsRefusedWithinBoundedMemory();
    void largestTestStillLoads_data();
    void largestTestStillLoads();
    void safeBeforeLoad();
    void loadingAgainReplaces();
    void navigationMarksVisited();
    void pageBuiltWhenReached();
    void scores_data();
    void scores();
    void reportText();
    void reportPosted();
    void reportEscaping();
    void reportFailures_data();
    void reportFailures();
    void reportNoHost();
    void finishWithoutServiceShowsOnlyTheResult_data();
    void finishWithoutServiceShowsOnlyTheResult();
    void resultReadsInTheLanguage_data();
    void resultReadsInTheLanguage();
    void playThroughDialog();
    void lazyPagesPlayAsBuiltOnes_data();
    void lazyPagesPlayAsBuiltOnes();
    void unreachedPagesScoreAsBuiltOnes_data();
    void unreachedPagesScoreAsBuiltOnes();
    void closeIsNotPassed();
    void enterNeverFinishes_data();
    void enterNeverFinishes();
    void finishUnansweredAsks_data();
    void finishUnansweredAsks();
    void questionAsLegibleAsAnswers_data();
    void questionAsLegibleAsAnswers();
    void longWordStaysOnThePage();
    void pastedMarkupIsPlainText_data();
    void pastedMarkupIsPlainText();
    void linkShowsItsAddress();
    void pageButtons();
    void longAnswersFitTheScreen_data();
    void longAnswersFitTheScreen();
    void pagesKeepTheirLayout_data();
    void pagesKeepTheirLayout();

private:
    // Gives the folder of the test written, or an empty string when the file could not be written.
    QString writeTest(const QString &xml);
    QString copyAllKinds();
    Outcome play(const QString &folder, const QString &script, bool builtAtOpen, QStringList *captions = nullptr);

    // Made once before the first test and deleted after the last one.
    PxTestWorkDir *m_work = nullptr;
    // Made anew for each row and deleted with every test folder written into it.
    QTemporaryDir *m_tmp = nullptr;
};

// Opaque pure black pixels of the widget as drawn: a picture's, text draws far fewer.
static int blackPixels(QWidget *widget)
{
    // The conversion gives each pixel the same 32-bit layout, so the comparison with opaque black
    // is exact. The smoothed edges of letters are shades in between and do not count, which keeps
    // text far below a picture.
    const QImage image = widget->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += image.pixel(x, y) == 0xff000000 ? 1 : 0;
    }
    return count;
}

// One working folder with the resources for the whole run: copying them for
// every row would take most of the run on a busy machine. Each row's tests are
// written to a folder of its own.
void tst_PxTestPlayer::initTestCase()
{
    m_work = new PxTestWorkDir;
    // When this fails, QtTest runs none of the test functions, so they need not ask again whether
    // the folder is there.
    QVERIFY(m_work->isValid());
}

void tst_PxTestPlayer::cleanupTestCase()
{
    delete m_work;
}

void tst_PxTestPlayer::init()
{
    m_tmp = new QTemporaryDir;
    // A host left over from the row before would make this one post its result there and perhaps
    // collect a message about it.
    setResultHost(QString());
}

void tst_PxTestPlayer::cleanup()
{
    // Done before the folder goes, as a dialog left open by a failed check may still show a test
    // from it.
    PxModalDriver::closeAllModals();
    delete m_tmp;
}

QString tst_PxTestPlayer::writeTest(const QString &xml)
{
    // The clock names the folder. Each row writes no more than one test this way, into a temporary
    // folder of its own, so names do not meet.
    const QString folder = m_tmp->filePath(QStringLiteral("test%1").arg(QDateTime::currentMSecsSinceEpoch()));
    QDir().mkpath(folder);
    QFile file(folder + QStringLiteral("/test.xml"));
    if (!file.open(QIODevice::WriteOnly) || file.write(xml.toUtf8()) < 0)
        return QString();
    // Closing writes out what is still buffered, so the player finds the whole file.
    file.close();
    return folder;
}

QString tst_PxTestPlayer::copyAllKinds()
{
    // The test lies two levels down, so a name that climbs one level out of it ends in "unpacked",
    // still within this row's temporary folder.
    const QString folder = m_tmp->filePath(QStringLiteral("unpacked/allkinds"));
    PxTestWorkDir::copyTree(QStringLiteral(PX_TEST_DATA_DIR "/allkinds"), folder);
    // Files a hostile name would reach if it were followed.
    QFile::copy(folder + QStringLiteral("/picture.png"), m_tmp->filePath(QStringLiteral("unpacked/escape.png")));
    return folder;
}

// Loads a file with one question of each kind and one of no known kind, and checks first what
// exists before a page is reached, then what the pages and answers hold once they are built.
void tst_PxTestPlayer::readsEveryKind()
{
    PxTestPlayerWidget3000 player;
    player.loadTest(copyAllKinds());
    PxTestItem *test = player.testItem;
    QVERIFY(test);
    QCOMPARE(test->name, QStringLiteral("Capitals & numbers"));
    QCOMPARE(player.ui->testNameLabel->text(), test->name);
    QCOMPARE(player.ui->descriptionLabel->text(), QStringLiteral("Six kinds of question"));
    QCOMPARE(int(test->accuracy), 60);
    QCOMPARE(test->questions.size(), 7);
    // The start page and a place for each of the seven questions. The places are there from the
    // start although no question page has been built.
    QCOMPARE(player.getStackedWidget()->count(), 8);
    QCOMPARE(player.getStackedWidget()->currentIndex(), 0);
    // No page and no answer widget before a page is reached.
    QCOMPARE(player.findChildren<PxTestPlayerPageWidget *>().size(), 0);
    QCOMPARE(player.testItem->findChildren<PxAbstractAnswer *>().size(), 0);
    // The number of answers is known from the file, before there is a widget for any of them.
    QCOMPARE(test->questions[0]->answerCount(), 3);
    // questionPage builds a page when it is asked for. The loop starts at 1 because 0 is the start
    // page, which it does not count as a question's page.
    for (int i = 1; i < player.getStackedWidget()->count(); ++i)
        QVERIFY(player.questionPage(i));
    QCOMPARE(player.findChildren<PxTestPlayerPageWidget *>().size(), 7);

    auto *single = qobject_cast<PxQuestionSingleItem *>(test->questions[0]);
    QVERIFY(single);
    QCOMPARE(single->correctAnswer, 2);
    QCOMPARE(single->answers.size(), 3);
    QCOMPARE(single->score, 2);
    QCOMPARE(single->rightNotification, QStringLiteral("Yes!"));
    QVERIFY(single->picturePath.endsWith(QLatin1String("/picture.png")));

    auto *multy = qobject_cast<PxQuestionMultyItem *>(test->questions[1]);
    QVERIFY(multy);
    QCOMPARE(multy->scoreList, (QList<int>{3, 0, 1, 0}));
    QVERIFY(!multy->shufling);
    QCOMPARE(qobject_cast<PxAnswerMultyItem *>(multy->answers[1])->scoreValue, -1);
    QVERIFY(multy->answers[2]->picturePath.endsWith(QLatin1String("/picture.png")));

    auto *number = qobject_cast<PxQuestionNumberItem *>(test->questions[2]);
    QVERIFY(number);
    QCOMPARE(number->correctList, (QList<int>{7, 7, 7}));
    auto *text = qobject_cast<PxQuestionTextItem *>(test->questions[3]);
    // An empty entry in the list of accepted texts is kept in its place, not dropped.
    QCOMPARE(text->correctList, (QStringList{"cat", "", "dog"}));
    auto *yesNo = qobject_cast<PxQuestionYesNoItem *>(test->questions[4]);
    QCOMPARE(yesNo->answers[1]->text, QStringLiteral("No"));
    // An essay ends up without answers even when its page is built. The question of no known kind
    // is made as the base class and keeps the answer it has in the file.
    QCOMPARE(test->questions[5]->type, 6);
    QVERIFY(test->questions[5]->answers.isEmpty());
    QCOMPARE(test->questions[6]->metaObject()->className(), "PxAbstractQuestion");
    QCOMPARE(test->questions[6]->answers.size(), 1);

    // Typed kinds show the response field; selection kinds place their answers.
    auto *numberPage = qobject_cast<PxTestPlayerPageWidget *>(player.getStackedWidget()->widget(3));
    // The player is not shown in this test, so isVisible would be false for everything. isHidden
    // tells whether the field itself was hidden.
    QVERIFY(!numberPage->responseEdit->isHidden());
    QCOMPARE(numberPage->answersLayout->count(), 1);
    auto *singlePage = qobject_cast<PxTestPlayerPageWidget *>(player.getStackedWidget()->widget(1));
    QVERIFY(singlePage->responseEdit->isHidden());
    // Three answers and the response field, which stays in the layout of a choice but is hidden. A
    // typed kind has the field alone, hence the 1 above.
    QCOMPARE(singlePage->answersLayout->count(), 4);
    QCOMPARE(singlePage->captionLabel->text(), QStringLiteral("Capital of France?"));
}

void tst_PxTestPlayer::textsAreShownAsTheFileMarksThem_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("mark"); // the attributes of "Description" and "Text"
    QTest::addColumn<bool>("formatted");
    const QString comparison = QStringLiteral("Pick all true facts if a<b and b>c hold");
    QTest::newRow("comparisons") << comparison << QString() << false;
    QTest::newRow("what looks like tags") << QStringLiteral("<b>bold?</b> <i>x</i> <img src=\"inside.png\">")
                                          << QString() << false;
    QTest::newRow("entities and quotes") << QStringLiteral("Tom & Jerry: \"5 > 3\" & 'x' &amp; &lt;p&gt;")
                                         << QString() << false;
    QTest::newRow("a document type") << QStringLiteral("<!DOCTYPE html><p>one</p>") << QString() << false;
    QTest::newRow("two lines") << QStringLiteral("if x<y\nthen <y>") << QString() << false;
    // The mark has to be exactly format="html". Another value, or the same in capitals, leaves the
    // text plain, so a mistyped mark shows the characters and not a half understood layout.
    QTest::newRow("marked another way") << comparison << QStringLiteral(" format=\"rich\"") << false;
    QTest::newRow("marked in capitals") << comparison << QStringLiteral(" Format=\"HTML\"") << false;
    QTest::newRow("marked formatted") << QStringLiteral("<b>Water</b> boils if t>99") << QStringLiteral(" format=\"html\"")
                                      << true;
}

// What a teacher typed reaches the learner character for character, whatever it holds:
// only the test file's mark makes a description or a question text formatted.
void tst_PxTestPlayer::textsAreShownAsTheFileMarksThem()
{
    QFETCH(QString, text);
    QFETCH(QString, mark);
    QFETCH(bool, formatted);
    // Escaped for the XML file alone: reading the file turns it back into the text typed, which is
    // what the checks compare with.
    const QString escaped = text.toHtmlEscaped();
    // minimalTest writes a fixed description, so the whole element is replaced to give it the same
    // mark and text as the question has.
    const QString folder = writeTest(minimalTest(
        QStringLiteral("<Question number=\"1\" type=\"0\" score=\"1\" correctAnswer=\"1\"><Text%1>%2</Text>"
                       "<Answer number=\"1\">%2</Answer></Question>").arg(mark, escaped))
                                         .replace(QStringLiteral("<Description>D</Description>"),
                                                  QStringLiteral("<Description%1>%2</Description>").arg(mark, escaped)));
    QVERIFY(!folder.isEmpty());
    PxTestPlayerDlg3000 dialog;
    dialog.loadFromFile(folder);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.player->testItem->description, text);
    QCOMPARE(dialog.player->testItem->descriptionIsFormatted(), formatted);
    auto *description = qobject_cast<PxTestTextLabel *>(dialog.player->ui->descriptionLabel);
    QVERIFY(description->isVisible());
    QCOMPARE(description->text(), text);
    QCOMPARE(description->isFormatted(), formatted);
    // QLabel itself stays at plain text even for a formatted text, so it never guesses from the
    // characters. Whether markup is drawn is told by isFormatted.
    QCOMPARE(description->textFormat(), Qt::PlainText);

    // Next makes the first question current and has its page built, so the caption can be looked
    // up only after this click.
    QTest::mouseClick(dialog.ui->nextBtn, Qt::LeftButton);
    auto *page = qobject_cast<PxTestPlayerPageWidget *>(dialog.player->getStackedWidget()->currentWidget());
    QVERIFY(page);
    auto *caption = qobject_cast<PxTestTextLabel *>(page->captionLabel);
    QVERIFY(caption->isVisible());
    QCOMPARE(caption->text(), text);
    QCOMPARE(caption->isFormatted(), formatted);
    // An answer is always as typed.
    auto *answer = qobject_cast<PxAnswerSingleItem *>(answerOnPage(page, 1));
    QVERIFY(answer);
    QCOMPARE(answer->textLabel->text(), text);
    QCOMPARE(answer->textLabel->textFormat(), Qt::PlainText);
    dialog.ui->closeBtn->click();
}

void tst_PxTestPlayer::simplifiedTextSaysSo_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("markup");
    QTest::addColumn<bool>("simplified");
    // Twelve tables, each inside a cell of the one around it. That is deep enough to be shown
    // simplified, while the single table of the other row is shown as it came.
    const QString deep = QStringLiteral("<table><tr><td>").repeated(12) + QStringLiteral("inner")
                         + QStringLiteral("</td></tr></table>").repeated(12);
    for (const QString &language : {QStringLiteral("en"), QStringLiteral("ru")}) {
        QTest::newRow(qPrintable(language + QStringLiteral(", tables 12 deep"))) << language << deep << true;
        QTest::newRow(qPrintable(language + QStringLiteral(", a plain table")))
            << language << QStringLiteral("<table><tr><td><b>inner</b></td></tr></table>") << false;
    }
}

// A formatted text shown simplified says so in the player, in the learner's language: a
// mark beside the text and, over it, a tool tip; a text shown as it came says nothing.
void tst_PxTestPlayer::simplifiedTextSaysSo()
{
    QFETCH(QString, language);
    QFETCH(QString, markup);
    QFETCH(bool, simplified);
    PxTestLanguages languages;
    QVERIFY2(languages.use(language), qPrintable(languages.failure()));
    // Asked for after the language is in use, since the note is a translated text. Earlier it
    // would come back in English and the check of the alphabet below would fail for Russian.
    const QString note = PxTextShape::note(PxTextShape::TablesFlattened);
    // In the language asked for: Russian is written in Cyrillic.
    QVERIFY(note.contains(QRegularExpression(QStringLiteral("[\\x{0400}-\\x{04FF}]"))) == (language == QLatin1String("ru")));
    const QString folder = writeTest(QString::fromUtf8(PxMarkupTestFile::testXml(markup, true)));
    PxTestPlayerDlg3000 dialog;
    dialog.loadFromFile(folder);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTest::mouseClick(dialog.ui->nextBtn, Qt::LeftButton);
    auto *page = qobject_cast<PxTestPlayerPageWidget *>(dialog.player->getStackedWidget()->currentWidget());
    QVERIFY(page);
    // The description sits on the start page, which is no longer current, but the label still
    // exists and still answers for its tool tip.
    for (auto *label : {qobject_cast<PxTestTextLabel *>(dialog.player->ui->descriptionLabel),
                        qobject_cast<PxTestTextLabel *>(page->captionLabel)}) {
        QVERIFY(label && label->isFormatted());
        QCOMPARE(label->note(), simplified ? note : QString());
        QToolTip::hideText();
        // A tool tip request made by hand, which spares the test from waiting with the pointer at
        // rest until Qt asks by itself.
        QHelpEvent hover(QEvent::ToolTip, QPoint(2, 2), label->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(label, &hover);
        // Without a note nothing may pop up at all, which the empty text stands for.
        QCOMPARE(QToolTip::isVisible() ? QToolTip::text() : QString(), simplified ? note : QString());
    }
    QToolTip::hideText();
    dialog.ui->closeBtn->click();
}

void tst_PxTestPlayer::textsAreShownSafely_data()
{
    QTest::addColumn<QString>("source"); // %1: a folder outside the test
    QTest::addColumn<bool>("drawn");
    QTest::newRow("outside, by its full path") << "%1/private.png" << false;
    QTest::newRow("outside, as a file address") << "file://%1/private.png" << false;
    // The test lies in a folder next to "outside", so this name does lead to an existing picture.
    // A player that followed it would draw it, and the row would fail.
    QTest::newRow("climbing out of the test") << "../outside/private.png" << false;
    QTest::newRow("in the test's folder") << "inside.png" << true;
}

// A question's text and the test's description marked formatted are shown so, with a
// picture only from the test's own folder: a test from elsewhere can't make the player
// open the teacher's files. The name and the answers are shown as typed.
void tst_PxTestPlayer::textsAreShownSafely()
{
    QFETCH(QString, source);
    QFETCH(bool, drawn);
    // A solid black picture gives 60 * 40 = 2400 black pixels, far more than the letters of the
    // text around it, so counting pixels tells whether it was drawn.
    QImage black(60, 40, QImage::Format_RGB32);
    black.fill(Qt::black);
    const QString outside = m_tmp->filePath(QStringLiteral("outside"));
    QVERIFY(QDir().mkpath(outside));
    QVERIFY(black.save(outside + QStringLiteral("/private.png")));
    // The two places are filled one after the other: first the outside folder into the source,
    // then the source into the markup. A source without a place, like "inside.png", stays as it
    // is.
    const QString markup = QStringLiteral("<b>bold?</b> <img src=\"%1\">").arg(source.arg(outside));
    const QString folder = writeTest(QString::fromUtf8(PxMarkupTestFile::testXml(markup, true)));
    QVERIFY(!folder.isEmpty());
    QVERIFY(black.save(folder + QStringLiteral("/inside.png")));

    // Set up after the picture was saved, so that the test's own access to the folder is not
    // counted.
    PxOpenWatch watch({outside});
    QVERIFY(watch.isValid());
    PxTestPlayerWidget3000 player;
    player.resize(1366, 768);
    player.show();
    QVERIFY(QTest::qWaitForWindowExposed(&player));
    player.loadTest(folder);
    QStackedWidget *stack = player.getStackedWidget();
    QCOMPARE(stack->count(), 4);
    // Sets, because a label that shows on more than one page must be counted once.
    QSet<QLabel *> labels;
    QSet<QString> texts;
    QSet<QLabel *> formatted;
    for (int index = 0; index < stack->count(); ++index) {
        stack->setCurrentIndex(index);
        player.grab(); // laid out and drawn, as the learner sees it
        for (QLabel *label : player.findChildren<QLabel *>()) {
            // Picks the labels that show the markup at all. The text is found in both sorts of
            // label, since a formatted one keeps its markup as its text too.
            if (!label->isVisible() || !label->text().contains(QLatin1String("<img")))
                continue;
            labels.insert(label);
            texts.insert(label->text());
            auto *text = qobject_cast<PxTestTextLabel *>(label);
            if (text && text->isFormatted()) {
                formatted.insert(label);
                // The check works both ways: a picture from outside must be missing, and the one
                // in the test's folder must really be there, or a player that draws no picture at
                // all would pass.
                QCOMPARE(blackPixels(label) >= 60 * 40, drawn);
            } else {
                // A label for plain text has to show the tag as characters, even when the picture
                // lies in the test's own folder.
                QVERIFY(blackPixels(label) < 60 * 40);
            }
        }
    }
    // The name and the description, three questions and two answers of each.
    QCOMPARE(labels.size(), 2 + 3 + 6);
    // Every label holds the markup unchanged: nothing was cut out of it to keep the picture away.
    QCOMPARE(texts, QSet<QString>{markup});
    // The description and the three question texts. The name and the six answers carry the same
    // markup but stay plain.
    QCOMPARE(formatted.size(), 1 + 3);
    // Not drawing the picture is not enough. The file must not even have been opened, which the
    // pixels could not tell.
    const QStringList opened = watch.opened();
    QVERIFY2(opened.isEmpty(), qPrintable(opened.join(QLatin1Char(' '))));
}

// A picture wider than the page is drawn scaled down to the question text's width: the
// page never grows past the window, which does not scroll sideways.
void tst_PxTestPlayer::widePictureFitsThePage()
{
    const QString folder = writeTest(QString::fromUtf8(PxMarkupTestFile::testXml(QStringLiteral("<p>Wide:</p><img src=\"wide.png\">"), true)));
    QVERIFY(!folder.isEmpty());
    QImage wide(3000, 90, QImage::Format_RGB32);
    wide.fill(Qt::black);
    QVERIFY(wide.save(folder + QStringLiteral("/wide.png")));
    PxTestPlayerDlg3000 dialog;
    dialog.loadFromFile(folder);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    dialog.ui->nextBtn->click();
    auto *page = qobject_cast<PxTestPlayerPageWidget *>(dialog.player->getStackedWidget()->currentWidget());
    QVERIFY(page);
    // Lets the layout requests still waiting run, so the widths below are the final ones.
    QCoreApplication::processEvents();
    // The content must not be wider than what the page shows of it, or the page would have to
    // scroll sideways.
    QVERIFY2(page->contentWidget->width() <= page->viewport()->width(),
             qPrintable(QStringLiteral("%1 > %2").arg(page->contentWidget->width()).arg(page->viewport()->width())));
    QVERIFY(page->captionLabel->sizeHint().width() <= page->viewport()->width());
    // Drawn whole, scaled down: as wide as the caption and far less tall than 90 pixels,
    // where a picture cut at the caption's edge would keep its height.
    const int black = blackPixels(page->captionLabel);
    // On a caption 600 pixels wide the picture of 3000 x 90 shrinks to 600 x 18, about 10800 black
    // pixels, between the bounds 6000 and 27000. Cut off at the edge instead, it would keep 90
    // rows and give 54000.
    QVERIFY2(black >= page->captionLabel->width() * 10 && black < page->captionLabel->width() * 45,
             qPrintable(QStringLiteral("%1 black pixels on %2").arg(black).arg(page->captionLabel->width())));
    dialog.ui->closeBtn->click();
}

// Rows of the image with a pixel darker than the background.
static QVector<bool> inkedRows(const QImage &image)
{
    QVector<bool> rows(image.height(), false);
    // The bottom right pixel is taken as the colour of the background, so the image must be blank
    // in that corner. Each pixel of another colour counts as ink.
    const QRgb paper = image.pixel(image.width() - 1, image.height() - 1);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width() && !rows[y]; ++x)
            rows[y] = image.pixel(x, y) != paper;
    }
    return rows;
}

// A formatted text taller than its card's label ends on its last whole line, at every
// height: no line is cut through at the label's bottom edge.
void tst_PxTestPlayer::formattedTextEndsOnAWholeLine()
{
    // Twelve paragraphs without margins, so that the lines follow each other closely and a cut at
    // a random height is likely to meet one.
    QString text;
    for (int i = 1; i <= 12; ++i)
        text += QStringLiteral("<p style=\"margin:0\"><b>Line %1</b> of <i>the</i> text</p>").arg(i);
    PxWholeLinesLabel whole;
    whole.setWordWrap(true);
    whole.setAlignment(Qt::AlignTop);
    whole.setAutoFillBackground(true);
    whole.showText(text, true);
    // Tall enough for the whole text. This drawing is the reference that tells, row by row, where
    // the full text has ink.
    whole.resize(300, 1000);
    const QVector<bool> all = inkedRows(whole.grab().toImage());
    int cutsALine = 0;
    // One pixel at a time over 31 heights, so the bottom edge of the label passes through
    // different parts of a line and of the gap between lines.
    for (int height = 60; height <= 90; ++height) {
        whole.setFixedHeight(height);
        whole.resize(300, height);
        const QVector<bool> shown = inkedRows(whole.grab().toImage());
        int last = -1;
        for (int y = 0; y < shown.size(); ++y) {
            if (shown[y])
                last = y;
            QCOMPARE(shown[y], y <= last && all[y]); // drawn as whole, up to the cut
        }
        QVERIFY(last > 0);
        // The row after the last one drawn has to be blank in the full drawing too. If it had ink
        // there, the line went on and was cut.
        QVERIFY2(!all[last + 1], qPrintable(QStringLiteral("a line is cut at row %1 of %2").arg(last).arg(height)));
        // Counts the heights at which the full text has ink on both sides of the bottom edge,
        // which is where a label without this care would cut a line.
        cutsALine += all[height] && all[height - 1] ? 1 : 0;
    }
    // Some of the heights fall in the middle of a line.
    QVERIFY(cutsALine > 0);
}

// The fixture puts a file where a name leading out of the folder would end, so an empty path means
// that the name was refused and not that the file was missing.
void tst_PxTestPlayer::ignoresNamesOutsideTheFolder()
{
    PxTestPlayerWidget3000 player;
    player.loadTest(copyAllKinds());
    const PxAbstractQuestion *multy = player.testItem->questions[1];
    QCOMPARE(multy->picturePath, QString());
    QCOMPARE(multy->objectPath, QString());
}

// A file that leaves out nearly everything. Missing flags of the test read as true, its accuracy,
// time and address as 1, and a question's scores as 0, which differs from the defaults of a
// PxTestItem made in code.
void tst_PxTestPlayer::testDefaults()
{
    PxTestPlayerWidget3000 player;
    player.loadTest(writeTest(QStringLiteral("<!DOCTYPE PlurexProject><Version_20130212><Project><TestObjectRow>"
                                             "<Test><Questions><Question type=\"0\"/></Questions></Test>"
                                             "</TestObjectRow></Project></Version_20130212>")));
    PxTestItem *test = player.testItem;
    QCOMPARE(test->name, QStringLiteral("test"));
    QCOMPARE(int(test->accuracy), 1);
    QVERIFY(test->shufling);
    QVERIFY(test->isTimeLimited);
    QVERIFY(test->questionary);
    QCOMPARE(test->elapsedTime, 1);
    QCOMPARE(test->endPointAddress, QStringLiteral("1"));
    QCOMPARE(test->questions.size(), 1);
    QCOMPARE(test->questions[0]->score, 0);
    QCOMPARE(test->questions[0]->passingScore, 0);
    QCOMPARE(test->questions[0]->rightNotification, QString());
}

void tst_PxTestPlayer::brokenFiles_data()
{
    QTest::addColumn<QString>("xml");
    // An empty text means that the learner is told nothing.
    QTest::addColumn<QString>("message");
    QTest::newRow("missing") << QString() << QString();
    QTest::newRow("not well-formed") << "<Version_20130212><Project>" << QString();
    QTest::newRow("no Project") << "<Version_20130212><Other/></Version_20130212>" << "Unknown object!";
    QTest::newRow("no TestObjectRow") << "<Version_20130212><Project/></Version_20130212>" << "Object is not a test!";
    QTest::newRow("no questions") << minimalTest(QString()) << QString();
}

void tst_PxTestPlayer::brokenFiles()
{
    QFETCH(QString, xml);
    QFETCH(QString, message);
    // The row without XML loads the temporary folder itself, which holds no test.xml.
    const QString folder = xml.isEmpty() ? m_tmp->path() : writeTest(xml);
    // Made before loading, because loadTest opens its message as a modal box and would otherwise
    // wait there for a click.
    MessageCollector messages;
    PxTestPlayerWidget3000 player;
    player.loadTest(folder);
    QCOMPARE(messages.messages, message.isEmpty() ? QStringList() : QStringList{message});
    // Just the start page is left, and the player still has a test item, empty but there, so that
    // finishing does no harm.
    QCOMPARE(player.getStackedWidget()->count(), 1);
    QVERIFY(player.testItem->questions.isEmpty());

    // Nothing to score is not a pass.
    player.finishTest();
    QVERIFY(!player.testItem->passed);
}

void tst_PxTestPlayer::hostileTestsFailQuickly_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("message"); // what the learner is told; none for a text that is no XML tree
    // One limit is shared by two rows: with 2 answers each, the 501st question comes after 1000
    // answers, below the limit of 2500, so the number of questions is passed first.
    const QString questions = QStringLiteral("The test has more than 500 questions.");
    QTest::newRow("30000 levels deep") << PxLargeTestFiles::nested(30000) << QString();
    QTest::newRow("100000 questions") << PxLargeTestFiles::testXml(100000, 0, 0) << questions;
    QTest::newRow("10000 questions with answers") << PxLargeTestFiles::testXml(10000, 2) << questions;
    QTest::newRow("50000 answers") << PxLargeTestFiles::testXml(1, 50000, 0)
                                   << "A question of the test has more than 100 answers.";
    // Here the answers run out first: 25 questions of 100 make 2500, and the 26th goes beyond,
    // long before the 501st question is read. Hence another message than for the rows above.
    QTest::newRow("1000 questions of 100 answers") << PxLargeTestFiles::testXml(1000, 100, 1)
                                                   << "The questions of the test have more than 2500 answers together.";
    // Both the question and its answer have 1001 characters: 500 * 2 * 1001 = 1001000, just over
    // the limit, while each text alone is well within its own.
    QTest::newRow("texts beyond the total")
        << PxLargeTestFiles::testXml(500, 1, 1001)
        << "The texts of the questions and answers are longer than 1000000 characters together.";
    // One character more than allowed, here and in the next row, so these rows fail if the
    // comparison is off by one to the generous side.
    QTest::newRow("long question text") << PxLargeTestFiles::testXml(1, 1, PxTestLimits::MaxTextLength + 1)
                                        << "A question's text is longer than 10000 characters.";
    QTest::newRow("long test name") << PxLargeTestFiles::testXml(1, 1, 8, PxTestLimits::MaxNameLength + 1)
                                    << "The test's name is longer than 1000 characters.";
}

// Refused whole, without a crash and within seconds: no page is built, and the learner
// is told which limit the test is beyond.
void tst_PxTestPlayer::hostileTestsFailQuickly()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, message);
    const QString folder = writeTest(QString::fromUtf8(xml));
    QVERIFY(!folder.isEmpty());
    QString outcome;
    // The verdict is returned as one bool. QVERIFY could not be used inside, because it leaves a
    // function without a value. The outcome text goes into the failure message.
    const bool refused = PxIsolatedRun::succeeds(
        [&folder, &message] {
            MessageCollector messages;
            PxTestPlayerWidget3000 player;
            player.loadTest(folder);
            // Refused whole: no question is kept from the part read before the limit was passed,
            // and exactly the expected message came, or none.
            return player.getStackedWidget()->count() == 1 && player.testItem->questions.isEmpty()
                && messages.messages == (message.isEmpty() ? QStringList() : QStringList{ message });
        },
        10000, &outcome);
    QVERIFY2(refused, qPrintable(outcome));
}

void tst_PxTestPlayer::largeTestIsRefusedWithinBoundedMemory_data()
{
    // Both files pass a limit early on, so reading can stop there and most of the file need never
    // be held as a tree.
    QTest::addColumn<QByteArray>("xml");
    QTest::newRow("100000 questions") << PxLargeTestFiles::testXml(100000, 1);
    QTest::newRow("1000 questions of 100 answers") << PxLargeTestFiles::testXml(1000, 100, 1);
}

// Opened in the player, a test file whose whole tree takes half a gigabyte is refused
// within seconds, holding no more than the questions read up to the limit passed.
void tst_PxTestPlayer::largeTestIsRefusedWithinBoundedMemory()
{
    QFETCH(QByteArray, xml);
    const QString folder = writeTest(QString::fromUtf8(xml));
    QVERIFY(!folder.isEmpty());
    QString outcome;
    // Opened through the dialog this time, and run under bounds given as numbers after the lambda.
    // The text of the message is left to hostileTestsFailQuickly; here it is enough that there was
    // exactly one.
    const bool refused = PxMeasuredRun::succeeds(
        [&folder] {
            MessageCollector messages;
            PxTestPlayerDlg3000 dialog;
            dialog.loadFromFile(folder);
            return dialog.player->getStackedWidget()->count() == 1 && dialog.player->testItem->questions.isEmpty()
                && messages.messages.size() == 1;
        },
        60, 5000, &outcome);
    QVERIFY2(refused, qPrintable(outcome));
}

void tst_PxTestPlayer::largestTestStillLoads_data()
{
    // The answers allowed in a whole test shared out among the most questions allowed, so that
    // both limits are reached together: 2500 / 500 = 5 for each question.
    const int answers = PxTestLimits::MaxTestAnswers / PxTestLimits::MaxQuestions;
    QTest::addColumn<int>("textLength");
    QTest::newRow("most questions and answers") << 8;
    // The text allowed is shared among each question and its answers, hence the + 1: 1000000 / 500
    // / 6 = 333. The division rounds down, so 500 * 6 * 333 = 999000 stays within the limit.
    QTest::newRow("most text") << int(PxTestLimits::MaxTestText / PxTestLimits::MaxQuestions / (answers + 1));
}

void tst_PxTestPlayer::largestTestStillLoads()
{
    QFETCH(int, textLength);
    const int answers = PxTestLimits::MaxTestAnswers / PxTestLimits::MaxQuestions;
    const QString folder = writeTest(
        QString::fromUtf8(PxLargeTestFiles::testXml(PxTestLimits::MaxQuestions, answers, textLength)));
    // The times are printed and not checked, so a busy machine does not fail the test.
    QElapsedTimer timer;
    timer.start();
    {
        // The player lives in a block of its own, so that it is gone before the second time is
        // taken, which then includes closing it.
        PxTestPlayerWidget3000 player;
        player.loadTest(folder);
        QCOMPARE(player.testItem->questions.size(), PxTestLimits::MaxQuestions);
        // The limit counts questions; the start page comes on top.
        QCOMPARE(player.getStackedWidget()->count(), PxTestLimits::MaxQuestions + 1);
        player.show();
        QVERIFY(QTest::qWaitForWindowExposed(&player));
        qDebug() << "loaded and shown in" << timer.elapsed() << "ms";
    }
    qDebug() << "loaded and closed in" << timer.elapsed() << "ms";
}

// Each call comes before any test was loaded. None may crash, and the dialog has to report 0 of 0
// and not passed instead of values never set.
void tst_PxTestPlayer::safeBeforeLoad()
{
    PxTestPlayerWidget3000 player;
    player.nextQuestion();
    player.prevQuestion();
    player.finishTest();
    player.deletePages();
    PxTestPlayerDlg3000 dialog;
    QVERIFY(!dialog.isPassed());
    QCOMPARE(dialog.getTestCurrentScore(), 0);
    QCOMPARE(dialog.getTestMaxScore(), 0);
}

void tst_PxTestPlayer::loadingAgainReplaces()
{
    PxTestPlayerWidget3000 player;
    player.loadTest(copyAllKinds());
    // Builds the page of the first question and with it the answers. Without this step the list of
    // answers would be empty and have no first element to watch.
    player.nextQuestion();
    // A QPointer turns null when its object is deleted, which shows that the second load deleted
    // the old question and answer and did not merely drop them from a list.
    QPointer<PxAbstractQuestion> oldQuestion = player.testItem->questions[0];
    QCOMPARE(oldQuestion->answers.size(), 3);
    QPointer<PxAbstractAnswer> oldAnswer = player.testItem->questions[0]->answers[0];
    player.loadTest(writeTest(minimalTest(QStringLiteral("<Question type=\"6\" score=\"1\"/>"))));
    QVERIFY(oldQuestion.isNull());
    QVERIFY(oldAnswer.isNull());
    QCOMPARE(player.testItem->questions.size(), 1);
    QCOMPARE(player.getStackedWidget()->count(), 2);
}

void tst_PxTestPlayer::navigationMarksVisited()
{
    PxTestPlayerWidget3000 player;
    player.loadTest(writeTest(minimalTest(QStringLiteral("<Question type=\"6\"/><Question type=\"6\"/>"))));
    // Made after loading, so that it counts what the moves and the removal cause and nothing from
    // the load.
    QSignalSpy pages(&player, &PxTestPlayerWidget3000::pageChanged);
    // On the start page there is nothing to go back to: the page stays and no change is signalled,
    // which the count at the end relies on.
    player.prevQuestion();
    QCOMPARE(player.getStackedWidget()->currentIndex(), 0);
    player.nextQuestion();
    QVERIFY(player.testItem->questions[0]->visited);
    QVERIFY(!player.testItem->questions[1]->visited);
    // Two calls, of which the first reaches the last page and the second has nowhere to go. It
    // must neither wrap round nor signal.
    player.nextQuestion();
    player.nextQuestion();
    QCOMPARE(player.getStackedWidget()->currentIndex(), 2);
    QVERIFY(player.testItem->questions[1]->visited);
    player.deletePages();
    QCOMPARE(player.getStackedWidget()->count(), 1);
    // With the pages gone, the start page shows the default description again and not the "D" of
    // the file.
    QCOMPARE(player.ui->descriptionLabel->text(), QStringLiteral("Description"));
    QCOMPARE(pages.count(), 4); // two moves forward, then one per page removed
}

// However a page is made current, it is built then, in its place, and the player
// tells of one page change; removing the pages builds none.
void tst_PxTestPlayer::pageBuiltWhenReached()
{
    PxTestPlayerWidget3000 player;
    player.loadTest(copyAllKinds());
    QStackedWidget *stack = player.getStackedWidget();
    QSignalSpy pages(&player, &PxTestPlayerWidget3000::pageChanged);
    // Goes to the page through the stack itself, past nextQuestion, and skips the pages in
    // between.
    stack->setCurrentIndex(5);
    QCOMPARE(pages.count(), 1);
    // The built page takes the place kept for it. Were it added, the count would be 9; were the
    // swap noticed as a page change of its own, the signal would have come twice.
    QCOMPARE(stack->count(), 8);
    QCOMPARE(stack->currentIndex(), 5);
    auto *page = qobject_cast<PxTestPlayerPageWidget *>(stack->currentWidget());
    QVERIFY(page);
    QCOMPARE(page->captionLabel->text(), QStringLiteral("Is water wet?"));
    // Two answers and the hidden response field.
    QCOMPARE(page->answersLayout->count(), 3);
    QCOMPARE(player.testItem->questions[4]->answers.size(), 2);
    // Of the seven questions just the one jumped to has a page; passing over the others built
    // nothing.
    QCOMPARE(player.findChildren<PxTestPlayerPageWidget *>().size(), 1);
    // A page asked for again is the one built.
    QCOMPARE(player.questionPage(5), page);
    // 0 is the start page and 8 lies beyond the last question's page, which is 7. Both give null
    // and build nothing.
    QCOMPARE(player.questionPage(0), nullptr);
    QCOMPARE(player.questionPage(8), nullptr);

    // The page before was skipped by the jump, so going back has to build it just as going forward
    // does.
    player.prevQuestion();
    QCOMPARE(stack->currentIndex(), 4);
    QCOMPARE(qobject_cast<PxTestPlayerPageWidget *>(stack->currentWidget())->captionLabel->text(),
             QStringLiteral("A pet"));
    QCOMPARE(pages.count(), 2);
    player.deletePages();
    QCOMPARE(stack->count(), 1);
    // This question was never reached, and removing the pages must not have built it on the way
    // out. The number of its answers is still known.
    QCOMPARE(player.testItem->questions[0]->answers.size(), 0);
    QCOMPARE(player.testItem->questions[0]->answerCount(), 3);
}

// An essay earns its full score for a text that is not empty, which makes the points easy to set.
// A test is passed when they reach accuracy percent of the maximum: 60 % of 5 is 3, so 3 points
// pass and 2 do not.
void tst_PxTestPlayer::scores_data()
{
    QTest::addColumn<QString>("responses"); // per essay question: text typed, "-" for not visited
    QTest::addColumn<QString>("scores");
    QTest::addColumn<int>("accuracy");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<bool>("passed");
    // Nothing before the bar: the first question is visited but left empty, so just the 3 points
    // of the second count.
    QTest::newRow("worth 3 of 5 at 60 passes") << "|x" << "2,3" << 60 << 3 << 5 << true;
    QTest::newRow("worth 2 of 5 at 60 fails") << "x|" << "2,3" << 60 << 2 << 5 << false;
    QTest::newRow("never visited") << "-|-" << "2,3" << 60 << 0 << 5 << false;
    QTest::newRow("all answered") << "a|b" << "1,1" << 100 << 2 << 2 << true;
    // 0 points do reach 80 % of 0, yet a test with nothing to gain must not be passed.
    QTest::newRow("worth 0 points") << "a" << "0" << 80 << 0 << 0 << false;
    // A score beyond what the authoring program takes counts as its highest, 100.
    QTest::newRow("two at the int limit") << "a|b" << "2147483647,2147483647" << 80 << 200 << 200 << true;
    QTest::newRow("two at the int limit, none answered") << "-|-" << "2147483647,2147483647" << 80 << 0 << 200 << false;
    // The -5 adds nothing to the maximum and takes nothing from the learner: 2 of 2.
    QTest::newRow("negative scores count as 0") << "a|b" << "-5,2" << 100 << 2 << 2 << true;
    QTest::newRow("accuracy beyond 100 counts as 100") << "a|b" << "1,1" << 150 << 2 << 2 << true;
    // Cut to 16 bits it would be 50.
    QTest::newRow("accuracy far beyond 100 counts as 100") << "a|" << "1,1" << 65586 << 1 << 2 << false;
}

void tst_PxTestPlayer::scores()
{
    QFETCH(QString, responses);
    QFETCH(QString, scores);
    QFETCH(int, accuracy);
    QFETCH(int, current);
    QFETCH(int, maximum);
    QFETCH(bool, passed);
    const QStringList scoreList = scores.split(QLatin1Char(','));
    QString questions;
    for (const QString &score : scoreList)
        questions += QStringLiteral("<Question type=\"6\" score=\"%1\"/>").arg(score);
    PxTestPlayerWidget3000 player;
    player.setSendTimeout(200);
    player.loadTest(writeTest(minimalTest(questions, QStringLiteral("accuracy=\"%1\"").arg(accuracy))));
    // Empty parts are kept, since they stand for a question visited and left empty.
    const QStringList typed = responses.split(QLatin1Char('|'));
    for (int i = 0; i < typed.size(); ++i) {
        // A dash does not press Next, so in a row it can be followed by nothing but dashes; a text
        // after it would go to the wrong question.
        if (typed[i] == QLatin1String("-"))
            continue;
        player.nextQuestion();
        auto *page = qobject_cast<PxTestPlayerPageWidget *>(player.getStackedWidget()->currentWidget());
        page->responseEdit->setPlainText(typed[i]);
    }
    // The result is shown in a modal box, so finishTest would not return without something to
    // click it away.
    MessageCollector messages;
    player.finishTest();
    QCOMPARE(player.testItem->currentScore, current);
    QCOMPARE(player.testItem->maxScore, maximum);
    QCOMPARE(player.testItem->passed, passed);
    QVERIFY(!messages.messages.isEmpty());
    QVERIFY(messages.messages.first().startsWith(passed ? QStringLiteral("Test passed!")
                                                        : QStringLiteral("Test failed!")));
    // The points in the message have to agree with those kept in the test item, where scores
    // beyond the limits were already brought into range.
    QVERIFY2(messages.messages.first().contains(QStringLiteral("scored %1 of %2 points").arg(current).arg(maximum)),
             qPrintable(messages.messages.first()));
}

void tst_PxTestPlayer::reportText()
{
    PxTestPlayerWidget3000 player;
    // The numbers are deliberately out of order and the last question has a kind that does not
    // score, so the expected report shows which number is used, in what order, and what is left
    // out.
    player.loadTest(writeTest(minimalTest(QStringLiteral(
        "<Question number=\"4\" type=\"1\" score=\"1\"><Answer number=\"1\"/><Answer number=\"2\"/><Answer number=\"3\"/></Question>"
        "<Question number=\"2\" type=\"0\" score=\"1\"><Answer number=\"1\"/></Question>"
        "<Question number=\"5\" type=\"3\" score=\"1\" correctList=\"Paris\"><Answer number=\"1\">Paris</Answer></Question>"
        "<Question number=\"9\" type=\"4\" score=\"1\"/>"))));
    PxTestItem *test = player.testItem;
    // The report goes by ticked answers, and an answer is there to tick only once its page is
    // built.
    for (int i = 1; i <= test->questions.size(); ++i)
        player.questionPage(i);
    test->questions[0]->answers[0]->checked = true;
    test->questions[0]->answers[2]->checked = true;
    test->questions[2]->setResponseData(QStringLiteral("Paris&x=1"));
    QCOMPARE(player.buildReport(),
             QString::fromUtf8("Test name=T; question \u21164 (MultyQuestion) = 1, 3, ; question \u21162 (SingleQuestion) = ; "
                               "question \u21165 (TextQuestion) = Paris&x=1;  Result = 0 of 3 score points!"));
}

void tst_PxTestPlayer::reportPosted()
{
    PxReportServer server(200);
    // Has to come before sendResult, which finds the service through this setting.
    setResultHost(server.hostSetting());
    PxTestPlayerWidget3000 player;
    player.setSendTimeout(10000);
    MessageCollector messages;
    QVERIFY(player.sendResult(QStringLiteral("Test name=T;  Result = 0 of 0 score points!")));
    QVERIFY(server.hasRequest());
    QCOMPARE(server.requestLine(), QByteArray("POST /php/getter.php/ HTTP/1.1"));
    QCOMPARE(server.header("Content-Type"), QByteArray("application/x-www-form-urlencoded"));
    QCOMPARE(server.header("User-Agent"), QByteArray("User-agent"));
    // Everything but letters and digits is percent-encoded in this report, a blank as %20 and not
    // as a plus sign, so the service gets the text back by plain decoding.
    QCOMPARE(server.body(), QByteArray("data=Test%20name%3DT%3B%20%20Result%20%3D%200%20of%200%20score%20points%21"));
    // A report that arrived is not mentioned to the learner; a box appears for failures.
    QVERIFY(messages.messages.isEmpty());
}

void tst_PxTestPlayer::reportEscaping()
{
    // The response holds "&data=", which would start a second form field if it were sent as it is.
    const QString report = QString::fromUtf8("Test name=A&B; question \u21161 (TextQuestion) = x&data=evil; ");
    const QByteArray body = PxTestResultSender::requestBody(report);
    QVERIFY(body.startsWith("data="));
    // In a form body "&" separates fields and "=" ends a name. With no "&" and a single "=" the
    // whole report is one field.
    QCOMPARE(body.count('&'), 0);
    QCOMPARE(body.count('='), 1);
    // "data=" takes up 5 characters; what follows must decode to exactly the report, the numero
    // sign included.
    QCOMPARE(QString::fromUtf8(QByteArray::fromPercentEncoding(body.mid(5))), report);
}

void tst_PxTestPlayer::reportFailures_data()
{
    QTest::addColumn<int>("status"); // 0: never answers; -1: nobody listening
    QTest::newRow("server error") << 500;
    QTest::newRow("not found") << 404;
    // A redirect is not followed to some other address and taken as delivered; it counts as a
    // failure like the errors above.
    QTest::newRow("redirect") << 302;
    QTest::newRow("time-out") << 0;
    QTest::newRow("refused") << -1;
}

void tst_PxTestPlayer::reportFailures()
{
    QFETCH(int, status);
    QString host;
    QScopedPointer<PxReportServer> server;
    if (status >= 0) {
        server.reset(new PxReportServer(status));
        host = server->hostSetting();
    } else {
        // Listens on port 0, which lets the system pick a free port, and notes its number. The
        // server goes at the end of this block, so when the report is sent nobody listens there
        // and the connection is refused.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
        host = QStringLiteral("127.0.0.1:%1").arg(closed.serverPort());
    }
    setResultHost(host);
    PxTestPlayerWidget3000 player;
    // The service that never answers gets a short time, because the test has to sit through all of
    // it. The others get plenty, so that a slow machine does not turn their failure into a
    // time-out.
    player.setSendTimeout(status == 0 ? 300 : 10000);
    MessageCollector messages;
    QVERIFY(!player.sendResult(QStringLiteral("report")));
    // One message for one failure, whichever kind it was. The kinds share the beginning of the
    // text, so the rest is not compared.
    QCOMPARE(messages.messages.size(), 1);
    QVERIFY(messages.messages.first().startsWith(QStringLiteral("The result was not sent.")));
}

void tst_PxTestPlayer::reportNoHost()
{
    PxTestResultSender sender;
    // No host at all is told apart from a host that cannot be used, because just the second is
    // something to complain about. Another scheme and a user name in the address are both refused.
    QCOMPARE(sender.post(QString(), QStringLiteral("r"), 1000), PxTestResultSender::NoHost);
    QCOMPARE(sender.post(QStringLiteral("ftp://host"), QStringLiteral("r"), 1000), PxTestResultSender::InvalidHost);
    QCOMPARE(sender.post(QStringLiteral("user:pw@host"), QStringLiteral("r"), 1000), PxTestResultSender::InvalidHost);
    // A bare host and port gets the scheme in front and the fixed path of the service behind.
    QCOMPARE(PxTestResultSender::requestUrl(QStringLiteral("lms.example:8080")).toString(),
             QStringLiteral("http://lms.example:8080/php/getter.php/"));
    // Without a service nothing is sent and the learner is told nothing.
    PxTestPlayerWidget3000 player;
    MessageCollector messages;
    // The return value is false as for a failure, although there is no message: it says whether
    // the report was delivered.
    QVERIFY(!player.sendResult(QStringLiteral("r")));
    QCOMPARE(messages.messages, QStringList());
}

void tst_PxTestPlayer::finishWithoutServiceShowsOnlyTheResult_data()
{
    QTest::addColumn<QString>("host");
    QTest::newRow("never set") << QString();
    // A host of nothing but blanks has to count as not set, or the learner would be told that
    // sending failed.
    QTest::newRow("blanks") << QStringLiteral("  ");
}

void tst_PxTestPlayer::finishWithoutServiceShowsOnlyTheResult()
{
    QFETCH(QString, host);
    setResultHost(host);
    PxTestPlayerDlg3000 dialog;
    dialog.loadFromFile(writeTest(minimalTest(QStringLiteral("<Question type=\"6\" score=\"2\"/>"))));
    MessageCollector messages;
    PxModalDriver driver;
    // Set up before exec, which does not return until the dialog is closed; the callback plays the
    // learner in the meantime.
    driver.onDialog(QStringLiteral("PxTestPlayerDlg3000"), [&dialog](QWidget *) {
        dialog.ui->nextBtn->click();
        auto *page = qobject_cast<PxTestPlayerPageWidget *>(dialog.player->getStackedWidget()->currentWidget());
        page->responseEdit->setPlainText(QStringLiteral("An answer"));
        QTest::mouseClick(dialog.ui->okBtn, Qt::LeftButton);
    });
    // Finish closes the dialog with 1, the close button with 0 as in closeIsNotPassed.
    QCOMPARE(dialog.exec(), 1);
    QVERIFY(driver.handled());
    // Exactly one message: the result, and no word about a report that had nowhere to go.
    QCOMPARE(messages.messages, QStringList({ "Test passed! You scored 2 of 2 points!" }));
}

void tst_PxTestPlayer::resultReadsInTheLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("answered");
    QTest::addColumn<QString>("result");
    // The result has the same numbers in both languages, so each row differs in its wording alone.
    QTest::newRow("en passed") << "en" << true << "Test passed! You scored 2 of 2 points!";
    QTest::newRow("en failed") << "en" << false << "Test failed! You scored 0 of 2 points!";
    QTest::newRow("ru passed") << "ru" << true << QString::fromUtf8("Тест пройден! Набрано баллов: 2 из 2.");
    QTest::newRow("ru failed") << "ru" << false << QString::fromUtf8("Тест не пройден! Набрано баллов: 0 из 2.");
}

// The result the learner is shown at the end is two sentences with a space between them,
// in either language.
void tst_PxTestPlayer::resultReadsInTheLanguage()
{
    QFETCH(QString, language);
    QFETCH(bool, answered);
    QFETCH(QString, result);
    PxTestLanguages languages;
    // The language has to be in use before the dialog is made, so that its texts are looked up in
    // it from the start.
    QVERIFY2(languages.use(language), qPrintable(languages.failure()));
    PxTestPlayerDlg3000 dialog;
    dialog.loadFromFile(writeTest(minimalTest(QStringLiteral("<Question type=\"6\" score=\"2\"/>"))));
    MessageCollector messages;
    PxModalDriver driver;
    driver.onDialog(QStringLiteral("PxTestPlayerDlg3000"), [&dialog, answered](QWidget *) {
        dialog.ui->nextBtn->click();
        auto *page = qobject_cast<PxTestPlayerPageWidget *>(dialog.player->getStackedWidget()->currentWidget());
        if (answered)
            page->responseEdit->setPlainText(QStringLiteral("An answer"));
        QTest::mouseClick(dialog.ui->okBtn, Qt::LeftButton);
    });
    QCOMPARE(dialog.exec(), 1);
    QVERIFY(driver.handled());
    // With the field left empty Finish asks first, so the question comes ahead of the result. The
    // helper returns it in the language now in use.
    QStringList expected{result};
    if (!answered)
        expected.prepend(unansweredQuestion());
    QCOMPARE(messages.messages, expected);
}

// One whole run with the question kinds of the fixture, each answered in its own way, from the
// first page to the report on the server. It checks that the dialog, the message and the report
// give the same result.
void tst_PxTestPlayer::playThroughDialog()
{
    PxReportServer server(200);
    setResultHost(server.hostSetting());
    PxTestPlayerDlg3000 dialog;
    dialog.player->setSendTimeout(10000);
    dialog.loadFromFile(copyAllKinds());
    MessageCollector messages;
    PxModalDriver driver;
    driver.onDialog(QStringLiteral("PxTestPlayerDlg3000"), [&dialog](QWidget *) {
        PxTestPlayerWidget3000 *player = dialog.player;
        auto page = [player] { return qobject_cast<PxTestPlayerPageWidget *>(player->getStackedWidget()->currentWidget()); };
        dialog.ui->nextBtn->click(); // single: Paris
        // The answers exist by now because the click on Next has just built this page. Index 1 is
        // answer number 2.
        qobject_cast<PxAnswerSingleItem *>(player->testItem->questions[0]->answers[1])->radioButton->click();
        dialog.ui->nextBtn->click(); // multiple: 2 and 4, one click each
        // Clicks on the bodies of answers 1 and 3. One click each has to tick them, as a second
        // switch would take the tick back.
        QTest::mouseClick(player->testItem->questions[1]->answers[0], Qt::LeftButton);
        QTest::mouseClick(player->testItem->questions[1]->answers[2], Qt::LeftButton);
        dialog.ui->nextBtn->click(); // number: typed wrong first, then right
        // The second text replaces the first, and the report shows that the last one counts.
        page()->responseEdit->setPlainText(QStringLiteral("8"));
        page()->responseEdit->setPlainText(QStringLiteral("7"));
        dialog.ui->nextBtn->click(); // text: a wrong pet
        page()->responseEdit->setPlainText(QStringLiteral("fish"));
        // Leaves the page and comes back to it. The "fish" typed before must still be there when
        // the report is made.
        dialog.ui->prevBtn->click();
        dialog.ui->nextBtn->click();
        dialog.ui->nextBtn->click(); // yes or no: Yes
        qobject_cast<PxAnswerYesNoItem *>(player->testItem->questions[4]->answers[0])->radioButton->click();
        dialog.ui->nextBtn->click(); // essay
        page()->responseEdit->setPlainText(QStringLiteral("Sea & sun"));
        dialog.ui->nextBtn->click(); // no kind
        dialog.ui->okBtn->click();
    });
    QCOMPARE(dialog.exec(), 1);
    QVERIFY(driver.handled());
    // 2 + 3 + 1 + 0 + 1 + 1 of 9 (the question without a kind is left out); 60 % of 9 is 5.4.
    QCOMPARE(dialog.getTestCurrentScore(), 8);
    QCOMPARE(dialog.getTestMaxScore(), 9);
    QVERIFY(dialog.isPassed());
    // The report was delivered, so there is the result and nothing else.
    QCOMPARE(messages.messages.size(), 1);
    QCOMPARE(messages.messages.first(), QStringLiteral("Test passed! You scored 8 of 9 points!"));
    QVERIFY(server.hasRequest());
    const QString report = QString::fromUtf8(QByteArray::fromPercentEncoding(server.body().mid(5)));
    // The question without a kind is missing from the report, as its score is from the 9.
    QCOMPARE(report, QString::fromUtf8("Test name=Capitals & numbers; question \u21161 (SingleQuestion) = 2; "
                                       "question \u21162 (MultyQuestion) = 1, 3, ; question \u21163 (NumberQuestion) = 7; "
                                       "question \u21164 (TextQuestion) = fish; question \u21165 (YesNoQuestion) = 1; "
                                       "question \u21166 (EssayQuestion) = Sea & sun;  Result = 8 of 9 score points!"));
    // Finishing removes the pages, so the scores above come from what the player kept and not from
    // its pages. This is also why play reads the captions before it presses Finish.
    QCOMPARE(dialog.player->getStackedWidget()->count(), 1);
}

void tst_PxTestPlayer::lazyPagesPlayAsBuiltOnes_data()
{
    QTest::addColumn<QString>("script");
    // Six parts for the six kinds that score. The seventh question does not appear in a report.
    QTest::addColumn<QString>("answers"); // of the report, per question: "1", "1, 3, ", "7", "" ...
    QTest::addColumn<int>("current");
    QTest::addColumn<bool>("passed");
    QTest::newRow("finished on the start page") << "f" << "|||||" << 0 << false;
    // 2 points for the single choice, 1 for the number and 1 for yes or no make 4, below the 5.4
    // needed. The multiple choice and the text are passed by and stay empty.
    QTest::newRow("some answered, some passed by, the rest never reached")
        << "n k2 n n t:7 n n k1 f" << "2||7||1|" << 4 << false;
    // On the second visit k3 takes back the tick of answer 3, which leaves "1, " and no points for
    // the multiple choice. The rest give 2 + 1 + 1 + 1 = 5, still short of 5.4.
    QTest::newRow("every page, back and forth, minds changed")
        << "n k1 n k1 k3 n t:7 p p k2 n k3 n n t:cat n k2 n t:Sea n f" << "2|1, |7|cat|2|Sea" << 5 << false;
    QTest::newRow("answer bodies clicked, a choice taken back")
        << "n b3 b2 n b1 b3 b1 n n n b2 b1 n t:x n f" << "2|3, |||1|x" << 4 << false;
    QTest::newRow("only the last pages") << "n n n n n k1 n t:Sun f" << "||||1|Sun" << 2 << false;
    // The field keeps the 8 from the first visit and the 7 is typed after it, so the response is
    // 87 and wrong. "dog" arrives in two steps and earns the single point.
    QTest::newRow("typed wrong, then right") << "n n n t:8 p n t:7 n t:do t:g f" << "||87|dog||" << 1 << false;
    QTest::newRow("all right") << "n k2 n k1 k3 n t:7 n t:dog n k1 n t:Sun n f" << "2|1, 3, |7|dog|1|Sun" << 9 << true;
}

// A page is built when the learner reaches it; the outcome must not depend on it:
// the same script plays alike whether every page was built at open or each one
// when reached, and gives the result the player always gave.
void tst_PxTestPlayer::lazyPagesPlayAsBuiltOnes()
{
    QFETCH(QString, script);
    QFETCH(QString, answers);
    QFETCH(int, current);
    QFETCH(bool, passed);
    const QStringList kinds{"SingleQuestion", "MultyQuestion", "NumberQuestion", "TextQuestion", "YesNoQuestion",
                            "EssayQuestion"};
    // Empty parts are kept, so each answer stays at the index of its question.
    const QStringList parts = answers.split(QLatin1Char('|'));
    QString expected = QStringLiteral("Test name=Capitals & numbers; ");
    for (int i = 0; i < kinds.size(); ++i)
        expected += QString::fromUtf8("question \u2116%1 (%2) = %3; ").arg(i + 1).arg(kinds[i], parts.value(i));
    // The part before ends in a blank and this one begins with one, which gives the two blanks the
    // report has there.
    expected += QStringLiteral(" Result = %1 of 9 score points!").arg(current);

    const QString folder = copyAllKinds();
    const QStringList allCaptions{"Capital of France?", "Pick the even numbers", "3 + 4 =", "A pet",
                                  "Is water wet?", "Tell us about your holidays", "No kind"};
    Outcome expectedOutcome{current, 9, passed,
                            {QStringLiteral("Test %1! You scored %2 of 9 points!")
                                 .arg(passed ? "passed" : "failed").arg(current)},
                            expected};
    // Nothing answered, Finish asks first.
    if (answers.count(QLatin1Char('|')) == answers.size())
        expectedOutcome.messages.prepend(unansweredQuestion());
    // Both runs are compared with the same written result and not just with each other, so a
    // change that alters both alike is noticed as well.
    for (const bool builtAtOpen : {false, true}) {
        QStringList captions;
        const Outcome outcome = play(folder, script, builtAtOpen, &captions);
        QCOMPARE(outcome, expectedOutcome);
        // The pages in the file's order: every one when built at open, else those
        // reached, the rest never built.
        QStringList built = allCaptions;
        // furthestPage gives the number of the last page reached, which is also the index of the
        // first caption not built. Five pages reached leave captions 0 to 4 and clear 5 and 6.
        if (!builtAtOpen) {
            for (int i = furthestPage(script); i < built.size(); ++i)
                built[i].clear();
        }
        QCOMPARE(captions, built);
    }
}

void tst_PxTestPlayer::unreachedPagesScoreAsBuiltOnes_data()
{
    QTest::addColumn<QString>("questions"); // three of one kind, worth 1, 2 and 4
    QTest::addColumn<QString>("right");     // the script step that answers one right
    QTest::addColumn<int>("reached");
    QTest::addColumn<bool>("answered");
    const QString answers = QStringLiteral("<Answer number=\"1\">%1</Answer><Answer number=\"2\">%2</Answer>");
    // The scores are 1 << i, that is 1, 2 and 4. Each sum of them is different, so a total tells
    // which questions were counted.
    const auto three = [](const QString &question) {
        QString questions;
        for (int i = 0; i < 3; ++i)
            questions += question.arg(i + 1).arg(1 << i);
        return questions;
    };
    const QList<QStringList> kinds{
        {"single choice", three("<Question number=\"%1\" type=\"0\" score=\"%2\" correctAnswer=\"2\">"
                                "<Text>Capital of France?</Text>" + answers.arg("Berlin", "Paris") + "</Question>"),
         "k2"},
        // The last one passes at 0 points: left untouched it counts once reached.
        {"multiple choice", three("<Question number=\"%1\" type=\"1\" score=\"%2\" passingScore=\"2\">"
                                  "<Text>Even numbers</Text><Answer number=\"1\" score=\"1\">2</Answer>"
                                  "<Answer number=\"2\" score=\"-1\">3</Answer>"
                                  "<Answer number=\"3\" score=\"1\">4</Answer></Question>")
                                .replace(QStringLiteral("score=\"4\" passingScore=\"2\""),
                                         QStringLiteral("score=\"4\" passingScore=\"0\"")),
         "k1 k3"},
        {"number", three("<Question number=\"%1\" type=\"2\" score=\"%2\" correctList=\"7\">"
                         "<Text>3 + 4 =</Text><Answer number=\"1\">7</Answer></Question>"),
         "t:7"},
        {"text", three("<Question number=\"%1\" type=\"3\" score=\"%2\" correctList=\"cat;;dog\">"
                       "<Text>A pet</Text><Answer number=\"1\">cat</Answer></Question>"),
         "t:dog"},
        {"yes or no", three("<Question number=\"%1\" type=\"5\" score=\"%2\" correctAnswer=\"1\">"
                            "<Text>Is water wet?</Text>" + answers.arg("Yes", "No") + "</Question>"),
         "k1"},
        {"essay", three("<Question number=\"%1\" type=\"6\" score=\"%2\"><Text>Holidays</Text>"
                        "<Answer number=\"1\"/></Question>"),
         "t:Sea"},
    };
    // Indexed by the number of pages reached, 0 to 3.
    const QStringList reach{"none", "one", "some", "all"};
    for (const QStringList &kind : kinds) {
        for (int reached = 0; reached <= 3; ++reached) {
            for (const bool answered : {false, true}) {
                // With no page reached there is nothing to answer, so this would repeat the
                // untouched row. That leaves 7 rows for each of the 6 kinds.
                if (answered && reached == 0)
                    continue;
                QTest::newRow(qPrintable(QStringLiteral("%1, %2 reached, %3")
                                             .arg(kind[0], reach[reached], answered ? "answered right" : "untouched")))
                    << kind[1] << kind[2] << reached << answered;
            }
        }
    }
}

// A page never reached is never built; finished with none, one, some or all of
// the pages reached, untouched or answered right, a test scores, passes and
// reports as it does with every page built at open.
void tst_PxTestPlayer::unreachedPagesScoreAsBuiltOnes()
{
    QFETCH(QString, questions);
    QFETCH(QString, right);
    QFETCH(int, reached);
    QFETCH(bool, answered);
    // At 50 % of 7 points 3.5 are needed: the first two questions right give 3 and fail, all three
    // give 7 and pass, so the rows cover both ends.
    const QString folder = writeTest(minimalTest(questions, QStringLiteral("accuracy=\"50\"")));
    QVERIFY(!folder.isEmpty());
    // Two pages of single choice answered right become "n k2 n k2 f".
    QString script;
    for (int i = 0; i < reached; ++i)
        script += answered ? QStringLiteral("n %1 ").arg(right) : QStringLiteral("n ");
    script += QLatin1Char('f');

    QStringList captions;
    const Outcome lazy = play(folder, script, false, &captions);
    // Every question in these rows has a text, so an empty caption can mean nothing but a page not
    // built.
    QCOMPARE(captions.count(QString()), 3 - reached);
    const Outcome eager = play(folder, script, true);
    QCOMPARE(lazy, eager);
    // The maximum covers all three questions, whether the learner saw them or not.
    QCOMPARE(lazy.maximum, 7);
    // Answered right, the pages reached score their points (1, 2 and 4) and no other.
    if (answered)
        QCOMPARE(lazy.current, (1 << reached) - 1);
    // Checked apart from the comparison of the two runs, which would not notice a report that is
    // wrong in both.
    QVERIFY2(lazy.report.endsWith(QStringLiteral(" Result = %1 of 7 score points!").arg(lazy.current)),
             qPrintable(lazy.report));
}

// Plays a script (see playScript) in the player dialog, its pages built at open
// or each when reached; captions, when asked for, gets the caption of each
// question's page built before Finish, empty for a page not built.
Outcome tst_PxTestPlayer::play(const QString &folder, const QString &script, bool builtAtOpen, QStringList *captions)
{
    // Returned as it is when something goes wrong on the way, so its -1 values make the comparison
    // in the caller fail.
    Outcome outcome;
    // A new server for each run, so a report left from the run before cannot be taken for this
    // one.
    PxReportServer server(200);
    setResultHost(server.hostSetting());
    PxTestPlayerDlg3000 dialog;
    dialog.player->setSendTimeout(10000);
    dialog.loadFromFile(folder);
    QStackedWidget *stack = dialog.player->getStackedWidget();
    if (builtAtOpen) {
        for (int i = 1; i < stack->count(); ++i) {
            if (!dialog.player->questionPage(i))
                return outcome;
        }
    }
    MessageCollector messages;
    PxModalDriver driver;
    // A step that finds nothing to press does not stop the dialog. It is noted here and looked at
    // once exec has returned.
    bool played = false;
    driver.onDialog(QStringLiteral("PxTestPlayerDlg3000"), [&](QWidget *) {
        // The last step is cut off and Finish pressed below, because finishing removes the pages
        // whose captions are read in between.
        played = playScript(dialog, script.chopped(1)); // all but Finish
        // Does nothing when no captions are asked for. It looks at the widgets in the stack and
        // does not call questionPage, which would build the missing ones.
        for (int i = 1; captions && i < stack->count(); ++i) {
            auto *page = qobject_cast<PxTestPlayerPageWidget *>(stack->widget(i));
            *captions << (page ? page->captionLabel->text() : QString());
        }
        QTest::mouseClick(dialog.ui->okBtn, Qt::LeftButton);
    });
    // All three have to hold: the dialog ended through Finish, every step was played, and the
    // report arrived.
    if (dialog.exec() != 1 || !played || !server.hasRequest())
        return outcome;
    outcome.current = dialog.getTestCurrentScore();
    outcome.maximum = dialog.getTestMaxScore();
    outcome.passed = dialog.isPassed();
    outcome.messages = messages.messages;
    // Skips the 5 characters of "data=" and decodes the rest.
    outcome.report = QString::fromUtf8(QByteArray::fromPercentEncoding(server.body().mid(5)));
    return outcome;
}

// A right answer is given and the dialog then closed without Finish. exec returns 0 and the answer
// does not turn into a pass.
void tst_PxTestPlayer::closeIsNotPassed()
{
    PxTestPlayerDlg3000 dialog;
    dialog.loadFromFile(copyAllKinds());
    PxModalDriver driver;
    driver.onDialog(QStringLiteral("PxTestPlayerDlg3000"), [&dialog](QWidget *) {
        dialog.ui->nextBtn->click();
        qobject_cast<PxAnswerSingleItem *>(dialog.player->testItem->questions[0]->answers[1])->radioButton->click();
        dialog.ui->closeBtn->click();
    });
    QCOMPARE(dialog.exec(), 0);
    QVERIFY(!dialog.isPassed());
}

// Qt has two keys for this, with codes of their own, so handling one does not cover the other.
void tst_PxTestPlayer::enterNeverFinishes_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Enter of the keypad") << int(Qt::Key_Enter);
}

// Enter goes on as Next does, from the start page to the first question, and on the last
// page does nothing: it never scores a test nobody answered, whatever has the focus.
void tst_PxTestPlayer::enterNeverFinishes()
{
    QFETCH(int, key);
    PxTestPlayerDlg3000 dialog;
    dialog.loadFromFile(writeTest(minimalTest(QStringLiteral("<Question type=\"6\" score=\"1\"/><Question type=\"6\" score=\"1\"/>"))));
    MessageCollector messages;
    PxModalDriver driver;
    QList<int> pages;
    bool open = false;
    driver.onDialog(QStringLiteral("PxTestPlayerDlg3000"), [&](QWidget *) {
        // One press more than there are questions: the pages are 1, 2 and again 2, as the last
        // press has nowhere to go.
        for (int i = 0; i < 3; ++i) {
            pressKey(&dialog, Qt::Key(key));
            pages << dialog.player->getStackedWidget()->currentIndex();
        }
        // On Finish itself, Enter does not press it either.
        dialog.ui->okBtn->setFocus(Qt::TabFocusReason);
        // A button with the focus would be the one likely to react to Enter, so this is the case
        // where a test could be finished by accident.
        pressKey(&dialog, Qt::Key(key));
        // Noted before the close button is pressed, since afterwards the dialog is gone in any
        // case.
        open = dialog.isVisible();
        dialog.ui->closeBtn->click();
    });
    QCOMPARE(dialog.exec(), 0);
    QVERIFY(driver.handled());
    QCOMPARE(pages, (QList<int>{1, 2, 2}));
    QVERIFY(open);
    // Neither a result nor the question about an unanswered test came up, so Finish was never
    // started.
    QCOMPARE(messages.messages, QStringList());
}

void tst_PxTestPlayer::finishUnansweredAsks_data()
{
    QTest::addColumn<bool>("answered");
    QTest::addColumn<QString>("reply"); // the question's button the learner clicks
    QTest::addColumn<bool>("finished");
    QTest::addColumn<QStringList>("messages");
    const QString failed = QStringLiteral("Test failed! You scored 0 of 1 points!");
    // The reply is noBtn on purpose. If the player asked although an answer was given, the test
    // would stay open and the row would fail.
    QTest::newRow("answered: scored at once") << true << "noBtn" << true
                                              << QStringList{"Test passed! You scored 1 of 1 points!"};
    QTest::newRow("nothing answered, finished anyway") << false << "okBtn" << true
                                                       << QStringList{unansweredQuestion(), failed};
    QTest::newRow("nothing answered, back to the test") << false << "noBtn" << false
                                                        << QStringList{unansweredQuestion()};
    // Closing the question without choosing counts as going back, not as consent.
    QTest::newRow("nothing answered, question closed") << false << "closeBtn" << false
                                                       << QStringList{unansweredQuestion()};
}

// Finish with no answer given asks before it scores; a learner who goes back finds the
// test as it was and can still answer.
void tst_PxTestPlayer::finishUnansweredAsks()
{
    QFETCH(bool, answered);
    QFETCH(QString, reply);
    QFETCH(bool, finished);
    QFETCH(QStringList, messages);
    PxTestPlayerDlg3000 dialog;
    dialog.loadFromFile(writeTest(minimalTest(QStringLiteral("<Question type=\"6\" score=\"1\"/>"))));
    MessageCollector collector(reply);
    PxModalDriver driver;
    bool stillOpen = false;
    int page = -1;
    // The click on Finish in here returns only after the question and the result were dealt with;
    // the collector answers them while that click is still being handled.
    driver.onDialog(QStringLiteral("PxTestPlayerDlg3000"), [&](QWidget *) {
        QTest::mouseClick(dialog.ui->nextBtn, Qt::LeftButton);
        auto *shown = qobject_cast<PxTestPlayerPageWidget *>(dialog.player->getStackedWidget()->currentWidget());
        if (answered)
            QTest::keyClicks(shown->responseEdit, QStringLiteral("Sun"));
        QTest::mouseClick(dialog.ui->okBtn, Qt::LeftButton);
        // Tells whether Finish ended the test, read before anything else can close the dialog.
        stillOpen = dialog.isVisible();
        page = dialog.player->getStackedWidget()->currentIndex();
        // After going back the dialog is still running, and exec would not return without this.
        if (stillOpen)
            dialog.ui->closeBtn->click();
    });
    QCOMPARE(dialog.exec(), finished ? 1 : 0);
    QVERIFY(driver.handled());
    QCOMPARE(collector.messages, messages);
    QCOMPARE(stillOpen, !finished);
    // The learner is back on the question left, not on the start page.
    if (!finished)
        QCOMPARE(page, 1);
}

void tst_PxTestPlayer::questionAsLegibleAsAnswers_data()
{
    QTest::addColumn<qreal>("points"); // of the program's font, 0 for the platform's own
    QTest::newRow("the platform's font") << qreal(0);
    QTest::newRow("a large font") << qreal(16);
}

// A plain question text is drawn at least as large as its answers, however the screen
// scales it (the offscreen screen, 800 x 600, scales it down).
void tst_PxTestPlayer::questionAsLegibleAsAnswers()
{
    QFETCH(qreal, points);
    // Kept so that it can be put back: the font belongs to the whole program, and later tests
    // measure with it.
    const QFont before = QApplication::font();
    if (points > 0) {
        QFont large = before;
        large.setPointSizeF(points);
        QApplication::setFont(large);
    }
    const QString folder = writeTest(minimalTest(QStringLiteral(
        "<Question number=\"1\" type=\"0\" correctAnswer=\"1\"><Text>Capital of France?</Text>"
        "<Answer number=\"1\">Paris</Answer><Answer number=\"2\">Berlin</Answer></Question>")));
    int question = 0;
    int answer = 0;
    {
        // In a block of its own, so that the dialog is gone before the font changes back. The two
        // sizes are carried out of it.
        PxTestPlayerDlg3000 dialog;
        dialog.loadFromFile(folder);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTest::mouseClick(dialog.ui->nextBtn, Qt::LeftButton);
        auto *page = qobject_cast<PxTestPlayerPageWidget *>(dialog.player->getStackedWidget()->currentWidget());
        QVERIFY(page);
        auto *paris = qobject_cast<PxAnswerSingleItem *>(answerOnPage(page, 1));
        QVERIFY(paris && paris->textLabel->isVisible());
        // QFontInfo gives the size really used, in pixels, so a font set in points can be compared
        // with one set in pixels.
        question = QFontInfo(page->captionLabel->font()).pixelSize();
        answer = QFontInfo(paris->textLabel->font()).pixelSize();
        dialog.ui->closeBtn->click();
    }
    // Before the check, because QVERIFY2 leaves the function when it fails.
    QApplication::setFont(before);
    QVERIFY2(question >= answer, qPrintable(QStringLiteral("the question at %1 px, its answers at %2 px").arg(question).arg(answer)));
}

// A question of one word longer than the page is wide breaks within the page: none of it
// runs past the page's edges, and the page does not scroll sideways.
void tst_PxTestPlayer::longWordStaysOnThePage()
{
    // 6 times 45 letters are 270 in a row, without a blank or hyphen at which a line would
    // normally break.
    const QString word = QStringLiteral("Pneumonoultramicroscopicsilicovolcanoconiosis").repeated(6);
    const QString folder = writeTest(minimalTest(
        QStringLiteral("<Question number=\"1\" type=\"0\" correctAnswer=\"1\"><Text>%1</Text>"
                       "<Answer number=\"1\">Yes</Answer><Answer number=\"2\">No</Answer></Question>").arg(word)));
    PxTestPlayerDlg3000 dialog;
    dialog.loadFromFile(folder);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTest::mouseClick(dialog.ui->nextBtn, Qt::LeftButton);
    auto *page = qobject_cast<PxTestPlayerPageWidget *>(dialog.player->getStackedWidget()->currentWidget());
    QVERIFY(page);
    QCoreApplication::processEvents();
    // The text itself must be untouched: breaking it is a matter of drawing, not of putting blanks
    // into it.
    QCOMPARE(page->captionLabel->text(), word);
    QVERIFY2(page->contentWidget->width() <= page->viewport()->width(),
             qPrintable(QStringLiteral("%1 > %2").arg(page->contentWidget->width()).arg(page->viewport()->width())));
    // In the coordinates of what the page shows, so a caption pushed out to the left would give a
    // negative number.
    const int left = page->captionLabel->mapTo(page->viewport(), QPoint()).x();
    QVERIFY2(left >= 0 && left + page->captionLabel->width() <= page->viewport()->width(),
             qPrintable(QStringLiteral("caption at %1..%2 of %3").arg(left).arg(left + page->captionLabel->width())
                            .arg(page->viewport()->width())));
    // Drawn on more than one line: the word broke.
    const QVector<bool> rows = inkedRows(page->captionLabel->grab().toImage());
    // Counts the steps from a blank row to an inked one, each the top of a line. Tall letters next
    // to it fill the gap under the dot of an i, so a line is counted once.
    int lines = 0;
    for (int y = 1; y < rows.size(); ++y)
        lines += rows[y] && !rows[y - 1] ? 1 : 0;
    QVERIFY2(lines >= 2, qPrintable(QString::number(lines)));
    dialog.ui->closeBtn->click();
}

void tst_PxTestPlayer::pastedMarkupIsPlainText_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("html");
    // Given with plain text beside it on the clipboard below. If the field took the markup, the
    // tables would show up as frames in its document.
    const QString deep = QStringLiteral("<table><tr><td>").repeated(20) + QStringLiteral("inner")
                         + QStringLiteral("</td></tr></table>").repeated(20);
    const QString padded = QStringLiteral("<table cellpadding=\"40000000\"><tr><td>inner</td></tr></table>");
    // The text question and the essay, two kinds answered by typing into the response field.
    for (const int type : {3, 6}) {
        const QString kind = type == 3 ? QStringLiteral("text") : QStringLiteral("essay");
        QTest::newRow(qPrintable(kind + QStringLiteral(", tables 20 deep"))) << type << deep;
        QTest::newRow(qPrintable(kind + QStringLiteral(", a huge cell padding"))) << type << padded;
    }
}

// The response field keeps plain text: a clipboard of markup (a page's tables) pasted into
// it goes in as its characters, never as tables Qt would lay out for seconds or for ever.
void tst_PxTestPlayer::pastedMarkupIsPlainText()
{
    QFETCH(int, type);
    QFETCH(QString, html);
    PxTestPlayerDlg3000 dialog;
    dialog.loadFromFile(writeTest(minimalTest(
        QStringLiteral("<Question number=\"1\" type=\"%1\" correctList=\"inner\"><Text>Q</Text>"
                       "<Answer number=\"1\">inner</Answer></Question>").arg(type))));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTest::mouseClick(dialog.ui->nextBtn, Qt::LeftButton);
    auto *page = qobject_cast<PxTestPlayerPageWidget *>(dialog.player->getStackedWidget()->currentWidget());
    QVERIFY(page && page->responseEdit->isVisible());
    // Not deleted here: the clipboard takes over the object with setMimeData.
    auto *mime = new QMimeData;
    // Both forms are offered, as a browser does. A field that accepts rich text prefers the
    // markup, so the plain "inner" in the field shows that it was passed over.
    mime->setHtml(html);
    mime->setText(QStringLiteral("inner"));
    QApplication::clipboard()->setMimeData(mime);
    // The click gives the field the focus before the keys for pasting are sent.
    QTest::mouseClick(page->responseEdit->viewport(), Qt::LeftButton);
    QTest::keyClick(page->responseEdit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(page->responseEdit->toPlainText(), QStringLiteral("inner"));
    // In a Qt text document a table is a frame. No child frames means that no table came in, which
    // the plain text alone would not show.
    QVERIFY(page->responseEdit->document()->rootFrame()->childFrames().isEmpty());
    // The pasted text has reached the question, not just the field, so it will be scored like a
    // typed one.
    QCOMPARE(dialog.player->testItem->questions.at(0)->userResponse, QStringLiteral("inner"));
    dialog.ui->closeBtn->click();
}

// The address of a link in a formatted text shows the moment the pointer is over the link,
// as written, markup and all; off the link it goes.
void tst_PxTestPlayer::linkShowsItsAddress()
{
    // Holds a tag and an "&", which a tool tip that reads markup would swallow or change.
    const QString address = QStringLiteral("http://example.org/<b>x</b>?a=1&b=2");
    const QString markup = QStringLiteral("<p><a href=\"%1\">LINKLINKLINK</a> and more words after it</p>")
                               .arg(address.toHtmlEscaped());
    const QString folder = writeTest(QString::fromUtf8(PxMarkupTestFile::testXml(markup, true)));
    QVERIFY(!folder.isEmpty());
    PxTestPlayerDlg3000 dialog;
    dialog.loadFromFile(folder);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTest::mouseClick(dialog.ui->nextBtn, Qt::LeftButton);
    auto *page = qobject_cast<PxTestPlayerPageWidget *>(dialog.player->getStackedWidget()->currentWidget());
    QVERIFY(page);
    auto *caption = qobject_cast<PxTestTextLabel *>(page->captionLabel);
    QVERIFY(caption && caption->isFormatted());
    QCoreApplication::processEvents();
    // Where the link is drawn: the caption's first line, across its inked columns.
    QPoint onLink;
    // Goes through the columns from the left and every second row within them, and stops at the
    // first point where the label knows of a link. The + 2 moves the pointer off the very edge of
    // it.
    for (int x = 0; x < caption->width() && onLink.isNull(); ++x) {
        for (int y = 0; y < caption->height() && onLink.isNull(); y += 2) {
            if (!caption->linkAt(QPoint(x, y)).isEmpty())
                onLink = QPoint(x + 2, y);
        }
    }
    QVERIFY2(!onLink.isNull(), "no link drawn in the question");
    // A tip left from something else must not be taken for the one expected here.
    QToolTip::hideText();
    hover(caption, onLink);
    // The tip is compared in the form asWritten gives the address, since the address as it stands
    // could be read as markup.
    QCOMPARE(QToolTip::isVisible() ? QToolTip::text() : QString(), PxPlainText::asWritten(address));
    // The bottom right corner lies after the end of the text, where there is no link.
    hover(caption, QPoint(caption->width() - 1, caption->height() - 1));
    // Qt takes a tool tip away after a short delay, so the check is tried again until it is gone.
    QTRY_VERIFY(!QToolTip::isVisible());
    dialog.ui->closeBtn->click();
}

void tst_PxTestPlayer::pageButtons()
{
    PxTestPlayerDlg3000 dialog;
    dialog.loadFromFile(writeTest(minimalTest(QStringLiteral("<Question type=\"6\"/><Question type=\"6\"/><Question type=\"6\"/>"))));
    QVERIFY(dialog.ui->prevBtn->isHidden());
    // Called twice to show that hiding a button already hidden changes nothing.
    dialog.setPrevHide();
    dialog.setPrevHide();
    QVERIFY(dialog.ui->prevBtn->isHidden());
    dialog.show();
    QVERIFY(dialog.ui->nextBtn->isVisible());
    QVERIFY(dialog.ui->okBtn->isVisible());
    // Expected after the first, second and third press of Next. Previous shows as soon as the
    // start page is left, and Next goes on the last page.
    const QList<bool> prevShown{true, true, true};
    const QList<bool> nextShown{true, true, false};
    for (int i = 0; i < 3; ++i) {
        dialog.ui->nextBtn->click();
        QCOMPARE(!dialog.ui->prevBtn->isHidden(), prevShown[i]);
        QCOMPARE(!dialog.ui->nextBtn->isHidden(), nextShown[i]);
        // The bar counts questions and leaves the start page out, so on the first question it
        // stands at 1 of 3.
        QCOMPARE(dialog.ui->progressBar->maximum(), 3);
        QCOMPARE(dialog.ui->progressBar->value(), i + 1);
    }
    // Three steps back from the third question end on the start page, where Previous has to
    // disappear and Next to be there again.
    dialog.ui->prevBtn->click();
    dialog.ui->prevBtn->click();
    dialog.ui->prevBtn->click();
    QVERIFY(dialog.ui->prevBtn->isHidden());
    QVERIFY(!dialog.ui->nextBtn->isHidden());
    dialog.hide();
}

void tst_PxTestPlayer::longAnswersFitTheScreen_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("answer");
    // As long as the editor lets a teacher type one (120 characters).
    QTest::newRow("en") << "en"
                        << "Because the cells at the tip of a growing root keep on dividing by mitosis, they divide by "
                           "fission into two alike cells.";
    QTest::newRow("ru") << "ru"
                        << "Потому что клетки на кончике растущего корня постоянно делятся митозом и потому делятся "
                           "надвое на две одинаковые клетки.";
}

// On the screen the player is made for, the longest answers are read whole on every
// page, the answers' boxes and the window's buttons keep clear of its edges and of its
// rounded corners.
void tst_PxTestPlayer::longAnswersFitTheScreen()
{
    QFETCH(QString, language);
    QFETCH(QString, answer);
    // Guards the rows themselves: a sentence changed to another length would no longer stand for
    // the longest answer.
    QCOMPARE(answer.size(), 120);
    // The offscreen platform's 800 x 600 screen is not one the window is made for.
    PX_REQUIRE_SCREEN_RUN(QStringLiteral("The longest answers' room"));
    PxTestLanguages languages;
    // English is the language of the source texts and needs nothing loaded.
    if (language != QLatin1String("en"))
        QVERIFY2(languages.use(language), qPrintable(languages.failure()));
    const QString folder = writeTest(QString::fromUtf8(PxMarkupTestFile::testXml(answer)));
    QVERIFY(!folder.isEmpty());
    PxTestPlayerDlg3000 dialog;
    dialog.loadFromFile(folder);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // An empty mask means that the window has none and is a full rectangle. Used as it is, it
    // would make every button seem cut off.
    const QRegion shape = dialog.mask().isEmpty() ? QRegion(dialog.rect()) : dialog.mask();
    const int air = 8;
    // The start page and the three questions that PxMarkupTestFile writes.
    for (int page = 0; page < 4; ++page) {
        if (page > 0)
            dialog.ui->nextBtn->click();
        // The new page has to be laid out before it is photographed and measured.
        QCoreApplication::processEvents();
        pxSaveScreenshot(&dialog, QStringLiteral("player-long-answers-%1-%2").arg(language).arg(page));
        const QStringList cut = pxClippedTexts(&dialog);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
        // This takes in the radio buttons and check boxes of the answers as well as the window's
        // own buttons. Those on other pages are skipped below, as they are not visible.
        for (QAbstractButton *button : dialog.findChildren<QAbstractButton *>()) {
            if (!button->isVisibleTo(&dialog))
                continue;
            const QRect place(button->mapTo(&dialog, QPoint(0, 0)), button->size());
            const QString name = button->objectName().isEmpty() ? QString::fromLatin1(button->metaObject()->className())
                                                                : button->objectName();
            // What remains of the button after taking away the window's shape is the part that
            // would be cut. It has to be nothing.
            QVERIFY2((QRegion(place) - shape).isEmpty(), qPrintable(name + QStringLiteral(" is cut by the window's corner")));
            // QRect::right is the last column inside the button. In a window 100 wide it may be 91
            // at most, which leaves the columns 92 to 99, 8 pixels, as on the left.
            QVERIFY2(place.left() >= air && place.right() < dialog.width() - air,
                     qPrintable(QStringLiteral("%1 at %2..%3 of %4").arg(name).arg(place.left()).arg(place.right()).arg(dialog.width())));
        }
    }
    dialog.ui->closeBtn->click();
}

void tst_PxTestPlayer::pagesKeepTheirLayout_data()
{
    PxTestLanguages::addLanguageThemeRows();
}

// Where a box stands on a page: its room from the page's left and right edges.
static QString sides(QWidget *box, QScrollArea *page, int *left, int *right)
{
    // Measures against the viewport, the part of the page that is seen. In a view of 800 a box 760
    // wide that starts at 20 has 800 - (20 + 760) = 20 on the right. The numbers go out through
    // the pointers, the text is for the failure message.
    QWidget *view = page->viewport();
    *left = box->mapTo(view, QPoint()).x();
    *right = view->width() - (*left + box->width());
    return QStringLiteral("%1 at %2 px from the left, %3 px from the right of %4")
        .arg(QString::fromLatin1(box->metaObject()->className())).arg(*left).arg(*right).arg(view->width());
}

// On the screen the player is made for, in each language and colour theme: Finish stands
// in one place on every page, whichever of Previous and Next are shown beside it; the
// response field of a number, text or essay question and the answers of a choice keep as
// much room from the page's right edge as from its left; and the window checks of a
// session find nothing on any page.
void tst_PxTestPlayer::pagesKeepTheirLayout()
{
    QFETCH(QString, language);
    QFETCH(QString, theme);
    PX_REQUIRE_SCREEN_RUN(QStringLiteral("The player's pages' layout"));
    PxTestLanguages languages;
    if (language != QLatin1String("en"))
        QVERIFY2(languages.use(language), qPrintable(languages.failure()));
    const QString sheet = PxTestLanguages::themeSheet(theme);
    QVERIFY2(!sheet.isEmpty(), qPrintable(theme));
    // The three typed kinds and a choice, so that the response field and the answers are both
    // measured.
    const QString folder = writeTest(minimalTest(QStringLiteral(
        "<Question number=\"1\" type=\"2\" correctList=\"7\"><Text>3 + 4 =</Text><Answer number=\"1\">7</Answer></Question>"
        "<Question number=\"2\" type=\"3\" correctList=\"cat\"><Text>A pet</Text><Answer number=\"1\">cat</Answer></Question>"
        "<Question number=\"3\" type=\"6\"><Text>Tell us about your holidays</Text><Answer number=\"1\"/></Question>"
        "<Question number=\"4\" type=\"0\" correctAnswer=\"1\"><Text>Capital of France?</Text>"
        "<Answer number=\"1\">Paris</Answer><Answer number=\"2\">Berlin</Answer></Question>")));
    QVERIFY(!folder.isEmpty());
    PxTestPlayerDlg3000 dialog;
    // Set before the test is loaded and shown, so that the sizes measured are those with the
    // theme.
    dialog.setStyleSheet(sheet);
    dialog.loadFromFile(folder);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    PxSessionRecorder look(QStringLiteral("player-%1-%2").arg(language, theme));
    QStackedWidget *stack = dialog.player->getStackedWidget();
    // Where Finish stands on each page, the start page included, compared once all have been seen.
    QList<int> finishAt;
    QStringList lopsided;
    for (int page = 0; page < stack->count(); ++page) {
        if (page > 0)
            QTest::mouseClick(dialog.ui->nextBtn, Qt::LeftButton);
        // Makes sure that the click really moved on; otherwise the same page would be measured
        // twice and the last one not at all.
        QCOMPARE(stack->currentIndex(), page);
        look.look(&dialog, QStringLiteral("page-%1").arg(page));
        // Measured within the window and not within its parent, because the row of buttons might
        // itself move.
        finishAt << dialog.ui->okBtn->mapTo(&dialog, QPoint()).x();
        auto *shown = qobject_cast<PxTestPlayerPageWidget *>(stack->currentWidget());
        // The start page has no answers to measure, but its place of Finish has been noted above.
        if (!shown)
            continue;
        QList<QWidget *> boxes;
        for (int i = 0; i < shown->answersLayout->count(); ++i) {
            // An item of a layout need not hold a widget; for a spacer this is null. The response
            // field of a choice is hidden and drops out as well.
            QWidget *box = shown->answersLayout->itemAt(i)->widget();
            if (box && box->isVisible())
                boxes << box;
        }
        // Without boxes the loop below would check nothing and the page would pass unseen.
        QVERIFY2(!boxes.isEmpty(), "a page without a box to answer in");
        for (QWidget *box : qAsConst(boxes)) {
            int left = 0;
            int right = 0;
            const QString where = sides(box, shown, &left, &right);
            // At least 8 pixels on either side and no more than 2 between them: 20 and 22 are
            // fine, 20 and 23 are not.
            if (left < 8 || right < 8 || qAbs(left - right) > 2)
                lopsided << QStringLiteral("page %1: %2").arg(page).arg(where);
        }
    }
    // The start page and four questions.
    QCOMPARE(finishAt.size(), 5);
    // Faults are gathered and not reported one by one, so a single run shows all that is wrong in
    // this language and theme.
    QStringList faults = look.failures();
    // True when some page has Finish at another place than the first one. All the places are then
    // listed, which shows on which page it jumps.
    if (finishAt.count(finishAt.first()) != finishAt.size()) {
        QStringList places;
        for (const int x : qAsConst(finishAt))
            places << QString::number(x);
        faults << QStringLiteral("Finish stands at x = %1 from page to page").arg(places.join(QStringLiteral(", ")));
    }
    faults << lopsided;
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    dialog.ui->closeBtn->click();
}

// Makes the QApplication and runs the slots. The moc output included after it belongs to the
// Q_OBJECT class above, which no header declares.
QTEST_MAIN(tst_PxTestPlayer)
#include "tst_pxtestplayer.moc"
