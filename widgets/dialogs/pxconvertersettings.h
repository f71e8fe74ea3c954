#pragma once

#include <QString>

#include "pxabstractdialog.h"
#include "pxwidgetslib_export.h"

class Ui_PxConverterSettings;

// Asks for the destination folder of converted files: typed, or chosen with
// the file dialog's folder mode; only an existing path is accepted.
class PXWIDGETSLIB_EXPORT PxConverterSettings : public PxAbstractDialog
{
    Q_OBJECT
public:
    explicit PxConverterSettings(QWidget *parent = nullptr);
    ~PxConverterSettings() override;

    void setDefaultPath(const QString &path);
    QString defaultPath() const;

    // The folder the chooser starts in: the user's Documents folder, or the
    // home folder when there is no Documents folder.
    static QString documentsFolder();

private slots:
    void openBrowser();
    void accept() override;

private:
    Ui_PxConverterSettings *m_ui;
    QString m_browseFolder;
};
