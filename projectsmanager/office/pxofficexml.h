#pragma once

#include <QDomDocument>
#include <QString>
#include "pxprojectsmanagerlib_export.h"

// Helpers shared by the office importers: reading package parts and office lengths.
namespace PxOfficeXml {

// Pixels per centimetre at 96 dots per inch.
constexpr double pixelsPerCentimetre = 37.79527559055118;
constexpr double emuPerCentimetre = 360000.0;

// An office length in EMU as pixels.
PXPROJECTSMANAGERLIB_EXPORT double emuToPixels(double emu);

// Parses the file at path without namespace processing. Text made only of blanks is
// kept, so a run holding a single space still separates its neighbours.
// False when the file cannot be opened or is not well-formed (message says why).
PXPROJECTSMANAGERLIB_EXPORT bool readPart(const QString &path, QDomDocument &dom, QString *message = nullptr);
PXPROJECTSMANAGERLIB_EXPORT bool parsePart(const QByteArray &text, QDomDocument &dom, QString *message = nullptr);

// Lets pending events run, so a progress display stays alive during an import.
PXPROJECTSMANAGERLIB_EXPORT void pumpEvents();

} // namespace PxOfficeXml
