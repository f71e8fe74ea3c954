/*
 * Turns panel files into trees of scene items and keeps the list of root rows. The constructor
 * loads the icon pack once, and addMainToolPanel resolves ids through it while building a row of
 * head, buttons or groups, and lock, which panelCreated then announces. setTheScene places only
 * the rows listed at that moment, so it has to follow loading. Button clicks come back through
 * onPanelButtonClick and leave as one signal. The manager deletes the rows it still lists, while a
 * row deleted elsewhere first removes itself from the list.
 */
#include "pxtoolpanelmanager.h"

#include "pxpaneltexts.h"
#include "pxtoolpanelhorizontal.h"
#include "pxtoolpanelvertical.h"
#include "pxinterfacelogging.h"
#include "pxxmlreadrules.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDomElement>
#include <QFile>
#include <QFileInfo>
#include <QGraphicsDropShadowEffect>
#include <QGraphicsScene>

namespace {

// Both paths are relative, so they resolve against the working directory of the process.
const char kSkinsFolder[] = "./skins";
const char kIconPackFile[] = "./skins/icons_pack.xml";
const char kMissingIcon[] = "Poteryashka";

// Menu panels have purposes below this; context panels this and above.
constexpr int kFirstContextPurpose = 7;

constexpr qreal kButtonWidth = 60;
constexpr qreal kRowHeight = 50;
constexpr qreal kHeadWidth = 80;
constexpr qreal kLockWidth = 20;

// The default applies only to a missing attribute. Text that is not a number becomes 0: a purpose
// of "x" gives 0, while no purpose at all gives 1.
int readNumber(const QDomElement &element, const QString &name, const QString &defaultValue)
{
    return element.attribute(name, defaultValue).toInt();
}

} // namespace

PxToolPanelManager::PxToolPanelManager(QObject *parent)
    : QObject(parent)
{
    // So the new panels can travel through queued connections and signal spies.
    qRegisterMetaType<PxToolPanelHorizontal *>("PxToolPanelHorizontal*");
    QFile file(QString::fromLatin1(kIconPackFile));
    if (!file.open(QIODevice::ReadOnly)) {
        // skinsFolderPresent warns by itself when the whole folder is gone, so the file gets its
        // own warning only if the folder exists.
        if (skinsFolderPresent())
            qCWarning(pxInterface).noquote() << "Icon pack" << file.fileName() << "cannot be read:" << file.errorString();
        return;
    }
    QString error;
    int line = 0;
    int column = 0;
    if (!PxXmlReadRules::setContent(iconPack, &file, false, &error, &line, &column)) {
        qCWarning(pxInterface).noquote() << "Icon pack" << file.fileName() << "is broken:" << error << "at line"
                                         << line << "column" << column;
        // A fresh document is null, which makes findIconPath answer with the missing icon name
        // instead of searching whatever the failed read left.
        iconPack = QDomDocument();
    }
    file.close();
}

bool PxToolPanelManager::skinsFolderPresent()
{
    const QFileInfo folder(QString::fromLatin1(kSkinsFolder));
    if (folder.isDir())
        return true;
    qCWarning(pxInterface).noquote() << "Skins folder" << folder.absoluteFilePath()
                                     << "is missing: panels and toolbars have no pictures";
    return false;
}

PxToolPanelManager::~PxToolPanelManager()
{
    // Each deletion calls removePanel, which shrinks panels, so the loop walks a copy.
    const QList<PxToolPanelHorizontal *> roots = panels;
    for (PxToolPanelHorizontal *panel : roots)
        delete panel;
    panels.clear();
}

// The first match wins. Ids are compared as text, so an icon with id "07" is not found for 7.
QString PxToolPanelManager::findIconPath(int id)
{
    const QDomElement root = iconPack.documentElement();
    if (iconPack.isNull() || root.isNull())
        return QString::fromLatin1(kMissingIcon);
    const QString key = QString::number(id);
    for (QDomElement icon = root.firstChildElement(QStringLiteral("icon")); !icon.isNull();
         icon = icon.nextSiblingElement(QStringLiteral("icon"))) {
        if (icon.attribute(QStringLiteral("id")) == key)
            return icon.attribute(QStringLiteral("path"));
    }
    return QString::fromLatin1(kMissingIcon);
}

void PxToolPanelManager::setIcon(PxToolPanel *panel, int id)
{
    const QString path = findIconPath(id);
    panel->setActPixmap(path);
    if (panel->actPixmap.isNull() && !m_iconWarnings.contains(id)) {
        m_iconWarnings.insert(id);
        qCWarning(pxInterface).noquote() << "Tool panels: no icon for id" << id << "(" + path + ")";
    }
}

void PxToolPanelManager::addMainToolPanel(QString path)
{
    QDomDocument doc(QStringLiteral("paneldoc"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(pxInterface).noquote() << "Panel file" << path << "cannot be read:" << file.errorString();
        return;
    }
    QString error;
    int line = 0;
    int column = 0;
    if (!PxXmlReadRules::setContent(doc, &file, false, &error, &line, &column)) {
        qCDebug(pxInterface) << "Navernoe chtoto sluchilos'";
        qCWarning(pxInterface).noquote() << "Panel file" << path << "is broken:" << error << "at line" << line
                                         << "column" << column;
        file.close();
        return;
    }
    file.close();
    const QDomElement main = doc.documentElement().firstChildElement(QStringLiteral("MainPanel"));
    if (main.isNull()) {
        qCWarning(pxInterface).noquote() << "Panel file" << path << "holds no MainPanel element";
        return;
    }

    const int purpose = readNumber(main, QStringLiteral("purpose"), QStringLiteral("1"));
    const int posType = readNumber(main, QStringLiteral("postype"), QStringLiteral("2"));
    const int borderPos = readNumber(main, QStringLiteral("borderpos"), QStringLiteral("1"));
    const int direction = readNumber(main, QStringLiteral("direction"), QStringLiteral("0"));
    const QString tooltip = main.attribute(QStringLiteral("tooltip"));
    const int headId = readNumber(main, QStringLiteral("id"), QStringLiteral("0"));
    const int pinned = readNumber(main, QStringLiteral("gvozdik"), QStringLiteral("0"));

    auto *shadow = new QGraphicsDropShadowEffect();
    shadow->setOffset(1, 1);
    shadow->setBlurRadius(10);
    shadow->setColor(QColor(64, 64, 64, 255));

    auto *root = new PxToolPanelHorizontal(nullptr, this);
    root->setToolTip(PxPanelTexts::translated(tooltip));
    // Values out of range leave the defaults of PxToolPanel in place, which can differ from the
    // default for a missing attribute: no direction gives 0, but a direction of 9 gives 1.
    if (purpose >= 0 && purpose <= 15)
        root->purpose = purpose;
    if (direction >= 0 && direction <= 3)
        root->direction = direction;
    if (posType == 1 || posType == 2)
        root->posType = posType;
    if (posType == 2) {
        root->borderOffset = 0;
        root->borderPercent = ushort(borderPos);
    }
    if (pinned == 0 || pinned == 1)
        root->pinned = pinned == 1;
    root->setRect(QRectF(0, 0, kHeadWidth + kLockWidth, kRowHeight));

    // Created first because the row takes its first child as the head.
    auto *head = new PxToolPanelVertical(root, nullptr);
    head->setPos(0, 0);
    head->setRect(QRectF(0, 0, kHeadWidth, kRowHeight));
    setIcon(head, headId);
    head->buttonKind = PxToolPanelVertical::PanelHead;

    // An entry without an id is a group, one with an id is a button. Both use up a slot, so the
    // third entry stands at 60 * 2 + 80 = 200.
    int index = 0;
    for (QDomElement entry = main.firstChildElement(QStringLiteral("SubPanel")); !entry.isNull();
         entry = entry.nextSiblingElement(QStringLiteral("SubPanel")), ++index) {
        if (entry.attribute(QStringLiteral("id")).isEmpty())
            addGroup(root, entry, index);
        else
            addButton(root, entry, index);
    }

    // Created last, since length, layout and pin handling take the last child as the lock. It
    // starts right after the head because the row is still closed.
    auto *lock = new PxToolPanelVertical(root, nullptr);
    lock->setToolTip(PxPanelTexts::translated(root->pinned ? QStringLiteral("Lock") : QStringLiteral("Unlock")));
    lock->setPos(kHeadWidth, 0);
    lock->setRect(QRectF(0, 0, kLockWidth, kRowHeight));
    lock->buttonKind = PxToolPanelVertical::LockButton;

    root->setGraphicsEffect(shadow);
    // A pinned row starts open. This waits until all children exist, because the opening computes
    // its length from them.
    if (root->pinned)
        root->expandPanel(true);
    panels.append(root);
    emit panelCreated(root);
}

// The icon is looked up with the full id, but the command keeps only the low byte: 300 becomes 44.
// The button stays hidden until the slide covers it.
void PxToolPanelManager::addButton(PxToolPanelHorizontal *root, const QDomElement &entry, int index)
{
    const int id = entry.attribute(QStringLiteral("id")).toInt();
    auto *button = new PxToolPanelVertical(root, nullptr);
    button->setToolTip(PxPanelTexts::translated(entry.attribute(QStringLiteral("tooltip"), QStringLiteral("error"))));
    button->setPos(kButtonWidth * index + kHeadWidth, 0);
    setIcon(button, id);
    button->buttonId = uchar(id & 0xFF);
    button->hide();
    connect(button, &PxToolPanel::OnButtonClick, this, &PxToolPanelManager::onPanelButtonClick);
}

// Builds a button whose children are its face and entries. Painting and clicks take the first
// child as the face, so the file has to list the entry with active="0" first; the others then
// stand at 50, 100 and so on. The face gets no command and no connection, as its click only opens
// or closes the group.
void PxToolPanelManager::addGroup(PxToolPanelHorizontal *root, const QDomElement &group, int index)
{
    auto *button = new PxToolPanelVertical(root, nullptr);
    button->direction = 3;
    button->setPos(kButtonWidth * index + kHeadWidth, 0);
    button->hide();
    int row = 0;
    for (QDomElement entry = group.firstChildElement(QStringLiteral("SubPanel")); !entry.isNull();
         entry = entry.nextSiblingElement(QStringLiteral("SubPanel")), ++row) {
        const int id = readNumber(entry, QStringLiteral("id"), QStringLiteral("0"));
        const bool face = readNumber(entry, QStringLiteral("active"), QStringLiteral("1")) == 0;
        auto *item = new PxToolPanelHorizontal(button, nullptr);
        item->setToolTip(PxPanelTexts::translated(entry.attribute(QStringLiteral("tooltip"))));
        item->setPos(0, face ? 0 : kRowHeight * row);
        setIcon(item, id);
        if (face)
            continue;
        item->buttonId = uchar(id & 0xFF);
        item->hide();
        connect(item, &PxToolPanel::OnButtonClick, this, &PxToolPanelManager::onPanelButtonClick);
    }
}

// Also shows panels that were hidden earlier. The scene owns what is added to it; a panel it
// deletes leaves the list through its destructor.
void PxToolPanelManager::setTheScene(QGraphicsScene *scene)
{
    if (!scene)
        return;
    for (PxToolPanelHorizontal *panel : qAsConst(panels)) {
        scene->addItem(panel);
        panel->show();
    }
}

void PxToolPanelManager::removePanel(PxToolPanelHorizontal *panel)
{
    panels.removeAll(panel);
}

// A panel with NoPurpose, which is -1, is below the limit and so counts as a menu panel.
void PxToolPanelManager::expandMenuPanels(bool open)
{
    const QList<PxToolPanelHorizontal *> roots = panels;
    for (PxToolPanelHorizontal *panel : roots) {
        if (panel->purpose < kFirstContextPurpose)
            panel->expandPanelNew(open);
    }
}

// With hideAll false this shows panels instead of hiding them, and onlyMenu then leaves context
// panels as they are. With hideAll true, onlyMenu has no effect.
void PxToolPanelManager::hideAllPanels(bool hideAll, bool onlyMenu)
{
    const QList<PxToolPanelHorizontal *> roots = panels;
    for (PxToolPanelHorizontal *panel : roots) {
        if (hideAll)
            panel->hide();
        else if (!onlyMenu || panel->purpose < kFirstContextPurpose)
            panel->show();
    }
}

void PxToolPanelManager::hideContextPanels()
{
    const QList<PxToolPanelHorizontal *> roots = panels;
    for (PxToolPanelHorizontal *panel : roots) {
        if (panel->purpose >= kFirstContextPurpose)
            panel->hide();
    }
}

void PxToolPanelManager::onPanelButtonClick(uchar id)
{
    emit panelButtonClick(id);
}
