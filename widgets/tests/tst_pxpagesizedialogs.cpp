/*
 * Checks how the new-slide dialog and the page-properties dialog convert, show and return page
 * sizes. Conversion tests call getSize() directly, while the others set widgets found by object
 * name and compare field texts, the exec() result and pageSizeInPx(). Where a dialog has to run
 * modally, a PxModalDriver is given its action before exec(), because exec() does not return until
 * that action has closed the dialog. The dialogs differ in their result codes: the new-slide
 * dialog returns a preset index, or -1 on cancel, while the properties dialog returns 1 for OK and
 * 0 for cancel.
 */
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QtTest>

#include "pxmodaldriver.h"
#include "pxpagepropertiesdlg.h"
#include "pxselectpagesizedlg.h"
#include "pxtestworkdir.h"

namespace {

// The name has to belong to a QLineEdit inside the dialog, because findChild() gives null for a
// missing name or another widget type and the result is used at once.
QString field(QWidget *dialog, const char *name)
{
    return dialog->findChild<QLineEdit *>(QLatin1String(name))->text();
}

QComboBox *box(QWidget *dialog, const char *name)
{
    return dialog->findChild<QComboBox *>(QLatin1String(name));
}

// Sends real key events instead of calling setText(), since QLineEdit emits textEdited for typing
// but not for setText(). A dialog can tell the two apart, and these tests need the user's path.
void typeInto(QWidget *dialog, const char *name, const QString &text)
{
    auto *edit = dialog->findChild<QLineEdit *>(QLatin1String(name));
    // With the old text selected, the first key replaces it. Without this, typing 1000 into a
    // field showing 595 would add to the old digits.
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

} // namespace

// The tests share one naming key for both dialogs: lineEdit_2 is the width, lineEdit_3 the height,
// comboBox_2 the unit, sizePageBox the paper preset, radioButton landscape and radioButton_2
// portrait. Renaming one of these in a form breaks the lookups here at run time, not at compile
// time. Qt Test runs the private slots in the order they are declared and feeds each test from the
// slot of the same name ending in _data.
class tst_PxPageSizeDialogs : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void conversions_data();
    void conversions();
    void bothDialogsConvertAlike();
    void newSlideOpensOnA4();
    void presetsPerUnitAndOrientation_data();
    void presetsPerUnitAndOrientation();
    void unitSwitchKeepsPresetAndComesBack();
    void typingASideLeavesThePreset_data();
    void typingASideLeavesThePreset();
    void cancellingGivesMinusOne_data();
    void cancellingGivesMinusOne();
    void emptyNameDisablesCreate();
    void sizeBelowAPixelIsRefused_data();
    void sizeBelowAPixelIsRefused();
    void newSlideRaisesAGivenSize();
    void propertiesFoldingFollowsThePresses();
    void pagePropertiesUnchangedAcceptKeepsEverything_data();
    void pagePropertiesUnchangedAcceptKeepsEverything();
    void pagePropertiesShowsTheSizeInUnits();
    void pagePropertiesNamesThePaper_data();
    void pagePropertiesNamesThePaper();
    void pagePropertiesPresetGivesOne();

private:
    // Lives as long as the test object, so the work directory is in place for every test and is
    // released after the last one.
    PxTestWorkDir m_work;
};

void tst_PxPageSizeDialogs::initTestCase()
{
    // When this check fails in initTestCase(), Qt Test skips all the test functions, so no dialog
    // is built without a valid work directory.
    QVERIFY(m_work.isValid());
}

// Units are passed as numbers: 0 is pixels, 1 millimetres, 2 centimetres and 3 inches. The
// expected values show the rounding: whole numbers for pixels and two decimals for the other
// units.
void tst_PxPageSizeDialogs::conversions_data()
{
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<int>("fromUnit");
    QTest::addColumn<int>("fromDpi");
    QTest::addColumn<int>("toUnit");
    QTest::addColumn<int>("toDpi");
    QTest::addColumn<QSizeF>("expected");
    // 21 / 2.54 * 72 is 595.28 and 29.7 / 2.54 * 72 is 841.89, which round to 595 and 842.
    QTest::newRow("A4 cm to px") << QSizeF(21, 29.7) << 2 << 72 << 0 << 72 << QSizeF(595, 842);
    QTest::newRow("A4 cm to mm") << QSizeF(21, 29.7) << 2 << 72 << 1 << 72 << QSizeF(210, 297);
    QTest::newRow("A3 cm to px") << QSizeF(29.7, 43) << 2 << 72 << 0 << 72 << QSizeF(842, 1219);
    // 595 / 72 * 25.4 gives 209.90 and 842 / 72 * 25.4 gives 297.04. The next row feeds these
    // rounded values back and must land on the same pixels, so switching units does not make a
    // page drift.
    QTest::newRow("px to mm") << QSizeF(595, 842) << 0 << 72 << 1 << 72 << QSizeF(209.9, 297.04);
    QTest::newRow("mm to px") << QSizeF(209.9, 297.04) << 1 << 72 << 0 << 72 << QSizeF(595, 842);
    QTest::newRow("px to cm") << QSizeF(595, 842) << 0 << 72 << 2 << 72 << QSizeF(20.99, 29.7);
    QTest::newRow("px to in") << QSizeF(1024, 768) << 0 << 72 << 3 << 72 << QSizeF(14.22, 10.67);
    QTest::newRow("1024 px to mm") << QSizeF(1024, 768) << 0 << 72 << 1 << 72 << QSizeF(361.24, 270.93);
    QTest::newRow("Letter cm to px") << QSizeF(21.59, 27.94) << 2 << 72 << 0 << 72 << QSizeF(612, 792);
    QTest::newRow("Letter cm to mm") << QSizeF(21.59, 27.94) << 2 << 72 << 1 << 72 << QSizeF(215.9, 279.4);
    QTest::newRow("Letter cm to in") << QSizeF(21.59, 27.94) << 2 << 72 << 3 << 72 << QSizeF(8.5, 11);
    QTest::newRow("in to px at 96") << QSizeF(1, 2.5) << 3 << 96 << 0 << 96 << QSizeF(96, 240);
    // Halves go up and not to the nearest even number: 2.5 becomes 3, where rounding to even would
    // give 2.
    QTest::newRow("px halves go up") << QSizeF(0.5, 2.5) << 0 << 72 << 0 << 72 << QSizeF(1, 3);
    QTest::newRow("px below a half") << QSizeF(0.49, 2.49) << 0 << 72 << 0 << 72 << QSizeF(0, 2);
    // Leaving pixels uses the target dpi, and a target of 0 counts as 32: 100 / 32 is 3.125, kept
    // as 3.13. The source dpi of 10 plays no part, or the result would be 10.
    QTest::newRow("target dpi falls back to 32") << QSizeF(100, 100) << 0 << 10 << 3 << 0 << QSizeF(3.13, 3.13);
    // Going to pixels uses the source dpi, which has no such fallback: 210 / 25.4 * 0 is 0, even
    // though the target dpi is 72.
    QTest::newRow("source dpi 0 gives 0 px") << QSizeF(210, 297) << 1 << 0 << 0 << 72 << QSizeF(0, 0);
    // Unit 7 is outside the four known ones, so the value comes back unrounded, with its three
    // decimals intact.
    QTest::newRow("unknown unit passes through") << QSizeF(12.345, 6.789) << 7 << 72 << 7 << 72 << QSizeF(12.345, 6.789);
    QTest::newRow("negative stays negative") << QSizeF(-100, 50) << 0 << 72 << 0 << 72 << QSizeF(-100, 50);
}

void tst_PxPageSizeDialogs::conversions()
{
    QFETCH(QSizeF, size);
    QFETCH(int, fromUnit);
    QFETCH(int, fromDpi);
    QFETCH(int, toUnit);
    QFETCH(int, toDpi);
    QFETCH(QSizeF, expected);
    PxSelectPageSizeDlg dlg;
    const QSizeF got = dlg.getSize(size, ushort(fromUnit), ushort(fromDpi), ushort(toUnit), ushort(toDpi));
    // The tolerance is far below the two decimals kept, so a result that was left unrounded, such
    // as 209.903 for 209.9, fails. On failure the message prints the size actually returned.
    QVERIFY2(qAbs(got.width() - expected.width()) < 1e-9 && qAbs(got.height() - expected.height()) < 1e-9,
             qPrintable(QStringLiteral("%1 x %2").arg(got.width(), 0, 'g', 12).arg(got.height(), 0, 'g', 12)));
}

// Runs all 16 unit pairs, including a unit to itself, through both dialogs. The source and target
// dpi differ on purpose: if one dialog took the wrong one of the two, its numbers would part from
// the other's.
void tst_PxPageSizeDialogs::bothDialogsConvertAlike()
{
    PxSelectPageSizeDlg newSlide;
    PxPagePropertiesDlg properties;
    for (int from = 0; from < 4; ++from) {
        for (int to = 0; to < 4; ++to) {
            QCOMPARE(properties.getSize(QSizeF(123.456, 7.5), ushort(from), 72, ushort(to), 96),
                     newSlide.getSize(QSizeF(123.456, 7.5), ushort(from), 72, ushort(to), 96));
        }
    }
}

// Pins the state before the user touches anything: preset 1 is A4, held in portrait and shown in
// pixels. Other tests here build on these defaults, for instance when they expect 842 to remain as
// the height after the width is typed over.
void tst_PxPageSizeDialogs::newSlideOpensOnA4()
{
    PxSelectPageSizeDlg dlg;
    QCOMPARE(field(&dlg, "lineEdit"), QStringLiteral("Slide_1"));
    QCOMPARE(box(&dlg, "sizePageBox")->currentIndex(), 1);
    QCOMPARE(box(&dlg, "comboBox_2")->currentText(), QStringLiteral("Pixels"));
    QCOMPARE(box(&dlg, "comboBox_3")->currentText(), QStringLiteral("72"));
    QVERIFY(!box(&dlg, "comboBox_3")->isEnabled());
    QVERIFY(dlg.findChild<QRadioButton *>(QStringLiteral("radioButton_2"))->isChecked());
    QCOMPARE(field(&dlg, "lineEdit_2"), QStringLiteral("595"));
    QCOMPARE(field(&dlg, "lineEdit_3"), QStringLiteral("842"));
    QVERIFY(dlg.findChild<QPushButton *>(QStringLiteral("pushButton"))->isEnabled());
}

// The result column is the preset index for portrait but 0 for landscape, so a turned preset is
// reported as a custom size. The pixels column holds the size after the turn, whatever unit was
// shown.
void tst_PxPageSizeDialogs::presetsPerUnitAndOrientation_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<int>("preset");
    QTest::addColumn<bool>("landscape");
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("height");
    QTest::addColumn<int>("result");
    QTest::addColumn<QSizeF>("pixels");
    QTest::newRow("A4 px") << 0 << 1 << false << "595" << "842" << 1 << QSizeF(595, 842);
    QTest::newRow("A3 px") << 0 << 2 << false << "842" << "1219" << 2 << QSizeF(842, 1219);
    QTest::newRow("Letter px") << 0 << 3 << false << "612" << "792" << 3 << QSizeF(612, 792);
    QTest::newRow("Letter mm") << 1 << 3 << false << "215.9" << "279.4" << 3 << QSizeF(612, 792);
    QTest::newRow("Letter cm") << 2 << 3 << false << "21.59" << "27.94" << 3 << QSizeF(612, 792);
    QTest::newRow("Letter in") << 3 << 3 << false << "8.5" << "11" << 3 << QSizeF(612, 792);
    QTest::newRow("Legal mm") << 1 << 4 << false << "215.9" << "355.6" << 4 << QSizeF(612, 1008);
    QTest::newRow("Statement cm") << 2 << 5 << false << "13.97" << "21.59" << 5 << QSizeF(396, 612);
    QTest::newRow("A4 px landscape") << 0 << 1 << true << "842" << "595" << 0 << QSizeF(842, 595);
    // Executive is 7.25 x 10.5 inches, turned to 10.5 x 7.25. At 72 dpi that is 10.5 * 72 = 756 by
    // 7.25 * 72 = 522 pixels.
    QTest::newRow("Executive in landscape") << 3 << 6 << true << "10.5" << "7.25" << 0 << QSizeF(756, 522);
    QTest::newRow("Legal mm landscape") << 1 << 4 << true << "355.6" << "215.9" << 0 << QSizeF(1008, 612);
}

// Sets unit, preset and orientation in that order while the dialog runs, then accepts it. The size
// and name are read after exec() has returned, so the dialog must keep them once it is closed.
void tst_PxPageSizeDialogs::presetsPerUnitAndOrientation()
{
    QFETCH(int, unit);
    QFETCH(int, preset);
    QFETCH(bool, landscape);
    QFETCH(QString, width);
    QFETCH(QString, height);
    QFETCH(int, result);
    QFETCH(QSizeF, pixels);
    PxSelectPageSizeDlg dlg;
    PxModalDriver driver;
    QString shownWidth, shownHeight;
    driver.onDialog(QStringLiteral("PxSelectPageSizeDlg"), [&](QWidget *d) {
        box(d, "comboBox_2")->setCurrentIndex(unit);
        box(d, "sizePageBox")->setCurrentIndex(preset);
        if (landscape)
            d->findChild<QRadioButton *>(QStringLiteral("radioButton"))->click();
        // The texts are copied before the accepting click, so they are what the user sees and not
        // what closing may leave behind. They are compared after exec(), since a failed QCOMPARE
        // in the lambda would leave just the lambda.
        shownWidth = field(d, "lineEdit_2");
        shownHeight = field(d, "lineEdit_3");
        PxModalDriver::findButton(d, QStringLiteral("pushButton"))->click();
    });
    QCOMPARE(dlg.exec(), result);
    QVERIFY(!driver.timedOut());
    QCOMPARE(shownWidth, width);
    QCOMPARE(shownHeight, height);
    QCOMPARE(dlg.pageSizeInPx(), pixels);
    QCOMPARE(dlg.text(), QStringLiteral("Slide_1"));
}

// A unit switch rewrites both fields but must not count as an edit, so the A4 preset stays
// selected. Going back, 209.9 / 25.4 * 72 is 594.99, which rounds to 595 again.
void tst_PxPageSizeDialogs::unitSwitchKeepsPresetAndComesBack()
{
    PxSelectPageSizeDlg dlg;
    box(&dlg, "comboBox_2")->setCurrentIndex(1);
    QCOMPARE(field(&dlg, "lineEdit_2"), QStringLiteral("209.9"));
    QCOMPARE(field(&dlg, "lineEdit_3"), QStringLiteral("297.04"));
    QCOMPARE(box(&dlg, "sizePageBox")->currentIndex(), 1);
    box(&dlg, "comboBox_2")->setCurrentIndex(0);
    QCOMPARE(field(&dlg, "lineEdit_2"), QStringLiteral("595"));
    QCOMPARE(field(&dlg, "lineEdit_3"), QStringLiteral("842"));
}

void tst_PxPageSizeDialogs::typingASideLeavesThePreset_data()
{
    QTest::addColumn<QString>("side");
    QTest::newRow("width") << "lineEdit_2";
    QTest::newRow("height") << "lineEdit_3";
}

// Typing one side drops the preset to index 0, which is also what exec() then returns. The other
// side keeps its A4 value: a typed width gives 1000 x 842 and a typed height 595 x 1000.
void tst_PxPageSizeDialogs::typingASideLeavesThePreset()
{
    QFETCH(QString, side);
    PxSelectPageSizeDlg dlg;
    PxModalDriver driver;
    driver.onDialog(QStringLiteral("PxSelectPageSizeDlg"), [&](QWidget *d) {
        typeInto(d, side.toLatin1().constData(), QStringLiteral("1000"));
        PxModalDriver::findButton(d, QStringLiteral("pushButton"))->click();
    });
    QCOMPARE(dlg.exec(), 0);
    QCOMPARE(box(&dlg, "sizePageBox")->currentIndex(), 0);
    QCOMPARE(dlg.pageSizeInPx(), side == QLatin1String("lineEdit_2") ? QSizeF(1000, 842) : QSizeF(595, 1000));
}

void tst_PxPageSizeDialogs::cancellingGivesMinusOne_data()
{
    QTest::addColumn<QString>("button");
    QTest::newRow("cancel") << "pushButton_2";
    QTest::newRow("close") << "closeBtn";
    QTest::newRow("escape") << "";
}

// Cancelling has to give -1, because 0 is already taken: the dialog returns it when a custom size
// is accepted.
void tst_PxPageSizeDialogs::cancellingGivesMinusOne()
{
    QFETCH(QString, button);
    PxSelectPageSizeDlg dlg;
    PxModalDriver driver;
    driver.onDialog(QStringLiteral("PxSelectPageSizeDlg"), [&](QWidget *d) {
        if (button.isEmpty())
            QTest::keyClick(d, Qt::Key_Escape);
        else
            PxModalDriver::findButton(d, button)->click();
    });
    QCOMPARE(dlg.exec(), -1);
    // The name field starts out as Slide_1, so an empty text() after cancelling shows that the
    // name is handed out on acceptance and not read straight from the field.
    QVERIFY(dlg.text().isEmpty());
}

// The button has to follow the name both ways. clear() and setText() do not emit textEdited, so
// the dialog must react to changes made by code as well, and a name in Cyrillic counts like any
// other.
void tst_PxPageSizeDialogs::emptyNameDisablesCreate()
{
    PxSelectPageSizeDlg dlg;
    auto *create = dlg.findChild<QPushButton *>(QStringLiteral("pushButton"));
    dlg.findChild<QLineEdit *>(QStringLiteral("lineEdit"))->clear();
    QVERIFY(!create->isEnabled());
    dlg.findChild<QLineEdit *>(QStringLiteral("lineEdit"))->setText(QStringLiteral("Слайд"));
    QVERIFY(create->isEnabled());
}

// Letters, zero and negative numbers are refused, as is a width that rounds to no pixels.
void tst_PxPageSizeDialogs::sizeBelowAPixelIsRefused_data()
{
    QTest::addColumn<bool>("properties");
    QTest::addColumn<QString>("width");
    QTest::newRow("new slide, letters") << false << "abc";
    QTest::newRow("new slide, zero") << false << "0";
    QTest::newRow("new slide, negative") << false << "-20";
    // 0.4 is above zero but rounds to 0 pixels, so the check has to look at the rounded size and
    // not just at the sign of the typed number.
    QTest::newRow("new slide, below half a pixel") << false << "0.4";
    QTest::newRow("properties, letters") << true << "abc";
    QTest::newRow("properties, negative") << true << "-20";
}

// OK with such a size shows a message and keeps the dialog open.
void tst_PxPageSizeDialogs::sizeBelowAPixelIsRefused()
{
    QFETCH(bool, properties);
    QFETCH(QString, width);
    // Held by the common base class so that one test body can run either dialog; the pointer
    // deletes it even when a check below returns early.
    std::unique_ptr<PxAbstractDialog> dlg;
    if (properties) {
        auto *p = new PxPagePropertiesDlg;
        p->setPageSize(QSizeF(800, 600));
        dlg.reset(p);
    } else {
        dlg.reset(new PxSelectPageSizeDlg);
    }
    // metaObject() is virtual, so this is the name of the real class and not of the base, and the
    // driver can wait for whichever dialog was built.
    const QString className = QString::fromLatin1(dlg->metaObject()->className());
    const QString ok = properties ? QStringLiteral("okBtn") : QStringLiteral("pushButton");
    const QString cancel = properties ? QStringLiteral("cancelBtn") : QStringLiteral("pushButton_2");
    PxModalDriver driver;
    PxModalDriver messageDriver;
    bool stayedOpen = false;
    driver.onDialog(className, [&](QWidget *d) {
        typeInto(d, "lineEdit_2", width);
        // Has to be set up before the OK click, because the message appears while that click is
        // still being handled. A second driver is used since the first is still busy running this
        // lambda.
        messageDriver.clickButton(QStringLiteral("PxQuestionDlg"), QStringLiteral("pushButton"));
        PxModalDriver::findButton(d, ok)->click();
        // Read after the message is gone and before Cancel is clicked, the one moment that shows
        // whether OK left the dialog open. The Cancel click is then needed to let exec() return.
        stayedOpen = d->isVisible();
        PxModalDriver::findButton(d, cancel)->click();
    });
    const int result = dlg->exec();
    QVERIFY(messageDriver.handled());
    QVERIFY(!messageDriver.timedOut());
    QVERIFY(stayedOpen);
    // Cancel codes differ between the dialogs: 0 for properties and -1 for the new slide.
    QCOMPARE(result, properties ? 0 : -1);
}

// A size handed in by code is raised to 640 x 480 and not refused, and the fields and the returned
// size agree on it. The properties dialog has no such floor: its tests keep pages of 300 x 200 and
// even 1.2 x 1.7.
void tst_PxPageSizeDialogs::newSlideRaisesAGivenSize()
{
    PxSelectPageSizeDlg dlg;
    dlg.setPageSize(QSizeF(100, 100));
    QCOMPARE(field(&dlg, "lineEdit_2"), QStringLiteral("640"));
    QCOMPARE(field(&dlg, "lineEdit_3"), QStringLiteral("480"));
    QCOMPARE(dlg.pageSizeInPx(), QSizeF(640, 480));
}

// One press folds the block and the next unfolds it. The window must be shown first, since
// isVisible() is false for any child of a hidden window and the folded state would seem to hold by
// accident.
void tst_PxPageSizeDialogs::propertiesFoldingFollowsThePresses()
{
    PxSelectPageSizeDlg dlg;
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    auto *block = dlg.findChild<QFrame *>(QStringLiteral("dopFrame"));
    auto *prop = dlg.findChild<QToolButton *>(QStringLiteral("propBtn"));
    QVERIFY(block->isVisible());
    prop->click();
    QVERIFY(!block->isVisible());
    prop->click();
    QVERIFY(block->isVisible());
}

// The sizes include fractions and very small pages, where reading the value back from the rounded
// field would change it.
void tst_PxPageSizeDialogs::pagePropertiesUnchangedAcceptKeepsEverything_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<bool>("visited");
    QTest::addColumn<bool>("passed");
    QTest::addColumn<bool>("locked");
    QTest::addColumn<QString>("shownWidth");
    QTest::newRow("fraction of a pixel") << "Slide 1" << QSizeF(800.6, 600.4) << true << false << true << "801";
    QTest::newRow("small page") << "Урок" << QSizeF(300, 200) << false << true << false << "300";
    QTest::newRow("empty name") << "" << QSizeF(1024, 768) << false << false << false << "1024";
    QTest::newRow("all flags") << "幻灯片" << QSizeF(1.2, 1.7) << true << true << true << "1";
}

// Opening the properties and pressing OK must lose nothing. For 800.6 x 600.4 the field shows 801,
// yet pageSizeInPx() must still return 800.6 x 600.4, so the dialog has to keep the given size
// until the user edits it.
void tst_PxPageSizeDialogs::pagePropertiesUnchangedAcceptKeepsEverything()
{
    QFETCH(QString, name);
    QFETCH(QSizeF, size);
    QFETCH(bool, visited);
    QFETCH(bool, passed);
    QFETCH(bool, locked);
    QFETCH(QString, shownWidth);
    PxPagePropertiesDlg dlg;
    dlg.setSlideName(name);
    dlg.setPageSize(size);
    dlg.setVisit(visited);
    dlg.setPass(passed);
    dlg.setLock(locked);
    QCOMPARE(field(&dlg, "lineEdit_2"), shownWidth);
    QCOMPARE(box(&dlg, "sizePageBox")->currentIndex(), 0);
    PxModalDriver driver;
    driver.clickButton(QStringLiteral("PxPagePropertiesDlg"), QStringLiteral("okBtn"));
    QCOMPARE(dlg.exec(), 1);
    QCOMPARE(dlg.getSlideName(), name);
    QCOMPARE(dlg.pageSizeInPx(), size);
    QCOMPARE(dlg.isVisited(), visited);
    QCOMPARE(dlg.isPassed(), passed);
    QCOMPARE(dlg.isLocked(), locked);
}

// Follows one page through a unit switch and a turn. At 72 dpi, 1024 pixels are 361.24 mm and 768
// are 270.93 mm.
void tst_PxPageSizeDialogs::pagePropertiesShowsTheSizeInUnits()
{
    PxPagePropertiesDlg dlg;
    dlg.setPageSize(QSizeF(1024, 768));
    box(&dlg, "comboBox_2")->setCurrentIndex(1);
    QCOMPARE(field(&dlg, "lineEdit_2"), QStringLiteral("361.24"));
    QCOMPARE(field(&dlg, "lineEdit_3"), QStringLiteral("270.93"));
    // A unit switch alone edits nothing: the page keeps its size.
    QCOMPARE(dlg.pageSizeInPx(), QSizeF(1024, 768));
    // A page wider than tall is shown in landscape; portrait turns it.
    QVERIFY(dlg.findChild<QRadioButton *>(QStringLiteral("radioButton"))->isChecked());
    // Turning is a real edit, unlike the unit switch: the sides swap in the fields and in the
    // returned size. The preset stays at 0, because 768 x 1024 is none of the listed papers
    // either.
    dlg.findChild<QRadioButton *>(QStringLiteral("radioButton_2"))->click();
    QCOMPARE(field(&dlg, "lineEdit_2"), QStringLiteral("270.93"));
    QCOMPARE(box(&dlg, "sizePageBox")->currentIndex(), 0);
    QCOMPARE(dlg.pageSizeInPx(), QSizeF(768, 1024));
}

// Paper is recognised by its size in whole pixels, in either orientation, and anything else is
// shown as user settings.
void tst_PxPageSizeDialogs::pagePropertiesNamesThePaper_data()
{
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<QString>("paper");
    QTest::addColumn<bool>("landscape");
    QTest::addColumn<QString>("width");
    QTest::newRow("A4") << QSizeF(595, 842) << "A4 [21x29.7]" << false << "595";
    QTest::newRow("A4 landscape") << QSizeF(842, 595) << "A4 [21x29.7]" << true << "842";
    // 595.28 x 841.89 rounds to 595 x 842 and so counts as A4, while 596 x 842 further down is one
    // pixel off and does not.
    QTest::newRow("A4 to a fraction") << QSizeF(595.28, 841.89) << "A4 [21x29.7]" << false << "595";
    QTest::newRow("A3 landscape") << QSizeF(1219, 842) << "A3 [29.7x43]" << true << "1219";
    QTest::newRow("Letter") << QSizeF(612, 792) << "Letter [21.59x27.94]" << false << "612";
    QTest::newRow("Executive") << QSizeF(522, 756) << "Executive [18.41x26.67]" << false << "522";
    QTest::newRow("a pixel wider than A4") << QSizeF(596, 842) << "User settings" << false << "596";
    QTest::newRow("wide screen") << QSizeF(1024, 768) << "User settings" << true << "1024";
    // Equal sides count as portrait, so landscape needs a width strictly greater than the height.
    QTest::newRow("square") << QSizeF(600, 600) << "User settings" << false << "600";
}

// The dialog names the paper a page has, in its orientation, and rewrites nothing:
// OK gives back the size it was given.
void tst_PxPageSizeDialogs::pagePropertiesNamesThePaper()
{
    QFETCH(QSizeF, size);
    QFETCH(QString, paper);
    QFETCH(bool, landscape);
    QFETCH(QString, width);
    PxPagePropertiesDlg dlg;
    dlg.setPageSize(size);
    QCOMPARE(box(&dlg, "sizePageBox")->currentText(), paper);
    QCOMPARE(dlg.findChild<QRadioButton *>(QStringLiteral("radioButton"))->isChecked(), landscape);
    QCOMPARE(dlg.findChild<QRadioButton *>(QStringLiteral("radioButton_2"))->isChecked(), !landscape);
    QCOMPARE(field(&dlg, "lineEdit_2"), width);
    PxModalDriver driver;
    driver.clickButton(QStringLiteral("PxPagePropertiesDlg"), QStringLiteral("okBtn"));
    QCOMPARE(dlg.exec(), 1);
    // Recognising A4 must not snap the page to it: 595.28 x 841.89 has to come back with its
    // fractions.
    QCOMPARE(dlg.pageSizeInPx(), size);
}

// Starts from a landscape page, 1024 x 768, and picks A4. The result is 595 x 842, so choosing a
// preset here brings the paper's upright size and does not carry over the old orientation.
void tst_PxPageSizeDialogs::pagePropertiesPresetGivesOne()
{
    PxPagePropertiesDlg dlg;
    dlg.setPageSize(QSizeF(1024, 768));
    PxModalDriver driver;
    driver.onDialog(QStringLiteral("PxPagePropertiesDlg"), [](QWidget *d) {
        box(d, "sizePageBox")->setCurrentIndex(1);
        PxModalDriver::findButton(d, QStringLiteral("okBtn"))->click();
    });
    // This 1 is the code for OK, as in the tests that change nothing, and not the index of the
    // chosen preset.
    QCOMPARE(dlg.exec(), 1);
    QCOMPARE(dlg.pageSizeInPx(), QSizeF(595, 842));
}

// Creates the application object before the test object, which widgets need. The moc include below
// belongs here because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(tst_PxPageSizeDialogs)
#include "tst_pxpagesizedialogs.moc"
