/*
 * Frames the test player in a skinned dialog and passes the footer buttons on to it. Next and
 * Previous go to the player, whose pageChanged() comes back to update the buttons and the progress
 * bar. Finish scores the test before the dialog closes, so isPassed() and getMark() are meant to
 * be read after that.
 */
#include "pxtestplayerdlg.h"

#include <QStackedWidget>

#include "pxtestplayerwidget.h"
#include "ui_pxtestplayerdlg.h"

PxTestPlayerDlg::PxTestPlayerDlg(QWidget *parent)
    : PxAbstractDialog(parent)
    , m_ui(new Ui_PxTestPlayerDlg)
    , m_player(nullptr)
{
    m_ui->setupUi(this);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setSkinIcon(m_ui->closeBtn, QStringLiteral("close.png"), 15);
    setSkinIcon(m_ui->okBtn, QStringLiteral("finish_test.png"), 20);
    setSkinIcon(m_ui->nextBtn, QStringLiteral("next.png"), 20);
    setSkinIcon(m_ui->prevBtn, QStringLiteral("previous.png"), 20);
    addLabelShadow(m_ui->headerTitle);
    m_player = new PxTestPlayerWidget;
    // The layout gives the player a parent inside the dialog, which then frees it.
    m_ui->playerLayout->addWidget(m_player);

    // These connections look up slots by name at run time: a renamed slot still compiles, but its
    // button stops working.
    connect(m_ui->nextBtn, SIGNAL(clicked()), this, SLOT(nextQuestion()));
    connect(m_ui->closeBtn, SIGNAL(clicked()), this, SLOT(reject()));
    connect(m_ui->prevBtn, SIGNAL(clicked()), this, SLOT(prevQuestion()));
    connect(m_ui->okBtn, SIGNAL(clicked()), this, SLOT(onTestFinish()));
    setMainButton(m_ui->okBtn);
    connect(m_player, SIGNAL(pageChanged()), this, SLOT(onChangePage()));
    finishSkin(m_ui->headerTestPlayerDlg, m_ui->bodyTestPlayerDlg, m_ui->footerTestPlayerDlg, 6, 8);
}

PxTestPlayerDlg::~PxTestPlayerDlg()
{
    delete m_ui;
}

void PxTestPlayerDlg::loadFromFile(QString fileName)
{
    setPrevHide();
    m_player->loadTest(fileName);
}

void PxTestPlayerDlg::setPrevHide()
{
    // Flips the state: a shown button is hidden, a hidden one comes back.
    m_ui->prevBtn->setVisible(m_ui->prevBtn->isHidden());
}

void PxTestPlayerDlg::setNextHide()
{
    m_ui->nextBtn->setVisible(m_ui->nextBtn->isHidden());
}

bool PxTestPlayerDlg::isPassed() const
{
    return m_player->isPassed();
}

int PxTestPlayerDlg::weight() const
{
    return m_player->weight();
}

QString PxTestPlayerDlg::getMark() const
{
    return tr("You scored %1 of %2 points!").arg(m_player->summMark()).arg(m_player->maxMark());
}

void PxTestPlayerDlg::nextQuestion()
{
    m_player->nextQuestion();
}

void PxTestPlayerDlg::prevQuestion()
{
    m_player->prevQuestion();
}

void PxTestPlayerDlg::onChangePage()
{
    const QStackedWidget *stack = m_player->getStackedWidget();
    const int i = stack->currentIndex();
    const int n = stack->count();
    // With three questions the stack holds four pages: the bar runs from 0 to 3, and Next
    // disappears on page 3.
    m_ui->prevBtn->setVisible(i != 0);
    m_ui->nextBtn->setVisible(i != n - 1);
    m_ui->progressBar->setRange(0, n - 1);
    m_ui->progressBar->setValue(i);
}

void PxTestPlayerDlg::onTestFinish()
{
    m_player->finishTest();
    accept();
}

void PxTestPlayerDlg::accept()
{
    PxAbstractDialog::accept();
}

void PxTestPlayerDlg::reject()
{
    PxAbstractDialog::reject();
}
