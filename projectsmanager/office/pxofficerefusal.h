#pragma once

#include <QCoreApplication>
#include <QString>
#include "pxprojectsmanagerlib_export.h"

// Why an office import was refused, by the limits its readers keep or for what the file
// is: the error codes the importers give, and the reason each stands for in the user's
// language.
class PXPROJECTSMANAGERLIB_EXPORT PxOfficeRefusal
{
    Q_DECLARE_TR_FUNCTIONS(PxOfficeRefusal)
public:
    enum Code : short {
        NotRefused = 0,
        PartTooLarge = -9,       // a part is larger than its bound, or would be once its entities are expanded
        PartTooDeep = -10,       // a part nests deeper than its bound
        PartTooDense = -11,      // a part holds more nodes than its size accounts for
        PartNotUnderstood = -12, // a part declares entities no reader here expands
        TooManyItems = -13,      // a document would make more items than an import makes
        TooMuchText = -14,       // a document holds more text than an import takes
        PartMisshapen = -15,     // an element of a part holds too many attributes or children, or a text is too long
        PasswordProtected = -16, // the file is an encrypted package, which only its password opens
        NoSlides = -17,          // a presentation that holds no slide
        NoSlideRead = -18        // a presentation none of whose slides could be read
    };

    // The most pictures and paragraphs with text a word-processor import makes into items,
    // and the most characters of text they hold together.
    static constexpr int MaxItems = 30000;
    static constexpr qint64 MaxTextCharacters = 8000000;

    // The reason for code, in the user's language; empty for any other code.
    static QString text(short code);
    // True when the reason is all the user needs to be told: the file is sound, only not
    // one an import takes as it is (a password, no slides), so a notice that it has the
    // wrong format or is corrupted would mislead.
    static bool isWholeMessage(short code);
};
