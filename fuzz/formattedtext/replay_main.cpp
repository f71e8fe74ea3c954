// Replays a corpus through the harness without libFuzzer, so the normal compiler and CI
// run every committed input as a plain test. With --mutate N (and --seed S) it then runs N
// inputs made from the corpus by a deterministic mutator: pieces cut, repeated, spliced
// from another input and markup tokens put in.
#include <QByteArray>
#include <QList>
#include <cstdint>
#include <cstdio>
#include <csignal>
#include <random>

#include "pxcorpus.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

namespace {

const char *const Pieces[] = {"<", "< ", ">", "/>", "</", "< /", "<table>", "<tr>", "<td>", "< td colspan=",
                              "rowspan=\"", "\"", "'", "=", "<img src=x.png>", "<ul><li>", "<b>", "<p style=\"",
                              "font-size:", "line-height:", "margin-top:", "padding:", "px", "pt", "em", "%", ";",
                              "1e9", "+99999999", "1E9", "inf", "-", "/**/", "<style>", "</style>", "{", "}",
                              "<!--", "-->", "&#", "&amp;", "cellpadding=", "border=", "width=", "-qt-block-indent:",
                              "<TABLE>", "<t&#100;>", "<\"tr\">", "<li><b>x", "<dl><dd>", "<body>", "<html>",
                              "background=\"b.png\"", "url(", ")", "@media screen {", "@import url(a.css);"};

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

// The generated input a check stopped on, written where the driver runs to be read again.
const QByteArray *current = nullptr;

void writeFinding(int)
{
    if (FILE *file = current ? std::fopen("finding.html", "wb") : nullptr) {
        std::fwrite(current->constData(), 1, size_t(current->size()), file);
        std::fclose(file);
    }
    std::_Exit(1);
}

} // namespace

int main(int argc, char **argv)
{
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
    for (const QByteArray &bytes : qAsConst(corpus))
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size()));
    std::mt19937 random(seed);
    std::signal(SIGABRT, writeFinding);
    for (long long k = 0; k < mutations; ++k) {
        const QByteArray input = mutated(corpus, random);
        current = &input;
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(input.constData()), size_t(input.size()));
    }
    std::printf("%d passed, %lld mutated passed, 0 failed\n", int(corpus.size()), mutations);
    return 0;
}
