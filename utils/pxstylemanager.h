#pragma once

#include <QList>
#include <QLocale>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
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

    // The themes of the style folder by their file names without ".qss": the base theme
    // first, the others in the order of the names shown for them (shownName gives the
    // name in the language in use, and locale the order of its letters).
    static QStringList themes(const std::function<QString(const QString &)> &shownName,
                              const QLocale &locale);
    // The base theme's name ("base").
    static QString baseTheme();

private:
    static bool readSheet(const QString &fileName, QString *text);

    QString m_baseStyle;
    QString m_style;
    QString m_styleFileName;
    QList<QPointer<QWidget>> m_widgets; // not owned; a destroyed widget is skipped
};
