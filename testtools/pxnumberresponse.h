#pragma once

#include <QString>
#include <QValidator>
#include "pxtesttoolslib_export.h"

// A learner's answer to a number question, as the scoring reads it and as the player's
// field takes it: one reading, so that what the field shows is what is scored. A
// response reads as a number when it is a whole decimal number within 32 bits, in ASCII
// digits with a "-" or "+" before them and blanks around (the package player reads it
// so too); the language in use changes nothing. The field takes a sign and digits only,
// so every text it keeps reads as a number, or is on its way to one ("", "-", "+").
class PXTESTTOOLSLIB_EXPORT PxNumberResponse : public QValidator
{
    Q_OBJECT
public:
    explicit PxNumberResponse(QObject *parent = nullptr);
    ~PxNumberResponse() override;

    // The number the response reads as; *ok false (and 0) when it reads as none.
    static int read(const QString &response, bool *ok);

    State validate(QString &input, int &pos) const override;
};
