#include "items/formula/pxgraphicsformulaitem.h"

#include <QApplication>
#include <QCache>
#include <QDebug>
#include <QDomDocument>
#include <QImage>
#include <QPainter>
#include "pxpicturereader.h"
#include "items/pixmap/pxstretchedpixmap.h"
#include "model/pxprojectslog.h"
#include "qtmmldocument.h"

namespace {

QImage transparentImage(const QSize &size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// The images of formulas rendered before are kept (up to 32 MB) for the copies, undo
// steps and exports that show the same text again.
using FormulaImages = QCache<QString, QImage>;
Q_GLOBAL_STATIC_WITH_ARGS(FormulaImages, laidOutFormulas, (32 * 1024 * 1024))

int imageCost(const QImage &image)
{
    return int(qMin<qint64>(image.sizeInBytes(), INT_MAX));
}

} // namespace

PxGraphicsFormulaItem::PxGraphicsFormulaItem(QGraphicsItem *parent)
    : PxPageElement(parent)
{
    setEditableMode(true);
    m_mml = QLatin1String("");
}

PxGraphicsFormulaItem::~PxGraphicsFormulaItem() = default;

int PxGraphicsFormulaItem::type() const
{
    return Type;
}

PxItemElement::Form PxGraphicsFormulaItem::form()
{
    PxItemElement::Form form;
    form.tagName = QStringLiteral("FormulaObject");
    form.defaultWidth = QStringLiteral("120");
    form.defaultHeight = QStringLiteral("120");
    return form;
}

void PxGraphicsFormulaItem::setEditableMode(bool on)
{
    PxElement::setEditableMode(on);
    PxStretchedPixmap::followEditableMode(this, isEditableMode());
}

QString PxGraphicsFormulaItem::errorText(int line, int column)
{
    return QApplication::translate("QApplication", "Error in \"MML\" code.") + QLatin1Char('\n')
           + QApplication::translate("QApplication", "Line: %1 Column: %2").arg(line).arg(column);
}

QString PxGraphicsFormulaItem::tooLargeText()
{
    return QApplication::translate("QApplication", "The formula is too large to be drawn.");
}

// The laid-out formula, or an image of the item's size saying where the text is broken.
QImage PxGraphicsFormulaItem::renderedFormula(const QString &mml) const
{
    if (const QImage *kept = laidOutFormulas()->object(mml))
        return *kept;
    QtMmlDocument document;
    document.setBaseFontPointSize(BaseFontPointSize);
    QString message;
    int line = 0;
    int column = 0;
    if (document.setContent(mml, &message, &line, &column)) {
        QImage image = transparentImage(document.size());
        QPainter painter(&image);
        document.paint(&painter, QPoint(0, 0));
        painter.end();
        laidOutFormulas()->insert(mml, new QImage(image), imageCost(image));
        return image;
    }
    qCWarning(pxProjects).noquote() << QStringLiteral("MathML error: \"%1\" Line: %2 Column: %3 ").arg(message).arg(line).arg(column);
    // The note is stretched to the item when drawn: it needs no more pixels than the limit.
    QImage image = transparentImage(
        PxPictureReader::boundedSize(QSize(int(m_size.width()), int(m_size.height()))));
    QPainter painter(&image);
    const QRect note(0, 0, image.width(), image.height());
    if (document.tooLarge())
        painter.drawText(note, Qt::AlignCenter | Qt::TextWordWrap, tooLargeText());
    else
        painter.drawText(note, Qt::AlignCenter, errorText(line, column));
    return image;
}

void PxGraphicsFormulaItem::setMmlCode(QString mml, QSizeF size)
{
    m_mml = mml;
    m_pixmap = QPixmap();
    m_sourcePixmap = QPixmap();
    m_renderPending = true;
    // With a known size the formula is laid out when it is first needed, so reading a
    // document full of formulas does not lay out those of pages nobody looks at.
    if (size.isEmpty()) {
        renderIfPending();
        size = QSizeF(m_pixmap.size());
    }
    setSize(size, Qt::IgnoreAspectRatio);
    update();
}

void PxGraphicsFormulaItem::renderIfPending()
{
    if (!m_renderPending)
        return;
    m_renderPending = false;
    m_pixmap = QPixmap::fromImage(renderedFormula(m_mml));
    m_sourcePixmap = m_pixmap;
}

void PxGraphicsFormulaItem::setMml(QString mml)
{
    setMmlCode(mml, QSizeF(0, 0));
}

QString PxGraphicsFormulaItem::mmlCode() const
{
    return m_mml;
}

void PxGraphicsFormulaItem::setPixmap(QPixmap &pixmap)
{
    renderIfPending(); // a later resize starts again from the formula
    m_pixmap = pixmap.copy();
}

void PxGraphicsFormulaItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    renderIfPending();
    const qreal b = getAdaptedBorderSize();
    PxStretchedPixmap::draw(painter, m_pixmap, m_sourcePixmap, boundingRect().adjusted(b, b, -b, -b));
    PxPageElement::paint(painter, option, widget);
}

void PxGraphicsFormulaItem::save(QString, QDomDocument &doc, QDomElement &parent)
{
    QDomElement element = PxItemElement::createElement(doc, form(), this);
    element.appendChild(doc.createTextNode(m_mml));
    PxItemElement::appendEffects(doc, element, graphicsEffect());
    parent.appendChild(element);
}

PxPageElement *PxGraphicsFormulaItem::reconstruct(QString, QDomElement &element)
{
    if (element.tagName() != form().tagName)
        return nullptr;
    const PxItemElement::Values values = PxItemElement::readValues(element, form());
    const QDomNode first = element.firstChild();
    const QString mml = first.isText() ? first.toText().data() : QString();
    PxItemElement::applyValues(this, values, form(), PxItemElement::readEffect(element));
    // Rendered after the stored size is applied: an error image takes that size.
    setMmlCode(mml, QSizeF(values.width, values.height));
    return this;
}
