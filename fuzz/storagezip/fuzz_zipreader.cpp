// Feeds one input to the archive reader as a whole archive file and
// extracts it into a sandbox; anything written outside the target folder,
// and any memory fault under the sanitizers, is a finding.
#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

#include "storagezip.h"

namespace {

QTemporaryDir& sandbox()
{
    static QTemporaryDir dir;
    return dir;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QTemporaryDir& box = sandbox();
    if (!box.isValid())
        std::abort();
    const QString archive = box.filePath("input.zip");
    const QString target = box.filePath("target");
    {
        QFile f(archive);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    QDir(target).removeRecursively();
    QDir().mkpath(target);
    unZip(archive, target);
    // Only the archive and the target folder may be in the sandbox.
    const QStringList top = QDir(box.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    if (top != QStringList({ "input.zip", "target" }))
        std::abort();
    QDirIterator it(target, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        if (it.fileInfo().isSymLink())
            std::abort();
    }
    return 0;
}
