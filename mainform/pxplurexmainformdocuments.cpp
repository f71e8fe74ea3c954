// New documents and pages, opening local files and saving them.

#include "pxplurexmainform.h"
#include "pxeditorlogging.h"

#include <QDate>
#include <QDebug>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

#include "pxacceptdlg.h"
#include "pxdocument.h"
#include "pxgraphicspageitem.h"
#include "pxhistorymanager.h"
#include "pxofficerefusal.h"
#include "pxopensavefiledlg.h"
#include "pxprogressdlg.h"
#include "pxprojectsmanager.h"
#include "pxquestiondlg.h"
#include "pxreadfailure.h"
#include "pxscenarioactionelement.h"
#include "pxscenarioengine.h"
#include "pxscenarioeventelement.h"
#include "pxselectdocumentnamedlg.h"
#include "pxselectpagesizedlg.h"
#include "pxstylemanager.h"
#include "pxutils.h"

namespace {
// The scenario every new slide starts with: one action per event.
struct DefaultScenarioRow {
    // Plain literals; addDefaultScenario turns them into QStrings with fromLatin1, so they must
    // stay within Latin-1.
    const char *event;
    const char *action;
    PxScenarioActionElement::CastType cast;
};
const DefaultScenarioRow DefaultScenario[] = {
    {"onVisit", "setPass", PxScenarioActionElement::Self},
    {"onPass", "setUnLock", PxScenarioActionElement::Next},
    {"onLock", "setLock", PxScenarioActionElement::AllChilds},
    {"onUnPass", "setUnPass", PxScenarioActionElement::AllChilds},
};

// A wait notice shown while a file is read or written in the GUI thread.
class WaitNotice
{
public:
    // The notice is shown at once and goes when the member dialog is destroyed, so it lasts
    // exactly as long as the scope that holds it.
    WaitNotice(QWidget *parent, const QString &message)
        : m_dialog(&m_cancel, parent)
    {
        m_dialog.setMessage(message);
        m_dialog.disableButtons(true);
        m_dialog.show();
    }
    PxProgressDlg &dialog() { return m_dialog; }

private:
    // Declared before the dialog, so that it is initialised when the dialog receives its address
    // and is still there when the dialog is destroyed.
    bool m_cancel = false;
    PxProgressDlg m_dialog;
};

// The extension named by a filter: "Plurex Document (*.pxf)" gives "pxf".
QString filterExtension(const QString &filter)
{
    const int open = filter.indexOf(QLatin1Char('('));
    // Steps over the bracket, the star and the dot. In "Plurex Document (*.pxf)" the bracket is at
    // 16, so the start is 19, the closing bracket is at 22 and three characters are taken.
    const int start = open < 0 ? 3 : open + 3;
    const int close = filter.indexOf(QLatin1Char(')'), start);
    return filter.mid(start, (close < 0 ? filter.size() - 1 : close) - start);
}

// Compares only the part after the last dot, ignoring case: "Lesson.PXF" has the suffix "pxf",
// "lesson.pxf.bak" has not.
bool hasSuffix(const QString &fileName, const QString &suffix)
{
    return QFileInfo(fileName).suffix().compare(suffix, Qt::CaseInsensitive) == 0;
}
} // namespace

// ---- File types ----------------------------------------------------------------

int PxPlurexMainForm::loadKindOfPath(const QString &path)
{
    // Judged by the name alone, so the file need not exist: "lesson.v2.PPTX" gives "pptx".
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("pxf"))
        return PxProjectsManager::NativeFile;
    if (suffix == QLatin1String("txt"))
        return PxProjectsManager::PlainTextFile;
    // Has a code of its own because openLocalFile explains this refusal in a message, while for
    // LoadUnknown it just returns.
    if (suffix == QLatin1String("rtf"))
        return LoadRtfRefused;
    if (suffix == QLatin1String("docx"))
        return PxProjectsManager::DocxFile;
    if (suffix == QLatin1String("pptx"))
        return PxProjectsManager::PptxFile;
    return LoadUnknown;
}

QString PxPlurexMainForm::saveFileNameFor(const QString &fileName, const QString &filter)
{
    const QString extension = filterExtension(filter);
    // With the filter "(*.pxf)", "lesson.v2" becomes "lesson.v2.pxf" because its suffix is "v2",
    // while "lesson.PXF" stays as it is. An empty filter gives an empty extension and leaves the
    // name alone.
    if (extension.isEmpty() || hasSuffix(fileName, extension))
        return fileName;
    return fileName + QLatin1Char('.') + extension;
}

PxPlurexMainForm::SaveKind PxPlurexMainForm::saveKindOf(const QString &fileName, const QString &filter)
{
    // For txt and pxf the suffix decides and the filter is not looked at. saveToLocal completes
    // the name first, so "a.txt" chosen under "(*.pxf)" arrives as "a.txt.pxf" and is native.
    if (hasSuffix(fileName, QStringLiteral("txt")))
        return SavePlainText;
    if (hasSuffix(fileName, QStringLiteral("pxf")))
        return SaveNative;
    const bool html5 = filter.contains(QLatin1String("HTML5"));
    // The suffix zip can't tell the packages apart, so the filter text does: "SCORM 1.2" in it
    // gives SaveScorm12, "HTML5" skips this branch, and anything else gives SaveScorm2004.
    if (hasSuffix(fileName, QStringLiteral("zip")) && !html5)
        return filter.contains(QLatin1String("SCORM 1.2")) ? SaveScorm12 : SaveScorm2004;
    return html5 ? SaveHtml5 : SaveUnsupported;
}

// Three fields separated by tabs: the mark, the path and the current day. Callers add the record
// only after a successful read or native save.
QString PxPlurexMainForm::localHistoryRecord(const QString &path)
{
    return QStringLiteral("#F#\t") + path + QLatin1Char('\t')
           + QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
}

void PxPlurexMainForm::centreOnScreen(QWidget *dialog) const
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // QRect::right() is left plus width minus one, hence the dialog's width minus one as well. On
    // a screen 1920 wide starting at 0, a dialog 400 wide gets 959 - 199 = 760, with 760 pixels
    // left on either side.
    dialog->move((screen.left() + screen.right()) / 2 - (dialog->width() - 1) / 2,
                 (screen.top() + screen.bottom()) / 2 - (dialog->height() - 1) / 2);
}

// ---- New documents and pages -------------------------------------------------------

PxDocument *PxPlurexMainForm::createDocumentInteractive()
{
    if (!projectsManager)
        return nullptr;
    PxSelectDocumentNameDlg dlg(this);
    dlg.setStyleSheet(styleManager->style());
    dlg.setWindowModality(Qt::ApplicationModal);
    centreOnScreen(&dlg);
    if (dlg.exec() == 0)
        return nullptr;
    QString name = dlg.text();
    // An empty name is not a cancel: the document is still made, under a default name.
    if (name.isEmpty())
        name = tr("New Document");
    qCDebug(pxEditor) << "Need to remove doc created0";
    PxDocument *doc = projectsManager->createDocument(name, true);
    qCDebug(pxEditor) << "Need to remove doc created1";
    onDocumentAdded(doc);
    qCDebug(pxEditor) << "Need to remove doc created2";
    return doc;
}

PxGraphicsPageItem *PxPlurexMainForm::createPageInteractive(PxArchElement *parent)
{
    if (!parent || !projectsManager)
        return nullptr;
    PxSelectPageSizeDlg dlg(this);
    dlg.hide();
    dlg.setStyleSheet(styleManager->style());
    centreOnScreen(&dlg);
    if (dlg.exec() < 0)
        return nullptr;
    QString name = dlg.text();
    if (name.isEmpty())
        name = tr("New Page");
    PxGraphicsPageItem *page = projectsManager->createPage(parent, name, dlg.pageSizeInPx(), QString(), true);
    // The scenario goes in before onPageAdded, so that slot is handed a slide that already has its
    // default events.
    if (page)
        addDefaultScenario(page);
    // Also reached with a null page when createPage gives none, so an override of this virtual
    // slot has to accept null.
    onPageAdded(page);
    return page;
}

void PxPlurexMainForm::addDefaultScenario(PxGraphicsPageItem *page)
{
    for (const DefaultScenarioRow &row : DefaultScenario) {
        const QString eventName = QString::fromLatin1(row.event);
        // An event of this name that the page already has is reused, so that no second one is made
        // beside it. The action is added in either case, so a second run on the same page would
        // call addAction again for every row.
        PxScenarioEventElement *event = page->scenarioEngine.findEvent(eventName);
        if (!event) {
            event = new PxScenarioEventElement(eventName);
            page->addScenarioEvent(event);
        }
        event->addAction(new PxScenarioActionElement(QString(), QString(), row.cast, QString::fromLatin1(row.action)));
    }
}

// ---- Opening local files ------------------------------------------------------------

// A message about a failed read, followed by why the file was refused when a reader
// said so.
QString PxPlurexMainForm::withReadFailure(const QString &text)
{
    const QString reason = PxReadFailure::reason();
    return reason.isEmpty() ? text : text + QLatin1Char('\n') + reason;
}

// Asks before an open project is read again and leaves the reading to openLocalFile. Gives -20
// without a projects manager and -22 when the user declines; otherwise the result is that of
// openLocalFile.
short PxPlurexMainForm::loadDocumentLocal(QString path)
{
    if (!projectsManager)
        return -20;
    // An open copy of the file stays open until the new copy has been read.
    QPointer<PxDocument> openCopy = projectsManager->findLocalDocumentByFileName(path);
    // Any answer but 1 counts as a refusal. Should the copy be deleted while the question is on
    // screen, the QPointer becomes null and no dangling pointer is passed on.
    if (openCopy
        && askAccept(tr("Reopening a project"),
                     tr("This project is already open.\nAll unsaved changes will be lost.\nContinue?"), false)
               != 1)
        return -22;
    return openLocalFile(path, openCopy);
}

// Shared by opening a file and by reloading one changed on disk. The callers have already asked
// about losing the changes in the open copy, so that is not asked here. The order is type check,
// reading, closing the old copy, then history and notifications; 0 means all of it was done.
short PxPlurexMainForm::openLocalFile(const QString &path, PxDocument *openCopyArg)
{
    // Guarded once more, because the copy could be deleted while the questions or the wait notice
    // below are shown.
    QPointer<PxDocument> openCopy = openCopyArg;
    const int kind = loadKindOfPath(path);
    if (kind == LoadRtfRefused) {
        showMessage(tr("Sorry, the RTF format is not supported yet."));
        return -20;
    }
    if (kind == LoadUnknown)
        return -20;
    if (kind == PxProjectsManager::NativeFile) {
        // As the texts below show, 1 stands for a slide and 2 for an element, and both need the
        // user's consent. With 0 the opening goes straight on, and any other value ends it.
        const int content = projectsManager->checkPxfType(path);
        if (content == 1 || content == 2) {
            const QString text = content == 1
                                     ? tr("The chosen file is a slide.\nIt can be added to a new project.\n"
                                          "Continue?")
                                     : tr("The chosen file is an element.\nIt can be added to a new slide of "
                                          "a new project.\nContinue?");
            if (askAccept(tr("Load"), text, false) != 1)
                return -20;
        } else if (content != 0) {
            return -20;
        }
    }

    short error = -20;
    PxDocument *doc = loadLocalFile(path, kind, error);
    if (!doc) {
        // An office file refused by the limits of its import says which one it met.
        const bool office = kind == PxProjectsManager::DocxFile || kind == PxProjectsManager::PptxFile;
        // The code is looked up as an office refusal only for docx and pptx. For the other types
        // the reason stays empty and the general message is shown.
        const QString reason = office ? PxOfficeRefusal::text(error) : QString();
        const QString failed = tr("Document has wrong format or corrupted.");
        // A protected file or one without slides is no damaged file: its reason says all.
        if (reason.isEmpty())
            showMessage(failed);
        else
            showMessage(PxOfficeRefusal::isWholeMessage(error) ? reason : failed + QLatin1Char('\n') + reason);
        return error;
    }
    if (openCopy)
        replaceOpenCopy(openCopy, path);
    // Recorded only after a complete read, so a failed opening adds nothing to the recent files.
    openHistory->addToHistory(localHistoryRecord(path));
    onDocumentAdded(doc);
    onDocumentLoaded(doc);
    return 0;
}

PxDocument *PxPlurexMainForm::loadLocalFile(const QString &path, int kind, short &error)
{
    // Destroyed when this function returns, so the notice is gone before openLocalFile shows a
    // failure message.
    WaitNotice notice(this, tr("Loading document. Please wait."));
    bool cancel = false;
    error = -20;
    PxDocument *doc = projectsManager->loadDocument(path, PxProjectsManager::PxDocumentFileType(kind), error, cancel);
    if (error == 0 && doc)
        return doc;
    // A code of 0 without a document becomes -20. openLocalFile returns this code when it gets
    // null, and 0 would tell its callers that the file was opened.
    if (error == 0)
        error = -20;
    // A half-read document never stays behind.
    if (doc)
        deleteDocument(doc);
    return nullptr;
}

// Closes the former copy of a file that has just been read again. Both copies
// named the same file, so the file's watch is renewed for the new one.
void PxPlurexMainForm::replaceOpenCopy(PxDocument *openCopy, const QString &path)
{
    // Emptied before the deletion, so that the old copy no longer names the file which the new
    // document now uses.
    openCopy->setFileName(QString());
    deleteDocument(openCopy);
    QFileSystemWatcher *watcher = projectsManager->fileWatcher();
    // QFileSystemWatcher stops watching a file that was removed or renamed, as happens when a
    // program saves by replacing it. The path is added only if it exists and is not yet watched,
    // since addPath fails otherwise.
    if (watcher && QFileInfo::exists(path) && !watcher->files().contains(path))
        watcher->addPath(path);
}

void PxPlurexMainForm::onDocumentLoaded(PxDocument *doc)
{
    qCDebug(pxEditor) << "INS - 1";
    if (!doc)
        return;
    qCDebug(pxEditor) << "INS - 2";
    // A document without children leaves the current element as it was.
    if (PxArchElement *first = doc->firstLogicChildElement()) {
        qCDebug(pxEditor) << "INS - 3";
        first->setCurrent();
    }
}

// ---- Saving ---------------------------------------------------------------------------

short PxPlurexMainForm::save()
{
    if (!projectsManager)
        return -1;
    PxDocument *doc = projectsManager->currentDocument();
    if (!doc)
        return -20;
    // Comes before the tests of destination, so a document without a file name goes to save as
    // wherever it came from. The result may then be 1 for a cancelled dialog.
    if (doc->fileName().isEmpty() || doc->destination() == PxDocument::NewDocument)
        return saveToLocal();
    if (doc->destination() == PxDocument::LocalDocument) {
        const QString fileName = doc->fileName();
        int result;
        {
            WaitNotice notice(this, tr("Saving document. Please wait."));
            notice.dialog().setModal(true);
            centreOnScreen(&notice.dialog());
            // Keeps input away from the window should events be handled during the write. Nothing
            // between this call and setEnabled(true) may return early, or the window would stay
            // disabled.
            setEnabled(false);
            result = writeDocument(doc, fileName, SaveNative);
            setEnabled(true);
        }
        qCDebug(pxEditor) << "Saving" << fileName << "gave" << result;
        // Only a successful write enters the history; the failure code goes back to cmdSave, which
        // shows it.
        if (result == 0)
            openHistory->addToHistory(localHistoryRecord(fileName));
        return short(result);
    }
    if (doc->destination() == PxDocument::ServerDocument)
        return saveServerDocument(doc);
    return -20;
}

short PxPlurexMainForm::saveToLocal()
{
    if (!projectsManager || !projectsManager->currentDocument())
        return -15;
    PxDocument *doc = projectsManager->currentDocument();
    PxOpenSaveFileDlg dlg(this);
    startFileDialog(dlg, true);
    QString fileName = dlg.getSaveFileName(saveFormats);
    // Returns 1 rather than a negative code, so that cmdSaveAs and cmdSave stay silent after a
    // cancel.
    if (fileName.isEmpty() || dlg.result() == 0)
        return 1;
    // Done before the write, so the folder is remembered even when the save fails.
    rememberFolder(fileName);

    const QString filter = dlg.selectedFilter();
    // The name is completed before its kind is judged. "test" under "(*.pxf)" becomes "test.pxf"
    // and is native; judged as typed it has no suffix and would be unsupported.
    fileName = saveFileNameFor(fileName, filter);
    const SaveKind kind = saveKindOf(fileName, filter);
    if (kind == SaveUnsupported) {
        PxQuestionDlg message(this);
        message.setStyleSheet(styleManager->style());
        message.setMessage(tr("This format is not supported."));
        message.exec();
        return -20;
    }
    // Declared outside the block, which ends the wait notice before the message about left-out
    // items can appear.
    int result;
    {
        WaitNotice notice(this, tr("Saving document. Please wait."));
        result = writeDocument(doc, fileName, kind);
    }
    // Only a native save changes where the document belongs. A text or package export leaves its
    // name and destination alone, so the next plain save still goes to the project and not to the
    // exported file.
    if (kind == SaveNative && result == 0) {
        doc->setDestination(PxDocument::LocalDocument);
        openHistory->addToHistory(localHistoryRecord(fileName));
        doc->setFileName(fileName);
    }
    // Leaves the SCORM and HTML5 kinds, the only ones for which items can be reported as left out.
    if (kind != SaveNative && kind != SavePlainText && result == 0)
        tellLeftOutOfPackage();
    return short(result);
}

// Translates the kind into the manager's file type and passes its result through; the callers take
// 0 as success.
int PxPlurexMainForm::writeDocument(PxDocument *doc, const QString &path, SaveKind kind)
{
    switch (kind) {
    case SaveNative:
        return projectsManager->saveDocument(doc, path, PxProjectsManager::NativeFile, true);
    case SavePlainText:
        return projectsManager->saveDocument(doc, path, PxProjectsManager::PlainTextFile, true);
    case SaveScorm2004:
        return projectsManager->saveDocument(doc, path, PxProjectsManager::ScormPackage, true);
    case SaveHtml5:
        return projectsManager->saveDocument(doc, path, PxProjectsManager::Html5Package, true);
    case SaveScorm12:
        return projectsManager->saveDocument(doc, path, PxProjectsManager::Scorm12Package, true);
    // Named instead of using a default label, so that a compiler can warn when a new SaveKind has
    // no case here.
    case SaveUnsupported:
        break;
    }
    return -20;
}

// A package is written without the items whose files are gone or whose tests the programs
// refuse: the teacher is told which, and why, at most a screenful of them.
void PxPlurexMainForm::tellLeftOutOfPackage()
{
    const QStringList reasons = projectsManager->leftOutOfExportReasons();
    if (reasons.isEmpty())
        return;
    const int shown = 12;
    QStringList lines = reasons.mid(0, shown);
    // With 15 reasons, twelve lines are followed by "and 3 more"; with exactly 12 there is no
    // extra line.
    if (reasons.size() > shown)
        lines << tr("and %1 more").arg(reasons.size() - shown);
    showMessage(tr("The package is saved, but these items are left out of it:") + QStringLiteral("\n")
                + lines.join(QLatin1Char('\n')));
}

// ---- Files changed on disk -------------------------------------------------------------

// A translation may carry the whole composed text; otherwise the name goes
// into the translated pattern.
QString PxPlurexMainForm::projectChangedText(const QString &documentName, bool question)
{
    const QString composed = QStringLiteral("Project \"") + documentName
        + (question ? QStringLiteral("\" was changed by another user.\nReload it?") : QStringLiteral("\" was changed."));
    // tr returns its argument when it finds no translation, so a result equal to the composed text
    // means there is none. The document's name is part of the key: a project called Lesson looks
    // up the text with "Lesson" already in it. The temporary UTF-8 array lives until the end of
    // the statement, long enough for the call.
    const QString whole = tr(composed.toUtf8().constData());
    if (whole != composed)
        return whole;
    return question ? tr("Project \"%1\" was changed by another user.\nReload it?").arg(documentName)
                    : tr("Project \"%1\" was changed.").arg(documentName);
}

void PxPlurexMainForm::onLocalDocumentFileChanged(QString docName)
{
    // The deferral test stands last because it may put the change aside until a server operation
    // ends; an empty name must not get that far.
    if (!projectsManager || docName.isEmpty() || deferWhileServerBusy(docName))
        return;
    PxDocument *doc = projectsManager->findLocalDocumentByFileName(docName);
    if (!doc)
        return;
    // After a refusal the open copy keeps its unsaved changes, and its content may differ from the
    // file on disk.
    if (askAccept(projectChangedText(doc->name(), false), projectChangedText(doc->name(), true), false) != 1)
        return;
    // The open copy goes only once the file has been read again; a failed
    // reload keeps it and says so.
    PxReadFailure::clear();
    // Calls openLocalFile directly, because loadDocumentLocal would find the open copy and ask a
    // second time.
    const short result = openLocalFile(docName, doc);
    if (result != 0)
        showMessage(withReadFailure(tr("Project can't be reloaded. The open copy is kept. Error code: %1")
                                    .arg(result)));
}
