#pragma once

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QtTest>

// Text from outside put into an edit the ways a user does besides the keys: dropped on
// it, and pasted from its context menu, at a point of its viewport.
namespace PxOutsideText {

// copied (deleted here) dragged over viewport and dropped at at.
inline void drop(QWidget *viewport, const QPoint &at, QMimeData *copied)
{
    QDragEnterEvent enter(at, Qt::CopyAction, copied, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, copied, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    QDropEvent dropped(at, Qt::CopyAction, copied, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &dropped);
    delete copied;
}

// copied (taken by the clipboard) pasted with the Paste of the context menu opened at at.
// False when the menu had no Paste to click.
inline bool pasteFromMenu(QWidget *viewport, const QPoint &at, QMimeData *copied)
{
    QGuiApplication::clipboard()->setMimeData(copied);
    QContextMenuEvent opened(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
    QApplication::sendEvent(viewport, &opened);
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    QAction *paste = menu ? menu->findChild<QAction *>(QStringLiteral("edit-paste")) : nullptr;
    if (!paste || !paste->isEnabled())
        return false;
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(paste).center());
    return true;
}

} // namespace PxOutsideText
