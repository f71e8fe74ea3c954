#include "pxabstractdialog.h"

#include <QAbstractButton>
#include <QBitmap>
#include <QComboBox>
#include <QCursor>
#include <QFile>
#include <QGuiApplication>
#include <QLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QSpinBox>
#include <QSvgRenderer>
#include <QTextEdit>

#include <algorithm>
#include "pxdrawing.h"
#include "pxsharedpixmaps.h"
#include "pxtextshadow.h"
#include "pxwindowwithdrawal.h"

namespace {

const double referenceWidth = 1366.0;
const double referenceHeight = 768.0;
const double referenceDpi = 96.0;
const QString skinIconsDir = QStringLiteral("./skins/icons/");

int scaled(int value, double factor)
{
    return int(value * factor);
}

QScreen *screenOrPrimary(const QWidget *widget)
{
    QScreen *screen = widget->screen();
    return screen ? screen : QGuiApplication::primaryScreen();
}

// A widget a user types into: a line, a text box, a number box or a list that takes a
// typed entry; one that is read-only is not. The line inside a number box or a list is
// part of its owner.
bool isTextField(const QWidget *widget)
{
    const QWidget *owner = widget->parentWidget();
    if (const auto *line = qobject_cast<const QLineEdit *>(widget))
        return !line->isReadOnly() && !qobject_cast<const QAbstractSpinBox *>(owner)
               && !qobject_cast<const QComboBox *>(owner);
    if (const auto *text = qobject_cast<const QTextEdit *>(widget))
        return !text->isReadOnly();
    if (const auto *plain = qobject_cast<const QPlainTextEdit *>(widget))
        return !plain->isReadOnly();
    if (const auto *number = qobject_cast<const QAbstractSpinBox *>(widget))
        return !number->isReadOnly();
    if (const auto *list = qobject_cast<const QComboBox *>(widget))
        return list->isEditable();
    return false;
}

} // namespace

PxAbstractDialog::PxAbstractDialog(QWidget *parent)
    : QDialog(parent)
{
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setWindowFlags(windowFlags() & ~Qt::WindowStaysOnTopHint);
    resolutionCoefficient = calculateResolutionCoefficient();
    dpiCoefficient = calculateDpiCoefficient();
    skinRenderer = new QSvgRenderer(this);
}

PxAbstractDialog::~PxAbstractDialog()
{
    delete skinRenderer;
    skinRenderer = nullptr;
}

double PxAbstractDialog::resolutionCoefficientFor(const QSize &screenSize)
{
    const double r = std::min(screenSize.width() / referenceWidth,
                              screenSize.height() / referenceHeight);
    return r >= 1.0 ? r * 0.85 : r * 1.15;
}

double PxAbstractDialog::dpiCoefficientFor(double logicalDpiX)
{
    return logicalDpiX / referenceDpi;
}

double PxAbstractDialog::calculateResolutionCoefficient() const
{
    const QScreen *screen = screenOrPrimary(this);
    const QSize size = screen ? screen->geometry().size() : QSize(1366, 768);
    return resolutionCoefficientFor(size);
}

double PxAbstractDialog::calculateDpiCoefficient() const
{
    const QScreen *screen = screenOrPrimary(this);
    return dpiCoefficientFor(screen ? screen->logicalDotsPerInchX() : referenceDpi);
}

double PxAbstractDialog::getResolutioinCoefficient() const
{
    return resolutionCoefficient;
}

double PxAbstractDialog::getDpiCoefficient() const
{
    return dpiCoefficient;
}

void PxAbstractDialog::toReconstruct(double k, double dpi)
{
    setMinimumSize(scaled(minimumWidth(), k), scaled(minimumHeight(), k));
    setMaximumSize(scaled(maximumWidth(), k), scaled(maximumHeight(), k));
    setGeometry(0, 0, scaled(width(), k), scaled(height(), k));
    moveToPrimaryScreenCentre();
    const QObjectList children = this->children();
    for (QObject *child : children) {
        if (child->isWidgetType())
            toScaling(child, k, dpi);
    }
}

void PxAbstractDialog::toScaling(QObject *object, double k, double dpi)
{
    if (!object || !object->isWidgetType())
        return;
    // The walk starts below a parent whose font this call does not scale.
    scaleWidgetTree(static_cast<QWidget *>(object), k, dpi, false);
}

void PxAbstractDialog::scaleWidgetTree(QWidget *widget, double k, double dpi, bool parentFontScaled)
{
    scaleSizes(widget, k);
    if (QLayout *layout = widget->layout()) {
        const QMargins m = layout->contentsMargins();
        layout->setContentsMargins(int(m.left() / dpi), int(m.top() / dpi),
                                   int(m.right() / dpi), int(m.bottom() / dpi));
        // -1 means the style's default spacing; dividing it would turn it into 0.
        if (layout->spacing() >= 0)
            layout->setSpacing(int(layout->spacing() / dpi));
    }
    // A point size inherited from a parent scaled in this walk is scaled already.
    const bool fontScaled = (parentFontScaled && inheritsParentPointSize(widget))
                            || scaleFont(widget, k, dpi) || parentFontScaled;
    applyScaledStyleSheet(widget);
    const QObjectList children = widget->children();
    for (QObject *child : children) {
        if (child->isWidgetType())
            scaleWidgetTree(static_cast<QWidget *>(child), k, dpi, fontScaled);
    }
}

// Qt does not tell which font attributes a widget set itself: a widget without
// a font of its own, or with the very size its parent now has, counts as inheriting.
bool PxAbstractDialog::inheritsParentPointSize(const QWidget *widget)
{
    const QWidget *parent = widget->parentWidget();
    if (!parent || widget->isWindow())
        return false;
    return !widget->testAttribute(Qt::WA_SetFont)
           || widget->font().pointSizeF() == parent->font().pointSizeF();
}

void PxAbstractDialog::scaleSizes(QWidget *widget, double k)
{
    const QSize minimum = widget->minimumSize();
    const QSize maximum = widget->maximumSize();
    widget->setMinimumSize(scaled(minimum.width(), k), scaled(minimum.height(), k));
    if (maximum.width() == QWIDGETSIZE_MAX || maximum.height() == QWIDGETSIZE_MAX)
        widget->setMaximumSize(maximum);
    else
        widget->setMaximumSize(scaled(maximum.width(), k), scaled(maximum.height(), k));
    widget->setGeometry(0, 0, scaled(widget->width(), k), scaled(widget->height(), k));
}

bool PxAbstractDialog::scaleFont(QWidget *widget, double k, double dpi)
{
    const QFont current = widget->font();
    QFont font;
    font.setFamily(current.family());
    font.setStyle(current.style());
    // A font given in pixels has no point size (-1): it keeps the default size.
    const double size = current.pointSizeF() * k / dpi;
    if (size > 0)
        font.setPointSizeF(size);
    widget->setFont(font);
    return size > 0;
}

void PxAbstractDialog::applyScaledStyleSheet(QWidget *widget)
{
    const double r = getResolutioinCoefficient();
    auto n = [r](double base) { return QString::number(base * r, 'g', 6); };
    if (qobject_cast<QSpinBox *>(widget)) {
        widget->setStyleSheet(QStringLiteral("QSpinBox::down-button {width:") + n(24)
                              + QStringLiteral(";height:") + n(15)
                              + QStringLiteral(";} QSpinBox::up-button {width:") + n(24)
                              + QStringLiteral(";height:") + n(15) + QStringLiteral(";}"));
    }
    if (qobject_cast<QComboBox *>(widget)) {
        widget->setStyleSheet(QStringLiteral("QComboBox::drop-down {width:") + n(29)
                              + QStringLiteral(";height:") + n(29) + QStringLiteral(";}"));
    }
    if (qobject_cast<QSlider *>(widget))
        widget->setStyleSheet(QStringLiteral("QSlider {width:") + n(15) + QStringLiteral(";}"));
}

void PxAbstractDialog::moveToPrimaryScreenCentre()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (screen)
        move(screen->geometry().center() - rect().center());
}

void PxAbstractDialog::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    painter.save();
    if (skinRenderer) {
        renderBand(&painter, QStringLiteral("./skins/header_scratch.svg"),
                   QRect(0, 0, headerWidth, headerHeight));
        renderBand(&painter, QStringLiteral("./skins/body.svg"),
                   QRect(0, headerHeight, bodyWidth, bodyHeight));
        renderBand(&painter, QStringLiteral("./skins/footer_scratch.svg"),
                   QRect(0, headerHeight + bodyHeight, footerWidth, footerHeight));
    }
    painter.restore();
}

void PxAbstractDialog::renderBand(QPainter *painter, const QString &fileName, const QRect &target)
{
    // The renderer would fill the whole dialog for an empty target (frame sizes
    // never set): paint nothing instead.
    if (target.isEmpty())
        return;
    // Skins are read on every paint so a new skin shows without a restart; a
    // missing file paints nothing (checked first to keep the log quiet).
    if (!QFile::exists(fileName) || !PxDrawing::load(skinRenderer, fileName, PxDrawing::InterfaceBytes))
        return;
    skinRenderer->render(painter, QRectF(target));
}

void PxAbstractDialog::setSkinIcon(QAbstractButton *button, const QString &fileName, int side)
{
    button->setIcon(PxSharedPixmaps::icon(skinIconsDir + fileName));
    button->setIconSize(QSize(side, side));
}

void PxAbstractDialog::setCommonIcons(QAbstractButton *closeBtn, QAbstractButton *okBtn,
                                      QAbstractButton *cancelBtn)
{
    if (closeBtn)
        setSkinIcon(closeBtn, QStringLiteral("close.png"), 15);
    if (okBtn)
        setSkinIcon(okBtn, QStringLiteral("ok.png"), 20);
    if (cancelBtn)
        setSkinIcon(cancelBtn, QStringLiteral("cancel.png"), 18);
}

void PxAbstractDialog::addLabelShadow(QWidget *label)
{
    PxTextShadow::add(label);
}

void PxAbstractDialog::connectResult(QAbstractButton *button, const char *resultSlot)
{
    connect(button, SIGNAL(clicked()), this, resultSlot);
    markEndingButton(button);
}

void PxAbstractDialog::markEndingButton(const QAbstractButton *button)
{
    m_endingButtons.append(button);
}

void PxAbstractDialog::setMainButton(QAbstractButton *button)
{
    m_mainButton = qobject_cast<QPushButton *>(button);
    if (m_mainButton)
        m_mainButton->setDefault(true);
}

void PxAbstractDialog::setVisible(bool visible)
{
    if (visible && !isVisible())
        placeOverParent();
    if (visible)
        settleEnterKey();
    else
        PxWindowWithdrawal::beforeHiding(this);
    QDialog::setVisible(visible);
    // Laid out only now: the fields have their places.
    if (visible)
        focusFirstField();
}

// The field highest in the dialog, the leftmost of a row, that takes the focus; null
// when the dialog has none.
QWidget *PxAbstractDialog::firstField() const
{
    QWidget *first = nullptr;
    QPoint firstPlace;
    const QList<QWidget *> widgets = findChildren<QWidget *>();
    for (QWidget *widget : widgets) {
        if (widget->window() != this || !isTextField(widget) || !widget->isVisible() || !widget->isEnabled()
            || !(widget->focusPolicy() & Qt::TabFocus))
            continue;
        const QPoint place = widget->mapTo(this, QPoint(0, 0));
        if (!first || place.y() < firstPlace.y() || (place.y() == firstPlace.y() && place.x() < firstPlace.x())) {
            first = widget;
            firstPlace = place;
        }
    }
    return first;
}

// A dialog opens with the focus in its first field, so that what the user types at
// once goes there. A one-line field's text is selected: typing replaces it.
void PxAbstractDialog::focusFirstField()
{
    QWidget *field = firstField();
    if (!field)
        return;
    if (auto *line = qobject_cast<QLineEdit *>(field))
        line->selectAll();
    else if (auto *number = qobject_cast<QAbstractSpinBox *>(field))
        number->selectAll();
    else if (auto *list = qobject_cast<QComboBox *>(field))
        list->lineEdit()->selectAll();
    field->setFocus(Qt::OtherFocusReason);
}

// Only the main button and the buttons that end the dialog answer Enter. Any
// other push button (a tool such as "new folder", which keeps the focus after a
// click) answers Space only, so that Enter in a field never reaches it.
void PxAbstractDialog::settleEnterKey()
{
    if (!m_mainButton)
        return;
    const QList<QPushButton *> buttons = findChildren<QPushButton *>();
    for (QPushButton *button : buttons) {
        if (button != m_mainButton && button->window() == this && !m_endingButtons.contains(button))
            button->setAutoDefault(false);
    }
    m_mainButton->setDefault(true);
}

void PxAbstractDialog::connectOkCancel(QAbstractButton *okBtn, QAbstractButton *cancelBtn,
                                       QAbstractButton *closeBtn)
{
    if (okBtn) {
        connectResult(okBtn, SLOT(accept()));
        setMainButton(okBtn);
    }
    if (cancelBtn)
        connectResult(cancelBtn, SLOT(reject()));
    if (closeBtn)
        connectResult(closeBtn, SLOT(reject()));
}

void PxAbstractDialog::takeKeysIn(QWidget *list, QWidget *okBtn, QWidget *cancelBtn)
{
    list->setFocusPolicy(Qt::StrongFocus);
    setTabOrder(list, okBtn);
    setTabOrder(okBtn, cancelBtn);
    list->setFocus(Qt::OtherFocusReason);
}

void PxAbstractDialog::finishSkin(QWidget *header, QWidget *body, QWidget *footer,
                                  int xRound, int yRound)
{
    toReconstruct(getResolutioinCoefficient(), getDpiCoefficient());
    headerWidth = header->width();
    headerHeight = header->height();
    bodyWidth = body->width();
    bodyHeight = body->height();
    footerWidth = footer->width();
    footerHeight = footer->height();
    m_xRound = xRound;
    m_yRound = yRound;
    m_header = header;
    m_body = body;
    m_footer = footer;
    roundOutline();
}

void PxAbstractDialog::placeOverParent()
{
    QWidget *owner = parentWidget() ? parentWidget()->window() : nullptr;
    if (!owner || owner == this || !owner->isVisible())
        return;
    if (qobject_cast<PxAbstractDialog *>(owner))
        growBandsTo(owner->size().expandedTo(size()));
    QPoint place = owner->frameGeometry().center() - rect().center();
    // Kept on the screen the owner is on, as far as it fits.
    if (const QScreen *screen = owner->screen()) {
        const QRect room = screen->availableGeometry();
        place.setX(std::max(room.left(), std::min(place.x(), room.right() + 1 - width())));
        place.setY(std::max(room.top(), std::min(place.y(), room.bottom() + 1 - height())));
    }
    move(place);
}

// The body takes the room the dialog gains, the header and the footer its width.
void PxAbstractDialog::growBandsTo(const QSize &target)
{
    if (target == size() || !m_header || !m_body || !m_footer)
        return;
    const int extraHeight = target.height() - height();
    for (QWidget *band : {m_header.data(), m_body.data(), m_footer.data()}) {
        const int bandHeight = band == m_body ? band->height() + extraHeight : band->height();
        band->setFixedSize(target.width(), bandHeight);
    }
    setFixedSize(target);
    headerWidth = bodyWidth = footerWidth = target.width();
    bodyHeight = m_body->height();
    roundOutline();
}

void PxAbstractDialog::roundOutline()
{
    QBitmap mask(size());
    mask.fill(Qt::color0);
    QPainter painter(&mask);
    painter.setBrush(QBrush(Qt::color1, Qt::SolidPattern));
    painter.drawRoundedRect(QRectF(0, 0, width(), height()), m_xRound, m_yRound, Qt::RelativeSize);
    painter.end();
    setMask(mask);
}

void PxAbstractDialog::widenToBody(QWidget *header, QWidget *body, QWidget *footer)
{
    const int needed = body->layout() ? body->layout()->minimumSize().width() : 0;
    if (needed <= width())
        return;
    // Grown on both sides, so that the dialog stays where it was centred.
    move(x() - (needed - width()) / 2, y());
    for (QWidget *widget : {static_cast<QWidget *>(this), header, body, footer}) {
        widget->setMinimumWidth(needed);
        widget->setMaximumWidth(needed);
        widget->resize(needed, widget->height());
    }
    headerWidth = bodyWidth = footerWidth = needed;
    roundOutline();
}

void PxAbstractDialog::mousePressEvent(QMouseEvent *)
{
    dragging = true;
    dragOffset = QCursor::pos() - pos();
}

void PxAbstractDialog::mouseReleaseEvent(QMouseEvent *)
{
    dragging = false;
}

void PxAbstractDialog::mouseMoveEvent(QMouseEvent *)
{
    if (dragging)
        move(QCursor::pos() - dragOffset);
    update();
}

void PxAbstractDialog::accept()
{
    setResult(1);
    setVisible(false);
}

void PxAbstractDialog::notAccept()
{
    setResult(2);
    setVisible(false);
}

void PxAbstractDialog::reject()
{
    setResult(0);
    setVisible(false);
}
