#include "pxtestplayerwidget3000.h"

#include <QCoreApplication>
#include <QDebug>
#include <QGraphicsView>
#include <QLabel>
#include <QStackedWidget>
#include "pxabstractanswer.h"
#include "pxabstractquestion.h"
#include "pxembeddedobjectholder.h"
#include "pxembeddedobjectpreview.h"
#include "pxprogressdlg.h"
#include "pxquestiondlg.h"
#include "pxscoresum.h"
#include "pxtestfilereader.h"
#include "pxtestitem.h"
#include "pxtestplayerpagewidget.h"
#include "pxtestplayerpendingpage.h"
#include "pxtestresultsender.h"
#include "pxtestscreen.h"
#include "pxtestsettings.h"
#include "pxtextshadow.h"
#include "ui_pxtestplayerwidget3000.h"
#include "pxtesttoolslogging.h"

namespace {

// Number of the checked answer, the last one in list order; empty when none is.
QString checkedNumber(const PxAbstractQuestion *question)
{
    // Each checked answer overwrites the one before: with answers 1 and 3 checked the result is
    // "3".
    QString text;
    for (const PxAbstractAnswer *answer : question->answers) {
        if (answer && answer->checked)
            text = QString::number(answer->number);
    }
    return text;
}

QString checkedNumbers(const PxAbstractQuestion *question)
{
    // The separator follows every number, the last one included: answers 1 and 3 give "1, 3, ".
    QString text;
    for (const PxAbstractAnswer *answer : question->answers) {
        if (answer && answer->checked)
            text += QString::number(answer->number) + QStringLiteral(", ");
    }
    return text;
}

// The report part of one question; empty for a kind the report does not know
// (a question read without a kind keeps the base's type 0 but is no selection).
QString reportPart(const PxAbstractQuestion *question)
{
    if (!question->canBeCorrect())
        return QString();
    QString kind;
    QString answer;
    switch (question->type) {
    case 0: kind = QStringLiteral(" (SingleQuestion)"); answer = checkedNumber(question); break;
    case 1: kind = QStringLiteral(" (MultyQuestion)"); answer = checkedNumbers(question); break;
    case 2: kind = QStringLiteral(" (NumberQuestion)"); answer = question->userResponse; break;
    case 3: kind = QStringLiteral(" (TextQuestion)"); answer = question->userResponse; break;
    case 5: kind = QStringLiteral(" (YesNoQuestion)"); answer = checkedNumber(question); break;
    case 6: kind = QStringLiteral(" (EssayQuestion)"); answer = question->userResponse; break;
    default: return QString();
    }
    // A second question of type 1 with answers 1 and 3 checked reads "question №2 (MultyQuestion)
    // = 1, 3, ; ".
    return QStringLiteral("question \u2116") + QString::number(question->number) + kind
        + QStringLiteral(" = ") + answer + QStringLiteral("; ");
}

} // namespace

PxTestPlayerWidget3000::PxTestPlayerWidget3000(QWidget *parent)
    : QWidget(parent)
    , testItem(nullptr)
    , ui(new Ui_PxTestPlayerWidget3000)
    , resolutionCoefficient(0)
    , dpiCoefficient(0)
{
    ui->setupUi(this);
    // The test's name is shown as typed; its description is formatted when marked so.
    ui->testNameLabel->setTextFormat(Qt::PlainText);
    PxTextShadow::add(ui->descriptionLabel);
    PxTextShadow::add(ui->rulesLabel);
    // Connected after setupUi(), so page changes made while the form is being built do not reach
    // the handler.
    connect(ui->stackedWidget, &QStackedWidget::currentChanged, this, &PxTestPlayerWidget3000::onPageChanged);
    resolutionCoefficient = calculateResolutionCoefficient();
    dpiCoefficient = calculateDpiCoefficient();
}

PxTestPlayerWidget3000::~PxTestPlayerWidget3000()
{
    // releaseTest() removes pages and so changes the current one; without this, pageChanged would
    // still go out from a player being destroyed.
    disconnect(ui->stackedWidget, nullptr, this, nullptr);
    releaseTest();
    delete ui;
}

void PxTestPlayerWidget3000::releaseTest()
{
    if (!testItem)
        return;
    // The pages go first, while the question lists still exist: deletePages() needs them to fetch
    // the answers back from the pages.
    deletePages();
    delete testItem; // its questions and their answers are its children
    testItem = nullptr;
}

void PxTestPlayerWidget3000::setName(QString text)
{
    ui->testNameLabel->setText(text);
}

void PxTestPlayerWidget3000::setDescription(QString text)
{
    ui->descriptionLabel->showText(text, false);
}

void PxTestPlayerWidget3000::setFormattedDescription(const QString &text)
{
    ui->descriptionLabel->showText(text, true);
}

void PxTestPlayerWidget3000::setRules(QString)
{
}

QStackedWidget *PxTestPlayerWidget3000::getStackedWidget() const
{
    return ui->stackedWidget;
}

void PxTestPlayerWidget3000::loadTest(QString folder)
{
    releaseTest();
    // Kept beyond this call because question pages are built later and need the folder for their
    // pictures.
    m_testFolder = folder;
    ui->descriptionLabel->setPictureFolder(folder);
    testItem = new PxTestItem(nullptr);
    PxTestFileReader reader(this, testItem);
    // The test item stays set whatever the outcome, holding what the reader put into it. Read and
    // NoTest bring up no message.
    const PxTestFileReader::Outcome outcome = reader.read(folder);
    if (outcome == PxTestFileReader::Refused)
        showMessage(reader.refusal().message());
    else if (outcome == PxTestFileReader::UnknownObject)
        showMessage(tr("Unknown object!"));
    else if (outcome == PxTestFileReader::NotATest)
        showMessage(tr("Object is not a test!"));
}

void PxTestPlayerWidget3000::showMessage(const QString &text)
{
    PxQuestionDlg dialog(this);
    dialog.setMessage(text);
    dialog.exec();
}

PxTestPlayerPageWidget *PxTestPlayerWidget3000::questionPage(int index)
{
    QStackedWidget *stack = ui->stackedWidget;
    auto *pending = qobject_cast<PxTestPlayerPendingPage *>(stack->widget(index));
    if (!pending || index == 0)
        return qobject_cast<PxTestPlayerPageWidget *>(stack->widget(index));
    PxTestPlayerPageWidget *page = pending->buildPage();
    page->setPictureFolder(m_testFolder);
    // Inserted before its stand-in, which then goes: the pages keep their indexes.
    // When the stand-in is the current page the new page becomes current in its
    // place, the learner having reached one page.
    const bool current = stack->currentIndex() == index;
    m_placingPage = true;
    stack->insertWidget(index, page);
    if (current)
        stack->setCurrentIndex(index);
    stack->removeWidget(pending);
    m_placingPage = false;
    // removeWidget() takes a widget out of the stack without deleting it.
    delete pending;
    return page;
}

void PxTestPlayerWidget3000::turnTo(int index)
{
    QStackedWidget *stack = ui->stackedWidget;
    if (index < 0 || index >= stack->count())
        return;
    // Built before the turn, so the stack goes straight to the finished page and pageChanged is
    // emitted once.
    questionPage(index);
    stack->setCurrentIndex(index);
}

void PxTestPlayerWidget3000::nextQuestion()
{
    if (!testItem)
        return;
    QStackedWidget *stack = ui->stackedWidget;
    turnTo(stack->currentIndex() + 1);
    // The start page shifts the numbering by one: page 3 shows the question at position 2. On the
    // last page turnTo() does nothing, and that page's question is marked again.
    const int position = stack->currentIndex() - 1;
    if (position >= 0 && position < testItem->questions.size() && testItem->questions.at(position))
        testItem->questions.at(position)->visited = true;
}

void PxTestPlayerWidget3000::prevQuestion()
{
    turnTo(ui->stackedWidget->currentIndex() - 1);
}

void PxTestPlayerWidget3000::deletePages()
{
    // Answers placed on a page go back to their question first, so the question's
    // list never points at a widget deleted with its page. A widget moving to
    // another window walks every widget of the window it leaves, so the answers
    // move inside the player's window and the test leaves it once.
    if (testItem) {
        testItem->setParent(this);
        for (PxAbstractQuestion *question : qAsConst(testItem->questions)) {
            for (PxAbstractAnswer *answer : qAsConst(question->answers)) {
                // An answer whose parent is its question was never placed on a page and needs no
                // move.
                if (answer && answer->parentWidget() != question) {
                    answer->hide();
                    answer->setParent(question);
                }
            }
        }
        // The test is without a parent again after this, so releaseTest() has to delete it
        // explicitly.
        testItem->setParent(nullptr);
    }
    QStackedWidget *stack = ui->stackedWidget;
    m_removingPages = true;
    // Goes from the end down to the start page, which belongs to the form and stays.
    while (stack->count() > 1) {
        QWidget *page = stack->widget(stack->count() - 1);
        stack->removeWidget(page);
        delete page;
    }
    m_removingPages = false;
    ui->descriptionLabel->setText(QStringLiteral("Description"));
    stack->setCurrentIndex(0);
}

QString PxTestPlayerWidget3000::buildReport() const
{
    if (!testItem)
        return QString();
    QString report = QStringLiteral("Test name=") + testItem->name + QStringLiteral("; ");
    for (const PxAbstractQuestion *question : qAsConst(testItem->questions)) {
        if (question)
            report += reportPart(question);
    }
    // Reads the stored score, so finishTest() has to set it before asking for the report.
    report += QStringLiteral(" Result = ") + QString::number(testItem->currentScore) + QStringLiteral(" of ")
        + QString::number(testItem->calculateMaxScore()) + QStringLiteral(" score points!");
    return report;
}

bool PxTestPlayerWidget3000::anyAnswerGiven() const
{
    if (!testItem)
        return false;
    for (const PxAbstractQuestion *question : qAsConst(testItem->questions)) {
        if (!question)
            continue;
        // Any typed text or checked answer counts, right or wrong; the dialog uses this to decide
        // whether to ask before finishing.
        if (!question->userResponse.isEmpty())
            return true;
        for (const PxAbstractAnswer *answer : question->answers) {
            if (answer && answer->checked)
                return true;
        }
    }
    return false;
}

void PxTestPlayerWidget3000::finishTest()
{
    if (!testItem)
        return;
    PxScoreSum sum;
    for (PxAbstractQuestion *question : qAsConst(testItem->questions)) {
        if (!question)
            continue;
        // Has to run before correct is read, so that the question is judged on the learner's final
        // answers.
        question->getQuestionResult();
        if (question->correct && question->canBeCorrect())
            sum.add(question->score);
    }
    testItem->currentScore = sum.value();
    // This call also refreshes maxScore, which the next statement reads. With accuracy 80 and a
    // maximum of 10 the bar is 8.0: a score of 8 passes, 7 fails. With a maximum of 0 the bar
    // would be 0 and a score of 0 would reach it, hence the extra condition.
    const double passingScore = testItem->calculatePassingScore();
    // A test with nothing to score cannot be passed.
    testItem->setPassed(testItem->maxScore > 0 && double(testItem->currentScore) >= passingScore);
    qCDebug(pxTests) << "Test finished:" << testItem->currentScore << "of" << testItem->maxScore
             << "needed" << passingScore << "result" << testItem->passed;

    showMessage((testItem->passed ? tr("Test passed! You scored %1 of %2 points!")
                                  : tr("Test failed! You scored %1 of %2 points!"))
                    .arg(testItem->currentScore)
                    .arg(testItem->calculateMaxScore()));
    sendResult(buildReport());
    // Comes last because the report reads the answers. The test item survives, and the dialog
    // takes the verdict and scores from it afterwards.
    deletePages();
}

bool PxTestPlayerWidget3000::sendResult(QString report)
{
    const QString host = PxTestSettings::resultHost();
    if (host.isEmpty()) {
        // Reporting is optional: without a service the learner is told nothing.
        qCDebug(pxTests) << "No result service is set up; the test result is not sent.";
        return false;
    }
    bool cancelled = false;
    auto *progress = new PxProgressDlg(&cancelled, this);
    progress->disableButtons(true);
    progress->setMessage(tr("Sending result..."));
    progress->setModal(true);
    progress->show();

    PxTestResultSender sender;
    const PxTestResultSender::Status status = sender.post(host, report, m_sendTimeout);
    // The progress window is modal, so it goes before a failure message can open.
    progress->hide();
    delete progress;

    if (status == PxTestResultSender::Sent)
        return true;
    showMessage(tr("The result was not sent. %1").arg(sender.errorText()));
    return false;
}

void PxTestPlayerWidget3000::addObjectToQuestion(QString, PxAbstractQuestion *question, PxTestPlayerPageWidget *page)
{
    if (!question || !page)
        return;
    // The preview lives with the page: it goes when the page goes.
    auto *holder = page->findChild<PxEmbeddedObjectHolder *>(QString(), Qt::FindDirectChildrenOnly);
    // A page has one holder, found again on later calls, so that replace() receives the preview
    // set before.
    if (!holder)
        holder = new PxEmbeddedObjectHolder(page);
    // picturePath is cleared when replace() returns true, leaving the object in the picture's
    // place; otherwise it keeps its value.
    if (PxEmbeddedObjectPreview::replace(holder->preview, question->objectPath, page->pictureView,
                                         page->pictureScene, 140, "addObjectToQuestion"))
        question->picturePath.clear();
}

double PxTestPlayerWidget3000::calculateResolutionCoefficient() const
{
    const double ratio = PxTestScreen::plainRatio(this);
    qCDebug(pxTests) << "Player screen factor" << ratio;
    return ratio;
}

double PxTestPlayerWidget3000::calculateDpiCoefficient() const
{
    const double dpi = PxTestScreen::dpiRatio(this);
    // The ratio is relative to 96 DPI: 1.25 is logged as 120.
    qCDebug(pxTests) << "DPI=" << dpi * 96.0;
    return dpi;
}

double PxTestPlayerWidget3000::getResolutioinCoefficient() const
{
    // Measured once in the constructor, so a later change of screen does not show here.
    return resolutionCoefficient;
}

double PxTestPlayerWidget3000::getDpiCoefficient() const
{
    return dpiCoefficient;
}

void PxTestPlayerWidget3000::setSendTimeout(int milliseconds)
{
    // Takes effect with the next sendResult(), which passes it to the sender.
    m_sendTimeout = milliseconds;
}

int PxTestPlayerWidget3000::sendTimeout() const
{
    return m_sendTimeout;
}

void PxTestPlayerWidget3000::onPageChanged()
{
    // questionPage() is in the middle of a swap. If this handler started it, the outer call emits
    // pageChanged once the swap is done.
    if (m_placingPage)
        return;
    // A page made current by any other way than the player's own buttons.
    if (!m_removingPages)
        questionPage(ui->stackedWidget->currentIndex());
    emit pageChanged();
}
