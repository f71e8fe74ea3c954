#pragma once

#include <QColor>
#include <QLabel>
#include <QPixmap>

#include "pxwidgetslib_export.h"

class QMouseEvent;
class QPaintEvent;
class QResizeEvent;

// The colour chart of the font colour dialog: shows "./skins/palette1.png"
// and reports the colour shown under a press. Transparent parts of the
// picture are masked out, so a press there reaches the widget beneath.
class PXWIDGETSLIB_EXPORT ColorPalette : public QLabel
{
    Q_OBJECT
public:
    explicit ColorPalette(QWidget *parent = nullptr);

signals:
    void Color(QColor color);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void updateMask();

    QPixmap m_picture;
};
