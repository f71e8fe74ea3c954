#pragma once

#include <QTextCharFormat>
#include "model/pxpageelement.h"
#include "pxprojectsmanagerlib_export.h"

class PxGtaphicsTextItemPrivate;

// The rich-text item of a page: a page element owning one text child that holds and
// edits the text. The text width follows the item's width and the item grows with its text.
class PXPROJECTSMANAGERLIB_EXPORT PxGtaphicsTextItem : public PxPageElement
{
    Q_OBJECT
public:
    enum { Type = QGraphicsItem::UserType + 50 };

    explicit PxGtaphicsTextItem(QGraphicsItem *parent = nullptr);
    ~PxGtaphicsTextItem() override;

    void setSize(QSizeF size, Qt::AspectRatioMode mode) override;
    QRectF boundingRect() const override;
    void enableEditMode(bool on) override;
    PxPageElement *reconstruct(QString folder, QDomElement &element) override;
    int type() const override;
    void save(QString folder, QDomDocument &doc, QDomElement &parent) override;
    void setEditableMode(bool editable) override;

    void safeSetPlainText(const QString &text);
    void safeSetHtml(const QString &html);
    // Onto the selection, or the word under the text cursor; the child's cursor is kept.
    void safeMergeCharFormat(QTextCharFormat format);

    bool isHyperlinkInSelection() const;
    bool isSelectionIsHyperlink() const;
    QString getSelectedHyperlinkHref() const;
    void setHyperlink(QString href);
    void editHyperlink(QString href);
    void removeHyperlink();

    PxGtaphicsTextItemPrivate *m_textItem;

public slots:
    void onDocContentsChanged();

protected:
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    // The selection is one whole link; its href in href when it is.
    bool selectedHyperlink(QString *href) const;
    void afterTextChange();
};
