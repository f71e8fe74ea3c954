#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include "pxutilslib_export.h"

class QWidget;

// The colour theme in force ("./style/*.qss") and the top-level widgets that follow it.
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
    bool loadSheet(const QString &fileName);

    QString m_style;
    QString m_styleFileName;
    QList<QPointer<QWidget>> m_widgets; // not owned; a destroyed widget is skipped
};
