#pragma once

#include <QByteArray>
#include <QIconEngine>
#include <QSharedPointer>

class QSvgRenderer;

// An icon drawn from a drawing's measured text (PxDrawing) at the size it is shown at. Qt's
// own SVG icons read their file again whenever a new size is drawn, past any measure; this
// one parses the text it was given once, and its copies share that parse.
class PxDrawingIconEngine : public QIconEngine
{
public:
    explicit PxDrawingIconEngine(const QByteArray &text);

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override;
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    QString key() const override;
    QIconEngine *clone() const override;

private:
    explicit PxDrawingIconEngine(const QSharedPointer<QSvgRenderer> &renderer);
    // The drawing's size fitted into size, keeping its aspect ratio, within the pixel limit.
    QSize shownSize(const QSize &size) const;

    QSharedPointer<QSvgRenderer> m_renderer;
};
