#pragma once

#include <QList>
#include <QMetaMethod>
#include <QString>
#include <QStringList>
#include <functional>

class QObject;
class PxArchElement;
class PxScenarioActionElement;
class PxScenarioEngine;

// Runs the scenario events of arch and page elements and lists their tagged events and
// actions. Shared by both element kinds so they dispatch, guard and invoke alike.
class PxScenarioRunner
{
public:
    using TargetFinder = std::function<QList<PxArchElement *>(const PxScenarioActionElement &)>;

    // Names of the methods of one kind carrying the tag, in meta-object order; with
    // unique, a name met twice (an overload) is listed once.
    static QStringList taggedMethodNames(const QMetaObject *meta, QMetaMethod::MethodType kind,
                                         const char *tag, bool unique);

    // Runs the actions of source's event on the targets that finder gives each action.
    // An event already running on the same source is not started again, so scenarios
    // that lead back to themselves stop instead of recursing without bound.
    static void dispatch(const QObject *source, const PxScenarioEngine &engine,
                         const QString &eventName, const TargetFinder &finder);

    // Invokes a tagged scenario action by name; any other method name is refused.
    static bool invokeAction(PxArchElement *target, const QString &actionName);

    // Whether obj has a method of that name tagged as a scenario event or action.
    static bool isScenarioMethod(const QObject *obj, const QString &name);
};
