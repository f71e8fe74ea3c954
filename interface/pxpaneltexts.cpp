/*
 * Holds the source texts of the panels for the translation tools and translates texts that are
 * known only at run time. QT_TRANSLATE_NOOP leaves the plain string in the table and merely marks
 * it for lupdate, so nothing is translated when the table is built. The lookup happens later, in
 * translated, under the context "Panels". That name must be the same there and in every table
 * entry, or the lookup misses.
 */
#include "pxpaneltexts.h"

#include <QCoreApplication>

namespace {
// The titles and tool tips of the toolbar files and the scene panel files are
// read at run time; listing them here puts them in the translation files.
const char *const kPanelTexts[] = {
    QT_TRANSLATE_NOOP("Panels", "About"),
    QT_TRANSLATE_NOOP("Panels", "Add hyperlink"),
    QT_TRANSLATE_NOOP("Panels", "Align centre"),
    QT_TRANSLATE_NOOP("Panels", "Align left"),
    QT_TRANSLATE_NOOP("Panels", "Align right"),
    QT_TRANSLATE_NOOP("Panels", "Alignment"),
    QT_TRANSLATE_NOOP("Panels", "Audio"),
    QT_TRANSLATE_NOOP("Panels", "Bold"),
    QT_TRANSLATE_NOOP("Panels", "Change video address"),
    QT_TRANSLATE_NOOP("Panels", "Change web address"),
    QT_TRANSLATE_NOOP("Panels", "Classroom server"),
    QT_TRANSLATE_NOOP("Panels", "Colour theme"),
    QT_TRANSLATE_NOOP("Panels", "Delete"),
    QT_TRANSLATE_NOOP("Panels", "Document"),
    QT_TRANSLATE_NOOP("Panels", "Edit"),
    QT_TRANSLATE_NOOP("Panels", "Edit formula"),
    QT_TRANSLATE_NOOP("Panels", "Edit hyperlink"),
    QT_TRANSLATE_NOOP("Panels", "Edit text"),
    QT_TRANSLATE_NOOP("Panels", "error"),
    QT_TRANSLATE_NOOP("Panels", "Exit"),
    QT_TRANSLATE_NOOP("Panels", "File"),
    QT_TRANSLATE_NOOP("Panels", "Flash"),
    QT_TRANSLATE_NOOP("Panels", "Font"),
    QT_TRANSLATE_NOOP("Panels", "Font style"),
    QT_TRANSLATE_NOOP("Panels", "Formula"),
    QT_TRANSLATE_NOOP("Panels", "Hyperlink"),
    QT_TRANSLATE_NOOP("Panels", "Insert"),
    QT_TRANSLATE_NOOP("Panels", "Insert text file"),
    QT_TRANSLATE_NOOP("Panels", "Interface mode"),
    QT_TRANSLATE_NOOP("Panels", "Italic"),
    QT_TRANSLATE_NOOP("Panels", "Language"),
    QT_TRANSLATE_NOOP("Panels", "Load element template"),
    QT_TRANSLATE_NOOP("Panels", "Load slide template"),
    QT_TRANSLATE_NOOP("Panels", "Lock"),
    QT_TRANSLATE_NOOP("Panels", "Menu"),
    QT_TRANSLATE_NOOP("Panels", "New document"),
    QT_TRANSLATE_NOOP("Panels", "New project"),
    QT_TRANSLATE_NOOP("Panels", "New slide"),
    QT_TRANSLATE_NOOP("Panels", "Next"),
    QT_TRANSLATE_NOOP("Panels", "Object properties"),
    QT_TRANSLATE_NOOP("Panels", "Online video"),
    QT_TRANSLATE_NOOP("Panels", "Open"),
    QT_TRANSLATE_NOOP("Panels", "Open document"),
    QT_TRANSLATE_NOOP("Panels", "Open from server"),
    QT_TRANSLATE_NOOP("Panels", "Picture"),
    QT_TRANSLATE_NOOP("Panels", "Plain text"),
    QT_TRANSLATE_NOOP("Panels", "Previous"),
    QT_TRANSLATE_NOOP("Panels", "Remove hyperlink"),
    QT_TRANSLATE_NOOP("Panels", "Replace audio"),
    QT_TRANSLATE_NOOP("Panels", "Replace picture"),
    QT_TRANSLATE_NOOP("Panels", "Replace test"),
    QT_TRANSLATE_NOOP("Panels", "Save"),
    QT_TRANSLATE_NOOP("Panels", "Save as"),
    QT_TRANSLATE_NOOP("Panels", "Save element template"),
    QT_TRANSLATE_NOOP("Panels", "Save slide template"),
    QT_TRANSLATE_NOOP("Panels", "Save to server"),
    QT_TRANSLATE_NOOP("Panels", "Scenario"),
    QT_TRANSLATE_NOOP("Panels", "Server list"),
    QT_TRANSLATE_NOOP("Panels", "Servers"),
    QT_TRANSLATE_NOOP("Panels", "Settings"),
    QT_TRANSLATE_NOOP("Panels", "Slide properties"),
    QT_TRANSLATE_NOOP("Panels", "Slides"),
    QT_TRANSLATE_NOOP("Panels", "Strike out"),
    QT_TRANSLATE_NOOP("Panels", "Table"),
    QT_TRANSLATE_NOOP("Panels", "Templates"),
    QT_TRANSLATE_NOOP("Panels", "Test"),
    QT_TRANSLATE_NOOP("Panels", "Text"),
    QT_TRANSLATE_NOOP("Panels", "Text colour"),
    QT_TRANSLATE_NOOP("Panels", "Underline"),
    QT_TRANSLATE_NOOP("Panels", "Undo"),
    QT_TRANSLATE_NOOP("Panels", "Unlock"),
    QT_TRANSLATE_NOOP("Panels", "View"),
    QT_TRANSLATE_NOOP("Panels", "Web"),
    QT_TRANSLATE_NOOP("Panels", "Web page"),
    QT_TRANSLATE_NOOP("Panels", "Zoom in"),
    QT_TRANSLATE_NOOP("Panels", "Zoom out"),
};
} // namespace

// Builds a new list on each call, in table order and untranslated, so each entry can be passed to
// translated as it is. The table is sorted alphabetically regardless of case, but nothing here
// relies on that order.
QStringList PxPanelTexts::sourceTexts()
{
    QStringList texts;
    // Read as UTF-8 to match the toUtf8 in translated; a text outside ASCII would otherwise fail
    // to match its own entry.
    for (const char *text : kPanelTexts)
        texts << QString::fromUtf8(text);
    return texts;
}

// Returns the text itself when no installed translator knows it, so the caller needs no check for
// failure. The match is exact: "Zoom in" is found, "Zoom In" is not. Each call looks the text up
// again, so after a change of language a caller must ask again to get the new wording.
QString PxPanelTexts::translated(const QString &text)
{
    // The temporary byte array lives until the end of this statement, which keeps the pointer
    // valid during the call. Storing the pointer first and translating in a second statement would
    // leave it dangling.
    return QCoreApplication::translate("Panels", text.toUtf8().constData());
}
