// The question list, the question editor and the answer list of the main window.
#include "pxquizsmith3000mainwnd.h"

#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QAbstractSpinBox>
#include <QLineEdit>

#include "pxabstractanswer.h"
#include "pxabstractquestion.h"
#include "pxanswermultyitem.h"
#include "pxanswernumberitem.h"
#include "pxanswersingleitem.h"
#include "pxanswertextitem.h"
#include "pxansweryesnoitem.h"
#include "pxquestionessayitem.h"
#include "pxquestionmultyitem.h"
#include "pxquestionnumberitem.h"
#include "pxquestionsingleitem.h"
#include "pxquestiontextitem.h"
#include "pxquestiontypedlg.h"
#include "pxquestionyesnoitem.h"
#include "pxtestitem.h"
#include "pxlayoutitems.h"
#include "pxlazyquestionlist.h"
#include "pxtestlimits.h"
#include "pxtestvalues.h"
#include "pxtestxmlreader.h"
#include "pxtestxmlwriter.h"
#include "pxlimitedtextedit.h"
#include "pxscrollintoview.h"
#include "pxtextgate.h"
#include "ui_pxquizsmith3000mainwnd.h"

namespace {
// QT_TRANSLATE_NOOP just marks the text for translation and leaves it as it is. It is translated
// by tr at each use, and the context must stay the class name for tr to find it.
const char kTextsTogether[] = QT_TRANSLATE_NOOP(
        "PxQuizsmith3000MainWnd", "The questions and answers of a test can hold at most %1 characters of text together.");

// The ids are the numbers that question->type is compared with in the rest of this file. There is
// no kind 4; an id without a case gives null, which newQuestion checks for.
PxAbstractQuestion *createQuestionOfKind(int id, QWidget *parent)
{
    switch (id) {
    case 0: return new PxQuestionSingleItem(parent);
    case 1: return new PxQuestionMultyItem(parent);
    case 2: return new PxQuestionNumberItem(parent);
    case 3: return new PxQuestionTextItem(parent);
    case 5: return new PxQuestionYesNoItem(parent);
    case 6: return new PxQuestionEssayItem(parent);
    default: return nullptr;
    }
}
}

// The current question is not stored anywhere: it is the first one whose selected flag is set.
// setCurrentQuestion clears the other flags, and null means that no test is open or nothing is
// selected.
PxAbstractQuestion *PxQuizsmith3000MainWnd::currentQuestion() const
{
    if (!testItem)
        return nullptr;
    for (PxAbstractQuestion *question : testItem->questions) {
        if (question->selected)
            return question;
    }
    return nullptr;
}

// Works like currentQuestion, but on the checked flag that setCurrentAnswer keeps.
PxAbstractAnswer *PxQuizsmith3000MainWnd::currentAnswer() const
{
    const PxAbstractQuestion *question = currentQuestion();
    if (!question)
        return nullptr;
    for (PxAbstractAnswer *answer : question->answers) {
        if (answer->checked)
            return answer;
    }
    return nullptr;
}

void PxQuizsmith3000MainWnd::connectQuestion(PxAbstractQuestion *question)
{
    connect(question, &PxAbstractQuestion::questionSelected, this, &PxQuizsmith3000MainWnd::setCurrentQuestion);
}

// Call it once per answer: a second call would connect the same signals twice.
void PxQuizsmith3000MainWnd::connectAnswer(PxAbstractAnswer *answer)
{
    connect(answer, &PxAbstractAnswer::answerSelected, this, &PxQuizsmith3000MainWnd::setCurrentAnswer);
    // Direct children only, because a spin box holds a line edit of its own, which must not be
    // taken for an answer's text line.
    const auto lines = answer->findChildren<QLineEdit *>(QString(), Qt::FindDirectChildrenOnly);
    for (QLineEdit *line : lines)
        connect(line, &QLineEdit::textChanged, this, &PxQuizsmith3000MainWnd::limitAnswerTexts);
}

// ---- the test limits as the teacher types ----

void PxQuizsmith3000MainWnd::limitTexts()
{
    // The room is given as a function, since it changes with every text typed anywhere in the
    // test.
    ui->textEdit->setRoom([this] { return questionTextRoom(); });
    connect(ui->textEdit, &PxLimitedTextEdit::refused, this, &PxQuizsmith3000MainWnd::refuseQuestionText);
    connect(ui->textEdit, &PxLimitedTextEdit::tooLargeToShow, this, [this] { showMessage(PxTextGate::refusal()); });
    connect(ui->textEdit, &PxLimitedTextEdit::takenBack, this, [this] {
        showMessage(PxLimitedTextEdit::takenBackNote());
    });
    ui->correctLine->setMaxLength(PxTestLimits::MaxNotificationLength);
    ui->incorrectLine->setMaxLength(PxTestLimits::MaxNotificationLength);
    // The numbers as every reader of a test file reads them.
    ui->scoreSpin->setRange(PxTestValues::QuestionScore.min, PxTestValues::QuestionScore.max);
    ui->passScoreSpin->setRange(PxTestValues::PassingScore.min, PxTestValues::PassingScore.max);
    ui->triesSpin->setRange(PxTestValues::Tries.min, PxTestValues::Tries.max);
}

// Characters the test's question and answer texts may still take; every number
// answer counts as wide as it can be, so no value typed there goes beyond.
qint64 PxQuizsmith3000MainWnd::textsLeftRoom(const PxAbstractQuestion *withoutTextOf) const
{
    if (!testItem)
        return PxTestLimits::MaxTestText;
    // The result can be negative when the texts are beyond the limit. newAnswer relies on that,
    // while the other callers clamp it to 0.
    return PxTestLimits::MaxTestText - PxTestXmlWriter::textLength(testItem, withoutTextOf, true);
}

int PxQuizsmith3000MainWnd::questionTextRoom() const
{
    // The current question's own text is left out of the sum, so this is its whole allowance, not
    // what may still be added. With a limit of 1000 and 950 characters in use, 50 of them in this
    // text, it may be 100 long.
    const qint64 together = textsLeftRoom(currentQuestion());
    // Clamping in 64 bits first makes the cast to int lossless.
    return int(qBound<qint64>(0, together, PxTestLimits::MaxTextLength));
}

void PxQuizsmith3000MainWnd::refuseQuestionText()
{
    // Less room than a single text may take means that the limit on all texts together is the one
    // reached.
    if (questionTextRoom() < PxTestLimits::MaxTextLength)
        showMessage(tr(kTextsTogether).arg(PxTestLimits::MaxTestText));
    else
        showMessage(tr("A question's text can hold at most %1 characters.").arg(PxTestLimits::MaxTextLength));
}

// An answer's line takes what the widget allows and the test's texts leave room for.
void PxQuizsmith3000MainWnd::limitAnswerTexts()
{
    // Just the current question's lines are adjusted; another question gets its limits when it is
    // shown, through updateAnswerList.
    const PxAbstractQuestion *question = currentQuestion();
    if (!question)
        return;
    const qint64 left = qMax<qint64>(0, textsLeftRoom());
    for (PxAbstractAnswer *answer : question->answers) {
        const auto lines = answer->findChildren<QLineEdit *>(QString(), Qt::FindDirectChildrenOnly);
        for (QLineEdit *line : lines) {
            const int length = line->text().size();
            // Never less than the present length, so no existing text is cut. If MaxAnswerText
            // were 500, a line of 120 with 30 characters left could grow to 150, and one already
            // 600 long with none left would stay at 600.
            const int most = int(qMin<qint64>(qMax(length, PxTestValues::MaxAnswerText), length + left));
            // Setting it sets the text again, which moves the cursor to the end
            // and forgets the line's undo history.
            if (line->maxLength() != most)
                line->setMaxLength(most);
        }
    }
}

// A question read from a file gets its answer widgets when it is first shown.
void PxQuizsmith3000MainWnd::buildAnswers(PxAbstractQuestion *question)
{
    // Nothing deferred means the answers are already built, or there were none to build, so
    // nothing is connected twice.
    if (question->deferredAnswers().isEmpty())
        return;
    PxTestXmlReader::buildAnswers(question);
    for (PxAbstractAnswer *answer : qAsConst(question->answers))
        connectAnswer(answer);
}

void PxQuizsmith3000MainWnd::updateTotal()
{
    ui->totalLabel->setText(QString::number(testItem ? testItem->calculateMaxScore() : 0));
}

// Adds the question after the current one, or at the end when none is selected, makes it current,
// refills the list and gives some kinds their answers at once.
void PxQuizsmith3000MainWnd::newQuestion()
{
    if (!testItem)
        return;
    // A test beyond the readers' limits could be saved but never opened again.
    if (testItem->questions.size() >= PxTestLimits::MaxQuestions) {
        showMessage(tr("A test can hold at most %1 questions.").arg(PxTestLimits::MaxQuestions));
        return;
    }
    PxQuestionTypeDlg chooser(this);
    if (chooser.exec() == 0)
        return;
    const int id = int(chooser.getQuestionType());
    PxAbstractQuestion *question = createQuestionOfKind(id, this);
    if (question) {
        question->setObjectName(QStringLiteral("QuestionItem"));
        // The place is found before setCurrentQuestion moves the selection: with the current
        // question at index 2, the new one goes to index 3.
        if (PxAbstractQuestion *current = currentQuestion())
            testItem->questions.insert(testItem->questions.indexOf(current) + 1, question);
        else
            testItem->questions.append(question);
        connectQuestion(question);
        setCurrentQuestion(question);
        showNewQuestion(question);
        // updateAnswerControls offers no add button for these kinds, so their answers are made
        // here. For kind 6 newAnswer creates none and just refreshes the answer list and the
        // controls.
        if (id == 2 || id == 5 || id == 6)
            newAnswer();
    }
    showCurrentQuestion();
    updateTotal();
    updateEditorState();
    // Comes last because newAnswer puts the focus on the new answer, and this takes it back to the
    // question's text.
    if (question)
        focusQuestionText();
}

// The keys typed next go to the question just added: its text, chosen whole, which
// what is typed replaces.
void PxQuizsmith3000MainWnd::focusQuestionText()
{
    ui->textEdit->selectAll();
    ui->textEdit->setFocus(Qt::OtherFocusReason);
}

void PxQuizsmith3000MainWnd::updateQuestionList()
{
    // Null refills the list without naming a new question to scroll to.
    showNewQuestion(nullptr);
}

// Refills the question list; a question just added is scrolled into view.
void PxQuizsmith3000MainWnd::showNewQuestion(PxAbstractQuestion *question)
{
    QList<PxAbstractQuestion *> questions;
    if (testItem)
        questions = testItem->questions;
    // Numbers follow the position from 1 and are given anew at each refill, so a move or deletion
    // needs no renumbering of its own.
    int number = 1;
    for (PxAbstractQuestion *each : qAsConst(questions))
        each->setNumber(number++);
    m_questionList->fill(questions, question);
}

void PxQuizsmith3000MainWnd::setCurrentQuestion(PxAbstractQuestion *question)
{
    if (!testItem)
        return;
    // Clearing every flag first leaves at most one question selected, which currentQuestion
    // depends on.
    for (PxAbstractQuestion *other : qAsConst(testItem->questions)) {
        other->selected = false;
        other->update();
    }
    if (question) {
        // Must come before updateAnswerList below, which lays out the widgets in
        // question->answers.
        buildAnswers(question);
        question->selected = true;
        question->update();
    }
    showCurrentQuestion();
    updateAnswerList();
    updateEditorState();
}

void PxQuizsmith3000MainWnd::showCurrentQuestion()
{
    PxAbstractQuestion *question = currentQuestion();
    if (!question)
        return;
    // Filling the editor is not editing: nothing is written back.
    m_showingQuestion = true;
    ui->textEdit->showTestText(question->name, question->nameIsFormatted());
    ui->correctLine->setText(question->rightNotification);
    ui->incorrectLine->setText(question->wrongNotification);
    if (question->shufling)
        ui->shuflingOnBtn->setChecked(true);
    else
        ui->shuflingOffBtn->setChecked(true);
    // A spin box clamps a value to its range. Since the handlers are held back here, the question
    // keeps its own value even when the box shows a clamped one.
    ui->triesSpin->setValue(question->tries);
    ui->scoreSpin->setValue(question->score);
    ui->passScoreSpin->setValue(question->passingScore);
    ui->questionNumLabel->setText(QString::number(question->number));
    m_showingQuestion = false;
    showQuestionMedia();
}

void PxQuizsmith3000MainWnd::updateEditorState()
{
    if (!testItem)
        return;
    const QList<QWidget *> questionControls = { ui->textEdit, ui->label_11, ui->label_12,
                                                ui->scoreSpin, ui->passScoreSpin };
    const QList<QWidget *> settingsControls = {
        ui->label_5, ui->label_6, ui->label_7, ui->label_8, ui->line, ui->line_2, ui->line_3,
        ui->correctLine, ui->incorrectLine, ui->shuflingOnBtn, ui->shuflingOffBtn
    };
    const QList<QWidget *> answerButtons = { ui->addAnswerBtn, ui->delAnswerBtn, ui->upAnswerBtn,
                                             ui->downAnswerBtn, ui->objAnswerBtn, ui->picAnswerBtn };
    PxAbstractQuestion *question = currentQuestion();
    // True just when a question is selected, so question may be used freely after the early return
    // below.
    const bool editing = !testItem->questions.isEmpty() && question;
    for (QWidget *widget : questionControls + settingsControls)
        widget->setEnabled(editing);
    // hideSettings toggles, so it is called only when the panel is in the wrong state: hidden
    // while editing, or open while not. A panel the user folded away therefore opens again at the
    // next call with a question selected.
    if (ui->settingsContentWidget->isHidden() == editing)
        hideSettings();
    const QList<QWidget *> listButtons = { ui->delQuestionBtn, ui->upQuestionBtn, ui->downQuestionBtn };
    // These depend on the test having questions, not on one being selected.
    for (QWidget *widget : listButtons)
        widget->setVisible(!testItem->questions.isEmpty());
    ui->pictureBtn->setEnabled(editing);
    ui->pxfBtn->setEnabled(editing);
    if (!editing) {
        for (QWidget *widget : answerButtons)
            widget->hide();
        return;
    }
    updateAnswerControls(question->type, !question->answers.isEmpty());
    updateAnswerCaptions();
}

void PxQuizsmith3000MainWnd::updateAnswerControls(int type, bool hasAnswers)
{
    const QList<QWidget *> controls = { ui->addAnswerBtn, ui->delAnswerBtn, ui->upAnswerBtn,
                                        ui->downAnswerBtn, ui->objAnswerBtn, ui->picAnswerBtn,
                                        ui->label_12, ui->passScoreSpin };
    // Everything is hidden first and then shown by kind, so nothing is left over from the question
    // shown before.
    for (QWidget *widget : controls)
        widget->hide();
    // These kinds have a fixed set of answers, so there is nothing to add, delete or move.
    if (type == 2 || type == 5 || type == 6)
        return;
    ui->addAnswerBtn->show();
    if (hasAnswers) {
        ui->delAnswerBtn->show();
        ui->upAnswerBtn->show();
        ui->downAnswerBtn->show();
        // The passing score is offered just for kind 1, whose answers carry scores of their own.
        if (type == 1) {
            ui->label_12->show();
            ui->passScoreSpin->show();
        }
    }
}

void PxQuizsmith3000MainWnd::updateAnswerCaptions()
{
    const PxAbstractQuestion *question = currentQuestion();
    if (!testItem || testItem->questions.isEmpty() || !question)
        return;
    switch (question->type) {
    case 0:
    case 5:
    case 1:
        // The labels are shown explicitly because a question of another kind may have hidden them.
        ui->numLabel->show();
        ui->scoreLabel->show();
        ui->scoreLabel->setText(question->type == 1 ? tr("Score") : tr("Correct"));
        ui->txtAnsLabel->setText(tr("Answer text"));
        break;
    case 2:
        ui->numLabel->show();
        ui->scoreLabel->hide();
        ui->txtAnsLabel->setText(tr("Correct numeric character"));
        break;
    case 3:
        ui->numLabel->show();
        ui->scoreLabel->hide();
        ui->txtAnsLabel->setText(tr("Correct text"));
        break;
    case 6:
        ui->numLabel->hide();
        ui->scoreLabel->hide();
        ui->txtAnsLabel->setText(tr("The answer to this question will be written by the respondent"));
        break;
    default:
        break;
    }
}

void PxQuizsmith3000MainWnd::currentQuestionTextChanged()
{
    // While the editor is being filled the question is taken as null, so nothing is written back.
    // The handlers below use the same test.
    if (PxAbstractQuestion *question = m_showingQuestion ? nullptr : currentQuestion()) {
        // A formatted text stays formatted: what is typed goes into its markup.
        if (ui->textEdit->showsFormatted())
            question->setFormattedName(ui->textEdit->testText());
        else
            question->setName(ui->textEdit->plainText());
        // The question's text draws on the same total as the answers, so their limits move with
        // it.
        limitAnswerTexts();
    }
}

void PxQuizsmith3000MainWnd::currentQuestionShufflingChanged()
{
    // Both radio buttons lead here, so the state is read from the "on" button whichever was
    // clicked.
    if (PxAbstractQuestion *question = m_showingQuestion ? nullptr : currentQuestion())
        question->setShufling(ui->shuflingOnBtn->isChecked());
}

void PxQuizsmith3000MainWnd::currentQuestionTriesChanged()
{
    if (PxAbstractQuestion *question = m_showingQuestion ? nullptr : currentQuestion())
        question->setTries(ui->triesSpin->value());
}

void PxQuizsmith3000MainWnd::currentQuestionRightNotificationChanged()
{
    if (PxAbstractQuestion *question = m_showingQuestion ? nullptr : currentQuestion())
        question->rightNotification = ui->correctLine->text();
}

void PxQuizsmith3000MainWnd::currentQuestionWrongNotificationChanged()
{
    if (PxAbstractQuestion *question = m_showingQuestion ? nullptr : currentQuestion())
        question->wrongNotification = ui->incorrectLine->text();
}

void PxQuizsmith3000MainWnd::currentQuestionScoreChanged()
{
    if (PxAbstractQuestion *question = m_showingQuestion ? nullptr : currentQuestion()) {
        question->setScore(ui->scoreSpin->value());
        // The total includes this question's score, so it is worked out again at once.
        updateTotal();
    }
}

void PxQuizsmith3000MainWnd::currentQuestionPassingScoreChanged()
{
    if (PxAbstractQuestion *question = m_showingQuestion ? nullptr : currentQuestion())
        question->setPassingScore(ui->passScoreSpin->value());
}

void PxQuizsmith3000MainWnd::upQuestion()
{
    PxAbstractQuestion *question = currentQuestion();
    if (!question)
        return;
    const int i = testItem->questions.indexOf(question);
    // The first question stays where it is. The selected flag belongs to the question, so it
    // remains current after the move.
    if (i > 0)
        testItem->questions.move(i, i - 1);
    updateQuestionList();
}

void PxQuizsmith3000MainWnd::downQuestion()
{
    PxAbstractQuestion *question = currentQuestion();
    if (!question)
        return;
    const int i = testItem->questions.indexOf(question);
    if (i < testItem->questions.size() - 1)
        testItem->questions.move(i, i + 1);
    updateQuestionList();
}

void PxQuizsmith3000MainWnd::deleteQuestion()
{
    PxAbstractQuestion *question = currentQuestion();
    if (!question)
        return;
    // The answers are deleted and the list emptied while the question is still selected, so
    // updateAnswerList finds an empty list and not deleted widgets.
    qDeleteAll(question->answers);
    question->answers.clear();
    updateAnswerList();
    clearQuestionEditor();
    // The question leaves the test before it is deleted, so the later steps can't reach it through
    // the list.
    testItem->questions.removeAll(question);
    delete question;
    updateQuestionList();
    // The first question becomes current, not a neighbour of the deleted one. With none left,
    // updateEditorState below disables the cleared editor.
    if (!testItem->questions.isEmpty())
        setCurrentQuestion(testItem->questions.first());
    updateTotal();
    updateEditorState();
}

// ---- answers ----

void PxQuizsmith3000MainWnd::newAnswer()
{
    PxAbstractQuestion *question = currentQuestion();
    if (!question)
        return;
    // A yes/no question gets its two answers together, so both limits are checked for the pair.
    // With a limit of 10 and 9 answers present, one more fits but a pair does not.
    const int adding = question->type == 5 ? 2 : 1;
    if (question->answers.size() + adding > PxTestLimits::MaxAnswers) {
        showMessage(tr("A question can hold at most %1 answers.").arg(PxTestLimits::MaxAnswers));
        return;
    }
    if (answerCount() + adding > PxTestLimits::MaxTestAnswers) {
        showMessage(tr("A test can hold at most %1 answers.").arg(PxTestLimits::MaxTestAnswers));
        return;
    }
    QList<PxAbstractAnswer *> created;
    // The answers are made without a parent; updateAnswerList gives them one by putting them into
    // the layout. Kind 6 has no case and leaves the list empty.
    switch (question->type) {
    case 0: created << new PxAnswerSingleItem(nullptr); break;
    case 1: created << new PxAnswerMultyItem(nullptr); break;
    case 2: created << new PxAnswerNumberItem(nullptr); break;
    case 3: created << new PxAnswerTextItem(nullptr); break;
    case 5: created << new PxAnswerYesNoItem(nullptr) << new PxAnswerYesNoItem(nullptr); break;
    default: break;
    }
    for (int i = 0; i < created.size(); ++i) {
        PxAbstractAnswer *answer = created.at(i);
        answer->setObjectName(QStringLiteral("AnswerItem"));
        question->answers.append(answer);
        connectAnswer(answer);
        if (auto *yesNo = qobject_cast<PxAnswerYesNoItem *>(answer))
            yesNo->setLabel(i == 0 ? tr("Yes") : tr("No"));
    }
    // A new answer comes with a text of its own.
    if (textsLeftRoom() < 0) {
        for (PxAbstractAnswer *answer : qAsConst(created))
            question->answers.removeAll(answer);
        qDeleteAll(created);
        showMessage(tr(kTextsTogether).arg(PxTestLimits::MaxTestText));
        return;
    }
    if (!created.isEmpty()) {
        // Choosing an answer unchecks the others, so a further answer of kinds 0, 1 or 3 leaves
        // the choice alone, and just the first one is chosen by itself. For a yes/no pair, last()
        // is "No".
        if (question->type == 2 || question->type == 5 || question->answers.size() == 1)
            setCurrentAnswer(created.last());
    }
    updateAnswerList();
    updateEditorState();
    if (created.isEmpty())
        return;
    // The answer can be scrolled to only after updateAnswerList has placed it in the layout.
    m_answerScroller->bring(created.last());
    focusAnswerText(created.first());
}

// The keys typed next go to the answer just added: its line, or its number, chosen
// whole, which what is typed replaces.
void PxQuizsmith3000MainWnd::focusAnswerText(PxAbstractAnswer *answer)
{
    // Looks for a line first, then for a number box. Searching direct children keeps the box's
    // inner line edit from being found as the answer's line. With neither, the focus stays where
    // it is.
    if (auto *line = answer->findChild<QLineEdit *>(QString(), Qt::FindDirectChildrenOnly)) {
        line->selectAll();
        line->setFocus(Qt::OtherFocusReason);
    } else if (auto *number = answer->findChild<QAbstractSpinBox *>(QString(), Qt::FindDirectChildrenOnly)) {
        number->selectAll();
        number->setFocus(Qt::OtherFocusReason);
    }
}

int PxQuizsmith3000MainWnd::answerCount() const
{
    int count = 0;
    if (testItem) {
        for (const PxAbstractQuestion *question : qAsConst(testItem->questions))
            count += question->answerCount();
    }
    return count;
}

void PxQuizsmith3000MainWnd::updateAnswerList()
{
    // The layout is emptied and filled again in list order, so moving an answer takes just a move
    // in question->answers and a call to this method.
    PxLayoutItems::detachAll(ui->answerLayout);
    if (PxAbstractQuestion *question = currentQuestion()) {
        int number = 1;
        for (PxAbstractAnswer *answer : qAsConst(question->answers)) {
            ui->answerLayout->addWidget(answer);
            answer->number = number++;
            answer->showData();
            // A widget put into a layout that is already on screen stays hidden until it is shown.
            answer->show();
        }
    }
    // The stretching space takes up the height left over and keeps the answers at the top. It is
    // made anew because the layout was emptied above.
    ui->answerLayout->addItem(new QSpacerItem(20, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
    // Answers may have come or gone, which changes the room left for each line.
    limitAnswerTexts();
}

void PxQuizsmith3000MainWnd::setCurrentAnswer(PxAbstractAnswer *answer)
{
    PxAbstractQuestion *question = currentQuestion();
    if (!question || !answer)
        return;
    // Every answer is cleared before the given one is set, so at most one has checked set, as
    // currentAnswer expects.
    for (PxAbstractAnswer *other : qAsConst(question->answers)) {
        if (auto *single = qobject_cast<PxAnswerSingleItem *>(other))
            single->setChecked(false);
        else if (auto *yesNo = qobject_cast<PxAnswerYesNoItem *>(other))
            yesNo->setChecked(false);
        other->checked = false;
        other->update();
    }
    // Single-choice and yes/no answers have a mark of their own that follows the choice. The other
    // kinds change just the checked flag.
    if (auto *single = qobject_cast<PxAnswerSingleItem *>(answer))
        single->setChecked(true);
    else if (auto *yesNo = qobject_cast<PxAnswerYesNoItem *>(answer))
        yesNo->setChecked(true);
    answer->checked = true;
    answer->update();
}

void PxQuizsmith3000MainWnd::upAnswer()
{
    PxAbstractQuestion *question = currentQuestion();
    PxAbstractAnswer *answer = currentAnswer();
    if (!question || !answer)
        return;
    const int i = question->answers.indexOf(answer);
    // Just the order in the list changes; updateAnswerList then renumbers the answers and lays
    // them out again.
    if (i > 0)
        question->answers.move(i, i - 1);
    updateAnswerList();
}

void PxQuizsmith3000MainWnd::downAnswer()
{
    PxAbstractQuestion *question = currentQuestion();
    PxAbstractAnswer *answer = currentAnswer();
    if (!question || !answer)
        return;
    const int i = question->answers.indexOf(answer);
    // The last answer stays where it is. With three answers, the one at index 1 moves to 2, and
    // the one at 2 does not move.
    if (i < question->answers.size() - 1)
        question->answers.move(i, i + 1);
    updateAnswerList();
}

void PxQuizsmith3000MainWnd::deleteAnswer()
{
    PxAbstractQuestion *question = currentQuestion();
    PxAbstractAnswer *answer = currentAnswer();
    if (!question || !answer)
        return;
    // Taken out of the list before it is deleted, so updateAnswerList does not meet a deleted
    // widget. That call also gives the freed characters to the remaining lines.
    question->answers.removeAll(answer);
    delete answer;
    updateAnswerList();
    // The first remaining answer becomes current, which for single-choice and yes/no questions
    // also sets its mark.
    if (!question->answers.isEmpty())
        setCurrentAnswer(question->answers.first());
    // Hides the delete and move buttons once the last answer is gone.
    updateEditorState();
}
