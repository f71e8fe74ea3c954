#pragma once

#include <QGraphicsItem>
#include <QImage>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QWidget>
#include <QtTest>
#include "model/pxpageelement.h"
#include "pxwrittenelement.h"

// Helpers shared by the tests of the picture, SVG and formula items.

// The item as painted on a transparent canvas, unselected: only its picture.
inline QImage painted(QGraphicsItem &item, const QSize &canvas)
{
    QImage image(canvas, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QStyleOptionGraphicsItem option;
    item.paint(&painter, &option, nullptr);
    painter.end();
    return image;
}

// The item as a view draws it, on white: a large picture never holds the drawing up.
inline QImage paintedForView(QGraphicsItem &item, const QSize &canvas)
{
    QWidget view;
    QImage image(canvas, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    QStyleOptionGraphicsItem option;
    item.paint(&painter, &option, &view);
    painter.end();
    return image;
}

// The bounding box of every pixel that is not fully transparent.
inline QRect inkRect(const QImage &image)
{
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                ink |= QRect(x, y, 1, 1);
    return ink;
}

// Selectable and movable exactly while editable; a new item is editable.
inline void verifyEditableFlags(PxPageElement &item)
{
    QVERIFY(item.isEditableMode());
    QVERIFY(item.flags() & QGraphicsItem::ItemIsSelectable);
    QVERIFY(item.flags() & QGraphicsItem::ItemIsMovable);
    item.setEditableMode(false);
    QVERIFY(!(item.flags() & QGraphicsItem::ItemIsSelectable));
    QVERIFY(!(item.flags() & QGraphicsItem::ItemIsMovable));
}

// A fresh temporary folder for each test function.
class PxPictureTestBase : public QObject
{
    Q_OBJECT
protected slots:
    void init()
    {
        m_dir.reset(new QTemporaryDir);
        QVERIFY(m_dir->isValid());
    }
    void cleanup() { m_dir.reset(); }

protected:
    QScopedPointer<QTemporaryDir> m_dir;
};
