#pragma once

#include <QByteArray>
#include <QString>

// The test limits and the ranges of a test's values as the package's player reads
// them: "player/limits.js" of an exported package, written from the programs' own
// rules at every export, so the package plays exactly the tests the desktop programs
// play and reads their values as those do.
class PxScormTestLimits
{
public:
    // Where the script lies in a package, beside the player's other scripts.
    static const char *fileName();
    // The script: it sets the global PxTestLimits (and exports it to node).
    static QByteArray script();
    // Writes the script into the package's folder; false when it was not written whole.
    static bool write(const QString &packageFolder);
};
