#pragma once

#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QStringList>

#include "pxwidgetslib_export.h"

// The list in the middle of the file dialog: either the top level (the drive
// list: the file-system root and the user's home folder) or the contents of
// one folder, folders first. It opens nothing itself: double clicks, every
// rebuilt listing and a new-folder request are reported as signals.
class PXWIDGETSLIB_EXPORT PxFilesystemWidget : public QListWidget
{
    Q_OBJECT
public:
    explicit PxFilesystemWidget(QWidget *parent = nullptr);
    ~PxFilesystemWidget() override;

    void rebuildList();

    // An existing folder is shown; anything else shows the drive list.
    void setCurrentDir(const QFileInfo &dir)
    {
        if (dir.exists() && dir.isDir())
            currentDir = QFileInfo(QDir::cleanPath(dir.absoluteFilePath()));
        else
            currentDir = QFileInfo(QString());
        rebuildList();
    }
    void setFilters(QDir::Filters f)
    {
        filters = f;
        rebuildList();
    }
    void setNameFilters(const QStringList &patterns)
    {
        nameFilters = patterns;
        rebuildList();
    }
    void setSort(QDir::SortFlags s)
    {
        sortFlags = s;
        rebuildList();
    }
    QFileInfo curDir() const { return currentDir; }

    // The top level: every root the platform reports, then the home folder.
    static QFileInfoList driveList();

public slots:
    void upToDir();
    void newDir();

signals:
    void pxItemDoubleClicked(QListWidgetItem *item);
    void rebuildListCompleat(QString dirName);
    void newDirCreate();

private slots:
    void onItemDoubleClicked(QListWidgetItem *item);

private:
    bool showsFolder() const;
    void appendRows(const QFileInfoList &entries, bool folders, bool driveRows, const QFont &font);

    double resolutionCoefficient = 1.0;
    double dpiCoefficient = 1.0;
    QFileInfo currentDir;
    QStringList nameFilters;
    QDir::Filters filters = QDir::Dirs | QDir::Files | QDir::Drives | QDir::Hidden | QDir::NoDot
                            | QDir::NoDotDot;
    QDir::SortFlags sortFlags = QDir::DirsFirst;
};
