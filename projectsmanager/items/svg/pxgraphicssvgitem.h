#pragma once

#include <QByteArray>
#include <QSharedPointer>
#include "items/pxitemelement.h"
#include "model/pxpageelement.h"
#include "pxprojectsmanagerlib_export.h"

class PxPictureJob;
class QSvgRenderer;

// A vector picture on a page, stretched to the item's size. The file's bytes are kept
// so that saving writes the picture again even when its file is gone; element "SvgObject".
// The drawing is read through PxDrawing when the item is first drawn; one of much text is
// read apart for a view, which shows a note in its place meanwhile, as it does for a
// drawing that cannot be shown.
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
    // empty, with a warning naming origin, when it is beyond the bounds of a text from
    // elsewhere (PxDrawing): the renderer's parser would be kept busy or fill the memory.
    static QByteArray drawableText(const QByteArray &bytes, const QString &origin);
    // True while a drawing of much text is read apart (PxPictureJob, a child of the item).
    bool drawingLoading() const { return m_job != nullptr; }
    // True when the item's file was given and its drawing cannot be shown (known of a
    // drawing once it is read, at its first drawing).
    bool drawingFailed() const { return m_failed; }
    // True while the drawing waits for the item's next drawing to be read: until it is
    // first drawn, and again once let go of (releaseDrawing).
    bool drawingPending() const { return m_pending; }
    // Lets go of the drawing read, to be read again from the kept bytes when the item is
    // next drawn (PxKeptDrawings: the item's page is no longer shown).
    void releaseDrawing();

public slots:
    void repaintItem();

protected:
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    // Keeps the file's bytes and gives the renderer their drawing; false when the file
    // cannot be read.
    bool loadPicture(const QString &path);
    void loadIfPending(bool apart);
    void loadDrawing(bool now);
    void takeRenderer(const QSharedPointer<QSvgRenderer> &renderer);
    void takeDrawing(const QSharedPointer<QSvgRenderer> &renderer);
    bool writePicture(const QString &target) const;

    QByteArray m_svgData;   // the bytes last read; empty when none could be read
    QSharedPointer<QSvgRenderer> m_renderer;
    PxPictureJob *m_job = nullptr; // the reading of the drawing under way apart
    bool m_failed = false;
    bool m_pending = false; // the bytes are kept, the drawing not read yet
};
