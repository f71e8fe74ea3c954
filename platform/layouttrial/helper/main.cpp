#include <QGuiApplication>

#include "pxtrialrunner.h"

// The layout trial's helper (PxLayoutTrial): started by the programs, never by a user.
int main(int argc, char *argv[])
{
    // Texts are laid out and drawn off any screen, with the fonts the programs find.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    PxTrialRunner runner;
    return runner.run();
}
