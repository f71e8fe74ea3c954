/*
 * Edits a simple test on three pages, keeping each list widget and the record list behind it in
 * step by row number alone. The question page works on a copy held in currentQuestion, answers are
 * stored in that copy, and the copy reaches test when the question is confirmed. One OK button
 * serves all pages and acts on the page shown, while m_editedQuestion and m_editedAnswer tell
 * whether its result replaces a row or is appended. The file is written when the test page is
 * confirmed, and that closes the dialog if the write succeeds.
 */
#include "pxscenariotestdlg.h"

#include <QToolButton>

#include <QListWidget>
#include <QPair>
#include <QPointer>

#include "pxacceptdlg.h"
#include "pxquestiondlg.h"
#include "pxsimpletestfile.h"
#include "ui_pxscenariotestdlg.h"

namespace {

// Moves row and record one place (step -1 or 1) and keeps the row current.
template<typename T>
void moveRow(QListWidget *list, QList<T> &records, int step)
{
    const int row = list->currentRow();
    const int target = row + step;
    // Both ends are checked against the widget and the records, so neither list moves without the
    // other. With three rows, row 2 and step 1 give target 3, which is count(), and nothing
    // happens. With no current row, row is -1 and step 1 would give the valid target 0, so row
    // needs its own check.
    if (row < 0 || target < 0 || target >= list->count() || target >= records.size())
        return;
    records.move(row, target);
    // takeItem() hands the item over and insertItem() gives it back to the list. Target needs no
    // correction after the removal: moving B in A B C from 1 to 2 leaves A C, and inserting at 2
    // gives A C B, the same order as records.move(1, 2).
    QListWidgetItem *item = list->takeItem(row);
    list->insertItem(target, item);
    // Taking the item out changes the current row, so it is set again; repeated presses then carry
    // the same item further.
    list->setCurrentRow(target);
}

// Removes the current row and the record at the same position.
template<typename T>
void deleteRow(QListWidget *list, QList<T> &records)
{
    const int row = list->currentRow();
    if (row < 0)
        return;
    // The list no longer owns a taken item, so it is deleted here. The record is removed by the
    // row read beforehand, since the current row may be another one by now.
    delete list->takeItem(row);
    if (row < records.size())
        records.removeAt(row);
}

// Replaces the record and the row at index, or appends both when index is -1.
template<typename T>
void storeRow(QListWidget *list, QList<T> &records, int index, const T &record)
{
    // An index outside either list is treated like -1, so a replacement touches both lists or
    // neither.
    if (index >= 0 && index < records.size() && index < list->count()) {
        records[index] = record;
        list->item(index)->setText(record.text);
    } else {
        records.append(record);
        list->addItem(record.text);
    }
}

// The form places its widgets by absolute geometry; scaling the tree resizes
// them but puts each at its parent's origin. Positions of widgets without a
// parent layout are taken before and set back, scaled, afterwards.
QList<QPair<QPointer<QWidget>, QPoint>> freePositions(QWidget *root)
{
    QList<QPair<QPointer<QWidget>, QPoint>> positions;
    const QList<QWidget *> widgets = root->findChildren<QWidget *>();
    for (QWidget *widget : widgets) {
        // A parent with a layout places its children itself, so only children of parents without
        // one are recorded. The QPointer turns null if a widget is deleted before its position is
        // set back.
        if (widget->parentWidget() && !widget->parentWidget()->layout())
            positions.append(qMakePair(QPointer<QWidget>(widget), widget->pos()));
    }
    return positions;
}

void restorePositions(const QList<QPair<QPointer<QWidget>, QPoint>> &positions, double k)
{
    // Each position is relative to the widget's parent, so it is scaled once whatever the nesting
    // depth. With k 1.5, a widget at (10, 21) goes to (15, 31), as int() cuts off the fraction.
    for (const auto &entry : positions) {
        if (entry.first)
            entry.first->move(int(entry.second.x() * k), int(entry.second.y() * k));
    }
}

// A skin without the pictures leaves the buttons their captions, at the buttons' size
// in every language: a caption too long for one is shortened, and its tool tip keeps
// the whole of it.
void elideToolButtonTexts(QWidget *root)
{
    for (QToolButton *button : root->findChildren<QToolButton *>()) {
        // A button that shows only its picture has no visible caption to shorten. One with a
        // picture and a style that also shows text is still measured.
        if (!button->icon().isNull() && button->toolButtonStyle() == Qt::ToolButtonIconOnly)
            continue;
        const QString text = button->text();
        // Six pixels of the width are kept free: a button 40 wide has room for 34, and a caption
        // of exactly 34 stays whole.
        const int room = button->width() - 6;
        if (text.isEmpty() || button->fontMetrics().horizontalAdvance(text) <= room)
            continue;
        // Must come before setText() below, which replaces the full caption. A tool tip that is
        // already there is left alone.
        if (button->toolTip().isEmpty())
            button->setToolTip(text);
        button->setText(button->fontMetrics().elidedText(text, Qt::ElideRight, room));
    }
}

} // namespace

// test stays null until the end of this constructor, and the slots connected here use it without a
// check, so nothing before that point may trigger one that needs it.
PxScenarioTestDlg::PxScenarioTestDlg(QWidget *parent, QString testFileName)
    : PxAbstractDialog(parent)
    , test(nullptr)
    , m_ui(new Ui_PxScenarioTestDlg)
{
    m_ui->setupUi(this);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setCommonIcons(m_ui->closeBtn, m_ui->okBtn, m_ui->cancelBtn);
    setSkinIcon(m_ui->backStepBtn, QStringLiteral("previous.png"), 20);
    // The small buttons of the question and answer lists show pictures, which read the
    // same in every language; their captions stay in their tool tips.
    const std::pair<QToolButton *, const char *> listButtons[] = {
        {m_ui->addQuestBtn, "plus.png"},    {m_ui->delQuestBtn, "minus.png"},   {m_ui->editQuestBtn, "edit.png"},
        {m_ui->upQuestBtn, "up.png"},       {m_ui->downQuestBtn, "down.png"},   {m_ui->addAnswerBtn, "plus.png"},
        {m_ui->delAnswerBtn, "minus.png"},  {m_ui->editAnswerBtn, "edit.png"}, {m_ui->upAnswerBtn, "up.png"},
        {m_ui->downAnswerBtn, "down.png"}};
    for (const auto &button : listButtons)
        setSkinIcon(button.first, QString::fromLatin1(button.second), 20);
    addLabelShadow(m_ui->headerTitle);
    addLabelShadow(m_ui->label);
    addLabelShadow(m_ui->label_2);
    addLabelShadow(m_ui->label_3);
    m_ui->answerList->setFocusPolicy(Qt::NoFocus);
    m_ui->questionList->setFocusPolicy(Qt::NoFocus);
    // onStackChange() shows and hides this button, but runs only when the page changes, so the
    // state for the first page is set here.
    m_ui->backStepBtn->hide();
    m_ui->cancelBtn->hide();
    m_ui->questTypeBox->setFont(QFont(QStringLiteral("Arial"), 8));
    m_ui->correctBox->setFont(QFont(QStringLiteral("Arial"), 8));

    // OK is not connected to accept(), because on the question and answer pages it only confirms
    // that page. The dialog is accepted from onCreateTest().
    connect(m_ui->okBtn, SIGNAL(clicked()), this, SLOT(onClickOk()));
    connectResult(m_ui->cancelBtn, SLOT(reject()));
    connectResult(m_ui->closeBtn, SLOT(reject()));
    setMainButton(m_ui->okBtn);
    connect(m_ui->stackedWidget, SIGNAL(currentChanged(int)), this, SLOT(onStackChange()));
    connect(m_ui->addQuestBtn, SIGNAL(clicked()), this, SLOT(onAddQuestion()));
    connect(m_ui->delQuestBtn, SIGNAL(clicked()), this, SLOT(onDelQuestion()));
    connect(m_ui->addAnswerBtn, SIGNAL(clicked()), this, SLOT(onAddAnswer()));
    connect(m_ui->delAnswerBtn, SIGNAL(clicked()), this, SLOT(onDelAnswer()));
    connect(m_ui->backStepBtn, SIGNAL(clicked()), this, SLOT(onBackClick()));
    connect(m_ui->questionList, SIGNAL(doubleClicked(QModelIndex)), this, SLOT(onEditQuestion()));
    connect(m_ui->answerList, SIGNAL(doubleClicked(QModelIndex)), this, SLOT(onEditAnswer()));
    // This signal also comes when code sets the index, so clearForOne() runs while a question is
    // being loaded or the page cleared, not just on the user's choice.
    connect(m_ui->questTypeBox, SIGNAL(currentIndexChanged(int)), this, SLOT(clearForOne()));
    connect(m_ui->editQuestBtn, SIGNAL(clicked()), this, SLOT(onEditQuestion()));
    connect(m_ui->editAnswerBtn, SIGNAL(clicked()), this, SLOT(onEditAnswer()));
    connect(m_ui->upAnswerBtn, SIGNAL(clicked()), this, SLOT(onUpAnswer()));
    connect(m_ui->downAnswerBtn, SIGNAL(clicked()), this, SLOT(onDownAnswer()));
    connect(m_ui->upQuestBtn, SIGNAL(clicked()), this, SLOT(onUpQuestion()));
    connect(m_ui->downQuestBtn, SIGNAL(clicked()), this, SLOT(onDownQuestion()));
    // The order matters: positions are taken before finishSkin() scales the form and set back
    // after it, and captions are shortened last, when the buttons have their final width.
    const auto positions = freePositions(this);
    finishSkin(m_ui->headerScenTestDlg, m_ui->bodyScenTestDlg, m_ui->footerScenTestDlg, 7, 10);
    restorePositions(positions, getResolutioinCoefficient());
    elideToolButtonTexts(this);

    test = new PxSimpleTest;
    currentQuestion.answers.clear();
    fileName = testFileName;
    previousType = 0;
}

PxScenarioTestDlg::~PxScenarioTestDlg()
{
    // This frees only the form object; the widgets are children of the dialog and go with it. test
    // is a public pointer but belongs to the dialog.
    delete m_ui;
    delete test;
}

void PxScenarioTestDlg::setTitle(QString title)
{
    m_ui->headerTitle->setText(title);
}

bool PxScenarioTestDlg::loadTest(QString sourceFile)
{
    // Read into a local and copied over only on success, so a failed read leaves both *test and
    // the pages alone.
    PxSimpleTest loaded;
    if (!PxSimpleTestFile::read(sourceFile, &loaded))
        return false;
    if (loaded.description.isNull())
        loaded.description = QStringLiteral("");
    *test = loaded;
    m_ui->testNameLine->setText(test->name);
    showPassMark(test->weight);
    m_ui->testDescriptionLine->setPlainText(test->description);
    m_ui->questionList->clear();
    for (const PxSimpleTestQuestion &question : qAsConst(test->questions))
        m_ui->questionList->addItem(question.text);
    clearQuestionPage();
    m_editedQuestion = -1;
    showPage(TestPage);
    setOkCaption(tr("Create test"));
    return true;
}

bool PxScenarioTestDlg::createXmlTest(QString filename)
{
    // why stays empty when the file could not be opened or written, and then the general sentence
    // is shown alone. It is filled when the written XML does not read back as the test.
    QString why;
    if (PxSimpleTestFile::write(*test, filename, &why))
        return true;
    showMessage(why.isEmpty() ? tr("The test could not be written to the file!")
                              : tr("The test could not be written to the file!") + QLatin1Char('\n') + why);
    return false;
}

void PxScenarioTestDlg::showMessage(const QString &text)
{
    PxQuestionDlg dlg(this);
    dlg.setMessage(text);
    dlg.exec();
}

void PxScenarioTestDlg::showPage(int page)
{
    m_ui->stackedWidget->setCurrentIndex(page);
}

void PxScenarioTestDlg::setOkCaption(const QString &text)
{
    m_ui->okBtn->setText(text);
}

void PxScenarioTestDlg::resetCurrentQuestion()
{
    currentQuestion = PxSimpleTestQuestion();
}

void PxScenarioTestDlg::clearQuestionPage()
{
    m_ui->questNameLine->clear();
    m_ui->questTextLine->clear();
    // A changed index runs clearForOne(). Type 0 is not TypedAnswer, so that asks nothing and only
    // brings previousType to 0, even though the answers are still listed at this point.
    m_ui->questTypeBox->setCurrentIndex(0);
    showQuestionWeight(1);
    m_ui->answerList->clear();
}

void PxScenarioTestDlg::clearAnswerPage()
{
    m_ui->answerTextLine->clear();
    m_ui->correctBox->setCurrentIndex(0);
}

void PxScenarioTestDlg::showQuestionWeight(int weight)
{
    QComboBox *box = m_ui->questWeightBox;
    // Drops the entry added for an earlier question, so such entries do not pile up. Weight 3 then
    // selects index 2, while weight 12 is added as a sixth entry at index 5.
    while (box->count() > WeightItems)
        box->removeItem(box->count() - 1);
    if (weight >= 1 && weight <= WeightItems) {
        box->setCurrentIndex(weight - 1);
        return;
    }
    box->addItem(QString::number(weight));
    box->setCurrentIndex(box->count() - 1);
}

void PxScenarioTestDlg::showPassMark(int weight)
{
    QSpinBox *box = m_ui->testWeightLine;
    // A spin box forces its value into its range, so the range is widened first and a loaded mark
    // survives: 150 gives 0 to 150, and -5 gives -5 to 99. It is worked out afresh each time, so a
    // later 50 brings back 0 to 99.
    box->setRange(qMin(0, weight), qMax(99, weight));
    box->setValue(weight);
}

void PxScenarioTestDlg::onStackChange()
{
    switch (m_ui->stackedWidget->currentIndex()) {
    case TestPage:
        setTitle(tr("New test"));
        m_ui->backStepBtn->hide();
        break;
    case QuestionPage:
        setTitle(tr("New question"));
        m_ui->backStepBtn->show();
        break;
    case AnswerPage:
        setTitle(tr("New answer"));
        m_ui->backStepBtn->show();
        break;
    default:
        break;
    }
}

void PxScenarioTestDlg::onClickOk()
{
    // The page shown decides what OK confirms; the test page falls to the default branch.
    switch (m_ui->stackedWidget->currentIndex()) {
    case QuestionPage:
        onCreateQuestion();
        setOkCaption(tr("Create test"));
        break;
    case AnswerPage:
        onCreateAnswer();
        setOkCaption(tr("Save changes"));
        break;
    default:
        onCreateTest();
        break;
    }
}

void PxScenarioTestDlg::onCreateTest()
{
    // Checked before anything is copied, so a refusal leaves test unchanged. The pass mark can be
    // empty when the user has erased the number in the spin box.
    if (m_ui->testNameLine->text().isEmpty() || m_ui->testDescriptionLine->toPlainText().isEmpty()
        || m_ui->testWeightLine->text().isEmpty()) {
        showMessage(tr("Some required fields are empty!"));
        return;
    }
    test->name = m_ui->testNameLine->text();
    test->description = m_ui->testDescriptionLine->toPlainText();
    test->weight = m_ui->testWeightLine->value();
    // After a failed write the dialog stays open with its contents, so the user can try again.
    if (createXmlTest(fileName))
        accept();
}

void PxScenarioTestDlg::onAddQuestion()
{
    setOkCaption(tr("Save changes"));
    m_ui->questionList->clearSelection();
    m_ui->questionList->setCurrentRow(-1);
    // With -1, storeRow() appends. The page's fields are not cleared here, as confirming a
    // question, going back and loading a test each clear them.
    m_editedQuestion = -1;
    showPage(QuestionPage);
    // Going back from the question page leaves currentQuestion filled, answers included, so a new
    // question has to start from a fresh record.
    resetCurrentQuestion();
}

void PxScenarioTestDlg::onEditQuestion()
{
    const int row = m_ui->questionList->currentRow();
    if (row < 0 || row >= test->questions.size()) {
        showMessage(tr("Select a question!"));
        return;
    }
    setOkCaption(tr("Save changes"));
    // Taken as a copy: changes on the question page reach test only through onCreateQuestion(),
    // and going back drops them.
    const PxSimpleTestQuestion question = test->questions.at(row);
    m_editedQuestion = row;
    showPage(QuestionPage);
    // Must be empty before the type is set below. That runs clearForOne(), which would offer to
    // delete the answers if the list still held more than one row and the new type were
    // TypedAnswer. For the same reason currentQuestion and the answer rows are filled after the
    // type.
    m_ui->answerList->clear();
    m_ui->questNameLine->setText(question.name);
    m_ui->questTextLine->setPlainText(question.text);
    showQuestionWeight(question.weight);
    m_ui->questTypeBox->setCurrentIndex(question.type);
    currentQuestion = question;
    for (const PxSimpleTestAnswer &answer : question.answers)
        m_ui->answerList->addItem(answer.text);
}

void PxScenarioTestDlg::onCreateQuestion()
{
    if (m_ui->questNameLine->text().isEmpty() || m_ui->questTextLine->toPlainText().isEmpty()) {
        showMessage(tr("Some required fields are empty!"));
        return;
    }
    showPage(TestPage);
    currentQuestion.name = m_ui->questNameLine->text();
    currentQuestion.text = m_ui->questTextLine->toPlainText();
    // A loaded type the box does not offer stays as it was.
    if (m_ui->questTypeBox->currentIndex() >= 0)
        currentQuestion.type = m_ui->questTypeBox->currentIndex();
    // Read from the text and not the index, so an entry added by showQuestionWeight(), such as 12,
    // comes back as 12.
    currentQuestion.weight = m_ui->questWeightBox->currentText().toInt();
    // The answers are already in currentQuestion, as the answer page and the list buttons changed
    // them there.
    storeRow(m_ui->questionList, test->questions, m_editedQuestion, currentQuestion);
    m_editedQuestion = -1;
    resetCurrentQuestion();
    clearQuestionPage();
}

void PxScenarioTestDlg::onAddAnswer()
{
    setOkCaption(tr("Save changes"));
    m_ui->answerList->clearSelection();
    m_ui->answerList->setCurrentRow(-1);
    m_editedAnswer = -1;
    // A typed question holds at most one answer; clearForOne() keeps the same rule when the type
    // is changed afterwards.
    if (m_ui->questTypeBox->currentIndex() == TypedAnswer && m_ui->answerList->count() >= 1) {
        showMessage(tr("There is only one answer for this question type!"));
        return;
    }
    toBlockCorrectBox();
    showPage(AnswerPage);
}

void PxScenarioTestDlg::toBlockCorrectBox()
{
    // Enabled first to undo the lock left by a typed question. For TypedAnswer the single answer
    // has to be a right one, so index 1 is chosen and locked.
    m_ui->correctBox->setEnabled(true);
    if (m_ui->questTypeBox->currentIndex() == TypedAnswer) {
        m_ui->correctBox->setCurrentIndex(1);
        m_ui->correctBox->setEnabled(false);
    }
}

void PxScenarioTestDlg::onEditAnswer()
{
    const int row = m_ui->answerList->currentRow();
    if (row < 0 || row >= currentQuestion.answers.size()) {
        showMessage(tr("Select an answer!"));
        return;
    }
    setOkCaption(tr("Save changes"));
    // A reference into currentQuestion.answers, so that list must not be changed while it is in
    // use below.
    const PxSimpleTestAnswer &answer = currentQuestion.answers.at(row);
    m_editedAnswer = row;
    showPage(AnswerPage);
    m_ui->answerTextLine->setPlainText(answer.text);
    m_ui->correctBox->setCurrentIndex(answer.correct);
    // Called after the loaded flag is shown, so a typed question's answer loaded with 0 is turned
    // to 1 here.
    toBlockCorrectBox();
}

void PxScenarioTestDlg::onCreateAnswer()
{
    if (m_ui->answerTextLine->toPlainText().isEmpty()) {
        showMessage(tr("Some required fields are empty!"));
        return;
    }
    showPage(QuestionPage);
    PxSimpleTestAnswer answer;
    answer.text = m_ui->answerTextLine->toPlainText();
    // The box index is the stored flag itself: 0 for wrong, 1 for right.
    answer.correct = m_ui->correctBox->currentIndex();
    // A loaded flag the box does not offer stays as it was.
    if (answer.correct < 0 && m_editedAnswer >= 0 && m_editedAnswer < currentQuestion.answers.size())
        answer.correct = currentQuestion.answers.at(m_editedAnswer).correct;
    // This changes only the working copy; the answer reaches test when the question is confirmed.
    storeRow(m_ui->answerList, currentQuestion.answers, m_editedAnswer, answer);
    m_editedAnswer = -1;
    clearAnswerPage();
}

void PxScenarioTestDlg::onDelQuestion()
{
    // Takes effect in test at once, with no way back in the dialog, but the file keeps the
    // question until the test is confirmed.
    deleteRow(m_ui->questionList, test->questions);
}

void PxScenarioTestDlg::onDelAnswer()
{
    // Removes from the working copy only, so going back from the question page leaves the stored
    // question with its answer.
    deleteRow(m_ui->answerList, currentQuestion.answers);
}

void PxScenarioTestDlg::onUpQuestion()
{
    moveRow(m_ui->questionList, test->questions, -1);
}

void PxScenarioTestDlg::onDownQuestion()
{
    moveRow(m_ui->questionList, test->questions, 1);
}

void PxScenarioTestDlg::onUpAnswer()
{
    moveRow(m_ui->answerList, currentQuestion.answers, -1);
}

void PxScenarioTestDlg::onDownAnswer()
{
    moveRow(m_ui->answerList, currentQuestion.answers, 1);
}

void PxScenarioTestDlg::clearForOne()
{
    const int index = m_ui->questTypeBox->currentIndex();
    // Also ends the nested call made when the type is put back below. Going from type 0 to 2 with
    // three answers and refusing sets the index to 0 again; this slot then runs with index equal
    // to previousType and returns.
    if (index == previousType)
        return;
    if (index == TypedAnswer && m_ui->answerList->count() > 1) {
        PxAcceptDlg ask(this);
        ask.setCaption(tr("Warning"));
        ask.setText(tr("Only one answer required for this question type. "
                          "Do you want to delete all answers?"));
        // Any result other than 1 counts as a refusal. On 1, rows and records are cleared
        // together, as they are matched by position.
        if (ask.exec() == 1) {
            m_ui->answerList->clear();
            currentQuestion.answers.clear();
        } else {
            m_ui->questTypeBox->setCurrentIndex(previousType);
            return;
        }
    }
    previousType = m_ui->questTypeBox->currentIndex();
}

void PxScenarioTestDlg::onBackClick()
{
    // Going back stores nothing from the page being left. Its fields are cleared and the edited
    // row is reset to -1, so the next visit starts clean; the test page has no branch, as its Back
    // button is hidden.
    if (m_ui->stackedWidget->currentIndex() == QuestionPage) {
        clearQuestionPage();
        m_editedQuestion = -1;
        showPage(TestPage);
        setOkCaption(tr("Create test"));
    } else if (m_ui->stackedWidget->currentIndex() == AnswerPage) {
        clearAnswerPage();
        m_editedAnswer = -1;
        showPage(QuestionPage);
        setOkCaption(tr("Save changes"));
    }
}
