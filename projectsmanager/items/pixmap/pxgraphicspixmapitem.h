#pragma once

#include <QPixmap>
#include <functional>
#include "items/pxitemelement.h"
#include "model/pxpageelement.h"
#include "pxprojectsmanagerlib_export.h"

class PxPictureJob;

// A raster picture on a page, stretched to the item's size. Corner handles resize it
// keeping the aspect ratio, edge handles change one side; element "PixmapObject".
class PXPROJECTSMANAGERLIB_EXPORT PxGraphicsPixmapItem : public PxPageElement
{
    Q_OBJECT
public:
    enum { Type = QGraphicsItem::UserType + 51 };

    explicit PxGraphicsPixmapItem(QGraphicsItem *parent = nullptr);
    ~PxGraphicsPixmapItem() override;

    PxPageElement *reconstruct(QString folder, QDomElement &element) override;
    void setResourceFile(QString path) override;
    int type() const override;
    void save(QString folder, QDomDocument &doc, QDomElement &parent) override;
    void setEditableMode(bool on) override;

    static PxItemElement::Form form();
    // The size of the picture in a file from its header alone; invalid for a file that
    // is no picture Qt can read.
    static QSize pictureFileSize(const QString &path);
    // The size of the picture the item shows, from its file's header; empty without one.
    QSize pictureSize() const { return m_pictureSize; }
    // True once the item's file has failed to decode: the item shows a placeholder in its
    // place, and still saves the file as it is.
    bool pictureFailed() const { return m_decodeFailed; }
    // True while a large picture is decoded apart (PxPictureJob, a child of the item) for
    // a view: the view shows a placeholder, or the picture at its earlier size, meanwhile.
    bool pictureDecoding() const { return m_job != nullptr; }

protected:
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    // One step of a handle drag: the pointer moved by delta from last (item coordinates).
    void dragHandleStep(const QPointF &last, const QPointF &delta);

private:
    void dragCorner(const QPointF &last, const QPointF &delta);
    void dragEdge(const QPointF &delta);
    bool loadPicture(const QString &path);
    // target: where the picture is drawn, in item coordinates; apart: a large picture is
    // decoded apart from the drawing.
    void decodeIfPending(const QRectF &target, bool apart);
    void decodeSourceIfPending(bool apart);
    // False when the drawing waits for the decoding under way apart.
    bool takeOverDecoding(bool apart);
    void takeDecoded(const QImage &image, const QSize &shown, bool whole);
    void takeSource(const QImage &image);
    void decodeApart(const QSize &size, const std::function<void(const QImage &)> &take);
    void writeShownPicture(const QString &target) const;

    QPixmap m_pixmap;       // the picture at the item's current size
    QPixmap m_sourcePixmap; // the picture as decoded whole
    QSize m_pictureSize;
    bool m_slowToDecode = false;  // decoded apart for a view: many pixels, or a drawing of much text
    bool m_decodePending = false; // the file's picture is decoded when first drawn
    bool m_sourcePending = false; // it was, but only its copy at the item's size is kept
    bool m_decodeFailed = false;  // it was, and did not decode
    PxPictureJob *m_job = nullptr; // the decoding under way apart
};
