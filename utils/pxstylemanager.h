#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include "pxutilslib_export.h"

class QWidget;

// The colour theme in force ("./style/*.qss") and the top-level widgets that follow it.
// A theme is laid over the base sheet ("base.qss"), which keeps the fonts and sizes.
class PXUTILSLIB_EXPORT PxStyleManager
{
public:
    PxStyleManager();
    virtual ~PxStyleManager();

    void appendStyle(QString fileName);
    void addWidgetForControl(QWidget *widget);
    QString style() const;
    QString styleFileName() const;

private:
    static bool readSheet(const QString &fileName, QString *text);

    QString m_baseStyle;
    QString m_style;
    QString m_styleFileName;
    QList<QPointer<QWidget>> m_widgets; // not owned; a destroyed widget is skipped
};
