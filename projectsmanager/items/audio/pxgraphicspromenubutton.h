#pragma once

#include <QList>
#include <QPixmap>
#include <QRectF>
#include <QString>
#include "pxprojectsmanagerlib_export.h"

// A small icon button that a page item owns and draws itself. The rectangle part is
// the icon's rectangle; m_placeRect is where the owner last drew it, for hit tests.
class PXPROJECTSMANAGERLIB_EXPORT PxGraphicsProMenuButton : public QRectF
{
public:
    PxGraphicsProMenuButton();
    virtual ~PxGraphicsProMenuButton();

    // An icon read from file (format guessed) with its white pixels made transparent;
    // null when the file cannot be read. Decoded once per run and shared by every button.
    static QPixmap maskedIcon(const QString &fileName);
    // Loads the normal icon and takes its rectangle as the icon rectangle.
    void loadIcon(const QString &fileName);
    // The icon to draw: the toggled one while toggled.
    const QPixmap &currentPixmap() const;
    bool isHit(const QPointF &pos) const;
    // The first button (list order, null entries skipped) last drawn under pos.
    static PxGraphicsProMenuButton *buttonAt(const QList<PxGraphicsProMenuButton *> &buttons, const QPointF &pos);

    char m_type = 0;
    QRectF m_placeRect;
    QPixmap m_pixmap;
    QPixmap m_toggledPixmap;
    bool m_twoState = false;
    bool m_toggled = false;
};
