#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// Python's zipfile writes an entry name twice when asked (with a warning): an
// archive no program of ours writes, made by an independent tool. True when
// python3 wrote archive with one entry per name, in order.
inline bool pxWriteRepeatedNameArchive(const QString &archive, const QStringList &names)
{
    static const char script[] =
        "import sys, warnings, zipfile\n"
        "warnings.simplefilter('ignore')\n"
        "with zipfile.ZipFile(sys.argv[1], 'w') as z:\n"
        "    for i, name in enumerate(sys.argv[2:]):\n"
        "        z.writestr(name, 'copy %d' % i)\n";
    QProcess python;
    python.start(QStringLiteral("python3"), QStringList{QStringLiteral("-c"), QLatin1String(script), archive} + names);
    return python.waitForFinished(60000) && python.exitStatus() == QProcess::NormalExit && python.exitCode() == 0;
}
