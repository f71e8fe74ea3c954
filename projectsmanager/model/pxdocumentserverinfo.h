#pragma once

#include <QString>
#include <QtGlobal>

// Names the server copy of a document.
struct PxDocumentServerInfo
{
    QString name;
    QString hostname;
    quint16 port = 0;
    QString user;
    QString password;
};
