// Replays a corpus through the harness without libFuzzer, so the normal compiler and CI
// run every committed input as a plain test: each must hold every check. With --mutate N
// (and --seed S) it then runs N inputs made from the corpus by a deterministic mutator:
// pieces cut, repeated, spliced from another input and markup put in. It counts the
// findings of each kind and writes the first of each into a temporary folder it names.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QList>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>
#include <csignal>
#include <random>

#include "pxcorpus.h"
#include "textshapefindings.h"

namespace {

const char *const Pieces[] = {
    "<", "< ", ">", "/>", "</", "< /", "<table>", "<tr>", "<td>", "< td colspan=", "rowspan=\"", "\"", "'", "=",
    "<img src=x.png>", "<ul><li>", "<b>", "<p style=\"", "font-size:", "line-height:", "margin-top:", "padding:",
    "px", "pt", "em", "%", ";", "1e9", "+99999999", "1E9", "inf", "-", "/**/", "<style>", "</style>", "{", "}",
    "<!--", "-->", "&#", "&amp;", "cellpadding=", "border=", "width=", "-qt-block-indent:", "<TABLE>", "<t&#100;>",
    "<\"tr\">", "<li><b>x", "<dl><dd>", "<body>", "<html>", "background=\"b.png\"", "url(", ")",
    "@media screen {", "@import url(a.css);", "@import", "<caption>", "</caption>", "<title>", "</title>", "<dt>",
    "<dd>", "</dl>", "-qt-line-height-type:fixed;", "-qt-line-height-type:line-distance;", "-qt-list-indent:",
    "-qt-paragraph-type:empty;", "-qt-user-state:", "&eacute;", "&AMP;", "&percnt;", "&nbsp;", "&#x41;", "&amp",
    "<!-x>", "<!--->", "<!->", "<!--StartFragment-->", "<!--EndFragment-->", "<script>", "</script>",
    "<font size=+2>", "<font size=-1>", "! important", "<br>", "<br/>", "x<br>", "<x>", "</x>", "<thead>", "<th>"};

QByteArray mutated(const QList<QByteArray> &corpus, std::mt19937 &random)
{
    QByteArray input = corpus.at(int(random() % corpus.size()));
    const int steps = 1 + int(random() % 8);
    for (int step = 0; step < steps; ++step) {
        const int at = input.isEmpty() ? 0 : int(random() % (input.size() + 1));
        switch (random() % 5) {
        case 0: // a piece of markup put in
            input.insert(at, Pieces[random() % (sizeof(Pieces) / sizeof(Pieces[0]))]);
            break;
        case 1: // a piece cut out
            input.remove(at, int(random() % 32));
            break;
        case 2: { // a piece repeated
            const int length = 1 + int(random() % 40);
            const QByteArray piece = input.mid(at, length);
            input.insert(at, piece.repeated(1 + int(random() % 200)));
            break;
        }
        case 3: { // spliced from another input
            const QByteArray &other = corpus.at(int(random() % corpus.size()));
            const int from = other.isEmpty() ? 0 : int(random() % other.size());
            input.insert(at, other.mid(from, int(random() % 200)));
            break;
        }
        default: // a byte changed
            if (!input.isEmpty())
                input[std::min(at, int(input.size()) - 1)] = char(random() % 128);
        }
        if (input.size() > 64 * 1024)
            input.truncate(64 * 1024);
    }
    return input;
}

// Where findings are written: a temporary folder, kept, named when the run ends.
QString findingsFolder()
{
    static QString folder;
    if (folder.isEmpty()) {
        QTemporaryDir made(QDir::temp().filePath(QStringLiteral("fuzz_textshape-XXXXXX")));
        made.setAutoRemove(false);
        folder = made.path();
    }
    return folder;
}

void writeFinding(const QString &name, const QByteArray &input)
{
    QFile file(QDir(findingsFolder()).filePath(name));
    if (file.open(QIODevice::WriteOnly))
        file.write(input);
}

// The generated input a fault stopped on, written where the findings go.
const QByteArray *current = nullptr;
QByteArray crashPath;

void writeCrash(int)
{
    if (FILE *file = current ? std::fopen(crashPath.constData(), "wb") : nullptr) {
        std::fwrite(current->constData(), 1, size_t(current->size()), file);
        std::fclose(file);
    }
    std::_Exit(1);
}

TextShapeFinding check(const QByteArray &input, QString *detail)
{
    return textShapeFinding(QString::fromUtf8(input), detail);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    QList<QByteArray> corpus;
    long long mutations = 0;
    unsigned seed = 1;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg == QLatin1String("--mutate") && i + 1 < argc) {
            mutations = QByteArray(argv[++i]).toLongLong();
            continue;
        }
        if (arg == QLatin1String("--seed") && i + 1 < argc) {
            seed = QByteArray(argv[++i]).toUInt();
            continue;
        }
        if (!PxCorpus::read(arg, &corpus))
            return 1;
    }
    if (corpus.isEmpty()) {
        std::printf("no inputs\n");
        return 1;
    }
    int failed = 0;
    for (int k = 0; k < corpus.size(); ++k) {
        QString detail;
        const TextShapeFinding finding = check(corpus.at(k), &detail);
        if (finding != TextShapeFinding::None) {
            std::printf("corpus input %d: %s: %s\n", k, textShapeFindingName(finding), qPrintable(detail.left(2000)));
            ++failed;
        }
    }
    std::mt19937 random(seed);
    crashPath = QDir(findingsFolder()).filePath(QStringLiteral("crash.html")).toLocal8Bit();
    std::signal(SIGABRT, writeCrash);
    std::signal(SIGSEGV, writeCrash);
    long long found[4] = {0, 0, 0, 0};
    for (long long k = 0; k < mutations; ++k) {
        const QByteArray input = mutated(corpus, random);
        current = &input;
        QString detail;
        const TextShapeFinding finding = check(input, &detail);
        const int kind = int(finding);
        if (finding != TextShapeFinding::None && found[kind]++ < 20)
            writeFinding(QStringLiteral("%1-%2.html").arg(kind).arg(found[kind]), input);
    }
    const long long findings = found[1] + found[2] + found[3];
    std::printf("%d corpus inputs, %d failed; %lld mutated: %lld bounds broken, %lld not written one way, "
                "%lld read otherwise than Qt reads them\n",
                int(corpus.size()), failed, mutations, found[1], found[2], found[3]);
    if (findings)
        std::printf("findings in %s\n", qPrintable(findingsFolder()));
    else
        QDir(findingsFolder()).removeRecursively();
    return failed || findings ? 1 : 0;
}
