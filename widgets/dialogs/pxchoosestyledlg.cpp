#include "pxchoosestyledlg.h"

#include <QDir>

#include "ui_pxchoosestyledlg.h"
#include "pxwidgetscreen.h"

PxChooseStyleDlg::PxChooseStyleDlg(QWidget *parent)
    : PxAbstractDialog(parent)
    , m_ui(new Ui_PxChooseStyleDlg)
{
    m_ui->setupUi(this);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setCommonIcons(m_ui->closeBtn, m_ui->acceptStyleBtn, m_ui->cancelBtn);
    addLabelShadow(m_ui->headerTitle);
    addLabelShadow(m_ui->label);
    fillThemeList();
    m_ui->styleComboBox->setFocusPolicy(Qt::NoFocus);
    m_ui->styleComboBox->setFont(QFont(QStringLiteral("Arial"), 8));
    connectOkCancel(m_ui->acceptStyleBtn, m_ui->cancelBtn, m_ui->closeBtn);
    finishSkin(m_ui->headerStyleDlg, m_ui->bodyStyleDlg, m_ui->footerStyleDlg, 9, 12);
}

PxChooseStyleDlg::~PxChooseStyleDlg()
{
    delete m_ui;
}

QWidget *PxChooseStyleDlg::getListWidget()
{
    return m_ui->styleComboBox;
}

void PxChooseStyleDlg::fillThemeList()
{
    const QFont itemFont = PxWidgetScreen::entryFont(8, getResolutioinCoefficient(), getDpiCoefficient());
    const QDir styles(QStringLiteral("./style/"));
    if (!styles.exists())
        return;
    const QFileInfoList themes = styles.entryInfoList({QStringLiteral("*.qss")}, QDir::Files, QDir::Unsorted);
    for (int i = 0; i < themes.size(); ++i) {
        m_ui->styleComboBox->addItem(themes.at(i).baseName());
        m_ui->styleComboBox->setItemData(i, itemFont, Qt::FontRole);
    }
}
