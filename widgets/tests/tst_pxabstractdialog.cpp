/*
 * Tests the dialog base class: its scaling factors, exec() results, dragging, painted skin bands,
 * rounded mask and shared icons. Most tests drive a small ProbeDialog, while the mask and icon
 * tests use the real PxQuestionDlg. Table-driven tests take their rows from the slot of the same
 * name ending in _data. The band test works on copied skin files, so it can delete one without
 * harming the source.
 */
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QSvgRenderer>
#include <QXmlStreamReader>
#include <QtTest>

#include "pxabstractdialog.h"
#include "pxmodaldriver.h"
#include "pxquestiondlg.h"
#include "pxsharedpixmaps.h"
#include "pxtestworkdir.h"

// A bare dialog on the base, with its frame sizes reachable from the test.
class ProbeDialog : public PxAbstractDialog
{
    Q_OBJECT
public:
    ProbeDialog()
    {
        // The band test samples points down to (60, 95), which must lie inside this size.
        resize(120, 100);
    }
    void setBands(int header, int body, int footer)
    {
        // The width is read at the time of the call, so a later resize would leave the bands at
        // the old width.
        headerWidth = bodyWidth = footerWidth = width();
        headerHeight = header;
        bodyHeight = body;
        footerHeight = footer;
    }
    QList<int> frameSizes() const
    {
        return {headerWidth, headerHeight, bodyWidth, bodyHeight, footerWidth, footerHeight};
    }
};

class tst_PxAbstractDialog : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs the private slots as tests, so a new test has to be declared here to run at
    // all.
    void resolutionCoefficient_data();
    void resolutionCoefficient();
    void dpiCoefficient_data();
    void dpiCoefficient();
    void coefficientsComeFromTheScreen();
    void newDialogIsFramelessWithUnsetFrames();
    void results_data();
    void results();
    void dragFollowsCursorBetweenPressAndRelease();
    void moveWithoutPressDoesNotMove();
    void skinBands_data();
    void skinBands();
    void maskRoundsTheCorners();
    void shippedSkinsAreTinySvg_data();
    void shippedSkinsAreTinySvg();
    void dialogOpenedAgainDecodesNoIcon();
};

void tst_PxAbstractDialog::resolutionCoefficient_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<double>("expected");
    // The expected values follow the smaller of width / 1366 and height / 768, times 0.85 from 1
    // upwards and times 1.15 below. So 1920x1080 gives 1.405564 * 0.85 = 1.194729, and 800x600
    // gives 0.585652 * 1.15 = 0.673499.
    QTest::newRow("reference 1366x768 takes the >= 1 branch") << QSize(1366, 768) << 0.85;
    QTest::newRow("1920x1080") << QSize(1920, 1080) << 1.194729;
    QTest::newRow("1280x1024 is below the reference") << QSize(1280, 1024) << 1.077599;
    QTest::newRow("1024x768") << QSize(1024, 768) << 0.862079;
    QTest::newRow("800x600 offscreen") << QSize(800, 600) << 0.673499;
    QTest::newRow("height decides on a wide screen") << QSize(2560, 768) << 0.85;
    QTest::newRow("double reference") << QSize(2732, 1536) << 1.7;
}

void tst_PxAbstractDialog::resolutionCoefficient()
{
    QFETCH(QSize, screen);
    QFETCH(double, expected);
    // The table holds rounded values, hence the tolerance; a failure prints the actual factor with
    // ten digits.
    QVERIFY2(qAbs(PxAbstractDialog::resolutionCoefficientFor(screen) - expected) < 1e-6,
             qPrintable(QString::number(PxAbstractDialog::resolutionCoefficientFor(screen), 'g', 10)));
}

void tst_PxAbstractDialog::dpiCoefficient_data()
{
    QTest::addColumn<double>("dpi");
    QTest::addColumn<double>("expected");
    QTest::newRow("96") << 96.0 << 1.0;
    QTest::newRow("120") << 120.0 << 1.25;
    QTest::newRow("144") << 144.0 << 1.5;
    // 100 / 96 has no finite decimal form, so this row needs the tolerance in the comparison.
    QTest::newRow("100 offscreen") << 100.0 << 1.0416667;
    QTest::newRow("72") << 72.0 << 0.75;
}

void tst_PxAbstractDialog::dpiCoefficient()
{
    QFETCH(double, dpi);
    QFETCH(double, expected);
    QVERIFY(qAbs(PxAbstractDialog::dpiCoefficientFor(dpi) - expected) < 1e-6);
}

void tst_PxAbstractDialog::coefficientsComeFromTheScreen()
{
    ProbeDialog dlg;
    const QScreen *screen = QGuiApplication::primaryScreen();
    // Compared with the static functions for the same screen, not with fixed numbers, so the test
    // holds on any display.
    QCOMPARE(dlg.getResolutioinCoefficient(),
             PxAbstractDialog::resolutionCoefficientFor(screen->geometry().size()));
    QCOMPARE(dlg.getDpiCoefficient(),
             PxAbstractDialog::dpiCoefficientFor(screen->logicalDotsPerInchX()));
}

void tst_PxAbstractDialog::newDialogIsFramelessWithUnsetFrames()
{
    ProbeDialog dlg;
    QVERIFY(dlg.windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(!(dlg.windowFlags() & Qt::WindowStaysOnTopHint));
    // -1 marks a size not yet set, for all three bands in width and height.
    QCOMPARE(dlg.frameSizes(), QList<int>({-1, -1, -1, -1, -1, -1}));
}

enum Ending { InvokeSlot, PressEscape, CloseWindow };
// Lets QVariant carry the enum, which addColumn and QFETCH need; it has to stand before their
// first use.
Q_DECLARE_METATYPE(Ending)

void tst_PxAbstractDialog::results_data()
{
    QTest::addColumn<Ending>("ending");
    QTest::addColumn<QByteArray>("slot");
    QTest::addColumn<int>("expected");
    QTest::newRow("accept") << InvokeSlot << QByteArray("accept") << 1;
    QTest::newRow("notAccept") << InvokeSlot << QByteArray("notAccept") << 2;
    // Escape and closing the window must give the same 0 as reject(), while notAccept() has a
    // result of its own, 2.
    QTest::newRow("reject") << InvokeSlot << QByteArray("reject") << 0;
    QTest::newRow("Escape") << PressEscape << QByteArray() << 0;
    QTest::newRow("closing the window") << CloseWindow << QByteArray() << 0;
}

// exec() ends through hiding, so the result comes back without finished(),
// accepted() or rejected() ever being emitted.
void tst_PxAbstractDialog::results()
{
    QFETCH(Ending, ending);
    QFETCH(QByteArray, slot);
    QFETCH(int, expected);
    ProbeDialog dlg;
    QSignalSpy finished(&dlg, &QDialog::finished);
    QSignalSpy accepted(&dlg, &QDialog::accepted);
    QSignalSpy rejected(&dlg, &QDialog::rejected);
    PxModalDriver driver;
    // Registered before exec(), which blocks until this handler ends the dialog.
    driver.onDialog(QStringLiteral("ProbeDialog"), [&](QWidget *w) {
        // Calling by name through the meta-object also reaches slots that C++ access rules would
        // close to the test.
        if (ending == InvokeSlot)
            QMetaObject::invokeMethod(w, slot.constData());
        else if (ending == PressEscape)
            QTest::keyClick(w, Qt::Key_Escape);
        else
            w->close();
    });
    QCOMPARE(dlg.exec(), expected);
    QVERIFY(!driver.timedOut());
    QVERIFY(!dlg.isVisible());
    QCOMPARE(finished.count(), 0);
    QCOMPARE(accepted.count() + rejected.count(), 0);
}

static void sendMouse(QWidget *w, QEvent::Type type)
{
    // The local position is fixed, but the global one is read from the cursor, so callers place
    // the cursor before sending. A release reports no button as still held.
    QMouseEvent event(type, QPointF(5, 5), QCursor::pos(), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                      Qt::NoModifier);
    // Delivered synchronously, so the dialog's position can be checked on the next line.
    QCoreApplication::sendEvent(w, &event);
}

void tst_PxAbstractDialog::dragFollowsCursorBetweenPressAndRelease()
{
    ProbeDialog dlg;
    dlg.move(100, 80);
    QCursor::setPos(110, 90);
    // Some platforms ignore setPos(); the expected positions would then mean nothing.
    if (QCursor::pos() != QPoint(110, 90))
        QSKIP("this platform cannot place the cursor");
    sendMouse(&dlg, QEvent::MouseButtonPress);
    QCursor::setPos(160, 110);
    sendMouse(&dlg, QEvent::MouseMove);
    // The press took hold 10 pixels right of and below the dialog's corner at (100, 80). With the
    // cursor at (160, 110) the corner belongs at (150, 100).
    QCOMPARE(dlg.pos(), QPoint(150, 100));

    sendMouse(&dlg, QEvent::MouseButtonRelease);
    QCursor::setPos(300, 300);
    sendMouse(&dlg, QEvent::MouseMove);
    // After the release the cursor's jump to (300, 300) must leave the dialog where it was.
    QCOMPARE(dlg.pos(), QPoint(150, 100));
}

void tst_PxAbstractDialog::moveWithoutPressDoesNotMove()
{
    ProbeDialog dlg;
    dlg.move(40, 30);
    // A release without a press must not start a drag either.
    sendMouse(&dlg, QEvent::MouseButtonRelease);
    QCursor::setPos(200, 200);
    sendMouse(&dlg, QEvent::MouseMove);
    QCOMPARE(dlg.pos(), QPoint(40, 30));
}

void tst_PxAbstractDialog::skinBands_data()
{
    QTest::addColumn<QList<int>>("bands");
    QTest::addColumn<QString>("missingFile");
    // Colours at (0, 0) and at y = 10, 40, 75 and 95; invalid stands for the window background.
    QTest::addColumn<QList<QColor>>("expected");
    const QColor red(Qt::red), green(Qt::green), blue(Qt::blue), window;
    // Heights 20, 40 and 30 put red at y 0 to 19, green at 20 to 59 and blue at 60 to 89; y = 95
    // lies below them all.
    QTest::newRow("three bands stacked from the top") << QList<int>{20, 40, 30} << QString()
                                                     << QList<QColor>{red, red, green, blue, window};
    // The footer stays at y = 75: a body that cannot be painted still takes up its height.
    QTest::newRow("missing body file paints nothing") << QList<int>{20, 40, 30} << "body.svg"
                                                      << QList<QColor>{red, red, window, blue, window};
    // An empty target would make the renderer fill the whole dialog.
    QTest::newRow("unset frames paint nothing") << QList<int>() << QString()
                                                << QList<QColor>{window, window, window, window, window};
    QTest::newRow("empty footer leaves the others alone") << QList<int>{20, 40, 0} << QString()
                                                          << QList<QColor>{red, red, green, window, window};
}

void tst_PxAbstractDialog::skinBands()
{
    QFETCH(QList<int>, bands);
    QFETCH(QString, missingFile);
    QFETCH(QList<QColor>, expected);
    PxTestWorkDir work(false);
    QVERIFY(PxTestWorkDir::copyTree(QStringLiteral(PX_TEST_DATA_DIR "/skins"),
                                    work.filePath(QStringLiteral("skins"))));
    // The relative path has to reach the copy made above, so the current directory must be the
    // work directory by now.
    if (!missingFile.isEmpty())
        QVERIFY(QFile::remove(QStringLiteral("skins/") + missingFile));
    ProbeDialog dlg;
    if (!bands.isEmpty())
        dlg.setBands(bands[0], bands[1], bands[2]);
    // grab() paints the dialog without showing it; the conversion gives pixels without alpha,
    // comparable with the opaque colours.
    const QImage image = dlg.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QList<QPoint> points{{0, 0}, {60, 10}, {60, 40}, {60, 75}, {60, 95}};
    for (int i = 0; i < points.size(); ++i) {
        const QColor want = expected[i].isValid() ? expected[i] : dlg.palette().color(QPalette::Window);
        QCOMPARE(image.pixelColor(points[i]), want);
    }
}

// The skins' icons are decoded once per run: every later dialog shares them.
void tst_PxAbstractDialog::dialogOpenedAgainDecodesNoIcon()
{
    PxTestWorkDir work;
    quint64 first = 0;
    for (int round = 0; round < 3; ++round) {
        // The counter runs on across dialogs, so only its growth during one round is compared.
        const quint64 before = PxSharedPixmaps::decodes();
        PxQuestionDlg dlg;
        dlg.show();
        // Waits until the dialog is on screen, so that icons decoded while showing are counted
        // too.
        QVERIFY(QTest::qWaitForWindowExposed(&dlg, 60000));
        const quint64 decoded = PxSharedPixmaps::decodes() - before;
        if (round == 0)
            first = decoded;
        else
            QCOMPARE(decoded, quint64(0));
    }
    // Keeps the test from passing emptily: with a counter that never moved, the later rounds would
    // be 0 as well.
    QVERIFY2(first > 0, "the first dialog shows icons of its own");
}

void tst_PxAbstractDialog::maskRoundsTheCorners()
{
    PxQuestionDlg dlg;
    const QRegion mask = dlg.mask();
    const int right = dlg.width() - 1;
    const int bottom = dlg.height() - 1;
    // The mask must reach all four edges; the checks below then show that only the area around the
    // corners is cut.
    QCOMPARE(mask.boundingRect(), dlg.rect());
    for (const QPoint &corner : {QPoint(0, 0), QPoint(right, 0), QPoint(0, bottom), QPoint(right, bottom)})
        QVERIFY2(!mask.contains(corner), qPrintable(QStringLiteral("%1,%2").arg(corner.x()).arg(corner.y())));
    QVERIFY(mask.contains(QPoint(right / 2, 0)));
    QVERIFY(mask.contains(QPoint(0, bottom / 2)));
    QVERIFY(mask.contains(QPoint(right / 2, bottom / 2)));
}

void tst_PxAbstractDialog::shippedSkinsAreTinySvg_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::newRow("header") << "header_scratch.svg";
    QTest::newRow("body") << "body.svg";
    QTest::newRow("footer") << "footer_scratch.svg";
}

// The bands are drawn by QtSvg, which renders SVG Tiny 1.2.
void tst_PxAbstractDialog::shippedSkinsAreTinySvg()
{
    QFETCH(QString, fileName);
    const QString path = PxTestWorkDir::resourcesDir() + QStringLiteral("/skins/") + fileName;
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    // Moves to the root element, whose attributes are checked next.
    QVERIFY(xml.readNextStartElement());
    QCOMPARE(xml.name().toString(), QStringLiteral("svg"));
    QCOMPARE(xml.attributes().value(QStringLiteral("version")).toString(), QStringLiteral("1.2"));
    QCOMPARE(xml.attributes().value(QStringLiteral("baseProfile")).toString(), QStringLiteral("tiny"));
    // The attributes only declare the profile; loading the file shows that QtSvg accepts it.
    QSvgRenderer renderer(path);
    QVERIFY(renderer.isValid());
}

// Supplies main() with an application object. The moc file follows because the Q_OBJECT classes
// are defined in this source file.
QTEST_MAIN(tst_PxAbstractDialog)
#include "tst_pxabstractdialog.moc"
