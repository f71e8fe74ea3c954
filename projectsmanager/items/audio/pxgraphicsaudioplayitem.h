#pragma once

#include <QList>
#include <QScopedPointer>
#include <QStaticText>
#include <phonon/AudioOutput>
#include <phonon/MediaObject>
#include "model/pxpageelement.h"
#include "pxprojectsmanagerlib_export.h"

class PxGraphicsProMenuButton;

// A small audio player on a page: a play/pause and a stop button above the name of the
// audio file, which is the item's resource file.
class PXPROJECTSMANAGERLIB_EXPORT PxGraphicsAudioPlayItem : public PxPageElement
{
    Q_OBJECT
public:
    enum { Type = QGraphicsItem::UserType + 53 };
    enum ButtonType : char { PlayPauseButton = 1, StopButton = 2 };

    explicit PxGraphicsAudioPlayItem(QGraphicsItem *parent = nullptr);
    ~PxGraphicsAudioPlayItem() override;

    void setCaption(QString text);
    QString caption() const;
    // The player is as large as it is drawn, its buttons above its caption: the size asked
    // for is not taken, and the size stored and exported is the one drawn.
    void setSize(QSizeF size, Qt::AspectRatioMode mode) override;
    QRectF boundingRect() const override;
    void stopAllActivities() override;
    PxPageElement *reconstruct(QString folder, QDomElement &element) override;
    void setResourceFile(QString path) override;
    int type() const override;
    void save(QString folder, QDomDocument &doc, QDomElement &parent) override;
    void setEditableMode(bool on) override;

    QList<PxGraphicsProMenuButton *> buttons() const { return m_buttons; }
    // The player, made on first use: a lesson of many sound items makes none while it opens.
    Phonon::MediaObject *mediaObject();
    bool hasMediaObject() const { return !m_mediaObject.isNull(); }
    // Playback is paused: the next play resumes from there.
    bool isPaused() const { return m_paused; }

signals:
    void OnButtonClick(char btn_type);

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent *event) override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private slots:
    void onFinished();

private:
    PxGraphicsProMenuButton *buttonAt(const QPointF &pos) const;
    void pressButton(PxGraphicsProMenuButton *button);
    // Stops playback and shows the play icon again.
    void showStopped();
    // The extent of the buttons and caption, without the handles' border.
    QSizeF drawnSize() const;
    // The size of the page element becomes the one drawn.
    void followDrawing();

    QList<PxGraphicsProMenuButton *> m_buttons;
    // Wrapped at the width the item's bounds leave it, whenever those are measured, so the
    // bounds are the same before the item is first drawn as after.
    mutable QStaticText m_caption;
    QScopedPointer<Phonon::AudioOutput> m_audioOutput;
    QScopedPointer<Phonon::MediaObject> m_mediaObject;
    bool m_paused = false;
};
