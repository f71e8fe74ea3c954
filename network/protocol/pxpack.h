#pragma once

#include <QByteArray>
#include <QString>
#include "pxserverqueryprocessor_export.h"

// The packed record of a name and a file, shared by the classroom client and
// server; exported by the query processor library.
PXSERVERQUERYPROCESSOR_EXPORT QByteArray Pack(QString &name, QByteArray &data);
// Always returns 0; fields the input is too short to hold come out empty.
PXSERVERQUERYPROCESSOR_EXPORT int UnPack(QByteArray &in, QString &name, QByteArray &data);
