#pragma once

#include <QString>
#include <QUrl>
#include "model/pxpageelement.h"
#include "pxprojectsmanagerlib_export.h"

class PxGraphicsWebView;

// A page item showing web content: a web page by address, an online video in an
// iframe or a local flash file. A double click in an editable document hands the
// input to the content; deselection takes it back.
class PXPROJECTSMANAGERLIB_EXPORT PxGraphicsWebItem : public PxPageElement
{
    Q_OBJECT
public:
    enum { Type = QGraphicsItem::UserType + 55 };
    enum ContentKind { WebPage = 0, OnlineVideo = 1, FlashFile = 2 };

    explicit PxGraphicsWebItem(QGraphicsItem *parent = nullptr);
    ~PxGraphicsWebItem() override;

    QUrl url() const;
    QString html() const;
    void setHtml(QString html);
    void loadPage(QUrl url);

    void setSize(QSizeF size, Qt::AspectRatioMode mode) override;
    QRectF boundingRect() const override;
    void enableEditMode(bool on) override;
    PxPageElement *reconstruct(QString folder, QDomElement &element) override;
    void setResourceFile(QString path) override;
    void save(QString folder, QDomDocument &doc, QDomElement &parent) override;
    int type() const override;
    void setEditableMode(bool on) override;

    // The iframe that shows an online video. The address is escaped as an attribute
    // value; one that is no http or https address leaves the source empty.
    static QString mediaHtml(const QString &address);
    // The address save writes for a web page: the page shown, or the address the item
    // was asked for while that has not loaded (still loading, or failed).
    QUrl pageAddress() const;

    int contentKind;
    QString mediaUrl;
    PxGraphicsWebView *webView;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private slots:
    void onLoadFinished(bool ok);
    void onLoadProgress(int progress);
    void onLoadStarted();
    void linkClickedSlot(QUrl url);
    void onNavigationAccepted(const QUrl &url);

private:
    friend class PxGraphicsWebView;
    void showFlash(const QString &path);

    QUrl m_requestedUrl;       // the page the item was last asked to show
    bool m_pageShown = false;  // that page has loaded
    bool m_showingFailure = false; // the failure text is loading in its place
};
