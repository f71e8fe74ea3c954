/*
 * Finds dialogs by polling: the nested event loop of exec() keeps two timers running, one that
 * looks for the wanted widget and one that bounds the wait. Whichever succeeds first stops the
 * other, and then either the action runs or the open modals are closed.
 */
#include "pxmodaldriver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QWidget>

PxModalDriver::PxModalDriver(QObject *parent)
    : QObject(parent)
{
    m_pollTimer.setInterval(20);
    connect(&m_pollTimer, &QTimer::timeout, this, &PxModalDriver::poll);
    m_watchdog.setSingleShot(true);
    connect(&m_watchdog, &QTimer::timeout, this, &PxModalDriver::watchdog);
}

PxModalDriver::~PxModalDriver() = default;

void PxModalDriver::onDialog(const QString &className, Action action, int timeoutMs)
{
    // Arming again replaces the earlier wait, since one driver waits for one class at a time; both
    // timers start afresh.
    m_className = className;
    m_action = std::move(action);
    m_handled = false;
    m_timedOut = false;
    m_pollTimer.start();
    m_watchdog.start(timeoutMs);
}

void PxModalDriver::clickButton(const QString &className, const QString &buttonName, int timeoutMs)
{
    onDialog(className, [buttonName](QWidget *dialog) {
        if (QAbstractButton *button = findButton(dialog, buttonName))
            button->click();
    }, timeoutMs);
}

QWidget *PxModalDriver::findDialog(const QString &className)
{
    const auto widgets = QApplication::topLevelWidgets();
    for (QWidget *w : widgets) {
        // inherits() also matches base classes: "QDialog" finds a QMessageBox.
        if (w->isVisible() && w->inherits(className.toLatin1().constData()))
            return w;
    }
    return nullptr;
}

QAbstractButton *PxModalDriver::findButton(QWidget *dialog, const QString &buttonName)
{
    return dialog ? dialog->findChild<QAbstractButton *>(buttonName) : nullptr;
}

void PxModalDriver::closeAllModals()
{
    while (QWidget *modal = QApplication::activeModalWidget()) {
        if (auto *dlg = qobject_cast<QDialog *>(modal))
            dlg->done(QDialog::Rejected);
        else
            modal->close();
        QCoreApplication::processEvents();
        // A widget that refuses to close would still be the active modal, and the loop would not
        // end.
        if (QApplication::activeModalWidget() == modal)
            break;
    }
}

void PxModalDriver::poll()
{
    QWidget *dialog = findDialog(m_className);
    if (!dialog)
        return;
    // The timers stop and m_handled is set before the action, because an action may arm the driver
    // again: stopping them afterwards would end that new wait.
    m_pollTimer.stop();
    m_watchdog.stop();
    // The widget's own class, which can be derived from the one asked for.
    m_seenClass = QString::fromLatin1(dialog->metaObject()->className());
    m_handled = true;
    if (m_action)
        m_action(dialog);
}

void PxModalDriver::watchdog()
{
    m_pollTimer.stop();
    m_timedOut = true;
    closeAllModals();
}
