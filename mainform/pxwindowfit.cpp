/*
 * Works out a client rectangle that leaves room for the frame, applies it to the window, then
 * breaks the toolbar rows to the same width. The wrapping uses the target width, not the window's
 * current one.
 */
#include "pxwindowfit.h"

#include <QMainWindow>
#include <QScreen>
#include <QStyle>
#include <QToolBar>
#include "pxplurexmainform.h"

QRect PxWindowFit::fittedGeometry(const QRect &available, const QSize &preferred, const QMargins &frame,
                                  bool *fills)
{
    const QRect inner = available.marginsRemoved(frame);
    // One side too large is enough: with 1000x700 free, a preferred 900x800 takes all 1000x700.
    const bool fits = preferred.width() <= inner.width() && preferred.height() <= inner.height();
    if (fills)
        *fills = !fits;
    if (!fits)
        return inner;
    QRect placed(QPoint(0, 0), preferred);
    placed.moveCenter(inner.center());
    return placed;
}

void PxWindowFit::fitToScreen(QMainWindow *window, const QSize &preferred)
{
    QScreen *screen = window->screen();
    if (!screen)
        return;
    // The decoration is known once the window is shown; before that it counts as none.
    const QRect frameRect = window->frameGeometry();
    const QRect client = window->geometry();
    // right() and bottom() name the last pixel inside a rectangle; that offset of one cancels in
    // these differences.
    const QMargins frame = window->isVisible() ? QMargins(client.left() - frameRect.left(),
                                                          client.top() - frameRect.top(),
                                                          frameRect.right() - client.right(),
                                                          frameRect.bottom() - client.bottom())
                                               : QMargins();
    bool fills = false;
    const QRect target = fittedGeometry(screen->availableGeometry(), preferred, frame, &fills);
    window->setGeometry(target);
    if (fills)
        window->setWindowState(window->windowState() | Qt::WindowMaximized);
    wrapToolBars(window, target.width());
}

void PxWindowFit::wrapToolBars(QMainWindow *window, int width)
{
    const int spacing = window->style()->pixelMetric(QStyle::PM_ToolBarItemSpacing) + 4;
    int used = 0;
    for (QToolBar *toolBar : window->findChildren<QToolBar *>(QString(), Qt::FindDirectChildrenOnly)) {
        const int purpose = PxPlurexMainForm::purposeOfToolBar(toolBar);
        if (window->toolBarArea(toolBar) != Qt::TopToolBarArea || purpose < 1 || purpose > 6)
            continue;
        // A break already there starts a row, so the count restarts. Breaks are only added here,
        // never removed.
        if (window->toolBarBreak(toolBar))
            used = 0;
        const int needed = toolBar->sizeHint().width() + spacing;
        // The first toolbar of a row stays there even when wider than the window. With width 1000
        // and needs of 400, 450 and 300, the third would reach 1150, so it starts a new row.
        if (used > 0 && used + needed > width) {
            window->insertToolBarBreak(toolBar);
            used = 0;
        }
        used += needed;
    }
}
