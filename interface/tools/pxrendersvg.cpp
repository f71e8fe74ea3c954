// px_render_svg SVG PNG [SVG PNG ...]: renders each SVG at its own size to a PNG.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTextStream>

// Works through the arguments as input and output pairs and stops at the first failure, so
// pictures written before it remain. The exit code is 2 for an empty or odd list and 1 for a
// failed read or write.
int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty() || args.size() % 2 != 0) {
        err << "usage: px_render_svg SVG PNG [SVG PNG ...]\n";
        return 2;
    }
    for (int i = 0; i < args.size(); i += 2) {
        QSvgRenderer renderer(args.at(i));
        if (!renderer.isValid()) {
            err << "cannot read " << args.at(i) << "\n";
            return 1;
        }
        QImage image(renderer.defaultSize(), QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels, so it is cleared before painting.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter);
        // Painting must be finished before the image is saved.
        painter.end();
        if (!image.save(args.at(i + 1), "PNG")) {
            err << "cannot write " << args.at(i + 1) << "\n";
            return 1;
        }
    }
    return 0;
}
