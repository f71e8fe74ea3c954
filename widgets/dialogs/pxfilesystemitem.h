#pragma once

#include <QFileInfo>
#include <QListWidgetItem>

#include "pxwidgetslib_export.h"

class QListWidget;

// One row of the file-system browser: the entry it stands for, with the
// platform's icon and the entry's name as its text.
class PXWIDGETSLIB_EXPORT PxFilesystemItem : public QListWidgetItem
{
public:
    PxFilesystemItem(const QFileInfo &info, QListWidget *view);
    ~PxFilesystemItem() override;

    QFileInfo fileInfo() const;

    // The row title of an entry: a file's name; a folder's base name and complete
    // suffix; a root (no name at all) by its absolute path.
    static QString titleFor(const QFileInfo &info);

private:
    QFileInfo m_fileInfo;
};
