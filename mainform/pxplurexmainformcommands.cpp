// Command dispatch of the main window and the document operations it wraps.

#include "pxplurexmainform.h"
#include "pxeditorlogging.h"

#include <QDebug>
#include <QScreen>
#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include "pxclientsmanager.h"
#include "pxdocument.h"
#include "pxgraphicspageitem.h"
#include "pxgraphicsscene.h"
#include "pxopensavefiledlg.h"
#include "pxpageelement.h"
#include "pxprojectsmanager.h"
#include "pxquestiondlg.h"
#include "pxreadfailure.h"
#include "pxstylemanager.h"
#include "pxutils.h"

// Turns numeric command ids into calls on the window and puts user messages around the document
// operations. The table holds one member pointer per id; it is filled here and by the four
// register functions, and onActionById looks an id up in it and runs the handler. Signals from
// page items are translated to ids and take the same path. The open and save handlers report
// negative result codes only. The table has to exist before an id in range is looked up, because
// the lookup checks the id against LastCommandId, not against the vector's size.
void PxPlurexMainForm::buildCommandTable()
{
    // One slot more than the highest id, so that 195 is itself a valid index. A slot left null
    // means the id has no handler.
    m_commands = QVector<Command>(LastCommandId + 1, nullptr);
    m_commands[0] = &PxPlurexMainForm::cmdNewPage;
    m_commands[1] = &PxPlurexMainForm::cmdOpenDocument;
    m_commands[2] = &PxPlurexMainForm::cmdSaveAs;
    m_commands[20] = &PxPlurexMainForm::cmdSaveToServer;
    m_commands[31] = &PxPlurexMainForm::cmdPrevElement;
    m_commands[32] = &PxPlurexMainForm::cmdNextElement;
    m_commands[33] = &PxPlurexMainForm::cmdNewDocument;
    m_commands[47] = &PxPlurexMainForm::cmdOpenFromServer;
    m_commands[50] = &PxPlurexMainForm::cmdCloseWindow;
    m_commands[113] = &PxPlurexMainForm::cmdSave;
    m_commands[120] = &PxPlurexMainForm::cmdInterfaceMode;
    m_commands[135] = &PxPlurexMainForm::cmdUndo;
    registerItemCommands();
    registerTextCommands();
    registerViewCommands();
    registerSharingCommands();
}

bool PxPlurexMainForm::isCommandHandled(int id) const
{
    // The range tests stand before at(), which must not get an index outside the vector. Ids 196
    // to 255 fit the uchar of onActionById but are refused here.
    return id >= 0 && id <= LastCommandId && m_commands.at(id) != nullptr;
}

void PxPlurexMainForm::onActionById(uchar id)
{
    // Handlers such as cmdNewPage and cmdUndo use projectsManager unchecked and rely on this test.
    if (!projectsManager || !isCommandHandled(id))
        return;
    // If a handler leads to another command before it returns, putting back the outer id instead
    // of -1 keeps m_runningCommand right for the command still in progress.
    const int outer = m_runningCommand;
    m_runningCommand = id;
    (this->*m_commands.at(id))();
    m_runningCommand = outer;
}

void PxPlurexMainForm::onPageElementControlSignal(PxPageElement *element)
{
    // onActionById carries an id but no element, so a signal counts only when its sender is the
    // first selected item.
    if (!element || firstSelectedItem() != element)
        return;
    // The case labels are offsets from QGraphicsItem::UserType, which is 65536: an item of type
    // 65587 gives 51 and runs command 12.
    switch (element->type() - QGraphicsItem::UserType) {
    case 51:
        onActionById(12);
        break;
    case 53:
        onActionById(14);
        break;
    case 58:
        onActionById(127);
        break;
    case 59:
        onActionById(62);
        break;
    default:
        break;
    }
}

void PxPlurexMainForm::cmdNewPage()
{
    PxArchElement *element = projectsManager->currentElement();
    // createPageInteractive returns null silently for a missing parent, so the user is told here.
    if (!element) {
        showMessage(tr("Can't add page. Please select slide or document."));
        return;
    }
    createPageInteractive(element);
}

void PxPlurexMainForm::cmdOpenDocument()
{
    PxOpenSaveFileDlg dlg(this);
    startFileDialog(dlg, true);
    const QString path = dlg.getFileName(loadFormats);
    if (path.isEmpty() || !QFileInfo::exists(path))
        return;
    rememberFolder(path);
    // Without this, withReadFailure could append the reason of an earlier read.
    PxReadFailure::clear();
    const short result = loadDocumentLocal(path);
    if (result < 0)
        showMessage(withReadFailure(tr("Project can't be loaded. Error code: %1").arg(result)));
}

void PxPlurexMainForm::cmdSaveAs()
{
    const short result = saveToLocal();
    // A cancelled save dialog gives 1, which is no failure and stays without a message.
    if (result < 0)
        showMessage(withReadFailure(tr("Project can't be saved. Error code: %1").arg(result)));
}

void PxPlurexMainForm::cmdSave()
{
    const short result = save();
    if (result < 0)
        showMessage(withReadFailure(tr("Project can't be saved. Error code: %1").arg(result)));
}

void PxPlurexMainForm::cmdSaveToServer()
{
    const short result = saveToRemote();
    if (result < 0 && result != -11)
        showMessage(withReadFailure(tr("Project can't be saved. Error code: %1").arg(result)));
}

void PxPlurexMainForm::cmdNewDocument()
{
    PxDocument *doc = createDocumentInteractive();
    qCDebug(pxEditor) << "Need to remove doc created";
    // After a cancelled name dialog no page is asked for, but showNewDocument is still called,
    // with two nulls.
    showNewDocument(doc, doc ? createPageInteractive(doc) : nullptr);
    qCDebug(pxEditor) << "Need to remove page created";
}

void PxPlurexMainForm::cmdPrevElement()
{
    onPrevElementClick();
}

void PxPlurexMainForm::cmdNextElement()
{
    onNextElementClick();
}

void PxPlurexMainForm::cmdCloseWindow()
{
    close();
}

void PxPlurexMainForm::cmdInterfaceMode()
{
    setClassicInterface(!classicInterface);
}

void PxPlurexMainForm::cmdUndo()
{
    projectsManager->unDo();
}

// ---- Shared steps of the file commands --------------------------------------

// The file dialog starts in the remembered folder when it still exists, else in
// the documents folder, styled like the window.
void PxPlurexMainForm::startFileDialog(PxOpenSaveFileDlg &dlg, bool centred)
{
    dlg.setCurDir(QFileInfo(lastPath).isDir() ? lastPath : PxOpenSaveFileDlg::defaultFolder());
    dlg.setStyleSheet(styleManager->style());
    if (centred)
        centreOnScreen(&dlg);
}

// The chosen file's folder becomes the remembered one, stored in the settings
// unless a command keeps it for this session only.
void PxPlurexMainForm::rememberFolder(const QString &path, bool store)
{
    if (path.isEmpty())
        return;
    // Works on the name alone, so a file yet to be saved will do: /home/a/x.pxf gives /home/a.
    lastPath = QFileInfo(path).absolutePath();
    if (store)
        PxUtils::setLastPathToGlobalSettings(lastPath, PxUtils::getProductTypeFromNameString(productName));
}
