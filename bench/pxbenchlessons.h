#pragma once

// Lessons the benchmarks build through the projects manager.
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPointF>
#include <QSizeF>
#include <QString>

#include "pxdocument.h"
#include "pxgraphicspageitem.h"
#include "pxgraphicstablecellitem.h"
#include "pxgraphicstableitem.h"
#include "pxprojectsmanager.h"
#include "pxscenarioactionelement.h"
#include "pxscenarioeventelement.h"

namespace PxBenchLessons {

// A lesson of short pages as a teacher makes them by hand: one text item each.
inline PxDocument *makeShortLesson(PxProjectsManager &manager, int pages)
{
    PxDocument *doc = manager.createDocument(QStringLiteral("Short pages"), false);
    // Identifiers of their own, as the editor draws them: one drawn for each page would be
    // checked against every page made before it.
    const QString stem = doc->uniqueId().left(24);
    for (int p = 0; p < pages; ++p) {
        PxGraphicsPageItem *page = manager.createPage(doc, QStringLiteral("Page %1").arg(p + 1), QSizeF(1024, 768),
                                                      stem + QStringLiteral("%1").arg(p, 8, 16, QLatin1Char('0')),
                                                      true);
        manager.createTextItem(page, QStringLiteral("<p>Page %1: a short text.</p>").arg(p + 1), QPointF(40, 40),
                               QSizeF(400, 60));
    }
    return doc;
}

// The lesson the editor's own reader once refused: on every page formatted prose and a
// 20 x 10 table, each cell a rich-text document of its own; every tenth table filled.
inline PxDocument *makeLargeLesson(PxProjectsManager &manager, int pages)
{
    PxDocument *doc = manager.createDocument(QStringLiteral("Large lesson"), false);
    for (int p = 0; p < pages; ++p) {
        PxGraphicsPageItem *page = manager.createPage(doc, QStringLiteral("Page %1").arg(p), QSizeF(1024, 768),
                                                      QString(), true);
        manager.createTextItem(page,
                               QStringLiteral("<p>Page %1: <b>fractions</b> are <i>parts</i> of a <u>whole</u>.</p>"
                                              "<p style=\"color:#204080\">A half is one of two equal parts.</p>"
                                              "<ul><li>1/2 + 1/4 = 3/4</li><li>3/4 &gt; 2/3</li></ul>")
                                   .arg(p),
                               QPointF(20, 20), QSizeF(900, 200));
        PxGraphicsTableItem *table = manager.createTableItem(page, 20, 10, QPointF(20, 260));
        if (p % 10 == 9) {
            for (int c = 0; c < table->cells().size(); ++c)
                table->cells().at(c)->setHtml(QStringLiteral("<b>%1</b>.<i>%2</i>").arg(p).arg(c));
        }
    }
    return doc;
}

inline QString writeBenchFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// An honest drawing of rectangles rectangles in shades of one hue: about 55 bytes each,
// 800 of them some 45 KB. Each seed draws other positions and colours.
inline QByteArray honestDrawing(int seed, int rectangles = 800)
{
    QByteArray svg = "<svg xmlns='http://www.w3.org/2000/svg' width='400' height='300' viewBox='0 0 400 300'>\n";
    for (int r = 0; r < rectangles; ++r) {
        const int x = (r * 37 + seed * 11) % 390;
        const int y = (r * 53 + seed * 7) % 290;
        const QColor colour = QColor::fromHsv((seed * 29) % 360, 40 + r % 200, 60 + (r * 3) % 190);
        svg += "<rect x='" + QByteArray::number(x) + "' y='" + QByteArray::number(y) + "' width='9' height='7' fill='"
               + colour.name().toLatin1() + "'/>\n";
    }
    return svg + "</svg>\n";
}

// A lesson whose every page holds one drawing of 800 rectangles of its own, with a title.
inline PxDocument *makeDrawingLesson(PxProjectsManager &manager, int pages, const QString &folder)
{
    PxDocument *doc = manager.createDocument(QStringLiteral("Drawings"), false);
    QDir().mkpath(folder);
    for (int p = 0; p < pages; ++p) {
        PxGraphicsPageItem *page =
            manager.createPage(doc, QStringLiteral("Drawing %1").arg(p + 1), QSizeF(1024, 768), QString(), true);
        const QString svg = writeBenchFile(QStringLiteral("%1/drawing%2.svg").arg(folder).arg(p), honestDrawing(p));
        manager.createSvgItem(page, svg, QPointF(100, 120), QSizeF(400, 300));
    }
    return doc;
}

// A teacher's mix: on every page a text, a 3 x 2 table, a formula, a small picture, a small
// drawing, a sound, a test launcher, and the page's scenario (passing it unlocks the next).
inline PxDocument *makeMixLesson(PxProjectsManager &manager, int pages, const QString &folder)
{
    PxDocument *doc = manager.createDocument(QStringLiteral("Mix"), false);
    QDir().mkpath(folder);
    QImage image(64, 48, QImage::Format_RGB32);
    PxGraphicsPageItem *previous = nullptr;
    for (int p = 0; p < pages; ++p) {
        PxGraphicsPageItem *page =
            manager.createPage(doc, QStringLiteral("Page %1").arg(p + 1), QSizeF(1024, 768), QString(), true);
        manager.createTextItem(page, QStringLiteral("<p>Page %1: <b>read</b> and answer.</p>").arg(p + 1),
                               QPointF(20, 20), QSizeF(500, 60));
        PxGraphicsTableItem *table = manager.createTableItem(page, 3, 2, QPointF(20, 100));
        table->cells().at(0)->setHtml(QStringLiteral("<b>%1</b>").arg(p));
        manager.createFormulaItem(page, QStringLiteral("<math><mi>x</mi><mo>=</mo><mn>%1</mn></math>").arg(p),
                                  QPointF(600, 20), QSizeF(80, 40));
        image.fill(QColor::fromHsv((p * 17) % 360, 180, 200));
        const QString png = QStringLiteral("%1/picture%2.png").arg(folder).arg(p);
        image.save(png, "PNG");
        manager.createPixmapItem(page, png, QPointF(600, 100), QSizeF(128, 96));
        const QString svg = writeBenchFile(QStringLiteral("%1/drawing%2.svg").arg(folder).arg(p), honestDrawing(p, 20));
        manager.createSvgItem(page, svg, QPointF(600, 250), QSizeF(200, 150));
        const QString wav = writeBenchFile(QStringLiteral("%1/sound%2.wav").arg(folder).arg(p),
                                           QByteArray("RIFF....WAVEfmt ") + QByteArray(2000, char(p)));
        manager.createAudioItem(page, wav, QPointF(20, 450));
        const QString quiz = writeBenchFile(QStringLiteral("%1/quiz%2.pxf").arg(folder).arg(p),
                                            QByteArray("test archive ") + QByteArray::number(p));
        manager.createTestItem(page, quiz, QStringLiteral("<p>Quiz %1</p>").arg(p + 1), QStringLiteral("Start"),
                               QPointF(300, 450), QSizeF(200, 120));
        if (previous) {
            auto *passed = new PxScenarioEventElement(QStringLiteral("onPass"));
            passed->addAction(new PxScenarioActionElement(page->uniqueId(), QString(),
                                                          PxScenarioActionElement::Other,
                                                          QStringLiteral("setUnLock")));
            previous->addScenarioEvent(passed);
        }
        previous = page;
    }
    return doc;
}

} // namespace PxBenchLessons
