#pragma once

#include <QFont>

class QComboBox;
class QWidget;

// Screen coefficients and the bold list and caption fonts for the library's
// widgets that are not dialogs (welcome page, start tiles, question-type tiles);
// the values are those a dialog on the same screen gets.
namespace PxWidgetScreen {

double resolutionCoefficient(const QWidget *widget);
double dpiCoefficient(const QWidget *widget);
// Bold (weight 75) Arial of basePointSize x k / dpi points, truncated.
QFont boldArial(int basePointSize, double k, double dpi);
// The font of combo-box entries and list rows: boldArial, but never smaller than
// basePointSize, the size the form gives them at the reference scale. On a small
// or high-DPI screen the scaled size falls to 6 points, smaller than the closed
// box's own text, and pop-ups and lists become unreadable.
QFont entryFont(int basePointSize, double k, double dpi);
// Makes the box's list, opened, wide enough for each entry in the entry's own font
// (entryFont, larger than the closed box's), a menu row's margins around it: Qt sizes
// the list by the closed box's font and shortens the longer entries with "…".
void fitOpenedList(QComboBox *box);

} // namespace PxWidgetScreen
