#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <functional>
#include "pxformattedtextlib_export.h"

class PxLengthBudget;

// Style sheets and style attributes of a formatted text written again from what was read
// of them, so that Qt reads what is written one way only: each rule as its selector and
// declarations, each declaration as its property and the words, colours, strings,
// addresses and numbers of its value. A number is written as the plain decimal Qt reads
// from it (1e9px, +99999999, 1E9PX alike), in the unit Qt reads it in, cut to its bound: a
// length to PxTextShape::MaxLength pixels and the text's total, a font size or line height
// to the text's font bound (a line height within the bounds of every way Qt may read it).
// Escapes are read as the characters they stand for. What Qt would not read as a
// declaration is left out, and so is all from where Qt's reader stops reading a sheet (a
// media rule in another, a stray '}', a rule left open, a character that starts none of
// its tokens): a sheet it stops reading is written ending in a '}', so that it stops there
// too and weighs the rules by their selectors alone. A rule Qt keeps with nothing written
// of it keeps its place as "* { }" ahead of the next rule written. Left out too are rules
// beyond what the text's elements bear (PxTextShape::MaxStyleMatches), the @import rules
// ahead of the others (the sheets they name are given in place, PxLinkedSheets; Qt reads
// one after a rule as an unknown rule, up to the next '}'), comments and anything that
// could end the style element: what is written holds no '<' and no '&'.
class PXFORMATTEDTEXTLIB_EXPORT PxStyleShape
{
public:
    PxStyleShape(PxLengthBudget &budget, double fontBound, double weight);

    // The declarations of a style attribute.
    QString declarations(QStringView css);
    // The rules of a style sheet.
    QString sheet(QStringView css);
    // Whether a picture the text shows by address may be kept (null: all are).
    std::function<bool(const QString &address)> admitPicture;
    // The addresses read in url() values, kept or not, and of the sheets @import names.
    QStringList addresses;
    QStringList imports;
    // The pixels a line of the text may take at most (PxTextShape::LineBudget shared by its
    // characters): percentages of line heights stay within it at the font bound.
    double lineBound = 1e9;
    // Whether Qt may read the text's line heights with a type of their own
    // (-qt-line-height-type): a fixed, minimum or added one reads a percentage as pixels, so
    // that percentages stay within the font bound too.
    bool typedLines = true;
    // The pixels a horizontal margin may take: Qt adds a block's to those of the blocks it is
    // in. largestMargin gets the largest kept.
    double marginBound = 1e9;
    double largestMargin = 0;

private:
    QString rules(QStringView css, int *at, bool nested);
    QString blockDeclarations(QStringView css);
    QString declaration(QStringView property, QStringView value);
    QString number(QStringView property, QStringView token);
    QString numberRead(QStringView property, QStringView token);
    QString length(QStringView property, QStringView unit, double number);
    QString lineHeight(QStringView token);
    static bool givesLineHeightType(QStringView declarations);
    static QString selector(QStringView text);
    bool readsOtherRules(QStringView rest, bool closed) const;
    bool readsBlock(QStringView block) const;

    PxLengthBudget &m_budget;
    double m_fontBound;
    double m_weight;
    double m_sides = 1; // the sides of a box the declaration read sets with each length
    bool m_stopped = false; // Qt's reader stops reading the sheet
    bool m_declarationsDropped = false; // Qt's reader drops the declarations being read
    bool m_declarationFailed = false;   // Qt's reader fails to read the declaration being read
    bool m_cutShort = false;            // Qt's reader stops within the declarations being read
    bool m_typedHere = false; // the declarations being read give a line height type
    bool m_inSheet = false;   // reading a sheet, not a style attribute
};
