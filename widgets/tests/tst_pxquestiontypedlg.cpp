/*
 * Tests the dialog in which a question type is chosen from a grid of tiles. Tiles are looked up by
 * id, pressed through a PxModalDriver while exec() is running, and the outcome is read from the
 * exec() result together with getQuestionType(). A choice gives 1 and the tile's id; leaving in
 * another way gives 0 and no type. The type is unsigned, so "no type" is compared as -1 after a
 * cast to int.
 */
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include "pxmodaldriver.h"
#include "pxquestiontypebutton.h"
#include "pxquestiontypedlg.h"
#include "pxtestworkdir.h"

namespace {

// Searches by id because all the tiles share one object name, so findChild() with a name could not
// tell them apart. Returns null when no tile has the id.
PxQuestionTypeButton *tileOf(QWidget *dialog, int id)
{
    const auto tiles = dialog->findChildren<PxQuestionTypeButton *>();
    for (PxQuestionTypeButton *tile : tiles) {
        if (tile->id() == id)
            return tile;
    }
    return nullptr;
}

// A tile without the label gives an empty string, so the comparison in the test fails with a
// readable message.
QString titleOf(PxQuestionTypeButton *tile)
{
    auto *label = tile->findChild<QLabel *>(QStringLiteral("blueLabel"));
    return label ? label->text() : QString();
}

} // namespace

class tst_PxQuestionTypeDlg : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void tiles_data();
    void tiles();
    void pressingATile_data();
    void pressingATile();
    void anyMouseButtonChooses();
    void closingGivesZeroAndNoType_data();
    void closingGivesZeroAndNoType();
    void okIsHidden();
    void directCallChoosesNothing();
    void gridHoldsOnlyTheTiles();

private:
    // Set up with the test object and kept until all the tests have run; tiles() loads icons by a
    // path relative to the current directory.
    PxTestWorkDir m_work;
};

void tst_PxQuestionTypeDlg::initTestCase()
{
    QVERIFY(m_work.isValid());
}

// The position in this table is the tile's id, so the order of the entries matters. Tiles fill
// rows of four: id 13 belongs in row 13 / 4 = 3, column 13 % 4 = 1.
void tst_PxQuestionTypeDlg::tiles_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<bool>("enabled");
    const struct { const char *title; const char *icon; bool enabled; } tiles[] = {
        {"Single selection", "single", true}, {"Multiple selection", "multy", true},
        {"Number input", "number", true}, {"Text input", "text_enter", true},
        {"Sequencing", "order", false}, {"Yes or No", "yes_no", true},
        {"Essay", "essay", true}, {"Pairs", "pairs", false},
        {"Nested answers", "nested", false}, {"Word bank", "bank", false},
        {"Fill in the blank", "in_blanc", false}, {"Active area", "active", false},
        {"Likert scale", "likert", false}, {"Tables", "tables", false},
    };
    for (int id = 0; id < 14; ++id) {
        QTest::addRow("%d %s", id, tiles[id].icon)
            << id << id / 4 << id % 4 << QString::fromLatin1(tiles[id].title)
            << QString::fromLatin1(tiles[id].icon) << tiles[id].enabled;
    }
}

void tst_PxQuestionTypeDlg::tiles()
{
    QFETCH(int, id);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, title);
    QFETCH(QString, icon);
    QFETCH(bool, enabled);
    PxQuestionTypeDlg dlg;
    QCOMPARE(dlg.findChildren<PxQuestionTypeButton *>().size(), 14);
    PxQuestionTypeButton *tile = tileOf(&dlg, id);
    QVERIFY(tile);
    auto *grid = dlg.findChild<QGridLayout *>(QStringLiteral("buttonLayout"));
    // Row and column start at -1, a cell no tile can have, so a position that was never filled in
    // cannot pass for a real one.
    int r = -1, c = -1, rowSpan = 0, columnSpan = 0;
    grid->getItemPosition(grid->indexOf(tile), &r, &c, &rowSpan, &columnSpan);
    QCOMPARE(qMakePair(r, c), qMakePair(row, column));
    QCOMPARE(titleOf(tile), title);
    QCOMPARE(tile->isEnabled(), enabled);
    QCOMPARE(tile->objectName(), QStringLiteral("questionTypeBtn"));
    // The tile's 150 x 110 is scaled with the rest of the dialog.
    const double k = dlg.getResolutioinCoefficient();
    // The cast cuts off the fraction and does not round: with a factor of 1.25, 150 x 110 becomes
    // 187 x 137, from 187.5 and 137.5.
    QCOMPARE(tile->size(), QSize(int(150 * k), int(110 * k)));
    // Every tile's icon is shipped with the skins.
    QVERIFY(!QImage(QStringLiteral("./skins/icons/") + icon + QStringLiteral(".png")).isNull());
}

void tst_PxQuestionTypeDlg::pressingATile_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<bool>("chooses");
    // Has to agree, entry by entry, with the enabled column in tiles_data(): ids 0 to 3, 5 and 6
    // can be chosen.
    const bool enabled[] = {true, true, true, true, false, true, true,
                            false, false, false, false, false, false, false};
    for (int id = 0; id < 14; ++id)
        QTest::addRow("tile %d", id) << id << enabled[id];
}

// A press on an enabled tile closes with 1 and that type; a greyed-out tile
// leaves the dialog open (Cancel ends it here, with no type).
void tst_PxQuestionTypeDlg::pressingATile()
{
    QFETCH(int, id);
    QFETCH(bool, chooses);
    PxQuestionTypeDlg dlg;
    PxModalDriver driver;
    bool openAfterPress = false;
    driver.onDialog(QStringLiteral("PxQuestionTypeDlg"), [&](QWidget *dialog) {
        // Sends a press without a release, so the tile must act on the press itself. Qt does not
        // pass mouse presses to the handlers of a disabled widget, which is why a greyed-out tile
        // does nothing.
        QTest::mousePress(tileOf(dialog, id), Qt::LeftButton);
        // Read right after the press, so a choice has to hide the dialog at once. If it is still
        // open, Cancel must be clicked or exec() would go on waiting.
        openAfterPress = dialog->isVisible();
        if (openAfterPress)
            PxModalDriver::findButton(dialog, QStringLiteral("cancelBtn"))->click();
    });
    const int result = dlg.exec();
    QVERIFY(driver.handled());
    QVERIFY(!driver.timedOut());
    QCOMPARE(openAfterPress, !chooses);
    QCOMPARE(result, chooses ? 1 : 0);
    QCOMPARE(int(dlg.getQuestionType()), chooses ? id : -1);
}

// The right button chooses just as the left one does in the test above; tile 6 is enabled and is
// returned as type 6.
void tst_PxQuestionTypeDlg::anyMouseButtonChooses()
{
    PxQuestionTypeDlg dlg;
    PxModalDriver driver;
    driver.onDialog(QStringLiteral("PxQuestionTypeDlg"), [](QWidget *dialog) {
        QTest::mousePress(tileOf(dialog, 6), Qt::RightButton);
    });
    QCOMPARE(dlg.exec(), 1);
    QCOMPARE(dlg.getQuestionType(), 6u);
}

void tst_PxQuestionTypeDlg::closingGivesZeroAndNoType_data()
{
    QTest::addColumn<QString>("button");
    QTest::newRow("cancel") << "cancelBtn";
    QTest::newRow("close") << "closeBtn";
    QTest::newRow("escape") << "";
}

// Cancel, the close button and Escape must be indistinguishable to the caller: the same 0 and no
// type.
void tst_PxQuestionTypeDlg::closingGivesZeroAndNoType()
{
    QFETCH(QString, button);
    PxQuestionTypeDlg dlg;
    PxModalDriver driver;
    driver.onDialog(QStringLiteral("PxQuestionTypeDlg"), [button](QWidget *dialog) {
        if (button.isEmpty())
            QTest::keyClick(dialog, Qt::Key_Escape);
        else
            PxModalDriver::findButton(dialog, button)->click();
    });
    QCOMPARE(dlg.exec(), 0);
    QVERIFY(!driver.timedOut());
    QCOMPARE(int(dlg.getQuestionType()), -1);
}

// Waits for the window to be on screen, because before that every child reports itself as not
// visible. The visible Cancel button shows that OK is hidden on its own account.
void tst_PxQuestionTypeDlg::okIsHidden()
{
    PxQuestionTypeDlg dlg;
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    auto *ok = dlg.findChild<QPushButton *>(QStringLiteral("okBtn"));
    QVERIFY(ok);
    QVERIFY(!ok->isVisible());
    QVERIFY(dlg.findChild<QPushButton *>(QStringLiteral("cancelBtn"))->isVisible());
    QVERIFY(dlg.windowFlags() & Qt::FramelessWindowHint);
}

// Calls the slot with an enabled tile but without a mouse press. The tile passed as argument is
// not enough to make a choice: the dialog stays open and has no type. In a call made this way,
// sender() is null inside the slot.
void tst_PxQuestionTypeDlg::directCallChoosesNothing()
{
    PxQuestionTypeDlg dlg;
    dlg.show();
    // invokeMethod() returns false when no slot matches the name and argument type, so the check
    // keeps a renamed slot from passing as "nothing chosen".
    QVERIFY(QMetaObject::invokeMethod(&dlg, "buttonClick", Qt::DirectConnection,
                                      Q_ARG(PxQuestionTypeButton *, tileOf(&dlg, 0))));
    QVERIFY(dlg.isVisible());
    QCOMPARE(int(dlg.getQuestionType()), -1);
}

void tst_PxQuestionTypeDlg::gridHoldsOnlyTheTiles()
{
    PxQuestionTypeDlg dlg;
    auto *title = dlg.findChild<QLabel *>(QStringLiteral("headerTitle"));
    QCOMPARE(title->text(), QStringLiteral("Choose question type"));
    // AlignLeading and AlignLeft are the same flag in Qt, so this asks for left-aligned,
    // vertically centred text.
    QCOMPARE(title->alignment(), Qt::AlignLeading | Qt::AlignLeft | Qt::AlignVCenter);
    QCOMPARE(dlg.objectName(), QStringLiteral("PxQuestionTypeDlg"));
    // Only the tiles are in the grid: the form adds nothing of its own.
    QCOMPARE(dlg.findChild<QGridLayout *>(QStringLiteral("buttonLayout"))->count(), 14);
}

// Builds the application object first, then the test object with its work directory, and runs the
// slots.
QTEST_MAIN(tst_PxQuestionTypeDlg)
#include "tst_pxquestiontypedlg.moc"
