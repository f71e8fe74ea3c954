#pragma once

#include <QFrame>
#include <QImage>

#include "pxwidgetslib_export.h"

// The picture preview beside the file dialog's browser: draws the image
// centred, shrunk to fit when it is too large.
class PXWIDGETSLIB_EXPORT PxPreviewFtrame : public QFrame
{
public:
    explicit PxPreviewFtrame(QWidget *parent = nullptr);
    ~PxPreviewFtrame() override;

    void setPixmap(const QImage &image);
    QImage currentImage() const { return image; }

    // Where an image of imageSize is drawn in a frame of frameSize, and at which size.
    static QRect placement(const QSize &imageSize, const QSize &frameSize);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage image;
};
