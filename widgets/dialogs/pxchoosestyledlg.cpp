#include "pxchoosestyledlg.h"

#include <QLocale>

#include "ui_pxchoosestyledlg.h"
#include "pxstylemanager.h"
#include "pxwidgetscreen.h"

namespace {
// The themes the programs ship, named by their files.
const char *const kThemeNames[] = {
    QT_TRANSLATE_NOOP("PxChooseStyleDlg", "base"),
    QT_TRANSLATE_NOOP("PxChooseStyleDlg", "graphite"),
    QT_TRANSLATE_NOOP("PxChooseStyleDlg", "meadow"),
    QT_TRANSLATE_NOOP("PxChooseStyleDlg", "plurex"),
};

// The language of the translation in use, which names it itself: the theme names are
// put in its alphabetical order (in Russian the Russian names come before the Latin).
QLocale namesLocale()
{
    return QLocale(PxChooseStyleDlg::tr("en", "The code of the language of this translation (en, ru), never shown: "
                                              "the theme names are listed in its alphabetical order."));
}

// A shipped theme's name in the language in use; any other keeps its file's name.
QString shownName(const QString &theme)
{
    for (const char *name : kThemeNames) {
        if (theme == QLatin1String(name))
            return PxChooseStyleDlg::tr(name);
    }
    return theme;
}
}

PxChooseStyleDlg::PxChooseStyleDlg(QWidget *parent)
    : PxAbstractDialog(parent)
    , m_ui(new Ui_PxChooseStyleDlg)
{
    m_ui->setupUi(this);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setCommonIcons(m_ui->closeBtn, m_ui->acceptStyleBtn, m_ui->cancelBtn);
    addLabelShadow(m_ui->headerTitle);
    addLabelShadow(m_ui->label);
    fillThemeList();
    m_ui->styleComboBox->setFont(QFont(QStringLiteral("Arial"), 8));
    connectOkCancel(m_ui->acceptStyleBtn, m_ui->cancelBtn, m_ui->closeBtn);
    // The keys go to the list: Up and Down choose, Enter accepts, Escape cancels.
    takeKeysIn(m_ui->styleComboBox, m_ui->acceptStyleBtn, m_ui->cancelBtn);
    finishSkin(m_ui->headerStyleDlg, m_ui->bodyStyleDlg, m_ui->footerStyleDlg, 9, 12);
}

PxChooseStyleDlg::~PxChooseStyleDlg()
{
    delete m_ui;
}

QWidget *PxChooseStyleDlg::getListWidget()
{
    return m_ui->styleComboBox;
}

QString PxChooseStyleDlg::theme() const
{
    return m_ui->styleComboBox->currentData().toString();
}

void PxChooseStyleDlg::setTheme(const QString &name)
{
    const int row = m_ui->styleComboBox->findData(name, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (row >= 0)
        m_ui->styleComboBox->setCurrentIndex(row);
}

void PxChooseStyleDlg::fillThemeList()
{
    const QFont itemFont = PxWidgetScreen::entryFont(8, getResolutioinCoefficient(), getDpiCoefficient());
    const QStringList themes = PxStyleManager::themes(shownName, namesLocale());
    for (int i = 0; i < themes.size(); ++i) {
        m_ui->styleComboBox->addItem(shownName(themes.at(i)), themes.at(i));
        m_ui->styleComboBox->setItemData(i, itemFont, Qt::FontRole);
    }
}
