#include "qtmmlprobedevice.h"

#include <QImage>

QtMmlProbeDevice::QtMmlProbeDevice()
{
    // An image made without a resolution has the one fonts are measured at.
    const QImage reference(1, 1, QImage::Format_ARGB32_Premultiplied);
    m_dpiX = reference.logicalDpiX();
    m_dpiY = reference.logicalDpiY();
}

QPaintEngine *QtMmlProbeDevice::paintEngine() const
{
    return &m_engine;
}

int QtMmlProbeDevice::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth:
    case PdmHeight:
    case PdmWidthMM:
    case PdmHeightMM:
        return 1 << 30; // nothing is ever clipped away
    case PdmDpiX:
    case PdmPhysicalDpiX:
        return m_dpiX;
    case PdmDpiY:
    case PdmPhysicalDpiY:
        return m_dpiY;
    case PdmDepth:
        return 32;
    case PdmNumColors:
        return INT_MAX;
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        return int(devicePixelRatioFScale());
    default:
        return 0;
    }
}
