// Page and element templates: a slide saved on its own, an item saved on its
// own, and either added back to the open document.

#include "pxplurexmainform.h"
#include "pxeditorlogging.h"

#include <QDebug>
#include <QFileInfo>

#include "pxopensavefiledlg.h"
#include "pxprojectsmanager.h"
#include "pxstylemanager.h"
#include "pxutils.h"

namespace {
// Kinds of a native file as the projects manager tells them.
enum PxfKind { ProjectFile = 0, PageTemplateFile = 1, ElementTemplateFile = 2 };
} // namespace

// The file step of the template commands: the chosen path with the filter's
// extension settled, or empty when the user chose nothing.
QString PxPlurexMainForm::templateFilePath(bool saving)
{
    PxOpenSaveFileDlg dlg(this);
    startFileDialog(dlg, true);
    const QString filter = tr("Plurex Document (*.pxf)");
    const QString path = saving ? dlg.getSaveFileName(filter) : dlg.getFileName(filter);
    if (path.isEmpty() || dlg.result() == 0)
        return QString();
    rememberFolder(path);
    return saveFileNameFor(path, dlg.selectedFilter());
}

// The file step of the two load commands: the chosen native file, the element it
// is added to and its kind; empty when there is nothing to add to or nothing was chosen,
// and when the file is no lesson or template, which the teacher is told with the reason.
QString PxPlurexMainForm::templateToLoad(PxArchElement *&target, int &kind)
{
    if (!projectsManager->currentPage() && !projectsManager->currentDocument())
        return QString();
    const QString path = templateFilePath(false);
    target = projectsManager->currentElement();
    if (path.isEmpty() || !target)
        return QString();
    kind = projectsManager->checkPxfType(path);
    qCDebug(pxEditor) << "TEMPLATE TYPE: " << kind;
    if (kind != ProjectFile && kind != PageTemplateFile && kind != ElementTemplateFile) {
        showMessage(withReadFailure(tr("The file can't be loaded as a template.")));
        return QString();
    }
    return path;
}

void PxPlurexMainForm::cmdLoadSlideTemplate()
{
    PxArchElement *target = nullptr;
    int kind = -1;
    const QString path = templateToLoad(target, kind);
    if (path.isEmpty())
        return;
    bool load = kind == PageTemplateFile;
    if (kind == ElementTemplateFile)
        load = askAccept(tr("Load"),
                         tr("The chosen file is an element.\nIt can be added to the current slide.\nContinue?"), false)
               == 1;
    else if (kind == ProjectFile)
        load = askAccept(tr("Load"),
                         tr("The chosen file is a project.\nIts slides can be added after the current "
                            "slide.\nContinue?"),
                         false) == 1;
    if (!load)
        return;
    const short result = projectsManager->loadPageOrElement(target, path);
    if (result != 0)
        showMessage(tr("Slide can't be loaded. Error code: %1").arg(result));
}

void PxPlurexMainForm::cmdSaveSlideTemplate()
{
    PxGraphicsPageItem *page = projectsManager->currentPage();
    if (!page) {
        showMessage(tr("Can't save. Please select slide."));
        return;
    }
    const QString path = templateFilePath(true);
    if (path.isEmpty())
        return;
    const short result = short(projectsManager->savePage(page, path));
    if (result != 0)
        showMessage(withReadFailure(tr("Slide can't be saved. Error code: %1").arg(result)));
}

void PxPlurexMainForm::cmdLoadElementTemplate()
{
    PxArchElement *target = nullptr;
    int kind = -1;
    const QString path = templateToLoad(target, kind);
    if (path.isEmpty())
        return;
    if (kind == ProjectFile) {
        showMessage(tr("Can't load. This file is Project."));
    } else if (kind == PageTemplateFile) {
        showMessage(tr("Can't load. This file is set of Slides."));
    } else if (kind == ElementTemplateFile) {
        const short result = projectsManager->loadPageOrElement(target, path);
        if (result != 0)
            showMessage(tr("Element can't be loaded. Error code: %1").arg(result));
    }
}

void PxPlurexMainForm::cmdSaveElementTemplate()
{
    if (!firstSelectedItem()) {
        showMessage(tr("Can't save. Please select item."));
        return;
    }
    const QString path = templateFilePath(true);
    // The selection is read again: the dialog ran an event loop of its own.
    QGraphicsItem *item = firstSelectedItem();
    if (path.isEmpty() || !item)
        return;
    const short result = short(projectsManager->saveElement(item, path));
    if (result != 0)
        showMessage(withReadFailure(tr("Element can't be saved. Error code: %1").arg(result)));
}
