/*
 * Shows a skinned wait box whose bar is moved by a timer, so it advances only while events are
 * processed. The usual ways to end a dialog are overridden with empty bodies, so its owner has to
 * hide or delete it.
 */
#include "pxprogressdlg.h"

#include <QKeyEvent>

#include "ui_pxprogressdlg.h"
#include "pxplaintext.h"

namespace {
const int sweepIntervalMs = 50;
const int sweepStep = 5;
}

PxProgressDlg::PxProgressDlg(bool *cancelFlag, QWidget *parent)
    : PxAbstractDialog(parent)
    , cancelFlag(cancelFlag)
    , m_ui(new Ui_PxProgressDlg)
{
    m_ui->setupUi(this);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setWindowFlags(windowFlags() & ~Qt::WindowStaysOnTopHint);
    setCommonIcons(nullptr, nullptr, m_ui->pushButton_2);
    addLabelShadow(m_ui->headerTitle);
    addLabelShadow(m_ui->label);
    m_ui->progressBar->setValue(0);
    sweepTimer.start(sweepIntervalMs);
    connect(&sweepTimer, &QTimer::timeout, this, &PxProgressDlg::onTimer);
    // The form already wires the slot by name; keep a single connection.
    connect(m_ui->pushButton_2, SIGNAL(clicked()), this, SLOT(on_pushButton_2_clicked()),
            Qt::UniqueConnection);
    finishSkin(m_ui->headerProgressDlg, m_ui->bodyProgressDlg, m_ui->footerProgressDlg, 9, 12);
    // -1 is neither QDialog::Accepted nor QDialog::Rejected.
    setResult(-1);
    *cancelFlag = false;
}

PxProgressDlg::~PxProgressDlg()
{
    delete m_ui;
}

void PxProgressDlg::setMessage(const QString &text)
{
    PxPlainText::show(m_ui->label, text);
    // Keeps the interval set in the constructor but begins it anew, so the next step comes a full
    // 50 ms after the message.
    sweepTimer.start();
}

void PxProgressDlg::setCaption(const QString &text)
{
    PxPlainText::show(m_ui->headerTitle, text);
}

void PxProgressDlg::disableButtons(bool disable)
{
    m_ui->pushButton_2->setDisabled(disable);
}

bool PxProgressDlg::inProcess() const
{
    return processing;
}

// QDialog::accept() ends in done(), so the empty body keeps that path from hiding the box.
void PxProgressDlg::done(int)
{
}

void PxProgressDlg::reject()
{
}

void PxProgressDlg::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(event);
}

void PxProgressDlg::showEvent(QShowEvent *)
{
    processing = true;
    sweepTimer.start();
}

void PxProgressDlg::onTimer()
{
    QProgressBar *bar = m_ui->progressBar;
    // Snapping to the end keeps the sweep going: QProgressBar ignores values out of range, so with
    // a maximum of 98 a step from 95 to 100 would leave the bar stuck. Here 95 becomes 98 and
    // wraps to 0 in the same tick.
    if (bar->value() + 4 >= bar->maximum())
        bar->setValue(bar->maximum());
    if (bar->value() < bar->maximum())
        bar->setValue(bar->value() + sweepStep);
    else
        bar->setValue(0);
}

void PxProgressDlg::on_pushButton_2_clicked()
{
    reject();
}
