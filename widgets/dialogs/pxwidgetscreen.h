#pragma once

#include <QFont>

class QWidget;

// Screen coefficients and the bold list and caption fonts for the library's
// widgets that are not dialogs (welcome page, start tiles, question-type tiles);
// the values are those a dialog on the same screen gets.
namespace PxWidgetScreen {

double resolutionCoefficient(const QWidget *widget);
double dpiCoefficient(const QWidget *widget);
// Bold (weight 75) Arial of basePointSize x k / dpi points, truncated.
QFont boldArial(int basePointSize, double k, double dpi);

} // namespace PxWidgetScreen
