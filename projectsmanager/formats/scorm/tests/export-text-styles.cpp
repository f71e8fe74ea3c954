// Exports a lesson of formatted texts as an HTML5 package, for the browser test that
// compares what a browser shows of each text with what Qt lays out:
//   export-text-styles OUTPUT_FOLDER
// writes html5.zip and rows.json into OUTPUT_FOLDER. Each row is one text item (or one
// table cell) holding, as a lesson stores it, one formatted run, its sample; rows.json says per row what Qt's
// model holds and lays out of it, measured here on Qt's own layout:
//   width     the sample's advance on its line
//   left      where the sample starts, from the text's left edge
//   wrap      how many lines the paragraph takes and where its second line starts
//   lines     the distance between the sample's lines (pitch) and from its paragraph
//             to the next one (advance)
// and the page file that shows the texts.
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <cstdio>
#include <functional>
#include "formats/scorm/pxscormplugin.h"
#include "items/table/pxgraphicstablecellitem.h"
#include "items/table/pxgraphicstableitem.h"
#include "items/text/pxgtaphicstextitem.h"
#include "items/text/pxgtaphicstextitemprivate.h"
#include "model/pxdocument.h"
#include "model/pxgraphicspageitem.h"
#include "model/pxprojectsmanager.h"
#include "pxtestworkdir.h"

namespace {

// One text as a teacher's lesson stores it: a paragraph of one styled run. No row has small
// capitals: Qt draws them in a size kept from the font its small-capital font was first
// copied from, so what it draws depends on what it drew before.
struct Row
{
    const char *name;
    const char *measure;
    QString sample; // lines parted by <br/>
    QString runStyle;
    QString paragraph = QStringLiteral("<p>");
    bool inTable = false;

    QString markup() const
    {
        const QString text = paragraph + "<span style=\"" + runStyle + "\">" + sample + "</span></p>";
        return QString(measure) == "lines" ? text + "<p>Next</p>" : text;
    }
};

QList<Row> rows()
{
    auto lines = [](const char *first) { return QString(first) + "<br/>three lines<br/>of text"; };
    auto lineHeight = [](const char *value, const char *type) {
        return QString("<p style=\"line-height:%1; -qt-line-height-type:%2;\">").arg(value, type);
    };
    return {
        {"the text's own font", "width", "Plain words", ""},
        {"letter spacing in pixels", "width", "Pixel letters", "letter-spacing:3px"},
        {"letter spacing in percent, wider", "width", "Wider letters", "letter-spacing:0.5em"},
        {"letter spacing in percent, narrower", "width", "Tight letters", "letter-spacing:-0.2em"},
        {"letter spacing of a run in its own family and size", "width", "Serif letters",
         "font-family:'DejaVu Serif'; font-size:22px; letter-spacing:0.3em"},
        {"a paragraph wrapped at its spaces", "wrap", "Water boils at one hundred degrees at sea level, and "
         "at less up a mountain", "", "<p>"},
        {"a run in a family the system lacks", "width", "Missing family", "font-family:'Px Missing Sans'"},
        {"a run sized in points", "width", "Point words", "font-size:13pt"},
        {"superscript", "width", "Raised words", "vertical-align:super"},
        {"word spacing", "width", "a few short words here", "word-spacing:7px"},
        {"fixed line height", "lines", lines("Fixed"), "", lineHeight("30px", "fixed")},
        {"proportional line height", "lines", lines("Proportional"), "", "<p style=\"line-height:150%;\">"},
        {"proportional line height of a larger run", "lines", lines("Larger"), "font-size:30px",
         "<p style=\"line-height:120%;\">"},
        {"minimum line height below the font's", "lines", lines("Least"), "", lineHeight("10px", "minimum")},
        {"line distance", "lines", lines("Distance"), "", lineHeight("7px", "line-distance")},
        {"capitals spaced in percent", "width", "all capitals", "text-transform:uppercase; letter-spacing:0.3em"},
        {"indented paragraph", "left", "Indented twice", "", "<p style=\"-qt-block-indent:2;\">"},
        {"right-to-left paragraph", "left", "Right to left", "", "<p dir=\"rtl\">"},
        {"centred paragraph", "left", "In the middle", "", "<p align=\"center\">"},
        {"table cell: fixed line height", "lines", lines("Cell"), "", lineHeight("30px", "fixed"), true},
        {"table cell: letter spacing in percent", "width", "Cell letters", "letter-spacing:0.4em", "<p>", true},
    };
}

// What Qt lays out of the row's sample, the only block of document.
QJsonObject measured(QTextDocument *document, const Row &row)
{
    document->size(); // lays the document out
    const QTextBlock block = document->begin();
    const QTextLayout *layout = block.layout();
    const QTextLine line = layout->lineForTextPosition(0);
    const QString measure = row.measure;
    const int length = block.length() - 1;
    QJsonObject qt;
    if (measure == "width") {
        qt["value"] = std::abs(line.cursorToX(length) - line.cursorToX(0));
    } else if (measure == "left") {
        qt["value"] = qMin(line.cursorToX(length), line.cursorToX(0)) + layout->position().x();
    } else if (measure == "wrap") {
        qt["lines"] = layout->lineCount();
        qt["second"] = layout->lineAt(1).textStart();
    } else {
        qt["pitch"] = layout->lineAt(1).y() - layout->lineAt(0).y();
        const QAbstractTextDocumentLayout *pages = document->documentLayout();
        qt["advance"] = pages->blockBoundingRect(block.next()).top() - pages->blockBoundingRect(block).top();
    }
    return qt;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: export-text-styles OUTPUT_FOLDER\n");
        return 2;
    }
    const QString output = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    PxTestWorkDir work;
    if (!work.isValid() || !QDir().mkpath(output) || !QDir().mkpath(work.filePath("work"))) {
        std::fprintf(stderr, "no work folder\n");
        return 1;
    }
    PxProjectsManager manager(work.filePath("work"), true);
    PxDocument *document = manager.createDocument("Styles", false);
    PxGraphicsPageItem *page = manager.createPage(document, "Styles", QSizeF(800, 2000), QString(), false);
    QJsonArray written;
    QList<QTextDocument *> texts;
    qreal top = 10;
    for (const Row &row : rows()) {
        QTextDocument *text = nullptr;
        const qreal width = QString(row.measure) == "wrap" ? 170 : 600;
        if (row.inTable) {
            auto *table = new PxGraphicsTableItem(1, 1, page);
            table->setPos(10, top);
            table->cells().at(0)->setHtml(row.markup());
            table->setColumnSize(0, 300); // as a teacher widens the column
            text = table->cells().at(0)->document();
        } else {
            PxGtaphicsTextItem *item = manager.createTextItem(page, row.markup(), QPointF(10, top), QSizeF(width, 100));
            text = item->m_textItem->document();
        }
        QJsonObject entry{{"name", row.name}, {"measure", row.measure}, {"sample", row.sample.section("<br/>", 0, 0)},
                          {"holder", row.inTable ? "td" : "div"}};
        texts << text;
        written.append(entry);
        top += 110;
    }
    const int result = PxScormPlugin(&manager).save(document, output + "/html5.zip", PxScormPlugin::Html5Format);
    if (result != 0) {
        std::fprintf(stderr, "export failed: %d\n", result);
        return 1;
    }
    // measured as exported: a table lays its cells out to their widths on its own time
    const QList<Row> all = rows();
    for (int i = 0; i < written.size(); ++i) {
        QJsonObject entry = written.at(i).toObject();
        entry["qt"] = measured(texts.at(i), all.at(i));
        written[i] = entry;
    }
    QFile json(output + "/rows.json");
    const QJsonObject summary{{"page", "page" + page->uniqueId() + ".html"}, {"rows", written}};
    if (!json.open(QIODevice::WriteOnly) || json.write(QJsonDocument(summary).toJson()) <= 0) {
        std::fprintf(stderr, "rows.json not written\n");
        return 1;
    }
    return 0;
}
