#include "pxstylemanager.h"

#include <QFile>
#include <QFileInfo>
#include <QWidget>

namespace {
const char kStyleFolder[] = "./style/";
const char kBaseSheet[] = "base.qss";
}

PxStyleManager::PxStyleManager()
{
    loadSheet(QLatin1String(kBaseSheet));
}

PxStyleManager::~PxStyleManager() = default;

void PxStyleManager::appendStyle(QString fileName)
{
    if (!loadSheet(fileName))
        return;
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

// False when there is no such file; the sheet in force then stays as it was.
bool PxStyleManager::loadSheet(const QString &fileName)
{
    QFile file(QLatin1String(kStyleFolder) + fileName);
    // A folder (an empty name names "./style/" itself) is no sheet.
    if (!QFileInfo(file.fileName()).isFile())
        return false;
    m_styleFileName = fileName;
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    const int zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    m_style = QString::fromUtf8(bytes);
    return true;
}
