/*
 * Draws a play/pause and a stop button above a caption and turns mouse presses on them into calls
 * on a Phonon player. Painting records where each button lies and the mouse handlers test against
 * those places, so a press can reach a button only after the first paint; presses elsewhere go on
 * to the page element. The pause flag and the play button's toggled state together decide what the
 * next press does, so stopping playback resets both. The item's size comes from its icons and
 * caption and is measured again when the caption changes.
 */
#include "items/audio/pxgraphicsaudioplayitem.h"

#include <QCursor>
#include <QDebug>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QGraphicsScene>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QTextOption>
#include "items/audio/pxgraphicspromenubutton.h"
#include "items/pxitemelement.h"
#include "model/pxprojectslog.h"
#include "pxitemeffect.h"

namespace {

// A media source for a file; an empty name gives an empty source.
Phonon::MediaSource sourceOf(const QString &fileName)
{
    if (fileName.isEmpty())
        return Phonon::MediaSource(QUrl());
    return Phonon::MediaSource(QUrl::fromLocalFile(QFileInfo(fileName).absoluteFilePath()));
}

// Both save() and reconstruct() take the form from here, so the tag written is the tag recognised
// on loading.
PxItemElement::Form audioForm()
{
    PxItemElement::Form form;
    form.tagName = QStringLiteral("AudioObject");
    form.hasResource = true;
    return form;
}

} // namespace

PxGraphicsAudioPlayItem::PxGraphicsAudioPlayItem(QGraphicsItem *parent)
    : PxPageElement(parent)
{
    setEditableMode(true);
    m_resizable = false;
    setCaption(QStringLiteral("..."));

    auto *playPause = new PxGraphicsProMenuButton;
    playPause->loadIcon(QStringLiteral("skins/icons/play.png"));
    playPause->m_toggledPixmap = PxGraphicsProMenuButton::maskedIcon(QStringLiteral("skins/icons/pause.png"));
    playPause->m_type = PlayPauseButton;
    playPause->m_twoState = true;
    m_buttons.append(playPause);

    auto *stop = new PxGraphicsProMenuButton;
    stop->loadIcon(QStringLiteral("skins/icons/stop.png"));
    stop->m_type = StopButton;
    m_buttons.append(stop);

    // A file name may have no spaces to break at, and the column is only about as wide as the
    // icons.
    QTextOption option = m_caption.textOption();
    option.setWrapMode(QTextOption::WrapAnywhere);
    m_caption.setTextOption(option);
    // setCaption() above measured the item while it had no buttons, so the size is taken again now
    // that both are in the list.
    followDrawing();
}

Phonon::MediaObject *PxGraphicsAudioPlayItem::mediaObject()
{
    // The player and its output are made together, so a set m_mediaObject is already connected to
    // its output. Code that only stops playback tests the pointer instead of calling this, and so
    // makes no player.
    if (!m_mediaObject) {
        m_mediaObject.reset(new Phonon::MediaObject);
        m_audioOutput.reset(new Phonon::AudioOutput);
        m_audioOutput->setVolumeDecibel(-4.0);
        Phonon::createPath(m_mediaObject.data(), m_audioOutput.data());
        // The button shows play again once the file has played to its end.
        connect(m_mediaObject.data(), &Phonon::MediaObject::finished, this, &PxGraphicsAudioPlayItem::onFinished);
    }
    return m_mediaObject.data();
}

PxGraphicsAudioPlayItem::~PxGraphicsAudioPlayItem()
{
    // This walks through the buttons, so it has to run before they are deleted.
    stopAllActivities();
    qDeleteAll(m_buttons);
    m_buttons.clear();
}

void PxGraphicsAudioPlayItem::setCaption(QString text)
{
    // Has to come before the text changes: the caption's height is part of boundingRect(), and the
    // scene must be told while the old bounds still hold.
    prepareGeometryChange();
    m_caption.setText(text);
    followDrawing();
    update();
}

QString PxGraphicsAudioPlayItem::caption() const
{
    return m_caption.text();
}

QRectF PxGraphicsAudioPlayItem::boundingRect() const
{
    // The border lies outside the drawn content, whose corner stays at the origin: a border of 5
    // around 76 by 70 gives a rectangle from (-5, -5) measuring 86 by 80.
    const qreal b = getAdaptedBorderSize();
    const QSizeF drawn = drawnSize();
    return QRectF(-b, -b, drawn.width() + 2 * b, drawn.height() + 2 * b);
}

// Two icons of 32 by 32 give a row 4 + 36 + 36 = 76 wide and 32 + 8 = 40 high; with a caption 20
// high the result is 76 by 40 + 20 + 10 = 70. Though const, it sets the caption's wrap width,
// which must happen before the caption's height is read.
QSizeF PxGraphicsAudioPlayItem::drawnSize() const
{
    const qreal b = getAdaptedBorderSize();
    qreal rowHeight = 0;
    qreal rowWidth = 4.0;
    for (const PxGraphicsProMenuButton *button : m_buttons) {
        if (button->m_pixmap.height() > rowHeight)
            rowHeight = button->m_pixmap.height() + 8;
        rowWidth += button->m_pixmap.width() + 4;
    }
    // The caption wraps within the bounds, handles' border included.
    if (m_caption.textWidth() != rowWidth + 2 * b - 8)
        m_caption.setTextWidth(rowWidth + 2 * b - 8);
    return QSizeF(rowWidth, rowHeight + m_caption.size().height() + 10);
}

void PxGraphicsAudioPlayItem::setSize(QSizeF, Qt::AspectRatioMode)
{
    followDrawing();
}

void PxGraphicsAudioPlayItem::followDrawing()
{
    takeDrawnSize(drawnSize());
}

void PxGraphicsAudioPlayItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    const QRectF r = boundingRect();
    QPointF pen(r.x() + 4, 4.0);
    QPointF captionPos(0, 0);
    for (PxGraphicsProMenuButton *button : qAsConst(m_buttons)) {
        // Kept in item coordinates for buttonAt(). It has the normal icon's size even while the
        // toggled icon is drawn.
        button->m_placeRect = QRectF(pen, button->size());
        if (button->height() > captionPos.y())
            captionPos.setY(button->height() + 8);
        painter->drawPixmap(pen, button->currentPixmap());
        pen.rx() += button->width() + 4;
    }
    painter->save();
    painter->setClipRect(boundingRect());
    painter->drawStaticText(captionPos, m_caption);
    painter->restore();
    PxPageElement::paint(painter, option, widget);
}

PxGraphicsProMenuButton *PxGraphicsAudioPlayItem::buttonAt(const QPointF &pos) const
{
    return PxGraphicsProMenuButton::buttonAt(m_buttons, pos);
}

void PxGraphicsAudioPlayItem::hoverMoveEvent(QGraphicsSceneHoverEvent *event)
{
    if (buttonAt(event->pos())) {
        setCursor(Qt::PointingHandCursor);
        update();
        return;
    }
    setCursor(Qt::OpenHandCursor);
    PxPageElement::hoverMoveEvent(event);
}

void PxGraphicsAudioPlayItem::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    // A press on a button ends here, so it neither selects the item nor starts a drag.
    if (PxGraphicsProMenuButton *button = buttonAt(event->pos())) {
        pressButton(button);
        update();
        return;
    }
    if (!m_buttons.isEmpty() && scene()) {
        scene()->clearSelection();
        scene()->clearFocus();
        setSelected(true);
        setFocus(Qt::OtherFocusReason);
    }
    PxPageElement::mousePressEvent(event);
}

// The signal goes out before any state changes. Successive presses of play/pause start the file
// (toggled), pause it (not toggled, m_paused set), then resume it (toggled, m_paused cleared).
// After a stop both flags are clear, so the next press starts from the beginning.
void PxGraphicsAudioPlayItem::pressButton(PxGraphicsProMenuButton *button)
{
    emit OnButtonClick(button->m_type);
    if (button->m_twoState && button->m_type == PlayPauseButton) {
        Phonon::MediaObject *player = mediaObject();
        if (button->m_toggled) {
            player->pause();
            m_paused = true;
        } else if (m_paused) {
            player->play(); // resume where it paused
            m_paused = false;
        } else {
            player->stop();
            // A source queued by stopAllActivities would play the file a second time
            // instead of ending.
            player->clearQueue();
            // Set anew on each fresh start, because the resource file may have changed and
            // stopAllActivities() leaves an empty source behind.
            player->setCurrentSource(sourceOf(m_resFileName));
            player->play();
        }
        button->m_toggled = !button->m_toggled;
    } else if (button->m_type == StopButton) {
        if (m_mediaObject)
            m_mediaObject->stop();
        m_paused = false;
        for (PxGraphicsProMenuButton *each : qAsConst(m_buttons))
            each->m_toggled = false;
    }
}

void PxGraphicsAudioPlayItem::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    PxPageElement::mouseReleaseEvent(event);
}

void PxGraphicsAudioPlayItem::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    // What counts is where the press began, not where the pointer is now: sliding off a button
    // does not drag the item.
    if (buttonAt(event->buttonDownPos(Qt::LeftButton)))
        return;
    PxPageElement::mouseMoveEvent(event);
}

void PxGraphicsAudioPlayItem::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event)
{
    // The first click has already worked the button, so a double click on it counts as one press.
    if (buttonAt(event->buttonDownPos(Qt::LeftButton)))
        return;
    PxPageElement::mouseDoubleClickEvent(event);
}

void PxGraphicsAudioPlayItem::setResourceFile(QString path)
{
    if (path.isEmpty())
        return;
    setCaption(QFileInfo(path).fileName());
    const QString old = m_resFileName;
    m_resFileName = path;
    QString replacement = QLatin1String("");
    // A connected slot may fill in replacement, which then becomes the file to play; the caption
    // keeps the name taken from path.
    emit resourceChanged(this, old, path, replacement);
    if (!replacement.isEmpty())
        m_resFileName = replacement;
    // The former file may still be playing or paused; the next press then starts the new one
    // instead of resuming.
    showStopped();
}

void PxGraphicsAudioPlayItem::showStopped()
{
    if (m_mediaObject)
        m_mediaObject->stop();
    m_paused = false;
    for (PxGraphicsProMenuButton *button : qAsConst(m_buttons))
        button->m_toggled = false;
    update();
}

void PxGraphicsAudioPlayItem::onFinished()
{
    showStopped();
}

void PxGraphicsAudioPlayItem::stopAllActivities()
{
    qCDebug(pxProjects) << "STOP ALLL ACTIVITIES IN AUDIO!!!!";
    if (m_mediaObject) {
        m_mediaObject->stop();
        // The current source has to be queued before the next line replaces it with an empty one.
        m_mediaObject->enqueue(m_mediaObject->currentSource());
        m_mediaObject->setCurrentSource(sourceOf(QString()));
    }
    // With the source emptied there is nothing to resume, so the next press must take the branch
    // that sets the source again.
    m_paused = false;
    for (PxGraphicsProMenuButton *button : qAsConst(m_buttons)) {
        if (button->m_twoState && button->m_type == PlayPauseButton)
            button->m_toggled = false;
    }
    update();
    PxPageElement::stopAllActivities();
}

void PxGraphicsAudioPlayItem::setEditableMode(bool on)
{
    PxElement::setEditableMode(on);
    setFlag(QGraphicsItem::ItemIsSelectable, isEditableMode());
    setFlag(QGraphicsItem::ItemIsMovable, isEditableMode());
}

int PxGraphicsAudioPlayItem::type() const
{
    return Type;
}

void PxGraphicsAudioPlayItem::save(QString folder, QDomDocument &doc, QDomElement &parent)
{
    followDrawing(); // the caption wraps anew when the page is zoomed
    // QFile::copy does not overwrite, so a file of that name already in the folder stays as it is.
    // When the resource file does not exist, the element is still written.
    if (QFileInfo::exists(m_resFileName))
        QFile::copy(m_resFileName, folder + "/" + QFileInfo(m_resFileName).fileName());
    PxItemElement::save(doc, parent, audioForm(), this);
}

PxPageElement *PxGraphicsAudioPlayItem::reconstruct(QString folder, QDomElement &element)
{
    const PxItemElement::Form form = audioForm();
    // An element of another kind gives null and leaves the item untouched.
    if (element.tagName() != form.tagName)
        return nullptr;
    const PxItemElement::Values values = PxItemElement::readValues(element, form);
    QGraphicsEffect *effect = PxItemElement::readEffect(element);
    setResourceFile(PxItemElement::resourcePath(folder, values.fileName));
    // The player's size follows its buttons and caption: the stored size is not applied,
    // and what is stored again is the size it is drawn at.
    setPos(values.x, values.y);
    setRotation(values.rotate);
    setOpacity(values.opacity);
    setZValue(values.z);
    if (effect)
        PxItemEffect::set(this, effect);
    return this;
}
