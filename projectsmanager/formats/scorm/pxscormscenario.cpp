/*
 * Builds the script block of an exported page, a table of JavaScript functions keyed by slot name.
 * script() gathers the entries of the element's test launchers and then those of the element
 * itself, both through appendEntries(), which finds the events by reflection over tagged slots.
 * call() turns each action of an event into one "course." call, and pageFileName() supplies the
 * file names by which such calls refer to pages.
 */
#include "formats/scorm/pxscormscenario.h"

#include <QCryptographicHash>
#include <QMetaMethod>
#include <QRegularExpression>
#include <QSet>
#include "items/testlauncher/pxgraphicstestitem.h"
#include "model/pxarchelement.h"
#include "model/pxgraphicspageitem.h"
#include "pxscenarioactionelement.h"
#include "pxscenarioengine.h"
#include "pxscenarioeventelement.h"

namespace {
const char *const ArchEventTag = "PX_SCENARIO_ARCH_ELEMENT_EVENT_ITEM";
const char *const PageElementEventTag = "PX_SCENARIO_PAGE_ELEMENT_EVENT_ITEM";
} // namespace

bool PxScormScenario::isPlainId(const QString &id)
{
    // 32 hex digits in either case pass; a UUID with braces or hyphens does not.
    static const QRegularExpression hex("^[0-9a-fA-F]{32}$");
    return hex.match(id).hasMatch();
}

QString PxScormScenario::pageFileName(const QString &uniqueId)
{
    // A plain id is kept with its letter case. Any other id is replaced by its MD5, again 32 hex
    // digits, so the same id gives the same name each time.
    const QString id = isPlainId(uniqueId)
        ? uniqueId
        : QString::fromLatin1(QCryptographicHash::hash(uniqueId.toUtf8(), QCryptographicHash::Md5).toHex());
    return "page" + id + ".html";
}

QString PxScormScenario::launcherNumber(const void *launcher)
{
    // The number is the object's address: it tells apart launchers alive at the same time, but
    // changes from run to run.
    return QString::number(quintptr(launcher));
}

QString PxScormScenario::script(PxArchElement *element)
{
    if (!element)
        return QString();
    const QString pageFile =
        qgraphicsitem_cast<PxGraphicsPageItem *>(element) ? pageFileName(element->uniqueId()) : QString();
    // The table sits inside a JavaScript comment, so the browser runs none of it on loading the
    // page.
    QString text = "<script id = \"idName\" type = \"text/javascript\">/*{fn: {";
    // Shared by all appendEntries() calls, so that commas also separate entries of different
    // owners.
    int count = 0;
    const QList<QGraphicsItem *> children = element->childItems();
    for (QGraphicsItem *child : children) {
        auto *launcher = qgraphicsitem_cast<PxGraphicsTestItem *>(child);
        if (launcher) {
            appendEntries(text, count, launcher, PageElementEventTag, launcher->m_scenarioEngine,
                          "test" + launcherNumber(launcher) + "xml", pageFile);
        }
    }
    appendEntries(text, count, element, ArchEventTag, element->scenarioEngine, QString(), pageFile);
    return text + "}}*/</script>";
}

void PxScormScenario::appendEntries(QString &text, int &count, const QObject *owner, const char *tag,
                                    const PxScenarioEngine &engine, const QString &keySuffix,
                                    const QString &pageFile)
{
    const QMetaObject *meta = owner->metaObject();
    // Starting at 0 includes inherited slots.
    for (int i = 0; i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        if (method.methodType() != QMetaMethod::Slot || qstrcmp(method.tag(), tag) != 0)
            continue;
        const QString name = QString::fromLatin1(method.name());
        if (count++ != 0)
            text += ",";
        // A tagged slot without a matching event still gets its entry, with an empty body.
        text += name + keySuffix + ": function(){";
        const PxScenarioEventElement *event = engine.findEvent(name);
        if (event && event->eventName() == name) {
            const QList<PxScenarioActionElement *> actions = event->actions();
            for (const PxScenarioActionElement *action : actions) {
                if (action)
                    text += call(*action, pageFile);
            }
        }
        text += "}";
    }
}

// Only the actions the player offers and plain identifiers are written: a document
// could otherwise put any script text into the page.
QString PxScormScenario::call(const PxScenarioActionElement &action, const QString &pageFile)
{
    static const QSet<QString> known = {"setPass", "setUnPass", "setLock", "setUnLock"};
    const QString name = action.actionName();
    if (!known.contains(name))
        return QString();
    QString target;
    switch (action.castType()) {
    case PxScenarioActionElement::Self:
        target = "();";
        break;
    case PxScenarioActionElement::AllChilds:
        target = "PageChilds(\"" + pageFile + "\");";
        break;
    case PxScenarioActionElement::Next:
        target = "Next();";
        break;
    case PxScenarioActionElement::Prev:
        target = "Prev();";
        break;
    case PxScenarioActionElement::Other:
        // Here an id that is not plain drops the action; it is not hashed.
        if (!isPlainId(action.archElementId()))
            return QString();
        target = "Other('page" + action.archElementId() + ".html');";
        break;
    default:
        return QString();
    }
    // For example, setPass cast to Next gives "course.setPassNext();".
    return "course." + name + target;
}
