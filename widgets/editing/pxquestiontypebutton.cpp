/*
 * Draws a clickable card and reports a press on it by emitting typeChosen with the card itself.
 * The constructor loads the icon once and stacks the two labels at the bottom; paintEvent then
 * draws the rounded card and the icon from the top edge. The font and the icon height follow the
 * screen coefficients, while the card keeps a fixed size.
 */
#include "pxquestiontypebutton.h"

#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

#include "pxwidgetscreen.h"
#include "pxsharedpixmaps.h"

namespace {

const int iconSide = 50;
// Height before scaling: at a resolution coefficient of 1.5 the icon is drawn int(97.5) = 97
// pixels high.
const int iconHeight = 65;

} // namespace

PxQuestionTypeButton::PxQuestionTypeButton(int id, const QString &title, const QString &iconPath)
    : QWidget(nullptr)
    , m_id(id)
{
    const QFont font = PxWidgetScreen::boldArial(8, calculateResolutionCoefficient(),
                                                 calculateDpiCoefficient());
    setFixedSize(150, 110);
    setObjectName(QStringLiteral("questionTypeBtn"));

    auto *layout = new QVBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);

    // A missing icon leaves the card without a picture; title and caption still show.
    m_icon = new QPixmap(PxSharedPixmaps::pixmap(iconPath));

    m_title = makeLabel(title, font);
    m_title->setObjectName(QStringLiteral("blueLabel"));
    m_title->setFixedHeight(25);
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setMargin(5);

    QLabel *choose = makeLabel(tr("CHOOSE"), font);
    choose->setMinimumHeight(15);
    choose->setAlignment(Qt::AlignHCenter);

    // The expanding spacer takes the spare height, which pushes the labels down and leaves the top
    // to the painted icon.
    layout->addItem(new QSpacerItem(20, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
    layout->addWidget(m_title);
    layout->addWidget(choose);
    // The labels were made without a parent; setLayout hands them to this widget, which deletes
    // them.
    setLayout(layout);
}

PxQuestionTypeButton::~PxQuestionTypeButton()
{
    // A QPixmap is no QObject, so no parent deletes it.
    delete m_icon;
}

double PxQuestionTypeButton::calculateResolutionCoefficient() const
{
    return PxWidgetScreen::resolutionCoefficient(this);
}

double PxQuestionTypeButton::calculateDpiCoefficient() const
{
    return PxWidgetScreen::dpiCoefficient(this);
}

QLabel *PxQuestionTypeButton::makeLabel(const QString &text, const QFont &font)
{
    auto *label = new QLabel(text);
    label->setFont(font);
    return label;
}

void PxQuestionTypeButton::mousePressEvent(QMouseEvent *event)
{
    QWidget::mousePressEvent(event);
    emit typeChosen(this);
}

void PxQuestionTypeButton::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    painter.save();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing
                           | QPainter::SmoothPixmapTransform);
    painter.setPen(QPen(QColor(211, 215, 214), 3, Qt::SolidLine));
    painter.setBrush(isEnabled() ? QColor(255, 255, 255) : QColor(215, 215, 215));
    // Relative radii are percentages of half a side: 12% of 75 gives 9 pixels across, 22% of 55
    // about 12 down.
    painter.drawRoundedRect(QRectF(0, 0, width(), height()), 12, 22, Qt::RelativeSize);
    if (!m_icon->isNull()) {
        // Scaled from the stored icon on each paint so repeated paints never blur it.
        const QPixmap icon = m_icon->scaledToHeight(
            int(calculateResolutionCoefficient() * iconHeight), Qt::SmoothTransformation);
        painter.drawPixmap((width() - icon.width()) / 2, 0, icon);
    }
    painter.restore();
}
