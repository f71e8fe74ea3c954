#pragma once

#include "pxxwindowlib_export.h"

class QWidget;

// Takes a modal window off an X display before Qt hides it. Hiding a modal window,
// Qt (5.15 before 5.15.11) looks for the window under the mouse, walking down from
// the root window; the mouse is usually over the dialog just closed, whose window
// manager frame the manager destroys as soon as it sees the dialog go. A frame
// destroyed in the middle of that walk makes the X server answer "BadWindow", which
// Qt prints on the terminal. Withdrawn first, and the frame gone before Qt looks,
// the walk finds what is really under the mouse. Elsewhere than on X it does nothing.
class PXXWINDOWLIB_EXPORT PxWindowWithdrawal
{
public:
    static void beforeHiding(QWidget *window);
};
