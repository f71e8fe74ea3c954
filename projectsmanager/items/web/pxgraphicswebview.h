#pragma once

#include <QGraphicsWebView>
#include "pxprojectsmanagerlib_export.h"

class PxGraphicsWebItem;

// The web view inside a web item. Out of edit mode it hands mouse and hover events to
// its item, so the item is selected, moved and resized like any page item; the item's
// frame item veils the content while the item is hovered or selected.
class PXPROJECTSMANAGERLIB_EXPORT PxGraphicsWebView : public QGraphicsWebView
{
    Q_OBJECT
public:
    explicit PxGraphicsWebView(QGraphicsItem *parent = nullptr);

    bool isEditMode() const { return m_editMode; }
    bool isShowingFrame() const { return m_showFrame; }

protected:
    void hoverMoveEvent(QGraphicsSceneHoverEvent *event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent *event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void hoverEnterEvent(QGraphicsSceneHoverEvent *event) override;

private:
    friend class PxGraphicsWebItem;
    PxGraphicsWebItem *webItem() const;

    bool m_editMode = false;  // the item's edit mode: the content takes the input
    bool m_showFrame = false; // the item is selected in an editable document
};
