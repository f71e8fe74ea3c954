/*
 * Finds the screen a widget is on and turns its size and DPI into scale factors, falling back to
 * the reference values when there is no screen.
 */
#include "pxtestscreen.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include "pxabstractdialog.h"

namespace {

const QScreen *screenOf(const QWidget *widget)
{
    if (widget && widget->screen())
        return widget->screen();
    return QGuiApplication::primaryScreen();
}

} // namespace

namespace PxTestScreen {

double plainRatio(const QWidget *widget)
{
    const QScreen *screen = screenOf(widget);
    if (!screen)
        return 1.0;
    const QSize size = screen->geometry().size();
    // The tighter side decides: 1280 x 1024 gives min(0.937, 1.333) = 0.937.
    return qMin(size.width() / 1366.0, size.height() / 768.0);
}

double adjustedRatio(const QWidget *widget)
{
    const QScreen *screen = screenOf(widget);
    // With no screen the reference size is passed on, so the adjustment still applies.
    return PxAbstractDialog::resolutionCoefficientFor(screen ? screen->geometry().size() : QSize(1366, 768));
}

double dpiRatio(const QWidget *widget)
{
    const QScreen *screen = screenOf(widget);
    return PxAbstractDialog::dpiCoefficientFor(screen ? screen->logicalDotsPerInchX() : 96.0);
}

} // namespace PxTestScreen
