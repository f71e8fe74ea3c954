/*
 * Maps product and system types to names, and uses the long product name to pick the settings
 * store a value is read from or written to. The getters and setters for language, path, style and
 * host share one read and one write path, so they differ only in key and default. First-run
 * language choice and the carrying over of settings between products build on the same stores.
 * Digests, a Base64 shape check, file replacement and the search for translations stand apart from
 * them.
 */
#include "pxutils.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>

#include <cstdio>

namespace {

// Rows here and in kLongNames are indexed by the same ProductTypes value, so both tables must keep
// the same order and length. kProductCount is taken from kLongNames alone but bounds both: a row
// added only there would let a lookup run past the end of this one.
const char *const kShortKeys[] = {
    "unknown", "editor", "tutor", "reader", "quizsmith",
    "testplayer", "server", "converter", "release"
};

const char *const kLongNames[] = {
    "UnknownPlurex", "PlurexProEditor", "PlurexProTutor", "PlurexProReader",
    "PlurexProQuizsmith", "PlurexProTestPlayer", "PlurexProServer",
    "PlurexProConverter", "PxUauuuItIsRelease"
};

const char *const kOsNames[] = {
    "UnKnown", "Windows", "Linux", "Unix", "MacOS", "Android"
};

constexpr unsigned kProductCount = sizeof(kLongNames) / sizeof(kLongNames[0]);
constexpr unsigned kOsCount = sizeof(kOsNames) / sizeof(kOsNames[0]);

// Changing a key leaves the values already stored under the old one unread.
const char kLanguageKey[] = "UserInfo/Language";
const char kLastPathKey[] = "UserInfo/LastPath";
const char kStyleKey[] = "UserInfo/IfaceStyle";
const char kHostKey[] = "UserInfo/Host";
const char kCarriedOverKey[] = "UserInfo/SettingsCarriedOverFrom";
const char kDefaultStyle[] = "plurex";
const char kEmptyTextMD5[] = "80716";
const qint64 kFileBlockSize = 8192;

// Out-of-range values, negative ones included, fall back to row 0.
QString nameAt(const char *const *table, unsigned count, int value)
{
    // The cast turns a negative value into a huge one, so one comparison covers both ends: with
    // nine rows, -1 and 9 both give row 0.
    const unsigned index = static_cast<unsigned>(value);
    return QString::fromLatin1(table[index < count ? index : 0]);
}

} // namespace

PxUtils::PxUtils() = default;

QString PxUtils::getNameStringFromProductType(PxUtils::ProductTypes type)
{
    return nameAt(kShortKeys, kProductCount, type);
}

QString PxUtils::getProductNameFromType(PxUtils::ProductTypes type)
{
    return nameAt(kLongNames, kProductCount, type);
}

// Only the long names match, and case counts: "PlurexProTutor" gives the type with value 2, while
// the short key "tutor" gives Unknown.
PxUtils::ProductTypes PxUtils::getProductTypeFromNameString(QString name)
{
    for (unsigned i = 0; i < kProductCount; ++i) {
        if (name == QLatin1String(kLongNames[i]))
            return static_cast<ProductTypes>(i);
    }
    return Unknown;
}

QString PxUtils::getNameFromOsType(PxUtils::OsTypes type)
{
    return nameAt(kOsNames, kOsCount, type);
}

// Chosen at compile time, narrowest system first: Qt defines Q_OS_LINUX on Android too, and
// Q_OS_UNIX on Linux and macOS, so an earlier test for either would hide the others.
PxUtils::OsTypes PxUtils::getCurrentOsType()
{
#if defined(Q_OS_ANDROID)
    return Android;
#elif defined(Q_OS_WIN)
    return Windows;
#elif defined(Q_OS_LINUX)
    return Linux;
#elif defined(Q_OS_MACOS)
    return MacOS;
#elif defined(Q_OS_UNIX)
    return Unix;
#else
    return UnKnown;
#endif
}

QString PxUtils::builtInServiceHost()
{
    return QString();
}

QString PxUtils::readSetting(PxUtils::ProductTypes type, const QString &key,
                             const QString &defaultValue)
{
    // A fresh settings object per call: what one program writes, the next read sees.
    QSettings settings(getProductNameFromType(type), QStringLiteral("App"));
    // The default stands in only for an absent key; a value stored as empty comes back empty.
    return settings.value(key, defaultValue).toString();
}

QString PxUtils::getRegKeyValue(PxUtils::ProductTypes type, QString key)
{
    return readSetting(type, key, QString());
}

void PxUtils::setRegKeyValue(PxUtils::ProductTypes type, QString key, QString value)
{
    QSettings settings(getProductNameFromType(type), QStringLiteral("App"));
    // The change is written out at the latest when settings is destroyed at the end of the call.
    settings.setValue(key, value);
}

QString PxUtils::getLehguageFromGlobalSettings(PxUtils::ProductTypes type)
{
    return readSetting(type, QLatin1String(kLanguageKey), QString());
}

QString PxUtils::getLastPathFromGlobalSettings(PxUtils::ProductTypes type)
{
    return readSetting(type, QLatin1String(kLastPathKey),
                       QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}

QString PxUtils::getLastStyleFromGlobalSettings(PxUtils::ProductTypes type)
{
    return readSetting(type, QLatin1String(kStyleKey), QLatin1String(kDefaultStyle));
}

QString PxUtils::getServerFromGlobalSettings(PxUtils::ProductTypes type)
{
    return readSetting(type, QLatin1String(kHostKey), builtInServiceHost());
}

void PxUtils::setLehguageToGlobalSettings(QString value, PxUtils::ProductTypes type)
{
    setRegKeyValue(type, QLatin1String(kLanguageKey), value);
}

void PxUtils::setLastPathToGlobalSettings(QString value, PxUtils::ProductTypes type)
{
    setRegKeyValue(type, QLatin1String(kLastPathKey), value);
}

void PxUtils::setLastStyleToGlobalSettings(QString value, PxUtils::ProductTypes type)
{
    setRegKeyValue(type, QLatin1String(kStyleKey), value);
}

// Empty text gives a fixed string, not a digest, so it doesn't equal what calcFileMD5 gives for an
// empty file. Other text gives the 32 lower-case hex digits for its UTF-8 bytes.
QString PxUtils::calcMD5(QString text)
{
    if (text.isEmpty())
        return QLatin1String(kEmptyTextMD5);
    const QByteArray digest = QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5);
    return QString::fromLatin1(digest.toHex());
}

// An empty result means no path or a failed read. A file that doesn't exist falls through to the
// end and gives the digest of no data, the same as an empty file.
QString PxUtils::calcFileMD5(QString path)
{
    if (path.isEmpty())
        return QString();
    QCryptographicHash hash(QCryptographicHash::Md5);
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        // Streamed in blocks so a large resource never sits in memory whole.
        while (!file.atEnd()) {
            // A file of 10000 bytes is hashed as 8192 and then 1808 bytes, with the same digest as
            // in one piece.
            const QByteArray block = file.read(kFileBlockSize);
            // An empty block without an error ends the loop, which would otherwise spin if atEnd()
            // stayed false.
            if (block.isEmpty()) {
                if (file.error() != QFileDevice::NoError)
                    return QString(); // a read error must not pass for a digest
                break;
            }
            hash.addData(block);
        }
    } else if (file.exists()) {
        return QString(); // present but unreadable: no digest rather than that of nothing
    }
    return QString::fromLatin1(hash.result().toHex());
}

// Checks the shape only and decodes nothing: an ordinary word such as "test" passes, "abc" fails
// on its length, and text with line breaks fails on its characters.
bool PxUtils::is_base64(QString text)
{
    static const QRegularExpression foreign(QStringLiteral("[^a-zA-Z0-9+/=]"));
    if (text.contains(foreign))
        return false;
    return text.length() > 3 && text.length() % 4 == 0;
}

void PxUtils::dump()
{
}

bool PxUtils::replaceFile(const QString &from, const QString &to)
{
    // QFile::rename refuses a target that exists; on POSIX systems std::rename replaces it in one
    // step, but fails between file systems.
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

QString PxUtils::translationsFolder()
{
    const QString programFolder = QCoreApplication::applicationDirPath();
    // The first match wins, so a folder in the working directory goes before those beside the
    // program.
    const QStringList candidates = {
        QStringLiteral("./langs"),
        programFolder + QStringLiteral("/langs"),
        programFolder + QStringLiteral("/../langs"),
    };
    for (const QString &folder : candidates) {
        const QDir dir(folder);
        // A folder without matching .qm files is passed over, so an empty "langs" doesn't hide a
        // filled one further on.
        if (dir.exists() && !dir.entryList({ QStringLiteral("PlurexPro_*.qm") }, QDir::Files).isEmpty())
            return dir.path();
    }
    // With no translations found, "./langs" is still the answer if it exists; otherwise the result
    // is empty.
    return QDir(candidates.first()).exists() ? candidates.first() : QString();
}

QString PxUtils::startLanguage(PxUtils::ProductTypes type)
{
    QString language = getLehguageFromGlobalSettings(type);
    if (language.isEmpty()) {
        language = QLocale().language() == QLocale::Russian ? QStringLiteral("ru") : QStringLiteral("en");
        // The guess is stored, so later starts keep this language even if the locale changes.
        setLehguageToGlobalSettings(language, type);
    }
    return language;
}

bool PxUtils::carryOverSettings(PxUtils::ProductTypes from, PxUtils::ProductTypes to)
{
    QSettings target(getProductNameFromType(to), QStringLiteral("App"));
    const QString marker = QLatin1String(kCarriedOverKey);
    // The marker counts whichever product it names: once settings were carried over from one, a
    // call with another source does nothing.
    if (from == to || target.contains(marker))
        return false;
    const QSettings source(getProductNameFromType(from), QStringLiteral("App"));
    const QStringList keys = source.allKeys();
    // What the program already wrote under its own name is newer: it stays.
    for (const QString &key : keys) {
        if (!target.contains(key))
            target.setValue(key, source.value(key));
    }
    // Set even when the source held no keys, so an empty source isn't tried again.
    target.setValue(marker, getProductNameFromType(from));
    target.sync();
    // True says the source had keys, even if the target kept its own value for each.
    return !keys.isEmpty();
}
