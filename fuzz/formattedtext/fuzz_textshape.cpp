// Feeds one input to the text shape rule as a formatted text (UTF-8) and lets Qt read the
// rule's text into a document, without laying it out. A finding is: a bound broken in Qt's
// model or in what Qt's reading itself costs (PxParseBound), written markup nesting deeper
// than the bound or growing beyond a small multiple of the input, a text the rule does not
// write again as it wrote it (shaped twice, it must stay as shaped once), a text within the
// bounds that Qt reads otherwise from the rule's markup than from the text itself (every
// property of every format, PxDocumentDump), or any memory fault under the sanitizers. The
// driver (replay_main.cpp) counts each kind.
#include <QByteArray>
#include <QGuiApplication>
#include <QString>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "pxdocumentdump.h"
#include "pxparsebound.h"
#include "pxqtmodel.h"
#include "pxtextshape.h"
#include "textshapefindings.h"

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

// Texts up to this many characters are read by Qt as they came too, and compared: Qt's
// reading of a text beyond the bounds is not bounded itself.
constexpr int ComparedLength = 4096;

} // namespace

TextShapeFinding textShapeFinding(const QString &text, QString *detail)
{
    const PxTextShape::Result shaped = PxTextShape::shape(text);
    const PxQtModel model = PxQtModel::of(shaped.markup);
    const QString broken = model.brokenBound(shaped.fontBound);
    if (!broken.isEmpty()) {
        *detail = broken;
        return TextShapeFinding::BoundBroken;
    }
    // What would cost Qt's reading itself more than its length.
    const QString costly = PxParseBound::of(shaped.markup).brokenBound();
    if (!costly.isEmpty()) {
        *detail = costly;
        return TextShapeFinding::BoundBroken;
    }
    if (PxQtModel::writtenDepth(shaped.markup) > PxTextShape::MaxElementDepth) {
        *detail = QStringLiteral("written %1 deep").arg(PxQtModel::writtenDepth(shaped.markup));
        return TextShapeFinding::BoundBroken;
    }
    // Linear: what is written stays within a small multiple of what was read.
    if (shaped.markup.size() > 16 * text.size() + 64) {
        *detail = QStringLiteral("written %1 characters of %2").arg(shaped.markup.size()).arg(text.size());
        return TextShapeFinding::BoundBroken;
    }
    const PxTextShape::Result again = PxTextShape::shape(shaped.markup);
    if (again.markup != shaped.markup) {
        *detail = shaped.markup.left(2000) + QStringLiteral("\n") + again.markup.left(2000);
        return TextShapeFinding::NotWrittenOneWay;
    }
    if (text.size() <= ComparedLength && !shaped.keepsRead()) {
        const QString difference = PxDocumentDump::difference(PxDocumentDump::of(text), PxDocumentDump::of(shaped.markup));
        if (!difference.isEmpty()) {
            *detail = difference;
            return TextShapeFinding::ReadOtherwise;
        }
    }
    return TextShapeFinding::None;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ensureApplication();
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), int(size));
    QString detail;
    const TextShapeFinding finding = textShapeFinding(text, &detail);
    if (finding != TextShapeFinding::None) {
        std::fprintf(stderr, "%s: %s\n", textShapeFindingName(finding), qPrintable(detail));
        std::abort();
    }
    return 0;
}
