/*
 * Checks how an element template, zipped into an archive, is unpacked and drawn in the preview of
 * an answer or on a question's page, and that a bad one leaves no items behind. Most tests build
 * their archive with writeTemplate() in the folder init() made, hand its path to an answer, call
 * showObject() and then look at the preview scene. The previews unpack into work folders of their
 * own, whose removal is tested as well. The deeply nested template is tried through PxIsolatedRun,
 * so that its outcome comes back as a result to check.
 */
#include <QtTest>
#include <QDomDocument>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QImage>
#include <QTextDocument>

#include "pxanswersingleitem.h"
#include "pxembeddedobjectpreview.h"
#include "pxgraphicspixmapitem.h"
#include "pxgtaphicstextitem.h"
#include "pxgtaphicstextitemprivate.h"
#include "pxisolatedrun.h"
#include "pxlargetestfiles.h"
#include "pxprojectsziplib.h"
#include "pxquestionessayitem.h"
#include "pxtestplayerpagewidget.h"
#include "pxtestplayerwidget3000.h"

class tst_PxEmbeddedObject : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void answerShowsPictureAndText();
    void secondObjectReplacesFirst();
    void pictureReplacesObject();
    void eachPreviewHasItsOwnFolder();
    void missingOrEmptyObject_data();
    void missingOrEmptyObject();
    void hostileTemplateRefused();
    void deepTemplateRefused();
    void questionObjectOnPage();

private:
    // An element template holding a picture and a text, written by the items themselves.
    QString writeTemplate(const QString &name, bool withItems = true);

    QTemporaryDir *m_dir = nullptr;
};

// Qt Test calls init() and cleanup() around each test function, and around each row of one with
// data, so no test sees files another has written.
void tst_PxEmbeddedObject::init()
{
    m_dir = new QTemporaryDir;
}

void tst_PxEmbeddedObject::cleanup()
{
    // Deleting the QTemporaryDir also removes the folder with all archives and pictures in it.
    delete m_dir;
}

// Builds document.xml in a source folder, zips that folder and returns the archive's path, or an
// empty string when writing or zipping fails. Without items the XML is still well formed, but its
// one element is of a kind the preview is expected not to know.
QString tst_PxEmbeddedObject::writeTemplate(const QString &name, bool withItems)
{
    const QString folder = m_dir->filePath(name + QStringLiteral("_src"));
    QDir().mkpath(folder);
    QDomDocument doc(QStringLiteral("PlurexProject"));
    QDomElement root = doc.createElement(QStringLiteral("Version_20130212"));
    QDomElement templ = doc.createElement(QStringLiteral("ElementTemplate"));
    doc.appendChild(root);
    root.appendChild(templ);
    if (withItems) {
        QImage image(20, 20, QImage::Format_RGB32);
        image.fill(Qt::red);
        // The picture lies beside the source folder, not in it, so the template depends on what
        // save() puts into the folder.
        const QString picture = m_dir->filePath(name + QStringLiteral(".png"));
        image.save(picture);
        PxGraphicsPixmapItem pixmap;
        pixmap.setResourceFile(picture);
        pixmap.save(folder, doc, templ);
        PxGtaphicsTextItem text;
        text.safeSetPlainText(QStringLiteral("Hello"));
        text.save(folder, doc, templ);
    } else {
        templ.appendChild(doc.createElement(QStringLiteral("UnknownObject")));
    }
    QFile file(folder + QStringLiteral("/document.xml"));
    if (!file.open(QIODevice::WriteOnly) || file.write(doc.toByteArray()) < 0)
        return QString();
    file.close();
    const QString archive = m_dir->filePath(name + QStringLiteral(".pxf"));
    if (PxProjectsZipLib::zip(folder, archive, true) != 0)
        return QString();
    return archive;
}

void tst_PxEmbeddedObject::answerShowsPictureAndText()
{
    PxAnswerSingleItem answer;
    // A picture path set beforehand shows that a successful showObject() empties it, as checked
    // below.
    answer.setPicturePath(QStringLiteral("old.png"));
    answer.setObjectPath(writeTemplate(QStringLiteral("first")));
    answer.showObject();
    const QList<QGraphicsItem *> items = answer.previewScene->items();
    int pixmaps = 0;
    int texts = 0;
    // items() also returns child items, so the test counts by type rather than relying on the
    // total. The type check is also what makes the static casts valid.
    for (QGraphicsItem *item : items) {
        if (item->type() == PxGraphicsPixmapItem::Type) {
            ++pixmaps;
            // The 20 x 20 picture is expected to fill the whole 55 x 55 preview.
            QCOMPARE(static_cast<PxPageElement *>(item)->size(), QSizeF(55, 55));
            QVERIFY(!(item->flags() & QGraphicsItem::ItemIsMovable));
        } else if (item->type() == PxGtaphicsTextItem::Type) {
            ++texts;
            QCOMPARE(static_cast<PxGtaphicsTextItem *>(item)->m_textItem->document()->toPlainText(),
                     QStringLiteral("Hello"));
        }
    }
    QCOMPARE(pixmaps, 1);
    QCOMPARE(texts, 1);
    QCOMPARE(answer.picturePath, QString());
    // isHidden() tells whether the view itself was hidden, which can be read even while the
    // widgets above it are not on screen.
    QVERIFY(!answer.previewView->isHidden());
    QCOMPARE(answer.previewScene->sceneRect(), QRectF(0, 0, 55, 55));
}

void tst_PxEmbeddedObject::secondObjectReplacesFirst()
{
    PxAnswerSingleItem answer;
    answer.setObjectPath(writeTemplate(QStringLiteral("first")));
    answer.showObject();
    const int once = answer.previewScene->items().size();
    // Without this check two empty scenes would compare equal and the test would pass with nothing
    // shown.
    QVERIFY(once > 0);
    answer.showObject();
    QCOMPARE(answer.previewScene->items().size(), once);
}

void tst_PxEmbeddedObject::pictureReplacesObject()
{
    PxAnswerSingleItem answer;
    answer.setObjectPath(writeTemplate(QStringLiteral("first")));
    answer.showObject();
    QImage image(10, 10, QImage::Format_RGB32);
    image.fill(Qt::blue);
    const QString picture = m_dir->filePath(QStringLiteral("plain.png"));
    QVERIFY(image.save(picture));
    answer.setPicturePath(picture);
    answer.showPicture();
    // The second call must replace the picture, not add another. A final count of 1 thus covers
    // both: the object's items are gone and the picture is there once.
    answer.showPicture();
    QCOMPARE(answer.previewScene->items().size(), 1);
}

void tst_PxEmbeddedObject::eachPreviewHasItsOwnFolder()
{
    const QString archive = writeTemplate(QStringLiteral("shared"));
    PxEmbeddedObjectPreview first;
    PxEmbeddedObjectPreview second;
    QVERIFY(first.prepare(archive, "test"));
    QVERIFY(second.prepare(archive, "test"));
    QVERIFY(first.workFolder() != second.workFolder());
    QVERIFY(!first.workFolder().startsWith(QFileInfo(archive).absolutePath()));
    QVERIFY(QFile::exists(first.workFolder() + QStringLiteral("/document.xml")));
    // Kept outside the block, as the path is needed after the preview that owned the folder is
    // destroyed.
    QString goneFolder;
    {
        PxEmbeddedObjectPreview gone;
        QVERIFY(gone.prepare(archive, "test"));
        goneFolder = gone.workFolder();
        QVERIFY(QFileInfo(goneFolder).isDir());
    }
    QVERIFY(!QFileInfo::exists(goneFolder));
    // Destroying one preview must leave the folder of another one in place, although both came
    // from the same archive.
    QVERIFY(QFileInfo(first.workFolder()).isDir());
}

void tst_PxEmbeddedObject::missingOrEmptyObject_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("empty path") << "empty";
    QTest::newRow("no such file") << "missing";
    QTest::newRow("not a zip archive") << "garbage";
    QTest::newRow("only unknown items") << "unknown";
}

void tst_PxEmbeddedObject::missingOrEmptyObject()
{
    QFETCH(QString, kind);
    QString path;
    if (kind == QLatin1String("missing")) {
        path = m_dir->filePath(QStringLiteral("nothing.pxf"));
    } else if (kind == QLatin1String("garbage")) {
        path = m_dir->filePath(QStringLiteral("garbage.pxf"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write("not a zip") > 0);
    } else if (kind == QLatin1String("unknown")) {
        // The "empty" row matches no branch and leaves path empty.
        path = writeTemplate(QStringLiteral("unknown"), false);
    }
    PxAnswerSingleItem answer;
    answer.setPicturePath(QStringLiteral("keep.png"));
    answer.setObjectPath(path);
    answer.showObject();
    // Unlike a successful call, a failed one must leave the picture path as it was.
    QCOMPARE(answer.picturePath, QStringLiteral("keep.png"));
    QVERIFY(answer.previewScene->items().isEmpty());
    QVERIFY(answer.previewView->isHidden());
}

void tst_PxEmbeddedObject::hostileTemplateRefused()
{
    // Copied next to a folder the entries would reach if they were followed.
    const QString inner = m_dir->filePath(QStringLiteral("a/b"));
    QVERIFY(QDir().mkpath(inner));
    const QString archive = inner + QStringLiteral("/hostile.pxf");
    QVERIFY(QFile::copy(QStringLiteral(PX_TEST_DATA_DIR "/hostile_template.pxf"), archive));
    PxAnswerSingleItem answer;
    answer.setObjectPath(archive);
    answer.showObject();
    QVERIFY(answer.previewScene->items().isEmpty());
    // The archive lies in a/b, so this file would be one level above it. The next two checks cover
    // the temporary folder and the root of the disk.
    QVERIFY(!QFile::exists(m_dir->filePath(QStringLiteral("a/escaped.txt"))));
    QVERIFY(!QFile::exists(QDir::tempPath() + QStringLiteral("/escaped.txt")));
    QVERIFY(!QFile::exists(QStringLiteral("/absolute.txt")));
}

// A document nested 30,000 levels deep is refused without a crash, and the
// preview's folder goes with it.
void tst_PxEmbeddedObject::deepTemplateRefused()
{
    const QString folder = m_dir->filePath(QStringLiteral("deep_src"));
    QVERIFY(QDir().mkpath(folder));
    QFile file(folder + QStringLiteral("/document.xml"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.write("<Version_20130212><ElementTemplate>" + PxLargeTestFiles::nested(30000)
                       + "<TextObject/></ElementTemplate></Version_20130212>") > 0);
    file.close();
    const QString archive = m_dir->filePath(QStringLiteral("deep.pxf"));
    QCOMPARE(int(PxProjectsZipLib::zip(folder, archive, true)), 0);
    // This folder starts empty and is used for nothing else, so anything found in it afterwards
    // was left by the preview.
    const QString temp = m_dir->filePath(QStringLiteral("temp"));
    QVERIFY(QDir().mkpath(temp));
    QString outcome;
    const bool refused = PxIsolatedRun::succeeds(
        [&] {
            // On Unix QDir::tempPath() follows TMPDIR, so it has to be set before the preview
            // makes its folder.
            qputenv("TMPDIR", temp.toLocal8Bit());
            QGraphicsScene scene;
            QGraphicsView view;
            PxEmbeddedObjectPreview *current = nullptr;
            const bool shown = PxEmbeddedObjectPreview::replace(current, archive, &view, &scene, 100, "deep");
            // Refused means three things together: nothing was shown, no preview object was handed
            // back through current, and no work folder remains.
            return !shown && !current && QDir(temp).isEmpty();
        },
        20000, &outcome);
    QVERIFY2(refused, qPrintable(outcome));
    QVERIFY(QDir(temp).isEmpty());
}

void tst_PxEmbeddedObject::questionObjectOnPage()
{
    PxTestPlayerWidget3000 player;
    PxTestPlayerPageWidget page;
    PxQuestionEssayItem question;
    question.setPicturePath(QStringLiteral("q.png"));
    question.setObjectPath(writeTemplate(QStringLiteral("question")));
    player.addObjectToQuestion(QString(), &question, &page);
    // Adding the same object again must replace the first one. The count of pixmaps at the end
    // would be 2 if the items piled up.
    player.addObjectToQuestion(QString(), &question, &page);
    // Needed because the size check in the loop below would pass unnoticed on an empty scene.
    QCOMPARE(page.pictureScene->items().size() > 0, true);
    QCOMPARE(page.pictureScene->sceneRect(), QRectF(0, 0, 140, 140));
    QCOMPARE(question.picturePath, QString());
    for (QGraphicsItem *item : page.pictureScene->items()) {
        if (item->type() == PxGraphicsPixmapItem::Type)
            QCOMPARE(static_cast<PxPageElement *>(item)->size(), QSizeF(140, 140));
    }
    int pixmaps = 0;
    for (QGraphicsItem *item : page.pictureScene->items())
        pixmaps += item->type() == PxGraphicsPixmapItem::Type;
    QCOMPARE(pixmaps, 1);
}

QTEST_MAIN(tst_PxEmbeddedObject)
#include "tst_pxembeddedobject.moc"
