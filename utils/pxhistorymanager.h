#pragma once

#include <QFile>
#include <QString>
#include <QStringList>
#include "pxutilslib_export.h"

// A recent-files list in a small text file: one tab-separated record a line,
// oldest first, at most six records, none repeating another's second field.
class PXUTILSLIB_EXPORT PxHistoryManager
{
public:
    explicit PxHistoryManager(QString path);
    virtual ~PxHistoryManager();

    void setFileName(QString path);
    QStringList getHistory();
    void addToHistory(QString record);

    static const int MaxRecords = 6;

private:
    QFile m_file;
};
