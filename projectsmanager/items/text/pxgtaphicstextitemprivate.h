#pragma once

#include <QGraphicsTextItem>
#include <QList>
#include <QRectF>
#include <QString>
#include "items/text/pxhyperlinkrange.h"
#include "pxprojectsmanagerlib_export.h"

// The text child of a text item: holds the document, draws and edits the text, shows
// the hyperlink under the mouse and opens it on a press outside edit mode.
class PxTextPictures;

class PXPROJECTSMANAGERLIB_EXPORT PxGtaphicsTextItemPrivate : public QGraphicsTextItem
{
    Q_OBJECT
public:
    explicit PxGtaphicsTextItemPrivate(QGraphicsItem *parent = nullptr);
    ~PxGtaphicsTextItemPrivate() override;

    // Wrapping at the text width, no margin. The text item calls it before any text is set;
    // it builds the text document, which is why it is not part of construction.
    void setUpDocument();
    // The pictures of the text's document; null before setUpDocument().
    PxTextPictures *pictures() const;

    // Raises the text width to the widest glyph of the fonts in use; true when raised.
    bool recalcMinWidth();
    PxHyperlinkRange getHyperlinkRange(int position) const;
    // Whether a link with this address may be opened: web and mail addresses only.
    static bool isOpenableLink(const QString &href);
    // The tool tip of a link with this address: the whole address as written; empty for
    // an empty address.
    static QString linkTip(const QString &href);

    QList<QRectF> m_linkRects; // lines of the hovered link, in the item's coordinates
    QString m_hoveredHref;     // the hovered link outside edit mode
    bool m_isEditing = false;

public slots:
    void OnLinkHover(const QString &link);
    void OnLinkClicked(const QString &link);

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    // Formatted text from outside goes in as PxLessonTexts shapes it, whichever way it comes.
    void keyPressEvent(QKeyEvent *event) override;
    void dropEvent(QGraphicsSceneDragDropEvent *event) override;
    void contextMenuEvent(QGraphicsSceneContextMenuEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent *event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent *event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    void collectLinkRects(const PxHyperlinkRange &range);
    // offText: no character is under the mouse; any tip shown goes.
    void showLinkTip(const QString &href, bool offText, const QGraphicsSceneHoverEvent *event);
};
