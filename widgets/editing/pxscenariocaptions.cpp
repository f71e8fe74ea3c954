/*
 * Turns the names and numbers that scenarios store into translated captions by looking them up in
 * fixed tables. The single lookups and the list functions read the same tables, so a list holds
 * what the lookups return for the known names. Translation happens at each call, so the result
 * follows the translators installed at that moment. widest measures such a list for callers that
 * size their widgets by it.
 */
#include "pxscenariocaptions.h"

#include <QCoreApplication>
#include <QFontMetrics>

#include "pxscenarioactionelement.h"

namespace {

struct NamedCaption
{
    const char *name;
    const char *caption;
};

// Must match the context written in the table's QT_TRANSLATE_NOOP marks: translate() finds an
// entry by context and source text, and a different context would leave the captions untranslated.
const char eventContext[] = "PxScenarioSlideDlg";
const NamedCaption eventCaptions[] = {
    {"onLock", QT_TRANSLATE_NOOP("PxScenarioSlideDlg", "When the slide is locked")},
    {"onUnLock", QT_TRANSLATE_NOOP("PxScenarioSlideDlg", "When the slide is unlocked")},
    {"onPass", QT_TRANSLATE_NOOP("PxScenarioSlideDlg", "When the slide is passed")},
    {"onUnPass", QT_TRANSLATE_NOOP("PxScenarioSlideDlg", "When the slide is marked as not passed")},
    {"onVisit", QT_TRANSLATE_NOOP("PxScenarioSlideDlg", "When the slide is viewed")},
    {"onTestPassed", QT_TRANSLATE_NOOP("PxScenarioSlideDlg", "When the test is passed")},
    {"onTestFailed", QT_TRANSLATE_NOOP("PxScenarioSlideDlg", "When the test is failed")},
};

const char actionContext[] = "PxScenarioActionDlg";
const NamedCaption actionCaptions[] = {
    {"setLock", QT_TRANSLATE_NOOP("PxScenarioActionDlg", "Lock")},
    {"setUnLock", QT_TRANSLATE_NOOP("PxScenarioActionDlg", "Unlock")},
    {"setPass", QT_TRANSLATE_NOOP("PxScenarioActionDlg", "Mark as passed")},
    {"setUnPass", QT_TRANSLATE_NOOP("PxScenarioActionDlg", "Mark as not passed")},
};

// In the order of PxScenarioActionElement's cast types.
const char *const castTypeCaptions[] = {
    QT_TRANSLATE_NOOP("PxScenarioActionDlg", "This object"),
    QT_TRANSLATE_NOOP("PxScenarioActionDlg", "All nested"),
    QT_TRANSLATE_NOOP("PxScenarioActionDlg", "Next"),
    QT_TRANSLATE_NOOP("PxScenarioActionDlg", "Previous"),
    QT_TRANSLATE_NOOP("PxScenarioActionDlg", "Other"),
};
// Five captions require Other to be 4, so a cast type added before Other without a caption stops
// the build instead of letting castType read past the array.
static_assert(sizeof(castTypeCaptions) / sizeof(*castTypeCaptions) == PxScenarioActionElement::Other + 1,
              "a caption for every cast type");

// Taking the array by reference lets N be deduced and the loop know the table's length. The match
// is exact, case included: "setLock" gives "Lock", while "setlock" comes back unchanged.
template<size_t N>
QString captionOf(const char *context, const NamedCaption (&table)[N], const QString &name)
{
    for (const NamedCaption &entry : table) {
        if (name == QLatin1String(entry.name))
            return QCoreApplication::translate(context, entry.caption);
    }
    return name;
}

template<size_t N>
QStringList captionsOf(const char *context, const NamedCaption (&table)[N])
{
    QStringList captions;
    for (const NamedCaption &entry : table)
        captions << QCoreApplication::translate(context, entry.caption);
    return captions;
}

} // namespace

QString PxScenarioCaptions::event(const QString &name)
{
    return captionOf(eventContext, eventCaptions, name);
}

QString PxScenarioCaptions::action(const QString &name)
{
    return captionOf(actionContext, actionCaptions, name);
}

QString PxScenarioCaptions::castType(int castType)
{
    // The number indexes the table directly, so the range is checked first: 4 gives the caption of
    // Other, 5 an empty string.
    if (castType < PxScenarioActionElement::Self || castType > PxScenarioActionElement::Other)
        return QString();
    return QCoreApplication::translate(actionContext, castTypeCaptions[castType]);
}

QStringList PxScenarioCaptions::events()
{
    return captionsOf(eventContext, eventCaptions);
}

QStringList PxScenarioCaptions::actions()
{
    return captionsOf(actionContext, actionCaptions);
}

QStringList PxScenarioCaptions::castTypes()
{
    QStringList captions;
    for (int type = PxScenarioActionElement::Self; type <= PxScenarioActionElement::Other; ++type)
        captions << castType(type);
    return captions;
}

int PxScenarioCaptions::widest(const QStringList &captions, const QFont &font)
{
    const QFontMetrics metrics(font);
    // Starting at 0 makes an empty list measure 0; otherwise the largest advance wins, so widths
    // 40, 75 and 60 give 75.
    int widest = 0;
    for (const QString &caption : captions)
        widest = qMax(widest, metrics.horizontalAdvance(caption));
    return widest;
}
