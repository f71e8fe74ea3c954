/*
 * Runs the modal dialogs of the test-authoring program as plain function calls. A call builds its
 * dialog on the stack, hands over style and content, blocks in the dialog's event loop and takes
 * any answer before the dialog goes out of scope. The file, theme and language choosers are moved
 * to the middle of the primary screen first; the message, question and player windows are not
 * moved here. Nothing is kept between calls.
 */
#include "pxquizsmithdialogs.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "pxacceptdlg.h"
#include "pxquestiondlg.h"
#include "pxscreenscale.h"

#include <QComboBox>

#include "pxchoosestyledlg.h"
#include "pxlangsdlg.h"
#include "pxopensavefiledlg.h"

#include "pxtestplayerdlg3000.h"

void PxQuizsmithDialogs::centreOnPrimaryScreen(QWidget *widget)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen || !widget)
        return;
    // The move uses the size the widget has now, so a later resize would leave it off centre. Once
    // a QDialog has been moved explicitly, Qt no longer places it over its parent when it is
    // shown.
    widget->move(PxScreenScale::centredOn(screen->geometry(), widget->size()));
}

QString PxQuizsmithDialogs::chooseFile(QWidget *parent, const QString &folder, const QString &filter,
                                       const QString &style, bool withPreview)
{
    PxOpenSaveFileDlg dialog(parent);
    dialog.setCurDir(folder);
    dialog.setStyleSheet(style);
    centreOnPrimaryScreen(&dialog);
    if (withPreview)
        dialog.showPreview();
    return dialog.getFileName(filter);
}

QString PxQuizsmithDialogs::chooseSaveFile(QWidget *parent, const QString &folder,
                                           const QString &filter, const QString &style,
                                           QString *selectedFilter)
{
    PxOpenSaveFileDlg dialog(parent);
    dialog.setCurDir(folder);
    dialog.setStyleSheet(style);
    centreOnPrimaryScreen(&dialog);
    const QString path = dialog.getSaveFileName(filter);
    // Filled in even when the path is empty; a null pointer skips it.
    if (selectedFilter)
        *selectedFilter = dialog.selectedFilter();
    return path;
}

void PxQuizsmithDialogs::showMessage(QWidget *parent, const QString &text, const QString &style)
{
    PxQuestionDlg dialog(parent);
    // An empty style keeps the dialog's own sheet instead of clearing it.
    if (!style.isEmpty())
        dialog.setStyleSheet(style);
    dialog.setMessage(text);
    dialog.exec();
}

int PxQuizsmithDialogs::ask(QWidget *parent, const QString &caption, const QString &text,
                            const QString &style)
{
    PxAcceptDlg dialog(parent);
    if (!style.isEmpty())
        dialog.setStyleSheet(style);
    dialog.setCaption(caption);
    dialog.hideButton(true);
    dialog.setText(text);
    return dialog.exec();
}

void PxQuizsmithDialogs::playTest(QWidget *parent, const QString &folder, const QString &style)
{
    PxTestPlayerDlg3000 player(parent);
    player.setStyleSheet(style);
    player.loadFromFile(folder);
    player.exec();
}

QString PxQuizsmithDialogs::chooseStyleName(QWidget *parent, const QString &current, const QString &style)
{
    PxChooseStyleDlg dialog(parent);
    dialog.setStyleSheet(style);
    centreOnPrimaryScreen(&dialog);
    dialog.setTheme(current);
    // Only 0 counts as cancelled, and the theme must be read while the dialog still exists.
    if (dialog.exec() == 0)
        return QString();
    return dialog.theme();
}

int PxQuizsmithDialogs::chooseLanguageRow(QWidget *parent, const QStringList &names, int preselected,
                                          const QString &style)
{
    PxLangsDlg dialog(parent);
    dialog.setLanguageNames(names);
    // The names go in first, because a combo box can only select a row it already has.
    dialog.getCombo()->setCurrentIndex(preselected);
    dialog.setStyleSheet(style);
    centreOnPrimaryScreen(&dialog);
    // The cancel value is -1 because 0 is a valid row, the first language.
    if (dialog.exec() != 1)
        return -1;
    return dialog.lenguageSelectId();
}
