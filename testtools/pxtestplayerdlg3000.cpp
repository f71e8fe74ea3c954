#include "pxtestplayerdlg3000.h"

#include <QKeyEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QtMath>
#include "pxacceptdlg.h"
#include "pxtestitem.h"
#include "pxtestplayerwidget3000.h"
#include "ui_pxtestplayerdlg3000.h"

namespace {
// The corners' radii, in percent of half the width and of half the height.
const int kCornerX = 6;
const int kCornerY = 8;
}

PxTestPlayerDlg3000::PxTestPlayerDlg3000(QWidget *parent)
    : PxAbstractDialog(parent)
    , ui(new Ui_PxTestPlayerDlg3000)
    , player(nullptr)
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setSkinIcon(ui->closeBtn, QStringLiteral("close.png"), 15);
    setSkinIcon(ui->okBtn, QStringLiteral("finish_test.png"), 20);
    setSkinIcon(ui->nextBtn, QStringLiteral("next.png"), 20);
    setSkinIcon(ui->prevBtn, QStringLiteral("previous.png"), 20);
    addLabelShadow(ui->headerTitle);
    // Finish is pressed with the mouse or Space only: a dialog's first push button would
    // otherwise take Enter, and a learner's Enter on the start page would score the test.
    ui->okBtn->setAutoDefault(false);
    ui->okBtn->setDefault(false);
    // Previous and Next keep their room while hidden, so Finish stands in one place on every page.
    for (QToolButton *button : {ui->prevBtn, ui->nextBtn}) {
        QSizePolicy policy = button->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        button->setSizePolicy(policy);
    }

    player = new PxTestPlayerWidget3000(nullptr);
    ui->playerLayout->addWidget(player);

    connect(ui->nextBtn, &QToolButton::clicked, this, &PxTestPlayerDlg3000::nextQuestion);
    connect(ui->closeBtn, &QToolButton::clicked, this, &PxTestPlayerDlg3000::reject);
    connect(ui->prevBtn, &QToolButton::clicked, this, &PxTestPlayerDlg3000::prevQuestion);
    connect(ui->okBtn, &QPushButton::clicked, this, &PxTestPlayerDlg3000::onTestFinish);
    connect(player, &PxTestPlayerWidget3000::pageChanged, this, &PxTestPlayerDlg3000::onChangePage);

    finishSkin(ui->headerTestPlayerDlg, ui->bodyTestPlayerDlg, ui->footerTestPlayerDlg, kCornerX, kCornerY);
    keepClearOfCorners();
}

// The rounded corners cut into the ends of the bands: the buttons there keep clear of
// them by the corners' radius and a little air.
void PxTestPlayerDlg3000::keepClearOfCorners()
{
    const int clear = qCeil(qMax(width() * kCornerX / 200.0, height() * kCornerY / 200.0)) + 4;
    for (QWidget *band : {ui->headerTestPlayerDlg, ui->footerTestPlayerDlg}) {
        QLayout *layout = band->layout();
        QMargins margins = layout->contentsMargins();
        margins.setRight(qMax(margins.right(), clear));
        if (band == ui->footerTestPlayerDlg)
            margins.setLeft(qMax(margins.left(), clear));
        layout->setContentsMargins(margins);
    }
}

PxTestPlayerDlg3000::~PxTestPlayerDlg3000()
{
    // The player removes its pages as it goes; the buttons must not follow that.
    disconnect(player, nullptr, this, nullptr);
    delete player;
    delete ui;
}

void PxTestPlayerDlg3000::loadFromFile(QString folder)
{
    setPrevHide();
    player->loadTest(folder);
}

bool PxTestPlayerDlg3000::isPassed() const
{
    return player->testItem && player->testItem->passed;
}

int PxTestPlayerDlg3000::getTestCurrentScore() const
{
    return player->testItem ? player->testItem->currentScore : 0;
}

int PxTestPlayerDlg3000::getTestMaxScore() const
{
    return player->testItem ? player->testItem->calculateMaxScore() : 0;
}

void PxTestPlayerDlg3000::setPrevHide()
{
    ui->prevBtn->setHidden(!ui->prevBtn->isHidden());
}

void PxTestPlayerDlg3000::setNextHide()
{
    ui->nextBtn->setHidden(!ui->nextBtn->isHidden());
}

void PxTestPlayerDlg3000::nextQuestion()
{
    player->nextQuestion();
}

void PxTestPlayerDlg3000::prevQuestion()
{
    player->prevQuestion();
}

void PxTestPlayerDlg3000::onChangePage()
{
    const QStackedWidget *stack = player->getStackedWidget();
    const int index = stack->currentIndex();
    const int count = stack->count();
    if (index == 0) {
        ui->prevBtn->hide();
        ui->nextBtn->show();
    } else if (index != count - 1) {
        ui->prevBtn->show();
        ui->nextBtn->show();
    }
    if (index == count - 1) {
        ui->prevBtn->show();
        ui->nextBtn->hide();
    }
    ui->progressBar->setRange(0, count - 1);
    ui->progressBar->setValue(index);
}

void PxTestPlayerDlg3000::keyPressEvent(QKeyEvent *event)
{
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
        PxAbstractDialog::keyPressEvent(event);
        return;
    }
    // Enter goes on where Next does; on the last page it does nothing.
    if (!ui->nextBtn->isHidden())
        nextQuestion();
    event->accept();
}

void PxTestPlayerDlg3000::onTestFinish()
{
    if (!player->anyAnswerGiven() && !finishUnanswered())
        return;
    player->finishTest();
    accept();
}

bool PxTestPlayerDlg3000::finishUnanswered()
{
    PxAcceptDlg question(this);
    question.setStyleSheet(styleSheet());
    question.setCaption(tr("Finish test"));
    question.setText(tr("No question is answered yet. Finish the test and score it anyway?"));
    question.hideButton(true);
    return question.exec() == 1;
}

void PxTestPlayerDlg3000::accept()
{
    PxAbstractDialog::accept();
}

void PxTestPlayerDlg3000::reject()
{
    PxAbstractDialog::reject();
}
