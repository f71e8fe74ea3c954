/*
 * Checks the small message, confirmation, input, address and document name dialogs, both for what
 * they have in common and for their own texts and rules. The common tests take a class name from a
 * data row, build the dialog through makeDialog() and look up its parts by object name. To run a
 * dialog, a test arms a driver with an ending, or with typing and a click, and passes both to
 * runDialog(), which blocks until the ending has been carried out. Across these dialogs 1 means
 * confirmed, 0 cancelled or closed, and 2 the separate "not accepted" answer.
 */
#include <QAbstractButton>
#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>
#include <memory>

#include "pxacceptdlg.h"
#include "pxinputdlg.h"
#include "pxmodaldriver.h"
#include "pxquestiondlg.h"
#include "pxselectdocumentnamedlg.h"
#include "pxselecturldlg.h"
#include "pxtestworkdir.h"

// The ways a test can end a dialog. Only ClickButton makes use of a button name; the other three
// work on the dialog itself.
enum Ending { ClickButton, InvokeNotAccept, PressEscape, CloseWindow };
// Lets the enumeration travel through QVariant, which Qt Test needs for addColumn<Ending>() and
// QFETCH.
Q_DECLARE_METATYPE(Ending)

static std::unique_ptr<PxAbstractDialog> makeDialog(const QString &className)
{
    if (className == QLatin1String("PxQuestionDlg"))
        return std::make_unique<PxQuestionDlg>();
    if (className == QLatin1String("PxAcceptDlg"))
        return std::make_unique<PxAcceptDlg>();
    if (className == QLatin1String("PxInputDlg"))
        return std::make_unique<PxInputDlg>();
    if (className == QLatin1String("PxSelectUrlDlg"))
        return std::make_unique<PxSelectUrlDlg>();
    // Any name not matched above ends up here, so a new dialog class needs its own branch as well
    // as an entry in dialogClasses().
    return std::make_unique<PxSelectDocumentNameDlg>();
}

// The classes that results_data() runs through the endings needing no button. Each name must be
// one that makeDialog() knows.
static QStringList dialogClasses()
{
    return {QStringLiteral("PxQuestionDlg"), QStringLiteral("PxAcceptDlg"), QStringLiteral("PxInputDlg"),
            QStringLiteral("PxSelectUrlDlg"), QStringLiteral("PxSelectDocumentNameDlg")};
}

// Arms the driver to end the dialog of this class in the given way.
static void endDialog(PxModalDriver &driver, const QString &className, Ending ending,
                      const QString &button = QString())
{
    // Ending and button are captured by value: the handler runs later, inside exec(), when this
    // function has already returned and its parameters are gone.
    driver.onDialog(className, [ending, button](QWidget *dialog) {
        switch (ending) {
        case ClickButton:
            // If there is no such button nothing is clicked and the dialog stays open, instead of
            // the test crashing on a null pointer.
            if (QAbstractButton *b = PxModalDriver::findButton(dialog, button))
                b->click();
            break;
        case InvokeNotAccept:
            // Calls the slot by name through the meta-object, so one handler serves all the
            // classes without a cast to any of them.
            QMetaObject::invokeMethod(dialog, "notAccept");
            break;
        case PressEscape:
            // A real key press goes to the widget with the focus and climbs to the dialog if not
            // used there. Sending it the same way shows whether a line edit swallows Escape; with
            // no focus widget the dialog gets it directly.
            QTest::keyClick(dialog->focusWidget() ? dialog->focusWidget() : dialog, Qt::Key_Escape);
            break;
        case CloseWindow:
            dialog->close();
            break;
        }
    });
}

// Types into a line edit of the dialog, then clicks a button.
static void typeThenClick(PxModalDriver &driver, const QString &className, const QString &edit,
                          const QString &text, const QString &button)
{
    // Everything is copied into the handler, which outlives this call.
    driver.onDialog(className, [=](QWidget *dialog) {
        auto *line = dialog->findChild<QLineEdit *>(edit);
        line->clear();
        QTest::keyClicks(line, text);
        PxModalDriver::findButton(dialog, button)->click();
    });
}

static int runDialog(PxAbstractDialog &dlg, PxModalDriver &driver)
{
    const int result = dlg.exec();
    // Replaces the result with -100 after a time-out. The tests expect 0, 1 or 2, so a dialog the
    // driver failed to end cannot pass as a cancelled one.
    return driver.timedOut() ? -100 : result;
}

// There is no shared working folder here: only bandsLineUpWithFrames() and buttonIcons() make one,
// as they are the tests that look at skins and icons.
class tst_PxCommonDialogs : public QObject
{
    Q_OBJECT
private slots:
    void results_data();
    void results();
    void bandsLineUpWithFrames_data();
    void bandsLineUpWithFrames();
    void buttonIcons_data();
    void buttonIcons();
    void labelShadows_data();
    void labelShadows();
    void urlDialogCastsWindowShadow();
    void messageReplacesDefaultText();
    void confirmationTexts();
    void hiddenCancelStillEndsWithZero_data();
    void hiddenCancelStillEndsWithZero();
    void inputReturnsTextAsTyped_data();
    void inputReturnsTextAsTyped();
    void urlStartsWithHttp();
    void urlKeepsTypedTextAfterCancel();
    void emptyUrlCanBeConfirmed();
    void documentNameOpensWithDefault();
    void documentNameOkFollowsEmptiness_data();
    void documentNameOkFollowsEmptiness();
    void documentNameNullUnlessAccepted_data();
    void documentNameNullUnlessAccepted();
    void documentNameKeepsBlanks();
};

void tst_PxCommonDialogs::results_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<Ending>("ending");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("expected");
    struct Click { const char *className; const char *button; int expected; };
    // Object names do not tell the meaning: "pushButton" confirms in PxQuestionDlg but cancels in
    // PxSelectUrlDlg, where "pushButton_2" confirms. PxAcceptDlg is the one dialog here with a
    // button for the result 2.
    const Click clicks[] = {
        {"PxQuestionDlg", "pushButton", 1}, {"PxQuestionDlg", "closeBtn", 0},
        {"PxAcceptDlg", "okBtn", 1}, {"PxAcceptDlg", "noBtn", 2},
        {"PxAcceptDlg", "cancelBtn", 0}, {"PxAcceptDlg", "closeBtn", 0},
        {"PxInputDlg", "okBtn", 1}, {"PxInputDlg", "cancelBtn", 0}, {"PxInputDlg", "closeBtn", 0},
        {"PxSelectUrlDlg", "pushButton_2", 1}, {"PxSelectUrlDlg", "pushButton", 0},
        {"PxSelectUrlDlg", "closeBtn", 0},
        {"PxSelectDocumentNameDlg", "okBtn", 1}, {"PxSelectDocumentNameDlg", "cancelBtn", 0},
        {"PxSelectDocumentNameDlg", "closeBtn", 0},
    };
    for (const Click &c : clicks) {
        // The row name is put together from class and button, for example "PxAcceptDlg noBtn", so
        // that a failure names the dialog and the button at fault.
        QTest::addRow("%s %s", c.className, c.button)
            << QString::fromLatin1(c.className) << ClickButton << QString::fromLatin1(c.button) << c.expected;
    }
    // Three more rows for each of the five classes, 15 beside the 15 clicks above. notAccept gives
    // 2 even in dialogs that have no button for it, while Escape and closing the window give 0 as
    // the close button does.
    for (const QString &className : dialogClasses()) {
        const QByteArray name = className.toLatin1();
        QTest::addRow("%s notAccept", name.constData()) << className << InvokeNotAccept << QString() << 2;
        QTest::addRow("%s Escape", name.constData()) << className << PressEscape << QString() << 0;
        QTest::addRow("%s window closed", name.constData()) << className << CloseWindow << QString() << 0;
    }
}

void tst_PxCommonDialogs::results()
{
    QFETCH(QString, className);
    QFETCH(Ending, ending);
    QFETCH(QString, button);
    QFETCH(int, expected);
    auto dlg = makeDialog(className);
    PxModalDriver driver;
    endDialog(driver, className, ending, button);
    QCOMPARE(runDialog(*dlg, driver), expected);
    // Confirms that the result came from the armed ending and not from the dialog returning by
    // itself.
    QVERIFY(driver.handled());
    // The dialog object lives on after exec(), so it can be asked whether it has really left the
    // screen.
    QVERIFY(!dlg->isVisible());
}

// The suffix completes the object names of the three frames, as in "headerUrlDlg". It is listed
// separately because it does not follow from the class name: PxSelectUrlDlg uses "UrlDlg" and
// PxSelectDocumentNameDlg uses "DocNameDlg".
void tst_PxCommonDialogs::bandsLineUpWithFrames_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("suffix");
    QTest::newRow("message") << "PxQuestionDlg" << "QuestionDlg";
    QTest::newRow("confirmation") << "PxAcceptDlg" << "AcceptDlg";
    QTest::newRow("input") << "PxInputDlg" << "InputDlg";
    QTest::newRow("URL") << "PxSelectUrlDlg" << "UrlDlg";
    QTest::newRow("document name") << "PxSelectDocumentNameDlg" << "DocNameDlg";
}

// The skin bands are painted from the frame sizes taken after scaling, so each
// band must cover exactly its scaled frame.
void tst_PxCommonDialogs::bandsLineUpWithFrames()
{
    QFETCH(QString, className);
    QFETCH(QString, suffix);
    PxTestWorkDir work(false);
    // These skins come from the test data. The checks below expect a plain colour for each band:
    // red for the header, green for the body, blue for the footer. They have to be in place before
    // the dialog is made.
    QVERIFY(PxTestWorkDir::copyTree(QStringLiteral(PX_TEST_DATA_DIR "/skins"),
                                    work.filePath(QStringLiteral("skins"))));
    auto dlg = makeDialog(className);
    // Showing the dialog gives the frames their final positions, which the checks below read.
    dlg->show();
    const auto *header = dlg->findChild<QWidget *>(QStringLiteral("header") + suffix);
    const auto *body = dlg->findChild<QWidget *>(QStringLiteral("body") + suffix);
    const auto *footer = dlg->findChild<QWidget *>(QStringLiteral("footer") + suffix);
    QVERIFY(header && body && footer);
    QCOMPARE(header->y(), 0);
    // The frames must follow each other without gap or overlap. With a header 30 high and a body
    // 100 high, the body starts at 30 and the footer at 130.
    QCOMPARE(body->y(), header->height());
    QCOMPARE(footer->y(), header->height() + body->height());
    // The format without transparency makes every pixel opaque, so it can be compared with a plain
    // colour.
    const QImage image = dlg->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const int x = 2;
    // Samples the rows on both sides of each seam. bottom() is the last row inside a frame, so a
    // header 30 high is read at row 29 and the body at row 30; a band one pixel too long or too
    // short shows up as the wrong colour.
    QCOMPARE(image.pixelColor(x, header->geometry().bottom()), QColor(Qt::red));
    QCOMPARE(image.pixelColor(x, body->geometry().top()), QColor(Qt::green));
    QCOMPARE(image.pixelColor(x, body->geometry().bottom()), QColor(Qt::green));
    QCOMPARE(image.pixelColor(x, footer->geometry().top()), QColor(Qt::blue));
}

// The side follows the button's role and not its object name: 15 for closing, 20 for confirming
// and for "no", 18 for cancelling.
void tst_PxCommonDialogs::buttonIcons_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("side");
    QTest::newRow("message close") << "PxQuestionDlg" << "closeBtn" << 15;
    QTest::newRow("message OK") << "PxQuestionDlg" << "pushButton" << 20;
    QTest::newRow("confirmation yes") << "PxAcceptDlg" << "okBtn" << 20;
    QTest::newRow("confirmation no") << "PxAcceptDlg" << "noBtn" << 20;
    QTest::newRow("confirmation cancel") << "PxAcceptDlg" << "cancelBtn" << 18;
    QTest::newRow("confirmation close") << "PxAcceptDlg" << "closeBtn" << 15;
    QTest::newRow("input OK") << "PxInputDlg" << "okBtn" << 20;
    QTest::newRow("input cancel") << "PxInputDlg" << "cancelBtn" << 18;
    QTest::newRow("URL OK") << "PxSelectUrlDlg" << "pushButton_2" << 20;
    QTest::newRow("URL cancel") << "PxSelectUrlDlg" << "pushButton" << 18;
    QTest::newRow("name close") << "PxSelectDocumentNameDlg" << "closeBtn" << 15;
    QTest::newRow("name cancel") << "PxSelectDocumentNameDlg" << "cancelBtn" << 18;
}

// Icons come from the skins folder of the working directory.
void tst_PxCommonDialogs::buttonIcons()
{
    QFETCH(QString, className);
    QFETCH(QString, button);
    QFETCH(int, side);
    // Created before the dialog, so that the icon files are there when the dialog loads them.
    PxTestWorkDir work;
    QVERIFY(work.isValid());
    auto dlg = makeDialog(className);
    const QAbstractButton *b = PxModalDriver::findButton(dlg.get(), button);
    QVERIFY(b);
    QCOMPARE(b->iconSize(), QSize(side, side));
    QVERIFY(!b->icon().isNull());
    // An icon made from a file name can be non-null although the file cannot be read. Having at
    // least one size shows that a picture was actually loaded.
    QVERIFY(!b->icon().availableSizes().isEmpty());
}

void tst_PxCommonDialogs::labelShadows_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("label");
    QTest::newRow("message title") << "PxQuestionDlg" << "headerTitle";
    QTest::newRow("message text") << "PxQuestionDlg" << "label";
    QTest::newRow("confirmation title") << "PxAcceptDlg" << "headerTitle";
    QTest::newRow("confirmation question") << "PxAcceptDlg" << "info";
    QTest::newRow("input explanation") << "PxInputDlg" << "infoLabel";
    QTest::newRow("URL label") << "PxSelectUrlDlg" << "label";
    QTest::newRow("name title") << "PxSelectDocumentNameDlg" << "headerTitle";
}

void tst_PxCommonDialogs::labelShadows()
{
    QFETCH(QString, className);
    QFETCH(QString, label);
    auto dlg = makeDialog(className);
    auto *l = dlg->findChild<QLabel *>(label);
    QVERIFY(l);
    // The cast gives null both for a label without an effect and for an effect of another kind, so
    // the next check covers the two cases.
    auto *shadow = qobject_cast<QGraphicsDropShadowEffect *>(l->graphicsEffect());
    QVERIFY(shadow);
    QCOMPARE(shadow->color(), QColor(Qt::white));
    // One pixel to the right and one down with no blur: a sharp white copy behind the letters.
    QCOMPARE(shadow->offset(), QPointF(1, 1));
    QCOMPARE(shadow->blurRadius(), 0.0);
}

void tst_PxCommonDialogs::urlDialogCastsWindowShadow()
{
    PxSelectUrlDlg dlg;
    // This effect sits on the dialog itself and not on a label. It is black and blurred over 10,
    // where the label shadows are white and sharp.
    auto *shadow = qobject_cast<QGraphicsDropShadowEffect *>(dlg.graphicsEffect());
    QVERIFY(shadow);
    QCOMPARE(shadow->color(), QColor(Qt::black));
    QCOMPARE(shadow->offset(), QPointF(1, 1));
    QCOMPARE(shadow->blurRadius(), 10.0);
}

void tst_PxCommonDialogs::messageReplacesDefaultText()
{
    PxQuestionDlg dlg;
    auto *label = dlg.findChild<QLabel *>(QStringLiteral("label"));
    QCOMPARE(label->text(), QStringLiteral("Information Message"));
    // Wrapping has to be on because setMessage() takes text of any length.
    QVERIFY(label->wordWrap());
    dlg.setMessage(QStringLiteral("Document has wrong format or corrupted."));
    QCOMPARE(label->text(), QStringLiteral("Document has wrong format or corrupted."));
}

void tst_PxCommonDialogs::confirmationTexts()
{
    PxAcceptDlg dlg;
    dlg.setCaption(QStringLiteral("Warning"));
    dlg.setText(QStringLiteral("Do you want to save test?"));
    // Changes the cancel button alone; the checks at the end make sure that "Yes" and "No" keep
    // their texts.
    dlg.setBtnCaption(QStringLiteral("Back"));
    QCOMPARE(dlg.findChild<QLabel *>(QStringLiteral("headerTitle"))->text(), QStringLiteral("Warning"));
    QCOMPARE(dlg.findChild<QLabel *>(QStringLiteral("info"))->text(), QStringLiteral("Do you want to save test?"));
    QCOMPARE(PxModalDriver::findButton(&dlg, QStringLiteral("cancelBtn"))->text(), QStringLiteral("Back"));
    QCOMPARE(PxModalDriver::findButton(&dlg, QStringLiteral("okBtn"))->text(), QStringLiteral("Yes"));
    QCOMPARE(PxModalDriver::findButton(&dlg, QStringLiteral("noBtn"))->text(), QStringLiteral("No"));
}

// The two ways out that remain for cancelling once the cancel button is hidden.
void tst_PxCommonDialogs::hiddenCancelStillEndsWithZero_data()
{
    QTest::addColumn<Ending>("ending");
    QTest::newRow("Escape") << PressEscape;
    QTest::newRow("close button") << ClickButton;
}

void tst_PxCommonDialogs::hiddenCancelStillEndsWithZero()
{
    QFETCH(Ending, ending);
    PxAcceptDlg dlg;
    dlg.hideButton(true);
    PxModalDriver driver;
    // Both flags start with the value that fails the checks below, so a handler that never ran
    // cannot let the test pass.
    bool cancelShown = true;
    bool othersShown = false;
    driver.onDialog(QStringLiteral("PxAcceptDlg"), [&](QWidget *w) {
        // isVisible() is true only while the dialog itself is on screen, so the buttons are looked
        // at inside the handler and not after exec().
        cancelShown = PxModalDriver::findButton(w, QStringLiteral("cancelBtn"))->isVisible();
        othersShown = PxModalDriver::findButton(w, QStringLiteral("okBtn"))->isVisible()
                      && PxModalDriver::findButton(w, QStringLiteral("noBtn"))->isVisible();
        if (ending == PressEscape)
            QTest::keyClick(w, Qt::Key_Escape);
        else
            PxModalDriver::findButton(w, QStringLiteral("closeBtn"))->click();
    });
    QCOMPARE(runDialog(dlg, driver), 0);
    QVERIFY(!cancelShown);
    QVERIFY(othersShown);

    // The same dialog is run again to show that hiding can be undone between two runs.
    dlg.hideButton(false);
    driver.onDialog(QStringLiteral("PxAcceptDlg"), [&](QWidget *w) {
        cancelShown = PxModalDriver::findButton(w, QStringLiteral("cancelBtn"))->isVisible();
        w->close();
    });
    QCOMPARE(runDialog(dlg, driver), 0);
    QVERIFY(cancelShown);
}

// Neither emptiness nor outer blanks matter to this dialog: OK works on an empty field, and "  New
// folder " comes back with its blanks. Trimming and checking are left to the caller.
void tst_PxCommonDialogs::inputReturnsTextAsTyped_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("empty field is accepted") << "";
    QTest::newRow("blanks kept") << "  New folder ";
}

void tst_PxCommonDialogs::inputReturnsTextAsTyped()
{
    QFETCH(QString, typed);
    PxInputDlg dlg;
    dlg.setCaption(QStringLiteral("New folder"));
    dlg.setText(QStringLiteral("Enter the name of the new folder"));
    PxModalDriver driver;
    typeThenClick(driver, QStringLiteral("PxInputDlg"), QStringLiteral("lineEdit"), typed, QStringLiteral("okBtn"));
    QCOMPARE(runDialog(dlg, driver), 1);
    QCOMPARE(dlg.getText(), typed);
    QCOMPARE(dlg.findChild<QLabel *>(QStringLiteral("headerTitle"))->text(), QStringLiteral("New folder"));
    QCOMPARE(dlg.findChild<QLabel *>(QStringLiteral("infoLabel"))->text(),
             QStringLiteral("Enter the name of the new folder"));
}

void tst_PxCommonDialogs::urlStartsWithHttp()
{
    PxSelectUrlDlg dlg;
    // The field starts with the scheme, so the user can type on from there.
    QCOMPARE(dlg.url(), QStringLiteral("http://"));
}

// Only the result of exec() says whether the user confirmed.
void tst_PxCommonDialogs::urlKeepsTypedTextAfterCancel()
{
    PxSelectUrlDlg dlg;
    PxModalDriver driver;
    // Here "pushButton" is the cancel button. The blanks around the address show that url()
    // returns the field unchanged.
    typeThenClick(driver, QStringLiteral("PxSelectUrlDlg"), QStringLiteral("lineEdit"),
                  QStringLiteral(" http://example.org/a "), QStringLiteral("pushButton"));
    QCOMPARE(runDialog(dlg, driver), 0);
    QCOMPARE(dlg.url(), QStringLiteral(" http://example.org/a "));
}

void tst_PxCommonDialogs::emptyUrlCanBeConfirmed()
{
    PxSelectUrlDlg dlg;
    dlg.setUrl(QString());
    PxModalDriver driver;
    bool okEnabled = false;
    driver.onDialog(QStringLiteral("PxSelectUrlDlg"), [&](QWidget *w) {
        // The state is read before the click, since clicking a disabled button does nothing.
        // Unlike the document name dialog, this one lets an empty field be confirmed.
        QAbstractButton *ok = PxModalDriver::findButton(w, QStringLiteral("pushButton_2"));
        okEnabled = ok->isEnabled();
        ok->click();
    });
    QCOMPARE(runDialog(dlg, driver), 1);
    QVERIFY(okEnabled);
    QCOMPARE(dlg.url(), QString());
}

void tst_PxCommonDialogs::documentNameOpensWithDefault()
{
    PxSelectDocumentNameDlg dlg;
    QCOMPARE(dlg.findChild<QLineEdit *>(QStringLiteral("docNameEdit"))->text(), QStringLiteral("Project_1"));
    QVERIFY(PxModalDriver::findButton(&dlg, QStringLiteral("okBtn"))->isEnabled());
    // The field already shows "Project_1", but text() stays null until the dialog is accepted.
    // Code that wants the name must run the dialog first.
    QVERIFY(dlg.text().isNull());
}

void tst_PxCommonDialogs::documentNameOkFollowsEmptiness_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("okEnabled");
    QTest::newRow("every character deleted") << "" << false;
    // OK is off only for a field with no characters; a single blank is enough to turn it on, as
    // the text is not trimmed.
    QTest::newRow("a blank") << " " << true;
    QTest::newRow("a letter") << "a" << true;
}

void tst_PxCommonDialogs::documentNameOkFollowsEmptiness()
{
    QFETCH(QString, typed);
    QFETCH(bool, okEnabled);
    PxSelectDocumentNameDlg dlg;
    auto *edit = dlg.findChild<QLineEdit *>(QStringLiteral("docNameEdit"));
    edit->clear();
    // The keys go straight to the line edit without the dialog being shown. For the empty row no
    // key is sent, so the disabled button results from clear() alone.
    QTest::keyClicks(edit, typed);
    QCOMPARE(PxModalDriver::findButton(&dlg, QStringLiteral("okBtn"))->isEnabled(), okEnabled);
}

// The four cancelling ways give 0 and notAccept gives 2; the name must be null in all five rows.
void tst_PxCommonDialogs::documentNameNullUnlessAccepted_data()
{
    QTest::addColumn<Ending>("ending");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("expected");
    QTest::newRow("Cancel") << ClickButton << "cancelBtn" << 0;
    QTest::newRow("close button") << ClickButton << "closeBtn" << 0;
    QTest::newRow("Escape") << PressEscape << "" << 0;
    QTest::newRow("window closed") << CloseWindow << "" << 0;
    QTest::newRow("notAccept") << InvokeNotAccept << "" << 2;
}

void tst_PxCommonDialogs::documentNameNullUnlessAccepted()
{
    QFETCH(Ending, ending);
    QFETCH(QString, button);
    QFETCH(int, expected);
    PxSelectDocumentNameDlg dlg;
    PxModalDriver driver;
    endDialog(driver, QStringLiteral("PxSelectDocumentNameDlg"), ending, button);
    QCOMPARE(runDialog(dlg, driver), expected);
    // isNull() is stricter than isEmpty(): the null string means that no name was accepted, even
    // though the field still holds the default, as the next check shows.
    QVERIFY(dlg.text().isNull());
    QCOMPARE(dlg.findChild<QLineEdit *>(QStringLiteral("docNameEdit"))->text(), QStringLiteral("Project_1"));
}

void tst_PxCommonDialogs::documentNameKeepsBlanks()
{
    PxSelectDocumentNameDlg dlg;
    PxModalDriver driver;
    typeThenClick(driver, QStringLiteral("PxSelectDocumentNameDlg"), QStringLiteral("docNameEdit"),
                  QStringLiteral("  Lesson 1 "), QStringLiteral("okBtn"));
    QCOMPARE(runDialog(dlg, driver), 1);
    // An accepted name is taken over with its leading and trailing blanks.
    QCOMPARE(dlg.text(), QStringLiteral("  Lesson 1 "));

    // A later cancel forgets the accepted name.
    endDialog(driver, QStringLiteral("PxSelectDocumentNameDlg"), ClickButton, QStringLiteral("cancelBtn"));
    QCOMPARE(runDialog(dlg, driver), 0);
    QVERIFY(dlg.text().isNull());
}

QTEST_MAIN(tst_PxCommonDialogs)
#include "tst_pxcommondialogs.moc"
