/*
 * Wraps a list widget in a skinned dialog and hands out the widget itself. The caller fills it
 * before running the dialog and reads the current row while the dialog still exists, because the
 * list is destroyed with it.
 */
#include "pxselectdocumensdlg.h"

#include <QGuiApplication>
#include <QScreen>

#include "ui_pxselectdocumensdlg.h"

PxSelectDocumensDlg::PxSelectDocumensDlg(QWidget *parent)
    : PxAbstractDialog(parent)
    , m_ui(new Ui_PxSelectDocumensDlg)
{
    m_ui->setupUi(this);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    // QRect::right() is left + width - 1, hence the width() - 1: on a 1920-wide screen starting at
    // 0, a 400-wide dialog lands at 959 - 199 = 760.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move((area.left() + area.right()) / 2 - (width() - 1) / 2,
             (area.top() + area.bottom()) / 2 - (height() - 1) / 2);
    }
    connectOkCancel(m_ui->pushButton, m_ui->pushButton_2, m_ui->closeBtn);
    addLabelShadow(m_ui->headerTitle);
    setCommonIcons(m_ui->closeBtn, m_ui->pushButton, m_ui->pushButton_2);
    m_ui->listWidget->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_ui->listWidget->setSelectionMode(QAbstractItemView::SingleSelection);
    m_ui->listWidget->setFocusPolicy(Qt::NoFocus);
    // On an empty list this selects nothing.
    m_ui->listWidget->setCurrentRow(0);
    finishSkin(m_ui->headerServDocDlg, m_ui->bodyServDocDlg, m_ui->footerServDocDlg, 7, 10);
}

PxSelectDocumensDlg::~PxSelectDocumensDlg()
{
    delete m_ui;
}

QListWidget *PxSelectDocumensDlg::docsList()
{
    return m_ui->listWidget;
}
