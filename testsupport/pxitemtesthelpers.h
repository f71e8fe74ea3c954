#pragma once

#include <QDomElement>
#include <QDomNamedNodeMap>
#include <QGraphicsScene>
#include <QImage>
#include <QPainter>
#include "pxwritebytes.h"

// Helpers shared by the page item tests of the web, audio and test-launcher items.

// Paints the 800 x 600 scene once, as a view would: items place their buttons then.
inline QImage renderScene(QGraphicsScene &scene)
{
    QImage image(800, 600, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    scene.render(&painter, QRectF(0, 0, 800, 600), QRectF(0, 0, 800, 600));
    painter.end();
    return image;
}

// Elements compared as trees: names, attributes (in any order), text and child elements.
inline bool sameTree(const QDomElement &a, const QDomElement &b)
{
    if (a.tagName() != b.tagName() || a.attributes().count() != b.attributes().count() || a.text() != b.text())
        return false;
    const QDomNamedNodeMap attributes = a.attributes();
    for (int i = 0; i < attributes.count(); ++i) {
        const QDomAttr attr = attributes.item(i).toAttr();
        if (!b.hasAttribute(attr.name()) || b.attribute(attr.name()) != attr.value())
            return false;
    }
    QDomElement ca = a.firstChildElement();
    QDomElement cb = b.firstChildElement();
    for (; !ca.isNull() && !cb.isNull(); ca = ca.nextSiblingElement(), cb = cb.nextSiblingElement()) {
        if (!sameTree(ca, cb))
            return false;
    }
    return ca.isNull() && cb.isNull();
}
