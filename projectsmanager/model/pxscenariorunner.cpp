/*
 * Runs scenario events and actions by name through Qt's meta-object data. Dispatch looks the event
 * up in the engine, asks the finder for the targets of each action and invokes the action there. A
 * process-wide set of source and event name pairs marks what is under way, so an action that leads
 * back to the same event on the same source ends there.
 */
#include "model/pxscenariorunner.h"

#include <QDebug>
#include <QPair>
#include <QSet>
#include "model/pxarchelement.h"
#include "model/pxprojectslog.h"
#include "pxscenarioactionelement.h"
#include "pxscenarioengine.h"
#include "pxscenarioeventelement.h"

namespace {

using RunningEvent = QPair<const QObject *, QString>;

// Events under way on the GUI thread; dispatch runs nowhere else.
QSet<RunningEvent> &runningEvents()
{
    static QSet<RunningEvent> running;
    return running;
}

// Keeps an event in the set for one scope, so that leaving dispatch by any path takes it out. An
// entry left behind would block that event on that source for good.
class RunningGuard
{
public:
    explicit RunningGuard(const RunningEvent &event) : m_event(event) { runningEvents().insert(event); }
    ~RunningGuard() { runningEvents().remove(m_event); }

private:
    RunningEvent m_event;
};

QString methodName(const QMetaMethod &method)
{
    // The signature "start(int)" is cut at the bracket to "start", so overloads share one name.
    const QByteArray signature = method.methodSignature();
    return QString::fromLatin1(signature.left(signature.indexOf('(')));
}

const char *const scenarioTags[] = {"PX_SCENARIO_ARCH_ELEMENT_EVENT_ITEM",
                                    "PX_SCENARIO_ARCH_ELEMENT_ACTION_ITEM",
                                    "PX_SCENARIO_PAGE_ELEMENT_EVENT_ITEM"};

} // namespace

QStringList PxScenarioRunner::taggedMethodNames(const QMetaObject *meta, QMetaMethod::MethodType kind,
                                                const char *tag, bool unique)
{
    QStringList names;
    // The count includes inherited methods, base class first; a null meta-object gives an empty
    // list.
    for (int i = 0; meta && i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        if (method.methodType() != kind || qstrcmp(method.tag(), tag) != 0)
            continue;
        const QString name = methodName(method);
        if (!unique || !names.contains(name))
            names.append(name);
    }
    return names;
}

void PxScenarioRunner::dispatch(const QObject *source, const PxScenarioEngine &engine,
                                const QString &eventName, const TargetFinder &finder)
{
    const PxScenarioEventElement *event = engine.findEvent(eventName);
    if (!event || event->actionsCount() == 0)
        return;
    // The source is part of the key, so another element may run an event of the same name
    // meanwhile.
    const RunningEvent key(source, eventName);
    if (runningEvents().contains(key)) {
        qCDebug(pxProjects) << "Scenario event" << eventName << "is already running here; cycle stopped";
        return;
    }
    // Created only after the check above: a nested guard for the same key would remove the outer
    // one's entry too early.
    RunningGuard guard(key);
    const QList<PxScenarioActionElement *> actions = event->actions();
    for (const PxScenarioActionElement *action : actions) {
        if (!action)
            continue;
        const QList<PxArchElement *> targets = finder(*action);
        for (PxArchElement *target : targets) {
            const bool ok = invokeAction(target, action->actionName());
            qCDebug(pxProjects).noquote() << "Action" << QString("\"%1\"").arg(action->actionName())
                               << (ok ? "invoke method Successful!" : "invoke method Fail!");
        }
    }
}

bool PxScenarioRunner::invokeAction(PxArchElement *target, const QString &actionName)
{
    // invokeMethod would accept any slot or invokable method, so the name must first be among the
    // target's listed actions.
    if (!target || !target->getActionsList().contains(actionName))
        return false;
    // The direct call finishes before this returns, so dispatch's guard also covers events the
    // action triggers. No arguments are passed.
    return QMetaObject::invokeMethod(target, actionName.toLatin1().constData(), Qt::DirectConnection);
}

bool PxScenarioRunner::isScenarioMethod(const QObject *obj, const QString &name)
{
    if (!obj)
        return false;
    const QMetaObject *meta = obj->metaObject();
    for (int i = 0; i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        // An untagged overload does not end the search; a later one of that name may carry a tag.
        if (methodName(method) != name)
            continue;
        for (const char *tag : scenarioTags) {
            if (qstrcmp(method.tag(), tag) == 0)
                return true;
        }
    }
    return false;
}
