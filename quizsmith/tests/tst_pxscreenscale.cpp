/*
 * Checks how a user interface is fitted to the screen. The first tests cover the arithmetic:
 * factors from screen size and DPI, a scaled and centred window, and style sheet text. The last
 * two build small widget trees, run rescaleChildren over them and read back sizes, sheets and
 * fonts.
 */
#include <QComboBox>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QtTest>

#include "pxscreenscale.h"

class tst_PxScreenScale : public QObject
{
    Q_OBJECT
private slots:
    void resolutionCoefficient_data();
    void resolutionCoefficient();
    void dpiCoefficient_data();
    void dpiCoefficient();
    void centredWindow();
    void styleSheets();
    void sizesAndUnboundedMaximum();
    void fontsScaledOnceWhateverTheDepth();
};

void tst_PxScreenScale::resolutionCoefficient_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<double>("expected");
    // Each expected value is the smaller of width / 1366 and height / 768, times 0.85, or times
    // 1.15 where that ratio is below 1. For 2560x800 the ratios are about 1.87 and 1.04, so the
    // height decides.
    QTest::newRow("reference 1366x768") << QSize(1366, 768) << 0.85;
    QTest::newRow("full hd") << QSize(1920, 1080) << 1920.0 / 1366 * 0.85;
    QTest::newRow("1280x1024 narrower") << QSize(1280, 1024) << 1280.0 / 1366 * 1.15;
    QTest::newRow("1024x768 small") << QSize(1024, 768) << 1024.0 / 1366 * 1.15;
    QTest::newRow("height limits 2560x800") << QSize(2560, 800) << 800.0 / 768 * 0.85;
    QTest::newRow("4k width limits") << QSize(3840, 2160) << 3840.0 / 1366 * 0.85;
    QTest::newRow("800x600 offscreen") << QSize(800, 600) << 800.0 / 1366 * 1.15;
}

void tst_PxScreenScale::resolutionCoefficient()
{
    QFETCH(QSize, screen);
    QFETCH(double, expected);
    QVERIFY(qFuzzyCompare(PxScreenScale::resolutionCoefficientFor(screen), expected));
}

void tst_PxScreenScale::dpiCoefficient_data()
{
    QTest::addColumn<double>("dpi");
    QTest::addColumn<double>("expected");
    // The factor is the DPI divided by 96.
    QTest::newRow("96") << 96.0 << 1.0;
    QTest::newRow("120") << 120.0 << 1.25;
    QTest::newRow("144") << 144.0 << 1.5;
    QTest::newRow("72") << 72.0 << 0.75;
}

void tst_PxScreenScale::dpiCoefficient()
{
    QFETCH(double, dpi);
    QFETCH(double, expected);
    QCOMPARE(PxScreenScale::dpiCoefficientFor(dpi), expected);
}

void tst_PxScreenScale::centredWindow()
{
    const double k = PxScreenScale::resolutionCoefficientFor(QSize(1920, 1080));
    const QSize window = PxScreenScale::scaled(QSize(800, 600), k);
    // Fractions are cut off, not rounded: k is about 1.1947, giving 955.78 by 716.84.
    QCOMPARE(window, QSize(955, 716));
    // QRect::center() works from the inclusive right and bottom edges, so the screen centre is
    // 959, 539 and that of the 955x716 window is 477, 357, not 358.
    QCOMPARE(PxScreenScale::centredOn(QRect(0, 0, 1920, 1080), window), QPoint(959 - 477, 539 - 357));
}

void tst_PxScreenScale::styleSheets()
{
    QCOMPARE(PxScreenScale::spinBoxSheet(0.85),
             QStringLiteral("QSpinBox::down-button {width:20.4;height:12.75;} "
                            "QSpinBox::up-button {width:20.4;height:12.75;}"));
    QCOMPARE(PxScreenScale::comboBoxSheet(0.85), QStringLiteral("QComboBox::drop-down {width:24.65;height:24.65;}"));
    QCOMPARE(PxScreenScale::sliderSheet(0.85), QStringLiteral("QSlider {width:12.75;}"));
    const double fullHd = PxScreenScale::resolutionCoefficientFor(QSize(1920, 1080));
    // Numbers are written with six significant digits: 24 * 1.194729 becomes 28.6735.
    QVERIFY(PxScreenScale::spinBoxSheet(fullHd).startsWith(
                QStringLiteral("QSpinBox::down-button {width:28.6735;height:17.9209;}")));
}

void tst_PxScreenScale::sizesAndUnboundedMaximum()
{
    QWidget parent;
    auto *bounded = new QWidget(&parent);
    bounded->setMinimumSize(100, 40);
    bounded->setMaximumSize(200, 80);
    auto *halfBounded = new QWidget(&parent);
    halfBounded->setMinimumSize(100, 40);
    halfBounded->setMaximumSize(300, QWIDGETSIZE_MAX);
    auto *spin = new QSpinBox(&parent);
    // The first factor, 0.5, applies to the size limits, while the spin box sheet is built from
    // the last one, 0.85.
    PxScreenScale::rescaleChildren(&parent, 0.5, 1.0, 0.85);
    QCOMPARE(bounded->minimumSize(), QSize(50, 20));
    QCOMPARE(bounded->maximumSize(), QSize(100, 40));
    QCOMPARE(halfBounded->minimumSize(), QSize(50, 20));
    // One unbounded dimension keeps the whole maximum as it was, even the width of 300; halving
    // QWIDGETSIZE_MAX would turn "no limit" into a real one.
    QCOMPARE(halfBounded->maximumSize(), QSize(300, QWIDGETSIZE_MAX));
    QCOMPARE(spin->styleSheet(), PxScreenScale::spinBoxSheet(0.85));
}

// A font the form sets on a widget is scaled once; children that inherit it
// get the scaled size, not a second scaling per level of nesting.
void tst_PxScreenScale::fontsScaledOnceWhateverTheDepth()
{
    QWidget top;
    QFont font = top.font();
    font.setPointSizeF(10);
    top.setFont(font);
    auto *middle = new QWidget(&top);
    auto *deep = new QLabel(middle);
    auto *own = new QLabel(middle);
    QFont bold = own->font();
    bold.setPointSizeF(12);
    bold.setBold(true);
    // An explicit size makes this font the label's own, so it is scaled from 12 and not replaced
    // by the inherited size.
    own->setFont(bold);
    PxScreenScale::rescaleChildren(&top, 0.85, 1.0, 0.85);
    // The widget passed in is scaled too, and middle and deep inherit its 8.5. Scaling again at
    // each level would leave middle at 7.225.
    QCOMPARE(top.font().pointSizeF(), 8.5);
    QCOMPARE(middle->font().pointSizeF(), 8.5);
    QCOMPARE(deep->font().pointSizeF(), 8.5);
    QCOMPARE(own->font().pointSizeF(), 12 * 0.85);
    QVERIFY(own->font().bold());
}

QTEST_MAIN(tst_PxScreenScale)
#include "tst_pxscreenscale.moc"
