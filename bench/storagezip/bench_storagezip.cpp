// Pack and unpack time of the storage zip library against Info-ZIP
// (zip -6 / unzip, whole processes) and libzip (through PxProjectsZipLib, in
// this process), on one mixed corpus. Every round runs each contender once,
// in a rotating order, so that the load of a shared machine falls on all of
// them alike; the figures are medians over the rounds, and the ratios the
// medians of the per-round ratios.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "pxprojectsziplib.h"
#include "storagezip.h"
#include "zipjobs.h"

namespace {

// PX_BENCH_PAIRS raises the number of rounds; nothing lowers it below this.
const int kMinRounds = 5;
const int kDefaultRounds = 7;

int rounds()
{
    const int asked = qEnvironmentVariableIntValue("PX_BENCH_PAIRS");
    return std::max(kMinRounds, asked > 0 ? asked : kDefaultRounds);
}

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

double median(std::vector<double> v)
{
    if (v.empty())
        return -1;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// "VmRSS" or "VmHWM" of this process in KiB, -1 when unknown.
long statusKiB(const char* field)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toLong();
    return -1;
}

// Sets the peak resident size back to the current one; false where the
// kernel does not allow it.
bool resetPeak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    return f.open(QIODevice::WriteOnly) && f.write("5") == 1;
}

// One timed run: seconds, and the peak memory in MiB it needed (-1 unknown).
struct Sample
{
    double seconds = -1;
    double peakMiB = -1;
};

// In this process: the peak resident size above the size before the run,
// after handing freed heap back so that an earlier contender's leftovers
// cannot hide a later one's needs.
Sample inProcess(const std::function<bool()>& work)
{
    malloc_trim(0);
    const bool peakKnown = resetPeak();
    const long before = statusKiB("VmRSS");
    QElapsedTimer t;
    t.start();
    if (!work())
        return {};
    Sample s;
    s.seconds = t.nsecsElapsed() / 1e9;
    const long peak = statusKiB("VmHWM");
    if (peakKnown && before >= 0 && peak >= 0)
        s.peakMiB = std::max(0L, peak - before) / 1024.0;
    return s;
}

// A whole process and its own peak resident size. The program is started
// through GNU time, a small process: a child forked from this one would carry
// this process's peak into its own maxrss, exec or not.
Sample childProcess(const QString& program, const QStringList& args, const QString& dir = QString())
{
    const QString path = QStandardPaths::findExecutable(program);
    const QString time = QStandardPaths::findExecutable(QStringLiteral("time"), { QStringLiteral("/usr/bin") });
    if (path.isEmpty() || time.isEmpty())
        return {};
    QTemporaryFile report;
    if (!report.open())
        return {};
    std::vector<QByteArray> bytes{ QFile::encodeName(time), "-f", "%M", "-o", QFile::encodeName(report.fileName()),
                                   QFile::encodeName(path) };
    for (const QString& a : args)
        bytes.push_back(QFile::encodeName(a));
    const QByteArray cwd = QFile::encodeName(dir);
    std::vector<char*> argv;
    for (QByteArray& b : bytes)
        argv.push_back(b.data());
    argv.push_back(nullptr);
    QElapsedTimer t;
    t.start();
    const pid_t pid = fork();
    if (pid < 0)
        return {};
    if (pid == 0) {
        if (!cwd.isEmpty() && chdir(cwd.constData()) != 0)
            _exit(127);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    struct rusage usage;
    std::memset(&usage, 0, sizeof usage);
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {};
    Sample s;
    s.seconds = t.nsecsElapsed() / 1e9;
    bool known = false;
    const long kib = report.readAll().trimmed().toLong(&known);
    s.peakMiB = known ? kib / 1024.0 : -1;
    return s;
}

struct Contender
{
    const char* name;
    std::function<bool()> prepare; // untimed
    std::function<Sample()> run;
    std::vector<Sample> samples;
};

// Runs every contender once per round, starting each round one contender
// further on. False when a run failed.
bool compete(std::vector<Contender>& all, int n)
{
    for (int r = 0; r < n; ++r) {
        for (size_t k = 0; k < all.size(); ++k) {
            Contender& c = all[(k + size_t(r)) % all.size()];
            if (!c.prepare())
                return false;
            const Sample s = c.run();
            if (s.seconds < 0) {
                std::fprintf(stderr, "%s failed\n", c.name);
                return false;
            }
            c.samples.push_back(s);
        }
    }
    return true;
}

std::vector<double> secondsOf(const Contender& c)
{
    std::vector<double> v;
    for (const Sample& s : c.samples)
        v.push_back(s.seconds);
    return v;
}

// The median over the rounds of how many times faster `ours` was than c.
double medianRatio(const Contender& ours, const Contender& c)
{
    std::vector<double> v;
    for (size_t r = 0; r < ours.samples.size() && r < c.samples.size(); ++r)
        v.push_back(c.samples[r].seconds / ours.samples[r].seconds);
    return median(v);
}

std::string mib(double v)
{
    char buf[32];
    if (v < 0)
        std::snprintf(buf, sizeof buf, "n/a");
    else
        std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}

// One table: median time and throughput, the ours/contender ratio and the
// peak memory of each contender; `ours` is the row the ratios refer to.
void table(const std::vector<Contender>& all, const Contender& ours, double mb)
{
    std::printf("  %-30s %9s %9s %16s %9s %9s\n", "", "median s", "MB/s", "ours x (median)", "peak MiB",
                "max MiB");
    for (const Contender& c : all) {
        const double t = median(secondsOf(c));
        std::vector<double> peaks;
        for (const Sample& s : c.samples)
            peaks.push_back(s.peakMiB);
        const double peakMax = *std::max_element(peaks.begin(), peaks.end());
        std::printf("  %-30s %9.3f %9.1f %16.2f %9s %9s\n", c.name, t, mb / t, medianRatio(ours, c),
                    mib(median(peaks)).c_str(), mib(peakMax).c_str());
    }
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

// PX_BENCH_ONLY=pack, unpack or jobs runs that part alone (unpacking packs
// its archive first, untimed); unset, all three run.
bool wanted(const char* part)
{
    const QByteArray only = qgetenv("PX_BENCH_ONLY");
    return only.isEmpty() || only == part;
}

double loadAverage()
{
    double load[1] = { -1 };
    return getloadavg(load, 1) == 1 ? load[0] : -1;
}

// What the parts share: the corpus, the scratch paths and the round count.
struct Bench
{
    QTemporaryDir tmp;
    QString corpus, out, archive;
    double mb = 0;
    int rounds = kMinRounds;

    bool clean() const
    {
        QFile::remove(archive);
        return true;
    }
    Sample infoZip(const QString& to) const
    {
        return childProcess("zip", { "-q", "-r", "-6", to, "." }, corpus);
    }
};

bool packPart(const Bench& b)
{
    std::printf("\nPack, level 6:\n");
    auto clean = [&] { return b.clean(); };
    std::vector<Contender> pack{
        { "storage zip (ours)", clean, [&] { return inProcess([&] { return zip(b.corpus, b.archive, true) == 0; }); },
          {} },
        { "Info-ZIP zip -6", clean, [&] { return b.infoZip(b.archive); }, {} },
        { "libzip (PxProjectsZipLib)", clean,
          [&] { return inProcess([&] { return PxProjectsZipLib::zip(b.corpus, b.archive, true) == 0; }); }, {} },
    };
    if (!compete(pack, b.rounds))
        return false;
    table(pack, pack[0], b.mb);
    if (!b.clean() || zip(b.corpus, b.archive, true) != 0)
        return false;
    const qint64 ourSize = QFileInfo(b.archive).size();
    if (!b.clean() || b.infoZip(b.archive).seconds < 0)
        return false;
    std::printf("  archive sizes: Info-ZIP %lld, ours %lld bytes\n", QFileInfo(b.archive).size(), ourSize);
    return true;
}

bool unpackPart(const Bench& b)
{
    if (!b.clean() || b.infoZip(b.archive).seconds < 0)
        return false;
    std::printf("\nUnpack the Info-ZIP archive of the corpus:\n");
    auto target = [&] { return fresh(b.out); };
    std::vector<Contender> unpack{
        { "storage zip (ours)", target, [&] { return inProcess([&] { return unZip(b.archive, b.out) == 0; }); },
          {} },
        { "Info-ZIP unzip", target, [&] { return childProcess("unzip", { "-q", "-o", b.archive, "-d", b.out }); },
          {} },
        { "libzip (PxProjectsZipLib)", target,
          [&] { return inProcess([&] { return PxProjectsZipLib::unZip(b.archive, b.out) == 0; }); }, {} },
    };
    if (!compete(unpack, b.rounds))
        return false;
    table(unpack, unpack[0], b.mb);
    return true;
}

bool jobsPart(const Bench& b)
{
    const int jobs = 4;
    std::printf("\nBackground packing jobs, %d archives of the corpus:\n", jobs);
    auto jobArchive = [&](int i) { return b.tmp.filePath(QString("job%1.zip").arg(i)); };
    auto cleanJobs = [&] {
        for (int i = 0; i < jobs; ++i)
            QFile::remove(jobArchive(i));
        return true;
    };
    auto launch = [&](int i) {
        int id = 0;
        const QString a = jobArchive(i);
        Launch_zip(b.corpus.constData(), a.constData(), 1, &id);
        return id;
    };
    std::vector<Contender> background{
        { "all jobs at once", cleanJobs, [&] { return inProcess([&] {
              QList<int> ids;
              for (int i = 0; i < jobs; ++i)
                  ids << launch(i);
              return waitJobs(ids);
          }); }, {} },
        { "one job after another", cleanJobs, [&] { return inProcess([&] {
              bool ok = true;
              for (int i = 0; i < jobs; ++i)
                  ok = waitJobs({ launch(i) }) && ok;
              return ok;
          }); }, {} },
    };
    if (!compete(background, b.rounds))
        return false;
    table(background, background[0], jobs * b.mb);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    Bench b;
    b.corpus = b.tmp.filePath("corpus");
    b.out = b.tmp.filePath("out");
    b.archive = b.tmp.filePath("a.zip");
    b.mb = makeCorpus(b.corpus) / 1e6;
    b.rounds = rounds();

    std::printf("Corpus: %.1f MB (8 text documents, 12 incompressible pictures, 3000 small files)\n", b.mb);
    std::printf("%d cores, load average %.1f at the start; %d rounds, each contender once per round.\n",
                QThread::idealThreadCount(), loadAverage(), b.rounds);
    std::printf("Peak MiB: Info-ZIP as a whole process (maxrss, through GNU time); ours and libzip in this process,\n"
                "the peak resident size above the size before the run (VmHWM after clear_refs).\n");
    if ((wanted("pack") && !packPart(b)) || (wanted("unpack") && !unpackPart(b)) || (wanted("jobs") && !jobsPart(b)))
        return 1;
    std::printf("\nLoad average at the end: %.1f\n", loadAverage());
    return 0;
}
