#pragma once

#include <QString>

class QWidget;

// Saves a picture of the widget as <name>.png in the folder named by
// PX_SCREENSHOT_DIR, so the look of windows and dialogs can be checked by eye
// from a test run. Without that variable it does nothing.
void pxSaveScreenshot(QWidget *widget, const QString &name);
