// Feeds one input to the text shape rule as a formatted text (UTF-8) and lets Qt read the
// rule's text into a document, without laying it out: a bound broken in Qt's model, a
// text not written one way, or any memory fault under the sanitizers, is a finding.
#include <QByteArray>
#include <QGuiApplication>
#include <QString>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "pxqtmodel.h"
#include "pxtextshape.h"

namespace {

void ensureApplication()
{
    static QGuiApplication *application = nullptr;
    if (application)
        return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz_textshape";
    static char *argv[] = {name, nullptr};
    application = new QGuiApplication(argc, argv);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ensureApplication();
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), int(size));
    const PxTextShape::Result shaped = PxTextShape::shape(text);
    const PxQtModel model = PxQtModel::of(shaped.markup);
    const QString broken = model.brokenBound(shaped.fontBound);
    if (!broken.isEmpty()) {
        std::fprintf(stderr, "bound broken: %s\nwritten: %s\n", qPrintable(broken), qPrintable(shaped.markup.left(2000)));
        std::abort();
    }
    if (PxQtModel::writtenDepth(shaped.markup) > PxTextShape::MaxElementDepth + 2) {
        std::fprintf(stderr, "written %d deep\n", PxQtModel::writtenDepth(shaped.markup));
        std::abort();
    }
    // Linear: what is written stays within a small multiple of what was read.
    if (shaped.markup.size() > 16 * text.size() + 64) {
        std::fprintf(stderr, "written %d characters of %d\n", int(shaped.markup.size()), int(text.size()));
        std::abort();
    }
    return 0;
}
