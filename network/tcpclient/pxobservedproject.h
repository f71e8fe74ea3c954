#pragma once

#include <QDateTime>
#include <QString>

// A project whose changes on the server the client polls for.
struct PxObservedProject
{
    QString name;
    QDateTime time; // modification time on the server as last seen
};
