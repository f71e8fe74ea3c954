#pragma once

#include <QGraphicsDropShadowEffect>

#include "pxwidgetslib_export.h"

// The white shadow a pixel below and right of a dialog's dark texts, which lifts them
// off the light skins. Under a light text (a dark colour theme) the same shadow would
// blur the text, so it is drawn only while the widget's text colour is dark, and follows
// that colour when the theme changes.
class PXWIDGETSLIB_EXPORT PxTextShadow : public QGraphicsDropShadowEffect
{
    Q_OBJECT
public:
    // Gives the widget the shadow; the widget owns it.
    static PxTextShadow *add(QWidget *widget);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit PxTextShadow(QWidget *widget);
    void followTextColour();

    QWidget *m_widget;
};
