// The window checks of the session tests find what they are for, on small
// windows built to hold one fault each, and stay quiet on the same windows
// without it.

#include <QButtonGroup>
#include <QComboBox>
#include <QListWidget>
#include <QTreeWidget>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QGraphicsDropShadowEffect>
#include <QRegularExpression>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QToolButton>
#include <QtTest>

#include "pxwidgetchecks.h"

// The tests that build a window show it and wait until it is exposed before they call a check, so
// that layout, style and fonts are applied by then. markupLaidOut and plainText work on strings
// alone. The window checks return a list with one string for each fault, so an empty list means a
// quiet check, and the sizes compared below are numbers of faults.
class tst_PxWidgetChecks : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void clippedTexts_data();
    void clippedTexts();
    void shortenedRows_data();
    void shortenedRows();
    void markupLaidOut_data();
    void markupLaidOut();
    void doubledBlanks_data();
    void doubledBlanks();
    void overlappingSiblings();
    void emptyPictures_data();
    void emptyPictures();
    void plainText();
    void labelsInAPage_data();
    void labelsInAPage();
    void unmarkedChecks_data();
    void unmarkedChecks();
    void smearedTexts_data();
    void smearedTexts();
};

// The style sheets name their pictures relative to the programs' working folder.
void tst_PxWidgetChecks::initTestCase()
{
    // The current folder belongs to the whole process and stays set for all the tests that follow.
    // Sheets with url(style/marks/...) find their picture only from here. If the folder cannot be
    // entered, the failure in initTestCase() keeps the tests from running at all.
    QVERIFY(QDir::setCurrent(QStringLiteral(PX_RESOURCES_DIR)));
}

void tst_PxWidgetChecks::clippedTexts_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("cut");
    // At 30 px none of the three widgets can hold the sentence, at 600 px each is expected to.
    // Both widths stay inside the window of 700 px, so the widget's own width decides the result
    // and not the window's edge.
    for (const char *kind : {"label", "push", "check"}) {
        QTest::newRow(qPrintable(QStringLiteral("%1 narrow").arg(QLatin1String(kind)))) << kind << 30 << true;
        QTest::newRow(qPrintable(QStringLiteral("%1 wide").arg(QLatin1String(kind)))) << kind << 600 << false;
    }
    // A caption the program shortens to its button's width, the whole kept in the tool tip.
    QTest::newRow("tool shortened") << "shortened" << 60 << true;
    QTest::newRow("tool whole") << "shortened" << 600 << false;
}

void tst_PxWidgetChecks::clippedTexts()
{
    QFETCH(QString, kind);
    QFETCH(int, width);
    QFETCH(bool, cut);
    QWidget window;
    window.resize(700, 100);
    const QString text = QStringLiteral("Сколько будет половина от трёх четвертей?");
    QWidget *shown = nullptr;
    // The last branch serves the kind "shortened": its tool button starts without a text, since
    // the caption can be worked out only from the width given further down.
    if (kind == QLatin1String("label"))
        shown = new QLabel(text, &window);
    else if (kind == QLatin1String("push"))
        shown = new QPushButton(text, &window);
    else if (kind == QLatin1String("check"))
        shown = new QCheckBox(text, &window);
    else
        shown = new QToolButton(&window);
    shown->setObjectName(QStringLiteral("shown"));
    shown->setGeometry(0, 0, width, 30);
    // Only the kind "shortened" gets here. The caption is cut to the width less 6 px, so 60 leaves
    // 54 px and ends in "…", while 600 leaves 594 px and the caption should equal the tool tip.
    // The button then has room for the text it holds, and only the tool tip tells that something
    // was lost.
    if (auto *tool = qobject_cast<QToolButton *>(shown)) {
        tool->setToolTip(text);
        tool->setText(tool->fontMetrics().elidedText(text, Qt::ElideRight, width - 6));
    }
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QStringList faults = pxClippedTexts(&window);
    QCOMPARE(faults.size(), cut ? 1 : 0);
    // The message has to open with the object name and the full sentence, so that the widget can
    // be found from a failed run. For the shortened caption only the number of faults is checked.
    if (cut && kind != QLatin1String("shortened"))
        QVERIFY2(faults.first().startsWith(QStringLiteral("shown \"") + text), qPrintable(faults.first()));
}

void tst_PxWidgetChecks::shortenedRows_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("fault");
    // The closed box has a wording of its own, the other three kinds share "row shortened". The
    // width is that of the whole widget for the closed box and the list, and of the second column
    // for the tree. The box list replaces it by a measured one and uses only whether a fault is
    // expected.
    for (const char *kind : {"closed box", "box list", "list", "tree"}) {
        const QString k = QLatin1String(kind);
        const QString fault = k == QLatin1String("closed box") ? QStringLiteral("closed box shortens it")
                                                               : QStringLiteral("row shortened");
        QTest::newRow(qPrintable(k + QStringLiteral(" narrow"))) << k << 120 << fault;
        QTest::newRow(qPrintable(k + QStringLiteral(" wide"))) << k << 900 << QString();
    }
}

// A text a combo box (closed or opened), a list or a tree row shortens with "…".
void tst_PxWidgetChecks::shortenedRows()
{
    QFETCH(QString, kind);
    QFETCH(int, width);
    QFETCH(QString, fault);
    const QString text = QStringLiteral("Когда слайд отмечен как непройденный");
    QWidget window;
    window.resize(1000, 300);
    QWidget *shown = nullptr;
    if (kind == QLatin1String("closed box") || kind == QLatin1String("box list")) {
        auto *box = new QComboBox(&window);
        // The first item added to an empty combo box becomes the current one. The closed box
        // therefore shows "Lock" until index 1 is chosen, and in the kind "box list" the long text
        // stands only in the opened list, where a fault can come from nowhere but the row.
        box->addItem(QStringLiteral("Lock"));
        box->addItem(text);
        if (kind == QLatin1String("closed box")) {
            box->setCurrentIndex(1);
        } else {
            // Wide enough for every item in the box's font: its list draws the long one
            // in a font twice as large, as the scenario dialogs give their rows a font.
            QFont large = box->font();
            // Doubling needs a font sized in points: pointSizeF() gives -1 for a font sized in
            // pixels.
            large.setPointSizeF(large.pointSizeF() * 2);
            box->setItemData(1, large, Qt::FontRole);
            // If the text takes 300 px in the box's font, the narrow case gets 360 px: enough for
            // the closed box, too little for the row, which needs about 600 px in the doubled
            // font. The wide case gets those 600 px and 200 more.
            width = fault.isEmpty() ? QFontMetrics(large).horizontalAdvance(text) + 200
                                    : box->fontMetrics().horizontalAdvance(text) + 60;
        }
        shown = box;
    } else if (kind == QLatin1String("list")) {
        auto *list = new QListWidget(&window);
        list->addItem(text);
        // With the bar off there is no scrolling to the rest of a long row, so the narrow list has
        // to shorten it.
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        shown = list;
    } else {
        auto *tree = new QTreeWidget(&window);
        tree->setColumnCount(2);
        auto *parent = new QTreeWidgetItem(tree, {QStringLiteral("Lesson"), QStringLiteral("x")});
        // The long text sits in the second column of a child row, so a check that looked only at
        // top rows or first columns would miss it. The parent must be expanded, or the row is not
        // shown at all.
        new QTreeWidgetItem(parent, {QStringLiteral("y"), text});
        tree->expandAll();
        tree->setColumnWidth(0, 150);
        tree->setColumnWidth(1, width);
        tree->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        shown = tree;
        // The tree is made 190 px wider than the tested column: 150 for the first column and 40 to
        // spare. A column of 120 px gives a tree of 310 px.
        width += 190;
    }
    shown->setObjectName(QStringLiteral("shown"));
    shown->setGeometry(0, 0, width, 200);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // pxClippedTexts() may report other cuts in the same window, so only the messages about
    // shortened texts are kept. The two filters are added together: a message that held both
    // wordings would count twice and break the comparison with one.
    const QStringList all = pxClippedTexts(&window);
    const QStringList faults = all.filter(QStringLiteral("shortened")) + all.filter(QStringLiteral("shortens it"));
    if (fault.isEmpty()) {
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    } else {
        QVERIFY2(faults.size() == 1, qPrintable(faults.join(QLatin1Char('\n'))));
        QVERIFY2(faults.first().contains(fault) && faults.first().contains(text), qPrintable(faults.first()));
    }
    // The rows of a combo box belong to its popup view, and that view must not be open once the
    // check has returned. For a list or a tree the cast gives null and the line passes.
    auto *box = qobject_cast<QComboBox *>(shown);
    QVERIFY(!box || !box->view()->isVisible());
}

void tst_PxWidgetChecks::markupLaidOut_data()
{
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("fault");
    // The tags are left open on purpose of the nesting: each table starts inside the cell of the
    // one before, 18 deep, with a single letter in the innermost cell.
    const QString tables = QStringLiteral("<table><tr><td>").repeated(18) + QStringLiteral("x");
    // The columns hold the string given to the widget, the format it is read in, the text as its
    // author wrote it, and a part of the expected message. The same tables are a fault when Qt
    // guesses the format and none when they are shown as plain text or escaped, since the reader
    // then sees the characters that were written.
    QTest::newRow("nested tables, guessed") << tables << int(Qt::AutoText) << tables << "18 tables";
    QTest::newRow("nested tables, plain") << tables << int(Qt::PlainText) << tables << "";
    QTest::newRow("nested tables, escaped") << "<qt>" + tables.toHtmlEscaped() << int(Qt::AutoText) << tables << "";
    QTest::newRow("picture") << "<img src=\"a.png\">" << int(Qt::RichText) << "<img src=\"a.png\">" << "1 pictures";
    QTest::newRow("list") << "<ul><li>a</li></ul>" << int(Qt::AutoText) << "<ul><li>a</li></ul>" << "lists";
    // Read as rich text this shows "Fractions" without its tags, which is not what was written. In
    // the next row the shown string has a word more than the written one, and that is no fault.
    QTest::newRow("bold, guessed") << "<b>Fractions</b>" << int(Qt::AutoText) << "<b>Fractions</b>" << "not the text";
    QTest::newRow("words") << "Slide Fractions" << int(Qt::AutoText) << "Fractions" << "";
}

void tst_PxWidgetChecks::markupLaidOut()
{
    QFETCH(QString, shown);
    QFETCH(int, format);
    QFETCH(QString, written);
    QFETCH(QString, fault);
    // One string may give several messages, so a row asks only that some message contains its
    // part. A row with an empty part asks for no message at all.
    const QStringList faults = pxMarkupLaidOut(shown, Qt::TextFormat(format), written);
    if (fault.isEmpty())
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    else
        QVERIFY2(!faults.filter(fault).isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

void tst_PxWidgetChecks::doubledBlanks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("doubled");
    QTest::newRow("single blanks") << "Total test score:" << false;
    QTest::newRow("two blanks between words") << "Total test  score:" << true;
    // Blanks before the first word and after the last do not count, only those between words. The
    // row after this one puts the pair behind a line break, so the check has to look past the
    // first line.
    QTest::newRow("blanks at the ends") << "  Score: " << false;
    QTest::newRow("on a second line") << "Save the test?\nIt was  changed." << true;
    // A label that guesses its format takes this for rich text, where a run of blanks is drawn as
    // one.
    QTest::newRow("rich text draws one") << "<b>Total</b>  score" << false;
}

void tst_PxWidgetChecks::doubledBlanks()
{
    QFETCH(QString, text);
    QFETCH(bool, doubled);
    QWidget window;
    window.resize(400, 200);
    auto *label = new QLabel(text, &window);
    label->setObjectName(QStringLiteral("label"));
    auto *button = new QPushButton(text, &window);
    button->setObjectName(QStringLiteral("button"));
    button->move(0, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QStringList faults = pxDoubledBlanks(&window);
    // The label and the button carry the same text, so a doubled blank gives two faults, one for
    // each widget.
    QVERIFY2(faults.size() == (doubled ? 2 : 0), qPrintable(faults.join(QLatin1Char('\n'))));
    label->hide();
    button->hide();
    // With both widgets hidden even the doubled rows must give an empty list: the check judges
    // only what is on show.
    QCOMPARE(pxDoubledBlanks(&window), QStringList());
}

void tst_PxWidgetChecks::overlappingSiblings()
{
    QWidget window;
    window.resize(300, 100);
    auto *left = new QLabel(QStringLiteral("left"), &window);
    auto *right = new QLabel(QStringLiteral("right"), &window);
    left->setObjectName(QStringLiteral("left"));
    right->setObjectName(QStringLiteral("right"));
    // The labels touch without overlapping: the left one covers x from 0 to 99 and the right one
    // starts at 100. A shared edge must not be reported.
    left->setGeometry(0, 0, 100, 30);
    right->setGeometry(100, 0, 100, 30);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(pxOverlappingSiblings(&window), QStringList());

    // The right label now starts at x 90 and y 10. The left one reaches to x 99 and y 29, so they
    // share 10 columns and 20 rows, the "10 x 20 px" of the message. The window has no object name
    // and appears under its class name.
    right->move(90, 10);
    QCOMPARE(pxOverlappingSiblings(&window),
             QStringList(QStringLiteral("left and right in QWidget overlap by 10 x 20 px")));
    // What is hidden covers nothing.
    right->hide();
    QCOMPARE(pxOverlappingSiblings(&window), QStringList());
}

void tst_PxWidgetChecks::emptyPictures_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("empty");
    QTest::newRow("label with a picture") << "label" << false;
    QTest::newRow("label with a transparent picture") << "transparent label" << true;
    QTest::newRow("tool button with an icon") << "tool" << false;
    QTest::newRow("tool button whose icon file is missing") << "missing tool" << true;
    QTest::newRow("tool button without icon or text") << "bare tool" << true;
    QTest::newRow("push button with text only") << "text push" << false;
    QTest::newRow("green icon on a white face") << "white push" << false;
    QTest::newRow("green icon on a green face") << "green push" << true;
}

void tst_PxWidgetChecks::emptyPictures()
{
    QFETCH(QString, kind);
    QFETCH(bool, empty);
    QWidget window;
    window.resize(200, 100);
    QPixmap solid(16, 16);
    solid.fill(Qt::darkGreen);
    QPixmap clear(16, 16);
    clear.fill(Qt::transparent);
    QWidget *shown = nullptr;
    // The last word of the kind picks the widget and the whole string picks the variant. "bare
    // tool" matches neither inner condition, so its button keeps no icon and no text.
    if (kind.endsWith(QLatin1String("label"))) {
        auto *label = new QLabel(&window);
        label->setPixmap(kind == QLatin1String("label") ? solid : clear);
        shown = label;
    } else if (kind.endsWith(QLatin1String("tool"))) {
        auto *tool = new QToolButton(&window);
        if (kind == QLatin1String("tool"))
            tool->setIcon(QIcon(solid));
        else if (kind == QLatin1String("missing tool"))
            tool->setIcon(QIcon(QStringLiteral("./skins/icons/no_such_icon.png")));
        shown = tool;
    } else {
        auto *push = new QPushButton(QStringLiteral("OK"), &window);
        if (kind != QLatin1String("text push")) {
            QPixmap mark(16, 16);
            // This is the colour #4ca046, the same as the green face below. There the icon has
            // solid pixels and still cannot be seen, so the check has to weigh it against the
            // ground it is drawn on. The caption "OK" does not excuse the lost icon, as the row
            // expects a fault.
            mark.fill(QColor(76, 160, 70));
            push->setIcon(QIcon(mark));
            push->setStyleSheet(kind == QLatin1String("green push")
                                    ? QStringLiteral("QPushButton { background-color: #4ca046; border: none; }")
                                    : QStringLiteral("QPushButton { background-color: #ffffff; border: none; }"));
        }
        shown = push;
    }
    shown->setGeometry(10, 10, 40, 40);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(pxEmptyPictures(&window).size(), empty ? 1 : 0);
}

void tst_PxWidgetChecks::plainText()
{
    // A single "&" marks the shortcut letter and is dropped, while "&&" stands for one real "&".
    // Tags are dropped too, so the result is the text as a reader sees it.
    QCOMPARE(pxPlainText(QStringLiteral("&Save && close")), QStringLiteral("Save & close"));
    QCOMPARE(pxPlainText(QStringLiteral("<b>Bold</b> text")), QStringLiteral("Bold text"));
}


void tst_PxWidgetChecks::labelsInAPage_data()
{
    QTest::addColumn<bool>("wrapped");
    QTest::addColumn<bool>("scrollsSideways");
    QTest::addColumn<bool>("cut");
    QTest::newRow("one line, the page does not scroll sideways") << false << false << true;
    QTest::newRow("one line, the page scrolls sideways") << false << true << false;
    QTest::newRow("wrapped, the page does not scroll sideways") << true << false << false;
}

// A label wider than the page it is on is cut by the page, though the window is wide
// enough, unless the learner can scroll to the rest.
void tst_PxWidgetChecks::labelsInAPage()
{
    QFETCH(bool, wrapped);
    QFETCH(bool, scrollsSideways);
    QFETCH(bool, cut);
    QWidget window;
    window.resize(900, 200);
    auto *page = new QScrollArea(&window);
    page->setGeometry(0, 0, 300, 200);
    page->setHorizontalScrollBarPolicy(scrollsSideways ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    // The page fits its content to its own width, but not below the content's minimum. A label on
    // one line needs its full text width and pushes the content past the 300 px of the page; a
    // wrapped label can break its lines and fit.
    page->setWidgetResizable(true);
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    auto *label = new QLabel(QStringLiteral("Because the cells of the root tip divide by mitosis, the daughter cells are alike."));
    label->setWordWrap(wrapped);
    layout->addWidget(label);
    // The layout is filled before the page receives the content. setWidget() also takes ownership
    // of it, so nothing here deletes it.
    page->setWidget(content);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QStringList faults = pxClippedTexts(&window);
    QVERIFY2(faults.size() == (cut ? 1 : 0), qPrintable(faults.join(QLatin1Char('\n'))));
}

// Marks the boxes of a row disabled, as the settings a dialog shows but locks.
static const QString kLocked = QStringLiteral("/* locked */");

// A file that cannot be opened gives a text starting with "(missing" and its name in place of a
// sheet. The test looks for that start and fails with the name, where an empty sheet would pass
// for the plain style.
static QString readSheet(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QStringLiteral("(missing %1)").arg(fileName);
}

void tst_PxWidgetChecks::unmarkedChecks_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<bool>("unmarked");
    for (const char *kind : {"radio", "check"}) {
        const QString k = QString::fromLatin1(kind);
        // An empty sheet leaves the drawing to the style in use, whose own marks must be accepted.
        QTest::newRow(qPrintable(k + QStringLiteral(", as the style draws it"))) << k << QString() << false;
        // A light text colour on a dark ground leaves the style's mark light on a white box.
        QTest::newRow(qPrintable(k + QStringLiteral(", light text on a dark ground")))
            << k << QStringLiteral(".QWidget { background-color: #24272b; } QRadioButton, QCheckBox { color: #e3e6ea; }") << true;
        // The rule names no state, so it draws the checked and the unchecked indicator alike, and
        // the two cannot be told apart.
        QTest::newRow(qPrintable(k + QStringLiteral(", a checked indicator as the unchecked one")))
            << k << QStringLiteral("QRadioButton::indicator, QCheckBox::indicator { border: 1px solid #50565e; background-color: #ffffff; }")
            << true;
        // Filled whole, a box says nothing of its state to one who has no unchecked box beside it.
        const QString boxes = QStringLiteral("QRadioButton::indicator, QCheckBox::indicator { border: 1px solid #50565e; background-color: #ffffff; }");
        QTest::newRow(qPrintable(k + QStringLiteral(", a checked indicator filled")))
            << k << boxes + QStringLiteral(" QRadioButton::indicator:checked, QCheckBox::indicator:checked { background-color: #2b5f9e; }")
            << true;
        // The fill is the same kind of change as in the row before; the tick is what turns the
        // result. The next row leaves the ground white, so there the tick alone has to be enough.
        QTest::newRow(qPrintable(k + QStringLiteral(", a checked indicator filled, a tick on it")))
            << k << boxes + QStringLiteral(" QRadioButton::indicator:checked, QCheckBox::indicator:checked { background-color: #d08c2f;"
                                           " image: url(style/marks/tick-dark.svg); }")
            << false;
        QTest::newRow(qPrintable(k + QStringLiteral(", a tick on the indicator's ground")))
            << k << boxes + QStringLiteral(" QRadioButton::indicator:checked, QCheckBox::indicator:checked {"
                                           " image: url(style/marks/tick-grey.svg); }")
            << false;
        // Every colour theme, over the base sheet, as the programs load them.
        const QDir styles(QStringLiteral(PX_RESOURCES_DIR "/style"));
        // The rows are made from the folder's contents, so a new theme file is tested without a
        // change here. A theme is put after the base sheet because, of two rules of equal weight,
        // the later one wins; base.qss itself is taken once.
        for (const QString &file : styles.entryList({QStringLiteral("*.qss")}, QDir::Files, QDir::Name)) {
            QString sheet = readSheet(styles.filePath(QStringLiteral("base.qss")));
            if (file != QLatin1String("base.qss"))
                sheet += readSheet(styles.filePath(file));
            QTest::newRow(qPrintable(k + QStringLiteral(", theme ") + file)) << k << sheet << false;
            // The marker is a style sheet comment and changes nothing in the drawing. It must stay
            // at the very end, where the test looks for it to disable the boxes.
            QTest::newRow(qPrintable(k + QStringLiteral(", locked, theme ") + file)) << k << sheet + kLocked << false;
        }
    }
}

// Both states are judged however the box stands, and the box is left as it was: a
// radio button of an exclusive group, checked, is drawn unchecked as well.
void tst_PxWidgetChecks::unmarkedChecks()
{
    QFETCH(QString, kind);
    QFETCH(QString, sheet);
    QFETCH(bool, unmarked);
    QVERIFY2(!sheet.startsWith(QLatin1String("(missing")), qPrintable(sheet));
    QDialog window;
    window.setStyleSheet(sheet);
    auto *layout = new QHBoxLayout(&window);
    QList<QAbstractButton *> boxes;
    for (int i = 0; i < 2; ++i) {
        if (kind == QLatin1String("radio"))
            boxes << new QRadioButton(QStringLiteral("Shuffling off"), &window);
        else
            boxes << new QCheckBox(QStringLiteral("Right"), &window);
        layout->addWidget(boxes.last());
    }
    for (QAbstractButton *box : boxes)
        box->setEnabled(!sheet.endsWith(kLocked));
    // A button group is exclusive unless told otherwise, so check boxes behave like radio buttons
    // here too: with the first one checked, a click could not simply uncheck it.
    auto *group = new QButtonGroup(&window);
    for (QAbstractButton *box : boxes)
        group->addButton(box);
    boxes.first()->setChecked(true);
    // The spy is made after setChecked(), so that it counts only what the check itself sets off.
    QSignalSpy toggled(boxes.first(), &QAbstractButton::toggled);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QStringList faults = pxUnmarkedChecks(&window);
    // Both boxes have to be reported when the mark is bad, the checked and the unchecked one, so
    // the number is 2 or 0.
    QVERIFY2(faults.size() == (unmarked ? boxes.size() : 0), qPrintable(faults.join(QLatin1Char('\n'))));
    // Pictures are saved only when the variable is set. Each run of characters other than small
    // letters, digits and dots becomes one dash, so "radio, theme base.qss" is saved as
    // "checks-radio-theme-base.qss.png".
    if (qEnvironmentVariableIsSet("PX_SCREENSHOT_DIR"))
        window.grab().save(qEnvironmentVariable("PX_SCREENSHOT_DIR") + QStringLiteral("/checks-%1.png").arg(QString::fromLatin1(QTest::currentDataTag()).replace(QRegularExpression(QStringLiteral("[^a-z0-9.]+")), QStringLiteral("-"))));
    // To draw the other state a check may have to lift the exclusiveness and flip the box. All of
    // it must be back afterwards: the checked box, the group's rule and autoExclusive(), which is
    // on by default for radio buttons only. No toggled() may get out, or a program's slots would
    // act on a change the user never made.
    QVERIFY(boxes.first()->isChecked());
    QVERIFY(!boxes.last()->isChecked());
    QVERIFY(group->exclusive());
    QVERIFY(boxes.first()->autoExclusive() == (kind == QLatin1String("radio")));
    QCOMPARE(toggled.count(), 0);
}

void tst_PxWidgetChecks::smearedTexts_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QColor>("shadow"); // invalid: the shadow is off
    QTest::addColumn<bool>("smeared");
    const QString light = QStringLiteral(".QWidget { background-color: #24272b; } QLabel, QCheckBox { color: #e3e6ea; }");
    const QString dark = QStringLiteral("QLabel, QCheckBox { color: #1f2328; }");
    // The results follow from how near the two colours are in lightness: #e3e6ea is close to white
    // and #1f2328 close to #333333, so these pairs smear, while the crossed pairs stand apart.
    // Each colour of text appears with a good and a bad shadow, so neither colour is a fault by
    // itself.
    for (const char *kind : {"label", "check"}) {
        const QString k = QString::fromLatin1(kind);
        QTest::newRow(qPrintable(k + QStringLiteral(", dark text, white shadow"))) << k << dark << QColor(Qt::white) << false;
        QTest::newRow(qPrintable(k + QStringLiteral(", light text, white shadow"))) << k << light << QColor(Qt::white) << true;
        QTest::newRow(qPrintable(k + QStringLiteral(", light text, black shadow"))) << k << light << QColor(Qt::black) << false;
        QTest::newRow(qPrintable(k + QStringLiteral(", dark text, dark shadow"))) << k << dark << QColor(0x33, 0x33, 0x33) << true;
        QTest::newRow(qPrintable(k + QStringLiteral(", light text, shadow off"))) << k << light << QColor() << false;
    }
}

// A shadow a pixel off the glyphs lifts them when it stands apart from them, and
// blurs them when it is about as light or as dark.
void tst_PxWidgetChecks::smearedTexts()
{
    QFETCH(QString, kind);
    QFETCH(QString, sheet);
    QFETCH(QColor, shadow);
    QFETCH(bool, smeared);
    QDialog window;
    window.setStyleSheet(sheet);
    auto *layout = new QHBoxLayout(&window);
    QWidget *text = nullptr;
    if (kind == QLatin1String("label"))
        text = new QLabel(QStringLiteral("File name"), &window);
    else
        text = new QCheckBox(QStringLiteral("Questionary"), &window);
    layout->addWidget(text);
    auto *effect = new QGraphicsDropShadowEffect;
    // One pixel right and down with no blur radius gives a sharp second copy of the glyphs.
    effect->setOffset(1, 1);
    effect->setBlurRadius(0);
    // For the row with the shadow off the effect still gets white, the colour that is a fault
    // under light text. The row passes only if the check heeds that the effect is disabled.
    effect->setColor(shadow.isValid() ? shadow : QColor(Qt::white));
    effect->setEnabled(shadow.isValid());
    // The widget takes ownership of the effect.
    text->setGraphicsEffect(effect);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QStringList faults = pxSmearedTexts(&window);
    QVERIFY2(faults.size() == (smeared ? 1 : 0), qPrintable(faults.join(QLatin1Char('\n'))));
}

// QTEST_MAIN supplies main() with the application object the widgets need. The moc file comes in
// below because the Q_OBJECT class is declared in this source and not in a header.
QTEST_MAIN(tst_PxWidgetChecks)
#include "tst_pxwidgetchecks.moc"
