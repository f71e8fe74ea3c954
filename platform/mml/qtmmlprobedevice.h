#pragma once

#include "qtmmlprobeengine.h"

#include <QPaintDevice>

// A paint device at the screen's resolution that only watches (see QtMmlProbeEngine).
class QtMmlProbeDevice : public QPaintDevice
{
public:
    QtMmlProbeDevice();

    QPaintEngine *paintEngine() const override;
    QVector<QtMmlProbeEngine::Bar> bars() const { return m_engine.bars(); }

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    mutable QtMmlProbeEngine m_engine;
    int m_dpiX;
    int m_dpiY;
};
