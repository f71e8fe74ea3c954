/*
 * Routes each load and save to the format plugin for its file type through one table of functions.
 * The public calls check their arguments, take the flag that keeps format operations from
 * overlapping, look up the type and run the plugin, and the loads then record where the document
 * belongs. A call that arrives while another operation runs is refused with FormatBusy rather than
 * queued. Native saves also move the file watcher, and package exports keep a list of the elements
 * that were left out.
 */
#include "model/pxprojectsmanager.h"

#include <QFileInfo>
#include <QFileSystemWatcher>
#include "formats/plaintext/pxplaintextplugin.h"
#include "formats/pxpxfplugin.h"
#include "formats/pxreadfailure.h"
#include "formats/scorm/pxscormplugin.h"
#include "model/pxdocument.h"
#include "model/pxpageelement.h"
#include "office/docx/pxdocxplugin.h"
#include "office/pxpptxplugin.h"

// The projects manager's loading and saving: each file type's format operations, kept
// beside the formats so the model itself knows none of them.

namespace {

// Holds a flag set for one call; the shared work folders allow one load or save at a time.
class FlagGuard
{
public:
    // Remembers the previous value instead of assuming false, so a guard inside another one
    // doesn't clear the flag too early. The destructor restores it on each way out, early returns
    // included.
    explicit FlagGuard(bool &flag) : m_flag(flag), m_old(flag) { m_flag = true; }
    ~FlagGuard() { m_flag = m_old; }

private:
    // A reference, so the flag has to outlive the guard.
    bool &m_flag;
    bool m_old;
};

// Runs one format operation unless another is under way, which answers FormatBusy.
template <typename Work>
int whileFormatRuns(bool &running, Work work)
{
    // Checked before the guard is made, so a refused call leaves the flag to the operation that
    // holds it.
    if (running)
        return PxProjectsManager::FormatBusy;
    FlagGuard guard(running);
    return work();
}

// Type 1 has no reader: loading it makes no document and reports nothing.
const int UnreadType = 1;

} // namespace

// One row of the table. The functions are plain pointers, so the lambdas in the table can't
// capture anything and get the manager as an argument.
struct PxProjectsManager::FormatOperations
{
    using Load = PxDocument *(*)(PxProjectsManager *manager, const QString &path, short &error, bool &cancel);
    using Save = int (*)(PxProjectsManager *manager, PxDocument *doc, const QString &path);

    int type;
    Load load; // null: the type is not read
    Save save; // null: the type is not written
};

// Null for a type without a row. The table is static, so the returned pointer stays valid; a new
// format needs a row here, and the first row with a matching type wins.
const PxProjectsManager::FormatOperations *PxProjectsManager::formatOperations(int type)
{
    static const FormatOperations table[] = {
        { NativeFile,
          [](PxProjectsManager *manager, const QString &path, short &error, bool &) {
              return PxPxfPlugin(manager, nullptr).load(path, error);
          },
          [](PxProjectsManager *manager, PxDocument *doc, const QString &path) {
              // Goes through the manager, not straight to the plugin, because the file watcher has
              // to be moved around the save.
              return manager->saveNative(doc, path);
          } },
        { NativeFolder,
          [](PxProjectsManager *manager, const QString &path, short &error, bool &) {
              return PxPxfPlugin(manager, nullptr).loadUncompressed(path, error);
          },
          [](PxProjectsManager *manager, PxDocument *doc, const QString &) {
              // The path is not passed on: for this type the path given to saveDocument() has no
              // effect.
              return PxPxfPlugin(manager, nullptr).saveUncompressed(doc);
          } },
        { PlainTextFile,
          [](PxProjectsManager *manager, const QString &path, short &error, bool &) {
              return PxPlainTextPlugin(manager, nullptr).load(path, error);
          },
          [](PxProjectsManager *manager, PxDocument *doc, const QString &path) {
              return PxPlainTextPlugin(manager, nullptr).save(doc, path);
          } },
        { UnreadType,
          [](PxProjectsManager *, const QString &, short &, bool &) -> PxDocument * { return nullptr; },
          nullptr },
        { DocxFile,
          [](PxProjectsManager *manager, const QString &path, short &error, bool &cancel) {
              return PxDocxPlugin(manager, nullptr).loadDocument(path, error, cancel);
          },
          nullptr },
        { PptxFile,
          [](PxProjectsManager *manager, const QString &path, short &error, bool &cancel) {
              return PxPptxPlugin(manager, nullptr).loadDocument(path, error, cancel);
          },
          nullptr },
        { ScormPackage, nullptr,
          [](PxProjectsManager *manager, PxDocument *doc, const QString &path) {
              return manager->exportPackage(doc, path, PxScormPlugin::ScormFormat);
          } },
        { Html5Package, nullptr,
          [](PxProjectsManager *manager, PxDocument *doc, const QString &path) {
              return manager->exportPackage(doc, path, PxScormPlugin::Html5Format);
          } },
        { Scorm12Package, nullptr,
          [](PxProjectsManager *manager, PxDocument *doc, const QString &path) {
              return manager->exportPackage(doc, path, PxScormPlugin::Scorm12Format);
          } },
    };
    for (const FormatOperations &operations : table) {
        if (operations.type == type)
            return &operations;
    }
    return nullptr;
}

PxDocument *PxProjectsManager::loadDocumentPrivate(QString path, PxDocumentFileType type, short &error, bool &cancel)
{
    // Set before anything can fail, so a value left from an earlier call never looks like this
    // load's error.
    error = 0;
    // Does the work of whileFormatRuns() by hand, since the result here is a document and not a
    // code.
    if (m_formatRunning) {
        error = FormatBusy;
        return nullptr;
    }
    FlagGuard running(m_formatRunning);
    // Marks reading apart from the general flag: a save sets m_formatRunning but not this one.
    FlagGuard reading(m_reading);
    const FormatOperations *operations = formatOperations(type);
    // Type 1 passes this check, as it has a load function; it comes back with null and error 0,
    // whereas a package type ends here with FormatUnknown.
    if (!operations || !operations->load) {
        error = FormatUnknown;
        return nullptr;
    }
    return operations->load(this, path, error, cancel);
}

PxDocument *PxProjectsManager::loadDocument(QString path, PxDocumentFileType type, short &error, bool &cancel)
{
    PxDocument *doc = loadDocumentPrivate(path, type, error, cancel);
    if (!doc)
        return nullptr;
    // Only a native file remains the document's own file. All other types, the native folder among
    // them, give a new document without a file name, so the imported source isn't taken for its
    // file.
    if (type == NativeFile) {
        doc->setDestination(PxDocument::LocalDocument);
        doc->setFileName(path);
    } else {
        doc->setDestination(PxDocument::NewDocument);
        doc->setFileName(QLatin1String(""));
    }
    return doc;
}

PxDocument *PxProjectsManager::loadDocument(QString localPath, QString remoteName, PxDocumentServerInfo info,
                                            PxDocumentFileType type, short &error, bool &cancel, bool)
{
    // The local path serves only for reading. The document is known by its remote name afterwards,
    // and this holds for each type, unlike in the overload above.
    PxDocument *doc = loadDocumentPrivate(localPath, type, error, cancel);
    if (!doc)
        return nullptr;
    doc->setServerInfo(info);
    doc->setDestination(PxDocument::ServerDocument);
    doc->setFileName(remoteName);
    return doc;
}

int PxProjectsManager::saveDocument(PxDocument *doc, QString path, PxDocumentFileType type, bool)
{
    if (!doc)
        return FormatUnknown;
    // A save that fails tells why there, as a read does.
    PxReadFailure::clear();
    return whileFormatRuns(m_formatRunning, [&] {
        const FormatOperations *operations = formatOperations(type);
        // The cast makes both returns of the lambda an int; with an enumerator in one of them its
        // return type could not be deduced.
        if (!operations || !operations->save)
            return int(FormatUnknown);
        return operations->save(this, doc, path);
    });
}

int PxProjectsManager::exportPackage(PxDocument *doc, const QString &path, int format)
{
    PxScormPlugin plugin(this);
    // The list describes the latest export only. It is filled whatever the result, so a failed
    // export can have entries too.
    m_leftOutOfExport.clear();
    const int result = plugin.save(doc, path, PxScormPlugin::FormatType(format));
    for (PxPageElement *item : plugin.leftOutItems())
        m_leftOutOfExport.append(item);
    m_leftOutOfExportReasons = plugin.leftOutReasons();
    return result;
}

QList<PxPageElement *> PxProjectsManager::leftOutOfExport() const
{
    QList<PxPageElement *> items;
    // The list holds guarded pointers: an element deleted since the export has become null and is
    // skipped, so the result can be shorter than the list.
    for (const QPointer<PxPageElement> &item : m_leftOutOfExport) {
        if (item)
            items.append(item);
    }
    return items;
}

int PxProjectsManager::saveNative(PxDocument *doc, const QString &path)
{
    // Watching stops before the write, as the watcher would otherwise report the manager's own
    // save as a change to the file.
    const QString watched = doc->fileName();
    if (!watched.isEmpty())
        m_fileWatcher->removePath(watched);
    const int result = PxPxfPlugin(this, nullptr).save(doc, path);
    // A failed save keeps watching the file the document still belongs to.
    const QString next = result == 0 ? path : watched;
    // A watcher can't take a path that doesn't exist. Saving a document of file A to B watches B
    // on success and A again on failure; a document that has no file yet and fails to save leaves
    // nothing to watch.
    if (!next.isEmpty() && QFileInfo::exists(next))
        m_fileWatcher->addPath(next);
    return result;
}

int PxProjectsManager::checkPxfType(QString path)
{
    // Even this check takes the flag, so callers can get FormatBusy besides the plugin's own
    // answers.
    return whileFormatRuns(m_formatRunning, [&] { return PxPxfPlugin(this, nullptr).checkPxfType(path); });
}

int PxProjectsManager::savePage(PxGraphicsPageItem *page, QString path)
{
    if (!page)
        return FormatUnknown;
    PxReadFailure::clear();
    return whileFormatRuns(m_formatRunning, [&] { return PxPxfPlugin(this, nullptr).savePage(page, path); });
}

int PxProjectsManager::saveElement(QGraphicsItem *item, QString path)
{
    if (!item)
        return FormatUnknown;
    PxReadFailure::clear();
    return whileFormatRuns(m_formatRunning, [&] { return PxPxfPlugin(this, nullptr).saveElement(item, path); });
}

short PxProjectsManager::loadPageOrElement(PxArchElement *target, QString path)
{
    if (!target)
        return FormatUnknown;
    return short(whileFormatRuns(m_formatRunning, [&] {
        // Set inside the operation, so a call refused as busy never touches the reading flag.
        FlagGuard reading(m_reading);
        short error = 0;
        PxPxfPlugin(this, nullptr).loadPageOrElement(path, target, error);
        // The plugin reports through a short, which travels as an int through the shared helper
        // and is narrowed again outside.
        return int(error);
    }));
}
