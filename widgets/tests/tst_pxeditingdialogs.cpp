/*
 * Runs the item effects, font settings, font colour, table and formula dialogs as a user would and
 * checks what they hand back. Values go in through setters or through child widgets found by
 * object name, then PxModalDriver presses a button while exec() blocks, and the result code and
 * getters are compared. An accepted dialog gives 1, a cancelled or closed one 0. Test functions
 * with a matching _data function run once per row. The palette tests first write their own picture
 * into a work folder, since the palette widget is built from it.
 */
#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFontComboBox>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>
#include <QtTest>

#include "colorpalette.h"
#include "pxaddformuladlg.h"
#include "pxaddtabledlg.h"
#include "pxfontcolordlg.h"
#include "pxfontsettingsdlg.h"
#include "pxitemeffectsdlg.h"
#include "pxmodaldriver.h"
#include "pxtestworkdir.h"

namespace {

// findChild gives null when no spin box has this object name, and callers use the result
// unchecked, so the names here must match those in the dialogs.
QSpinBox *spin(QWidget *dialog, const char *name)
{
    return dialog->findChild<QSpinBox *>(QLatin1String(name));
}

QSlider *slider(QWidget *dialog, const char *name)
{
    return dialog->findChild<QSlider *>(QLatin1String(name));
}

// Enters a number by keyboard rather than by setValue, so the dialog sees the same edits as from a
// user.
void typeValue(QSpinBox *box, int value)
{
    // With the old text selected, the first digit replaces it; otherwise the digits would be
    // inserted into the existing number.
    box->selectAll();
    QTest::keyClicks(box, QString::number(value));
    // Enter makes the spin box interpret and commit the typed text.
    QTest::keyClick(box, Qt::Key_Enter);
}

// Runs the dialog and presses one of its buttons without touching anything else.
int pressAtOnce(PxAbstractDialog &dlg, const QString &button)
{
    // The driver is armed before exec(), because exec() does not return until something closes the
    // dialog. The class name comes from the meta object, so one helper serves every subclass.
    PxModalDriver driver;
    driver.clickButton(QString::fromLatin1(dlg.metaObject()->className()), button);
    const int result = dlg.exec();
    // A timeout is turned into -100, which differs from the 0 and 1 the callers expect, so a
    // dialog that never got its click fails the comparison.
    return driver.timedOut() ? -100 : result;
}

// One row of input for the effects round trip. The double members are read back as whole numbers,
// so rows hold whole values there, except for opacity, where floating point error is part of the
// test.
struct EffectValues
{
    int effect, posX, posY, width, height;
    double rotation, opacity, offsetX, offsetY, radius, blur;
    QColor colour;
};

} // namespace
// Needed to store the struct in a test data column. The macro specialises a Qt template, so it has
// to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(EffectValues)

class tst_PxEditingDialogs : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void effectsSurviveAnUnchangedAccept_data();
    void effectsSurviveAnUnchangedAccept();
    void effectsSlidersFollowSpins();
    void colourPresetThenTypedValueKeepsIt();
    void defaultSettingsZeroTheEffects();
    void effectBoxTurnsThePage();
    void fontDefaultsAndChoice();
    void colourGivenIsColourReturned_data();
    void colourGivenIsColourReturned();
    void colourChannelsStayInStep();
    void shippedPaletteIsAChartWithTransparentCorners();
    void paletteStaysInsideItsPicture();
    void palettePickThroughTheWindow();
    void tableCounts_data();
    void tableCounts();
    void tableRangesClamp();
    void formulaIsPlainTextBothWays_data();
    void formulaIsPlainTextBothWays();
    void formulaOtherTabsAreDisabled();

private:
    PxTestWorkDir m_work;
};

void tst_PxEditingDialogs::initTestCase()
{
    // A failure in initTestCase() stops the remaining test functions from running.
    QVERIFY(m_work.isValid());
}

void tst_PxEditingDialogs::effectsSurviveAnUnchangedAccept_data()
{
    QTest::addColumn<EffectValues>("v");
    QTest::newRow("shadow, negative position and offsets")
        << EffectValues{0, -250, -3, 120, 80, 45, 100, -5, -7, 12, 0, QColor(10, 20, 30)};
    // In binary floating point 0.29 * 100 comes out slightly below 29, so a dialog that truncated
    // would show 28. The 0.57 row does the same just below 57.
    QTest::newRow("large sizes, 359 degrees, opacity 0.29")
        << EffectValues{0, 15000, 20000, 12000, 10001, 359, 0.29 * 100, 3, 4, 0, 0, QColor(255, 0, 128)};
    QTest::newRow("blur, negative rotation, opacity 0.57")
        << EffectValues{1, 0, 0, 1, 1, -90, 0.57 * 100, 0, 0, 0, 9, QColor(0, 0, 0)};
}

// Fills every setter, accepts without touching a control, and expects each value back. It catches
// ranges that clamp, such as a position of -250 or a width of 12000, and rounding on the way in or
// out.
void tst_PxEditingDialogs::effectsSurviveAnUnchangedAccept()
{
    QFETCH(EffectValues, v);
    PxItemEffectsDlg dlg;
    dlg.setCurrentEffect(v.effect);
    dlg.setShadowEffRad(v.radius);
    dlg.setShadowOffsetX(v.offsetX);
    dlg.setShadowOffsetY(v.offsetY);
    dlg.setShadowColor(v.colour);
    dlg.setBlurEffVal(v.blur);
    dlg.setWidthVal(v.width);
    dlg.setHeightVal(v.height);
    dlg.setPosXVal(v.posX);
    dlg.setPosYVal(v.posY);
    dlg.setRotationVal(v.rotation);
    dlg.setOpacityVal(v.opacity);
    QCOMPARE(pressAtOnce(dlg, QStringLiteral("okBtn")), 1);
    QCOMPARE(dlg.result(), 1);
    QCOMPARE(dlg.currentEffect(), v.effect);
    QCOMPARE(dlg.itemPosX(), v.posX);
    QCOMPARE(dlg.itemPosY(), v.posY);
    QCOMPARE(dlg.itemWidth(), v.width);
    QCOMPARE(dlg.itemHeight(), v.height);
    QCOMPARE(dlg.itemRotation(), int(v.rotation));
    // Opacity is the one value expected to be rounded: 28.999... must read back as 29, giving 0.29
    // on both sides. The other doubles are compared after a plain int conversion, which loses
    // nothing for whole numbers.
    QCOMPARE(dlg.itemOpacity() / 100.0, qRound(v.opacity) / 100.0);
    QCOMPARE(dlg.itemOffsetX(), int(v.offsetX));
    QCOMPARE(dlg.itemOffsetY(), int(v.offsetY));
    QCOMPARE(dlg.shadowRadius(), int(v.radius));
    QCOMPARE(dlg.itemBlur(), int(v.blur));
    QCOMPARE(dlg.shadowColor(), v.colour);
    // No z value was set above, so the getter must report 0.
    QCOMPARE(dlg.itemZIndex(), 0);
}

// Covers both directions of the link: a setter or spin box must move the slider, and a slider must
// change what the getter returns. The dialog is never shown, so the links may not depend on
// visibility.
void tst_PxEditingDialogs::effectsSlidersFollowSpins()
{
    PxItemEffectsDlg dlg;
    dlg.setOpacityVal(40);
    QCOMPARE(slider(&dlg, "opacitySlider")->value(), 40);
    slider(&dlg, "offsetXSlider")->setValue(-60);
    QCOMPARE(dlg.itemOffsetX(), -60);
    spin(&dlg, "blurRadSpin")->setValue(33);
    QCOMPARE(slider(&dlg, "blurRadSlider")->value(), 33);
    slider(&dlg, "blurSlider")->setValue(7);
    QCOMPARE(dlg.itemBlur(), 7);
}

void tst_PxEditingDialogs::colourPresetThenTypedValueKeepsIt()
{
    PxItemEffectsDlg dlg;
    dlg.show();
    // Key events are sent below, so the window has to be up first.
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    auto *presets = dlg.findChild<QComboBox *>(QStringLiteral("colorBox"));
    presets->setCurrentIndex(7); // Purple
    QCOMPARE(dlg.shadowColor(), QColor(255, 0, 255));
    QCOMPARE(presets->currentIndex(), 7);
    // Typing one channel turns the preset box back to entry 0. That index change must not load a
    // colour of its own: from (255, 0, 255) only red may change, giving (100, 0, 255).
    typeValue(spin(&dlg, "rSpin"), 100);
    QCOMPARE(presets->currentIndex(), 0);
    QCOMPARE(dlg.shadowColor(), QColor(100, 0, 255));
    // The box is already at entry 0 here, so this covers a second edit that causes no index
    // change.
    typeValue(spin(&dlg, "gSpin"), 50);
    QCOMPARE(dlg.shadowColor(), QColor(100, 50, 255));
    // Choosing a preset again replaces all three channels, including the typed ones.
    presets->setCurrentIndex(5); // Yellow
    QCOMPARE(dlg.shadowColor(), QColor(255, 255, 0));
}

// Each value starts away from its default, so one that the button fails to reset is noticed.
void tst_PxEditingDialogs::defaultSettingsZeroTheEffects()
{
    PxItemEffectsDlg dlg;
    dlg.setShadowOffsetX(5);
    dlg.setShadowOffsetY(-6);
    dlg.setShadowEffRad(7);
    dlg.setBlurEffVal(8);
    dlg.setShadowColor(QColor(1, 2, 3));
    dlg.setOpacityVal(50);
    dlg.setPosXVal(11);
    dlg.setRotationVal(30);
    PxModalDriver::findButton(&dlg, QStringLiteral("defaultBtn"))->click();
    QCOMPARE(QList<int>({dlg.itemOffsetX(), dlg.itemOffsetY(), dlg.shadowRadius(), dlg.itemBlur()}),
             QList<int>({0, 0, 0, 0}));
    QCOMPARE(dlg.shadowColor(), QColor(0, 0, 0));
    QCOMPARE(slider(&dlg, "offsetYSlider")->value(), 0);
    // The button resets only shadow and blur settings; opacity, position and rotation keep 50, 11
    // and 30.
    QCOMPARE(QList<int>({dlg.itemOpacity(), dlg.itemPosX(), dlg.itemRotation()}), QList<int>({50, 11, 30}));
}

// The effect number doubles as the page index of the stacked widget, so the order of the pages
// must match the order of the effects.
void tst_PxEditingDialogs::effectBoxTurnsThePage()
{
    PxItemEffectsDlg dlg;
    auto *pages = dlg.findChild<QStackedWidget *>(QStringLiteral("stackedWidget"));
    dlg.setCurrentEffect(1);
    QCOMPARE(pages->currentIndex(), 1);
    dlg.setCurrentEffect(0);
    QCOMPARE(pages->currentIndex(), 0);
}

void tst_PxEditingDialogs::fontDefaultsAndChoice()
{
    PxFontSettingsDlg dlg;
    auto *families = dlg.findChild<QFontComboBox *>(QStringLiteral("fontComboBox"));
    auto *sizes = dlg.findChild<QComboBox *>(QStringLiteral("sizeBox"));
    // fontSize and font must already agree with the combo boxes before the dialog runs, so
    // accepting without a choice gives usable values.
    QCOMPARE(dlg.fontSize, 8);
    QCOMPARE(sizes->currentText(), QStringLiteral("8"));
    QCOMPARE(sizes->count(), 18);
    QCOMPARE(dlg.font.family(), families->currentText());
    PxModalDriver driver;
    // The callback runs inside exec(). The captured pointer stays valid because the dialog
    // outlives that call.
    driver.onDialog(QStringLiteral("PxFontSettingsDlg"), [sizes](QWidget *d) {
        sizes->setCurrentIndex(sizes->findText(QStringLiteral("72")));
        PxModalDriver::findButton(d, QStringLiteral("okBtn"))->click();
    });
    QCOMPARE(dlg.exec(), 1);
    QCOMPARE(dlg.fontSize, 72);
}

void tst_PxEditingDialogs::colourGivenIsColourReturned_data()
{
    QTest::addColumn<QColor>("given");
    QTest::newRow("opaque") << QColor(12, 34, 56);
    // Alpha has to survive as well: 128 must come back although the checks look only at colour
    // channel controls.
    QTest::newRow("half transparent") << QColor(200, 100, 0, 128);
    QTest::newRow("white") << QColor(Qt::white);
}

void tst_PxEditingDialogs::colourGivenIsColourReturned()
{
    QFETCH(QColor, given);
    PxFontColorDlg dlg;
    // A new dialog starts with opaque black.
    QCOMPARE(dlg.color, QColor(0, 0, 0, 255));
    dlg.setCurrentColor(given);
    // One spin box and one slider are sampled, so setCurrentColor() has to update both kinds of
    // control.
    QCOMPARE(spin(&dlg, "rSpin")->value(), given.red());
    QCOMPARE(slider(&dlg, "bSlider")->value(), given.blue());
    QCOMPARE(pressAtOnce(dlg, QStringLiteral("okBtn")), 1);
    QCOMPARE(dlg.color, given);
    QCOMPARE(dlg.color.alpha(), given.alpha());
}

// A change on either control must reach its partner and the public color member at once, before
// the dialog is run or accepted.
void tst_PxEditingDialogs::colourChannelsStayInStep()
{
    PxFontColorDlg dlg;
    slider(&dlg, "rSlider")->setValue(200);
    QCOMPARE(spin(&dlg, "rSpin")->value(), 200);
    QCOMPARE(dlg.color, QColor(200, 0, 0, 255));
    spin(&dlg, "bSpin")->setValue(255);
    QCOMPARE(slider(&dlg, "bSlider")->value(), 255);
    QCOMPARE(dlg.color, QColor(200, 0, 255, 255));
    PxModalDriver driver;
    driver.clickButton(QStringLiteral("PxFontColorDlg"), QStringLiteral("cancelBtn"));
    QCOMPARE(dlg.exec(), 0);
}

// A test chart: the left half pure green, the right half transparent.
static bool writeTestPalette(const QString &path)
{
    QImage image(200, 160, QImage::Format_ARGB32);
    // A new QImage holds uninitialised pixels, so the right half is transparent only because of
    // this fill.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.fillRect(QRect(0, 0, 100, 160), QColor(0, 255, 0));
    painter.end();
    // QImage::save() does not create folders, so the parent path is made first; if that fails,
    // nothing is saved and the caller's QVERIFY stops the test.
    return QDir().mkpath(QFileInfo(path).path()) && image.save(path);
}

void tst_PxEditingDialogs::shippedPaletteIsAChartWithTransparentCorners()
{
    const QImage chart(PxTestWorkDir::resourcesDir() + QStringLiteral("/skins/palette1.png"));
    // The test chart above uses this same size, so coordinates mean the same in both pictures.
    QCOMPARE(chart.size(), QSize(200, 160));
    QVERIFY(chart.hasAlphaChannel());
    QCOMPARE(chart.pixelColor(0, 0).alpha(), 0);
    QCOMPARE(chart.pixelColor(199, 159).alpha(), 0);
    QCOMPARE(chart.pixelColor(100, 80).alpha(), 255);
    // Two points five rows apart in one column must match, and red must equal blue, which holds
    // for a grey.
    QCOMPARE(chart.pixelColor(100, 155), chart.pixelColor(100, 150)); // the grey ramp
    QCOMPARE(chart.pixelColor(100, 155).red(), chart.pixelColor(100, 155).blue());
}

void tst_PxEditingDialogs::paletteStaysInsideItsPicture()
{
    PxTestWorkDir work(false);
    // The picture must be on disk before the palette is constructed, because its size and mask are
    // checked straight afterwards.
    QVERIFY(writeTestPalette(work.filePath(QStringLiteral("skins/palette1.png"))));
    QWidget host;
    ColorPalette palette(&host);
    QCOMPARE(palette.size(), QSize(200, 160));
    // x = 50 lies in the green half and x = 150 in the transparent half, so the mask must contain
    // only the first point.
    QVERIFY(palette.mask().contains(QPoint(50, 80)));
    QVERIFY(!palette.mask().contains(QPoint(150, 80)));
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    // Halving the widget moves the test points from (50, 80) and (150, 80) to (25, 40) and (75,
    // 40). The host is shown first because Qt holds back resize events for hidden widgets.
    palette.resize(100, 80); // the dialog scales it: the mask follows
    QVERIFY(palette.mask().contains(QPoint(25, 40)));
    QVERIFY(!palette.mask().contains(QPoint(75, 40)));
}

void tst_PxEditingDialogs::palettePickThroughTheWindow()
{
    PxTestWorkDir work(false);
    QVERIFY(writeTestPalette(work.filePath(QStringLiteral("skins/palette1.png"))));
    PxFontColorDlg dlg;
    PxModalDriver driver;
    // Colours are stored here and compared after exec(), because a failing QCOMPARE inside the
    // callback would leave only the callback and the dialog would stay open.
    QColor afterGreen, afterTransparent;
    driver.onDialog(QStringLiteral("PxFontColorDlg"), [&](QWidget *d) {
        auto *palette = d->findChild<ColorPalette *>();
        // Clicks go to the native window, not to the palette, so Qt itself decides which widget is
        // hit and the mask takes part. The window handle exists because the dialog is already
        // showing.
        QWindow *window = d->windowHandle();
        // Positions are fractions of the current width, so they stay in the right half if the
        // layout scales the palette. At width 200 this gives x = 50, and the later point gives x =
        // 150.
        const QPoint green = palette->mapTo(d, QPoint(palette->width() / 4, palette->height() / 2));
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, green);
        afterGreen = static_cast<PxFontColorDlg *>(d)->color;
        // Sets a known colour other than green, so the next click can be seen to change nothing.
        spin(d, "rSpin")->setValue(1);
        spin(d, "gSpin")->setValue(2);
        spin(d, "bSpin")->setValue(3);
        const QPoint clear = palette->mapTo(d, QPoint(palette->width() * 3 / 4, palette->height() / 2));
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, clear);
        afterTransparent = static_cast<PxFontColorDlg *>(d)->color;
        PxModalDriver::findButton(d, QStringLiteral("okBtn"))->click();
    });
    QCOMPARE(dlg.exec(), 1);
    QVERIFY(driver.handled());
    QCOMPARE(afterGreen, QColor(0, 255, 0, 255));
    QCOMPARE(slider(&dlg, "gSlider")->value(), 3 - 1); // sliders followed the last values
    QCOMPARE(afterTransparent, QColor(1, 2, 3, 255));
}

void tst_PxEditingDialogs::tableCounts_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("columns");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("result");
    // -1 means the spin box is left alone, so the defaults of 2 rows and 3 columns are expected.
    QTest::newRow("untouched") << -1 << -1 << "pushButton_2" << 1;
    QTest::newRow("typed") << 5 << 7 << "pushButton_2" << 1;
    QTest::newRow("typed then cancelled") << 4 << 9 << "pushButton" << 0;
    QTest::newRow("closed") << 6 << 6 << "closeBtn" << 0;
}

void tst_PxEditingDialogs::tableCounts()
{
    QFETCH(int, rows);
    QFETCH(int, columns);
    QFETCH(QString, button);
    QFETCH(int, result);
    PxAddTableDlg dlg;
    PxModalDriver driver;
    driver.onDialog(QStringLiteral("PxAddTableDlg"), [&](QWidget *d) {
        if (rows > 0)
            typeValue(spin(d, "rowSpinBox"), rows);
        if (columns > 0)
            typeValue(spin(d, "colSpinBox"), columns);
        PxModalDriver::findButton(d, button)->click();
    });
    QCOMPARE(dlg.exec(), result);
    // Typed counts are readable even after cancel or close, so a caller has to check the exec()
    // result before using them.
    QCOMPARE(dlg.rowsCount(), rows > 0 ? rows : 2);
    QCOMPARE(dlg.columnsCount(), columns > 0 ? columns : 3);
}

// The spin boxes clamp out-of-range values instead of refusing them: 0 rows becomes 1 and 150
// columns becomes 99.
void tst_PxEditingDialogs::tableRangesClamp()
{
    PxAddTableDlg dlg;
    spin(&dlg, "rowSpinBox")->setValue(0);
    spin(&dlg, "colSpinBox")->setValue(150);
    QCOMPARE(dlg.rowsCount(), 1);
    QCOMPARE(dlg.columnsCount(), 99);
}

// The rows hold text that a rich text editor would interpret or reformat. The &amp; must stay five
// characters, and the last row also checks a non-ASCII letter, indentation and the final newline.
void tst_PxEditingDialogs::formulaIsPlainTextBothWays_data()
{
    QTest::addColumn<QString>("formula");
    QTest::newRow("empty") << "";
    QTest::newRow("math element") << "<math><mi>x</mi><mo>=</mo><mn>2</mn></math>";
    QTest::newRow("looks like html") << "<b>bold</b> &amp; <i>x</i>";
    QTest::newRow("html document") << "<html><body><p>a &lt; b</p></body></html>";
    QTest::newRow("several lines") << "<math>\n  <mi>α</mi>\n</math>\n";
}

void tst_PxEditingDialogs::formulaIsPlainTextBothWays()
{
    QFETCH(QString, formula);
    PxAddFormulaDlg dlg;
    QVERIFY(dlg.getFormula().isEmpty());
    dlg.setFormula(formula);
    // Checked before the run as well as after it, so a failure shows whether the text was altered
    // going in or coming out.
    QCOMPARE(dlg.findChild<QTextEdit *>(QStringLiteral("formulaEdit"))->toPlainText(), formula);
    QCOMPARE(pressAtOnce(dlg, QStringLiteral("okBtn")), 1);
    QCOMPARE(dlg.getFormula(), formula);
}

void tst_PxEditingDialogs::formulaOtherTabsAreDisabled()
{
    PxAddFormulaDlg dlg;
    auto *tabs = dlg.findChild<QTabWidget *>(QStringLiteral("tabWidget"));
    QCOMPARE(tabs->count(), 3);
    QVERIFY(tabs->isTabEnabled(0));
    QVERIFY(!tabs->isTabEnabled(1));
    QVERIFY(!tabs->isTabEnabled(2));
    dlg.setFormula(QStringLiteral("<math/>"));
    QCOMPARE(pressAtOnce(dlg, QStringLiteral("cancelBtn")), 0);
    // Cancelling does not clear the text that was set; only the result 0 tells the caller to
    // ignore it.
    QCOMPARE(dlg.getFormula(), QStringLiteral("<math/>"));
}

// Supplies main() with an application object. The moc file is included below because the Q_OBJECT
// class is defined in this source file.
QTEST_MAIN(tst_PxEditingDialogs)
#include "tst_pxeditingdialogs.moc"
