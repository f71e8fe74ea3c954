#pragma once

#include <QMap>
#include <QObject>
#include <QString>
#include <QVector>

#include "pxserverproperty.h"
#include "pxtcpclientlib_export.h"

class PxTcpClient;

// The editor's list of classroom servers, one client per entry, kept in the
// "usr_servers" file. Entries are addressed by list position or by an id
// that is never reused during the manager's life.
class PXTCPCLIENTLIB_EXPORT PxClientsManager : public QObject
{
    Q_OBJECT
public:
    static constexpr quint16 DEFAULT_PORT = 8080;

    explicit PxClientsManager(QString configFilePath);
    PxClientsManager();
    ~PxClientsManager() override;

    int total();
    int getCurentNum();
    bool setCurent(int n);
    int getCurentId();
    PxTcpClient *getCurentClient();
    PxServerProperty getParamFromNum(int n);
    void setParamFromNum(int n, PxServerProperty p);
    void append(PxServerProperty p);
    void prepend(PxServerProperty p);
    void removeFromNum(int n);
    int getId(QString hostname, quint16 port, QString user);
    PxTcpClient *getClientFromId(int id);
    PxTcpClient *getClientPointer(QString hostname, quint16 port, QString user);
    void saveServerList();

signals:
    void projectChanged(PxTcpClient *emitor, QString projName);

private:
    void load();
    void add(const PxServerProperty &p, bool atEnd);
    bool validNum(int n) const;
    static quint16 portFromText(const QString &text);

    int m_nextId = 1;
    QString m_filePath;
    int m_currentIndex = 0;
    QMap<int, PxTcpClient *> m_clients;
    QVector<int> m_order;
};
