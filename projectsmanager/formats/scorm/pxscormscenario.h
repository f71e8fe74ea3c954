#pragma once

#include <QString>

class PxArchElement;
class PxScenarioActionElement;
class PxScenarioEngine;
class QObject;

// The script block of a package page: the scenarios of the page and of its test
// launchers as an object inside a script comment, which the package player reads.
class PxScormScenario
{
public:
    static QString script(PxArchElement *element);
    // The file name of a page in a package: "page" + identifier + ".html". An identifier
    // that is not 32 hexadecimal digits is replaced by its MD5, so a name read from a
    // document can never reach outside the package folder.
    static QString pageFileName(const QString &uniqueId);
    static bool isPlainId(const QString &id);
    // The number that names a test launcher within one export.
    static QString launcherNumber(const void *launcher);

private:
    // One "key: function(){...}" entry per event slot carrying tag.
    static void appendEntries(QString &text, int &count, const QObject *owner, const char *tag,
                              const PxScenarioEngine &engine, const QString &keySuffix, const QString &pageFile);
    // One call of the package player; empty for an action that is not written.
    static QString call(const PxScenarioActionElement &action, const QString &pageFile);
};
