#pragma once

#include <QString>
#include <QStringList>

class QWidget;
class PxAbstractQuestion;

// Shared by the program's tests: screenshots on request and the question-type tile click.
namespace QuizsmithTest {
// Saves the widget to $PX_SCREENSHOT_DIR/<name>.png when that variable is set.
void shoot(QWidget *widget, const QString &name);
// Clicks the tile of a question kind in the open question-type chooser.
void chooseQuestionType(QWidget *chooser, int id);
// The names python's zipfile lists in an archive; empty on any failure.
QStringList zipNames(const QString &archive);
// Writes an archive with python's zipfile, one short text entry per name, as given.
bool writeZip(const QString &archive, const QStringList &names);
}
