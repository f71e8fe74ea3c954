/*
 * Keeps a list of servers with one PxTcpClient for each, read from an XML file on construction and
 * written back only when saveServerList is called. Two containers work together: m_order maps a
 * list position to an id, and m_clients maps the id to the client it owns. They are filled and
 * emptied in step, so a position that passes validNum leads to a live client. Positions shift when
 * entries are put in front or removed, while ids stay, so an id is the one to hold on to.
 */
#include "pxclientsmanager.h"

#include <QDebug>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "pxprotocolxml.h"
#include "pxtcpclient.h"
#include "pxtcpclientlogging.h"
#include "pxxmlreadrules.h"

namespace {

// Fills in for text attributes missing from the file, and is the name of the entry returned for a
// position out of range.
const char *const ERROR_TEXT = "ERROR";

} // namespace

PxClientsManager::PxClientsManager(QString configFilePath)
    : QObject(nullptr)
    , m_filePath(configFilePath)
{
    qCDebug(pxNetworkClient) << "PxClientsManager constructor file: " << configFilePath;
    load();
}

PxClientsManager::PxClientsManager()
    : QObject(nullptr)
{
    qCWarning(pxNetworkClient) << "PxClientsManager() вызван без пути к файлу";
}

// The clients are created without a QObject parent, so nothing else would delete them.
PxClientsManager::~PxClientsManager()
{
    qDeleteAll(m_clients);
}

quint16 PxClientsManager::portFromText(const QString &text)
{
    bool ok = false;
    // Read as int and checked before narrowing: 65616 cast straight to quint16 would become port
    // 80, but here it gives 8080, as do 0 and text that is no number.
    const int port = text.toInt(&ok);
    if (ok && port >= 1 && port <= 65535)
        return quint16(port);
    // A port that would wrap or name no port falls back to the default.
    qCWarning(pxNetworkClient) << "PxClientsManager: port out of range in the server list:" << text;
    return DEFAULT_PORT;
}

void PxClientsManager::load()
{
    // A list that was never saved is no error; the manager simply starts empty.
    if (!QFile::exists(m_filePath))
        return;
    QFile file(m_filePath);
    if (!file.open(QIODevice::ReadOnly)) {
        qCCritical(pxNetworkClient) << " PxClientsMenedjer::PxClientsMenedjer(QString configFilrPath): unable to open file  " << m_filePath;
        return;
    }
    QDomDocument doc;
    if (!PxXmlReadRules::setContent(doc, &file)) {
        qCCritical(pxNetworkClient) << "PxClientsMamager::PxClientsMamage загружаемый документ не корректен";
        return;
    }
    const QDomElement root = doc.documentElement();
    if (root.isNull())
        return;
    // Text that is no number reads as 0. The index can be checked only after the loop, since
    // validNum looks at the entries loaded: with three entries, 2 is kept and 3 becomes 0.
    const int current = root.attribute(QStringLiteral("currentServer"), QStringLiteral("0")).toInt();
    const QString error = QString::fromLatin1(ERROR_TEXT);
    for (QDomElement e = root.firstChildElement(QStringLiteral("server")); !e.isNull();
         e = e.nextSiblingElement(QStringLiteral("server"))) {
        PxServerProperty p;
        p.name = e.attribute(QStringLiteral("name"), error);
        p.hostname = e.attribute(QStringLiteral("hostname"), error);
        p.port = portFromText(e.attribute(QStringLiteral("port"), QString::number(DEFAULT_PORT)));
        p.user = e.attribute(QStringLiteral("user"), error);
        // The attribute is spelt this way in saveServerList too; changing one place alone would
        // lose the passwords of existing lists.
        p.password = e.attribute(QStringLiteral("passwerd"), error);
        append(p);
    }
    // An index that names no entry is not kept: the first entry is current then.
    m_currentIndex = validNum(current) ? current : 0;
}

// On an empty list every position is invalid, so the getters fall back to their "nothing there"
// values.
bool PxClientsManager::validNum(int n) const
{
    return n >= 0 && n < m_order.size();
}

int PxClientsManager::total()
{
    return m_clients.size();
}

int PxClientsManager::getCurentNum()
{
    return m_currentIndex;
}

bool PxClientsManager::setCurent(int n)
{
    if (!validNum(n)) {
        qCCritical(pxNetworkClient) << "  PxClientsManager::setCurent invalid argument";
        return false;
    }
    m_currentIndex = n;
    return true;
}

// Ids start at 1, so 0 can stand for no current entry.
int PxClientsManager::getCurentId()
{
    return validNum(m_currentIndex) ? m_order.at(m_currentIndex) : 0;
}

PxTcpClient *PxClientsManager::getCurentClient()
{
    return validNum(m_currentIndex) ? m_clients.value(m_order.at(m_currentIndex)) : nullptr;
}

PxServerProperty PxClientsManager::getParamFromNum(int n)
{
    if (!validNum(n)) {
        qCCritical(pxNetworkClient) << "  PxClientsManager::getFromNum index out of range";
        PxServerProperty error;
        error.name = QString::fromLatin1(ERROR_TEXT);
        return error;
    }
    return m_clients.value(m_order.at(n))->GetPxServerProperty();
}

// Only the stored values change. A connection already up goes on as it is, and the new values
// serve from the next connect or login.
void PxClientsManager::setParamFromNum(int n, PxServerProperty p)
{
    if (!validNum(n)) {
        qCCritical(pxNetworkClient) << "  PxClientsManager::setParamFromNum index out of range";
        return;
    }
    m_clients.value(m_order.at(n))->setPxServerProperty(p);
}

// The client gets its property before it enters the list. Its id comes from a counter that only
// grows, so the id of a removed entry never comes to mean another server.
void PxClientsManager::add(const PxServerProperty &p, bool atEnd)
{
    auto *client = new PxTcpClient();
    client->setPxServerProperty(p);
    m_clients.insert(m_nextId, client);
    if (atEnd)
        m_order.append(m_nextId);
    else
        m_order.prepend(m_nextId);
    ++m_nextId;
    // Signal to signal: whoever listens to the manager hears of changes from every client, and the
    // first argument tells which one it was.
    connect(client, &PxTcpClient::sigProjectChanged, this, &PxClientsManager::projectChanged);
}

void PxClientsManager::append(PxServerProperty p)
{
    add(p, true);
}

void PxClientsManager::prepend(PxServerProperty p)
{
    add(p, false);
}

void PxClientsManager::removeFromNum(int n)
{
    if (!validNum(n)) {
        qCCritical(pxNetworkClient) << " PxClientsManager::removeFromNum  num out of range";
        return;
    }
    const int id = m_order.at(n);
    // Deleting the client also aborts its connection. Pointers handed out earlier for this entry
    // are dead from here on, and later entries move down one position.
    delete m_clients.value(id);
    m_clients.remove(id);
    m_order.remove(n);
}

// The name and the password take no part in the match. If two entries agree in host, port and
// user, the one nearer the front of the list wins; -1 means none.
int PxClientsManager::getId(QString hostname, quint16 port, QString user)
{
    for (const int id : qAsConst(m_order)) {
        const PxServerProperty p = m_clients.value(id)->GetPxServerProperty();
        if (p.hostname == hostname && p.port == port && p.user == user)
            return id;
    }
    return -1;
}

PxTcpClient *PxClientsManager::getClientFromId(int id)
{
    return m_clients.value(id, nullptr);
}

PxTcpClient *PxClientsManager::getClientPointer(QString hostname, quint16 port, QString user)
{
    const int id = getId(hostname, port, user);
    return id == -1 ? nullptr : getClientFromId(id);
}

void PxClientsManager::saveServerList()
{
    QDomDocument doc = PxProtocolXml::newDocument(QStringLiteral("PxServerList"));
    QDomElement root = doc.createElement(QStringLiteral("ServerList"));
    // For information only: load counts the server elements and does not read this number.
    root.setAttribute(QStringLiteral("number"), QString::number(total()));
    root.setAttribute(QStringLiteral("currentServer"), QString::number(m_currentIndex));
    doc.appendChild(root);
    // Written in list order, because currentServer is a position and must name the same entry
    // after the next load.
    for (int n = 0; n < total(); ++n) {
        const PxServerProperty p = getParamFromNum(n);
        QDomElement server = doc.createElement(QStringLiteral("server"));
        server.setAttribute(QStringLiteral("name"), p.name);
        server.setAttribute(QStringLiteral("hostname"), p.hostname);
        server.setAttribute(QStringLiteral("user"), p.user);
        server.setAttribute(QStringLiteral("passwerd"), p.password);
        server.setAttribute(QStringLiteral("port"), QString::number(p.port));
        root.appendChild(server);
    }
    // QSaveFile does not create missing folders, so the folder is made first.
    const QString folder = QFileInfo(m_filePath).absolutePath();
    if (!QDir(folder).exists())
        QDir().mkpath(folder);
    // The file holds passwords: only its user may read it, and a failed write
    // leaves the previous list whole.
    QSaveFile file(m_filePath);
    if (!file.open(QIODevice::WriteOnly)) {
        qCCritical(pxNetworkClient) << " SaveServerList: unable to open file " << m_filePath;
        return;
    }
    // Set after opening but before anything is written, so the passwords are never in a file with
    // wider rights.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // A full disk shows only when the buffer goes out: check the write and
    // the flush before the new list may take the old one's place.
    const QByteArray body = PxProtocolXml::toBody(doc);
    if (file.write(body) != body.size() || !file.flush()) {
        file.cancelWriting();
        qCCritical(pxNetworkClient) << " SaveServerList: unable to write file " << m_filePath;
        return;
    }
    // Only commit puts the new file in the old one's place; until then the old list is untouched.
    if (!file.commit())
        qCCritical(pxNetworkClient) << " SaveServerList: unable to write file " << m_filePath;
}
