#pragma once

#include <QByteArray>
#include "items/pxitemelement.h"
#include "model/pxpageelement.h"
#include "pxprojectsmanagerlib_export.h"

class QSvgRenderer;

// A vector picture on a page, stretched to the item's size. The file's bytes are kept
// so that saving writes the picture again even when its file is gone; element "SvgObject".
class PXPROJECTSMANAGERLIB_EXPORT PxGraphicsSvgItem : public PxPageElement
{
    Q_OBJECT
public:
    enum { Type = QGraphicsItem::UserType + 54 };

    explicit PxGraphicsSvgItem(QGraphicsItem *parent = nullptr);
    ~PxGraphicsSvgItem() override;

    PxPageElement *reconstruct(QString folder, QDomElement &element) override;
    void setResourceFile(QString path) override;
    int type() const override;
    void setEditableMode(bool on) override;
    void save(QString folder, QDomDocument &doc, QDomElement &parent) override;

    static PxItemElement::Form form();
    // The text of an SVG picture (gzip-compressed or not) as a renderer may be given it;
    // empty, with a warning naming origin, when its size or shape is beyond the bounds
    // of a text from elsewhere: the renderer's parser would be kept busy or fill the memory.
    static QByteArray drawableText(const QByteArray &bytes, const QString &origin);
    static QByteArray drawableFile(const QString &path);

public slots:
    void repaintItem();

protected:
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    // Points the renderer at path and keeps the file's bytes; false when it cannot be read.
    bool loadPicture(const QString &path);
    bool writePicture(const QString &target) const;

    QByteArray m_svgData;   // the bytes last read; empty when none could be read
    QSvgRenderer *m_renderer;
};
