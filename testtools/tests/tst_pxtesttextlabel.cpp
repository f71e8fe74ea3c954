#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

#include "pxtesttextlabel.h"
#include "pxwholelineslabel.h"

namespace {
using Setup = std::function<void(PxTestTextLabel &)>;

// A long formatted text of about characters, as a teacher's long question is.
QString longText(int characters)
{
    QString text;
    while (text.size() < characters)
        text += QStringLiteral("<p>The <b>water</b> in the <i>flask</i> boils at <span style=\"color:#a03020\">100 "
                               "degrees</span> at the sea's level.</p><ul><li>one <b>reading</b></li></ul>");
    return text;
}

struct Measured {
    QSize hint;
    QSize minimum;
    QList<int> heights;
    bool operator==(const Measured &other) const
    {
        return hint == other.hint && minimum == other.minimum && heights == other.heights;
    }
};

char *toString(const Measured &m)
{
    QStringList heights;
    for (int h : m.heights)
        heights << QString::number(h);
    return qstrdup(qPrintable(QStringLiteral("hint %1x%2, minimum %3x%4, heights %5")
                                  .arg(m.hint.width()).arg(m.hint.height())
                                  .arg(m.minimum.width()).arg(m.minimum.height()).arg(heights.join(QLatin1Char(' ')))));
}

const QList<int> kWidths = { 300, 120, 300, 517, 120, 80, 300 };

Measured measure(PxTestTextLabel &label)
{
    Measured m;
    m.hint = label.sizeHint();
    m.minimum = label.minimumSizeHint();
    for (int width : kWidths)
        m.heights << label.heightForWidth(width);
    return m;
}

// What the label draws at its size, on white.
QImage drawn(PxTestTextLabel &label)
{
    QImage image(label.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    label.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// The colour a test's style sheet gives its class, and how many pixels of image are drawn
// in it and in any colour at all.
const QColor kSheetColour(0xc0, 0x10, 0x20);

void countInk(const QImage &image, int *inked, int *inSheetColour)
{
    *inked = 0;
    *inSheetColour = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() < 230 || c.green() < 230 || c.blue() < 230)
                ++*inked;
            if (c.red() > 140 && c.green() < 90 && c.blue() < 100 && c.red() - c.green() > 80)
                ++*inSheetColour;
        }
    }
}
}

Q_DECLARE_METATYPE(Setup)

// A formatted text's label measures its text once per width and keeps it: asked again,
// at any width it was laid out at, it lays out nothing, and what it answers and draws is
// what a label measuring the same text afresh finds.
class tst_PxTestTextLabel : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void keptMeasuresAreTheFreshOnes_data();
    void keptMeasuresAreTheFreshOnes();
    void aChangeIsMeasuredAnew_data();
    void aChangeIsMeasuredAnew();
    void linkedSheetIsShown_data();
    void linkedSheetIsShown();

private:
    // A label with these settings showing text, nothing measured yet.
    static void make(PxTestTextLabel &label, const QString &text, const Setup &setup, const QString &folder)
    {
        label.setPictureFolder(folder);
        label.setWordWrap(true);
        label.setAlignment(Qt::AlignTop);
        if (setup)
            setup(label);
        label.showText(text, true);
    }

    QTemporaryDir m_folder;
};

void tst_PxTestTextLabel::initTestCase()
{
    QVERIFY(m_folder.isValid());
    QImage wide(900, 40, QImage::Format_RGB32);
    wide.fill(Qt::black);
    QVERIFY(wide.save(m_folder.filePath(QStringLiteral("wide.png"))));
    QVERIFY(wide.copy(0, 0, 60, 40).save(m_folder.filePath(QStringLiteral("small.png"))));
    const QByteArray rule = ".c { color: " + kSheetColour.name().toLatin1() + "; font-size: 20pt; }\n";
    QFile sheet(m_folder.filePath(QStringLiteral("sheet.css")));
    QVERIFY(sheet.open(QIODevice::WriteOnly) && sheet.write(rule) == rule.size());
    sheet.close();
    // One byte past the bound a sheet is read within.
    QFile large(m_folder.filePath(QStringLiteral("large.css")));
    QVERIFY(large.open(QIODevice::WriteOnly));
    const QByteArray filler = "/*" + QByteArray(1000001 - rule.size() - 4, 'x') + "*/";
    QVERIFY(large.write(rule + filler) == 1000001);
    large.close();
    QDir(m_folder.path()).mkpath(QStringLiteral("inner"));
    QVERIFY(QFile::copy(m_folder.filePath(QStringLiteral("sheet.css")), m_folder.filePath(QStringLiteral("outside.css"))));
}

void tst_PxTestTextLabel::linkedSheetIsShown_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("coloured");
    const QString words = QStringLiteral("<p class=\"c\">Styled words of the question</p><p>and more after</p>");
    const QString link = QStringLiteral("<link rel=\"stylesheet\" href=\"%1\">");
    QTest::newRow("sheet in the test's folder") << link.arg(QStringLiteral("sheet.css")) + words << QString() << true;
    QTest::newRow("sheet as a data: address")
        << link.arg(QStringLiteral("data:text/css,.c%20%7Bcolor:%23c01020%7D")) + words << QString() << true;
    QTest::newRow("sheet linked after the text")
        << words + link.arg(QStringLiteral("sheet.css")) + QStringLiteral("<p>last</p>") << QString() << true;
    QTest::newRow("type and rel in capitals")
        << QStringLiteral("<LINK REL=\"StyleSheet\" TYPE=\"text/css\" HREF=\"sheet.css\" />") + words << QString()
        << true;
    QTest::newRow("whole document, sheet in its head")
        << QStringLiteral("<html><head><title>q</title>") + link.arg(QStringLiteral("sheet.css"))
               + QStringLiteral("</head><body>") + words + QStringLiteral("</body></html>")
        << QString() << true;
    QTest::newRow("missing sheet") << link.arg(QStringLiteral("none.css")) + words << QString() << false;
    QTest::newRow("sheet past the bound") << link.arg(QStringLiteral("large.css")) + words << QString() << false;
    QTest::newRow("sheet outside the folder")
        << link.arg(QStringLiteral("../outside.css")) + words << QStringLiteral("inner") << false;
    QTest::newRow("a link of another kind") << QStringLiteral("<link rel=\"icon\" href=\"small.png\">") + words
                                            << QString() << false;
}

// A formatted text that names its style sheet with <link> (in a question, a card, the
// player) shows its words, in the sheet's colour where the sheet may be read; a sheet
// that can't be read leaves the words shown without it.
void tst_PxTestTextLabel::linkedSheetIsShown()
{
    QFETCH(QString, text);
    QFETCH(QString, folder);
    QFETCH(bool, coloured);
    PxTestTextLabel label;
    make(label, text, Setup(), folder.isEmpty() ? m_folder.path() : m_folder.filePath(folder));
    QCOMPARE(label.text(), text); // what the test holds is kept as it was given
    label.resize(label.sizeHint().expandedTo(QSize(300, 60)));
    QVERIFY2(label.sizeHint().height() > 20, qPrintable(QString::number(label.sizeHint().height())));
    int inked = 0;
    int inSheetColour = 0;
    countInk(drawn(label), &inked, &inSheetColour);
    QVERIFY2(inked > 200, qPrintable(QString::number(inked)));
    if (coloured)
        QVERIFY2(inSheetColour > 100, qPrintable(QString::number(inSheetColour)));
    else
        QCOMPARE(inSheetColour, 0);
}

void tst_PxTestTextLabel::keptMeasuresAreTheFreshOnes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Setup>("setup");
    QTest::newRow("short") << QStringLiteral("<b>Water</b> boils.") << Setup();
    QTest::newRow("long") << longText(9800) << Setup();
    QTest::newRow("picture wider than the label")
        << QStringLiteral("<p>Look:</p><p><img src=\"wide.png\"></p><p>and say.</p>") << Setup();
    QTest::newRow("table") << QStringLiteral("<table border=1><tr><td>a long cell of words</td><td>b</td></tr></table>")
                           << Setup();
    QTest::newRow("unwrapped") << longText(600) << Setup([](PxTestTextLabel &l) { l.setWordWrap(false); });
    QTest::newRow("margins") << longText(2000) << Setup([](PxTestTextLabel &l) {
        l.setMargin(7);
        l.setContentsMargins(3, 4, 5, 6);
    });
    QTest::newRow("centred, large font") << longText(2000) << Setup([](PxTestTextLabel &l) {
        l.setAlignment(Qt::AlignCenter);
        QFont font = l.font();
        font.setPointSize(17);
        l.setFont(font);
    });
    QTest::newRow("at least as wide as 250") << longText(2000)
                                             << Setup([](PxTestTextLabel &l) { l.setMinimumWidth(250); });
}

void tst_PxTestTextLabel::keptMeasuresAreTheFreshOnes()
{
    QFETCH(QString, text);
    QFETCH(Setup, setup);
    PxTestTextLabel kept;
    make(kept, text, setup, m_folder.path());
    kept.resize(300, 200);
    const Measured first = measure(kept);
    QVERIFY(first.hint.height() > 0 && first.heights.first() > 0);
    // Each width, a text width the widths give, the unwrapped and the narrowest one: laid out once each.
    const quint64 before = PxTestTextLabel::layoutsDone();
    QCOMPARE(measure(kept), first);
    QCOMPARE(PxTestTextLabel::layoutsDone(), before);

    // Each answer is what a label asked for it alone, first, finds.
    Measured fresh;
    {
        PxTestTextLabel label;
        make(label, text, setup, m_folder.path());
        label.resize(300, 200);
        fresh.hint = label.sizeHint();
    }
    {
        PxTestTextLabel label;
        make(label, text, setup, m_folder.path());
        label.resize(300, 200);
        fresh.minimum = label.minimumSizeHint();
    }
    for (int width : kWidths) {
        PxTestTextLabel label;
        make(label, text, setup, m_folder.path());
        label.resize(300, 200);
        fresh.heights << label.heightForWidth(width);
    }
    QCOMPARE(first, fresh);

    // Drawn at a width after others were measured, it draws as a label never measured.
    PxTestTextLabel drawnFresh;
    make(drawnFresh, text, setup, m_folder.path());
    drawnFresh.resize(300, 200);
    const QImage expected = drawn(drawnFresh);
    QCOMPARE(drawn(kept), expected);
    kept.heightForWidth(517);
    kept.sizeHint();
    QCOMPARE(drawn(kept), expected);
}

void tst_PxTestTextLabel::aChangeIsMeasuredAnew_data()
{
    QTest::addColumn<Setup>("change");
    QTest::newRow("text") << Setup([](PxTestTextLabel &l) { l.showText(QStringLiteral("<p>Short.</p>"), true); });
    QTest::newRow("text made plain") << Setup([](PxTestTextLabel &l) { l.setText(QStringLiteral("plain words")); });
    QTest::newRow("font") << Setup([](PxTestTextLabel &l) {
        QFont font = l.font();
        font.setPointSize(font.pointSize() + 5);
        l.setFont(font);
    });
    QTest::newRow("wrapping") << Setup([](PxTestTextLabel &l) { l.setWordWrap(false); });
    QTest::newRow("alignment") << Setup([](PxTestTextLabel &l) { l.setAlignment(Qt::AlignRight | Qt::AlignTop); });
    QTest::newRow("margin") << Setup([](PxTestTextLabel &l) { l.setMargin(11); });
    QTest::newRow("picture folder") << Setup([](PxTestTextLabel &l) { l.setPictureFolder(QString()); });
}

// Whatever changes what the text looks like, what the label answers afterwards is what a
// fresh label with that change answers.
void tst_PxTestTextLabel::aChangeIsMeasuredAnew()
{
    QFETCH(Setup, change);
    // A picture narrower than the label: one wider is fitted to the room the label had
    // when its text was first shown, and a margin set later leaves it so.
    const QString text = longText(1500) + QStringLiteral("<p><img src=\"small.png\"></p>");
    PxWholeLinesLabel kept;
    make(kept, text, Setup(), m_folder.path());
    kept.resize(300, 200);
    measure(kept);
    change(kept);
    PxWholeLinesLabel fresh;
    make(fresh, text, Setup(), m_folder.path());
    change(fresh);
    fresh.resize(300, 200);
    QCOMPARE(measure(kept), measure(fresh));
    QCOMPARE(kept.PxTestTextLabel::heightForWidth(250), fresh.PxTestTextLabel::heightForWidth(250));
    QCOMPARE(drawn(kept), drawn(fresh));
}

QTEST_MAIN(tst_PxTestTextLabel)
#include "tst_pxtesttextlabel.moc"
