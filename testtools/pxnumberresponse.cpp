/*
 * Turns a typed response into an int and checks the field's text with that same conversion. read
 * accepts blanks around the number, but validate refuses them in the field.
 */
#include "pxnumberresponse.h"

PxNumberResponse::PxNumberResponse(QObject *parent)
    : QValidator(parent)
{
}

PxNumberResponse::~PxNumberResponse() = default;

int PxNumberResponse::read(const QString &response, bool *ok)
{
    // QString::toInt reads the C locale's way whatever the language: ASCII digits, no
    // group separators.
    bool number = false;
    const int value = response.trimmed().toInt(&number, 10);
    if (ok)
        *ok = number;
    return number ? value : 0;
}

QValidator::State PxNumberResponse::validate(QString &input, int &) const
{
    if (input.isEmpty() || input == QLatin1String("-") || input == QLatin1String("+"))
        return Intermediate;
    for (const QChar c : qAsConst(input)) {
        if (c.isSpace())
            return Invalid;
    }
    bool ok = false;
    // Overflow is caught here: 2147483647 is Acceptable, while 2147483648 does not fit an int and
    // is Invalid.
    read(input, &ok);
    return ok ? Acceptable : Invalid;
}
