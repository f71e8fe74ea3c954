#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>
#include "pxplurexmainformlib_export.h"

class QMainWindow;

// Fits the editor's window to the screen it opens on: the whole window, frame
// included, lies within the screen's available area, and the menu toolbars
// wrap onto further rows instead of hiding buttons behind a chevron.
class PXPLUREXMAINFORMLIB_EXPORT PxWindowFit
{
public:
    // The client geometry for a window of the preferred size on the available
    // area, with frame the size of its decoration: centred when it fits, else
    // the whole available area. True in *fills when it takes the whole area.
    static QRect fittedGeometry(const QRect &available, const QSize &preferred, const QMargins &frame,
                                bool *fills = nullptr);

    // Places the window on its screen's available area (maximised when the
    // preferred size does not fit), then wraps its toolbars to the new width.
    static void fitToScreen(QMainWindow *window, const QSize &preferred);

    // Starts a new toolbar row before each menu toolbar (purposes 1 to 6) of the
    // top area that would not fit into width beside those before it.
    static void wrapToolBars(QMainWindow *window, int width);
};
