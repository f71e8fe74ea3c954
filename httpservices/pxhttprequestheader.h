#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include "pxhttpserviceslib_export.h"

// The head of one HTTP request: request line and header lines in the order
// they were first set. Setting a name again (case-insensitively) replaces its value.
class PXHTTPSERVICESLIB_EXPORT PxHttpRequestHeader
{
public:
    PxHttpRequestHeader(const QString &method, const QString &path, int majorVersion = 1,
                        int minorVersion = 1);

    void setValue(const QString &name, const QString &value);
    QString value(const QString &name) const;
    bool hasKey(const QString &name) const;
    void setContentType(const QString &type);
    void setContentLength(qint64 length);

    QString method() const { return m_method; }
    QString path() const { return m_path; }
    // Request line and header lines, each ended by CR LF, then the empty line.
    QString toString() const;
    QByteArray toBytes() const;

private:
    int indexOf(const QString &name) const;

    QString m_method;
    QString m_path;
    int m_major;
    int m_minor;
    QList<QPair<QString, QString>> m_values;
};
