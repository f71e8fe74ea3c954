#pragma once

#include <QAbstractButton>
#include <QLabel>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <functional>

#include "pxmodaldriver.h"

// Answers modal dialogs in turn: each step waits for a visible dialog of its
// class, records its label texts, lets a fill function set it up (a fill that
// returns false is tried again at the next look) and clicks the named button.
// A dialog nobody answers is closed by the watchdog, so no test can hang.
class PxScriptedDialogs : public QObject
{
public:
    struct Step {
        QString className;
        QString button;
        std::function<bool(QWidget *)> fill;
    };

    explicit PxScriptedDialogs(const QList<Step> &steps, int watchdogMs = 30000)
        : m_steps(steps)
    {
        connect(&m_timer, &QTimer::timeout, this, &PxScriptedDialogs::poll);
        m_timer.start(20);
        m_watchdog.setSingleShot(true);
        connect(&m_watchdog, &QTimer::timeout, this, [] { PxModalDriver::closeAllModals(); });
        m_watchdog.start(watchdogMs);
    }
    ~PxScriptedDialogs() override { PxModalDriver::closeAllModals(); }

    bool done() const { return m_steps.isEmpty(); }
    // The label texts of every dialog answered, one string per dialog.
    QStringList texts;

    static Step click(const QString &className, const QString &button) { return Step{className, button, {}}; }

private:
    void poll()
    {
        if (m_steps.isEmpty())
            return;
        QWidget *dialog = PxModalDriver::findDialog(m_steps.first().className);
        if (!dialog)
            return;
        const Step step = m_steps.first();
        if (step.fill && !step.fill(dialog))
            return;
        m_steps.removeFirst();
        QStringList labels;
        for (QLabel *label : dialog->findChildren<QLabel *>()) {
            if (!label->text().isEmpty())
                labels << label->text();
        }
        texts << labels.join(QLatin1Char('|'));
        if (QAbstractButton *button = PxModalDriver::findButton(dialog, step.button))
            button->click();
    }

    QList<Step> m_steps;
    QTimer m_timer;
    QTimer m_watchdog;
};
