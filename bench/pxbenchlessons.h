#pragma once

// Lessons the benchmarks build through the projects manager.
#include <QPointF>
#include <QSizeF>
#include <QString>

#include "pxdocument.h"
#include "pxgraphicspageitem.h"
#include "pxgraphicstablecellitem.h"
#include "pxgraphicstableitem.h"
#include "pxprojectsmanager.h"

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

} // namespace PxBenchLessons
