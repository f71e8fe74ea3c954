/*
 * Builds the About box from its form, icons and label shadows, and turns a build date into a
 * version text.
 */
#include "pxaboutdlg.h"

#include <QDate>
#include <QLocale>

#include "ui_pxaboutdlg.h"

PxAboutDlg::PxAboutDlg(QWidget *parent)
    : PxAbstractDialog(parent)
    , m_ui(new Ui_PxAboutDlg)
{
    m_ui->setupUi(this);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setCommonIcons(m_ui->closeBtn, m_ui->okBtn, nullptr);
    addLabelShadow(m_ui->headerTitle);
    addLabelShadow(m_ui->label_2);
    addLabelShadow(m_ui->label_3);
    addLabelShadow(m_ui->label_5);
    addLabelShadow(m_ui->version_label);
    // Here the close button accepts too.
    connectOkCancel(m_ui->okBtn, nullptr, nullptr);
    connectResult(m_ui->closeBtn, SLOT(accept()));
    // Comes last: it scales the finished form and then reads the band sizes used for painting.
    finishSkin(m_ui->headerAboutDlg, m_ui->bodyAboutDlg, m_ui->footerAboutDlg, 9, 12);
}

PxAboutDlg::~PxAboutDlg()
{
    delete m_ui;
}

void PxAboutDlg::setVersion(const QString &version)
{
    m_ui->version_label->setText(version);
}

QString PxAboutDlg::versionFromBuildDate(const QString &buildDate)
{
    // __DATE__ pads a one-digit day with a space: "Jan  4 2014" is simplified to "Jan 4 2014" and
    // gives "20140104". The C locale keeps month names English.
    const QDate date = QLocale::c().toDate(buildDate.simplified(), QStringLiteral("MMM d yyyy"));
    return date.isValid() ? date.toString(QStringLiteral("yyyyMMdd")) : QString();
}
