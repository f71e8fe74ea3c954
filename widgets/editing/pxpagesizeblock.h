#pragma once

#include <QSizeF>
#include <QString>

class QComboBox;
class QFrame;
class QLineEdit;
class QRadioButton;
class QWidget;

// The page-size block shared by the new-slide and page properties dialogs:
// paper presets, width and height fields in one of four units, the DPI box
// and the orientation buttons. The widgets are the form's, found by name
// below the block's frame; the dialogs forward their by-name slots here.
class PxPageSizeBlock
{
public:
    enum Unit { Pixels = 0, Millimetres = 1, Centimetres = 2, Inches = 3 };

    explicit PxPageSizeBlock(QFrame *dopFrame);

    // Converts both sides between units and DPIs: physical units keep two
    // decimals, pixels none (halves go up). A target DPI below 32 falls back
    // to the source DPI raised to at least 32.
    static QSizeF getSize(QSizeF size, unsigned short fromUnit, unsigned short fromDpi,
                          unsigned short toUnit, unsigned short toDpi);
    // A preset's portrait size in centimetres; A4 for an index outside the list.
    static QSizeF presetSizeInCm(int index);

    unsigned short dpi() const;
    unsigned short unit() const;
    unsigned short currentUnit() const { return m_currentUnit; }
    void takeCurrentUnit();

    // The fields in whole pixels; a size given by showSizeInPx and not edited
    // since comes back exactly as given.
    QSizeF pageSizeInPx() const;
    // Shows a page's size, with the preset it has (to the pixel, either way
    // round) and its orientation: wider than tall is landscape.
    void showSizeInPx(const QSizeF &size);
    // True when both sides are at least one whole pixel.
    bool hasValidSize() const;

    // Shows a message and gives false when a side would be below one pixel.
    bool confirmSize(QWidget *parent) const;
    // The bold entry font (8 points at the reference screen) on every entry of
    // the three boxes, and plain 8-point Arial on the boxes themselves.
    void applyBoxFonts(double k, double dpi);

    void presetChosen(int index);
    void unitChanged(int index);
    void orientationToggled(bool checked);
    void sideEdited();

private:
    QSizeF fields() const;
    int presetOf(const QSizeF &portraitPx) const;
    void writeFields(const QSizeF &size, bool width = true, bool height = true);

    QComboBox *m_presets;
    QComboBox *m_units;
    QComboBox *m_dpis;
    QLineEdit *m_width;
    QLineEdit *m_height;
    QRadioButton *m_landscape;
    QRadioButton *m_portrait;
    unsigned short m_currentUnit = Pixels;
    QSizeF m_givenSize;      // in pixels, as a caller gave it
    bool m_untouched = false; // the fields still show m_givenSize
};
