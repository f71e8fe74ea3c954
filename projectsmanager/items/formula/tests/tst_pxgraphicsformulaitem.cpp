/*
 * Checks the formula item mainly by painting it into an image and comparing that with an expected
 * one. The expectation comes from a separately laid-out QtMmlDocument, from error text drawn
 * directly, or from a second item that reached the same state another way. A formula set without a
 * size is rendered at once, while one given a size waits for its first paint, so the moment a
 * MathML warning appears tells when the work was done. Expected warnings are announced before the
 * call that triggers them.
 */
#include <QDomDocument>
#include <QGraphicsBlurEffect>
#include <QPainter>
#include <QTranslator>
#include <QtTest>

#include "items/formula/pxgraphicsformulaitem.h"
#include "pxpicturetestkit.h"
#include "qtmmldocument.h"

namespace {

const char *const Fraction = "<math><mi>x</mi><mo>=</mo><mfrac><mn>1</mn><mn>2</mn></mfrac></math>";

QImage transparentImage(const QSize &size)
{
    // QImage comparison needs equal formats as well as equal pixels, so this has to match the
    // format of the images that painted() returns.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// The error image as the user should see it: the two lines centred on a transparent image.
QImage errorImage(const QSize &size, const QString &text)
{
    QImage image = transparentImage(size);
    QPainter painter(&image);
    painter.drawText(QRect(QPoint(0, 0), size), Qt::AlignCenter, text);
    return image;
}

// Answers one text of the "QApplication" context, as a loaded translation would.
class ErrorTranslator : public QTranslator
{
public:
    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        if (QByteArray(context) == "QApplication" && QByteArray(sourceText) == "Error in \"MML\" code.")
            return QStringLiteral("Fehler im MML-Code.");
        // A null string means no translation, and Qt then falls back to the source text. The line
        // and column part of the error therefore stays English.
        return QString();
    }
    bool isEmpty() const override { return false; }
};

} // namespace

// The tests make their own items but share the item's cache of laid-out images, which is keyed by
// the formula text. Texts that fail to parse are not kept there, so they warn again in each item
// that renders them.
class tst_PxGraphicsFormulaItem : public QObject
{
    Q_OBJECT
private slots:
    void newItem();
    void formulaTakesLaidOutSize();
    void malformedFormulaShowsWhere_data();
    void malformedFormulaShowsWhere();
    void errorImageTakesCurrentSizeCut();
    void tooLargeFormulaSaysSo();
    void errorTextGoesThroughTranslation();
    void givenSizeIsKept();
    void resizeRescalesFromRenderedImage();
    void pixmapOfItemSizeIsDrawnUnchanged();
    void roundTrip();
    void elementChildIsNoFormula();
    void readFormulaIsLaidOutWhenFirstDrawn_data();
    void readFormulaIsLaidOutWhenFirstDrawn();
    void readDefaults();
    void otherKindIsRefused();
};

void tst_PxGraphicsFormulaItem::newItem()
{
    PxGraphicsFormulaItem item;
    QCOMPARE(item.type(), QGraphicsItem::UserType + 59);
    QCOMPARE(item.mmlCode(), QString(""));
    QCOMPARE(item.size(), QSizeF(200, 100));
    QVERIFY(item.isResizable());
    // Nothing is pending on a new item, so painting does not lay out its empty text. Passing an
    // empty text to setMml() does render it and gives the error image, as the "empty text" row
    // shows.
    QCOMPARE(inkRect(painted(item, QSize(220, 120))), QRect()); // nothing to draw yet
    verifyEditableFlags(item);
}

void tst_PxGraphicsFormulaItem::formulaTakesLaidOutSize()
{
    QtMmlDocument document;
    // Must equal the item's BaseFontPointSize, or the two layouts differ in size.
    document.setBaseFontPointSize(30);
    QVERIFY(document.setContent(Fraction));
    const QSize laidOut = document.size();
    QVERIFY(laidOut.width() >= 40 && laidOut.height() >= 40);

    PxGraphicsFormulaItem item;
    item.setMml(Fraction);
    QCOMPARE(item.mmlCode(), QString(Fraction));
    QCOMPARE(item.size(), QSizeF(laidOut));
    const QImage image = painted(item, laidOut + QSize(10, 10));
    const QRect ink = inkRect(image);
    QVERIFY(!ink.isEmpty());
    QVERIFY(QRect(QPoint(0, 0), laidOut).contains(ink));
    QCOMPARE(qAlpha(image.pixel(0, 0)), 0);                          // transparent around the glyphs
    QCOMPARE(qAlpha(image.pixel(laidOut.width() - 1, 0)), 0);
}

void tst_PxGraphicsFormulaItem::malformedFormulaShowsWhere_data()
{
    QTest::addColumn<QString>("mml");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");
    QTest::newRow("unclosed element") << "<math><mi>x</mi>\n<mo>=</math>" << 2 << 12;
    QTest::newRow("text outside markup") << "x + 1" << 1 << 1;
    QTest::newRow("mismatched tag, third line") << "<math>\n<mrow>\n<mi>a</mn></mrow></math>" << 3 << 10;
    QTest::newRow("empty text") << "" << 1 << 1;
}

void tst_PxGraphicsFormulaItem::malformedFormulaShowsWhere()
{
    QFETCH(QString, mml);
    QFETCH(int, line);
    QFETCH(int, column);
    const QString where = QString("Line: %1 Column: %2").arg(line).arg(column);
    // Announced before setMml(), which renders at once. QtTest also fails the test if an announced
    // message does not come.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^MathML error: \".*\" " + where));
    PxGraphicsFormulaItem item;
    item.setMml(mml);
    // The error image is made at the item's current size, and the item then takes the size of that
    // image, so 200 by 100 stays.
    QCOMPARE(item.size(), QSizeF(200, 100));
    const QImage image = painted(item, QSize(200, 100));
    QCOMPARE(image, errorImage(QSize(200, 100), "Error in \"MML\" code.\n" + where));
    const QRect ink = inkRect(image);
    QVERIFY(!ink.isEmpty());
    QVERIFY(qAbs(ink.center().x() - 100) <= 2 && qAbs(ink.center().y() - 50) <= 2);
}

void tst_PxGraphicsFormulaItem::errorImageTakesCurrentSizeCut()
{
    PxGraphicsFormulaItem item;
    item.setSize(QSizeF(150.7, 60.2), Qt::IgnoreAspectRatio);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^MathML error"));
    item.setMml("<math>");
    // The image size is cut to whole pixels, 150.7 to 150 and 60.2 to 60, and the item takes it
    // over.
    QCOMPARE(item.size(), QSizeF(150, 60));
}

// A formula too large to draw in reasonable time shows a note instead, and is kept.
void tst_PxGraphicsFormulaItem::tooLargeFormulaSaysSo()
{
    const QString mml = "<math>" + QString("<mi>x</mi><mo>+</mo>").repeated(50000) + "</math>";
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^MathML error: \"the formula has more than"));
    PxGraphicsFormulaItem item;
    // With a size given nothing is laid out here; the announced warning comes from painted()
    // below.
    item.setMmlCode(mml, QSizeF(300, 100));
    QImage expected = transparentImage(QSize(300, 100));
    QPainter painter(&expected);
    painter.drawText(QRect(0, 0, 300, 100), Qt::AlignCenter | Qt::TextWordWrap,
                     PxGraphicsFormulaItem::tooLargeText());
    painter.end();
    QCOMPARE(painted(item, QSize(300, 100)), expected);
    QCOMPARE(item.mmlCode(), mml);
}

void tst_PxGraphicsFormulaItem::errorTextGoesThroughTranslation()
{
    ErrorTranslator translator;
    QCoreApplication::installTranslator(&translator);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^MathML error"));
    PxGraphicsFormulaItem item;
    item.setMml("x");
    // The note was drawn into the image inside setMml(), so removing the translator before
    // painting does not change its language.
    QCoreApplication::removeTranslator(&translator);
    QCOMPARE(painted(item, QSize(200, 100)),
             errorImage(QSize(200, 100), "Fehler im MML-Code.\nLine: 1 Column: 1"));
}

void tst_PxGraphicsFormulaItem::givenSizeIsKept()
{
    PxGraphicsFormulaItem item;
    item.setMmlCode(Fraction, QSizeF(300, 90));
    QCOMPARE(item.size(), QSizeF(300, 90));
    // A default QSizeF counts as empty, so the item renders at once and takes its natural size
    // again.
    item.setMmlCode(Fraction, QSizeF());
    QtMmlDocument document;
    document.setBaseFontPointSize(30);
    document.setContent(Fraction);
    QCOMPARE(item.size(), QSizeF(document.size()));
}

void tst_PxGraphicsFormulaItem::resizeRescalesFromRenderedImage()
{
    PxGraphicsFormulaItem item;
    item.setMml(Fraction);
    const QSizeF natural = item.size();
    const QRect naturalInk = inkRect(painted(item, QSize(400, 400)));
    item.setSize(QSizeF(natural.width() * 2 + 0.5, natural.height()), Qt::IgnoreAspectRatio);
    const QRect wideInk = inkRect(painted(item, QSize(400, 400)));
    QVERIFY(wideInk.right() <= qRound(natural.width() * 2 + 0.5));
    QVERIFY(qAbs(wideInk.width() - 2 * naturalInk.width()) <= 4);
    QCOMPARE(wideInk.height(), naturalInk.height());
    item.setSize(natural, Qt::IgnoreAspectRatio); // back from the rendered image, not blurred
    QCOMPARE(painted(item, QSize(400, 400)), [&] {
        // An item that was not resized gives the reference. Equal pixels rule out that the widened
        // image was merely shrunk again.
        PxGraphicsFormulaItem fresh;
        fresh.setMml(Fraction);
        return painted(fresh, QSize(400, 400));
    }());
}

void tst_PxGraphicsFormulaItem::pixmapOfItemSizeIsDrawnUnchanged()
{
    PxGraphicsFormulaItem item;
    item.setMml(Fraction);
    QPixmap green(item.size().toSize());
    green.fill(Qt::green);
    item.setPixmap(green);
    green.fill(Qt::red); // a deep copy was taken
    QImage image = painted(item, item.size().toSize());
    QCOMPARE(image.pixelColor(1, 1), QColor(Qt::green));
    // setPixmap() replaces the drawn image but not the rendered source, and a new size starts from
    // that source. The green at (1, 1) therefore gives way to the transparent corner of the
    // formula.
    item.setSize(item.size() + QSizeF(10, 0), Qt::IgnoreAspectRatio); // the formula again
    image = painted(item, item.size().toSize());
    QCOMPARE(qAlpha(image.pixel(1, 1)), 0);
}

void tst_PxGraphicsFormulaItem::roundTrip()
{
    // The entity belongs to the formula text. Writing escapes its ampersand once more and reading
    // undoes that one level, so the same text must come back.
    const QString mml = "<math><mi>a</mi><mo>&lt;</mo><mi>b</mi></math>";
    PxGraphicsFormulaItem item;
    item.setMml(mml);
    item.setPos(30, 40.5);
    // Comes after setMml(), which would replace this size with that of the rendered image.
    item.setSize(QSizeF(250, 70), Qt::IgnoreAspectRatio);
    item.setRotation(10);
    item.setOpacity(0.75);
    item.setZValue(6);
    item.setGraphicsEffect(new QGraphicsBlurEffect);

    QDomDocument doc;
    QDomElement element = writtenElement(item, QString(), doc);
    QCOMPARE(element.tagName(), QString("FormulaObject"));
    QVERIFY(!element.hasAttribute("file_name"));
    // reconstruct() takes the formula from the first child, so the effects have to be written
    // after it.
    QVERIFY(element.firstChild().isText());
    QCOMPARE(element.firstChild().toText().data(), mml);
    QCOMPARE(element.lastChildElement().tagName(), QString("effects"));

    QDomDocument reread;
    QVERIFY(reread.setContent(doc.toString()));
    QDomElement readElement = reread.documentElement().firstChildElement();
    PxGraphicsFormulaItem back;
    QCOMPARE(back.reconstruct(QString(), readElement), &back);
    QCOMPARE(back.mmlCode(), mml);
    QCOMPARE(back.pos(), QPointF(30, 40.5));
    QCOMPARE(back.size(), QSizeF(250, 70));
    QCOMPARE(back.rotation(), 10.0);
    QCOMPARE(back.opacity(), 0.75);
    QCOMPARE(back.zValue(), 6.0);
    QVERIFY(qobject_cast<QGraphicsBlurEffect *>(back.graphicsEffect()));
    // Removed from both items so that the comparison covers the formula images alone; Qt deletes
    // an effect replaced by null.
    back.setGraphicsEffect(nullptr);
    item.setGraphicsEffect(nullptr);
    QCOMPARE(painted(back, QSize(260, 80)), painted(item, QSize(260, 80)));
}

void tst_PxGraphicsFormulaItem::elementChildIsNoFormula()
{
    QDomDocument doc;
    doc.setContent(QString("<FormulaObject width='200' height='100'><math><mi>x</mi></math></FormulaObject>"));
    QDomElement element = doc.documentElement();
    PxGraphicsFormulaItem item;
    QVERIFY(item.reconstruct(QString(), element));
    // The formula is expected as escaped text. Here the first child is an element, so it counts as
    // no formula at all.
    QCOMPARE(item.mmlCode(), QString());
    QCOMPARE(item.size(), QSizeF(200, 100));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^MathML error"));
    QCOMPARE(painted(item, QSize(200, 100)),
             errorImage(QSize(200, 100), "Error in \"MML\" code.\nLine: 1 Column: 1"));
}

// A read formula keeps its stored size and is laid out only when first drawn: a
// document of many formulas opens without laying out those nobody looks at.
void tst_PxGraphicsFormulaItem::readFormulaIsLaidOutWhenFirstDrawn_data()
{
    QTest::addColumn<QString>("mml");
    QTest::addColumn<bool>("broken");
    QTest::newRow("fraction") << QString(Fraction) << false;
    // A broken text gives away the moment of its layout by a warning; the fraction is laid out
    // silently and checks the picture.
    QTest::newRow("unclosed") << QString("<math><mi>y</mi>") << true;
}

void tst_PxGraphicsFormulaItem::readFormulaIsLaidOutWhenFirstDrawn()
{
    QFETCH(QString, mml);
    QFETCH(bool, broken);
    QDomDocument doc;
    QDomElement element = doc.createElement("FormulaObject");
    element.setAttribute("width", "180");
    element.setAttribute("height", "70");
    element.appendChild(doc.createTextNode(mml));
    // Static because the handler below must convert to a plain function pointer and so cannot
    // capture a local. It outlives the row, hence the clear().
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &text) {
        if (type == QtWarningMsg)
            warnings << text;
    });
    PxGraphicsFormulaItem item;
    QVERIFY(item.reconstruct(QString(), element));
    const QStringList beforeDrawing = warnings;
    const QImage image = painted(item, QSize(180, 70));
    // Restored before the second item is rendered, since ignoreMessage() works through QtTest's
    // own handler.
    qInstallMessageHandler(previous);
    QCOMPARE(beforeDrawing, QStringList());
    QCOMPARE(warnings.size(), broken ? 1 : 0);
    QCOMPARE(item.size(), QSizeF(180, 70));

    PxGraphicsFormulaItem eager; // the same text, rendered at once, then given the stored size
    if (broken)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^MathML error"));
    // Set before the text so that an error image is made at 180 by 70. A valid formula then takes
    // its natural size, which is why the size is set again afterwards.
    eager.setSize(QSizeF(180, 70), Qt::IgnoreAspectRatio);
    eager.setMml(mml);
    eager.setSize(QSizeF(180, 70), Qt::IgnoreAspectRatio);
    QCOMPARE(image, painted(eager, QSize(180, 70)));
    QVERIFY(!inkRect(image).isEmpty());
}

void tst_PxGraphicsFormulaItem::readDefaults()
{
    QDomDocument doc;
    // Escaped so that the markup arrives as text instead of child elements.
    doc.setContent(QString("<FormulaObject>%1</FormulaObject>").arg(QString(Fraction).toHtmlEscaped()));
    QDomElement element = doc.documentElement();
    PxGraphicsFormulaItem item;
    QVERIFY(item.reconstruct(QString(), element));
    QCOMPARE(item.mmlCode(), QString(Fraction));
    // The element has no width or height, so form() supplies 120 for both.
    QCOMPARE(item.size(), QSizeF(120, 120));
    QCOMPARE(item.pos(), QPointF(0, 0));
    QCOMPARE(item.opacity(), 1.0);
}

void tst_PxGraphicsFormulaItem::otherKindIsRefused()
{
    QDomDocument doc;
    doc.setContent(QString("<TextObject x='3'>x</TextObject>"));
    QDomElement element = doc.documentElement();
    PxGraphicsFormulaItem item;
    // The tag is compared before any value is read, so neither the x nor the text reaches the
    // item.
    QVERIFY(!item.reconstruct(QString(), element));
    QCOMPARE(item.mmlCode(), QString(""));
    QCOMPARE(item.pos(), QPointF(0, 0));
}

QTEST_MAIN(tst_PxGraphicsFormulaItem)
#include "tst_pxgraphicsformulaitem.moc"
