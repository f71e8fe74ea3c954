#pragma once

#include <QTextCharFormat>
#include "model/pxpageelement.h"
#include "pxprojectsmanagerlib_export.h"

class PxFaithfulText;
class PxGtaphicsTextItemPrivate;

// The rich-text item of a page: a page element owning one text child that holds and
// edits the text. The text width follows the item's width and the item grows with its text.
class PXPROJECTSMANAGERLIB_EXPORT PxGtaphicsTextItem : public PxPageElement
{
    Q_OBJECT
public:
    enum { Type = QGraphicsItem::UserType + 50 };

    // The text child, reached like a pointer. An item read from a stored document builds
    // its text document only when first used through it, shown in a scene, drawn or saved:
    // most pages of a lesson just opened are never looked at.
    class TextChild
    {
    public:
        explicit TextChild(PxGtaphicsTextItem *owner)
            : m_owner(owner)
        {
        }
        PxGtaphicsTextItemPrivate *operator->() const { return built(); }
        PxGtaphicsTextItemPrivate &operator*() const { return *built(); }
        operator PxGtaphicsTextItemPrivate *() const { return built(); }
        // The child as it is, text document built or not.
        PxGtaphicsTextItemPrivate *peek() const { return m_child; }

    private:
        friend class PxGtaphicsTextItem;
        PxGtaphicsTextItemPrivate *built() const;

        PxGtaphicsTextItem *m_owner;
        PxGtaphicsTextItemPrivate *m_child = nullptr;
    };

    explicit PxGtaphicsTextItem(QGraphicsItem *parent = nullptr);
    ~PxGtaphicsTextItem() override;

    // An item whose text document, built from html, is its content kept for later (see
    // TextChild and PxPageElement::buildContent): it answers as one built at once would.
    static PxGtaphicsTextItem *withDeferredText(const QString &html, QGraphicsItem *parent = nullptr);
    bool isTextDeferred() const { return isContentDeferred(); }
    // Builds the text document of a deferred item; nothing for any other.
    void buildDeferredText() { buildContent(); }

    void setSize(QSizeF size, Qt::AspectRatioMode mode) override;
    QRectF boundingRect() const override;
    void enableEditMode(bool on) override;
    PxPageElement *reconstruct(QString folder, QDomElement &element) override;
    int type() const override;
    void save(QString folder, QDomDocument &doc, QDomElement &parent) override;
    void setEditableMode(bool editable) override;

    void safeSetPlainText(const QString &text);
    // Shown as the text shape rule lets Qt lay it out (PxTextShape): a text beyond its
    // bounds is shown simplified and says so in its tool tip.
    void safeSetHtml(const QString &html);
    // The text as it is stored: the markup last set, as it came, with what was edited
    // since written again as it shows (PxFaithfulText); an edit that can't be stored as it
    // shows is taken back, and the teacher is told.
    QString markup() const;
    // Where the mark of a text shown simplified is drawn, in the item's coordinates: inside
    // the text's area, clear of the frame and handles; null when the item draws none.
    QRectF simplifiedMarkRect() const;
    // Onto the selection, or the word under the text cursor; the child's cursor is kept.
    void safeMergeCharFormat(QTextCharFormat format);

    bool isHyperlinkInSelection() const;
    bool isSelectionIsHyperlink() const;
    QString getSelectedHyperlinkHref() const;
    void setHyperlink(QString href);
    void editHyperlink(QString href);
    void removeHyperlink();

    TextChild m_textItem;

public slots:
    void onDocContentsChanged();

protected:
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    void buildDeferredContent() override;

private:
    PxGtaphicsTextItem(QGraphicsItem *parent, bool deferred);
    void setUpText();
    // The selection is one whole link; its href in href when it is.
    bool selectedHyperlink(QString *href) const;
    void afterTextChange();
    // The bounds less the border the frame and handles are drawn in.
    QRectF textArea() const;
    // Whether the text may be edited: selected, or, never selected by itself (a launcher's
    // caption), shown by an item that is.
    bool selectedForEditing() const;

    QString m_deferredHtml;
    QString m_readMarkup; // the markup set, while Qt shows it simplified or with its linked sheets in place
    PxFaithfulText *m_faithful = nullptr; // what is stored of the text, owned by the text child
    qreal m_deferredTextWidth = -1; // the width last asked for while deferred
};

inline PxGtaphicsTextItemPrivate *PxGtaphicsTextItem::TextChild::built() const
{
    if (m_owner)
        m_owner->buildContent();
    return m_child;
}
