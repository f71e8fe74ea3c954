#pragma once

#include <QString>

// Texts that item elements keep as base64 (the HTML of a text item, the caption and
// button text of a test launcher): UTF-8 bytes, standard alphabet, no line breaks.
class PxBase64Text
{
public:
    static QString encode(const QString &text);
    // The decoded text when content is base64 of valid UTF-8 (and, with richTextOnly,
    // of text that reads as rich text); otherwise content as it stands, so a plain
    // word that merely looks like base64 ("Test") keeps its meaning.
    static QString decode(const QString &content, bool richTextOnly);
};
