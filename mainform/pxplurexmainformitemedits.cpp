// Commands that edit or remove the items already on a page.

#include "pxplurexmainform.h"
#include "pxeditorlogging.h"

#include <QApplication>
#include <QDebug>
#include <QEventLoop>
#include <QFileInfo>
#include <QGraphicsBlurEffect>
#include <QGraphicsDropShadowEffect>
#include <QToolBar>
#include <QUrl>
#include <cmath>

#include "pxacceptdlg.h"
#include "pxaddformuladlg.h"
#include "pxarchelement.h"
#include "pxgraphicsaudioplayitem.h"
#include "pxgraphicsformulaitem.h"
#include "pxgraphicspageitem.h"
#include "pxgraphicspixmapitem.h"
#include "pxgraphicsscene.h"
#include "pxgraphicstestitem.h"
#include "pxgraphicswebitem.h"
#include "pxitemcommandsupport.h"
#include "pxitemeffect.h"
#include "pxitemeffectsdlg.h"
#include "pxnecropolis.h"
#include "pxpicturejob.h"
#include "pxpicturereader.h"
#include "pxprojectsmanager.h"
#include "pxstylemanager.h"
#include "pxtomb.h"
#include "pxtombsubstance.h"
#include "pxtoolpanelsupport.h"

namespace {

// The numbers are the ones PxItemEffectsDlg uses for its effect choice, both in setCurrentEffect()
// and in currentEffect(), so they change only together with the dialog.
enum Effect { ShadowEffect = 0, BlurEffect = 1 };
// applyOverlayOrder() receives these from the dialog's itemZIndex(). A number outside the list
// leaves the item where it is.
enum OverlayOrder { KeepOrder = 0, OnTop = 1, OnBottom = 2, OneUp = 3, OneDown = 4 };

// The z value an item keeps as its own: a selected page item is drawn raised,
// but its place in the overlay order is the one it returns to.
qreal ownZValue(const QGraphicsItem *item)
{
    // The cast is null for items that are not page elements. Those have no saved value, and their
    // zValue() is already their own.
    if (auto *element = dynamic_cast<const PxPageElement *>(item))
        return element->savedZValue();
    return item->zValue();
}

void presetEffect(PxItemEffectsDlg &dlg, QGraphicsEffect *effect)
{
    // An item without an effect fails both casts, and the dialog keeps the effect values it was
    // created with.
    if (auto *shadow = qobject_cast<QGraphicsDropShadowEffect *>(effect)) {
        dlg.setCurrentEffect(ShadowEffect);
        dlg.setShadowEffRad(shadow->blurRadius());
        dlg.setShadowOffsetX(shadow->xOffset());
        dlg.setShadowOffsetY(shadow->yOffset());
        dlg.setShadowColor(shadow->color());
    } else if (auto *blur = qobject_cast<QGraphicsBlurEffect *>(effect)) {
        dlg.setCurrentEffect(BlurEffect);
        dlg.setBlurEffVal(blur->blurRadius());
    }
}

void presetProperties(PxItemEffectsDlg &dlg, QGraphicsItem *item)
{
    presetEffect(dlg, item->graphicsEffect());
    // Size fields are filled for page elements alone. applyProperties() makes the same distinction
    // when it writes the values back.
    if (auto *element = dynamic_cast<PxPageElement *>(item)) {
        dlg.setWidthVal(int(element->size().width()));
        dlg.setHeightVal(int(element->size().height()));
    }
    dlg.setPosXVal(int(item->x()));
    dlg.setPosYVal(int(item->y()));
    dlg.setRotationVal(item->rotation());
    // The dialog counts opacity in percent and the item from 0 to 1: 0.75 is shown as 75, and
    // applyProperties() divides by 100 again.
    dlg.setOpacityVal(item->opacity() * 100);
}

// An effect whose every value is below 1 shows nothing, so the item loses its
// effect instead.
void applyEffect(QGraphicsItem *item, const PxItemEffectsDlg &dlg)
{
    // Any other effect number matches neither branch, and the item keeps the effect it has.
    if (dlg.currentEffect() == ShadowEffect) {
        // One value of 1 or more is enough: offsets of 0 and 3 with a radius of 0 give a shadow,
        // while three zeros take the effect away.
        if (dlg.itemOffsetX() >= 1 || dlg.itemOffsetY() >= 1 || dlg.shadowRadius() >= 1) {
            auto *shadow = new QGraphicsDropShadowEffect;
            shadow->setOffset(dlg.itemOffsetX(), dlg.itemOffsetY());
            shadow->setBlurRadius(dlg.shadowRadius());
            shadow->setColor(dlg.shadowColor());
            PxItemEffect::set(item, shadow);
        } else {
            PxItemEffect::set(item, nullptr);
        }
    } else if (dlg.currentEffect() == BlurEffect) {
        if (dlg.itemBlur() >= 1) {
            auto *blur = new QGraphicsBlurEffect;
            blur->setBlurRadius(dlg.itemBlur());
            PxItemEffect::set(item, blur);
        } else {
            PxItemEffect::set(item, nullptr);
        }
    }
}

void applyOverlayOrder(QGraphicsItem *item, int order)
{
    if (order == KeepOrder || !item->scene())
        return;
    // Both limits start at 0, so an item sent to the top gets at least 1 and an item sent to the
    // bottom at most -1, even if everything else lies at 0.
    qreal maxZ = 0;
    qreal minZ = 0;
    for (QGraphicsItem *other : item->scene()->items()) {
        // Tool panels share the scene with the page but have no place in its overlay order. Going
        // by the top-level item also leaves out whatever sits inside a panel.
        if (other->topLevelItem()->type() == PxToolPanel::Type)
            continue;
        // Taking zValue() here would let the raised value of a selected item become the maximum.
        const qreal z = ownZValue(other);
        // Cutting off the fraction keeps the limits whole, and the step of 1 still passes the
        // outermost item: values of 0, 2.5 and -1.2 give limits of 2 and -1, so OnTop yields 3 and
        // OnBottom yields -2.
        if (z > maxZ)
            maxZ = std::trunc(z);
        if (z < minZ)
            minZ = std::trunc(z);
    }
    const qreal own = ownZValue(item);
    qreal z = own;
    switch (order) {
    case OnTop:
        z = maxZ + 1;
        break;
    case OnBottom:
        z = minZ - 1;
        break;
    case OneUp:
        // The step is taken from the item's own value, not to the next neighbour: an item at 2
        // under one at 5 moves to 3 and is still under it.
        z = own + 1;
        break;
    case OneDown:
        z = own - 1;
        break;
    default:
        return;
    }
    // The new place is given before the raised value. In the other order a selected item would end
    // up drawn at its new place instead of raised.
    item->setZValue(z);
    // A selected page item stays drawn raised until it is deselected.
    if (item->isSelected() && dynamic_cast<PxPageElement *>(item))
        item->setZValue(PxPageElement::SelectedZValue);
}

void applyProperties(QGraphicsItem *item, const PxItemEffectsDlg &dlg)
{
    // From the size onwards the order matters: the turning point comes from the bounding
    // rectangle, so a size set after it would leave the item turning about the middle of its old
    // shape.
    applyEffect(item, dlg);
    item->setOpacity(dlg.itemOpacity() / 100.0);
    item->setX(dlg.itemPosX());
    item->setY(dlg.itemPosY());
    if (auto *element = dynamic_cast<PxPageElement *>(item))
        element->setSize(QSizeF(dlg.itemWidth(), dlg.itemHeight()), Qt::IgnoreAspectRatio);
    // Turned about its middle, not about its top-left corner.
    item->setTransformOriginPoint(item->boundingRect().center());
    item->setRotation(dlg.itemRotation());
    applyOverlayOrder(item, dlg.itemZIndex());
}

} // namespace

// ---- Deleting ----------------------------------------------------------------------

void PxPlurexMainForm::hideContextOf(QGraphicsItem *item)
{
    // Both lookups go by the item, so this runs while the item still exists and before it leaves
    // its scene.
    if (classicInterface) {
        if (QToolBar *toolBar = getToolBarByItem(item))
            toolBar->hide();
    } else if (PxToolPanel *panel = getToolPanel(item)) {
        setPanelVisible(panel, false);
    }
}

void PxPlurexMainForm::cmdDeleteItems()
{
    if (!projectsManager->currentPage() || !scene)
        return;
    // The loop walks a list of its own, because removing an item changes the scene's selection.
    const QList<QGraphicsItem *> selected = scene->selectedItems();
    for (QGraphicsItem *item : selected)
        removeSelectedItem(item);
}

// The item leaves its page as one undo step of the current element; without
// an undo stack it is deleted at once.
void PxPlurexMainForm::removeSelectedItem(QGraphicsItem *item)
{
    hideContextOf(item);
    PxArchElement *current = projectsManager->currentElement();
    if (!current)
        return;
    if (!current->undoStack) {
        if (PxToolPanel *panel = getToolPanel(item))
            setPanelVisible(panel, false);
        delete item;
        return;
    }
    auto *tomb = new PxTomb();
    // The record reads the parent here, before the next statement clears it. The other way round
    // it would hold a null parent.
    tomb->toPlace(new PxTombSubstance(QVariant(QRectF()), item, PxItemDeleted, true, item->parentItem()));
    item->setParentItem(nullptr);
    // Without a parent the item is still a top-level item of the scene. removeItem() takes it out
    // and passes its ownership from the scene to the caller.
    if (QGraphicsScene *itemScene = item->scene()) {
        qCDebug(pxEditor) << "Was Removed from scene!";
        itemScene->removeItem(item);
    }
    item->setVisible(false);
    // A false result means that the stack has not taken the tomb, which then has to be deleted
    // here.
    if (!current->undoStack->toBury(tomb))
        delete tomb; // and with it the item its record owns
}

// ---- Replacing files -----------------------------------------------------------------

bool PxPlurexMainForm::pictureAccepted(const QString &path)
{
    // The first plan decides how the file is checked: a refused one is not checked further, a
    // quick one is checked in place and any other goes to a job. The plan that results decides the
    // answer.
    PxPictureReader::Plan plan = PxPictureReader::plan(path);
    if (!plan.isRefused() && plan.isQuick()) {
        plan = PxPictureReader::check(path);
    } else if (!plan.isRefused()) {
        // Decoding a large picture takes a while: the window is drawn meanwhile and takes
        // the user's input once it is done.
        QScopedPointer<PxPictureJob> job(PxPictureJob::check(path, nullptr));
        QEventLoop wait;
        connect(job.data(), &PxPictureJob::finished, &wait, &QEventLoop::quit);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // The local loop makes the job look like a plain call to the callers. If user input were
        // let in, another command could start in the middle of this one.
        wait.exec(QEventLoop::ExcludeUserInputEvents);
        QApplication::restoreOverrideCursor();
        // The plan is fetched inside the block because the job is deleted at its end.
        plan = job->plan();
    }
    if (!plan.isRefused())
        return true;
    // The reason is shown here, so callers just return when they get false.
    showMessage(tr("The picture can't be read: %1").arg(QFileInfo(path).fileName()) + QLatin1Char('\n')
                + PxPictureReader::refusalText(plan));
    return false;
}

void PxPlurexMainForm::cmdReplacePicture()
{
    // The cast is null both when nothing is selected and when the selected item is of another
    // kind, and the command then does nothing.
    auto *item = dynamic_cast<PxGraphicsPixmapItem *>(firstSelectedItem());
    if (!item)
        return;
    const QString path = askItemFile(tr("Picture Files (*.bmp *.jpg *.jpeg *.png)"),
                                     FromLastPath | CentredDialog | WithPreview);
    // The file is checked before the item is touched, so a refused file leaves the old picture in
    // place.
    if (path.isEmpty() || !pictureAccepted(path))
        return;
    const int answer = askAccept(tr("Loading Picture"),
                                 tr("Keep the old size of the picture?\nIf you press No, the picture is loaded in its "
                                    "original size."),
                                 true);
    QSizeF size;
    // The old size has to be read before the new file is set. For an item of 200 x 150 and a file
    // of 1600 x 1200, answer 1 gives 200 x 150 and answer 2 gives 1600 x 1200; any other answer
    // leaves the item unchanged.
    if (answer == 1)
        size = item->size();
    else if (answer == 2)
        size = PxPictureReader::headerSize(path);
    else
        return;
    item->setResourceFile(path);
    // The size is set after the file, so that the user's choice has the last word.
    item->setSize(size, Qt::IgnoreAspectRatio);
}

void PxPlurexMainForm::cmdReplaceAudio()
{
    auto *item = dynamic_cast<PxGraphicsAudioPlayItem *>(firstSelectedItem());
    if (!item)
        return;
    const QString path = askItemFile(tr("Audio Files (*.mp3 *.wav *.ogg *.wma)"), FromLastPath | CentredDialog);
    if (path.isEmpty())
        return;
    rememberFolder(path, true);
    item->setResourceFile(path);
}

void PxPlurexMainForm::cmdReplaceTest()
{
    auto *item = dynamic_cast<PxGraphicsTestItem *>(firstSelectedItem());
    if (!item)
        return;
    const QString path = askItemFile(tr("Test Document (*.pxf)"), FromLastPath | CentredDialog);
    if (path.isEmpty())
        return;
    rememberFolder(path);
    item->setResourceFile(path);
}

// ---- Formula, addresses and properties -----------------------------------------------

void PxPlurexMainForm::cmdEditFormula()
{
    auto *item = dynamic_cast<PxGraphicsFormulaItem *>(firstSelectedItem());
    if (!item)
        return;
    PxAddFormulaDlg dlg(this);
    dlg.setStyleSheet(styleManager->style());
    centreOnScreen(&dlg);
    dlg.setFormula(item->mmlCode());
    if (dlg.exec() == 0)
        return;
    // The new code is set with a size of 0 x 0, which stands for the formula's own rendered size.
    // The frame the user had given the item is therefore kept here and put back afterwards.
    const QSizeF size = item->size();
    item->setMmlCode(dlg.getFormula(), QSizeF(0, 0));
    item->setSize(size, Qt::IgnoreAspectRatio);
}

void PxPlurexMainForm::cmdChangeWebAddress()
{
    auto *item = dynamic_cast<PxGraphicsWebItem *>(firstSelectedItem());
    // Web pages and online videos are items of one class, so the kind of content decides which of
    // the two address commands applies.
    if (!item || item->contentKind != PxGraphicsWebItem::WebPage)
        return;
    const QString address = askWebAddress();
    if (!address.isEmpty())
        item->loadPage(QUrl(address));
}

void PxPlurexMainForm::cmdChangeVideoAddress()
{
    auto *item = dynamic_cast<PxGraphicsWebItem *>(firstSelectedItem());
    if (!item || item->contentKind != PxGraphicsWebItem::OnlineVideo)
        return;
    const QString address = askWebAddress();
    // An empty address means that the user cancelled or that the address was not accepted; the
    // present video stays in both cases.
    if (!address.isEmpty())
        PxItemCommandSupport::showOnlineVideo(item, address);
}

void PxPlurexMainForm::cmdObjectProperties()
{
    QGraphicsItem *item = firstSelectedItem();
    if (!item)
        return;
    PxItemEffectsDlg dlg(this);
    dlg.setStyleSheet(styleManager->style());
    // applyProperties() writes the dialog's fields back whether or not the user touched them, so
    // they must hold the item's present values before the dialog opens.
    presetProperties(dlg, item);
    if (dlg.exec() != 1)
        return;
    applyProperties(item, dlg);
}
