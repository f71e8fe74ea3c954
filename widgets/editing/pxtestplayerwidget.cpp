/*
 * Builds one stack page per question of a test file, fills each page when it is first needed and
 * adds up the points. loadTest() creates bare pages that carry only kind and weight; showPage()
 * and onPageChanged() have fillPage() add the wording and answer widgets. Page 0 of the stack is
 * the start page, so the question at position n of m_questions belongs to page n + 1, and filling
 * and scoring both rely on that shift. finishTest() walks the pages and sets the score, the
 * maximum and the passed flag.
 */
#include "pxtestplayerwidget.h"
#include "pxplaintext.h"

#include <QCheckBox>
#include <QDebug>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "pxscoresum.h"
#include "pxsimpletestfile.h"
#include "pxtestplayerquestionwidget.h"
#include "pxtextshadow.h"
#include "ui_pxtestplayerwidget.h"
#include "pxwidgetslogging.h"

namespace {

// A type other than 0, 1 or 2, such as the default -1, gives a page that shows its wording but no
// answers and stays out of the score.
int pageKind(int type)
{
    switch (type) {
    case 0:
        return PxTestPlayerQuestionWidget::SingleChoice;
    case 1:
        return PxTestPlayerQuestionWidget::MultipleChoice;
    case 2:
        return PxTestPlayerQuestionWidget::TypedAnswer;
    default:
        return PxTestPlayerQuestionWidget::NoAnswers;
    }
}

// Points a page earns and can earn; false for a page that is not counted.
bool scorePage(const PxTestPlayerQuestionWidget *page, int *earned)
{
    *earned = 0;
    switch (page->questionType) {
    case PxTestPlayerQuestionWidget::MultipleChoice: {
        // Boxes and flags are paired by position, so lists of different length cannot be scored.
        if (page->checkBoxes.isEmpty() || page->correctFlags.size() != page->checkBoxes.size())
            return false;
        // Scores only when the ticked set is exactly the set of right answers.
        bool exact = page->correctFlags.contains(true);
        // With flags true, false, true, ticking the first and third box earns the weight; leaving
        // one out or ticking the second as well earns 0. There is no partial credit.
        for (int i = 0; i < page->checkBoxes.size(); ++i)
            exact = exact && page->checkBoxes.at(i)->isChecked() == page->correctFlags.at(i);
        *earned = exact ? page->weight : 0;
        return true;
    }
    case PxTestPlayerQuestionWidget::TypedAnswer: {
        if (page->lineEdits.isEmpty())
            return false;
        // Both sides are lowercased, so case does not matter, but spaces do. An empty expected
        // text earns nothing, even for an empty field.
        const QString expected = page->expectedText.toLower();
        for (const QLineEdit *field : page->lineEdits) {
            if (!expected.isEmpty() && field->text().toLower() == expected)
                *earned = page->weight;
        }
        return true;
    }
    case PxTestPlayerQuestionWidget::SingleChoice: {
        if (page->radioButtons.isEmpty() || page->correctFlags.size() != page->radioButtons.size())
            return false;
        // The weight is assigned, not added, so a page cannot earn more than its weight.
        for (int i = 0; i < page->radioButtons.size(); ++i) {
            if (page->radioButtons.at(i)->isChecked() && page->correctFlags.at(i))
                *earned = page->weight;
        }
        return true;
    }
    default:
        return false;
    }
}

} // namespace

PxTestPlayerWidget::PxTestPlayerWidget(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui_PxTestPlayerWidget)
{
    m_ui->setupUi(this);
    m_ui->descriptionLabel->setTextFormat(Qt::PlainText);
    PxTextShadow::add(m_ui->descriptionLabel);
    PxTextShadow::add(m_ui->rulesLabel);
    connect(m_ui->stackedWidget, SIGNAL(currentChanged(int)), this, SLOT(onPageChanged()));
    // Measured once here; fonts and sizes of later pages use these values even if the screen
    // changes.
    resolutionCoefficient = calculateResolutionCoefficient();
    dpiCoefficient = calculateDpiCoefficient();
}

PxTestPlayerWidget::~PxTestPlayerWidget()
{
    delete m_ui;
}

double PxTestPlayerWidget::calculateResolutionCoefficient() const
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QRect geometry = screen ? screen->geometry() : QRect(0, 0, 1366, 768);
    const double x = geometry.width() / 1366.0;
    const double y = geometry.height() / 768.0;
    // The tighter direction decides. A 1920x1080 screen gives 1.4056 across and 1.40625 down, so
    // the result is 1.4056.
    const double result = qMin(x, y);
    qCDebug(pxWidgets) << " resolution = " << geometry.width() << " : " << geometry.height() << "X:Y" << x
             << ":" << y << "min" << result;
    return result;
}

double PxTestPlayerWidget::calculateDpiCoefficient() const
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchX() : 96.0;
    qCDebug(pxWidgets) << "DPI=" << dpi;
    return dpi / 96.0;
}

QFont PxTestPlayerWidget::playerFont() const
{
    QFont font(QStringLiteral("Arial"));
    font.setWeight(75);
    // The cast cuts off the fraction: 1.4056 * 8 / 1.25 is about 8.996 and becomes 8 points. The
    // lower bound of 1 is there because Qt accepts only point sizes above zero.
    font.setPointSize(qMax(1, int(resolutionCoefficient * 8 / dpiCoefficient)));
    return font;
}

bool PxTestPlayerWidget::loadTest(QString fileName)
{
    // Read into a local test first, so that a failed read returns before the current pages are
    // touched.
    PxSimpleTest test;
    if (!PxSimpleTestFile::read(fileName, &test)) {
        qCDebug(pxWidgets) << "simple test not read from" << fileName;
        return false;
    }
    // Has to come before the assignments below, since it clears m_questions and resets the
    // description.
    deletePages();
    m_font = playerFont();
    passMark = test.weight;
    // A null description leaves the placeholder that deletePages() has just set.
    if (!test.description.isNull()) {
        setDescription(test.description);
        m_ui->descriptionLabel->setFont(m_font);
    }
    m_questions = test.questions;
    for (int n = 0; n < m_questions.size(); ++n)
        m_ui->stackedWidget->insertWidget(n + 1, createPage(m_questions.at(n)));
    m_loaded = true;
    return true;
}

// The page stands in the stack from the start, with what scoring needs of it.
PxTestPlayerQuestionWidget *PxTestPlayerWidget::createPage(const PxSimpleTestQuestion &question) const
{
    auto *page = new PxTestPlayerQuestionWidget;
    page->setObjectName(QStringLiteral("questPage"));
    page->questionType = pageKind(question.type);
    page->weight = qMax(0, question.weight); // a negative weight would take points away
    return page;
}

void PxTestPlayerWidget::fillPage(int index)
{
    auto *page = qobject_cast<PxTestPlayerQuestionWidget *>(m_ui->stackedWidget->widget(index));
    // A second pass would add every answer widget and flag again, hence the filled check. The
    // index limits keep the start page out and m_questions.at() in range.
    if (!page || page->filled || index < 1 || index > m_questions.size())
        return;
    page->filled = true;
    const PxSimpleTestQuestion &question = m_questions.at(index - 1);
    const double r = resolutionCoefficient;
    auto *pageLayout = new QVBoxLayout(page->contentWidget);
    // Only a null text drops the label; an empty one still gets its minimum height.
    if (!question.text.isNull()) {
        auto *wording = new QLabel(question.text);
        wording->setTextFormat(Qt::PlainText); // the file's text is shown, never interpreted
        wording->setFont(m_font);
        wording->setWordWrap(true);
        wording->setMinimumHeight(int(r * 50));
        wording->setMaximumWidth(int(r * 750));
        wording->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        pageLayout->addWidget(wording);
        PxTextShadow::add(wording);
    }
    fillAnswers(page, question, pageLayout);
}

void PxTestPlayerWidget::fillAnswers(PxTestPlayerQuestionWidget *page, const PxSimpleTestQuestion &question,
                                     QVBoxLayout *pageLayout)
{
    const double r = resolutionCoefficient;
    auto *answerRow = new QHBoxLayout;
    answerRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    auto *answerColumn = new QVBoxLayout;
    answerRow->addLayout(answerColumn);
    for (const PxSimpleTestAnswer &answer : question.answers) {
        // Any other number in the file makes the answer a wrong one.
        const bool right = answer.correct == 1;
        if (page->questionType == PxTestPlayerQuestionWidget::SingleChoice
            || page->questionType == PxTestPlayerQuestionWidget::MultipleChoice) {
            QAbstractButton *button;
            if (page->questionType == PxTestPlayerQuestionWidget::SingleChoice) {
                // Radio buttons with the same parent exclude each other, so the shared content
                // widget allows one choice per question.
                auto *radio = new QRadioButton(answer.text, page->contentWidget);
                page->radioButtons.append(radio);
                button = radio;
            } else {
                auto *check = new QCheckBox(answer.text, page->contentWidget);
                page->checkBoxes.append(check);
                button = check;
            }
            button->setFont(m_font);
            button->setMinimumHeight(int(r * 30));
            button->setMaximumWidth(int(r * 700));
            answerColumn->addWidget(button);
            // Appended once per button, which keeps the flags in step with the button lists that
            // scorePage() compares by position.
            page->correctFlags.append(right);
        } else if (page->questionType == PxTestPlayerQuestionWidget::TypedAnswer) {
            auto *prompt = new QLabel(tr("Enter an answer"), page->contentWidget);
            prompt->setFont(m_font);
            prompt->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
            auto *field = new QLineEdit(page->contentWidget);
            field->setMinimumHeight(int(r * 30));
            field->setMaximumWidth(int(r * 750));
            // Prompt and field go straight into the page layout, above the answer row, which holds
            // no buttons for this kind.
            pageLayout->addWidget(prompt);
            pageLayout->addWidget(field);
            page->lineEdits.append(field);
            page->expectedText = answer.text;
        }
    }
    answerRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    pageLayout->addLayout(answerRow);
    // The expanding spacer takes up the spare height and pushes the content to the top.
    pageLayout->addItem(new QSpacerItem(20, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
}

void PxTestPlayerWidget::setDescription(QString text)
{
    PxPlainText::show(m_ui->descriptionLabel, text);
}

void PxTestPlayerWidget::setRules(QString)
{
}

void PxTestPlayerWidget::deletePages()
{
    QStackedWidget *stack = m_ui->stackedWidget;
    // Stops at one page, so the start page survives.
    while (stack->count() >= 2) {
        QWidget *page = stack->widget(stack->count() - 1);
        // Removing the current page makes the one before it current and runs onPageChanged()
        // inside this loop. m_questions is cleared only afterwards, so it still matches the pages
        // that remain. removeWidget() does not free the page, hence the delete.
        stack->removeWidget(page);
        delete page;
        qCDebug(pxWidgets) << stack->count();
    }
    m_questions.clear();
    setDescription(QStringLiteral("Description"));
    stack->setCurrentIndex(0);
    m_loaded = false;
    passed = false;
}

QStackedWidget *PxTestPlayerWidget::getStackedWidget() const
{
    return m_ui->stackedWidget;
}

void PxTestPlayerWidget::showPage(int index)
{
    // Next on the last page and Previous on the start page end here without effect.
    if (index < 0 || index >= m_ui->stackedWidget->count())
        return;
    fillPage(index); // filled before it is shown, so it appears whole
    m_ui->stackedWidget->setCurrentIndex(index);
}

void PxTestPlayerWidget::nextQuestion()
{
    showPage(m_ui->stackedWidget->currentIndex() + 1);
}

void PxTestPlayerWidget::prevQuestion()
{
    showPage(m_ui->stackedWidget->currentIndex() - 1);
}

void PxTestPlayerWidget::onPageChanged()
{
    // Catches pages made current through the stack itself; after showPage() the page is already
    // filled and this does nothing. The signal follows, so listeners find a complete page.
    fillPage(m_ui->stackedWidget->currentIndex());
    emit pageChanged();
}

// A page never filled was never answered: it scores as a filled page left alone
// would, nothing, and counts where that page would.
bool PxTestPlayerWidget::scoreUnfilled(int index, int *earned) const
{
    *earned = 0;
    const auto *page = qobject_cast<const PxTestPlayerQuestionWidget *>(m_ui->stackedWidget->widget(index));
    if (!page || index < 1 || index > m_questions.size())
        return false;
    // Has to agree with scorePage(), where a page without answer widgets is not counted either.
    // Otherwise the maximum would depend on which pages the user visited.
    return page->questionType != PxTestPlayerQuestionWidget::NoAnswers && !m_questions.at(index - 1).answers.isEmpty();
}

void PxTestPlayerWidget::finishTest()
{
    // The sums start afresh on each call, so finishing twice does not double the score.
    PxScoreSum earnedSum;
    PxScoreSum maximumSum;
    QStackedWidget *stack = m_ui->stackedWidget;
    for (int i = 1; i < stack->count(); ++i) {
        const auto *page = qobject_cast<PxTestPlayerQuestionWidget *>(stack->widget(i));
        int earned = 0;
        // A page that is not counted adds to neither sum. With weights 2, 3 and 5, the first
        // answered right, the second wrong and the third of an unknown type, the score is 2 of 5.
        if (!page || !(page->filled ? scorePage(page, &earned) : scoreUnfilled(i, &earned)))
            continue;
        earnedSum.add(earned);
        maximumSum.add(page->weight);
        qCDebug(pxWidgets) << earnedSum.value() << QStringLiteral(" %1 ").arg(page->questionType + 1) << passMark;
    }
    score = earnedSum.value();
    maximum = maximumSum.value();
    // m_loaded is needed because a pass mark of 0 would be met by a score of 0 with no test at
    // all.
    passed = m_loaded && score >= passMark;
    qCDebug(pxWidgets) << score << "IZ" << maximum;
}
