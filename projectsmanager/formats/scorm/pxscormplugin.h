#pragma once

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>
#include "pxprojectsmanagerlib_export.h"

class QDir;
class QGraphicsItem;
class QTextStream;
class PxArchElement;
class PxDocument;
class PxPageElement;
class PxProjectsManager;

// Exports a document as a web package: a copy of a template folder plus one page file
// per page, the pages' resources, "CourseTree.json" and the lesson's manifest entry,
// packed into a zip file. Created for one export and deleted after it.
class PXPROJECTSMANAGERLIB_EXPORT PxScormPlugin
{
    Q_DECLARE_TR_FUNCTIONS(PxScormPlugin)

public:
    enum FormatType {
        ScormFormat = 0,   // SCORM 2004, "./scorm_template"
        Html5Format = 1,   // "./HTML5_template"
        Scorm12Format = 2  // SCORM 1.2, "./scorm12_template"
    };

    explicit PxScormPlugin(PxProjectsManager *manager);

    // 0 on success; -1 empty path, -2 template folder missing, -3 the work folder, a page,
    // a resource's copy, the manifest, the course tree or the packing failed. An item
    // whose media file is missing or unreadable, and a launcher whose test the programs
    // refuse (beyond the test limits, or no readable XML), is left out and the package
    // finished: still 0, with the item in leftOutItems().
    int save(PxDocument *document, QString file, FormatType type);
    // The items the last save left out of the package, in page order.
    QList<PxPageElement *> leftOutItems() const;
    // For the teacher, in the user's language: each item left out by the last save, with
    // why, one line each.
    QStringList leftOutReasons() const;
    // Writes the page's file and resources and its course-tree entry, then its child pages.
    void addToCourseTreeForSCORM(QTextStream &courseTree, QString fileName, bool isLast, PxArchElement *element);
    QString generateScenarioFromElement(PxArchElement *element);

    static QString templateFolder(FormatType type);

private:
    QString workFolder() const;
    bool writeCourseTree(PxDocument *document);
    bool editManifest(FormatType type);
    bool writePage(const QString &fileName, PxArchElement *element);
    QString itemFragment(QGraphicsItem *item);
    QString pictureFragment(PxPageElement *item, const QString &styles);
    QString audioFragment(PxPageElement *item, const QString &styles);
    QString webFragment(PxPageElement *item, const QString &styles);
    QString tableFragment(PxPageElement *item);
    QString testFragment(PxPageElement *item);
    // What became of an item's media file. A refused test is one the programs do not read.
    enum MediaResult { MediaCopied, MediaUnreadable, MediaNotWritten, MediaRefused };
    // Copies a media file into the work folder as name.
    MediaResult copyMedia(const QString &source, const QString &name) const;
    // Unpacks a launcher's test: "test.xml" as id + ".xml", its media into the folder id.
    // A test beyond the test limits, or no readable XML, is refused with the reason.
    MediaResult copyTest(const QString &testFile, const QString &id, QString *refusal, QString *told);
    MediaResult copyUnpackedTest(const QDir &unpacked, const QString &id);
    // The item stays out of the package, for why (to the log) and told (to the teacher);
    // its fragment is empty.
    QString leaveOut(PxPageElement *item, const QString &why, const QString &told);
    // Names a package file: registered at the front of the package files list.
    void registerFile(const QString &name);
    void fail(const QString &what);

    PxProjectsManager *m_manager; // not owned
    int m_resourceCounter = 0;
    QStringList m_packageFiles;
    bool m_failed = false; // a page or a resource of the running export could not be written
    QList<PxPageElement *> m_leftOut;
    QStringList m_leftOutReasons;
};
