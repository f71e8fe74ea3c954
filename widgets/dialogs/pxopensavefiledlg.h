#pragma once

#include <QFileInfo>
#include <QStringList>

#include "pxabstractdialog.h"
#include "pxfilesystemwidget.h"
#include "pxwidgetslib_export.h"

class QListWidgetItem;
class QSplitter;
class PxPictureJob;
class PxPreviewFtrame;
class Ui_PxOpenSaveFileDlg;

// The system's own file dialog in the dialog skin. Each mode call sets the
// dialog up, runs it modally and returns the chosen path (empty when nothing
// was chosen): getFileName (open), getSaveFileName (save), getDirName (folder).
class PXWIDGETSLIB_EXPORT PxOpenSaveFileDlg : public PxAbstractDialog
{
    Q_OBJECT
public:
    explicit PxOpenSaveFileDlg(QWidget *parent = nullptr);
    ~PxOpenSaveFileDlg() override;

    QString getFileName(const QString &filter);
    QString getSaveFileName(const QString &filter);
    QString getDirName();
    QString selectedFilter() const;
    void showPreview();

    void setCurDir(const QString &path) { fileSystemWidget->setCurrentDir(QFileInfo(path)); }
    // Where a file dialog opens when no folder was used yet: the user's documents
    // folder, else the home folder; never the program's resources.
    static QString defaultFolder();

    // The filters of a filter string ("A (*.a);;B (*.b)"), empty parts skipped.
    static QStringList filterList(const QString &filter);
    // The name patterns of one filter: the text between "(" and ")" split at
    // every blank. Text without "(" is taken whole; a missing ")" ends it at the end.
    static QStringList filterPatterns(const QString &filterText);

public slots:
    void onNewDir();

private slots:
    void onTestValid(const QString &text);
    void onActivatedComboBox(const QString &text);
    void onItemDoubleClicked(QListWidgetItem *item);
    void onFileSysCurrentItemChanged(QListWidgetItem *current, QListWidgetItem *previous);
    void onRebuildList(QString dirName);

protected slots:
    void accept() override;

private:
    enum Mode { NoMode, OpenMode, SaveMode, FolderMode };

    void setupFilters(const QString &filter);
    void connectOrWarn(bool connected);
    QString chosenEntryPath() const;
    QString chosenFolderPath() const;
    void acceptFolder();
    void updateOkButton();
    QString typedFullPath() const;
    QString typedEntryPath() const;
    bool acceptTypedPath();
    QString saveTargetPath() const;
    bool selectionChosen() const;
    bool confirmOverwrite();
    void showMessage(const QString &text);
    void loadPreview(const QFileInfo &entry);
    void stopPreviewJob();

    Ui_PxOpenSaveFileDlg *m_ui;
    PxFilesystemWidget *fileSystemWidget;
    PxPreviewFtrame *previewFrame;
    PxPictureJob *m_previewJob = nullptr; // a large picture being decoded for the preview
    bool dirMode = false;
    Mode m_mode = NoMode;
    QSplitter *m_previewSplitter; // shown with the preview, so the browser takes the width otherwise
};
