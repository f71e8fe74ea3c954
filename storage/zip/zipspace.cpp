#include "zipspace.h"

#include <QFileInfo>
#include <QStorageInfo>
#include <cmath>

#include "filequeries.h"
#include "pathutils.h"

double FreeSpaceAt(const char16_t* path)
{
    const double reported = SL_GetDiskFreeSpace(path);
    if (std::isfinite(reported))
        return reported;
    // The file library cannot tell: ask the volume, so a bomb's declared
    // sizes are weighed against real space.
    QFileInfo info(QFileInfo(QPathOf(path)).absoluteFilePath());
    while (!info.exists() && !info.isRoot() && info.absolutePath() != info.absoluteFilePath())
        info = QFileInfo(info.absolutePath());
    const QStorageInfo volume(info.absoluteFilePath());
    return volume.isValid() ? double(volume.bytesAvailable()) : reported;
}
