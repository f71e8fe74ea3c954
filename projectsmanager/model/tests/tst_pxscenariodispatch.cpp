/*
 * Checks how an element's event runs the scenario actions attached to it and which elements those
 * actions reach. Tests attach actions with addAction, raise the event by calling a setter such as
 * setPass or setVisit on the source, and then read the lock, pass and visit flags of the targets.
 * The fixture is rebuilt for each run, and elements are looked up by object name through byName.
 * Many tests set a current element first, because a target given by identifier is searched for
 * from there.
 */
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "model/pxdocument.h"
#include "model/pxgraphicspageitem.h"
#include "model/pxprojectsmanager.h"
#include "pxscenarioactionelement.h"
#include "pxscenarioeventelement.h"

using Cast = PxScenarioActionElement::CastType;

// Document D with pages A (children A1, A2) and B; a second document E with page E1.
class tst_PxScenarioDispatch : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void eventAndActionLists();
    void castTypes_data();
    void castTypes();
    void nextOfLastAndPrevOfDocumentDoNothing();
    void otherInAnotherDocumentFindsNothing();
    void chainsRunDepthFirst();
    void cycleStops();
    void untaggedActionNamesAreRefused_data();
    void untaggedActionNamesAreRefused();
    void eventWithoutScenarioWritesNothing();
    void scenarioInDocument();
    void onScenarioActionRunsTaggedMethodsOnly();

private:
    static void addAction(PxArchElement *source, const QString &event, const QString &action, Cast cast,
                          const QString &targetId = QString());
    PxArchElement *byName(const QString &name) const;

    // Created by init and freed by cleanup, which Qt Test calls around each test function and each
    // data row, so no flags or scenarios carry over.
    QTemporaryDir *m_dir = nullptr;
    PxProjectsManager *m_manager = nullptr;
    PxDocument *m_doc = nullptr;
    PxDocument *m_other = nullptr;
};

// Names are unique over both documents because byName returns the first match. The pages are
// created in the order that Next and Prev are expected to follow: D, A, A1, A2, B.
void tst_PxScenarioDispatch::init()
{
    m_dir = new QTemporaryDir;
    m_manager = new PxProjectsManager(m_dir->path(), true);
    m_doc = m_manager->createDocument("D", false);
    m_doc->setObjectName("D");
    auto page = [this](PxArchElement *parent, const QString &name) {
        PxGraphicsPageItem *p = m_manager->createPage(parent, name, QSizeF(800, 600), "", true);
        p->setObjectName(name);
        return p;
    };
    PxGraphicsPageItem *a = page(m_doc, "A");
    page(a, "A1");
    page(a, "A2");
    page(m_doc, "B");
    m_other = m_manager->createDocument("E", false);
    m_other->setObjectName("E");
    page(m_other, "E1");
    // Comes after the pages exist: castTypes compares the full list of passed names, so D has to
    // start with none.
    m_doc->setUnPass(false);
}

// The manager goes first, while the directory it was given still exists; deleting the
// QTemporaryDir removes that directory.
void tst_PxScenarioDispatch::cleanup()
{
    delete m_manager;
    delete m_dir;
}

// Reuses the event element if the source already has one, so several calls for one event build a
// single list whose actions run in call order. The target identifier matters for the Other cast;
// the remaining casts are used with it empty.
void tst_PxScenarioDispatch::addAction(PxArchElement *source, const QString &event, const QString &action,
                                       Cast cast, const QString &targetId)
{
    PxScenarioEventElement *e = source->scenarioEngine.findEvent(event);
    if (!e) {
        e = new PxScenarioEventElement(event);
        source->addScenarioEvent(e);
    }
    e->addAction(new PxScenarioActionElement(targetId, "", cast, action));
}

// Searches D before E and includes the documents themselves, so "D" is a valid name. Callers use
// the result without a null check, so a test must ask only for names that init creates.
PxArchElement *tst_PxScenarioDispatch::byName(const QString &name) const
{
    for (PxDocument *doc : {m_doc, m_other})
        for (PxArchElement *e : doc->buildArchList(PxFlags::AllElements))
            if (e->objectName() == name)
                return e;
    return nullptr;
}

// Joins the names in tree order, so the expected strings depend on order too: "A,B", not "B,A".
// The result is empty when nothing is passed.
static QString passedNames(PxDocument *doc)
{
    QStringList names;
    for (PxArchElement *e : doc->buildArchList(PxFlags::OnlyPassed))
        names << e->objectName();
    return names.join(',');
}

// The comparison is exact, order included. onVisit is an event, yet setVisit is missing from the
// actions, which is why other tests expect it to be refused.
void tst_PxScenarioDispatch::eventAndActionLists()
{
    QCOMPARE(m_doc->getEventsList(), QStringList({"onLock", "onPass", "onUnLock", "onUnPass", "onVisit"}));
    QCOMPARE(byName("A")->getActionsList(), QStringList({"setLock", "setPass", "setUnLock", "setUnPass"}));
}

// The cast travels as an int so that a row can carry 9, a value the dispatcher must ignore. In the
// order D, A, A1, A2, B the element after A is its child A1, and the one before B is A2, the last
// child of A.
void tst_PxScenarioDispatch::castTypes_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<int>("cast");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("passed");
    QTest::newRow("self") << "A" << int(PxScenarioActionElement::Self) << "" << "A";
    QTest::newRow("all childs, not grandchildren") << "D" << int(PxScenarioActionElement::AllChilds) << ""
                                                   << "A,B";
    QTest::newRow("next crosses into child pages") << "A" << int(PxScenarioActionElement::Next) << "" << "A1";
    QTest::newRow("prev leaves child pages") << "B" << int(PxScenarioActionElement::Prev) << "" << "A2";
    QTest::newRow("other by identifier") << "A2" << int(PxScenarioActionElement::Other) << "A1" << "A1";
    QTest::newRow("other names the document") << "B" << int(PxScenarioActionElement::Other) << "D" << "D";
    QTest::newRow("unknown cast type") << "A" << 9 << "" << "";
}

// Raises onVisit rather than onPass, so the source is not marked passed by the trigger itself and
// the list shows only what the action did.
void tst_PxScenarioDispatch::castTypes()
{
    QFETCH(QString, source);
    QFETCH(int, cast);
    QFETCH(QString, target);
    QFETCH(QString, passed);
    PxArchElement *element = byName(source);
    element->setCurrent();
    const QString id = target.isEmpty() ? QString() : byName(target)->uniqueId();
    addAction(element, "onVisit", "setPass", Cast(cast), id);
    element->setVisit(true);
    QCOMPARE(passedNames(m_doc), passed);
}

// B is last in the order and D is first, so neither cast has a target. Wrapping around would show
// up as "D" or "B" in the list.
void tst_PxScenarioDispatch::nextOfLastAndPrevOfDocumentDoNothing()
{
    m_doc->setCurrent();
    addAction(byName("B"), "onLock", "setPass", PxScenarioActionElement::Next);
    addAction(m_doc, "onLock", "setPass", PxScenarioActionElement::Prev);
    byName("B")->setLock();
    m_doc->setLock();
    QCOMPARE(passedNames(m_doc), QString());
}

// The current element is in D while E1 is in E, so the search from D must miss it.
void tst_PxScenarioDispatch::otherInAnotherDocumentFindsNothing()
{
    byName("A")->setCurrent();
    addAction(byName("A"), "onPass", "setLock", PxScenarioActionElement::Other, byName("E1")->uniqueId());
    byName("A")->setPass();
    QVERIFY(!byName("E1")->isLocked());
    // Without a current element nothing is found either.
    m_manager->setCurrentElement(nullptr);
    // B shares a document with A, so the missing current element is the only reason for the miss.
    // A different event is used here to leave the earlier onPass action out of it.
    addAction(byName("A"), "onLock", "setLock", PxScenarioActionElement::Other, byName("B")->uniqueId());
    byName("A")->setLock();
    QVERIFY(!byName("B")->isLocked());
}

// Each action that sets a flag runs the target's own event before the next action.
void tst_PxScenarioDispatch::chainsRunDepthFirst()
{
    m_doc->setCurrent();
    PxArchElement *a = byName("A");
    PxArchElement *b = byName("B");
    addAction(a, "onPass", "setPass", PxScenarioActionElement::Other, b->uniqueId());
    addAction(a, "onPass", "setLock", PxScenarioActionElement::Self);
    addAction(b, "onPass", "setPass", PxScenarioActionElement::Other, byName("A1")->uniqueId());
    QStringList order;
    for (PxArchElement *e : m_doc->buildArchList(PxFlags::AllElements)) {
        // The flags are read at the moment of the signal, so each entry records the state as it
        // was then: "ALP" means A was both locked and passed.
        connect(e, &PxArchElement::itemAction, this, [&order](PxArchElement *item, ActionTypes) {
            order << item->objectName() + (item->isLocked() ? "L" : "") + (item->isPassed() ? "P" : "");
        });
    }
    a->setPass();
    // A is passed, its first action passes B, and B's own action passes A1 before A's second
    // action locks A. Running level by level would give "AP,BP,ALP,A1P" instead.
    QCOMPARE(order.join(','), QString("AP,BP,A1P,ALP"));
}

// B's action sets A again while A's onPass is still running. The flag is set and signalled a
// second time, but the event is not entered again, so the chain ends and A's remaining action
// locks A1.
void tst_PxScenarioDispatch::cycleStops()
{
    m_doc->setCurrent();
    PxArchElement *a = byName("A");
    PxArchElement *b = byName("B");
    addAction(a, "onPass", "setPass", PxScenarioActionElement::Other, b->uniqueId());
    addAction(b, "onPass", "setPass", PxScenarioActionElement::Other, a->uniqueId());
    addAction(a, "onPass", "setLock", PxScenarioActionElement::Next); // runs after the cycle ended
    QSignalSpy spyA(a, &PxArchElement::itemAction);
    a->setPass();
    QVERIFY(a->isPassed());
    QVERIFY(b->isPassed());
    QVERIFY(byName("A1")->isLocked());
    QCOMPARE(spyA.count(), 2); // set by the user, then once more by B's scenario
    // Once the chain is over, the same event runs again normally.
    byName("A1")->setUnLock(false);
    // A is already passed here, yet the event runs again. This shows that the block on re-entry is
    // lifted when the chain finishes.
    a->setPass();
    QVERIFY(byName("A1")->isLocked());
}

// deleteLater, setVisit and rectChanged do exist on the element, so refusing them cannot rest on a
// failed lookup; noSuchMethod covers that case.
void tst_PxScenarioDispatch::untaggedActionNamesAreRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("deleteLater") << "deleteLater";
    QTest::newRow("setVisit") << "setVisit";
    QTest::newRow("event slot") << "onPass";
    QTest::newRow("signal") << "rectChanged";
    QTest::newRow("unknown") << "noSuchMethod";
}

void tst_PxScenarioDispatch::untaggedActionNamesAreRefused()
{
    QFETCH(QString, name);
    m_doc->setCurrent();
    PxArchElement *a = byName("A");
    PxArchElement *b = byName("B");
    QPointer<PxArchElement> guard(b);
    QSignalSpy rect(b, &PxArchElement::rectChanged);
    addAction(a, "onVisit", name, PxScenarioActionElement::Other, b->uniqueId());
    addAction(a, "onVisit", "setLock", PxScenarioActionElement::Other, b->uniqueId()); // still runs
    a->setVisit(true);
    // deleteLater only posts an event, so without this flush the guard would still be set even if
    // the call had gone through.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(guard);
    QVERIFY(!b->isVisited());
    QCOMPARE(rect.count(), 0);
    QVERIFY(b->isLocked());
}

void tst_PxScenarioDispatch::eventWithoutScenarioWritesNothing()
{
    // Static because a message handler is a plain function pointer, and the lambda may use this
    // list only if it needs no capture. It therefore has to be cleared by hand.
    static QStringList messages;
    messages.clear();
    PxArchElement *a = byName("A");
    a->addScenarioEvent(nullptr);
    a->addScenarioEvent(new PxScenarioEventElement("onPass")); // an event without actions
    QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext &, const QString &text) { messages << text; });
    a->setPass();
    a->setLock();
    // Restored before the comparison, since a failing QCOMPARE returns at once and would leave the
    // handler installed.
    qInstallMessageHandler(previous);
    QCOMPARE(messages, QStringList());
}

void tst_PxScenarioDispatch::scenarioInDocument()
{
    QVERIFY(!m_manager->isScenarioInDocument(nullptr));
    QVERIFY(!m_manager->isScenarioInDocument(m_doc));
    // An event without actions on a nested page is enough for the document to count as having a
    // scenario.
    byName("A2")->addScenarioEvent(new PxScenarioEventElement("onVisit"));
    QVERIFY(m_manager->isScenarioInDocument(m_doc));
    QVERIFY(!m_manager->isScenarioInDocument(m_other));
}

void tst_PxScenarioDispatch::onScenarioActionRunsTaggedMethodsOnly()
{
    PxArchElement *b = byName("B");
    QPointer<PxArchElement> guard(b);
    // The argument is not the lock state: with false the element still becomes locked.
    m_manager->onScenarioAction(b, "setLock", {QVariant(false)});
    QVERIFY(b->isLocked());
    m_manager->onScenarioAction(b, "setUnLock", {});
    QVERIFY(!b->isLocked());
    // Five arguments are too many for the method, so the call is dropped and B stays unlocked.
    m_manager->onScenarioAction(b, "setLock", {1, 2, 3, 4, 5});
    QVERIFY(!b->isLocked());
    m_manager->onScenarioAction(b, "deleteLater", {});
    m_manager->onScenarioAction(b, "setVisit", {QVariant(false)});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(guard);
    QVERIFY(!b->isVisited());
}

QTEST_MAIN(tst_PxScenarioDispatch)
#include "tst_pxscenariodispatch.moc"
