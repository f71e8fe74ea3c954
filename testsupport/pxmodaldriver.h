#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

class QAbstractButton;
class QWidget;

// Drives modal dialogs from a test. Arm it before the call that runs exec():
// once a visible top-level widget of the wanted class appears, the action runs
// on it. A watchdog closes every modal widget after the time-out so a test can
// never hang on a dialog nobody answers.
class PxModalDriver : public QObject
{
    Q_OBJECT
public:
    using Action = std::function<void(QWidget *dialog)>;

    explicit PxModalDriver(QObject *parent = nullptr);
    ~PxModalDriver() override;

    // Runs action on the first visible top-level widget that inherits className.
    void onDialog(const QString &className, Action action, int timeoutMs = 10000);
    // Clicks the button with this object name in the next dialog of that class.
    void clickButton(const QString &className, const QString &buttonName, int timeoutMs = 10000);

    bool handled() const { return m_handled; }
    bool timedOut() const { return m_timedOut; }
    QString seenClassName() const { return m_seenClass; }

    static QWidget *findDialog(const QString &className);
    static QAbstractButton *findButton(QWidget *dialog, const QString &buttonName);
    static void closeAllModals();

private:
    void poll();
    void watchdog();

    QString m_className;
    Action m_action;
    QTimer m_pollTimer;
    QTimer m_watchdog;
    bool m_handled = false;
    bool m_timedOut = false;
    QString m_seenClass;
};
