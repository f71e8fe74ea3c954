#pragma once

#include <QList>
#include <QString>
#include "model/pxpageelement.h"
#include "pxprojectsmanagerlib_export.h"

class PxGraphicsProMenuButton;
class PxGtaphicsTextItem;
class QTimer;

// A test on a page: a rich-text caption and one button; a press on the button asks the
// program to play the test file (the item's resource), and the result the program
// reports fires the launcher's "onTestPassed" or "onTestFailed" scenario event.
class PXPROJECTSMANAGERLIB_EXPORT PxGraphicsTestItem : public PxPageElement
{
    Q_OBJECT
public:
    enum { Type = QGraphicsItem::UserType + 58 };

    explicit PxGraphicsTestItem(QString testFile, QGraphicsItem *parent = nullptr);
    ~PxGraphicsTestItem() override;

    // A launcher read from a stored document: its caption, built from html just as
    // setCaptionText(html) would have built it at once, is its content kept for later (see
    // PxPageElement::buildContent). Most pages of a lesson just opened are never looked at.
    static PxGraphicsTestItem *withDeferredCaption(QString testFile, const QString &html,
                                                   QGraphicsItem *parent = nullptr);

    QRectF boundingRect() const override;
    void enableEditMode(bool on) override;
    PxPageElement *reconstruct(QString folder, QDomElement &element) override;
    void setResourceFile(QString path) override;
    void save(QString folder, QDomDocument &doc, QDomElement &parent) override;
    int type() const override;
    void setEditableMode(bool on) override;

    void setCaptionText(QString html);
    QString captionText() const;
    void setButtonText(QString text);
    QString buttonText() const;
    // The caption and button texts of a "TestObject" element. Both are written as
    // Base64; older files may hold them as they are.
    static void readTexts(const QDomElement &element, QString *caption, QString *button);
    // Records the result of playing the test and fires the matching scenario event.
    void setPassed(bool passed);
    bool isPassed() const;

    PxGtaphicsTextItem *caption() const;
    QList<PxGraphicsProMenuButton *> buttons() const { return m_buttons; }

signals:
    void OnButtonClick(QGraphicsItem *item, char btn_type);

public slots:
    void onContentsChanged();

protected:
    // A click on the caption of a launcher already selected begins editing the caption, once
    // no second click has made it a double-click; F2 begins it at once. A double-click
    // anywhere is the page element's: the test file is chosen again.
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    // Deselected, the launcher ends the editing of its caption, which is never selected itself.
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent *event) override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    void buildDeferredContent() override;

private:
    PxGraphicsTestItem(QString testFile, QGraphicsItem *parent, bool deferredCaption);
    // The caption child with its first text, as every launcher starts.
    void createCaption();
    PxGraphicsProMenuButton *buttonAt(const QPointF &pos) const;
    bool onCaptionText(const QPointF &pos) const;
    // Begins editing the caption, its text cursor at pos (in the launcher) when given.
    void editCaption(const QPointF &pos = QPointF(-1, -1));

    QString m_buttonText;
    PxGtaphicsTextItem *m_caption = nullptr; // read through caption()
    QString m_deferredCaption;
    bool m_passed = false;
    QList<PxGraphicsProMenuButton *> m_buttons;
    bool m_captionClick = false; // the press was on the caption of the launcher already selected
    bool m_pressFoundUnselected = false;
    QTimer *m_captionEditing = nullptr; // waits out a second click before the caption is edited
    QPointF m_captionClickPos;
};
