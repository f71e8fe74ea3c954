#pragma once

#include <QFont>
#include <QLineF>
#include <QPaintEngine>
#include <QPen>
#include <QVector>

// Watches the engine paint a marked formula and works out where the bars
// of its fractions (see QtMmlFractionMarks) and roots belong; draws nothing itself.
class QtMmlProbeEngine : public QPaintEngine
{
public:
    struct Bar {
        QLineF line;
        qreal width;
    };

    QtMmlProbeEngine();

    QVector<Bar> bars() const { return m_bars; }

    bool begin(QPaintDevice *device) override;
    bool end() override;
    void updateState(const QPaintEngineState &state) override;
    void drawTextItem(const QPointF &point, const QTextItem &item) override;
    void drawLines(const QLineF *lines, int count) override;
    void drawPath(const QPainterPath &) override {}
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
    // A recorded picture plays its lines back as two-point polylines.
    void drawPolygon(const QPointF *points, int count, PolygonDrawMode mode) override;
    Type type() const override { return QPaintEngine::User; }

private:
    struct Marker {
        qreal fractionLeft; // where the marked fraction begins
        qreal axis;         // the line the fraction is centred on
    };
    struct RootSign {
        QPointF topLeft; // of the sign's box
        qreal width;
    };

    void noteMarker(const QPointF &point, const QTextItem &item);
    void noteRootSign(const QTextItem &item);
    bool takeFractionBar(const QLineF &line);
    bool takeRootBar(const QLineF &line);

    QPen m_pen;
    QTransform m_transform;
    QVector<Marker> m_open; // markers whose fraction has not drawn its bar yet
    QVector<RootSign> m_roots; // the last root sign, until its bar comes
    QVector<Bar> m_bars;
};
