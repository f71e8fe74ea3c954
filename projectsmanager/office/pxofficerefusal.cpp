/*
 * Turns an import's error code into a translated sentence for the user and tells which of those
 * sentences can stand alone. The figures in the sentences come from the same constants that set
 * the limits, so a changed limit shows up in the text without touching the translation.
 */
#include "office/pxofficerefusal.h"

#include "office/pxofficexml.h"

QString PxOfficeRefusal::text(short code)
{
    switch (code) {
    case PartTooLarge:
        return tr("A part of the file is too large: an import reads at most %L1 MiB of a document's text and "
                  "%L2 MiB of any other part, with its entities expanded.")
            .arg(PxOfficeXml::maxBodyBytes >> 20)
            .arg(PxOfficeXml::maxPartBytes >> 20);
    case PartTooDeep:
        return tr("A part of the file is nested deeper than %L1 levels.").arg(PxOfficeXml::maxDepth);
    case PartTooDense:
        return tr("A part of the file holds too many elements: an import reads at most %L1 elements and "
                  "attributes of a part, or one for every two characters of a document's text.")
            .arg(PxOfficeXml::maxPartNodes);
    case PartNotUnderstood:
        return tr("A part of the file declares entities that cannot be read.");
    case PartMisshapen:
        return tr("An element of the file holds more than %L1 attributes or %L2 parts, or one of its texts more "
                  "than %L3 characters.")
            .arg(PxXmlReadRules::MaxAttributes)
            .arg(PxXmlReadRules::MaxChildren)
            .arg(PxXmlReadRules::MaxTextChars);
    case TooManyItems:
        return tr("The document has more than %L1 paragraphs and pictures.").arg(MaxItems);
    case TooMuchText:
        return tr("The document holds more than %L1 characters of text.").arg(MaxTextCharacters);
    case PasswordProtected:
        return tr("The document is protected by a password. Save a copy without the password and import the copy.");
    case NoSlides:
        return tr("The presentation has no slides.");
    case NoSlideRead:
        return tr("None of the presentation's slides could be read.");
    // Codes that are no refusal, NotRefused among them, give an empty text, so a caller can test
    // for emptiness.
    default:
        return QString();
    }
}

bool PxOfficeRefusal::isWholeMessage(short code)
{
    // NoSlideRead is left out, because there slides exist but could not be read.
    return code == PasswordProtected || code == NoSlides;
}
