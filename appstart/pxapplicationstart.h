#pragma once

#include <QString>
#include <QtGlobal>

#include "pxapplicationstartlib_export.h"
#include "pxutils.h"

// What a program of the suite runs before its first window: it uploads the
// program's logs and asks the suite's web service for a newer build. With no
// service host set in the edition's settings it contacts nobody and returns at once.
class PXAPPLICATIONSTARTLIB_EXPORT PxApplicationStart
{
public:
    PxApplicationStart();

    // Always returns true: no outcome of the requests stops the start.
    static bool prepareApplicationRun(PxUtils::ProductTypes edition, PxUtils::OsTypes os,
                                      QString version);

    // The folder whose files are uploaded: the per-user data folder of the
    // edition followed by "logs".
    static QString logsFolder(PxUtils::ProductTypes edition);

    // Time-out of each wait of a request, 10000 ms unless changed; tests shorten it.
    static void setRequestTimeout(quint16 timeoutMs);
    static quint16 requestTimeout();
    // Port of the service, 80 unless changed; tests point it at a local server.
    static void setServicePort(quint16 port);
    static quint16 servicePort();
};
