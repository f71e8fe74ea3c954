/*
 * Carries out the classroom server's queries: it checks a login against the account in the
 * settings, and lists, fetches, saves, deletes and dates the projects, which are plain files in
 * one folder. Fetch, save and delete turn the name they are given into a file name through
 * addressedFile, whereas change times are looked up under the name as sent. Results go back as
 * PxProtocol codes, with any body in out. Nothing is cached between calls: the folder and the
 * settings are the only state. The project queries ignore the user id they receive, so the caller
 * has to settle the login first.
 */
#include "pxserverqueryprocessor.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryFile>

#include <cstdio>
#include <memory>

#include <unistd.h>

#include "pxpack.h"
#include "pxpeerlimits.h"
#include "pxprotocol.h"
#include "pxprotocolxml.h"
#include "pxqueryprocessorlogging.h"

using namespace PxProtocol;

namespace {

const char *const SETTINGS_ORGANISATION = "PlurexProServer";
const char *const SETTINGS_APPLICATION = "App";
const char *const KEY_USER = "UserInfo/ServerUserName";
const char *const KEY_PASSWORD = "UserInfo/ServerPassword";
// Used as long as the settings hold no value under the keys above.
const char *const DEFAULT_USER = "visitator";
const char *const DEFAULT_PASSWORD = "80716";

// The server edition's settings, named the way the utilities name every edition's.
std::unique_ptr<QSettings> serverSettings()
{
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                       QString::fromLatin1(SETTINGS_ORGANISATION),
                                       QString::fromLatin1(SETTINGS_APPLICATION));
}

// Opens the settings anew for each value, so an account stored by setAccount counts from the next
// login on without a restart.
QString setting(const char *key, const char *defaultValue)
{
    return serverSettings()->value(QString::fromLatin1(key), QString::fromLatin1(defaultValue)).toString();
}

// The returned element is a handle on the node inside doc, so attributes the caller sets on it
// afterwards become part of the document. doc must not have a root element yet.
QDomElement propertyElement(QDomDocument &doc, const QString &name)
{
    QDomElement root = doc.createElement(QStringLiteral("ProjectProperty"));
    root.setAttribute(QStringLiteral("name"), name);
    doc.appendChild(root);
    return root;
}

} // namespace

QString PxServerQueryProcessor::accountUserName()
{
    return setting(KEY_USER, DEFAULT_USER);
}

QString PxServerQueryProcessor::accountPassword()
{
    return setting(KEY_PASSWORD, DEFAULT_PASSWORD);
}

void PxServerQueryProcessor::setAccount(const QString &userName, const QString &password)
{
    // The values are written out at the latest when this object is destroyed at the end of the
    // method.
    const std::unique_ptr<QSettings> settings = serverSettings();
    settings->setValue(QString::fromLatin1(KEY_USER), userName);
    settings->setValue(QString::fromLatin1(KEY_PASSWORD), password);
}

// A relative path, so it follows the working directory of the process. The closing slash matters:
// projectPath and SaveProject append names to it directly.
QString PxServerQueryProcessor::projectsFolder()
{
    return QStringLiteral("Projects/");
}

// Cuts at the first dot, not the last: "lesson.v2.pxf" becomes "lesson". A name that starts with a
// dot becomes empty, which isPlainFileName then refuses.
QString PxServerQueryProcessor::cutName(const QString &name)
{
    const int dot = name.indexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

// True for a name that stays inside the projects folder and can be written into a reply. Refusing
// a leading dot covers "." and ".." as well as the hidden files of unfinished saves.
bool PxServerQueryProcessor::isPlainFileName(const QString &name)
{
    if (name.isEmpty() || name.startsWith(QLatin1Char('.')))
        return false;
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || !isXmlText(name))
        return false;
    // A name the file names of this system cannot spell would be stored
    // under another one, perhaps that of another project.
    return QFile::decodeName(QFile::encodeName(name)) == name;
}

// Finds the file the way the queries do, so pass the flag of the query in question: false for a
// fetch or save, true for a delete.
bool PxServerQueryProcessor::hasProject(const QString &name, bool listedNameFirst)
{
    const QString file = addressedFile(name, listedNameFirst);
    return !file.isEmpty() && QFileInfo::exists(projectPath(file));
}

// Checks for the characters XML 1.0 allows, since a document holding any other could not be read
// back. Tab, line feed and carriage return are the only control characters below 0x20 that pass;
// empty text passes.
bool PxServerQueryProcessor::isXmlText(const QString &text)
{
    for (int i = 0; i < text.size(); ++i) {
        const ushort c = text.at(i).unicode();
        // A surrogate counts only as a high and low pair, which is stepped over as one character.
        // A lone one falls between the two ranges below and is refused.
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(text.at(i + 1).unicode())) {
            ++i;
            continue;
        }
        const bool allowed = c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c < 0xD800)
            || (c >= 0xE000 && c <= 0xFFFD);
        if (!allowed)
            return false;
    }
    return true;
}

// The leading dot keeps a save in progress out of the project list and out of reach of clients.
// SaveProject and isTemporaryName share the prefix; files left under a former one would no longer
// be recognised.
QString PxServerQueryProcessor::temporaryPrefix()
{
    return QStringLiteral(".pxsave-");
}

bool PxServerQueryProcessor::isTemporaryName(const QString &fileName)
{
    if (fileName.startsWith(temporaryPrefix()))
        return true;
    // An earlier version saved through "<project>.XXXXXX", six random letters
    // of both cases; a name a teacher gives rarely mixes them so.
    static const QRegularExpression legacy(QStringLiteral("^[^.]+\\.([A-Za-z]{6})$"));
    const QRegularExpressionMatch match = legacy.match(fileName);
    if (!match.hasMatch())
        return false;
    const QString suffix = match.captured(1);
    // True only with letters of both cases: "lesson.aBcDeF" is temporary, "lesson.backup" and
    // "lesson.BACKUP" are not.
    return suffix != suffix.toLower() && suffix != suffix.toUpper();
}

// Call it only while no save is running, since the file of a running save bears the same kind of
// name and would be deleted with the rest.
void PxServerQueryProcessor::removeStrayFiles()
{
    const QDir dir(projectsFolder());
    // Hidden is needed because the temporary prefix starts with a dot.
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        if (!isTemporaryName(name))
            continue;
        if (QFile::remove(dir.filePath(name)))
            qCWarning(pxNetworkQueries) << "PxServerQueryProcessor removed the temporary file of an unfinished save" << name;
        else
            qCCritical(pxNetworkQueries) << "PxServerQueryProcessor cannot remove the temporary file" << name;
    }
}

// Gives the name of the file a request means, or a null string for a name to refuse. "lesson.pxf"
// means "lesson"; with listedNameFirst it means "lesson.pxf" if there is such a file, and "lesson"
// otherwise. The file given back need not exist.
QString PxServerQueryProcessor::addressedFile(const QString &name, bool listedNameFirst)
{
    // Tested before the cut: "lesson.aBcDeF" would otherwise shrink to "lesson" and reach that
    // project.
    if (isTemporaryName(name))
        return QString();
    const QString cut = cutName(name);
    if (listedNameFirst && cut != name && isPlainFileName(name) && QFileInfo(projectPath(name)).isFile())
        return name;
    return isPlainFileName(cut) ? cut : QString();
}

// Stops at the first step that fails. The file may then hold part of the contents, so the caller
// must discard it.
bool PxServerQueryProcessor::writeWhole(QFile &file, const QByteArray &contents)
{
    // A full disk may only show when the buffer goes out: flush and sync
    // before the file can take the project's place.
    return file.write(contents) == contents.size() && file.flush() && ::fsync(file.handle()) == 0;
}

// Joins without checking, so name must have passed isPlainFileName, directly or through
// addressedFile.
QString PxServerQueryProcessor::projectPath(const QString &name)
{
    return projectsFolder() + name;
}

// Takes the name uncut, and gives a null string for a refused name or a missing file. The ISO form
// has whole seconds, so two saves within one second can show the same time.
QString PxServerQueryProcessor::modificationTime(const QString &name)
{
    if (!isPlainFileName(name))
        return QString();
    const QFileInfo info(projectPath(name));
    return info.exists() ? info.lastModified().toString(Qt::ISODate) : QString();
}

QString PxServerQueryProcessor::creationTime(const QFileInfo &info)
{
    // Not every file system records a birth time; the time of the last metadata change stands in
    // for it. As a save puts a new file in place of the old one, either value dates from the
    // latest save at the earliest.
    QDateTime created = info.birthTime();
    if (!created.isValid())
        created = info.metadataChangeTime();
    return created.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
}

unsigned int PxServerQueryProcessor::UserLogin(QByteArray &xml)
{
    // The body carries the password: only the user name is ever logged.
    QDomDocument doc;
    PxXmlRefusal refusal;
    if (!PxProtocolXml::readBody(doc, xml, PxPeerLimits::requestBounds(), &refusal)) {
        qCWarning(pxNetworkQueries) << " PxServerQueryProcessor UserLogin XML is not correct" << refusal.text();
        return 0;
    }
    // The login has to be the first node of the document, so a body with a comment ahead of it is
    // refused. If the node is no element, tagName is empty and the test below fails.
    const QDomElement login = doc.firstChild().toElement();
    if (login.tagName() != QLatin1String("login") || !login.hasAttribute(QStringLiteral("password"))
        || !login.hasAttribute(QStringLiteral("username"))) {
        qCDebug(pxNetworkQueries) << "PxServerQueryProcessor UserLogin invalid XML";
        return 0;
    }
    const QString user = login.attribute(QStringLiteral("username"));
    qCDebug(pxNetworkQueries) << "PxServerQueryProcessor UserLogin user" << user;
    // Both comparisons are exact, case included. 0 stands for every refusal, so BUILTIN_USER_ID
    // must differ from it.
    if (user == accountUserName() && login.attribute(QStringLiteral("password")) == accountPassword())
        return BUILTIN_USER_ID;
    return 0;
}

// A missing folder is answered like an empty one, with number="0" and success. Names are listed in
// full, suffix included, which is why DeleteProject looks for the listed name first.
int PxServerQueryProcessor::GetProjectsList(unsigned int, QByteArray &out)
{
    QDir dir(projectsFolder());
    if (!dir.exists())
        qCDebug(pxNetworkQueries) << "PxServerQueryProcessor Dir \"Projects\" not exists.";
    QFileInfoList files;
    if (dir.exists()) {
        // Without QDir::Hidden the files of current saves are left out already; the check in the
        // loop also drops those named in the older way.
        const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
        for (const QFileInfo &entry : entries) {
            if (isXmlText(entry.fileName()) && !isTemporaryName(entry.fileName()))
                files.append(entry);
        }
    }

    QDomDocument doc = PxProtocolXml::newDocument();
    QDomElement root = doc.createElement(QStringLiteral("projectlist"));
    root.setAttribute(QStringLiteral("number"), QString::number(files.size()));
    doc.appendChild(root);
    for (int i = 0; i < files.size(); ++i) {
        QDomElement project = doc.createElement(QStringLiteral("project"));
        project.setAttribute(QStringLiteral("name"), files.at(i).fileName());
        project.setAttribute(QStringLiteral("created"), creationTime(files.at(i)));
        // Only the position in this sorted list, counted from 1: it shifts when projects come or
        // go and identifies nothing later.
        project.setAttribute(QStringLiteral("id"), QString::number(i + 1));
        root.appendChild(project);
    }
    out = PxProtocolXml::toBody(doc);
    return RES_SUCCESS;
}

// On success out is a Pack record: the property document as a string, then the file's bytes. It is
// cleared first, so a failure leaves it empty.
int PxServerQueryProcessor::GetProject(unsigned int, QString name, QByteArray &out)
{
    out.clear();
    const QString cut = addressedFile(name, false);
    if (cut.isEmpty()) {
        qCDebug(pxNetworkQueries) << "PxServerQueryProcessor in getPtoject: refused project name" << name;
        return RES_NO_SUCH_PROJECT;
    }
    QDomDocument doc = PxProtocolXml::newDocument();
    QDomElement root = propertyElement(doc, cut);
    root.setAttribute(QStringLiteral("datatime"), modificationTime(cut));
    QString property = doc.toString(1);
    qCDebug(pxNetworkQueries) << "\"" + property + "\"";

    QFile file(projectPath(cut));
    if (!file.exists()) {
        qCDebug(pxNetworkQueries) << "PxServerQueryProcessor in getPtoject: file in not exists";
        return RES_NO_SUCH_PROJECT;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        qCCritical(pxNetworkQueries) << "PxServerQueryProcessor in getPtoject: unable to open file";
        return RES_INTERNAL_ERROR;
    }
    QByteArray contents = file.readAll();
    // readAll gives an empty array for a failed read as well as for an empty file. Neither is a
    // project, as SaveProject refuses empty contents.
    if (contents.isEmpty()) {
        qCCritical(pxNetworkQueries) << "PxServerQueryProcessor getPtoject: read buffer is NULL ";
        return RES_INTERNAL_ERROR;
    }
    out = Pack(property, contents);
    return RES_SUCCESS;
}

// Stores under the cut name, so saving "lesson.pxf" replaces "lesson". out is filled only on
// success.
int PxServerQueryProcessor::SaveProject(unsigned int, QString name, QByteArray &contents, QByteArray &out)
{
    const QString cut = addressedFile(name, false);
    if (cut.isEmpty()) {
        qCDebug(pxNetworkQueries) << "PxServerQueryProcessor SaveProject: refused project name" << name;
        return RES_NO_SUCH_PROJECT;
    }
    if (contents.isEmpty()) {
        // An empty project would only destroy the stored one.
        qCDebug(pxNetworkQueries) << "PxServerQueryProcessor SaveProject: write file error";
        return RES_INTERNAL_ERROR;
    }
    // Written to a hidden file beside the old one and renamed over it once
    // stored whole, so a failure or a crash keeps the stored project.
    const QString path = projectPath(cut);
    // It must lie in the projects folder itself, because rename cannot move a file to another file
    // system. QTemporaryFile fills in the six X.
    QTemporaryFile file(projectsFolder() + temporaryPrefix() + QStringLiteral("XXXXXX"));
    if (!QDir(projectsFolder()).exists() || !file.open()) {
        qCCritical(pxNetworkQueries) << "PxServerQueryProcessor in NewProject: unable to create file";
        return RES_INTERNAL_ERROR;
    }
    // A temporary file is open to its owner alone. It takes over the permissions of the project it
    // replaces, or for a new project lets the owner write and everyone read.
    const QFileInfo stored(path);
    file.setPermissions(stored.exists() ? stored.permissions()
                                        : QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
                                            | QFileDevice::WriteUser | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    if (!writeWhole(file, contents)) {
        qCDebug(pxNetworkQueries) << "PxServerQueryProcessor SaveProject: write file error";
        return RES_INTERNAL_ERROR;
    }
    file.close();
    // std::rename replaces an existing target in one step, whereas QFile::rename refuses to
    // overwrite.
    if (std::rename(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(path).constData()) != 0) {
        qCCritical(pxNetworkQueries) << "PxServerQueryProcessor SaveProject: unable to replace the project" << cut;
        return RES_INTERNAL_ERROR;
    }
    // Up to here automatic removal cleans up on each early return. After the rename the temporary
    // name is gone and there is nothing left to remove.
    file.setAutoRemove(false);
    QDomDocument doc = PxProtocolXml::newDocument();
    QDomElement root = propertyElement(doc, cut);
    root.setAttribute(QStringLiteral("success"), QStringLiteral("true"));
    // Read after the rename, so it is the time of the file just stored.
    root.setAttribute(QStringLiteral("datatime"), modificationTime(cut));
    out = PxProtocolXml::toBody(doc);
    qCDebug(pxNetworkQueries) << "\"" + doc.toString(1) + "\"";
    return RES_SUCCESS;
}

int PxServerQueryProcessor::DeleteProject(unsigned int, QString name)
{
    // A listed name that holds a dot names its own file, never the project
    // its cut name would address.
    const QString cut = addressedFile(name, true);
    if (cut.isEmpty()) {
        qCCritical(pxNetworkQueries) << "PxServerQueryProcessor in DeleteProject: refused project name" << name;
        return RES_NO_SUCH_PROJECT;
    }
    QFile file(projectPath(cut));
    if (!file.exists()) {
        qCCritical(pxNetworkQueries) << "PxServerQueryProcessor in DeleteProject: file in not exists -" << cut;
        return RES_NO_SUCH_PROJECT;
    }
    // exists() is also true for a directory of that name; remove() fails on it, so the answer is
    // an internal error.
    if (!file.remove()) {
        qCCritical(pxNetworkQueries) << "PxServerQueryProcessor in DeleteProject: failed to remove the project -" << cut;
        return RES_INTERNAL_ERROR;
    }
    return RES_SUCCESS;
}

// Answers with success even when the request cannot be read; the list is then empty. A project
// that is missing or has a refused name still gets its entry, with an empty time.
int PxServerQueryProcessor::ModifiedTime(unsigned int, QByteArray names, QByteArray &out)
{
    QDomDocument request;
    PxXmlRefusal refusal;
    // refusal stays null when the text keeps the bounds but is not well-formed XML; that case is
    // logged only below, through the missing root.
    if (!PxProtocolXml::readBody(request, names, PxPeerLimits::requestBounds(), &refusal) && !refusal.isNull())
        qCWarning(pxNetworkQueries) << " PxQueryProcessor::ModifiedTime" << refusal.text();
    const QDomElement requestRoot = request.documentElement();

    QDomDocument doc = PxProtocolXml::newDocument();
    QDomElement root = doc.createElement(QStringLiteral("projectlist"));
    doc.appendChild(root);
    if (requestRoot.isNull()) {
        qCCritical(pxNetworkQueries) << " PxQueryProcessor::ModifiedTime ошибка при разборе projectlist";
    } else {
        for (QDomElement e = requestRoot.firstChildElement(QStringLiteral("project")); !e.isNull();
             e = e.nextSiblingElement(QStringLiteral("project"))) {
            const QString projectName = e.attribute(QStringLiteral("name"));
            if (!isXmlText(projectName))
                continue; // a character reference XML cannot carry back
            QDomElement project = doc.createElement(QStringLiteral("project"));
            project.setAttribute(QStringLiteral("name"), projectName);
            // The name is not cut here: "lesson.pxf" asks for the file of exactly that name, as
            // the project list gives it.
            project.setAttribute(QStringLiteral("datatime"), modificationTime(projectName));
            root.appendChild(project);
        }
    }
    out = PxProtocolXml::toBody(doc);
    return RES_SUCCESS;
}
