/*
 * Keeps one driver armed for the next box, so that boxes shown in turn are each answered.
 */
#pragma once

#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include "pxmodaldriver.h"

// Answers every message box with OK and keeps its text.
class PxMessageCollector
{
public:
    PxMessageCollector() { arm(); }
    QStringList shown;

private:
    void arm()
    {
        m_driver.onDialog(QStringLiteral("PxQuestionDlg"), [this](QWidget *dialog) {
            shown << dialog->findChild<QLabel *>(QStringLiteral("label"))->text();
            // Armed before the click, which may let the program open its next box at once.
            arm();
            PxModalDriver::findButton(dialog, QStringLiteral("pushButton"))->click();
        }, 600000);
    }
    PxModalDriver m_driver;
};
