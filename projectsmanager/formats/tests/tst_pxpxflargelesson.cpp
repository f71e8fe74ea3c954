/*
 * Builds a large lesson with the model classes, saves it as an archive, deletes it, loads it again
 * and compares the pages. Expected texts aren't stored: prose() and cellText() make them again
 * from the page and cell numbers. Names and cell counts are checked on each page, the texts only
 * on a sample.
 */
#include <QDomDocument>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QtTest>

#include "items/table/pxgraphicstablecellitem.h"
#include "items/table/pxgraphicstableitem.h"
#include "items/text/pxgtaphicstextitem.h"
#include "items/text/pxgtaphicstextitemprivate.h"
#include "model/pxdocument.h"
#include "model/pxgraphicspageitem.h"
#include "model/pxprojectsmanager.h"
#include "pxxmlreadrules.h"
#include "pxlessonpages.h"

// A lesson far larger than any flat bound of its reader: what the editor saves, it
// opens again, whole.
class tst_PxPxfLargeLesson : public QObject
{
    Q_OBJECT
private slots:
    void thousandPagesReopenWhole();
};

namespace {

// 200 cells a page make 200,000 in the lesson. Smaller numbers may bring document.xml under the
// size the test demands after saving.
const int Pages = 1000;
const int Columns = 20;
const int Rows = 10;

QString prose(int page)
{
    return QStringLiteral("<p>Page %1: <b>fractions</b> are <i>parts</i> of a <u>whole</u>.</p>"
                          "<p style=\"color:#204080\">A half is one of two equal parts; a quarter, "
                          "one of four. \u0414\u0440\u043e\u0431\u0438 \u2014 \u0447\u0430\u0441\u0442\u0438.</p>"
                          "<ul><li>1/2 + 1/4 = 3/4</li><li><span style=\"font-size:20pt\">3/4 &gt; 2/3</span></li>"
                          "</ul>")
        .arg(page);
}

// The dot keeps numbers apart: page 9, cell 199 and page 919, cell 9 would both read 9199 without
// it.
QString cellText(int page, int cell)
{
    return QStringLiteral("<b>%1</b>.<i>%2</i>").arg(page).arg(cell);
}

// Gives the first direct child of the kind, or null. Item must declare its own Type, since the
// match is what makes the cast valid.
template<class Item>
Item *itemOf(PxGraphicsPageItem *page)
{
    for (QGraphicsItem *item : page->childItems()) {
        if (item->type() == Item::Type)
            return static_cast<Item *>(item);
    }
    return nullptr;
}

// Both sides of a comparison pass through here, so HTML spelled differently but with the same
// characters compares equal; formats don't count.
QString plain(const QString &html)
{
    QTextDocument text;
    text.setHtml(html);
    return text.toPlainText();
}

} // namespace

// 1,000 pages, each with a 20 x 10 table (every cell a rich-text document of its own)
// and formatted prose: its document.xml holds many times the old 16 MiB and 500,000
// nodes, and the archive packs it far tighter than its pictures-free size.
void tst_PxPxfLargeLesson::thousandPagesReopenWhole()
{
    QTemporaryDir dir;
    // The manager works in a directory of its own, apart from the archive saved beside it.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("work")));
    PxProjectsManager manager(dir.filePath(QStringLiteral("work")), true);
    PxDocument *doc = manager.createDocument(QStringLiteral("Thousand pages"), false);
    for (int p = 0; p < Pages; ++p) {
        PxGraphicsPageItem *page =
            manager.createPage(doc, QStringLiteral("Page %1").arg(p), QSizeF(1024, 768), QString(), true);
        manager.createTextItem(page, prose(p), QPointF(20, 20), QSizeF(900, 200));
        PxGraphicsTableItem *table = manager.createTableItem(page, Columns, Rows, QPointF(20, 260));
        // The cells of every tenth page hold text; the others stay as a new table is.
        if (p % 10 == 9) {
            for (int c = 0; c < table->cells().size(); ++c)
                table->cells().at(c)->setHtml(cellText(p, c));
        }
    }
    const QString file = dir.filePath(QStringLiteral("large.pxf"));
    QCOMPARE(manager.saveDocument(doc, file, PxProjectsManager::NativeFile, false), 0);
    // Measured while doc still exists, as the path comes from it.
    const qint64 xmlSize = QFileInfo(doc->tmpPath() + QStringLiteral("/document.xml")).size();
    qInfo("document.xml %.1f MiB, archive %.1f MiB", xmlSize / 1048576.0, QFileInfo(file).size() / 1048576.0);
    QVERIFY2(xmlSize > 4 * PxXmlReadRules::MaxBytes, qPrintable(QString::number(xmlSize)));
    delete doc;

    // Starts as a failure, so the 0 checked below must come from loadDocument().
    short error = -1;
    bool cancel = false;
    PxDocument *back = manager.loadDocument(file, PxProjectsManager::NativeFile, error, cancel);
    QCOMPARE(error, short(0));
    QVERIFY(back);
    const QList<PxGraphicsPageItem *> pages = pxLessonPages(back);
    QCOMPARE(pages.size(), Pages);
    for (int p = 0; p < Pages; ++p) {
        PxGraphicsPageItem *page = pages.at(p);
        QCOMPARE(page->name(), QStringLiteral("Page %1").arg(p));
        auto *table = itemOf<PxGraphicsTableItem>(page);
        auto *text = itemOf<PxGtaphicsTextItem>(page);
        QVERIFY(table && text);
        QCOMPARE(table->cells().size(), Columns * Rows);
        if (p % 100 != 99)
            continue;
        // Pages 99, 199 and so on to 999 get here. Each must also be one of the tenth pages filled
        // above, or its cells would hold no cellText().
        QCOMPARE(plain(text->m_textItem->toHtml()), plain(prose(p)));
        for (int c = 0; c < table->cells().size(); c += 37)
            QCOMPARE(plain(table->cells().at(c)->toHtml()), plain(cellText(p, c)));
    }
    delete back;
}

QTEST_MAIN(tst_PxPxfLargeLesson)
#include "tst_pxpxflargelesson.moc"
