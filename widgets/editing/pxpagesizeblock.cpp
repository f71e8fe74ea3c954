/*
 * Ties the page size controls together: presets, unit, DPI, two sides and orientation. Conversions
 * pass through pixels, and the fields show rounded values in the chosen unit. Because rounding
 * loses precision, the size given to showSizeInPx is kept in m_givenSize and returned while
 * m_untouched holds; choosing a preset or typing a side ends that. m_currentUnit holds the unit
 * the fields are written in, which a change of unit needs for converting them.
 */
#include "pxpagesizeblock.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>

#include "pxquestiondlg.h"
#include "pxwidgetscreen.h"

#include <cmath>

namespace {

const double mmPerInch = 25.4;
const double cmPerInch = 2.54;
const unsigned short lowestDpi = 32;

// Upright sizes in centimetres, indexed by the entry's position in the preset list. Position 0 is
// the user's own size, so its element only keeps the indexes aligned.
const QSizeF presets[] = {
    QSizeF(21.0, 29.7),   // A4
    QSizeF(21.0, 29.7),   // A4
    QSizeF(29.7, 43.0),   // A3, as its entry reads
    QSizeF(21.59, 27.94), // Letter
    QSizeF(21.59, 35.56), // Legal
    QSizeF(13.97, 21.59), // Statement
    QSizeF(18.41, 26.67), // Executive
};

// The result is not rounded: 21 cm at 96 DPI gives about 793.7. Pixels pass through unchanged.
double toPixels(double v, unsigned short unit, unsigned short dpi)
{
    switch (unit) {
    case PxPageSizeBlock::Millimetres:
        return v / mmPerInch * dpi;
    case PxPageSizeBlock::Centimetres:
        return v / cmPerInch * dpi;
    case PxPageSizeBlock::Inches:
        return v * dpi;
    default:
        return v;
    }
}

double hundredths(double v)
{
    return std::floor(v * 100 + 0.5) / 100;
}

// Pixels are rounded to whole numbers and lengths to hundredths: 793.7 becomes 794, and 794 pixels
// at 96 DPI become 21.01 cm.
double fromPixels(double p, unsigned short unit, double dpi)
{
    switch (unit) {
    case PxPageSizeBlock::Pixels:
        return std::floor(p + 0.5);
    case PxPageSizeBlock::Millimetres:
        return hundredths(p / dpi * mmPerInch);
    case PxPageSizeBlock::Centimetres:
        return hundredths(p / dpi * cmPerInch);
    case PxPageSizeBlock::Inches:
        return hundredths(p / dpi);
    default:
        return p;
    }
}

} // namespace

PxPageSizeBlock::PxPageSizeBlock(QFrame *dopFrame)
    : m_presets(dopFrame->findChild<QComboBox *>(QStringLiteral("sizePageBox")))
    , m_units(dopFrame->findChild<QComboBox *>(QStringLiteral("comboBox_2")))
    , m_dpis(dopFrame->findChild<QComboBox *>(QStringLiteral("comboBox_3")))
    , m_width(dopFrame->findChild<QLineEdit *>(QStringLiteral("lineEdit_2")))
    , m_height(dopFrame->findChild<QLineEdit *>(QStringLiteral("lineEdit_3")))
    , m_landscape(dopFrame->findChild<QRadioButton *>(QStringLiteral("radioButton")))
    , m_portrait(dopFrame->findChild<QRadioButton *>(QStringLiteral("radioButton_2")))
{
    Q_ASSERT(m_presets && m_units && m_dpis && m_width && m_height && m_landscape && m_portrait);
}

QSizeF PxPageSizeBlock::getSize(QSizeF size, unsigned short fromUnit, unsigned short fromDpi,
                                unsigned short toUnit, unsigned short toDpi)
{
    // A target DPI below 32 is replaced by the source DPI, or by 32 if that is too low as well: 0
    // with a source of 96 gives 96.
    const unsigned short fallback = fromDpi < lowestDpi ? lowestDpi : fromDpi;
    const double target = toDpi < lowestDpi ? fallback : toDpi;
    auto convert = [&](double v) {
        return fromPixels(toPixels(v, fromUnit, fromDpi), toUnit, target);
    };
    return QSizeF(convert(size.width()), convert(size.height()));
}

// An index outside 1 to 6 gives A4.
QSizeF PxPageSizeBlock::presetSizeInCm(int index)
{
    if (index < 1 || index > 6)
        return presets[1];
    return presets[index];
}

unsigned short PxPageSizeBlock::dpi() const
{
    return static_cast<unsigned short>(m_dpis->currentText().toUInt());
}

// The list position serves as the unit constant, so the entries must follow the order of the
// enumeration.
unsigned short PxPageSizeBlock::unit() const
{
    return static_cast<unsigned short>(m_units->currentIndex());
}

void PxPageSizeBlock::takeCurrentUnit()
{
    m_currentUnit = unit();
}

// Empty or non-numeric text reads as 0, which hasValidSize then rejects.
QSizeF PxPageSizeBlock::fields() const
{
    return QSizeF(m_width->text().toFloat(), m_height->text().toFloat());
}

// Six significant digits without trailing zeros, so 21 cm shows as "21". A side whose flag is
// false keeps its text.
void PxPageSizeBlock::writeFields(const QSizeF &size, bool width, bool height)
{
    if (width)
        m_width->setText(QString::number(size.width(), 'g', 6));
    if (height)
        m_height->setText(QString::number(size.height(), 'g', 6));
}

QSizeF PxPageSizeBlock::pageSizeInPx() const
{
    // Reading the fields back could shift the size: 1000 pixels at 300 DPI show as 3.33 inches,
    // which convert to 999.
    if (m_untouched)
        return m_givenSize;
    return getSize(fields(), unit(), dpi(), Pixels, dpi());
}

bool PxPageSizeBlock::hasValidSize() const
{
    // The check sees rounded pixels for edited fields: 0.5 counts as 1 and passes, 0.4 counts as 0
    // and fails.
    const QSizeF size = pageSizeInPx();
    return size.width() >= 1 && size.height() >= 1;
}

bool PxPageSizeBlock::confirmSize(QWidget *parent) const
{
    if (hasValidSize())
        return true;
    PxQuestionDlg message(parent);
    message.setMessage(QCoreApplication::translate(
        "PxPageSizeBlock", "The page width and height must be at least one pixel."));
    message.exec();
    return false;
}

void PxPageSizeBlock::applyBoxFonts(double k, double dpi)
{
    const QFont entryFont = PxWidgetScreen::entryFont(8, k, dpi);
    for (QComboBox *box : {m_units, m_dpis, m_presets}) {
        for (int i = 0; i < box->count(); ++i)
            box->setItemData(i, entryFont, Qt::FontRole);
        box->setFont(QFont(QStringLiteral("Arial"), 8));
        // Comes last because it measures the entries in the font just given to them.
        PxWidgetScreen::fitOpenedList(box);
    }
}

// The preset whose portrait size at the block's DPI is the given one to within
// a pixel; 0 ("User settings") when none is.
int PxPageSizeBlock::presetOf(const QSizeF &portraitPx) const
{
    for (int index = 1; index < m_presets->count(); ++index) {
        // At 96 DPI A4 becomes 794 x 1123, so a page of 793.7 x 1122.5 still matches.
        const QSizeF preset = getSize(presetSizeInCm(index), Centimetres, dpi(), Pixels, dpi());
        if (qAbs(preset.width() - portraitPx.width()) < 1 && qAbs(preset.height() - portraitPx.height()) < 1)
            return index;
    }
    return 0;
}

void PxPageSizeBlock::showSizeInPx(const QSizeF &size)
{
    const bool landscape = size.width() > size.height();
    {
        // Choosing them here rewrites no field.
        const QSignalBlocker presets(m_presets), across(m_landscape), upright(m_portrait);
        // Presets are stored upright, so a wide page is turned before the search; a square one
        // counts as portrait.
        m_presets->setCurrentIndex(presetOf(landscape ? size.transposed() : size));
        (landscape ? m_landscape : m_portrait)->setChecked(true);
    }
    writeFields(getSize(size, Pixels, dpi(), unit(), dpi()));
    m_givenSize = size;
    m_untouched = true;
}

void PxPageSizeBlock::presetChosen(int index)
{
    // Entry 0 is also selected by code after a side is typed or the page is turned, and must leave
    // the fields alone.
    if (index == 0)
        return;
    const QSizeF size = getSize(presetSizeInCm(index), Centimetres, dpi(), unit(), dpi());
    m_untouched = false;
    writeFields(size, size.width() > 0, size.height() > 0);
}

void PxPageSizeBlock::unitChanged(int index)
{
    // The list already shows the new unit, so the old one comes from m_currentUnit: 21 cm becomes
    // 210 mm. m_untouched is left as it is, since the page itself has not changed.
    const QSizeF size = getSize(fields(), m_currentUnit, dpi(), unit(), dpi());
    m_currentUnit = static_cast<unsigned short>(index);
    writeFields(size);
}

void PxPageSizeBlock::orientationToggled(bool checked)
{
    if (!checked)
        return;
    // Swapping the texts avoids another rounding, and turning m_givenSize with them keeps an
    // untouched page exact.
    const QString width = m_width->text();
    m_width->setText(m_height->text());
    m_height->setText(width);
    m_givenSize.transpose();
    m_presets->setCurrentIndex(0);
}

void PxPageSizeBlock::sideEdited()
{
    // From here on the fields are the source of the size, and the preset no longer describes it.
    m_untouched = false;
    m_presets->setCurrentIndex(0);
}
