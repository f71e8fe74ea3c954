/*
 * Grabs a widget into a PNG file when a folder is set.
 */
#include "pxscreenshot.h"

#include <QCoreApplication>
#include <QDir>
#include <QPixmap>
#include <QWidget>

void pxSaveScreenshot(QWidget *widget, const QString &name)
{
    const QString folder = qEnvironmentVariable("PX_SCREENSHOT_DIR");
    if (folder.isEmpty() || !widget)
        return;
    QDir().mkpath(folder);
    // Handles waiting layout and paint events first, so the picture shows their effect.
    QCoreApplication::processEvents();
    widget->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}
