#pragma once

#include <QList>
#include <QString>

#include "pxsimpletestquestion.h"

// A simple test: name, description, pass mark and its questions in order.
struct PxSimpleTest
{
    QString name;
    QString description; // null when the file has no "Description"
    int weight = 0;       // the pass mark
    QList<PxSimpleTestQuestion> questions;
};
