#pragma once

#include <QList>
#include <QString>

#include "pxsimpletestanswer.h"

// One question of a simple test. type: 0 single choice, 1 multiple choice,
// 2 typed answer (other numbers are kept as read).
struct PxSimpleTestQuestion
{
    QString name;
    QString text; // null when the file has no "Text"
    int weight = 0;
    int type = -1;
    QList<PxSimpleTestAnswer> answers;
};
