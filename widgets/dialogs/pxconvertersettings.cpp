/*
 * Takes a folder path, typed or browsed for, and closes with OK only when that path exists. The
 * browse button runs the folder chooser and copies its answer into the line edit; accept() then
 * checks that field's text, whichever way it got there.
 */
#include "pxconvertersettings.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QStandardPaths>

#include "pxopensavefiledlg.h"
#include "pxquestiondlg.h"
#include "ui_pxconvertersettings.h"

PxConverterSettings::PxConverterSettings(QWidget *parent)
    : PxAbstractDialog(parent)
    , m_ui(new Ui_PxConverterSettings)
{
    m_ui->setupUi(this);
    m_browseFolder = documentsFolder();
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setCommonIcons(m_ui->closeBtn, m_ui->okBtn, m_ui->cancelBtn);
    addLabelShadow(m_ui->headerTitle);
    addLabelShadow(m_ui->label);
    connectOkCancel(m_ui->okBtn, m_ui->cancelBtn, m_ui->closeBtn);
    connect(m_ui->browseBtn, &QToolButton::clicked, this, &PxConverterSettings::openBrowser);
    finishSkin(m_ui->headerConverterSettings, m_ui->bodyConverterSettings,
               m_ui->footerConverterSettings, 6, 10);
}

PxConverterSettings::~PxConverterSettings()
{
    delete m_ui;
}

QString PxConverterSettings::documentsFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The platform can report no Documents location, or one that is not on the disk, so both cases
    // fall back to the home folder.
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents;
    return QDir::homePath();
}

void PxConverterSettings::setDefaultPath(const QString &path)
{
    m_ui->lineEdit->setText(path);
}

QString PxConverterSettings::defaultPath() const
{
    return m_ui->lineEdit->text();
}

void PxConverterSettings::openBrowser()
{
    PxOpenSaveFileDlg chooser(this);
    chooser.setCurDir(m_browseFolder);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        chooser.move(screen->geometry().center() - chooser.rect().center());
    const QString chosen = chooser.getDirName();
    // A cancelled or empty choice leaves the field and the remembered folder as they were.
    if (chosen.isEmpty() || chooser.result() == 0)
        return;
    // The parent is remembered, so the next browse lists the chosen folder among its neighbours:
    // after /data/out it starts in /data.
    m_browseFolder = QFileInfo(chosen).absolutePath();
    m_ui->lineEdit->setText(chosen);
}

void PxConverterSettings::accept()
{
    if (QFileInfo::exists(m_ui->lineEdit->text())) {
        PxAbstractDialog::accept();
        return;
    }
    // The base's accept() is not called here, so the dialog stays open with the text kept for
    // correction.
    PxQuestionDlg message(this);
    message.setMessage(tr("The chosen folder does not exist."));
    message.exec();
}
