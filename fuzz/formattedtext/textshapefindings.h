#pragma once

#include <QString>

// What the formatted-text harness finds in one input.
enum class TextShapeFinding { None, BoundBroken, NotWrittenOneWay, ReadOtherwise };

inline const char *textShapeFindingName(TextShapeFinding finding)
{
    switch (finding) {
    case TextShapeFinding::BoundBroken:
        return "bound broken";
    case TextShapeFinding::NotWrittenOneWay:
        return "not written one way";
    case TextShapeFinding::ReadOtherwise:
        return "read otherwise than Qt reads the text";
    default:
        return "none";
    }
}

// The finding of text, with what shows it.
TextShapeFinding textShapeFinding(const QString &text, QString *detail);
