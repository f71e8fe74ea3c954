#pragma once

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QString>
#include <QWidget>
#include <functional>

#include "pxfilesystemwidget.h"
#include "pxopensavefiledlg.h"

// Fills of the editor's file dialog for PxScriptedDialogs steps and modal
// drivers: each returns false while the dialog is not ready for it.

// Picks a file of folder in the open dialog.
inline std::function<bool(QWidget *)> chooseFile(const QString &folder, const QString &name)
{
    return [folder, name](QWidget *dialog) {
        auto *browser = dialog->findChild<PxFilesystemWidget *>();
        if (!browser)
            return false;
        qobject_cast<PxOpenSaveFileDlg *>(dialog)->setCurDir(folder);
        const QList<QListWidgetItem *> rows = browser->findItems(name, Qt::MatchExactly);
        if (rows.size() != 1)
            return false;
        browser->setCurrentItem(rows.first());
        return true;
    };
}

// Fills the save dialog: the typed name and the filter whose text is given.
inline std::function<bool(QWidget *)> saveAs(const QString &name, const QString &filter)
{
    return [name, filter](QWidget *dialog) {
        auto *types = dialog->findChild<QComboBox *>(QStringLiteral("comboBox"));
        auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("lineEdit"));
        const int index = types ? types->findText(filter) : -1;
        if (!edit || index < 0) {
            qWarning("The save dialog offers no \"%s\"", qPrintable(filter));
            return false;
        }
        types->setCurrentIndex(index);
        edit->setText(name);
        return true;
    };
}
