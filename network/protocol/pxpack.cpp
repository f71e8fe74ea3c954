/*
 * Exports the inline PxPackRecord functions as plain calls, adding no checks.
 */
#include "pxpack.h"
#include "pxpackrecord.h"

QByteArray Pack(QString &name, QByteArray &data)
{
    return PxPackRecord::pack(name, data);
}

int UnPack(QByteArray &in, QString &name, QByteArray &data)
{
    PxPackRecord::unpack(in, name, data);
    return 0;
}
