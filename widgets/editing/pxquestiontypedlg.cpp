/*
 * Fills a grid with one tile per row of a fixed table and ends the dialog as soon as an enabled
 * tile is pressed. A tile's id is its position in the table; it sets the grid cell and becomes the
 * result. The press arrives through typeChosen in buttonClick, which stores the id and accepts, so
 * the caller reads getQuestionType once exec() returns.
 */
#include "pxquestiontypedlg.h"

#include "pxquestiontypebutton.h"
#include "ui_pxquestiontypedlg.h"

namespace {

// The title is untranslated source text; addTiles translates it when the dialog is built.
struct TileKind
{
    const char *title;
    const char *icon;
    bool enabled;
};

// In id order; four tiles a row.
const TileKind tiles[] = {
    {QT_TRANSLATE_NOOP("PxQuestionTypeDlg", "Single selection"), "single.png", true},
    {QT_TRANSLATE_NOOP("PxQuestionTypeDlg", "Multiple selection"), "multy.png", true},
    {QT_TRANSLATE_NOOP("PxQuestionTypeDlg", "Number input"), "number.png", true},
    {QT_TRANSLATE_NOOP("PxQuestionTypeDlg", "Text input"), "text_enter.png", true},
    {QT_TRANSLATE_NOOP("PxQuestionTypeDlg", "Sequencing"), "order.png", false},
    {QT_TRANSLATE_NOOP("PxQuestionTypeDlg", "Yes or No"), "yes_no.png", true},
    {QT_TRANSLATE_NOOP("PxQuestionTypeDlg", "Essay"), "essay.png", true},
    {QT_TRANSLATE_NOOP("PxQuestionTypeDlg", "Pairs"), "pairs.png", false},
    {QT_TRANSLATE_NOOP("PxQuestionTypeDlg", "Nested answers"), "nested.png", false},
    {QT_TRANSLATE_NOOP("PxQuestionTypeDlg", "Word bank"), "bank.png", false},
    {QT_TRANSLATE_NOOP("PxQuestionTypeDlg", "Fill in the blank"), "in_blanc.png", false},
    {QT_TRANSLATE_NOOP("PxQuestionTypeDlg", "Active area"), "active.png", false},
    {QT_TRANSLATE_NOOP("PxQuestionTypeDlg", "Likert scale"), "likert.png", false},
    {QT_TRANSLATE_NOOP("PxQuestionTypeDlg", "Tables"), "tables.png", false},
};

const int columns = 4;

} // namespace

PxQuestionTypeDlg::PxQuestionTypeDlg(QWidget *parent)
    : PxAbstractDialog(parent)
    , m_ui(new Ui_PxQuestionTypeDlg)
{
    m_ui->setupUi(this);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    addLabelShadow(m_ui->headerTitle);
    setCommonIcons(m_ui->closeBtn, m_ui->okBtn, m_ui->cancelBtn);
    // A press on a tile accepts by itself, so no OK button is shown; it still exists for the
    // shared calls that take it.
    m_ui->okBtn->hide();
    addTiles();
    connectOkCancel(m_ui->okBtn, m_ui->cancelBtn, m_ui->closeBtn);
    finishSkin(m_ui->headerQuestionTypeDlg, m_ui->bodyQuestionTypeDlg, m_ui->footerQuestionTypeDlg,
               6, 8);
}

PxQuestionTypeDlg::~PxQuestionTypeDlg()
{
    delete m_ui;
}

void PxQuestionTypeDlg::addTiles()
{
    // The id follows the table order, so a row inserted in the middle changes the result of every
    // tile after it.
    int id = 0;
    for (const TileKind &kind : tiles) {
        auto *tile = new PxQuestionTypeButton(
            id, QCoreApplication::translate("PxQuestionTypeDlg", kind.title),
            QStringLiteral("./skins/icons/") + QLatin1String(kind.icon));
        // Id 5 lands in row 1, column 1; the last tile, id 13, in row 3, column 1.
        m_ui->buttonLayout->addWidget(tile, id / columns, id % columns);
        if (!kind.enabled)
            tile->setEnabled(false);
        connect(tile, SIGNAL(typeChosen(PxQuestionTypeButton*)),
                this, SLOT(buttonClick(PxQuestionTypeButton*)));
        ++id;
    }
}

uint PxQuestionTypeDlg::getQuestionType() const
{
    return uint(m_questionType);
}

void PxQuestionTypeDlg::buttonClick(PxQuestionTypeButton *)
{
    // Only a tile's own signal chooses: a direct call has no sending tile.
    auto *tile = qobject_cast<PxQuestionTypeButton *>(sender());
    if (!tile)
        return;
    // Stored before accept(), which ends exec() and lets the caller read it.
    m_questionType = tile->id();
    accept();
}
