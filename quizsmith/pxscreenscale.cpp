/*
 * Computes scale factors from screen size and DPI and applies them to a tree of widgets.
 * rescaleChildren walks the tree from parent to child, and for each widget adjusts size limits and
 * geometry, then the font, then the style sheet of spin boxes, combo boxes and sliders. The order
 * matters: by the time a child is judged, its parent's font is already scaled, and that is how
 * inherited point sizes are recognised.
 */
#include "pxscreenscale.h"

#include <QComboBox>
#include <QSlider>
#include <QSpinBox>
#include <QVariant>
#include <QWidget>

namespace {
const double kReferenceWidth = 1366.0;
const double kReferenceHeight = 768.0;
const double kReferenceDpi = 96.0;
const int kUnbounded = QWIDGETSIZE_MAX;

QString num(double value)
{
    // QString::number writes a dot as decimal separator in any locale, as a style sheet needs: 24
    // * 0.85 gives "20.4".
    return QString::number(value, 'g', 6);
}
}

double PxScreenScale::resolutionCoefficientFor(const QSize &screenSize)
{
    // The tighter direction decides, so the form fits both ways: 1920 x 1080 gives min(1.4056,
    // 1.4063) = 1.4056, and times 0.85 about 1.195.
    const double m = qMin(screenSize.width() / kReferenceWidth, screenSize.height() / kReferenceHeight);
    return m >= 1.0 ? m * 0.85 : m * 1.15;
}

double PxScreenScale::dpiCoefficientFor(double logicalDpiX)
{
    return logicalDpiX / kReferenceDpi;
}

QPoint PxScreenScale::centredOn(const QRect &screen, const QSize &size)
{
    // QRect::right() is left + width - 1, hence the matching size - 1. An 800 pixel wide window on
    // a screen from 0 to 1919 gets 959 - 399 = 560, leaving 560 on either side.
    return QPoint((screen.left() + screen.right()) / 2 - (size.width() - 1) / 2,
                  (screen.top() + screen.bottom()) / 2 - (size.height() - 1) / 2);
}

QSize PxScreenScale::scaled(const QSize &size, double k)
{
    // The cast drops the fraction, so 101 * 0.85 = 85.85 becomes 85.
    return QSize(int(k * size.width()), int(k * size.height()));
}

QString PxScreenScale::spinBoxSheet(double resolutionCoefficient)
{
    const QString a = num(24 * resolutionCoefficient);
    const QString b = num(15 * resolutionCoefficient);
    return QStringLiteral("QSpinBox::down-button {width:") + a + QStringLiteral(";height:") + b
            + QStringLiteral(";} QSpinBox::up-button {width:") + a + QStringLiteral(";height:") + b
            + QStringLiteral(";}");
}

QString PxScreenScale::comboBoxSheet(double resolutionCoefficient)
{
    const QString c = num(29 * resolutionCoefficient);
    return QStringLiteral("QComboBox::drop-down {width:") + c + QStringLiteral(";height:") + c
            + QStringLiteral(";}");
}

QString PxScreenScale::sliderSheet(double resolutionCoefficient)
{
    return QStringLiteral("QSlider {width:") + num(15 * resolutionCoefficient) + QStringLiteral(";}");
}

void PxScreenScale::rescaleChildren(QObject *object, double k, double dpi, double resolutionCoefficient,
                                    bool parentFontScaled)
{
    QWidget *widget = qobject_cast<QWidget *>(object);
    if (!widget)
        return;
    rescaleSizes(widget, k);
    const bool inherited = parentFontScaled && inheritsParentPointSize(widget);
    // An inherited size short-circuits rescaleFont, which would scale it a second time. Once a
    // font has been scaled, the flag stays true for the whole subtree below.
    const bool fontScaled = inherited || rescaleFont(widget, k, dpi) || parentFontScaled;
    // The class is tested by name, so this file needs no web view header.
    if (widget->inherits("QWebView"))
        widget->setProperty("zoomFactor", k - 0.05);
    applyFixedSheets(widget, resolutionCoefficient);
    // A copy of the list, so children added during the walk do not disturb the loop.
    const QObjectList children = widget->children();
    for (QObject *child : children)
        rescaleChildren(child, k, dpi, resolutionCoefficient, fontScaled);
}

bool PxScreenScale::inheritsParentPointSize(const QWidget *widget)
{
    // A window does not take its parent's font by default, so its size still needs scaling.
    const QWidget *parent = widget->parentWidget();
    if (!parent || widget->isWindow())
        return false;
    // A child that set only bold also has WA_SetFont, but its size follows the parent: if the
    // parent went from 10 to 9.6 points, the child reports 9.6 too and is left alone. One set to
    // 12 points differs and is scaled.
    return !widget->testAttribute(Qt::WA_SetFont)
            || widget->font().pointSizeF() == parent->font().pointSizeF();
}

void PxScreenScale::rescaleSizes(QWidget *widget, double k)
{
    const QSize maximum = widget->maximumSize();
    widget->setMinimumSize(scaled(widget->minimumSize(), k));
    // QWIDGETSIZE_MAX means no limit; scaling it by a factor below 1 would turn it into a real
    // one.
    if (maximum.width() == kUnbounded || maximum.height() == kUnbounded)
        widget->setMaximumSize(maximum);
    else
        widget->setMaximumSize(scaled(maximum, k));
    widget->setGeometry(QRect(QPoint(0, 0), scaled(widget->size(), k)));
}

bool PxScreenScale::rescaleFont(QWidget *widget, double k, double dpi)
{
    const QFont current = widget->font();
    QFont font;
    font.setFamily(current.family());
    font.setStyle(current.style());
    font.setWeight(current.weight());
    // A font given in pixels has no point size and keeps its size.
    const double size = current.pointSizeF() * k / dpi;
    // Qt already enlarges point sizes with the DPI, so the division cancels that: 10 points with k
    // 1.2 at 120 DPI become 10 * 1.2 / 1.25 = 9.6.
    if (size > 0)
        font.setPointSizeF(size);
    widget->setFont(font);
    return size > 0;
}

void PxScreenScale::applyFixedSheets(QWidget *widget, double resolutionCoefficient)
{
    if (qobject_cast<QSpinBox *>(widget))
        widget->setStyleSheet(spinBoxSheet(resolutionCoefficient));
    else if (qobject_cast<QComboBox *>(widget))
        widget->setStyleSheet(comboBoxSheet(resolutionCoefficient));
    else if (qobject_cast<QSlider *>(widget))
        widget->setStyleSheet(sliderSheet(resolutionCoefficient));
}
