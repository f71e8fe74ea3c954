#include "pxopensavefiledlg.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QSplitter>
#include <QStandardPaths>

#include <algorithm>

#include "pxacceptdlg.h"
#include "pxwidgetscreen.h"
#include "pxfilesystemitem.h"
#include "pxinputdlg.h"
#include "pxpreviewftrame.h"
#include "pxquestiondlg.h"
#include "pxpicturejob.h"
#include "pxpicturereader.h"
#include "ui_pxopensavefiledlg.h"
#include "pxwidgetslogging.h"

namespace {

const QDir::Filters fileModeFilters = QDir::Dirs | QDir::Files | QDir::Drives | QDir::NoDot
                                      | QDir::NoDotDot;
const QDir::Filters folderModeFilters = QDir::AllDirs | QDir::Drives | QDir::NoDot | QDir::NoDotDot;

QString withSlash(const QString &path)
{
    return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}

// The one extension a save filter names ("Plurex Document (*.pxf)" gives "pxf"),
// as the callers complete a chosen name; empty for several patterns.
QString singleExtension(const QString &filterText)
{
    const int start = filterText.indexOf(QLatin1String("(*."));
    if (start < 0)
        return QString();
    const int end = filterText.indexOf(QLatin1Char(')'), start);
    const QString extension = filterText.mid(start + 3, end < 0 ? -1 : end - start - 3);
    if (extension.contains(QLatin1Char(' ')) || extension.contains(QLatin1Char('*')))
        return QString();
    return extension;
}

} // namespace

PxOpenSaveFileDlg::PxOpenSaveFileDlg(QWidget *parent)
    : PxAbstractDialog(parent)
    , m_ui(new Ui_PxOpenSaveFileDlg)
{
    m_ui->setupUi(this);
    m_ui->pushButton_2->setEnabled(false);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    addLabelShadow(m_ui->headerTitle);
    addLabelShadow(m_ui->label);
    addLabelShadow(m_ui->label_2);
    setCommonIcons(m_ui->closeBtn, m_ui->pushButton_2, m_ui->pushButton);
    setSkinIcon(m_ui->backBtn, QStringLiteral("up_button.png"), 20);
    setSkinIcon(m_ui->folderBtn, QStringLiteral("new_folder.png"), 20);

    previewFrame = new PxPreviewFtrame(this);
    previewFrame->setMinimumSize(200, 200);
    previewFrame->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    previewFrame->setFrameShape(QFrame::NoFrame);
    previewFrame->setFrameShadow(QFrame::Raised);

    fileSystemWidget = new PxFilesystemWidget(this);
    fileSystemWidget->setMinimumSize(60, 0);
    setCurDir(defaultFolder());
    m_ui->browserLayout->addWidget(fileSystemWidget);

    m_previewSplitter = new QSplitter(Qt::Horizontal, this);
    m_ui->horizontalLayout->addWidget(m_previewSplitter);
    m_ui->comboBox->setFont(QFont(QStringLiteral("Arial"), 8));
    m_previewSplitter->addWidget(previewFrame);

    connect(fileSystemWidget, &PxFilesystemWidget::newDirCreate, this, &PxOpenSaveFileDlg::onNewDir);
    connect(fileSystemWidget, &PxFilesystemWidget::rebuildListCompleat,
            this, &PxOpenSaveFileDlg::onRebuildList);
    connectOrWarn(connect(m_ui->lineEdit, &QLineEdit::textChanged, this, &PxOpenSaveFileDlg::onTestValid));
    connectOrWarn(connect(m_ui->backBtn, &QPushButton::clicked, fileSystemWidget, &PxFilesystemWidget::upToDir));
    connectOrWarn(connect(m_ui->folderBtn, &QPushButton::clicked, fileSystemWidget, &PxFilesystemWidget::newDir));
    connectOrWarn(connect(m_ui->comboBox, &QComboBox::textActivated,
                          this, &PxOpenSaveFileDlg::onActivatedComboBox));
    connectOrWarn(connect(fileSystemWidget, &QListWidget::currentItemChanged,
                          this, &PxOpenSaveFileDlg::onFileSysCurrentItemChanged));
    connectOkCancel(m_ui->pushButton_2, m_ui->pushButton, m_ui->closeBtn);
    connectOrWarn(connect(fileSystemWidget, &PxFilesystemWidget::pxItemDoubleClicked,
                          this, &PxOpenSaveFileDlg::onItemDoubleClicked));

    previewFrame->hide();
    m_previewSplitter->hide();
    finishSkin(m_ui->headerOpenSaveDlg, m_ui->bodyOpenSaveDlg, m_ui->footerOpenSaveDlg, 6, 8);
}

PxOpenSaveFileDlg::~PxOpenSaveFileDlg()
{
    delete m_ui;
}

QString PxOpenSaveFileDlg::defaultFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

void PxOpenSaveFileDlg::connectOrWarn(bool connected)
{
    if (!connected)
        qCWarning(pxWidgets) << "failed to connect signal to slot";
}

QStringList PxOpenSaveFileDlg::filterList(const QString &filter)
{
    return filter.split(QStringLiteral(";;"), Qt::SkipEmptyParts);
}

QStringList PxOpenSaveFileDlg::filterPatterns(const QString &filterText)
{
    QString patterns = filterText;
    const int open = filterText.indexOf(QLatin1Char('('));
    if (open >= 0) {
        const int close = filterText.indexOf(QLatin1Char(')'), open + 1);
        patterns = filterText.mid(open + 1, close < 0 ? -1 : close - open - 1);
    }
    return patterns.split(QLatin1Char(' '), Qt::KeepEmptyParts, Qt::CaseSensitive);
}

void PxOpenSaveFileDlg::setupFilters(const QString &filter)
{
    m_ui->comboBox->clear();
    m_ui->comboBox->addItems(filterList(filter));
    const QFont itemFont = PxWidgetScreen::entryFont(8, getResolutioinCoefficient(), getDpiCoefficient());
    for (int i = 0; i < m_ui->comboBox->count(); ++i)
        m_ui->comboBox->setItemData(i, itemFont, Qt::FontRole);
    if (m_ui->comboBox->count() > 0)
        onActivatedComboBox(m_ui->comboBox->itemText(0));
}

QString PxOpenSaveFileDlg::getFileName(const QString &filter)
{
    m_ui->comboBox->clear();
    m_ui->lineEdit->clear();
    m_ui->headerTitle->setText(tr("Choose file"));
    fileSystemWidget->setFilters(fileModeFilters);
    setupFilters(filter);
    m_mode = OpenMode;
    const int result = exec();
    const QString chosen = result == 0 ? QString() : chosenEntryPath();
    m_mode = NoMode;
    if (result == 0)
        setResult(0);
    return chosen;
}

QString PxOpenSaveFileDlg::getSaveFileName(const QString &filter)
{
    m_ui->headerTitle->setText(tr("Save"));
    m_ui->comboBox->clear();
    m_ui->lineEdit->clear();
    fileSystemWidget->setFilters(fileModeFilters);
    setupFilters(filter);
    m_mode = SaveMode;
    const int result = exec();
    m_mode = NoMode;
    if (result == 0) {
        setResult(0);
        return QString();
    }
    const QString target = saveTargetPath();
    if (!target.isEmpty())
        qCDebug(pxWidgets) << fileSystemWidget->curDir().absolutePath();
    return target;
}

QString PxOpenSaveFileDlg::getDirName()
{
    m_ui->comboBox->clear();
    m_ui->lineEdit->clear();
    const QString labelText = m_ui->label->text();
    m_ui->headerTitle->setText(tr("Choose folder"));
    m_ui->label_2->hide();
    m_ui->comboBox->hide();
    m_ui->label->setText(tr("Directory"));
    fileSystemWidget->setFilters(folderModeFilters);
    dirMode = true;
    m_mode = FolderMode;
    updateOkButton();
    const int result = exec();
    const QString chosen = result == 0 ? QString() : chosenEntryPath();
    m_mode = NoMode;
    dirMode = false;
    updateOkButton();
    m_ui->label->setText(labelText);
    m_ui->label_2->show();
    m_ui->comboBox->show();
    return chosen;
}

QString PxOpenSaveFileDlg::selectedFilter() const
{
    return m_ui->comboBox->currentText();
}

void PxOpenSaveFileDlg::showPreview()
{
    m_previewSplitter->show();
    previewFrame->show();
}

bool PxOpenSaveFileDlg::selectionChosen() const
{
    const QList<QListWidgetItem *> selected = fileSystemWidget->selectedItems();
    return !selected.isEmpty() && dynamic_cast<PxFilesystemItem *>(selected.first());
}

// A full path typed into the name field, cleaned; empty when the field holds a bare name.
QString PxOpenSaveFileDlg::typedFullPath() const
{
    const QString text = m_ui->lineEdit->text().trimmed();
    if (text.isEmpty() || !QDir::isAbsolutePath(text))
        return QString();
    return QDir::cleanPath(text);
}

// The name in the field as an entry of the folder on show; empty for a full path,
// for no name and on the drive list.
QString PxOpenSaveFileDlg::typedEntryPath() const
{
    const QString name = m_ui->lineEdit->text();
    const QFileInfo folder = fileSystemWidget->curDir();
    if (name.trimmed().isEmpty() || QDir::isAbsolutePath(name.trimmed()) || !folder.exists())
        return QString();
    return withSlash(folder.absoluteFilePath()) + name;
}

// A typed full path is taken as the user means it: a folder is entered, a file
// (or in folder mode a folder) is the answer. False when the dialog stays open.
bool PxOpenSaveFileDlg::acceptTypedPath()
{
    const QString typed = typedFullPath();
    const QFileInfo info(typed);
    if (info.isDir() && m_mode != FolderMode) {
        setCurDir(typed);
        m_ui->lineEdit->clear();
        return false;
    }
    const bool usable = m_mode == SaveMode     ? info.absoluteDir().exists()
                        : m_mode == FolderMode ? info.isDir()
                                               : info.isFile();
    if (!usable) {
        showMessage(m_mode == SaveMode ? tr("There is no folder \"%1\".").arg(info.absolutePath())
                                       : tr("There is no file \"%1\".").arg(typed));
        return false;
    }
    return true;
}

// The typed full path, the selected folder itself, or the selected file's folder
// with the name in the field; with nothing selected, the file of the folder on
// show that the field names (open mode). In folder mode, the folder the field names.
QString PxOpenSaveFileDlg::chosenEntryPath() const
{
    const QString typed = typedFullPath();
    if (!typed.isEmpty())
        return QFileInfo::exists(typed) ? typed : QString();
    if (m_mode == FolderMode)
        return chosenFolderPath();
    if (!selectionChosen()) {
        const QString entry = typedEntryPath();
        return m_mode == OpenMode && QFileInfo(entry).isFile() ? entry : QString();
    }
    const QFileInfo entry = static_cast<PxFilesystemItem *>(fileSystemWidget->selectedItems().first())->fileInfo();
    if (entry.isDir())
        return QDir::cleanPath(entry.absoluteFilePath());
    return withSlash(entry.absolutePath()) + m_ui->lineEdit->text();
}

// The folder mode's answer: the subfolder of the folder on show that the field names
// (a clicked row fills the field, and names a drive on the drive list), or with the field
// empty the folder on show itself; empty when the field names no folder.
QString PxOpenSaveFileDlg::chosenFolderPath() const
{
    if (selectionChosen()) {
        auto *row = static_cast<PxFilesystemItem *>(fileSystemWidget->selectedItems().first());
        if (row->text() == m_ui->lineEdit->text() && row->fileInfo().isDir())
            return QDir::cleanPath(row->fileInfo().absoluteFilePath());
    }
    if (m_ui->lineEdit->text().trimmed().isEmpty()) {
        const QFileInfo folder = fileSystemWidget->curDir();
        return folder.exists() ? QDir::cleanPath(folder.absoluteFilePath()) : QString();
    }
    const QString entry = typedEntryPath();
    return QFileInfo(entry).isDir() ? QDir::cleanPath(entry) : QString();
}

// The current folder with the typed name; empty on the drive list or without a name.
QString PxOpenSaveFileDlg::saveTargetPath() const
{
    const QString typed = typedFullPath();
    if (!typed.isEmpty())
        return QFileInfo(typed).absoluteDir().exists() && !QFileInfo(typed).isDir() ? typed : QString();
    const QFileInfo folder = fileSystemWidget->curDir();
    if (!folder.exists() || m_ui->lineEdit->text().isEmpty() || folder.absoluteFilePath().isEmpty())
        return QString();
    return withSlash(folder.absoluteFilePath()) + m_ui->lineEdit->text();
}

// Saving over a file asks first. The callers append the filter's extension to
// a name without it, so that completed name is checked too.
bool PxOpenSaveFileDlg::confirmOverwrite()
{
    const QString target = saveTargetPath();
    if (target.isEmpty())
        return true;
    QString existing = QFileInfo::exists(target) ? target : QString();
    const QString extension = singleExtension(selectedFilter());
    if (existing.isEmpty() && !extension.isEmpty()
        && QFileInfo(target).completeSuffix() != extension
        && QFileInfo::exists(target + QLatin1Char('.') + extension))
        existing = target + QLatin1Char('.') + extension;
    if (existing.isEmpty())
        return true;
    PxAcceptDlg question(this);
    question.setCaption(tr("Save"));
    question.setText(tr("The file \"%1\" already exists.\nDo you want to replace it?")
                         .arg(QFileInfo(existing).fileName()));
    question.hideButton(true);
    return question.exec() == 1;
}

void PxOpenSaveFileDlg::showMessage(const QString &text)
{
    PxQuestionDlg message(this);
    message.setMessage(text);
    message.exec();
}

void PxOpenSaveFileDlg::accept()
{
    if (!typedFullPath().isEmpty()) {
        if (!acceptTypedPath())
            return;
        if (m_mode == SaveMode && !confirmOverwrite())
            return;
        PxAbstractDialog::accept();
        return;
    }
    if (m_mode == FolderMode) {
        acceptFolder();
        return;
    }
    const QString entry = typedEntryPath();
    if (QFileInfo(entry).isDir()) {
        // A folder named in the field is entered, as a double click on its row would.
        setCurDir(entry);
        m_ui->lineEdit->clear();
        return;
    }
    if (m_mode == OpenMode && !selectionChosen() && !QFileInfo(entry).isFile()) {
        showMessage(entry.isEmpty() ? tr("Choose a file in the list.")
                                    : tr("There is no file \"%1\".").arg(entry));
        return;
    }
    if (m_mode == SaveMode && saveTargetPath().isEmpty()) {
        // The drive list is on show: there is no folder to save in.
        showMessage(tr("Choose a folder to save the file in."));
        return;
    }
    if (m_mode == SaveMode && !confirmOverwrite())
        return;
    PxAbstractDialog::accept();
}

// Enter and OK choose the folder the field names, or the folder on show with the
// field empty; a name of no folder is explained and the dialog stays.
void PxOpenSaveFileDlg::acceptFolder()
{
    if (!chosenFolderPath().isEmpty()) {
        PxAbstractDialog::accept();
        return;
    }
    const QString typed = m_ui->lineEdit->text();
    if (typed.trimmed().isEmpty()) {
        showMessage(tr("Choose a folder in the list."));
        return;
    }
    const QString entry = typedEntryPath();
    showMessage(tr("There is no folder \"%1\".").arg(entry.isEmpty() ? typed : entry));
}

void PxOpenSaveFileDlg::onTestValid(const QString &)
{
    updateOkButton();
}

// OK needs a name, but in folder mode the folder on show is an answer by itself.
void PxOpenSaveFileDlg::updateOkButton()
{
    const bool folderShown = m_mode == FolderMode && fileSystemWidget->curDir().exists();
    m_ui->pushButton_2->setEnabled(!m_ui->lineEdit->text().isEmpty() || folderShown);
}

void PxOpenSaveFileDlg::onActivatedComboBox(const QString &text)
{
    if (text.isEmpty())
        return;
    fileSystemWidget->setNameFilters(filterPatterns(text));
}

void PxOpenSaveFileDlg::onItemDoubleClicked(QListWidgetItem *item)
{
    auto *row = dynamic_cast<PxFilesystemItem *>(item);
    if (row && !row->fileInfo().isDir())
        accept();
}

void PxOpenSaveFileDlg::onFileSysCurrentItemChanged(QListWidgetItem *current, QListWidgetItem *)
{
    stopPreviewJob();
    previewFrame->setPixmap(QImage());
    auto *row = dynamic_cast<PxFilesystemItem *>(current);
    if (!row)
        return;
    const QFileInfo entry = row->fileInfo();
    if (entry.isDir() && !dirMode)
        return;
    m_ui->lineEdit->setText(row->text());
    const QFileInfo folder = fileSystemWidget->curDir();
    m_ui->pathEdit->setText(folder.exists() ? folder.absoluteFilePath() : QString());
    loadPreview(entry);
}

void PxOpenSaveFileDlg::loadPreview(const QFileInfo &entry)
{
    const QString suffix = entry.suffix().toLower();
    const QList<QByteArray> formats = QImageReader::supportedImageFormats();
    for (const QByteArray &format : formats) {
        if (QString::fromLatin1(format).toLower() != suffix)
            continue;
        const QString path = entry.absoluteFilePath();
        const PxPictureReader::Plan plan = PxPictureReader::plan(path);
        if (plan.isRefused())
            return;
        if (!plan.isQuick()) {
            // A large picture is decoded apart: the list stays quick to move through, and
            // the preview shows it when done, unless another entry was chosen meanwhile.
            m_previewJob = PxPictureJob::decode(path, QSize(), this);
            connect(m_previewJob, &PxPictureJob::finished, this, [this, job = m_previewJob] {
                if (job != m_previewJob)
                    return;
                previewFrame->setPixmap(job->image());
                stopPreviewJob();
            });
            return;
        }
        const QImage image = PxPictureReader::read(path);
        if (!image.isNull())
            previewFrame->setPixmap(image);
        return;
    }
}

void PxOpenSaveFileDlg::stopPreviewJob()
{
    if (!m_previewJob)
        return;
    m_previewJob->deleteLater();
    m_previewJob = nullptr;
}

void PxOpenSaveFileDlg::onRebuildList(QString dirName)
{
    m_ui->pathEdit->setText(dirName);
    // In folder mode the field names a folder inside the one on show: a name from the
    // folder left behind would name nothing here.
    if (m_mode == FolderMode)
        m_ui->lineEdit->clear();
    updateOkButton();
}

void PxOpenSaveFileDlg::onNewDir()
{
    PxInputDlg input(this);
    input.setCaption(tr("New folder"));
    input.setText(tr("Enter the name of the new folder"));
    if (input.exec() == 0)
        return;
    const QString name = input.getText();
    if (!name.isEmpty()) {
        const QFileInfo folder = fileSystemWidget->curDir();
        const QDir dir(folder.absoluteFilePath());
        // A name is one folder inside the folder on show, never a path elsewhere.
        const bool plainName = name != QLatin1String(".") && name != QLatin1String("..")
                               && !name.contains(QLatin1Char('/'));
        const QString path = dir.filePath(name);
        const bool made = folder.exists() && plainName
                          && (QFileInfo(path).isDir() || dir.mkdir(name));
        if (made)
            fileSystemWidget->setCurrentDir(QFileInfo(path));
        else
            showMessage(tr("The folder \"%1\" could not be created.").arg(name));
    }
    fileSystemWidget->rebuildList();
}
