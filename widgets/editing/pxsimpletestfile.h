#pragma once

#include <QString>
#include <functional>

#include "pxsimpletest.h"
#include "pxwidgetslib_export.h"

class QDomDocument;

// The simple test file: XML with the document type "TestDocument" and the root
// "Test" holding "Description" and "Questions". Written and read as UTF-8.
class PXWIDGETSLIB_EXPORT PxSimpleTestFile
{
public:
    // Larger files are refused unread.
    static const qint64 maxFileSize = 16 * 1024 * 1024;

    // What makes the text of a file: toXml, unless a test puts a faulty writer in its place
    // to see write() keep the file when what was written reads back as something else.
    // Null restores toXml.
    using Writer = std::function<QString(const PxSimpleTest &)>;
    static void setWriter(const Writer &writer);

    // Replaces the file through a temporary file; false (and the file as it was)
    // when any step fails. What is written must read back as test, its questions and
    // answers: otherwise the file stays as it was and why, when given, tells the user
    // what differs, translated. An empty name writes nothing and fails.
    static bool write(const PxSimpleTest &test, const QString &fileName, QString *why = nullptr);
    // False, with test untouched, when the file cannot be read or is no XML.
    static bool read(const QString &fileName, PxSimpleTest *test);

    static QString toXml(const PxSimpleTest &test);

private:
    // Why bytes do not read back as test, for the user; empty when they do.
    static QString readBackDifference(const PxSimpleTest &test, const QByteArray &bytes);
    // The test of a file's tree, as read() takes it.
    static PxSimpleTest testOf(const QDomDocument &doc);
};
