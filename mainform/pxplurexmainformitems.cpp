// Commands that insert page items, and the steps the item commands share.

#include "pxplurexmainform.h"

#include <QFileInfo>
#include <QUrl>

#include "pxaddformuladlg.h"
#include "pxaddtabledlg.h"
#include "pxgraphicsaudioplayitem.h"
#include "pxgraphicsformulaitem.h"
#include "pxgraphicspageitem.h"
#include "pxgraphicspixmapitem.h"
#include "pxgraphicsscene.h"
#include "pxgraphicssvgitem.h"
#include "pxgraphicstableitem.h"
#include "pxgraphicstestitem.h"
#include "pxgraphicswebitem.h"
#include "pxgtaphicstextitem.h"
#include "pxitemcommandsupport.h"
#include "pxopensavefiledlg.h"
#include "pxprojectsmanager.h"
#include "pxwebitemcontent.h"
#include "pxselecturldlg.h"
#include "pxstylemanager.h"
#include "pxutils.h"

namespace {
// Where new items are put and the sizes they start with.
const QPointF NewItemPos(0, 0);
// The sizes that are real measures pass through sizeOnPage() before use. The two special ones, -1
// x -1 and 0 x 0, go to the projects manager as they are.
const QSizeF TextSize(100, 100);
const QSizeF VectorPictureSize(100, 100);
const QSizeF RasterPictureSize(-1, -1); // the picture's own size
const QSizeF FormulaSize(0, 0);         // the rendered formula's size
const QSizeF WebPageSize(800, 600);
const QSizeF PlayerSize(420, 315); // online video and Flash
const QSizeF TestLauncherSize(200, 100);

// A new item's size, made smaller in its own shape where the page is smaller than it:
// a web page of 800 x 600 on an upright A4 page of 595 x 842 comes out 595 x 446.25.
QSizeF sizeOnPage(const PxGraphicsPageItem *page, const QSizeF &size)
{
    const QSizeF room = page->rect().size();
    // Without this test scaled() would also enlarge: an item of 100 x 100 on a page of 595 x 842
    // would come out 595 x 595. Once one side is too long, the factor is below 1.
    if (size.width() <= room.width() && size.height() <= room.height())
        return size;
    return size.scaled(room, Qt::KeepAspectRatio);
}
} // namespace

void PxPlurexMainForm::registerItemCommands()
{
    // The number is the key under which a command is found. registerSharingCommands() fills the
    // same table, so a number used twice would leave just the entry that was assigned last.
    m_commands[3] = &PxPlurexMainForm::cmdDeleteItems;
    m_commands[4] = &PxPlurexMainForm::cmdAddText;
    m_commands[5] = &PxPlurexMainForm::cmdAddPicture;
    m_commands[12] = &PxPlurexMainForm::cmdReplacePicture;
    m_commands[13] = &PxPlurexMainForm::cmdAddAudio;
    m_commands[14] = &PxPlurexMainForm::cmdReplaceAudio;
    m_commands[17] = &PxPlurexMainForm::cmdAddTable;
    m_commands[61] = &PxPlurexMainForm::cmdAddFormula;
    m_commands[62] = &PxPlurexMainForm::cmdEditFormula;
    m_commands[100] = &PxPlurexMainForm::cmdAddWebPage;
    m_commands[101] = &PxPlurexMainForm::cmdAddOnlineVideo;
    m_commands[102] = &PxPlurexMainForm::cmdAddFlash;
    m_commands[121] = &PxPlurexMainForm::cmdObjectProperties;
    m_commands[126] = &PxPlurexMainForm::cmdAddTestLauncher;
    m_commands[127] = &PxPlurexMainForm::cmdReplaceTest;
    m_commands[191] = &PxPlurexMainForm::cmdChangeWebAddress;
    m_commands[192] = &PxPlurexMainForm::cmdChangeVideoAddress;
}

// ---- Shared steps ------------------------------------------------------------------

QString PxPlurexMainForm::askItemFile(const QString &filter, int options, QString *chosenFilter)
{
    // Options are bit flags joined with |. With FromLastPath the dialog is prepared by
    // startFileDialog(), which is told whether to centre it; otherwise style and position are set
    // here. An empty path means that no file was chosen.
    PxOpenSaveFileDlg dlg(this);
    if (options & FromLastPath) {
        startFileDialog(dlg, options & CentredDialog);
    } else {
        dlg.setStyleSheet(styleManager->style());
        if (options & CentredDialog)
            centreOnScreen(&dlg);
    }
    // The preview is switched on before getFileName(), which runs the dialog and returns with the
    // user's choice.
    if (options & WithPreview)
        dlg.showPreview();
    const QString path = dlg.getFileName(filter);
    // The filter is handed out even when the path is empty, so callers look at the path first.
    if (chosenFilter)
        *chosenFilter = dlg.selectedFilter();
    return path;
}

QString PxPlurexMainForm::askWebAddress()
{
    PxSelectUrlDlg dlg(this);
    dlg.setStyleSheet(styleManager->style());
    centreOnScreen(&dlg);
    // A cancelled dialog and an address that is not accepted both come back as an empty string, so
    // callers need a single test. Nothing is shown to the user here.
    if (dlg.exec() == 0)
        return QString();
    // Blanks around a pasted address are cut off before it is tested, and the caller gets the
    // trimmed form.
    const QString address = dlg.url().trimmed();
    return PxItemCommandSupport::isAcceptedWebAddress(address) ? address : QString();
}

PxGraphicsPageItem *PxPlurexMainForm::pageForNewItem()
{
    // The insert commands call this before they open a dialog, so the user does not pick a file or
    // type an address with no page to put it on. The message is shown here, and callers return
    // silently on null.
    PxGraphicsPageItem *page = projectsManager->currentPage();
    if (!page)
        showMessage(tr("Can't add item. Please select slide."));
    return page;
}

void PxPlurexMainForm::selectNewItem(QGraphicsItem *item)
{
    // A null item is accepted, so the result of a create call can be passed in directly; the
    // present selection then stays as it is.
    if (!item)
        return;
    // The old selection is cleared first, otherwise the new item would join it and the next
    // command could work on several items.
    scene->clearSelection();
    scene->clearFocus();
    item->setSelected(true);
    item->setFocus(Qt::OtherFocusReason);
}

// ---- Inserting ---------------------------------------------------------------------

void PxPlurexMainForm::cmdAddText()
{
    if (PxGraphicsPageItem *page = pageForNewItem())
        selectNewItem(projectsManager->createTextItem(page, tr("New text"), NewItemPos, sizeOnPage(page, TextSize)));
}

void PxPlurexMainForm::cmdAddPicture()
{
    PxGraphicsPageItem *page = pageForNewItem();
    if (!page)
        return;
    QString filter;
    // The second filter is handed back in the variable and serves further down, when the content
    // of the file gives no answer.
    const QString path = askItemFile(tr("Picture Files (*.bmp *.jpg *.jpeg *.png);;Vector Files (*.svg)"),
                                     FromLastPath | CentredDialog | WithPreview, &filter);
    if (path.isEmpty())
        return;
    rememberFolder(path, true);
    // The file's content decides the kind; the chosen filter only when the
    // content says nothing.
    const PxItemCommandSupport::PictureKind kind = PxItemCommandSupport::pictureKindOf(path);
    // A file recognised as a raster picture is loaded as one even under the vector filter, while
    // an unknown file becomes a vector picture under that filter alone. The test looks for the
    // pattern, not for the translated label before it.
    const bool vector = kind == PxItemCommandSupport::VectorPicture
                        || (kind == PxItemCommandSupport::UnknownPicture && filter.contains(QLatin1String("*.svg")));
    PxPageElement *item = nullptr;
    // Vector pictures skip pictureAccepted() and start at 100 x 100 or what fits the page. Raster
    // pictures are checked first and start at their own size.
    if (vector)
        item = projectsManager->createSvgItem(page, path, NewItemPos, sizeOnPage(page, VectorPictureSize));
    else if (pictureAccepted(path)) // a refusal is told there, with why
        item = projectsManager->createPixmapItem(page, path, NewItemPos, RasterPictureSize);
    else
        return;
    // This covers a file that passed so far but from which no item could be made. A refused
    // picture has already returned above, so the user sees one message and not two.
    if (!item) {
        showMessage(tr("The picture can't be read: %1").arg(QFileInfo(path).fileName()));
        return;
    }
    selectNewItem(item);
}

void PxPlurexMainForm::cmdAddAudio()
{
    PxGraphicsPageItem *page = pageForNewItem();
    if (!page)
        return;
    const QString path = askItemFile(tr("Audio Files (*.mp3 *.wav *.ogg *.wma)"), FromLastPath | CentredDialog);
    // The item is created after the file is chosen, so a cancelled dialog leaves the page as it
    // was.
    if (path.isEmpty())
        return;
    rememberFolder(path, true);
    selectNewItem(projectsManager->createAudioItem(page, path, NewItemPos));
}

void PxPlurexMainForm::cmdAddTable()
{
    PxGraphicsPageItem *page = pageForNewItem();
    if (!page)
        return;
    PxAddTableDlg dlg(this);
    dlg.setStyleSheet(styleManager->style());
    centreOnScreen(&dlg);
    if (dlg.exec() != 1)
        return;
    // Columns go before rows in this call. Both counts are narrowed to unsigned short, so the
    // dialog has to keep them within that range.
    selectNewItem(projectsManager->createTableItem(page, static_cast<unsigned short>(dlg.columnsCount()),
                                                   static_cast<unsigned short>(dlg.rowsCount()), NewItemPos));
}

void PxPlurexMainForm::cmdAddFormula()
{
    PxGraphicsPageItem *page = pageForNewItem();
    if (!page)
        return;
    PxAddFormulaDlg dlg(this);
    dlg.setStyleSheet(styleManager->style());
    centreOnScreen(&dlg);
    if (dlg.exec() == 0)
        return;
    // The size does not pass through sizeOnPage(), since 0 x 0 is no measure but a request for the
    // size of the rendered formula.
    selectNewItem(projectsManager->createFormulaItem(page, dlg.getFormula(), NewItemPos, FormulaSize));
}

void PxPlurexMainForm::cmdAddWebPage()
{
    PxGraphicsPageItem *page = pageForNewItem();
    if (!page)
        return;
    const QString address = askWebAddress();
    if (address.isEmpty())
        return;
    // PxWebItemContent first describes what to show and then creates the item for it. The video
    // and Flash commands take the same route with other content.
    selectNewItem(
        PxWebItemContent::page(address).create(projectsManager, page, NewItemPos, sizeOnPage(page, WebPageSize)));
}

void PxPlurexMainForm::cmdAddOnlineVideo()
{
    PxGraphicsPageItem *page = pageForNewItem();
    if (!page)
        return;
    const QString address = askWebAddress();
    if (address.isEmpty())
        return;
    // What the user enters is the address of a video; the item is given the address of the player
    // that embeds it.
    const QString player = PxItemCommandSupport::embeddedVideoAddress(address);
    // The player's 420 x 315 is made smaller only where the page is smaller: on a page 210 wide
    // and high enough it becomes 210 x 157.5.
    selectNewItem(
        PxWebItemContent::onlineVideo(player).create(projectsManager, page, NewItemPos, sizeOnPage(page, PlayerSize)));
}

void PxPlurexMainForm::cmdAddFlash()
{
    PxGraphicsPageItem *page = pageForNewItem();
    if (!page)
        return;
    const QString path = askItemFile(tr("Flash (*.swf)"), FromLastPath | CentredDialog);
    if (path.isEmpty())
        return;
    rememberFolder(path, false);
    // No player runs the file: the item keeps it and shows its placeholder.
    selectNewItem(
        PxWebItemContent::flashFile(path).create(projectsManager, page, NewItemPos, sizeOnPage(page, PlayerSize)));
}

void PxPlurexMainForm::cmdAddTestLauncher()
{
    PxGraphicsPageItem *page = pageForNewItem();
    if (!page)
        return;
    const QString path = askItemFile(tr("Test Document (*.pxf)"), FromLastPath | CentredDialog);
    if (path.isEmpty())
        return;
    rememberFolder(path);
    PxGraphicsTestItem *item = projectsManager->createTestItem(page, QString(), tr("Test"), tr("Try"), NewItemPos,
                                                               sizeOnPage(page, TestLauncherSize));
    selectNewItem(item);
    item->setResourceFile(path);
}
