/*
 * Holds the state and preview shared by the answer widgets and turns clicks into the
 * answerSelected signal. The setters only store values; a derived class copies them into its
 * controls in showData, so that call has to follow the setters. Pictures and embedded objects
 * share one scene, which showPicture and showObject fill on request. Painting reads the checked
 * flag at draw time, so code that changes it must also ask for an update.
 */
#include "pxabstractanswer.h"

#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include "pxembeddedobjectpreview.h"
#include "pxtestscreen.h"
#include "pxpicturereader.h"

namespace {
// Side of the square preview in pixels; it lies between the view's minimum of 50 and maximum of
// 60.
const int kPreviewSide = 55;
}

PxAbstractAnswer::PxAbstractAnswer(QWidget *parent)
    : QWidget(parent)
    , number(0)
    , text(tr("Text"))
    , picturePath(QString())
    , objectPath(QString())
    , playMode(false)
    , checked(false)
    , previewView(new QGraphicsView)
    , previewScene(new QGraphicsScene)
    , resolutionCoefficient(calculateResolutionCoefficient())
    , dpiCoefficient(calculateDpiCoefficient())
{
    // The casts drop the fraction: a coefficient of 1.5 gives 675 by 97, not 97.5.
    setMinimumSize(int(450 * resolutionCoefficient), int(65 * resolutionCoefficient));
    previewView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    previewView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    previewView->setMinimumSize(50, 50);
    previewView->setMaximumSize(60, 60);
    previewView->setScene(previewScene);
    // An explicit hide survives being added to a layout and shown with the parent, so no empty
    // preview appears until showPicture calls show.
    previewView->hide();
}

PxAbstractAnswer::~PxAbstractAnswer()
{
    // The view may not have joined a layout (the ordering kind has none).
    if (!previewView->parent())
        delete previewView;
    // Runs while the scene still exists, because the clean-up works on it. A view that has joined
    // a layout is deleted later, by the QWidget destructor.
    PxEmbeddedObjectPreview::clear(m_objectPreview, previewScene);
    delete previewScene;
}

double PxAbstractAnswer::calculateResolutionCoefficient() const
{
    return PxTestScreen::adjustedRatio(this);
}

double PxAbstractAnswer::calculateDpiCoefficient() const
{
    return PxTestScreen::dpiRatio(this);
}

void PxAbstractAnswer::showData()
{
}

void PxAbstractAnswer::setOpt()
{
}

void PxAbstractAnswer::radioChecking()
{
}

void PxAbstractAnswer::showPicture()
{
    // A new picture replaces whatever the preview showed before.
    PxEmbeddedObjectPreview::clear(m_objectPreview, previewScene);
    // Shown before the picture is read, so a picture that cannot be loaded leaves an empty
    // preview, not a hidden one.
    previewView->show();
    previewScene->setSceneRect(0, 0, kPreviewSide, kPreviewSide);
    const QPixmap pixmap = PxPictureReader::pixmap(picturePath);
    if (pixmap.isNull())
        return;
    // Both sides are forced to 55, so a 200 by 100 picture is squeezed into the square, not
    // letterboxed.
    previewScene->addPixmap(pixmap.scaled(kPreviewSide, kPreviewSide, Qt::IgnoreAspectRatio,
                                          Qt::SmoothTransformation));
}

void PxAbstractAnswer::showObject()
{
    // The picture path is dropped only when the replacement reports success; otherwise it stays as
    // it was.
    if (PxEmbeddedObjectPreview::replace(m_objectPreview, objectPath, previewView, previewScene,
                                         kPreviewSide, "showObject"))
        picturePath.clear();
}

void PxAbstractAnswer::setPicturePath(QString path)
{
    picturePath = path;
}

void PxAbstractAnswer::setObjectPath(QString path)
{
    objectPath = path;
}

void PxAbstractAnswer::setText(QString value)
{
    text = value;
}

void PxAbstractAnswer::setPlayMode(bool on)
{
    playMode = on;
}

// Controls such as a spin box or radio button handle their own mouse presses, so they report
// through this slot instead of mousePressEvent.
void PxAbstractAnswer::contentClicked()
{
    emit answerSelected(this);
}

void PxAbstractAnswer::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    emit answerSelected(this);
}

void PxAbstractAnswer::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing
                           | QPainter::SmoothPixmapTransform);
    if (checked) {
        painter.setPen(QPen(QColor(211, 215, 214), 3));
        // The gradient covers only the lower half: at a height of 100 it runs from 50 to 100, and
        // everything above 50 keeps the first colour, white.
        QLinearGradient gradient(0, height() / 2, 0, height());
        gradient.setColorAt(0, Qt::white);
        gradient.setColorAt(1, QColor(218, 220, 219));
        painter.setBrush(gradient);
    } else {
        painter.setPen(QPen(QColor(211, 215, 214), 1));
        painter.setBrush(Qt::white);
    }
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    painter.drawRoundRect(QRect(0, 0, width(), height()), 5, 65);
    QT_WARNING_POP
}
