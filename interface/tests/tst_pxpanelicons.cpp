#include <QtTest>

#include <QImage>

// The white pictures on the panel heads are the command glyphs redrawn in white
// for the blue head: every part of the glyph that carries ink (not the white
// paper behind it) is still there, so no head shows a broken picture.
class tst_PxPanelIcons : public QObject
{
    Q_OBJECT
private slots:
    void headKeepsGlyph_data();
    void headKeepsGlyph();
};

namespace {

QImage icon(const QString &name)
{
    return QImage(QStringLiteral(PX_RESOURCES_DIR "/skins/icons/commands/") + name + QStringLiteral(".png"))
        .convertToFormat(QImage::Format_ARGB32);
}

// Solid ink: not the paper, nor an edge blended half into it.
bool inked(QRgb pixel)
{
    return qAlpha(pixel) > 200 && 765 - (qRed(pixel) + qGreen(pixel) + qBlue(pixel)) > 200;
}

} // namespace

void tst_PxPanelIcons::headKeepsGlyph_data()
{
    QTest::addColumn<QString>("head");
    QTest::addColumn<QString>("command");
    QTest::newRow("audio") << "head_audio" << "audio";
    QTest::newRow("formula") << "head_formula" << "formula";
    QTest::newRow("web") << "head_web" << "web_page";
}

void tst_PxPanelIcons::headKeepsGlyph()
{
    QFETCH(QString, head);
    QFETCH(QString, command);
    const QImage white = icon(head);
    const QImage glyph = icon(command);
    QVERIFY(!white.isNull() && !glyph.isNull());
    QCOMPARE(white.size(), glyph.size());
    int ink = 0;
    int lost = 0;
    for (int y = 0; y < glyph.height(); ++y) {
        for (int x = 0; x < glyph.width(); ++x) {
            if (!inked(glyph.pixel(x, y)))
                continue;
            ++ink;
            if (qAlpha(white.pixel(x, y)) < 128)
                ++lost;
        }
    }
    QVERIFY(ink > 20);
    // Edges may differ by a pixel of smoothing, never by a whole part.
    QVERIFY2(lost * 20 <= ink, qPrintable(QStringLiteral("%1 of %2 inked pixels missing").arg(lost).arg(ink)));
}

QTEST_GUILESS_MAIN(tst_PxPanelIcons)
#include "tst_pxpanelicons.moc"
