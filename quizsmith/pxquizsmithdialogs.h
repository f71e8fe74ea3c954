#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// The suite's dialogs as the test-authoring program runs them: every one gets
// the colour theme in force and opens centred on the primary screen.
class PxQuizsmithDialogs
{
public:
    // An existing file chosen in the open dialog, or empty when cancelled.
    static QString chooseFile(QWidget *parent, const QString &folder, const QString &filter,
                              const QString &style, bool withPreview);
    // A path typed in the save dialog (empty when cancelled) and the filter in force.
    static QString chooseSaveFile(QWidget *parent, const QString &folder, const QString &filter,
                                  const QString &style, QString *selectedFilter);
    static void showMessage(QWidget *parent, const QString &text, const QString &style);
    // A Yes / No question without Cancel: 1 Yes, 2 No, 0 closed.
    static int ask(QWidget *parent, const QString &caption, const QString &text, const QString &style);
    // Plays the unpacked test in folder in the test player.
    static void playTest(QWidget *parent, const QString &folder, const QString &style);

    // The base name of the colour theme chosen, empty when cancelled.
    static QString chooseStyleName(QWidget *parent, const QString &current, const QString &style);
    // The row chosen among the language names, -1 when cancelled.
    static int chooseLanguageRow(QWidget *parent, const QStringList &names, int preselected,
                                 const QString &style);

    static void centreOnPrimaryScreen(QWidget *widget);
};
