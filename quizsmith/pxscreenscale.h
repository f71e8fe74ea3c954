#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

class QObject;
class QWidget;

// Scaling of the main window's form, laid out for 1366 x 768 at 96 DPI, to the
// screen it opens on. The factors are pure functions of screen size and DPI.
class PxScreenScale
{
public:
    static double resolutionCoefficientFor(const QSize &screenSize);
    static double dpiCoefficientFor(double logicalDpiX);

    // Top-left corner that centres a window of this size on the screen.
    static QPoint centredOn(const QRect &screen, const QSize &size);
    static QSize scaled(const QSize &size, double k);

    static QString spinBoxSheet(double resolutionCoefficient);
    static QString comboBoxSheet(double resolutionCoefficient);
    static QString sliderSheet(double resolutionCoefficient);

    // Sizes, geometry, font and fixed sheets of a widget and its descendants.
    // A widget that inherits its point size from a parent scaled in the same walk
    // is not scaled again, so every text is scaled once whatever its depth.
    static void rescaleChildren(QObject *object, double k, double dpi, double resolutionCoefficient,
                                bool parentFontScaled = false);

private:
    static void rescaleSizes(QWidget *widget, double k);
    static bool rescaleFont(QWidget *widget, double k, double dpi);
    static bool inheritsParentPointSize(const QWidget *widget);
    static void applyFixedSheets(QWidget *widget, double resolutionCoefficient);
};
