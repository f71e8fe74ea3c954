/*
 * Checks how a dialog and its widgets are fitted to a screen through two calls: toScaling, which
 * works on a widget and what lies below it, and toReconstruct, which resizes the dialog and its
 * child widgets and centres the dialog on the screen. The factor k multiplies widget sizes and
 * fonts, while the dpi factor divides fonts and layout values. The expected numbers are worked out
 * by hand, and the scaling cases build a fresh dialog, so no state passes between them. The last
 * test starts this program a second time under a virtual X server, to measure a complete dialog on
 * a 1366x768 screen.
 */
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontComboBox>
#include <QGuiApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QSpinBox>
#include <QStandardPaths>
#include <QtTest>

#include "pxabstractdialog.h"
#include "pxquestiondlg.h"

// Adds nothing to the base dialog but a public default constructor, so the tests see the shared
// scaling code without a form's own widgets, layout or fonts.
class ScalingProbe : public PxAbstractDialog
{
    Q_OBJECT
public:
    ScalingProbe() = default;
};

// QtTest runs a slot named with the suffix _data before the slot of the same name, then calls that
// slot once per row. Renaming one of a pair without the other leaves QFETCH with no data.
class tst_PxWidgetScaling : public QObject
{
    Q_OBJECT
private slots:
    void sizes_data();
    void sizes();
    void layoutMarginsAndSpacing_data();
    void layoutMarginsAndSpacing();
    void unsetSpacingSurvivesHighDpi_data();
    void unsetSpacingSurvivesHighDpi();
    void nestedLayoutsKeepTheirValues();
    void ownPointSizeScaledOnce_data();
    void ownPointSizeScaledOnce();
    void inheritedFontScaledOnce();
    void fontCarriesFamilyAndStyleOnly();
    void pixelFontTakesParentSize();
    void repeatedCallScalesAgain();
    void styleSheets_data();
    void styleSheets();
    void reconstructDialog_data();
    void reconstructDialog();
    void reconstructLeavesDialogLayoutAndFont();
    void referenceScreenUnderXvfb();
};

// Products are truncated to whole pixels, not rounded: 320 * 1.0776 = 344.832 gives 344, and 110 *
// 1.0776 = 118.536 gives 118.
void tst_PxWidgetScaling::sizes_data()
{
    QTest::addColumn<QSize>("minimum");
    QTest::addColumn<QSize>("maximum");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<double>("k");
    QTest::addColumn<QSize>("expectedMinimum");
    QTest::addColumn<QSize>("expectedMaximum");
    QTest::addColumn<QSize>("expectedSize");
    const int unbounded = QWIDGETSIZE_MAX;
    QTest::newRow("fixed frame at 0.85") << QSize(320, 40) << QSize(320, 40) << QSize(320, 40) << 0.85
                                         << QSize(272, 34) << QSize(272, 34) << QSize(272, 34);
    QTest::newRow("fixed frame at 1.0776") << QSize(320, 40) << QSize(320, 40) << QSize(320, 40) << 1.0776
                                           << QSize(344, 43) << QSize(344, 43) << QSize(344, 43);
    // One unbounded direction is enough to keep the maximum as it was in both: the height limit
    // stays 40 here although 40 * 0.85 = 34, while the minimum and the size still shrink.
    QTest::newRow("unbounded width keeps maximum")
        << QSize(100, 40) << QSize(unbounded, 40) << QSize(200, 40) << 0.85
        << QSize(85, 34) << QSize(unbounded, 40) << QSize(170, 34);
    QTest::newRow("unbounded height keeps maximum")
        << QSize(50, 20) << QSize(120, unbounded) << QSize(100, 50) << 0.85
        << QSize(42, 17) << QSize(120, unbounded) << QSize(85, 42);
    QTest::newRow("button range truncates") << QSize(100, 30) << QSize(120, 35) << QSize(110, 33) << 1.0776
                                            << QSize(107, 32) << QSize(129, 37) << QSize(118, 35);
    // The limits have to change before the size does. Resizing to 20 while the old maximum of 10
    // still held would be clamped to 10.
    QTest::newRow("minimum grows past old maximum") << QSize(10, 10) << QSize(10, 10) << QSize(10, 10) << 2.0
                                                    << QSize(20, 20) << QSize(20, 20) << QSize(20, 20);
}

void tst_PxWidgetScaling::sizes()
{
    QFETCH(QSize, minimum);
    QFETCH(QSize, maximum);
    QFETCH(QSize, size);
    QFETCH(double, k);
    QFETCH(QSize, expectedMinimum);
    QFETCH(QSize, expectedMaximum);
    QFETCH(QSize, expectedSize);
    ScalingProbe dlg;
    // The dialog is declared first so that this child on the stack is destroyed before it and
    // detaches itself. In the opposite order the dialog would delete an object it did not
    // allocate.
    QWidget w(&dlg);
    w.setMinimumSize(minimum);
    w.setMaximumSize(maximum);
    // The position is away from the origin so that the reset to 0, 0 checked below can be told
    // apart from a position that was never touched.
    w.setGeometry(7, 9, size.width(), size.height());
    dlg.toScaling(&w, k, 1.0);
    QCOMPARE(w.minimumSize(), expectedMinimum);
    QCOMPARE(w.maximumSize(), expectedMaximum);
    QCOMPARE(w.geometry(), QRect(QPoint(0, 0), expectedSize));
}

// Layout values are divided by dpi and truncated: 9 / 1.25 = 7.2 gives 7 and 6 / 1.25 = 4.8 gives
// 4. A factor below 1 enlarges them, as in 9 / 0.75 = 12.
void tst_PxWidgetScaling::layoutMarginsAndSpacing_data()
{
    QTest::addColumn<int>("margin");
    QTest::addColumn<int>("spacing");
    QTest::addColumn<double>("dpi");
    QTest::addColumn<int>("expectedMargin");
    QTest::addColumn<int>("expectedSpacing");
    QTest::newRow("margins 9 at 120 DPI") << 9 << 6 << 1.25 << 7 << 4;
    QTest::newRow("margins 9 at 96 DPI") << 9 << 6 << 1.0 << 9 << 6;
    QTest::newRow("margins grow below 96 DPI") << 9 << 6 << 0.75 << 12 << 8;
    QTest::newRow("zero stays zero") << 0 << 0 << 1.25 << 0 << 0;
}

void tst_PxWidgetScaling::layoutMarginsAndSpacing()
{
    QFETCH(int, margin);
    QFETCH(int, spacing);
    QFETCH(double, dpi);
    QFETCH(int, expectedMargin);
    QFETCH(int, expectedSpacing);
    ScalingProbe dlg;
    QWidget w(&dlg);
    auto *layout = new QHBoxLayout(&w);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(spacing);
    // k is 0.85 in every row, yet the row with dpi 1.0 expects 9 and 6 back, which shows that the
    // resolution factor does not reach margins or spacing.
    dlg.toScaling(&w, 0.85, dpi);
    QCOMPARE(layout->contentsMargins(),
             QMargins(expectedMargin, expectedMargin, expectedMargin, expectedMargin));
    QCOMPARE(layout->spacing(), expectedSpacing);
}

// A layout reports spacing -1 when it leaves spacing to the style or, for a grid,
// when its two spacings differ; setting -1 / dpi, truncated to 0, would glue
// the cells together.
void tst_PxWidgetScaling::unsetSpacingSurvivesHighDpi_data()
{
    QTest::addColumn<double>("dpi");
    QTest::newRow("120 DPI") << 1.25;
    QTest::newRow("96 DPI") << 1.0;
}

void tst_PxWidgetScaling::unsetSpacingSurvivesHighDpi()
{
    QFETCH(double, dpi);
    ScalingProbe dlg;
    QWidget body(&dlg);
    auto *grid = new QGridLayout(&body);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(12);
    // Confirms the starting point: with 6 and 12 the grid has no common spacing to report. Equal
    // values would make spacing() return that number and the test would miss its case.
    QCOMPARE(grid->spacing(), -1);
    dlg.toScaling(&body, 0.85, dpi);
    QCOMPARE(grid->spacing(), -1);
    QCOMPARE(grid->horizontalSpacing(), 6);
    QCOMPARE(grid->verticalSpacing(), 12);
}

// Only the layout installed on the widget is adjusted, from 10 / 1.25 to 8. The layout nested in
// it keeps 5 and 8, where scaling would have given 4 and 6.
void tst_PxWidgetScaling::nestedLayoutsKeepTheirValues()
{
    ScalingProbe dlg;
    QWidget footer(&dlg);
    auto *outer = new QHBoxLayout(&footer);
    auto *inner = new QHBoxLayout;
    outer->addLayout(inner);
    outer->setContentsMargins(10, 10, 10, 10);
    inner->setContentsMargins(5, 5, 5, 5);
    inner->setSpacing(8);
    dlg.toScaling(&footer, 0.85, 1.25);
    QCOMPARE(outer->contentsMargins(), QMargins(8, 8, 8, 8));
    QCOMPARE(inner->contentsMargins(), QMargins(5, 5, 5, 5));
    QCOMPARE(inner->spacing(), 8);
}

void tst_PxWidgetScaling::ownPointSizeScaledOnce_data()
{
    QTest::addColumn<int>("frameSize");
    QTest::addColumn<double>("k");
    QTest::addColumn<double>("dpi");
    QTest::addColumn<double>("expected");
    QTest::newRow("1366x768 at 96 DPI") << 0 << 0.85 << 1.0 << 10.2;
    QTest::newRow("1366x768 at 120 DPI") << 0 << 0.85 << 1.25 << 8.16;
    QTest::newRow("1280x1024 at 96 DPI") << 0 << 1.0776 << 1.0 << 12.9312;
    // The label's own size must count as its own even when the frame has the same one. Telling the
    // two apart by comparing sizes would take this label for one that inherits.
    QTest::newRow("frame of the same size") << 12 << 0.85 << 1.25 << 8.16;
    // The frame itself goes to 9 * 0.85 / 1.25 = 6.12, and the label must still be computed from
    // its own 12 points, giving 8.16.
    QTest::newRow("frame of another size") << 9 << 0.85 << 1.25 << 8.16;
}

// A title label of 12 points two levels below the walk's start ends at 12 k / dpi.
void tst_PxWidgetScaling::ownPointSizeScaledOnce()
{
    QFETCH(int, frameSize);
    QFETCH(double, k);
    QFETCH(double, dpi);
    QFETCH(double, expected);
    ScalingProbe dlg;
    QWidget header(&dlg);
    // A frame size of 0 marks rows in which the header gets no font of its own and inherits one.
    if (frameSize > 0) {
        QFont frameFont(QStringLiteral("Arial"));
        frameFont.setPointSize(frameSize);
        header.setFont(frameFont);
    }
    QWidget row(&header);
    QLabel title(&row);
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(12);
    title.setFont(font);
    dlg.toScaling(&header, k, dpi);
    QVERIFY2(qAbs(title.font().pointSizeF() - expected) < 1e-3, qPrintable(QString::number(title.font().pointSizeF())));
}

// Widgets without a size of their own inherit the already scaled size of the
// widget above them; scaling them again would shrink text once per level.
void tst_PxWidgetScaling::inheritedFontScaledOnce()
{
    ScalingProbe dlg;
    QFont base = dlg.font();
    // A fixed size makes the result independent of the platform's default font. One scaling gives
    // 10 * 0.85 / 1.25 = 6.8, and a second one at the next level would give 4.624.
    base.setPointSizeF(10.0);
    dlg.setFont(base);
    QWidget frame(&dlg);
    QWidget row(&frame);
    QLabel label(&row);
    QLabel deeper(&label);
    dlg.toScaling(&frame, 0.85, 1.25);
    const double once = 10.0 * 0.85 / 1.25;
    QCOMPARE(frame.font().pointSizeF(), once);
    QCOMPARE(row.font().pointSizeF(), once);
    QCOMPARE(label.font().pointSizeF(), once);
    QCOMPARE(deeper.font().pointSizeF(), once);
}

// The scaled font is not a full copy of the old one. Family, italic style and scaled size are
// kept, while bold and underline are lost and the weight comes from the frame, so a form cannot
// rely on a bold label staying bold.
void tst_PxWidgetScaling::fontCarriesFamilyAndStyleOnly()
{
    ScalingProbe dlg;
    QWidget frame(&dlg);
    QLabel label(&frame);
    QFont font(QStringLiteral("Arial"), 12, QFont::Bold, true);
    font.setUnderline(true);
    label.setFont(font);
    dlg.toScaling(&frame, 0.85, 1.0);
    QCOMPARE(label.font().family(), QStringLiteral("Arial"));
    QCOMPARE(label.font().style(), QFont::StyleItalic);
    QCOMPARE(label.font().pointSizeF(), 10.2);
    QCOMPARE(label.font().weight(), frame.font().weight());
    QVERIFY(!label.font().underline());
}

// A pixel-sized font has no point size to scale; the label then follows its parent.
void tst_PxWidgetScaling::pixelFontTakesParentSize()
{
    ScalingProbe dlg;
    QWidget frame(&dlg);
    QLabel label(&frame);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(20);
    label.setFont(font);
    dlg.toScaling(&frame, 0.85, 1.0);
    // QFont reports a pixel size of -1 once its size is given in points, so this proves that the
    // 20 pixels are gone and not merely overridden.
    QCOMPARE(label.font().pixelSize(), -1);
    QCOMPARE(label.font().pointSizeF(), frame.font().pointSizeF());
}

// Scaling works on current values and remembers no original, so calls add up: 12 points become 6
// and then 3, and a minimum of 100 x 20 becomes 50 x 10 and then 25 x 5. Callers must scale a
// widget once.
void tst_PxWidgetScaling::repeatedCallScalesAgain()
{
    ScalingProbe dlg;
    QLabel label(&dlg);
    QFont font;
    font.setPointSize(12);
    label.setFont(font);
    label.setMinimumSize(100, 20);
    dlg.toScaling(&label, 0.5, 1.0);
    dlg.toScaling(&label, 0.5, 1.0);
    QCOMPARE(label.font().pointSizeF(), 3.0);
    QCOMPARE(label.minimumSize(), QSize(25, 5));
}

void tst_PxWidgetScaling::styleSheets_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("expected");
    // With the offscreen screen of 800 x 600 the resolution coefficient is 0.673499.
    QTest::newRow("spin box") << "QSpinBox"
                              << "QSpinBox::down-button {width:16.164;height:10.1025;} "
                                 "QSpinBox::up-button {width:16.164;height:10.1025;}";
    // QDoubleSpinBox and QSpinBox are siblings under QAbstractSpinBox, so what applies to one does
    // not reach the other. QFontComboBox, in contrast, derives from QComboBox and shares its
    // sheet.
    QTest::newRow("double spin box gets none") << "QDoubleSpinBox" << "";
    QTest::newRow("combo box") << "QComboBox" << "QComboBox::drop-down {width:19.5315;height:19.5315;}";
    QTest::newRow("font combo box is a combo box") << "QFontComboBox"
                                                   << "QComboBox::drop-down {width:19.5315;height:19.5315;}";
    QTest::newRow("slider") << "QSlider" << "QSlider {width:10.1025;}";
    QTest::newRow("line edit keeps its sheet") << "QLineEdit" << "color: red;";
}

// The parent owns the returned widget, so callers must not delete it. A kind that matches none of
// the names yields a QLineEdit, so a misspelt row would test the wrong class without an error.
static QWidget *makeWidget(const QString &kind, QWidget *parent)
{
    if (kind == QLatin1String("QSpinBox"))
        return new QSpinBox(parent);
    if (kind == QLatin1String("QDoubleSpinBox"))
        return new QDoubleSpinBox(parent);
    if (kind == QLatin1String("QComboBox"))
        return new QComboBox(parent);
    if (kind == QLatin1String("QFontComboBox"))
        return new QFontComboBox(parent);
    if (kind == QLatin1String("QSlider"))
        return new QSlider(parent);
    return new QLineEdit(parent);
}

// The sheets follow the dialog's own coefficient, not the k passed in, and
// replace whatever sheet the form gave the widget.
void tst_PxWidgetScaling::styleSheets()
{
    QFETCH(QString, kind);
    QFETCH(QString, expected);
    ScalingProbe dlg;
    if (qAbs(dlg.getResolutioinCoefficient() - 0.673499) > 1e-6)
        QSKIP("the expected sheets are worked out for the 800 x 600 offscreen screen");
    QWidget *w = makeWidget(kind, &dlg);
    w->setStyleSheet(kind == QLatin1String("QDoubleSpinBox") ? QString() : QStringLiteral("color: red;"));
    // Passing 2.0 separates the two factors: a sheet built from k would give the slider a width of
    // 30 instead of 10.1025.
    dlg.toScaling(w, 2.0, 1.0);
    QCOMPARE(w->styleSheet(), expected);
}

void tst_PxWidgetScaling::reconstructDialog_data()
{
    QTest::addColumn<QSize>("minimum");
    QTest::addColumn<QSize>("maximum");
    QTest::addColumn<double>("k");
    QTest::addColumn<QSize>("expectedMinimum");
    QTest::addColumn<QSize>("expectedMaximum");
    QTest::addColumn<QSize>("expectedSize");
    const QSize form(320, 240);
    QTest::newRow("1366x768") << form << form << 0.85 << QSize(272, 204) << QSize(272, 204) << QSize(272, 204);
    QTest::newRow("1280x1024") << form << form << 1.0776 << QSize(344, 258) << QSize(344, 258) << QSize(344, 258);
    QTest::newRow("800x600") << form << form << 0.673499 << QSize(215, 161) << QSize(215, 161) << QSize(215, 161);
    // Unlike toScaling, the dialog's own maximum is multiplied even when unbounded: 16777215 *
    // 0.85 = 14260632.75 is truncated to 14260632. The size 200 x 150 becomes 170 x 127 the same
    // way.
    QTest::newRow("unbounded maximum is scaled too")
        << QSize(100, 100) << QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX) << 0.85
        << QSize(85, 85) << QSize(14260632, 14260632) << QSize(170, 127);
}

void tst_PxWidgetScaling::reconstructDialog()
{
    QFETCH(QSize, minimum);
    QFETCH(QSize, maximum);
    QFETCH(double, k);
    QFETCH(QSize, expectedMinimum);
    QFETCH(QSize, expectedMaximum);
    QFETCH(QSize, expectedSize);
    ScalingProbe dlg;
    dlg.setMinimumSize(minimum);
    dlg.setMaximumSize(maximum);
    // A form with equal limits can only have that one size. The other row needs a size between its
    // limits, so that it is scaled separately from them.
    dlg.resize(minimum == maximum ? minimum : QSize(200, 150));
    dlg.toReconstruct(k, 1.0);
    QCOMPARE(dlg.minimumSize(), expectedMinimum);
    QCOMPARE(dlg.maximumSize(), expectedMaximum);
    QCOMPARE(dlg.size(), expectedSize);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // QRect::center() works with inclusive edges and integer division. On an 800 x 600 screen a
    // 272 x 204 dialog has centres 399, 299 and 135, 101, which puts it at 264, 198.
    QCOMPARE(dlg.pos(), screen.center() - dlg.rect().center());
}

// For the dialog itself only the geometry changes. Its margins stay 9 and its font stays 11
// points, where scaling would give 7 and 4.4, but the child's minimum is halved from 100 to 50.
void tst_PxWidgetScaling::reconstructLeavesDialogLayoutAndFont()
{
    ScalingProbe dlg;
    auto *layout = new QVBoxLayout(&dlg);
    layout->setContentsMargins(9, 9, 9, 9);
    layout->setSpacing(6);
    QFont font = dlg.font();
    font.setPointSize(11);
    dlg.setFont(font);
    QWidget *child = new QWidget(&dlg);
    child->setMinimumSize(100, 100);
    dlg.toReconstruct(0.5, 1.25);
    QCOMPARE(layout->contentsMargins(), QMargins(9, 9, 9, 9));
    QCOMPARE(layout->spacing(), 6);
    QCOMPARE(dlg.font().pointSizeF(), 11.0);
    QCOMPARE(child->minimumSize(), QSize(50, 50));
}

// The offscreen screen is 800 x 600 at 100 DPI; the reference screen needs a real
// X server. The test runs itself again under Xvfb, this function only.
void tst_PxWidgetScaling::referenceScreenUnderXvfb()
{
    // The variable is set only in the child's environment and tells the two runs apart. Without
    // this branch the child would start another child in turn.
    if (qEnvironmentVariableIsSet("PX_XVFB_CHILD")) {
        const QScreen *screen = QGuiApplication::primaryScreen();
        QCOMPARE(screen->geometry(), QRect(0, 0, 1366, 768));
        PxQuestionDlg dlg;
        QCOMPARE(dlg.getResolutioinCoefficient(), 0.85);
        QCOMPARE(dlg.getDpiCoefficient(), 1.0);
        // Nothing has been called on the dialog but getters, so its constructor must already have
        // applied the scaling and the centring. The position follows from 682 - 135 = 547 and 383
        // - 101 = 282.
        QCOMPARE(dlg.size(), QSize(272, 204));
        QCOMPARE(dlg.pos(), QPoint(547, 282));
        const QRegion mask = dlg.mask();
        // The last pixel of a 272 x 204 dialog is 271, 203. Excluded corners together with
        // included edge midpoints describe a shape that is cut at the corners but still reaches
        // all four sides.
        for (const QPoint &corner : {QPoint(0, 0), QPoint(271, 0), QPoint(0, 203), QPoint(271, 203)})
            QVERIFY(!mask.contains(corner));
        for (const QPoint &inside : {QPoint(136, 0), QPoint(0, 102), QPoint(271, 102), QPoint(136, 203)})
            QVERIFY(mask.contains(inside));
        QSpinBox spin(&dlg);
        dlg.toScaling(&spin, 0.85, 1.0);
        QCOMPARE(spin.styleSheet(), QStringLiteral("QSpinBox::down-button {width:20.4;height:12.75;} "
                                                   "QSpinBox::up-button {width:20.4;height:12.75;}"));
        dlg.show();
        // An X server maps windows asynchronously, so the geometry is read only after the window
        // is exposed. Equal frame and client rectangles mean that no decoration was added.
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QCOMPARE(dlg.frameGeometry(), QRect(547, 282, 272, 204));
        return;
    }
    const QString xvfbRun = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
    if (xvfbRun.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
        QSKIP("Xvfb is not installed");
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PX_XVFB_CHILD"), QStringLiteral("1"));
    // Overrides a platform inherited from the parent run, such as offscreen, which would ignore
    // the X server. The scale factor is removed because it would change the 1366 x 768 geometry
    // the child expects.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.remove(QStringLiteral("QT_SCALE_FACTOR"));
    // Xvfb derives 96.1 DPI from its rounded screen millimetres; pin the logical DPI.
    env.insert(QStringLiteral("QT_FONT_DPI"), QStringLiteral("96"));
    child.setProcessEnvironment(env);
    // Merging puts the child's error output into the same text, so a failure message below shows
    // both.
    child.setProcessChannelMode(QProcess::MergedChannels);
    // The -a option lets xvfb-run pick a free display number, so parallel runs do not collide. The
    // function name at the end is passed on to QtTest and limits the child to this one test.
    child.start(xvfbRun, {QStringLiteral("-a"), QStringLiteral("-s"),
                          QStringLiteral("-screen 0 1366x768x24 -dpi 96 -nolisten tcp"),
                          QCoreApplication::applicationFilePath(),
                          QStringLiteral("referenceScreenUnderXvfb")});
    QVERIFY(child.waitForStarted(10000));
    if (!child.waitForFinished(60000)) {
        child.kill();
        child.waitForFinished(5000);
        QFAIL("the test under Xvfb did not finish");
    }
    const QString output = QString::fromLocal8Bit(child.readAll());
    // QtTest prints this line when a run begins. Without it the child never reached its tests,
    // which is a matter of the environment and leads to a skip instead of a failure.
    if (!output.contains(QLatin1String("Start testing")))
        QSKIP(qPrintable(QStringLiteral("Xvfb could not start: ") + output.trimmed()));
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, qPrintable(output));
    // A zero exit code is not proof enough, because a skipped test also ends with 0. The PASS line
    // shows that the child's checks ran to their end.
    QVERIFY2(output.contains(QLatin1String("PASS   : tst_PxWidgetScaling::referenceScreenUnderXvfb()")),
             qPrintable(output));
}

// Creates the QApplication that widgets need and hands the command line to QtTest, which the child
// run relies on to select its function. The moc file is included because classes with Q_OBJECT are
// defined in this source file.
QTEST_MAIN(tst_PxWidgetScaling)
#include "tst_pxwidgetscaling.moc"
