/*
 * Derives font sizes and list widths from the screen a widget is on. The coefficients come from
 * PxAbstractDialog; callers pass them to the font methods, where k enlarges and dpi divides.
 */
#include "pxwidgetscreen.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QVariant>
#include <QWidget>

#include "pxabstractdialog.h"

namespace {

const QScreen *screenOf(const QWidget *widget)
{
    // Falls back to the primary screen, which is null when there is no screen at all; the callers
    // then use fixed values.
    const QScreen *screen = widget ? widget->screen() : nullptr;
    return screen ? screen : QGuiApplication::primaryScreen();
}

} // namespace

double PxWidgetScreen::resolutionCoefficient(const QWidget *widget)
{
    const QScreen *screen = screenOf(widget);
    return PxAbstractDialog::resolutionCoefficientFor(screen ? screen->geometry().size()
                                                             : QSize(1366, 768));
}

double PxWidgetScreen::dpiCoefficient(const QWidget *widget)
{
    const QScreen *screen = screenOf(widget);
    return PxAbstractDialog::dpiCoefficientFor(screen ? screen->logicalDotsPerInchX() : 96.0);
}

QFont PxWidgetScreen::entryFont(int basePointSize, double k, double dpi)
{
    // Never smaller than the base: 10 points with k 0.8 and dpi 1.25 come out as 6 and are raised
    // to 10.
    QFont font = boldArial(basePointSize, k, dpi);
    if (font.pointSize() < basePointSize)
        font.setPointSize(basePointSize);
    return font;
}

QFont PxWidgetScreen::boldArial(int basePointSize, double k, double dpi)
{
    QFont font(QStringLiteral("Arial"));
    font.setWeight(75);
    // Rounded down: 0.8 * 13 / 1.25 = 8.32 gives 8. dpi must not be 0.
    const int size = int(k * basePointSize / dpi);
    // A tiny screen could truncate to 0, which QFont refuses with a warning.
    font.setPointSize(size > 0 ? size : 1);
    return font;
}

void PxWidgetScreen::fitOpenedList(QComboBox *box)
{
    int widest = 0;
    for (int i = 0; i < box->count(); ++i) {
        // An item may have its own font, so each text is measured in the one it is drawn with.
        // Call this after filling the box, as later items are not counted.
        const QVariant font = box->itemData(i, Qt::FontRole);
        const QFontMetrics metrics(font.isValid() ? font.value<QFont>() : box->font());
        widest = qMax(widest, metrics.horizontalAdvance(box->itemText(i)));
    }
    const int menuMargins = 2 * box->style()->pixelMetric(QStyle::PM_MenuHMargin, nullptr, box) + 48;
    box->view()->setMinimumWidth(widest + menuMargins);
}
