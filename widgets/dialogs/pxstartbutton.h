#pragma once

#include <QString>
#include <QToolButton>

#include "pxwidgetslib_export.h"

class QEvent;
class QGraphicsDropShadowEffect;
class QLabel;
class QMouseEvent;
class QPaintEvent;
class QPixmap;

// One square tile of the welcome page's header: a painted face with a picture
// and two caption lines that reports its id when clicked. The shadow deepens
// while the pointer is over the tile and turns white while it is held down.
class PXWIDGETSLIB_EXPORT PxStartButton : public QToolButton
{
    Q_OBJECT
public:
    PxStartButton(int id, const QString &iconPath, const QString &caption1,
                  const QString &caption2, QWidget *parent = nullptr);
    ~PxStartButton() override;

    double calculateResolutionCoefficient() const;
    double calculateDpiCoefficient() const;

signals:
    void onButtons1Clicked(int id);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private slots:
    void buttonsActivated();

private:
    QLabel *makeCaption(const QString &text, int basePointSize);
    void setShadow(qreal blurRadius, const QColor &colour);
    // A neutral stand-in drawn when the icon file cannot be read.
    static QPixmap placeholderIcon();

    QLabel *m_caption1 = nullptr;
    QLabel *m_caption2 = nullptr;
    QPixmap *m_icon = nullptr;
    QGraphicsDropShadowEffect *m_shadow = nullptr;
    int m_id;
    bool m_pressed = false;
};
