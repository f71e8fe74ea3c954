#include <QDomDocument>
#include <QGraphicsScene>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextFrame>
#include <QTextTable>
#include <QtTest>

#include "items/table/pxgraphicstablecellitem.h"
#include "items/table/pxgraphicstableitem.h"
#include "items/testlauncher/pxgraphicstestitem.h"
#include "items/text/pxbase64text.h"
#include "items/text/pxfaithfultext.h"
#include "items/text/pxgtaphicstextitem.h"
#include "items/text/pxgtaphicstextitemprivate.h"
#include "model/pxdocument.h"
#include "model/pxgraphicspageitem.h"
#include "model/pxprojectsmanager.h"
#include "pxmeasuredrun.h"
#include "pxopenwatch.h"
#include "pxqtmodel.h"
#include "pxpicturefixtures.h"
#include "pxprojectsziplib.h"
#include "pxtextdocument.h"
#include "pxtextpictures.h"
#include "pxtextshape.h"

using namespace PxPictureFixtures;

namespace {

QString dataAddress(const QByteArray &bytes)
{
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(bytes.toBase64());
}

QString imageHtml(const QStringList &sources)
{
    QString html = QStringLiteral("<p>Lesson text</p>");
    for (const QString &source : sources)
        html += QStringLiteral("<p><img src=\"%1\"></p>").arg(source.toHtmlEscaped());
    return html;
}

QImage pictureOf(const QTextDocument *document, const QString &source)
{
    const QVariant value = document->resource(QTextDocument::ImageResource, QUrl(source));
    if (value.userType() == QMetaType::QPixmap)
        return value.value<QPixmap>().toImage();
    return value.value<QImage>();
}

// The texts of the first page of a lesson: its text item, its table's cell and its test
// launcher's caption.
struct FirstPage
{
    PxGraphicsPageItem *page = nullptr;
    QList<QTextDocument *> texts;
};

FirstPage firstPageOf(PxDocument *document)
{
    FirstPage first;
    for (PxArchElement *element : document->buildArchList(PxFlags::AllElements)) {
        first.page = dynamic_cast<PxGraphicsPageItem *>(element);
        if (first.page)
            break;
    }
    if (!first.page)
        return first;
    for (QGraphicsItem *child : first.page->childItems()) {
        if (auto *text = dynamic_cast<PxGtaphicsTextItem *>(child))
            first.texts << text->m_textItem->document();
        else if (auto *table = dynamic_cast<PxGraphicsTableItem *>(child))
            first.texts << table->cells().first()->document();
        else if (auto *launcher = dynamic_cast<PxGraphicsTestItem *>(child))
            first.texts << launcher->caption()->m_textItem->document();
    }
    return first;
}

// The page shown in a scene and drawn whole, as the editor shows it.
void draw(PxGraphicsPageItem *page)
{
    QImage canvas(1024, 768, QImage::Format_ARGB32_Premultiplied);
    QGraphicsScene scene;
    scene.addItem(page);
    QPainter painter(&canvas);
    scene.render(&painter, QRectF(canvas.rect()), page->sceneBoundingRect());
    painter.end();
    scene.removeItem(page);
}

// The colour of the characters of document at the first place of words; invalid where
// they are not there.
QColor colourOf(QTextDocument *document, const QString &words)
{
    const QTextCursor found = document->find(words);
    if (found.isNull())
        return QColor();
    QTextCursor at(document);
    at.setPosition(found.selectionStart() + 1);
    return at.charFormat().foreground().color();
}

// The texts a saved lesson file holds for its first page's text item, table cell and test
// launcher caption, as written into it.
QStringList savedTexts(const QString &archive, const QString &folder)
{
    if (PxProjectsZipLib::unZip(archive, folder) != 0)
        return {};
    QFile file(folder + QStringLiteral("/document.xml"));
    QDomDocument xml;
    if (!file.open(QIODevice::ReadOnly) || !xml.setContent(&file))
        return {};
    const QDomElement page = xml.documentElement().firstChildElement().firstChildElement(QStringLiteral("Page"));
    return {PxBase64Text::decode(page.firstChildElement(QStringLiteral("TextObject")).text(), true),
            page.firstChildElement(QStringLiteral("TableObject")).firstChildElement().firstChildElement().text(),
            PxBase64Text::decode(page.firstChildElement(QStringLiteral("TestObject"))
                                     .firstChildElement(QStringLiteral("captionText")).text(), true)};
}

} // namespace

// Lessons from elsewhere whose texts, table cells and test launcher captions name
// pictures: each is decoded through the picture reader, from the lesson's own folder or a
// data: address only.
class tst_PxLessonTexts : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void pictureBombIsBounded();
    void onlyTheLessonsFolderIsRead();
    void textMadeBeforeItsLessonShowsItsPictures();
    void lessonOfAnyShapeOpensAndDraws_data();
    void lessonOfAnyShapeOpensAndDraws();
    void textMadeBeforeItsLessonShowsItsSheet();
    void linkedSheetIsShownAndKept_data();
    void linkedSheetIsShownAndKept();
    void cutTextsSavedAsRead();

private:
    // A lesson file whose first page holds a text showing html, a table of one cell and a
    // test launcher whose caption show html too unless textOnly; files go into the lesson.
    QString makeLesson(const QString &html, const QMap<QString, QByteArray> &files = {}, bool textOnly = false);
    PxDocument *open(const QString &path);

    QScopedPointer<QTemporaryDir> m_dir;
    QScopedPointer<PxProjectsManager> m_manager;
};

void tst_PxLessonTexts::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("teacher/work")));
    m_manager.reset(new PxProjectsManager(m_dir->filePath(QStringLiteral("teacher/work")), true));
}

void tst_PxLessonTexts::cleanup()
{
    m_manager.reset();
    m_dir.reset();
}

QString tst_PxLessonTexts::makeLesson(const QString &html, const QMap<QString, QByteArray> &files, bool textOnly)
{
    const QString others = textOnly ? QStringLiteral("<p>Other text</p>") : html;
    const QString folder = m_dir->filePath(QStringLiteral("lesson.in"));
    QDir().mkpath(folder);
    for (auto it = files.constBegin(); it != files.constEnd(); ++it)
        write(folder + QLatin1Char('/') + it.key(), it.value());
    const QString xml =
        QStringLiteral("<!DOCTYPE PlurexProject>\n<Version_20130212><Project name=\"pictures\"><Page name=\"first\">"
                       "<TextObject x=\"0\" y=\"0\" text_width=\"600\" text_height=\"100\">%1</TextObject>"
                       "<TableObject x=\"0\" y=\"300\" columns=\"1\" rows=\"1\"><TR><TD textWidth=\"300\" "
                       "minHeight=\"20\">%2</TD></TR></TableObject>"
                       "<TestObject x=\"0\" y=\"500\" width=\"300\" height=\"200\"><captionText>%3</captionText>"
                       "<buttonText>%4</buttonText></TestObject>"
                       "</Page></Project></Version_20130212>")
            .arg(PxBase64Text::encode(html), others.toHtmlEscaped(), PxBase64Text::encode(others),
                 PxBase64Text::encode(QStringLiteral("Try")));
    write(folder + QStringLiteral("/document.xml"), xml.toUtf8());
    const QString archive = m_dir->filePath(QStringLiteral("lesson.pxf"));
    return PxProjectsZipLib::zip(folder, archive, true) == 0 ? archive : QString();
}

PxDocument *tst_PxLessonTexts::open(const QString &path)
{
    short error = 0;
    bool cancel = false;
    return m_manager->loadDocument(path, PxProjectsManager::NativeFile, error, cancel);
}

// A lesson of under 2 MB (a few KB zipped) whose texts hold a PNG claiming 30000 x 30000
// grey pixels opens and draws within bounds: the picture is refused by its header, and no
// pixel of it is decoded.
void tst_PxLessonTexts::pictureBombIsBounded()
{
    // The programs' own pictures a page shows are decoded once a run: a lesson of the same
    // shape without the picture is opened and drawn first.
    const QString plain = makeLesson(imageHtml({}), {}, true);
    QVERIFY(!plain.isEmpty());
    PxDocument *warm = open(plain);
    QVERIFY(warm);
    QVERIFY(firstPageOf(warm).page);
    draw(firstPageOf(warm).page);

    const QByteArray bomb = png(30000, 30000, 8, 0);
    const QString lesson = makeLesson(imageHtml({dataAddress(bomb)}), {}, true);
    QVERIFY(!lesson.isEmpty());
    QVERIFY(QFileInfo(lesson).size() < 2 * 1024 * 1024);
    int decodes = -1;
    QImage shown;
    const qint64 rise = peakRise([&] {
        const int before = PxPictureReader::decodesBegun();
        PxDocument *document = open(lesson);
        const FirstPage first = document ? firstPageOf(document) : FirstPage();
        if (!first.page || first.texts.size() != 3)
            return false;
        draw(first.page);
        decodes = PxPictureReader::decodesBegun() - before;
        shown = pictureOf(first.texts.first(), dataAddress(bomb));
        return true;
    });
    QVERIFY2(rise >= 0, "the lesson did not open, or the peak of memory cannot be measured here");
    QCOMPARE(decodes, 0);
    QVERIFY2(rise <= 300, qPrintable(QStringLiteral("peak rose by %1 MiB").arg(rise)));
    QCOMPARE(shown.size(), PxTextPictures::missingPicture().size());
}

// Seen from the file system: opening and drawing a lesson whose texts name the teacher's
// files in every way reads none of them; the lesson's own picture is shown.
void tst_PxLessonTexts::onlyTheLessonsFolderIsRead()
{
    const QString teacher = m_dir->filePath(QStringLiteral("teacher"));
    const QString work = teacher + QStringLiteral("/work");
    for (const QString &path : {teacher + QStringLiteral("/private.png"), work + QStringLiteral("/private.png")})
        QVERIFY(write(path, png(40, 20, 8, 0)));
    const QStringList sources = {teacher + QStringLiteral("/private.png"),
                                 QUrl::fromLocalFile(work + QStringLiteral("/private.png")).toString(),
                                 QStringLiteral("../private.png"),
                                 QStringLiteral("../../private.png"),
                                 QStringLiteral("own.png")};
    const QString lesson = makeLesson(imageHtml(sources), {{QStringLiteral("own.png"), png(40, 20, 8, 0)}});
    QVERIFY(!lesson.isEmpty());

    PxOpenWatch watch({teacher, work});
    QVERIFY(watch.isValid());
    PxDocument *document = open(lesson);
    QVERIFY(document);
    const FirstPage first = firstPageOf(document);
    QVERIFY(first.page);
    QCOMPARE(first.texts.size(), 3);
    draw(first.page);
    const QStringList opened = watch.opened();
    QVERIFY2(!opened.contains(QStringLiteral("private.png")), qPrintable(opened.join(QLatin1Char(' '))));
    for (QTextDocument *text : first.texts) {
        QVERIFY(qobject_cast<PxTextDocument *>(text));
        const QImage own = pictureOf(text, QStringLiteral("own.png"));
        QCOMPARE(own.size(), QSize(40, 20));
        QVERIFY(darkThenLight(own));
        for (const QString &source : sources.mid(0, 4))
            QCOMPARE(pictureOf(text, source).size(), PxTextPictures::missingPicture().size());
    }
}

// A text made before it is put on its page (as a new text item is) shows the pictures of
// the lesson's folder once it is there, laid out at their size.
void tst_PxLessonTexts::textMadeBeforeItsLessonShowsItsPictures()
{
    PxDocument *document = m_manager->createDocument(QStringLiteral("lesson"), false);
    PxGraphicsPageItem *page = m_manager->createPage(document, QStringLiteral("page"), QSizeF(800, 600), QString(), true);
    QVERIFY(write(document->tmpPath() + QStringLiteral("/own.png"), png(400, 200, 8, 0)));
    PxGtaphicsTextItem *item = m_manager->createTextItem(page, imageHtml({QStringLiteral("own.png")}), QPointF(),
                                                         QSizeF(600, 100));
    QVERIFY(item);
    QTextDocument *text = item->m_textItem->document();
    QVERIFY(text->size().height() > 200);
    QVERIFY(item->size().height() > 200);
    QCOMPARE(pictureOf(text, QStringLiteral("own.png")).size(), QSize(400, 200));
}

void tst_PxLessonTexts::lessonOfAnyShapeOpensAndDraws_data()
{
    QTest::addColumn<QString>("html");
    auto tables = [](int depth) {
        return QStringLiteral("<table border=\"1\"><tr><td>").repeated(depth) + QStringLiteral("inner")
               + QStringLiteral("</td></tr></table>").repeated(depth);
    };
    QTest::newRow("tables 8 deep") << tables(8);
    QTest::newRow("tables 20 deep") << tables(20);
    QTest::newRow("tables 40 deep") << tables(40);
    QTest::newRow("tables 300 deep") << tables(300);
    QTest::newRow("padding 1e9px") << QStringLiteral("<table><tr><td style=\"padding:1e9px\">x</td></tr></table>");
    QTest::newRow("lists 5,000 deep")
        << QStringLiteral("<ul><li>").repeated(5000) + QStringLiteral("x") + QStringLiteral("</li></ul>").repeated(5000);
    QTest::newRow("5,000 pictures") << QStringLiteral("<img src=\"data:,\" width=\"4\" height=\"4\">").repeated(5000);
    // What the rule does not build as Qt does, or lets pass as Qt applies otherwise.
    QTest::newRow("16 tables in a caption")
        << QStringLiteral("<table><tr><td>x</td></tr><caption>")
               + QStringLiteral("<table><tr><td>x</td></tr></table>").repeated(16) + QStringLiteral("</caption></table>");
    QTest::newRow("bare cells around captions") << QStringLiteral("<td><caption><td></tr>").repeated(16) + "x";
    QTest::newRow("12,000 fixed lines of 1000%")
        << "<style>p{line-height:1000%;-qt-line-height-type:fixed}</style>" + QStringLiteral("<p>x</p>").repeated(12000);
    QTest::newRow("13,000 broken lines of a 200 px font at 1000%")
        << "<div style=\"font-size:200px; line-height:1000%\">" + QStringLiteral("x<br>").repeated(13000) + "</div>";
}

// A lesson whose text item, table cell and test caption hold a text of a shape that stalls
// Qt's layout opens and draws its page within 300 MiB, each text shown through the text
// shape rule: what Qt builds of it keeps every bound. In a child of its own: a stalled
// open fails the row.
void tst_PxLessonTexts::lessonOfAnyShapeOpensAndDraws()
{
    QFETCH(QString, html);
    const QString lesson = makeLesson(html);
    QVERIFY(!lesson.isEmpty());
    PxMeasuredRun::Cost cost;
    QString outcome;
    const bool done = PxMeasuredRun::measure(
        [&] {
            PxDocument *document = open(lesson);
            const FirstPage first = document ? firstPageOf(document) : FirstPage();
            if (!first.page || first.texts.size() != 3)
                return false;
            draw(first.page);
            // What Qt built of each text keeps every bound of the rule.
            for (QTextDocument *text : first.texts) {
                if (!PxQtModel::of(*text).brokenBound().isEmpty() || text->size().height() > PxQtModel::MaxHeight)
                    return false;
            }
            return true;
        },
        20000, &cost, &outcome);
    QVERIFY2(done, qPrintable(outcome));
    QVERIFY2(cost.riseMiB < 300 * PxMeasuredRun::MemoryFactor, qPrintable(QStringLiteral("%1 MiB").arg(cost.riseMiB)));
}

// A text made before it is put on its page shows the style sheet of the lesson's folder it
// links once it is there.
void tst_PxLessonTexts::textMadeBeforeItsLessonShowsItsSheet()
{
    PxDocument *document = m_manager->createDocument(QStringLiteral("lesson"), false);
    PxGraphicsPageItem *page = m_manager->createPage(document, QStringLiteral("page"), QSizeF(800, 600), QString(), true);
    QVERIFY(write(document->tmpPath() + QStringLiteral("/sheet.css"), ".c { color: #c01020; }"));
    const QString html = QStringLiteral("<link rel=\"stylesheet\" href=\"sheet.css\"><p class=\"c\">Styled words</p>");
    PxGtaphicsTextItem *item = m_manager->createTextItem(page, html, QPointF(), QSizeF(600, 100));
    QVERIFY(item);
    QCOMPARE(colourOf(item->m_textItem->document(), QStringLiteral("Styled words")), QColor(0xc0, 0x10, 0x20));
    QCOMPARE(item->markup(), html);
}

void tst_PxLessonTexts::linkedSheetIsShownAndKept_data()
{
    QTest::addColumn<QString>("href");
    QTest::addColumn<bool>("coloured");
    QTest::newRow("sheet in the lesson's folder") << QStringLiteral("sheet.css") << true;
    QTest::newRow("missing sheet") << QStringLiteral("none.css") << false;
    QTest::newRow("sheet past the bound") << QStringLiteral("large.css") << false;
    QTest::newRow("sheet outside the lesson's folder") << QStringLiteral("../sheet.css") << false;
}

// A lesson whose text item, table cell and test caption name a style sheet with <link>
// shows their words, in the sheet's colour where the sheet lies in the lesson's folder
// within the bound and plainly where it does not; saved untouched, each text keeps its
// <link> as it was read.
void tst_PxLessonTexts::linkedSheetIsShownAndKept()
{
    QFETCH(QString, href);
    QFETCH(bool, coloured);
    const QColor sheetColour(0xc0, 0x10, 0x20);
    const QByteArray rule = ".c { color: " + sheetColour.name().toLatin1() + "; }\n";
    QVERIFY(write(m_dir->filePath(QStringLiteral("sheet.css")), rule)); // beside the lesson, not in it
    const QString html = QStringLiteral("<link rel=\"stylesheet\" href=\"%1\"><p class=\"c\">Styled words</p>"
                                        "<p>and more after</p>").arg(href);
    const QString lesson = makeLesson(html, {{QStringLiteral("sheet.css"), rule},
                                             {QStringLiteral("large.css"), rule + QByteArray(1000001 - rule.size(), ' ')}});
    QVERIFY(!lesson.isEmpty());
    PxDocument *document = open(lesson);
    QVERIFY(document);
    const FirstPage first = firstPageOf(document);
    QVERIFY(first.page);
    draw(first.page);
    QCOMPARE(first.texts.size(), 3);
    for (QTextDocument *text : first.texts) {
        QVERIFY2(text->toPlainText().contains(QStringLiteral("and more after")), qPrintable(text->toPlainText()));
        const QColor colour = colourOf(text, QStringLiteral("Styled words"));
        QVERIFY(colour.isValid());
        QCOMPARE(colour == sheetColour, coloured);
        QVERIFY(colourOf(text, QStringLiteral("and more after")) != sheetColour);
    }

    const QString saved = m_dir->filePath(QStringLiteral("saved.pxf"));
    QCOMPARE(m_manager->saveDocument(document, saved, PxProjectsManager::NativeFile, false), 0);
    QCOMPARE(savedTexts(saved, m_dir->filePath(QStringLiteral("saved"))), QStringList({html, html, html}));
}

QTEST_MAIN(tst_PxLessonTexts)

// A lesson whose text item, table cell and test launcher caption each hold 360,000
// paragraphs of a letter: shown cut, each says so; a letter put into each is undone, and
// the lesson saved holds the three texts as read, byte for byte.
void tst_PxLessonTexts::cutTextsSavedAsRead()
{
    const QString html = QStringLiteral("<p>a</p>").repeated(360000);
    const QString lesson = makeLesson(html);
    QVERIFY(!lesson.isEmpty());
    PxDocument *document = open(lesson);
    QVERIFY(document);
    const FirstPage first = firstPageOf(document);
    QVERIFY(first.page);
    QCOMPARE(first.texts.size(), 3);
    for (QGraphicsItem *child : first.page->childItems()) {
        auto *text = dynamic_cast<PxGtaphicsTextItem *>(child);
        auto *table = dynamic_cast<PxGraphicsTableItem *>(child);
        if (text)
            QCOMPARE(text->toolTip(), PxFaithfulText::cutNote());
        if (table)
            QCOMPARE(table->cells().first()->toolTip(), PxFaithfulText::cutNote());
    }
    for (QTextDocument *text : first.texts) {
        const QString shown = text->toPlainText();
        QTextCursor(text).insertText(QStringLiteral("b"));
        QVERIFY(text->toPlainText() == shown);
    }
    const QString saved = m_dir->filePath(QStringLiteral("saved.pxf"));
    QCOMPARE(m_manager->saveDocument(document, saved, PxProjectsManager::NativeFile, false), 0);
    const QStringList texts = savedTexts(saved, m_dir->filePath(QStringLiteral("saved")));
    QCOMPARE(texts.size(), 3);
    for (const QString &text : texts)
        QVERIFY2(text == html, qPrintable(QString::number(text.size())));
}

#include "tst_pxlessontexts.moc"
