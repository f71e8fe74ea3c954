// The first drawing of large formulas, as a formula item makes it: laid out and
// drawn into an image at the item's size. Each shape is built as large as the
// formula reader admits, and once beyond, where it must be refused quickly.
#include <QApplication>
#include <QImage>
#include <QPainter>
#include "pxbenchpairs.h"
#include "qtmmldocument.h"

namespace {

const int ItemPointSize = 30;

struct Shape {
    const char *name;
    QString unit;   // repeated in one row
    int admitted;   // repetitions the reader admits
    int refused;    // repetitions it refuses
};

// Each run draws a text of its own: a text laid out before is not laid out again.
QString formula(const Shape &shape, int count, int run)
{
    if (QString(shape.name) == QLatin1String("table rows"))
        return "<math><mi>r" + QString::number(run) + "</mi><mtable>" + shape.unit.repeated(count)
               + "</mtable></math>";
    return "<math><mrow><mi>r" + QString::number(run) + "</mi>" + shape.unit.repeated(count) + "</mrow></math>";
}

// Wall and CPU milliseconds of one first drawing; false when refused.
bool draw(const QString &text, double *wallMs, double *cpuMs)
{
    const double cpuStart = PxBench::usageMs();
    bool drawn = false;
    *wallMs = PxBench::timeIt([&] {
        QtMmlDocument document;
        document.setBaseFontPointSize(ItemPointSize);
        drawn = document.setContent(text);
        if (drawn) {
            QImage image(document.size(), QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            document.paint(&painter, QPoint());
        }
        return true;
    });
    *cpuMs = PxBench::usageMs() - cpuStart;
    return drawn;
}

void measure(const Shape &shape, int count, int runs)
{
    QList<double> wall;
    QList<double> cpu;
    bool drawn = false;
    for (int run = 0; run < runs; ++run) {
        double w = 0;
        double c = 0;
        drawn = draw(formula(shape, count, run), &w, &c);
        wall.append(w);
        cpu.append(c);
    }
    std::printf("%-16s x%-6d %-8s median %7.1f ms wall, %7.1f ms CPU (max %7.1f ms wall)\n", shape.name, count,
                drawn ? "drawn" : "refused", PxBench::median(wall), PxBench::median(cpu),
                *std::max_element(wall.begin(), wall.end()));
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int runs = PxBench::pairCount(5);
    const QList<Shape> shapes = {
        {"plain row", "<mi>x</mi><mo>+</mo>", 1990, 2100},
        {"fenced row", "<mo>(</mo><mi>x</mi><mo>)</mo>", 230, 250},
        {"fractions", "<mfrac><mi>a</mi><mi>b</mi></mfrac>", 1300, 1400},
        {"scripts", "<msubsup><mi>x</mi><mn>1</mn><mn>2</mn></msubsup>", 990, 1010},
        {"words", "<mtext>hello world</mtext>", 1000, 2000},
        {"table rows", "<mtr><mtd><mi>a</mi></mtd><mtd><mi>b</mi></mtd></mtr>", 790, 810},
    };
    // The fonts a formula needs are loaded once per process.
    double w = 0;
    double c = 0;
    draw("<math><mo>(</mo><msqrt><mi>x</mi></msqrt><mo>)</mo></math>", &w, &c);
    std::printf("Formula benchmark, %d runs per line, load average %.1f\n", runs, PxBench::loadAverage());
    for (const Shape &shape : shapes) {
        measure(shape, shape.admitted, runs);
        measure(shape, shape.refused, runs);
    }
    std::printf("Peak resident size: %.0f MiB\n", PxBench::statusKiB("VmHWM") / 1024.0);
    return 0;
}
