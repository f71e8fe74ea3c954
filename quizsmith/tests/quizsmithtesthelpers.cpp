#include "quizsmithtesthelpers.h"

#include "pxscreenshot.h"

#include <QDir>
#include <QMouseEvent>
#include <QProcess>
#include <QtTest>

#include "pxquestiontypebutton.h"

void QuizsmithTest::shoot(QWidget *widget, const QString &name)
{
    pxSaveScreenshot(widget, name);
}

void QuizsmithTest::chooseQuestionType(QWidget *chooser, int id)
{
    const auto tiles = chooser->findChildren<PxQuestionTypeButton *>();
    for (PxQuestionTypeButton *tile : tiles) {
        if (tile->id() == id) {
            QTest::mouseClick(tile, Qt::LeftButton);
            return;
        }
    }
    QFAIL("no such tile");
}

QStringList QuizsmithTest::zipNames(const QString &archive)
{
    QProcess python;
    python.start(QStringLiteral("python3"),
                 { QStringLiteral("-c"),
                   QStringLiteral("import sys,zipfile\nz=zipfile.ZipFile(sys.argv[1])\n"
                                  "assert z.testzip() is None\nprint('\\n'.join(sorted(z.namelist())))"),
                   archive });
    if (!python.waitForFinished(30000) || python.exitCode() != 0)
        return {};
    return QString::fromUtf8(python.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

bool QuizsmithTest::writeZip(const QString &archive, const QStringList &names)
{
    QProcess python;
    python.start(QStringLiteral("python3"),
                 QStringList{ QStringLiteral("-c"),
                              QStringLiteral("import sys,zipfile\nwith zipfile.ZipFile(sys.argv[1],'w') as z:\n"
                                             "    for n in sys.argv[2:]: z.writestr(n,'<x/>')") }
                     << archive << names);
    return python.waitForFinished(30000) && python.exitStatus() == QProcess::NormalExit && python.exitCode() == 0;
}
