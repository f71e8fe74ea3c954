#pragma once

#include <QDomDocument>
#include <QString>
#include "pxprojectsmanagerlib_export.h"

class QIODevice;

// Reads a package part as a DOM tree the way the word-processor import matches it:
// without namespace processing, and keeping text made only of blanks, so a run that
// holds one space still separates the words around it.
class PXPROJECTSMANAGERLIB_EXPORT PxDocxPart
{
public:
    static bool read(QIODevice *device, QDomDocument &dom);
    // False when the file cannot be opened or is not well-formed.
    static bool read(const QString &path, QDomDocument &dom);
};
