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
