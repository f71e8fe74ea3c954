#pragma once

class QWidget;

// Screen factors of the tests library's widgets, against the 1366 x 768, 96 DPI
// reference screen. Not exported: the widgets' own calculate* members wrap them.
namespace PxTestScreen {
// The smaller of width / 1366 and height / 768 of the screen holding the widget
// (the primary screen while the widget has none).
double plainRatio(const QWidget *widget);
// The plain ratio times 0.85 when it is 1 or more, times 1.15 when less.
double adjustedRatio(const QWidget *widget);
// Logical horizontal DPI / 96.
double dpiRatio(const QWidget *widget);
}
