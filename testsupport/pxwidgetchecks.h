#pragma once

#include <QRgb>
#include <QString>
#include <QStringList>

class QWidget;

// Checks of a shown window that a teacher would see as faults: texts cut by
// the widget that shows them, sibling widgets drawn over one another and
// pictures that show nothing. Each returns one line per fault, naming the
// widget by its object name (or class); an empty list means none was found.

// The text as the widget shows it: rich text as plain text, mnemonic marks out.
QString pxPlainText(QString text);

// Labels, buttons, check and radio boxes, spin boxes, group box titles, tab
// bars and combo box items whose text needs more room than the widget gives it,
// buttons whose text the program cut short to fit, the whole left to the tool tip,
// and the texts a combo box (closed, or the rows of its list), a list or a tree
// row shortens with "…" for want of room.
QStringList pxClippedTexts(QWidget *window);

// What a widget that guesses rich text from the text (a label left to Qt::AutoText, a
// tool tip) makes of shown, in the given format, where written should read as it
// stands: a fault for each table, list, frame or picture Qt's document builds of it,
// and one when written is not among the characters shown. Qt's document is built,
// never laid out.
QStringList pxMarkupLaidOut(const QString &shown, Qt::TextFormat format, const QString &written);

// Visible labels, buttons, group box titles and tabs whose text shows two blanks in a
// row between its words.
QStringList pxDoubledBlanks(QWidget *window);

// Visible widgets that cover part of a visible sibling within their parent.
QStringList pxOverlappingSiblings(QWidget *window);

// Visible check and radio boxes whose checked look does not stand out from their
// unchecked one: each is drawn in both states, and its indicator must change in
// enough pixels by a contrast of at least 3:1; checked, it must show a mark (a tick,
// a dot) on a ground of another colour, not a box filled whole in one colour.
QStringList pxUnmarkedChecks(QWidget *window);

// Visible labels, check and radio boxes whose drop shadow is about as light (or as
// dark) as their text: a pixel or two off the glyphs, it doubles and blurs them. (A
// push or tool button's shadow is that of its face.)
QStringList pxSmearedTexts(QWidget *window);

// The contrast ratio of two colours, 1 (none) to 21 (black on white).
double pxContrast(QRgb a, QRgb b);

// Visible labels whose picture is empty or wholly transparent, visible plain
// tool and push buttons without text whose icon draws nothing, and enabled
// ones whose icon does not stand out from the button's face.
QStringList pxEmptyPictures(QWidget *window);
