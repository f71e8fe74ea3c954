#pragma once

#include <QMetaType>
#include <QString>

// One classroom server entry: copied by value between dialogs, the main
// window, the clients manager and the client.
struct PxServerProperty
{
    QString name;
    QString hostname;
    quint16 port = 0;
    QString user;
    QString password; // plain text: the login and the server list file need it
};

Q_DECLARE_METATYPE(PxServerProperty)
