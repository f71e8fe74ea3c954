/*
 * Runs a real dialog through exec(), which blocks, so the driver has to be told what to do before
 * the dialog opens. One dialog is ended by a click on a button found by object name, the other by
 * the driver's time limit. The last test checks that a scoped object moves the current folder and
 * puts it back.
 */
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QtTest>

#include "pxmodaldriver.h"
#include "pxtestworkdir.h"

class tst_PxModalDriver : public QObject
{
    Q_OBJECT
private slots:
    void clicksNamedButton();
    void watchdogEndsUnansweredDialog();
    void workDirHoldsResources();
};

static QDialog *makeDialog()
{
    auto *dlg = new QDialog;
    auto *ok = new QPushButton(QStringLiteral("OK"), dlg);
    ok->setObjectName(QStringLiteral("okButton"));
    QObject::connect(ok, &QPushButton::clicked, dlg, &QDialog::accept);
    return dlg;
}

void tst_PxModalDriver::clicksNamedButton()
{
    QScopedPointer<QDialog> dlg(makeDialog());
    PxModalDriver driver;
    driver.clickButton(QStringLiteral("QDialog"), QStringLiteral("okButton"));
    QCOMPARE(dlg->exec(), int(QDialog::Accepted));
    QVERIFY(driver.handled());
    QVERIFY(!driver.timedOut());
}

void tst_PxModalDriver::watchdogEndsUnansweredDialog()
{
    QScopedPointer<QDialog> dlg(makeDialog());
    PxModalDriver driver;
    // No dialog of this class opens here, so exec() can return only through the limit of 200, as
    // Rejected.
    driver.onDialog(QStringLiteral("NoSuchClass"), nullptr, 200);
    QCOMPARE(dlg->exec(), int(QDialog::Rejected));
    QVERIFY(driver.timedOut());
    QVERIFY(!driver.handled());
}

void tst_PxModalDriver::workDirHoldsResources()
{
    const QString before = QDir::currentPath();
    {
        // The inner block destroys work before the folder is compared again.
        PxTestWorkDir work;
        QVERIFY(work.isValid());
        QCOMPARE(QDir::currentPath(), QFileInfo(work.path()).canonicalFilePath());
        QVERIFY(QFileInfo::exists(QStringLiteral("./style/base.qss")));
    }
    QCOMPARE(QDir::currentPath(), before);
}

QTEST_MAIN(tst_PxModalDriver)
#include "tst_pxmodaldriver.moc"
