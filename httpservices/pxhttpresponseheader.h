#pragma once

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QPair>
#include <QString>

#include "pxhttpserviceslib_export.h"

// The head of one HTTP answer: status line and header lines. Invalid until a
// well-formed status line has been parsed.
class PXHTTPSERVICESLIB_EXPORT PxHttpResponseHeader
{
public:
    PxHttpResponseHeader();

    // Parses the head without its final empty line; false leaves the header invalid.
    bool parse(const QByteArray &head);

    bool isValid() const { return m_valid; }
    int statusCode() const { return m_statusCode; }
    QString reasonPhrase() const { return m_reason; }
    int majorVersion() const { return m_major; }
    int minorVersion() const { return m_minor; }
    QString value(const QString &name) const;
    bool hasKey(const QString &name) const;
    QString toString() const;

private:
    bool parseStatusLine(const QByteArray &line);

    bool m_valid = false;
    int m_statusCode = 0;
    int m_major = 0;
    int m_minor = 0;
    QString m_reason;
    QList<QPair<QString, QString>> m_values;
};

Q_DECLARE_METATYPE(PxHttpResponseHeader)
