#pragma once

#include <QDomDocument>
#include <QString>

class PxAbstractAnswer;
class PxAbstractQuestion;
class PxTestItem;

// Writes a test as "test.xml" and copies its pictures and objects beside it,
// the file the test player and the package export read as well.
class PxTestXmlWriter
{
public:
    // The document of the test; the media are copied into mediaFolder.
    static QDomDocument build(const PxTestItem *test, const QString &mediaFolder);
    // Writes the document to fileName (".xml" appended when its last segment has
    // no suffix), the media into that file's folder. False when nothing was written.
    static bool write(const PxTestItem *test, const QString &fileName);
    static QString targetName(const QString &fileName);

private:
    static QDomElement testElement(QDomDocument &doc, const PxTestItem *test);
    static QDomElement questionElement(QDomDocument &doc, const PxAbstractQuestion *question,
                                       const QString &mediaFolder);
    static void addAnswers(QDomDocument &doc, QDomElement &questionElement,
                           const PxAbstractQuestion *question, const QString &mediaFolder);
    static QDomElement answerElement(QDomDocument &doc, const PxAbstractAnswer *answer,
                                     const QString &mediaFolder);
};
