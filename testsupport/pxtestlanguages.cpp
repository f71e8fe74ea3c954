/*
 * Switches the application's translations and reads its style sheets, so a test can go through
 * languages and themes. use() installs a language's translators, which the object owns, and
 * clear() takes them out, also on destruction. The theme functions read the style folder and share
 * no state with the translators.
 */
#include "pxtestlanguages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTranslator>
#include <QtTest>

#include "pxtestworkdir.h"

PxTestLanguages::PxTestLanguages() = default;

PxTestLanguages::~PxTestLanguages()
{
    clear();
}

bool PxTestLanguages::use(const QString &code)
{
    clear();
    // Qt asks the translator installed last first, so where both files translate a text, the one
    // from PlurexPro_ wins.
    for (const QString &prefix : {QStringLiteral("PlurexPro_utl_"), QStringLiteral("PlurexPro_")}) {
        auto translator = std::make_unique<QTranslator>();
        const QString file = QStringLiteral(PX_BINARY_DIR "/langs/") + prefix + code + QStringLiteral(".qm");
        if (!translator->load(file)) {
            // Keeps the path of the file that failed to load, until the next use() or clear().
            m_failure = file;
            return false;
        }
        QCoreApplication::installTranslator(translator.get());
        m_translators.push_back(std::move(translator));
    }
    return true;
}

void PxTestLanguages::clear()
{
    // Taken out of the application before the vector deletes them.
    for (const auto &translator : m_translators)
        QCoreApplication::removeTranslator(translator.get());
    m_translators.clear();
    m_failure.clear();
}

QStringList PxTestLanguages::themes()
{
    QStringList names;
    const QDir folder(PxTestWorkDir::resourcesDir() + QStringLiteral("/style"));
    // Sorted by name, so the test rows keep a steady order.
    for (const QString &file : folder.entryList({QStringLiteral("*.qss")}, QDir::Files, QDir::Name))
        names << QFileInfo(file).completeBaseName();
    return names;
}

QString PxTestLanguages::themeSheet(const QString &theme)
{
    QString sheet;
    const QDir folder(PxTestWorkDir::resourcesDir() + QStringLiteral("/style"));
    // The base sheet comes first, so that a theme's rule of equal weight overrides it. For the
    // theme base it is read once.
    QStringList names{QStringLiteral("base")};
    if (theme != names.first())
        names << theme;
    for (const QString &name : qAsConst(names)) {
        QFile file(folder.filePath(name + QStringLiteral(".qss")));
        // One unreadable file makes the whole result empty, not a partial sheet.
        if (!file.open(QIODevice::ReadOnly))
            return QString();
        sheet += QString::fromUtf8(file.readAll()) + QLatin1Char('\n');
    }
    return sheet;
}

void PxTestLanguages::addLanguageThemeRows()
{
    // Call it from a test's data function; a row is named like ru-base.
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("theme");
    for (const char *language : {"en", "ru"}) {
        for (const QString &theme : themes())
            QTest::newRow(qPrintable(QStringLiteral("%1-%2").arg(QLatin1String(language), theme)))
                << QString::fromLatin1(language) << theme;
    }
}
