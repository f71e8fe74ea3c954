#pragma once

#include <QString>

#include "pxsimpletest.h"
#include "pxwidgetslib_export.h"

// The simple test file: XML with the document type "TestDocument" and the root
// "Test" holding "Description" and "Questions". Written and read as UTF-8.
class PXWIDGETSLIB_EXPORT PxSimpleTestFile
{
public:
    // Larger files are refused unread.
    static const qint64 maxFileSize = 16 * 1024 * 1024;

    // Replaces the file through a temporary file; false (and the file as it was)
    // when any step fails. An empty name writes nothing and fails.
    static bool write(const PxSimpleTest &test, const QString &fileName);
    // False, with test untouched, when the file cannot be read or is no XML.
    static bool read(const QString &fileName, PxSimpleTest *test);

    static QString toXml(const PxSimpleTest &test);

private:
    // Whether the reader reads bytes as a simple test file.
    static bool readsBack(const QByteArray &bytes);
};
