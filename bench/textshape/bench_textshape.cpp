// Lays out formatted texts whose tables nest deeper and deeper, as a lesson's text item
// does (a QTextDocument at a text width, its size asked for), once handed to Qt whole and
// once through the text shape rule, in pairs taking turns; prints the medians of the
// thread's CPU time of each side. Then the same for a question's text of 10,000
// characters filled with tables of each depth, lists 5,000 deep and 5,000 pictures, and
// the rule's own CPU time per megabyte. Last, texts of any shape through the gate
// (PxTextGate), and what a window does with what it gives ("gate" as the argument: those
// alone); then texts and lessons through the gate's layout trial ("trial": those alone).
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>
#include <cstdio>
#include <functional>
#include <time.h>

#include "pxbenchpairs.h"
#include "pxlayouttrial.h"
#include "pxqtmodel.h"
#include "pxtextgate.h"
#include "pxtextshape.h"

namespace {

double threadCpuMs()
{
    timespec spent = {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &spent);
    return spent.tv_sec * 1e3 + spent.tv_nsec / 1e6;
}

double cpuOf(const std::function<void()> &step)
{
    const double before = threadCpuMs();
    step();
    return threadCpuMs() - before;
}

void layOut(const QString &html)
{
    QTextDocument document;
    document.setTextWidth(600);
    document.setHtml(html);
    document.size();
}

QString tables(int depth, const QString &inner = QStringLiteral("inner"))
{
    return QStringLiteral("<table border=\"1\"><tr><td>").repeated(depth) + inner
           + QStringLiteral("</td></tr></table>").repeated(depth);
}

// A question's text of about 10,000 characters of tables nested depth deep.
QString filled(int depth)
{
    const QString one = tables(depth, QStringLiteral("word word word word word word"));
    return one.repeated(qMax(1, 10000 / one.size()));
}

int pairs()
{
    const int asked = qEnvironmentVariableIntValue("PX_BENCH_PAIRS");
    return qMax(5, asked);
}

// Whole and shaped in turn, the shaped one first in every other pair.
void pair(const char *label, const QString &html, bool whole)
{
    QList<double> wholeMs;
    QList<double> shapedMs;
    for (int i = 0; i < pairs(); ++i) {
        auto shaped = [&] { shapedMs << cpuOf([&] { layOut(PxTextShape::shown(html)); }); };
        if (i % 2)
            shaped();
        if (whole)
            wholeMs << cpuOf([&] { layOut(html); });
        if (!(i % 2))
            shaped();
    }
    if (whole)
        std::printf("%-34s %7d bytes  whole %9.2f ms  shaped %7.2f ms\n", label, html.size(),
                    PxBench::median(wholeMs), PxBench::median(shapedMs));
    else
        std::printf("%-34s %7d bytes  whole %9s     shaped %7.2f ms\n", label, html.size(), "(stalls)",
                    PxBench::median(shapedMs));
    std::fflush(stdout);
}

// The CPU time of the gate (the rule, Qt's reading nothing lays out and the measure),
// and of what a window then does with what it gave: Qt's second reading into a document
// that lays out, the layout at 600 pixels, drawing the first screen, a word typed at the
// end, and the markup saved; with the most the resident size grew, all of it at once.
void gated(const char *label, const QString &html)
{
    QList<double> gateMs;
    QList<double> windowMs;
    double peakMiB = 0;
    int simplified = 0;
    for (int i = 0; i < pairs(); ++i) {
        PxBench::timeWithPeak(
            [&] {
                QTextDocument document;
                document.setTextWidth(600);
                QTextOption lines = document.defaultTextOption();
                lines.setWrapMode(QTextOption::WordWrap); // as a lesson's text item breaks its lines
                document.setDefaultTextOption(lines);
                PxTextShape::Result result;
                QString given;
                gateMs << cpuOf([&] { given = PxTextGate::prepare(&document, html, &result); });
                simplified = result.simplified;
                windowMs << cpuOf([&] {
                    document.setHtml(given);
                    document.size();
                    QImage screen(600, 700, QImage::Format_ARGB32_Premultiplied);
                    QPainter painter(&screen);
                    document.drawContents(&painter, QRectF(0, 0, 600, 700));
                    QTextCursor end(&document);
                    end.movePosition(QTextCursor::End);
                    end.insertText(QStringLiteral(" typed"));
                    document.size();
                    document.toHtml();
                });
                return true;
            },
            &peakMiB);
    }
    std::printf("%-44s %8d bytes  gate %8.2f ms  window %8.2f ms  grew %6.1f MiB%s\n", label, html.size(),
                PxBench::median(gateMs), PxBench::median(windowMs), peakMiB,
                simplified & PxTextShape::ShownAsWords ? "  shown as words" : simplified ? "  simplified" : "");
    std::fflush(stdout);
}

void gatedTexts()
{
    std::printf("\nThrough the gate: its CPU time, then the window's (read, laid out, drawn, typed in, saved):\n");
    gated("16 tables in a caption", QStringLiteral("<table><tr><td>x</td></tr><caption>")
                                        + QStringLiteral("<table><tr><td>x</td></tr></table>").repeated(16)
                                        + QStringLiteral("</caption></table>"));
    gated("bare cells around captions, 16", QStringLiteral("<td><caption><td></tr>").repeated(16) + "x");
    gated("12,000 fixed lines of 1000%", "<style>p{line-height:1000%;-qt-line-height-type:fixed}</style>"
                                             + QStringLiteral("<p>x</p>").repeated(12000));
    gated("13,000 broken lines, 200 px font at 1000%", "<div style=\"font-size:200px; line-height:1000%\">"
                                                          + QStringLiteral("x<br>").repeated(13000) + "</div>");
    gated("a sheet's margin times 1,000 bare cells",
          "<style>*{margin:989px}</style>" + QStringLiteral("<td>x</tr>").repeated(1000));
    gated("tables 300 deep", tables(300));
    gated("lists 5,000 deep",
          QStringLiteral("<ul><li>").repeated(5000) + QStringLiteral("x") + QStringLiteral("</li></ul>").repeated(5000));
    gated("5,000 pictures", QStringLiteral("<img src=\"data:,\" width=\"4\" height=\"4\">").repeated(5000));
    gated("a question of 10,000 characters, tables 5 deep", filled(5));
    const QString prose = QStringLiteral("<p style=\"margin-top:4px\">Fractions are <b>parts</b> of a whole.</p>");
    for (int n : {1000, 4000})
        gated(qPrintable(QStringLiteral("prose, %1 paragraphs").arg(n)), prose.repeated(n));
    // A lesson's text as long as a teacher writes one, made 72 pt in the editor.
    gated("prose of 106,000 characters in 72 pt",
          "<div style=\"font-size:72pt\">"
              + ("<p>" + QStringLiteral("A half is one of two equal parts of a whole; a quarter is one of four. ").repeated(5)
                 + "</p>")
                    .repeated(300)
              + "</div>");
}

// What trying texts costs a window: the clock time of the gate (its trials run in the
// helper), the trials run, outcomes kept that were used, and helpers ended past a limit.
struct TrialFigures
{
    double clockMs = 0;
    quint64 trials = 0;
    quint64 hits = 0;
    quint64 ended = 0;
    int simplified = 0;
};

TrialFigures readThroughGate(const QStringList &texts, double width)
{
    TrialFigures figures;
    const quint64 trials = PxLayoutTrial::trialsRun();
    const quint64 hits = PxLayoutTrial::cacheHits();
    const quint64 ended = PxLayoutTrial::helpersEnded();
    figures.clockMs = PxBench::timeIt([&] {
        for (const QString &text : texts) {
            QTextDocument document;
            document.setTextWidth(width);
            PxTextShape::Result result;
            PxTextGate::read(&document, text, &result);
            figures.simplified += result.simplified & PxTextShape::ShownAsWords ? 1 : 0;
        }
        return true;
    });
    figures.trials = PxLayoutTrial::trialsRun() - trials;
    figures.hits = PxLayoutTrial::cacheHits() - hits;
    figures.ended = PxLayoutTrial::helpersEnded() - ended;
    return figures;
}

void printTried(const char *label, int bytes, const TrialFigures &figures)
{
    std::printf("%-44s %8d bytes  clock %8.1f ms  trials %4llu  kept %4llu  ended %2llu%s\n", label, bytes,
                figures.clockMs, static_cast<unsigned long long>(figures.trials),
                static_cast<unsigned long long>(figures.hits), static_cast<unsigned long long>(figures.ended),
                figures.simplified ? "  shown as words" : "");
    std::fflush(stdout);
}

// Texts whose layout takes Qt seconds, within every bound of its model: each read through
// the gate as a cell 300 pixels wide, its outcome not kept from before.
void triedTexts()
{
    std::printf("\nThrough the gate and its layout trial, a cell 300 pixels wide:\n");
    QString mixed;
    for (int i = 0; i < 60000; ++i)
        mixed += i % 2 ? QChar(0x05d0) : QLatin1Char('a');
    const QString table = QStringLiteral("<table><tr><td><table cellspacing=\"1e+3\"><tr><td colspan=\"9999\" "
                                         "style=\"text-indent:474in\">x</td></tr><tr><td>y</td><td>z</td></tr>"
                                         "</table></td></tr></table>");
    const QList<std::pair<const char *, QString>> texts{
        {"a row spanning 9,999 columns, 10,004 cells", table},
        {"a word of 200,000 characters", QString(200000, QLatin1Char('w'))},
        {"60 KB of Latin and Hebrew letters in turn", mixed},
        {"prose of 2 MB, short paragraphs", QStringLiteral("<p>Fractions are parts of a whole.</p>").repeated(57000)}};
    for (const auto &text : texts) {
        PxLayoutTrial::clearCache();
        printTried(text.first, text.second.size(), readThroughGate({text.second}, 300));
    }
}

// A lesson of count texts as the editor opens it, each read through the gate at its
// item's width: nine in ten a teacher's paragraphs and list, one a small table. Opened
// once with no outcome kept, then again.
void lessonOpened(int count)
{
    QStringList texts;
    for (int i = 0; i < count; ++i) {
        texts << (i % 10 == 9 ? QStringLiteral("<table border=\"1\"><tr><td>1/2</td><td>0.5</td></tr>"
                                               "<tr><td>3/4</td><td>%1</td></tr></table>")
                                    .arg(i)
                              : QStringLiteral("<p>Page %1: <b>fractions</b> are <i>parts</i> of a whole.</p>"
                                               "<p style=\"color:#204080\">A half is one of two equal parts.</p>"
                                               "<ul><li>1/2 + 1/4 = 3/4</li><li>3/4 &gt; 2/3</li></ul>")
                                    .arg(i));
    }
    PxLayoutTrial::clearCache();
    int bytes = 0;
    for (const QString &text : texts)
        bytes += text.size();
    printTried(qPrintable(QStringLiteral("a lesson of %1 texts, opened").arg(count)), bytes, readThroughGate(texts, 400));
    printTried(qPrintable(QStringLiteral("a lesson of %1 texts, opened again").arg(count)), bytes,
               readThroughGate(texts, 400));
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (app.arguments().contains(QStringLiteral("gate"))) { // the gate's figures alone
        gatedTexts();
        return 0;
    }
    if (app.arguments().contains(QStringLiteral("trial"))) { // the layout trial's figures alone
        triedTexts();
        lessonOpened(125);
        lessonOpened(1000);
        return 0;
    }
    std::printf("Layout CPU time (medians of %d pairs), one text of tables nested n deep:\n", pairs());
    for (int depth : {2, 4, 6, 8, 10, 12, 14})
        pair(qPrintable(QStringLiteral("tables %1 deep").arg(depth)), tables(depth), true);
    for (int depth : {20, 40, 300})
        pair(qPrintable(QStringLiteral("tables %1 deep").arg(depth)), tables(depth), false);
    pair("padding:1e9px", QStringLiteral("<table><tr><td style=\"padding:1e9px\">x</td></tr></table>"), false);
    pair("lists 5,000 deep",
         QStringLiteral("<ul><li>").repeated(5000) + QStringLiteral("x") + QStringLiteral("</li></ul>").repeated(5000),
         true);
    pair("5,000 pictures", QStringLiteral("<img src=\"data:,\" width=\"4\" height=\"4\">").repeated(5000), true);
    std::printf("\nA table of rows of 100 cells, and cells spanning a million columns:\n");
    for (int cells : {5000, 20000, 80000})
        pair(qPrintable(QStringLiteral("%1 cells").arg(cells)),
             QStringLiteral("<table>") + (QStringLiteral("<tr>") + QStringLiteral("<td>x</td>").repeated(100)
                                          + QStringLiteral("</tr>")).repeated(cells / 100)
                 + QStringLiteral("</table>"),
             true);
    pair("200 rows of a million columns",
         QStringLiteral("<table>") + QStringLiteral("<tr><td colspan=\"1000000\">x</td></tr>").repeated(200)
             + QStringLiteral("</table>"),
         false);
    std::printf("\nA question's text of about 10,000 characters filled with tables n deep:\n");
    for (int depth : {1, 3, 5, 6, 7, 8})
        pair(qPrintable(QStringLiteral("filled, tables %1 deep").arg(depth)), filled(depth), true);
    pair("filled, tables 20 deep", filled(20), false);

    gatedTexts();
    triedTexts();
    lessonOpened(125);
    lessonOpened(1000);

    std::printf("\nThe rule's own CPU time per megabyte:\n");
    const QString prose = QStringLiteral("<p style=\"margin-top:4px\">Fractions are <b>parts</b> of a whole.</p>");
    for (const auto &sample : {std::make_pair("prose", prose), std::make_pair("tables 300 deep", tables(300))}) {
        const QString text = sample.second.repeated(int(1000000 / sample.second.size()) + 1);
        QList<double> ms;
        for (int i = 0; i < pairs(); ++i)
            ms << cpuOf([&] { PxTextShape::shape(text); });
        std::printf("%-34s %7d bytes  %.2f ms\n", sample.first, text.size(), PxBench::median(ms));
    }
    return 0;
}
