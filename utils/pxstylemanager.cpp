/*
 * Reads style sheets from a style folder under the working directory, joins the chosen one to the
 * base sheet and hands the result to the registered widgets. The constructor loads the base sheet
 * first, and later themes are built on that kept text. A widget gets the current sheet when it is
 * registered and again whenever another sheet is loaded. Listing the themes looks only at the
 * folder and touches none of this state.
 */
#include "pxstylemanager.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QWidget>

#include <algorithm>

namespace {
const char kStyleFolder[] = "./style/";
const char kBaseSheet[] = "base.qss";
}

PxStyleManager::PxStyleManager()
{
    const QString base = QLatin1String(kBaseSheet);
    if (readSheet(base, &m_baseStyle)) {
        m_styleFileName = base;
        m_style = m_baseStyle;
    }
}

PxStyleManager::~PxStyleManager() = default;

// A sheet that isn't found changes nothing: name, text and widgets stay as they were. Themes
// replace one another instead of piling up, since each is joined to m_baseStyle and not to
// m_style.
void PxStyleManager::appendStyle(QString fileName)
{
    QString text;
    if (!readSheet(fileName, &text))
        return;
    m_styleFileName = fileName;
    if (fileName == QLatin1String(kBaseSheet))
        m_baseStyle = text;
    // A theme alone would drop the base sheet's font size: every text would shrink.
    m_style = fileName == QLatin1String(kBaseSheet) || m_baseStyle.isEmpty()
            ? text : m_baseStyle + QLatin1Char('\n') + text;
    // The loop runs over a copy, so a widget registered while sheets are being applied can't
    // disturb it.
    const QList<QPointer<QWidget>> widgets = m_widgets;
    for (const QPointer<QWidget> &widget : widgets) {
        if (widget)
            widget->setStyleSheet(m_style);
    }
}

void PxStyleManager::addWidgetForControl(QWidget *widget)
{
    if (!widget)
        return;
    m_widgets.append(widget);
    widget->setStyleSheet(m_style);
}

QString PxStyleManager::style() const
{
    return m_style;
}

QString PxStyleManager::styleFileName() const
{
    return m_styleFileName;
}

QString PxStyleManager::baseTheme()
{
    return QFileInfo(QLatin1String(kBaseSheet)).completeBaseName();
}

QStringList PxStyleManager::themes(const std::function<QString(const QString &)> &shownName,
                                   const QLocale &locale)
{
    QStringList names;
    const QFileInfoList sheets = QDir(QLatin1String(kStyleFolder))
                                     .entryInfoList({QStringLiteral("*.qss")}, QDir::Files, QDir::Name);
    for (const QFileInfo &sheet : sheets)
        names << sheet.completeBaseName();
    QCollator collator(locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Digits compare as numbers: "Theme 2" comes before "Theme 10".
    collator.setNumericMode(true);
    const QString base = baseTheme();
    // Names shown alike keep the order of their file names.
    std::stable_sort(names.begin(), names.end(), [&](const QString &a, const QString &b) {
        // Exactly one of the two is the base theme here, and it goes first whatever its shown
        // name.
        if ((a == base) != (b == base))
            return a == base;
        return collator.compare(shownName(a), shownName(b)) < 0;
    });
    return names;
}

// False when there is no such file; an unreadable file gives an empty text.
bool PxStyleManager::readSheet(const QString &fileName, QString *text)
{
    QFile file(QLatin1String(kStyleFolder) + fileName);
    // A folder (an empty name names "./style/" itself) is no sheet.
    if (!QFileInfo(file.fileName()).isFile())
        return false;
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    // The text ends at the first zero byte.
    const int zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    *text = QString::fromUtf8(bytes);
    return true;
}
