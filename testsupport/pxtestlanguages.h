#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class QTranslator;

// The programs' translations installed in a test as the programs install them
// (utilities first), taken out again by clear() or when it goes; and the colour
// themes the programs offer.
class PxTestLanguages
{
public:
    PxTestLanguages();
    ~PxTestLanguages();
    PxTestLanguages(const PxTestLanguages &) = delete;
    PxTestLanguages &operator=(const PxTestLanguages &) = delete;

    // Replaces what was installed with the translations of code. False,
    // naming the file in failure(), when one could not be loaded.
    bool use(const QString &code);
    void clear();
    QString failure() const { return m_failure; }

    // The sheets of the style folder, by name.
    static QStringList themes();
    // The style sheet a program gives its windows in a theme: the base sheet, then the
    // theme's own (the base sheet alone for "base"); empty when a sheet can't be read.
    static QString themeSheet(const QString &theme);
    // Columns "language" and "theme", a row for each of English and Russian with each theme.
    static void addLanguageThemeRows();

private:
    std::vector<std::unique_ptr<QTranslator>> m_translators;
    QString m_failure;
};
