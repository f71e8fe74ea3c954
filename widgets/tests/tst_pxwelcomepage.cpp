/*
 * Checks a welcome page from the outside: tests feed it an edition name or split history records,
 * then read back tiles, list rows, fonts, pixels and emitted signals. Record fields become a row
 * of name, date and link text, and a click on that row comes out of the page as linkClicked with
 * the same link. Header tiles and the two other buttons report through startButtonActivated with a
 * number. Each test builds its own page or tile, so nothing carries over between them. Tests that
 * send mouse events or measure laid-out lists first show the window and wait until it is exposed.
 */
#include <QFile>
#include <QGraphicsDropShadowEffect>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTreeWidget>
#include <QtTest>

#include "pxscreenshot.h"
#include "pxstartbutton.h"
#include "pxtestworkdir.h"
#include "pxwelcomepage.h"

namespace {

// The tiles of the page's header, left to right.
QList<PxStartButton *> tilesOf(PxWelcomePage &page)
{
    // Walking the layout rather than the page's children gives the visual order that the expected
    // id lists rely on. Spacers and other widgets fail the cast and are passed over; without the
    // layout the list stays empty.
    QList<PxStartButton *> tiles;
    auto *layout = page.findChild<QHBoxLayout *>(QStringLiteral("buttonsLayout"));
    for (int i = 0; layout && i < layout->count(); ++i) {
        if (auto *tile = qobject_cast<PxStartButton *>(layout->itemAt(i)->widget()))
            tiles << tile;
    }
    return tiles;
}

// A tile without a second caption still yields an entry for its empty label, which is why the
// edition table expects "Exit|" and not "Exit".
QStringList captionsOf(PxStartButton *tile)
{
    QStringList captions;
    const auto labels = tile->findChildren<QLabel *>();
    for (QLabel *label : labels)
        captions << label->text();
    return captions;
}

// The history lines as the test-authoring program hands them over: newest first,
// split at tabs with empty fields kept.
QList<QStringList> historyRecords(const QString &fileName)
{
    // The macro has to expand to a string literal, since it is joined to the folder name by
    // literal concatenation. An unreadable file gives an empty list, which shows up as a wrong
    // record count in the two history tests.
    QFile file(QStringLiteral(PX_TEST_DATA_DIR "/welcomepage/") + fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    // Text mode turns CR LF into a single line feed, so no carriage return sticks to the last
    // field. Skipping empty parts drops the piece after a final line break, which would otherwise
    // count as a record.
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'),
                                                                      Qt::SkipEmptyParts);
    QList<QStringList> records;
    // The files hold the oldest record first, so reading from the end gives the newest first.
    // Empty fields must survive the tab split because the page judges a record by its field count:
    // a server record with an empty password still has eight.
    for (int i = lines.size() - 1; i >= 0; --i)
        records << lines.at(i).split(QLatin1Char('\t'));
    return records;
}

// Flattens the top-level rows to "name|date|link" so that a whole list can be compared at once. An
// empty date leaves two bars side by side, as in "name||link".
QStringList rowsOf(QTreeWidget *tree)
{
    QStringList rows;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = tree->topLevelItem(i);
        rows << row->text(0) + QLatin1Char('|') + row->text(1) + QLatin1Char('|') + row->text(2);
    }
    return rows;
}

// A click on a row, then what the list does once the click is handled, as between
// two clicks of a user.
void clickRow(QTreeWidget *tree, int index)
{
    // The rectangle is in viewport coordinates, so the click must go to the viewport and not to
    // the tree itself. The tree has to be shown and the row in view for the rectangle to be
    // usable.
    const QRect rect = tree->visualItemRect(tree->topLevelItem(index));
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    // Runs the event loop until the list has dropped its current row, so the next click starts
    // from a list with none. On a timeout the macro marks the test as failed but returns only from
    // this helper.
    QTRY_VERIFY(!tree->currentItem());
}

// Gives null both when the widget has no effect and when the effect is of another kind, so callers
// check the result before using it.
QGraphicsDropShadowEffect *shadowOf(QWidget *w)
{
    return qobject_cast<QGraphicsDropShadowEffect *>(w->graphicsEffect());
}

} // namespace

// Qt Test runs the private slots in the order declared here, and runs a test once per row when a
// slot of the same name with the suffix _data exists. Column names there must match the QFETCH
// names, types included.
class tst_PxWelcomePage : public QObject
{
    Q_OBJECT
private slots:
    void tilesPerEdition_data();
    void tilesPerEdition();
    void eachCallAddsAFurtherSet();
    void tileClickEmitsItsId();
    void otherButtonsEmitFiveAndSix_data();
    void otherButtonsEmitFiveAndSix();
    void recentDocumentsFromHistory();
    void remoteLibrariesFromHistory();
    void datesStayInViewWhenTheListNarrows_data();
    void datesStayInViewWhenTheListNarrows();
    void shortRecordsAddNothing_data();
    void shortRecordsAddNothing();
    void rowClicksEmitTheirLink();
    void clearingTheListsEmitsNothing();
    void startTileClickNeedsReleaseOverIt();
    void startTileShadowFollowsTheMouse();
    void missingTileIconStillShowsCaptions();
    void logoIsPaintedOverItsPlaceholder();
    void listsReadAtThePageSize();
};

void tst_PxWelcomePage::tilesPerEdition_data()
{
    QTest::addColumn<QString>("edition");
    QTest::addColumn<QList<int>>("ids");
    QTest::addColumn<QStringList>("firstCaptions");
    // Ids in the order of the tiles from left to right, which is not numeric: language is 3 and
    // stands before style, which is 2. Exit is 4.
    const QList<int> full{1, 3, 2, 4};
    // Editions without a New or Open tile lack id 1; the other ids keep their values instead of
    // moving up.
    const QList<int> noStart{3, 2, 4};
    const QStringList chooseExit{"Choose|language", "Choose|style", "Exit|"};
    QTest::newRow("editor") << "PlurexProEditor" << full << (QStringList{"New|curse"} + chooseExit);
    QTest::newRow("tutor") << "PlurexProTutor" << noStart << chooseExit;
    QTest::newRow("reader") << "PlurexProReader" << noStart << chooseExit;
    QTest::newRow("test authoring") << "PlurexProQuizsmith" << full << (QStringList{"New|test"} + chooseExit);
    QTest::newRow("test player") << "PlurexProTestPlayer" << full << (QStringList{"Open|test"} + chooseExit);
    // From here on the names give no tiles at all. The last row shows that the match is
    // case-sensitive: the same letters as the test authoring edition, in lower case, count as
    // unknown.
    QTest::newRow("server") << "PlurexProServer" << QList<int>() << QStringList();
    QTest::newRow("converter") << "PlurexProConverter" << QList<int>() << QStringList();
    QTest::newRow("unknown") << "UnknownPlurex" << QList<int>() << QStringList();
    QTest::newRow("release") << "PxUauuuItIsRelease" << QList<int>() << QStringList();
    QTest::newRow("empty") << "" << QList<int>() << QStringList();
    QTest::newRow("other case") << "plurexproquizsmith" << QList<int>() << QStringList();
}

void tst_PxWelcomePage::tilesPerEdition()
{
    QFETCH(QString, edition);
    QFETCH(QList<int>, ids);
    QFETCH(QStringList, firstCaptions);
    PxWelcomePage page;
    page.addingProductControls(edition);
    const QList<PxStartButton *> tiles = tilesOf(page);
    // Compared before the loop, so that a missing or extra tile is reported as a count and not as
    // a shifted list.
    QCOMPARE(tiles.size(), ids.size());
    QSignalSpy spy(&page, &PxWelcomePage::startButtonActivated);
    QStringList captions;
    for (PxStartButton *tile : tiles) {
        // Clicks through the method, not the mouse, so this page need not be shown; the 80 by 80
        // size must hold before any show as well.
        tile->click();
        captions << captionsOf(tile).join(QLatin1Char('|'));
        QCOMPARE(tile->size(), QSize(80, 80));
        QCOMPARE(tile->objectName(), QStringLiteral("startButton"));
    }
    QList<int> emitted;
    // The spy keeps signals in order of emission, and the tiles were clicked from left to right,
    // so the collected ids must equal the expected row exactly. A tile that emitted twice would
    // make the list too long.
    for (const QList<QVariant> &args : spy)
        emitted << args.at(0).toInt();
    QCOMPARE(emitted, ids);
    QCOMPARE(captions, firstCaptions);
}

void tst_PxWelcomePage::eachCallAddsAFurtherSet()
{
    PxWelcomePage page;
    page.addingProductControls(QStringLiteral("PlurexProReader"));
    page.addingProductControls(QStringLiteral("PlurexProReader"));
    // The reader edition has three tiles, and a second call appends three more without removing
    // the first: 3 + 3 = 6. A caller that wants a single set must call once per page.
    QCOMPARE(tilesOf(page).size(), 6);
}

void tst_PxWelcomePage::tileClickEmitsItsId()
{
    PxWelcomePage page;
    page.addingProductControls(QStringLiteral("PlurexProQuizsmith"));
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QSignalSpy spy(&page, &PxWelcomePage::startButtonActivated);
    // Index 2 is the third tile. With the order 1, 3, 2, 4 it carries id 2, the style tile.
    QTest::mouseClick(tilesOf(page).at(2), Qt::LeftButton);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), 2);
}

void tst_PxWelcomePage::otherButtonsEmitFiveAndSix_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("id");
    QTest::newRow("other documents") << "docBtn" << 5;
    QTest::newRow("other library") << "libBtn" << 6;
}

void tst_PxWelcomePage::otherButtonsEmitFiveAndSix()
{
    QFETCH(QString, button);
    QFETCH(int, id);
    PxWelcomePage page;
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QSignalSpy spy(&page, &PxWelcomePage::startButtonActivated);
    // These buttons belong to the page itself and work without addingProductControls. They share
    // the tiles' signal, continuing its numbers after 4.
    QTest::mouseClick(page.findChild<QPushButton *>(button), Qt::LeftButton);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), id);
}

void tst_PxWelcomePage::recentDocumentsFromHistory()
{
    PxWelcomePage page;
    const QList<QStringList> records = historyRecords(QStringLiteral("usr_open.hsr"));
    // Eight records go in and five rows are expected, so three of them must be ignored without
    // disturbing the order of the rest.
    QCOMPARE(records.size(), 8);
    for (const QStringList &fields : records)
        page.createDocTreeElement(fields);
    // The link starts with 7_ for a local file and 8_ for one on a server. A server link joins
    // file, server, host, port, user and password with $#$; the lesson1 row ends in that separator
    // because its password is empty.
    const QStringList expected{
        QStringLiteral("/home/anna/测验/期末.pxf|09.03.2024|7_/home/anna/测验/期末.pxf"),
        QStringLiteral("/home/anna/typed-as-library.pxf|08.03.2024|7_/home/anna/typed-as-library.pxf"),
        // 31 February is no date: the row stays, its date column is empty.
        QStringLiteral("/home/anna/тесты/Контрольная.pxf||7_/home/anna/тесты/Контрольная.pxf"),
        QStringLiteral("Srv:\\\\School\\lesson1.pxf|05.03.2024|8_lesson1.pxf$#$School$#$10.0.0.5$#$8080$#$teacher$#$"),
        QStringLiteral("/home/anna/tests/geography.pxf|02.03.2024|7_/home/anna/tests/geography.pxf"),
    };
    QCOMPARE(rowsOf(page.findChild<QTreeWidget *>(QStringLiteral("documentList"))), expected);
}

void tst_PxWelcomePage::datesStayInViewWhenTheListNarrows_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<int>("width");
    // The date column takes 70, so in a list 220 wide the name gets at most 150, and in one 200
    // wide at most 130.
    QTest::newRow("documents as laid out") << "documentList" << 290;
    QTest::newRow("documents scaled down") << "documentList" << 220;
    QTest::newRow("libraries scaled down") << "libraryList" << 200;
}

// A window scaled down for a smaller screen narrows its lists: the date column stays
// whole in view, the name gives way.
void tst_PxWelcomePage::datesStayInViewWhenTheListNarrows()
{
    QFETCH(QString, list);
    QFETCH(int, width);
    PxWelcomePage page;
    // Records come newest first, so first() is the newest document and last() the oldest library.
    // Both must be records that add a row, or the count check below fails.
    page.createDocTreeElement(historyRecords(QStringLiteral("usr_open.hsr")).first());
    page.createLibTreeElement(historyRecords(QStringLiteral("usr_libs.hsr")).last());
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    auto *tree = page.findChild<QTreeWidget *>(list);
    QVERIFY(tree && tree->topLevelItemCount() > 0);
    tree->setFixedWidth(width);
    // Lets the pending layout work reach the header before its columns are measured.
    QCoreApplication::processEvents();
    QCOMPARE(tree->columnWidth(1), 70);
    QVERIFY2(tree->header()->sectionViewportPosition(1) + tree->columnWidth(1) <= tree->viewport()->width(),
             qPrintable(QStringLiteral("%1 + %2 > %3").arg(tree->header()->sectionViewportPosition(1))
                            .arg(tree->columnWidth(1)).arg(tree->viewport()->width())));
}

void tst_PxWelcomePage::remoteLibrariesFromHistory()
{
    PxWelcomePage page;
    const QList<QStringList> records = historyRecords(QStringLiteral("usr_libs.hsr"));
    // Two of the four records give no row. A library link starts with 9_ and holds name, host,
    // port, user and password; its dates are shown with a two-digit year, unlike those of
    // documents.
    QCOMPARE(records.size(), 4);
    for (const QStringList &fields : records)
        page.createLibTreeElement(fields);
    const QStringList expected{
        QStringLiteral("Библиотека||9_Библиотека$#$library.example$#$9000$#$учитель$#$"),
        QStringLiteral("School|05.03.24|9_School$#$10.0.0.5$#$8080$#$teacher$#$secret"),
    };
    QCOMPARE(rowsOf(page.findChild<QTreeWidget *>(QStringLiteral("libraryList"))), expected);
}

void tst_PxWelcomePage::shortRecordsAddNothing_data()
{
    QTest::addColumn<bool>("library");
    QTest::addColumn<QStringList>("fields");
    // Each row misses an accepted form by its count or its marker. A server record needs exactly
    // eight fields, so seven and nine both fail; a local one of three and a library of seven are
    // accepted in the click test. The last row has seven fields but the wrong marker.
    QTest::newRow("no fields") << false << QStringList();
    QTest::newRow("local of two") << false << QStringList{"#F#", "/a.pxf"};
    QTest::newRow("server of two") << false << QStringList{"#$#", "a.pxf"};
    QTest::newRow("server of three") << false << QStringList{"#$#", "a.pxf", "S"};
    QTest::newRow("server of seven") << false << QStringList{"#$#", "a", "S", "h", "1", "u", "01.01.2020"};
    QTest::newRow("server of nine") << false << QStringList{"#$#", "a", "S", "h", "1", "u", "p", "01.01.2020", "x"};
    QTest::newRow("library of none") << true << QStringList();
    QTest::newRow("library of three") << true << QStringList{"#L#", "S", "h"};
    QTest::newRow("library of six") << true << QStringList{"#L#", "S", "h", "1", "u", "p"};
    QTest::newRow("library not marked") << true << QStringList{"#F#", "S", "h", "1", "u", "p", "01.01.20"};
}

void tst_PxWelcomePage::shortRecordsAddNothing()
{
    QFETCH(bool, library);
    QFETCH(QStringList, fields);
    PxWelcomePage page;
    if (library)
        page.createLibTreeElement(fields);
    else
        page.createDocTreeElement(fields);
    // Both lists are checked whichever method was called, so a refused record may not turn up in
    // the other one either.
    QCOMPARE(page.findChild<QTreeWidget *>(QStringLiteral("documentList"))->topLevelItemCount(), 0);
    QCOMPARE(page.findChild<QTreeWidget *>(QStringLiteral("libraryList"))->topLevelItemCount(), 0);
}

void tst_PxWelcomePage::rowClicksEmitTheirLink()
{
    PxWelcomePage page;
    page.createDocTreeElement({"#F#", "/tmp/a.pxf", "01.02.2024"});
    page.createDocTreeElement({"#$#", "b.pxf", "Srv", "host", "21", "me", "pw", "02.02.2024"});
    page.createLibTreeElement({"#L#", "Lib", "libhost", "22", "me", "pw", "03.02.24"});
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    auto *docs = page.findChild<QTreeWidget *>(QStringLiteral("documentList"));
    auto *libs = page.findChild<QTreeWidget *>(QStringLiteral("libraryList"));
    QSignalSpy spy(&page, &PxWelcomePage::linkClicked);

    clickRow(docs, 0);
    clickRow(docs, 0); // the same row again opens it again
    clickRow(docs, 1);
    clickRow(libs, 0);
    clickRow(libs, 0);
    // Five clicks must give five signals. A page that reacted to both the change of current row
    // and the click would emit more, and one that reacted only to the change would depend on the
    // row being dropped in between.
    QCOMPARE(spy.count(), 5);
    // The first argument is 0 for local, server and library links alike; only the prefix of the
    // text tells them apart.
    QCOMPARE(spy.at(0), (QList<QVariant>{0, QStringLiteral("7_/tmp/a.pxf")}));
    QCOMPARE(spy.at(1), spy.at(0));
    QCOMPARE(spy.at(2), (QList<QVariant>{0, QStringLiteral("8_b.pxf$#$Srv$#$host$#$21$#$me$#$pw")}));
    QCOMPARE(spy.at(3), (QList<QVariant>{0, QStringLiteral("9_Lib$#$libhost$#$22$#$me$#$pw")}));
    QCOMPARE(spy.at(4), spy.at(3));
    QVERIFY(docs->selectedItems().isEmpty());
}

void tst_PxWelcomePage::clearingTheListsEmitsNothing()
{
    PxWelcomePage page;
    page.createDocTreeElement({"#F#", "/tmp/a.pxf", "01.02.2024"});
    page.createLibTreeElement({"#L#", "Lib", "libhost", "22", "me", "pw", "03.02.24"});
    auto *docs = page.findChild<QTreeWidget *>(QStringLiteral("documentList"));
    auto *libs = page.findChild<QTreeWidget *>(QStringLiteral("libraryList"));
    // A current row is set in both lists so that clearing them has something to take away. The spy
    // starts only afterwards, so it counts what clearTrees causes and not this selection.
    docs->setCurrentItem(docs->topLevelItem(0));
    libs->setCurrentItem(libs->topLevelItem(0));
    QSignalSpy spy(&page, &PxWelcomePage::linkClicked);
    page.clearTrees();
    QCOMPARE(spy.count(), 0);
    QCOMPARE(docs->topLevelItemCount(), 0);
    QCOMPARE(libs->topLevelItemCount(), 0);
    QVERIFY(!docs->currentItem());
}

void tst_PxWelcomePage::startTileClickNeedsReleaseOverIt()
{
    QWidget host;
    auto *tile = new PxStartButton(7, QString(), QStringLiteral("A"), QStringLiteral("B"), &host);
    host.resize(300, 200);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    QSignalSpy spy(tile, &PxStartButton::onButtons1Clicked);
    QTest::mouseClick(tile, Qt::LeftButton);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), 7);

    QTest::mousePress(tile, Qt::LeftButton);
    // The position is relative to the tile and lies well outside the 80 by 80 that page tiles
    // measure, though still within the host. The count stays at 1 from the full click before.
    QTest::mouseRelease(tile, Qt::LeftButton, Qt::NoModifier, QPoint(200, 150));
    QCOMPARE(spy.count(), 1);
}

void tst_PxWelcomePage::startTileShadowFollowsTheMouse()
{
    QWidget host;
    auto *tile = new PxStartButton(1, QString(), QStringLiteral("A"), QString(), &host);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    QGraphicsDropShadowEffect *shadow = shadowOf(tile);
    QVERIFY(shadow);
    const QColor grey(124, 124, 124, 255);
    // Blur and colour are compared as a pair, since the states share values: resting is 4 and
    // grey, hovered 10 and grey, pressed 2 and white.
    auto state = [shadow] { return qMakePair(shadow->blurRadius(), shadow->color()); };
    QCOMPARE(state(), qMakePair(qreal(4), grey));
    QCOMPARE(shadow->offset(), QPointF(0, 0));

    // Sending the event directly makes the hover state independent of where the real pointer is.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(tile, &enter);
    QCOMPARE(state(), qMakePair(qreal(10), grey));
    QTest::mousePress(tile, Qt::LeftButton);
    QCOMPARE(state(), qMakePair(qreal(2), QColor(Qt::white)));
    // The release falls on the tile's centre with no leave event yet, so the shadow returns to the
    // hovered state, not the resting one.
    QTest::mouseRelease(tile, Qt::LeftButton);
    QCOMPARE(state(), qMakePair(qreal(10), grey));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(tile, &leave);
    QCOMPARE(state(), qMakePair(qreal(4), grey));
}

void tst_PxWelcomePage::missingTileIconStillShowsCaptions()
{
    PxStartButton tile(1, QStringLiteral("/no/such/icon.png"), QStringLiteral("New"), QStringLiteral("test"));
    QCOMPARE(captionsOf(&tile), (QStringList{"New", "test"}));
    // Grabbing forces a paint without showing the tile, so the drawing code runs with no icon
    // loaded.
    const QImage face = tile.grab().toImage();
    QVERIFY(!face.isNull());
}

// The logo lands on the logo placeholder: x from the block, y from the placeholder.
void tst_PxWelcomePage::logoIsPaintedOverItsPlaceholder()
{
    PxTestWorkDir work;
    QVERIFY(work.isValid());
    PxWelcomePage page;
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    auto *logoBlock = page.findChild<QWidget *>(QStringLiteral("logoBlock"));
    auto *logo = page.findChild<QWidget *>(QStringLiteral("logo"));
    const QImage shot = page.grab().toImage();
    // The path is relative, so the picture is found only while the current directory holds the
    // skins folder. The null check keeps a missing picture from being compared as if it had
    // colours.
    const QImage picture(QStringLiteral("./skins/welcome_logo.png"));
    QVERIFY(!picture.isNull());
    const QPoint centre(logoBlock->x() + logo->width() / 2, logo->y() + logo->height() / 2);
    const QColor expected = picture.pixelColor(40, 40);
    const QColor painted = shot.pixelColor(centre);
    // Red and blue may each differ by up to 7; green is not compared.
    QVERIFY2(qAbs(painted.red() - expected.red()) < 8 && qAbs(painted.blue() - expected.blue()) < 8,
             qPrintable(painted.name() + QLatin1String(" vs ") + expected.name()));
}


// The two lists are written in the page's list font, as its footer lines are: the
// truncation of 8 x resolution coefficient / DPI coefficient points, which on a
// 1366 x 768 screen at 96 dots per inch is 6 points, beside captions of 7 and
// headings of 11. Every row is as tall as the letters it shows.
void tst_PxWelcomePage::listsReadAtThePageSize()
{
    PxWelcomePage page;
    page.addingProductControls(QStringLiteral("PlurexProQuizsmith"));
    for (const QStringList &fields : historyRecords(QStringLiteral("usr_open.hsr")))
        page.createDocTreeElement(fields);
    for (const QStringList &fields : historyRecords(QStringLiteral("usr_libs.hsr")))
        page.createLibTreeElement(fields);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    // Saved before the checks, so a picture exists even when one of them fails.
    pxSaveScreenshot(&page, QStringLiteral("welcome_page"));

    const double k = page.calculateResolutionCoefficient();
    const double dpi = page.calculateDpiCoefficient();
    // The cast cuts the fraction off after the division. With a ratio of 0.86, bases 8, 9 and 13
    // give 6.88, 7.74 and 11.18, hence 6, 7 and 11, where rounding would give 7, 8 and 11. The
    // lower bound of 1 matters because a font's point size must be above zero.
    const auto points = [k, dpi](int base) { return qMax(1, int(k * base / dpi)); };
    const QFont footer = page.findChild<QLabel *>(QStringLiteral("label"))->font();
    QCOMPARE(footer.pointSize(), points(8));
    QCOMPARE(page.findChild<QLabel *>(QStringLiteral("label_4"))->font().pointSize(), points(9));
    QCOMPARE(page.findChild<QLabel *>(QStringLiteral("docLabel"))->font().pointSize(), points(13));
    for (const char *name : {"documentList", "libraryList"}) {
        auto *tree = page.findChild<QTreeWidget *>(QString::fromLatin1(name));
        QVERIFY(tree && tree->topLevelItemCount() > 0);
        // Compares the whole font, so a list with the right size but another family or weight
        // fails too.
        QCOMPARE(tree->font(), footer);
        const int letters = QFontMetrics(tree->font()).height();
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            QVERIFY2(tree->visualItemRect(tree->topLevelItem(i)).height() >= letters, name);
    }
    const QScreen *screen = page.screen();
    // The fixed numbers hold only for this screen; on others the test rests on the computed sizes
    // above.
    if (screen->geometry().size() == QSize(1366, 768) && qFuzzyCompare(screen->logicalDotsPerInchX(), 96.0)) {
        QCOMPARE(points(8), 6);
        QCOMPARE(points(9), 7);
        QCOMPARE(points(13), 11);
    }
}

// Supplies a main that creates a QApplication, which the widgets need. The moc file is included
// after it because a class with Q_OBJECT defined in a .cpp file needs its generated code in the
// same unit.
QTEST_MAIN(tst_PxWelcomePage)
#include "tst_pxwelcomepage.moc"
