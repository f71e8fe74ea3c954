#pragma once

#include <QDomDocument>
#include <QString>
#include "pxxmlreadrules.h"

// Helpers shared by the office importers: reading package parts and office lengths.
namespace PxOfficeXml {

// Pixels per centimetre at 96 dots per inch.
constexpr double pixelsPerCentimetre = 37.79527559055118;
constexpr double emuPerCentimetre = 360000.0;

// A part's tree takes many times the part's size in memory, so parts keep the bounds of
// every XML text from elsewhere: its size is known before the part is read.
constexpr qint64 maxPartBytes = PxXmlReadRules::MaxBytes;

// An office length in EMU as pixels.
double emuToPixels(double emu);
// A font size in points as whole pixels at 96 dots per inch (4/3 pixel per point), as
// the editor converts them.
int pointsToPixels(double points);

// Parses the file at path without namespace processing. Text made only of blanks is
// kept, so a run holding a single space still separates its neighbours.
// False when the file cannot be opened, is above the limits or is not well-formed
// (message says why); tooLarge, when given, tells the limits apart from the rest.
bool readPart(const QString &path, QDomDocument &dom, QString *message = nullptr,
                                          bool *tooLarge = nullptr);
bool parsePart(const QByteArray &text, QDomDocument &dom, QString *message = nullptr,
                                           bool *tooLarge = nullptr);

} // namespace PxOfficeXml
