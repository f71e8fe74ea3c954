#pragma once

#include <QDomDocument>
#include <QString>
#include "pxxmlreadrules.h"

// Helpers shared by the office importers: reading package parts and office lengths.
namespace PxOfficeXml {

// Pixels per centimetre at 96 dots per inch.
constexpr double pixelsPerCentimetre = 37.79527559055118;
constexpr double emuPerCentimetre = 360000.0;

// A part read whole into a tree takes many times its size in memory, so it keeps the
// bounds of every XML text from elsewhere; its size is known before it is read.
constexpr int maxDepth = PxXmlReadRules::MaxDepth;
constexpr qint64 maxPartBytes = PxXmlReadRules::MaxBytes;
constexpr qint64 maxPartNodes = PxXmlReadRules::MaxNodes;
// A word-processor document's text is read one paragraph at a time, only a paragraph's
// tree ever held: the part may be larger, hold as many nodes as markup of its size can
// (one for every two characters), and its entities may add what they add to any part.
constexpr qint64 maxBodyBytes = qint64(64) * 1024 * 1024;

PxXmlReadRules::Bounds partBounds();
// The bounds of a document's text of the given number of characters.
PxXmlReadRules::Bounds bodyBounds(qint64 characters);

// An office length in EMU as pixels.
double emuToPixels(double emu);
// A font size in points as whole pixels at 96 dots per inch (4/3 pixel per point), as
// the editor converts them.
int pointsToPixels(double points);

// Why text may not be built into a tree within bounds: the code of PxOfficeRefusal
// (NotRefused when it may) and, in why, the rule's own words.
short refusal(const QString &text, const PxXmlReadRules::Bounds &bounds, QString *why = nullptr);

// Parses the file at path without namespace processing, within partBounds(). Text made
// only of blanks is kept, so a run holding a single space still separates its neighbours.
// An entity from outside the file is never fetched: a reference to one reads as nothing,
// and the text around it stays where it was.
// False when the file cannot be opened, is above the bounds or is not well-formed
// (message says why); refused, when given, has the code of a refusal by the bounds.
bool readPart(const QString &path, QDomDocument &dom, QString *message = nullptr, short *refused = nullptr);
bool parsePart(const QByteArray &text, QDomDocument &dom, QString *message = nullptr, short *refused = nullptr);
// The same for a text already decoded, such as a piece of a part.
bool parseText(const QString &text, QDomDocument &dom, QString *message = nullptr, short *refused = nullptr);
// The file's text decoded as the parser decodes it, for a file of at most most bytes.
bool readText(const QString &path, qint64 most, QString &text, QString *message = nullptr, short *refused = nullptr);

// A relationship type of the Strict form of the format in the names of the usual form;
// any other type as it is. Parts name their relationships either way.
QString usualRelationshipType(const QString &type);

} // namespace PxOfficeXml
