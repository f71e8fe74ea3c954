// Pack and unpack throughput of the storage zip library against Info-ZIP
// (zip -6 / unzip) and libzip (through PxProjectsZipLib), on one mixed
// corpus in the same run, and the speed-up of background jobs run together.
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <functional>

#include "pxprojectsziplib.h"
#include "storagezip.h"
#include "zipjobs.h"

namespace {

const int kRounds = 3;

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(path.left(path.lastIndexOf('/')));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
}

QByteArray text(QRandomGenerator& rng, int size)
{
    static const char* words[] = { "lesson", "page", "question", "answer", "the", "of", "teacher", "class",
                                   "score", "test", "picture", "formula", "and", "a", "document", "slide" };
    QByteArray out;
    out.reserve(size + 16);
    while (out.size() < size) {
        out += words[rng.bounded(16)];
        out += rng.bounded(12) == 0 ? '\n' : ' ';
    }
    out.truncate(size);
    return out;
}

QByteArray noise(QRandomGenerator& rng, int size)
{
    QByteArray out(size, '\0');
    for (int i = 0; i + 4 <= size; i += 4) {
        const quint32 v = rng.generate();
        memcpy(out.data() + i, &v, 4);
    }
    return out;
}

// Text documents, already-compressed pictures and many small files.
qint64 makeCorpus(const QString& root)
{
    QRandomGenerator rng(2026);
    qint64 total = 0;
    for (int i = 0; i < 8; ++i) {
        const QByteArray b = text(rng, 2 * 1024 * 1024);
        writeFile(QString("%1/docs/doc%2.xml").arg(root).arg(i), b);
        total += b.size();
    }
    for (int i = 0; i < 12; ++i) {
        const QByteArray b = noise(rng, 1024 * 1024 + i * 37000);
        writeFile(QString("%1/media/picture%2.jpg").arg(root).arg(i), b);
        total += b.size();
    }
    for (int i = 0; i < 3000; ++i) {
        const QByteArray b = text(rng, 500 + int(rng.bounded(6000)));
        writeFile(QString("%1/small/%2/item%3.txt").arg(root).arg(i % 30).arg(i), b);
        total += b.size();
    }
    return total;
}

double best(const std::function<bool()>& prepare, const std::function<bool()>& work)
{
    double fastest = 1e30;
    for (int r = 0; r < kRounds; ++r) {
        if (!prepare())
            return -1;
        QElapsedTimer t;
        t.start();
        if (!work())
            return -1;
        fastest = std::min(fastest, t.nsecsElapsed() / 1e9);
    }
    return fastest;
}

bool run(const QString& program, const QStringList& args, const QString& dir = QString())
{
    QProcess p;
    if (!dir.isEmpty())
        p.setWorkingDirectory(dir);
    p.start(program, args);
    return p.waitForFinished(600000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

bool fresh(const QString& path)
{
    QDir(path).removeRecursively();
    QFile::remove(path);
    return QDir().mkpath(path);
}

bool waitJobs(const QList<int>& ids)
{
    ZIP_STATISTICS s;
    bool ok = true;
    for (int id : ids) {
        while (GetProgress_zip(id, &s))
            QThread::usleep(500);
        ok = ok && int(s.zipState) == 0;
        End_zip(id);
    }
    return ok;
}

void row(const char* what, double mb, double seconds, double reference)
{
    std::printf("  %-28s %8.1f MB/s  (%.3f s)  x%.2f\n", what, mb / seconds, seconds, reference / seconds);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir tmp;
    const QString corpus = tmp.filePath("corpus");
    const double mb = makeCorpus(corpus) / 1e6;
    const QString out = tmp.filePath("out");
    const QString archive = tmp.filePath("a.zip");
    auto clean = [&] { QFile::remove(archive); return true; };

    std::printf("Corpus: %.1f MB (8 text documents, 12 incompressible pictures, 3000 small files)\n", mb);
    std::printf("Pack, level 6 (best of %d):\n", kRounds);
    const double infoPack = best(clean, [&] { return run("zip", { "-q", "-r", "-6", archive, "." }, corpus); });
    const qint64 infoSize = QFileInfo(archive).size();
    const double ourPack = best(clean, [&] { return zip(corpus, archive, true) == 0; });
    const qint64 ourSize = QFileInfo(archive).size();
    const double libzipPack = best(clean, [&] { return PxProjectsZipLib::zip(corpus, archive, true) == 0; });
    row("Info-ZIP zip -6", mb, infoPack, infoPack);
    row("storage zip (ours)", mb, ourPack, infoPack);
    row("libzip (PxProjectsZipLib)", mb, libzipPack, infoPack);
    std::printf("  archive sizes: Info-ZIP %lld, ours %lld bytes\n", infoSize, ourSize);

    std::printf("Unpack the same Info-ZIP archive (best of %d):\n", kRounds);
    if (!run("zip", { "-q", "-r", "-6", archive, "." }, corpus))
        return 1;
    auto target = [&] { return fresh(out); };
    const double infoUnpack = best(target, [&] { return run("unzip", { "-q", "-o", archive, "-d", out }); });
    const double ourUnpack = best(target, [&] { return unZip(archive, out) == 0; });
    const double libzipUnpack = best(target, [&] { return PxProjectsZipLib::unZip(archive, out) == 0; });
    row("Info-ZIP unzip", mb, infoUnpack, infoUnpack);
    row("storage zip (ours)", mb, ourUnpack, infoUnpack);
    row("libzip (PxProjectsZipLib)", mb, libzipUnpack, infoUnpack);

    const int jobs = 4;
    std::printf("Background packing jobs, %d archives of the corpus (best of %d):\n", jobs, kRounds);
    auto cleanJobs = [&] {
        for (int i = 0; i < jobs; ++i)
            QFile::remove(tmp.filePath(QString("job%1.zip").arg(i)));
        return true;
    };
    auto launch = [&](int i) {
        int id = 0;
        const QString a = tmp.filePath(QString("job%1.zip").arg(i));
        Launch_zip(corpus.constData(), a.constData(), 1, &id);
        return id;
    };
    const double oneByOne = best(cleanJobs, [&] {
        bool ok = true;
        for (int i = 0; i < jobs; ++i)
            ok = waitJobs({ launch(i) }) && ok;
        return ok;
    });
    const double together = best(cleanJobs, [&] {
        QList<int> ids;
        for (int i = 0; i < jobs; ++i)
            ids << launch(i);
        return waitJobs(ids);
    });
    row("one job after another", jobs * mb, oneByOne, oneByOne);
    row("all jobs at once", jobs * mb, together, oneByOne);
    std::printf("  speed-up of %d jobs at once on %d cores: x%.2f\n", jobs, QThread::idealThreadCount(),
                oneByOne / together);
    return infoPack < 0 || ourPack < 0 || libzipPack < 0 || infoUnpack < 0 || ourUnpack < 0 || libzipUnpack < 0
               || oneByOne < 0 || together < 0;
}
