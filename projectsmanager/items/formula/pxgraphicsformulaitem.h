#pragma once

#include <QPixmap>
#include <QString>
#include "items/pxitemelement.h"
#include "model/pxpageelement.h"
#include "pxprojectsmanagerlib_export.h"

class QImage;

// A MathML formula on a page, rendered once (when first drawn) into an image that is drawn stretched to
// the item's size; a text that does not parse shows an error image. Element "FormulaObject".
class PXPROJECTSMANAGERLIB_EXPORT PxGraphicsFormulaItem : public PxPageElement
{
    Q_OBJECT
public:
    enum { Type = QGraphicsItem::UserType + 59 };
    static const int BaseFontPointSize = 30;

    explicit PxGraphicsFormulaItem(QGraphicsItem *parent = nullptr);
    ~PxGraphicsFormulaItem() override;

    PxPageElement *reconstruct(QString folder, QDomElement &element) override;
    int type() const override;
    void save(QString folder, QDomDocument &doc, QDomElement &parent) override;
    void setEditableMode(bool on) override;
    // setMmlCode with no size of its own: the item takes the rendered image's size.
    virtual void setMml(QString mml);

    // Stores the text. The item ends at size when it is not empty (the stored size of a
    // read element) and renders the text when it is first drawn; otherwise it renders the
    // text at once and takes the size of the rendered image.
    void setMmlCode(QString mml, QSizeF size);
    QString mmlCode() const;
    void setPixmap(QPixmap &pixmap);

    static PxItemElement::Form form();
    // The text of the error image, translated.
    static QString errorText(int line, int column);
    // What a formula too large to draw shows instead, translated.
    static QString tooLargeText();

protected:
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    QImage renderedFormula(const QString &mml) const;
    void renderIfPending();

    QPixmap m_pixmap;       // the image as drawn, at the item's size
    QString m_mml;
    QPixmap m_sourcePixmap; // the image as rendered; every rescale starts from it
    bool m_renderPending = false; // the text has not been rendered into the images yet
};
