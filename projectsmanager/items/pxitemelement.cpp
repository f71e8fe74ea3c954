/*
 * Turns the common part of a page item into an XML element and back. Saving builds the element
 * from the item's geometry, adds the resource name and the effect, and hangs it under the parent;
 * reading checks the tag, gathers the values and the effect, and then sets them on an item the
 * caller supplies. No state is kept between calls: a Form passed in decides the tag, the names of
 * the size attributes and the optional parts, so both directions must be given matching Forms.
 * File names are cut to their last segment on both ways.
 */
#include "items/pxitemelement.h"

#include <QColor>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QGraphicsBlurEffect>
#include <QGraphicsDropShadowEffect>
#include "model/pxpageelement.h"
#include "model/pxxmlnumber.h"
#include "pxitemeffect.h"

namespace {

// These numbers are stored in documents as the effect's "type": appendEffects writes them and
// readEffect matches them, so changing one makes effects already saved be skipped or read as the
// other kind.
const int BlurEffect = 1;
const int ShadowEffect = 2;

// Two hex digits for each channel, padded with zero: red 255, green 128, blue 0 gives "#ff8000".
// Alpha is not part of the text.
QString colourText(const QColor &colour)
{
    return QStringLiteral("#%1%2%3")
        .arg(colour.red(), 2, 16, QLatin1Char('0'))
        .arg(colour.green(), 2, 16, QLatin1Char('0'))
        .arg(colour.blue(), 2, 16, QLatin1Char('0'));
}

// Any type other than blur is built as a shadow, so the caller has to filter types first, as
// readEffect does. The effect is returned without an owner.
QGraphicsEffect *effectFrom(const QDomElement &effect, int type)
{
    if (type == BlurEffect) {
        auto *blur = new QGraphicsBlurEffect();
        blur->setBlurRadius(PxXmlNumber::read(effect, QStringLiteral("radius"), QStringLiteral("1")));
        return blur;
    }
    auto *shadow = new QGraphicsDropShadowEffect();
    shadow->setBlurRadius(PxXmlNumber::read(effect, QStringLiteral("blurRadius"), QStringLiteral("1")));
    shadow->setColor(QColor(effect.attribute(QStringLiteral("color"), QStringLiteral("#000000"))));
    shadow->setXOffset(PxXmlNumber::read(effect, QStringLiteral("xoffset"), QStringLiteral("8.0")));
    shadow->setYOffset(PxXmlNumber::read(effect, QStringLiteral("yoffset"), QStringLiteral("8.0")));
    return shadow;
}

} // namespace

// The element comes back unattached; the caller appends it to its parent, as save does.
QDomElement PxItemElement::createElement(QDomDocument &doc, const Form &form, const PxPageElement *item)
{
    QDomElement element = doc.createElement(form.tagName);
    const QRectF geometry = item->geometryForSave();
    element.setAttribute(QStringLiteral("x"), PxXmlNumber::toText(geometry.x()));
    element.setAttribute(QStringLiteral("y"), PxXmlNumber::toText(geometry.y()));
    element.setAttribute(QStringLiteral("z"), PxXmlNumber::toText(item->savedZValue()));
    element.setAttribute(form.widthName, PxXmlNumber::toText(geometry.width()));
    element.setAttribute(form.heightName, PxXmlNumber::toText(geometry.height()));
    if (form.hasRotateOpacity) {
        element.setAttribute(QStringLiteral("rotate"), PxXmlNumber::toText(item->rotation()));
        element.setAttribute(QStringLiteral("opacity"), PxXmlNumber::toText(item->opacity()));
    }
    return element;
}

void PxItemElement::setFileName(QDomElement &element, const QString &resourcePath)
{
    element.setAttribute(QStringLiteral("file_name"), QFileInfo(resourcePath).fileName());
}

bool PxItemElement::copyResource(const QString &folder, const QString &resourcePath)
{
    // The target is tested first because QFile::copy does not overwrite: without the test, a
    // second save into the same folder would report failure. It also lets the call succeed when
    // the source is gone but the folder already has the file.
    const QString target = folder + "/" + QFileInfo(resourcePath).fileName();
    if (QFileInfo::exists(target))
        return true;
    return QFileInfo::exists(resourcePath) && QFile::copy(resourcePath, target);
}

void PxItemElement::appendEffects(QDomDocument &doc, QDomElement &element, const QGraphicsEffect *effect)
{
    QDomElement effects = doc.createElement(QStringLiteral("effects"));
    if (effect) {
        // An effect of another class leaves this element without a "type"; readEffect takes that
        // as 0 and passes over it.
        QDomElement one = doc.createElement(QStringLiteral("effect"));
        if (auto *shadow = qobject_cast<const QGraphicsDropShadowEffect *>(effect)) {
            one.setAttribute(QStringLiteral("type"), QString::number(ShadowEffect));
            one.setAttribute(QStringLiteral("blurRadius"), PxXmlNumber::toText(shadow->blurRadius()));
            one.setAttribute(QStringLiteral("color"), colourText(shadow->color()));
            one.setAttribute(QStringLiteral("xoffset"), PxXmlNumber::toText(shadow->xOffset()));
            one.setAttribute(QStringLiteral("yoffset"), PxXmlNumber::toText(shadow->yOffset()));
        } else if (auto *blur = qobject_cast<const QGraphicsBlurEffect *>(effect)) {
            one.setAttribute(QStringLiteral("type"), QString::number(BlurEffect));
            one.setAttribute(QStringLiteral("radius"), PxXmlNumber::toText(blur->blurRadius()));
        }
        effects.appendChild(one);
    }
    element.appendChild(effects);
}

void PxItemElement::save(QDomDocument &doc, QDomElement &parent, const Form &form, const PxPageElement *item)
{
    QDomElement element = createElement(doc, form, item);
    if (form.hasResource)
        setFileName(element, item->resFileName());
    appendEffects(doc, element, item->graphicsEffect());
    parent.appendChild(element);
}

PxItemElement::Values PxItemElement::readValues(const QDomElement &element, const Form &form)
{
    Values values;
    values.x = PxXmlNumber::read(element, QStringLiteral("x"), QStringLiteral("0"));
    values.y = PxXmlNumber::read(element, QStringLiteral("y"), QStringLiteral("0"));
    values.z = PxXmlNumber::read(element, QStringLiteral("z"), QStringLiteral("0"));
    values.width = PxXmlNumber::read(element, form.widthName, form.defaultWidth);
    values.height = PxXmlNumber::read(element, form.heightName, form.defaultHeight);
    values.rotate = PxXmlNumber::read(element, QStringLiteral("rotate"), QStringLiteral("0"));
    // The cap turns the default of 100 into 1, so an element without the attribute is fully
    // opaque; a stored 0.4 stays 0.4.
    values.opacity = qMin<qreal>(PxXmlNumber::read(element, QStringLiteral("opacity"), QStringLiteral("100")), 1);
    values.fileName = bareFileName(element.attribute(QStringLiteral("file_name"), QString()));
    return values;
}

QString PxItemElement::bareFileName(const QString &stored)
{
    // Names written on another system may use either separator.
    const int cut = qMax(stored.lastIndexOf(QLatin1Char('/')), stored.lastIndexOf(QLatin1Char('\\')));
    // With no separator both searches give -1, so the cut starts at 0 and keeps the whole name.
    // For "a/b\c.png" the later separator is at 3 and "c.png" remains; a name ending in a
    // separator gives an empty one.
    const QString name = stored.mid(cut + 1);
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return QString();
    return name;
}

QString PxItemElement::resourcePath(const QString &folder, const QString &stored)
{
    return folder + "/" + bareFileName(stored);
}

// Text that is no number becomes type 0 and is skipped like an unknown type. A missing "effects"
// gives a null element, so the loop never runs.
QGraphicsEffect *PxItemElement::readEffect(const QDomElement &element)
{
    const QDomElement effects = element.firstChildElement(QStringLiteral("effects"));
    for (QDomElement effect = effects.firstChildElement(QStringLiteral("effect")); !effect.isNull();
         effect = effect.nextSiblingElement(QStringLiteral("effect"))) {
        const int type = effect.attribute(QStringLiteral("type"), QStringLiteral("0")).toInt();
        if (type == BlurEffect || type == ShadowEffect)
            return effectFrom(effect, type);
    }
    return nullptr;
}

void PxItemElement::applyValues(PxPageElement *item, const Values &values, const Form &form, QGraphicsEffect *effect)
{
    item->setPos(values.x, values.y);
    item->setSize(QSizeF(values.width, values.height), Qt::IgnoreAspectRatio);
    // The values were read whatever the form says; this flag only decides whether they reach the
    // item.
    if (form.readsRotateOpacity) {
        item->setRotation(values.rotate);
        item->setOpacity(values.opacity);
    }
    item->setZValue(values.z);
    // A null effect leaves the one the item already has in place.
    if (effect)
        PxItemEffect::set(item, effect);
}

PxPageElement *PxItemElement::reconstruct(PxPageElement *item, const QString &folder, const QDomElement &element,
                                          const Form &form)
{
    // Checked before anything is read, so on a mismatch the item is unchanged and still belongs to
    // the caller.
    if (!item || element.tagName() != form.tagName)
        return nullptr;
    const Values values = readValues(element, form);
    QGraphicsEffect *effect = readEffect(element);
    // Set before the values are applied, so the stored size is the last one given to the item.
    if (form.hasResource)
        item->setResourceFile(resourcePath(folder, values.fileName));
    applyValues(item, values, form, effect);
    return item;
}
