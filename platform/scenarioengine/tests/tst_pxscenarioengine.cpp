/*
 * Tests the event and action lists of a scenario and the XML they are saved as. The list tests
 * fill an engine or a lone event on the stack with heap-allocated items, then check the order and
 * who must delete what. The save tests go from objects to a QDomDocument, and the last one
 * continues through text and back to objects. Items still in a list when a test ends are destroyed
 * with their owner, so only actions taken out are deleted by hand.
 */
#include <QDomDocument>
#include <QtTest>

#include "pxscenarioactionelement.h"
#include "pxscenarioengine.h"
#include "pxscenarioeventelement.h"

class tst_PxScenarioEngine : public QObject
{
    Q_OBJECT
private slots:
    void findEventReturnsFirstOfName();
    void removeActionLeavesActionToCaller();
    void takeActionHandsThatPositionToCaller();
    void moveActionReordersInPlace();
    void moveActionRefusesOutOfRange();
    void castTypeFromText_data();
    void castTypeFromText();
    void saveWritesScenarioElement();
    void saveOfEmptyEngineWritesEmptyScenario();
    void saveRoundTripsThroughText();
};

// The second constructor argument stays empty, as the list tests do not look at it. The caller
// owns the result until addAction takes it over.
static PxScenarioActionElement *action(const QString &name, PxScenarioActionElement::CastType cast,
                                       const QString &id = QString())
{
    return new PxScenarioActionElement(id, QString(), cast, name);
}

void tst_PxScenarioEngine::findEventReturnsFirstOfName()
{
    PxScenarioEngine engine(nullptr);
    // Two separate objects share a name: addEvent refuses only a repeated pointer, so both are
    // kept and findEvent stops at the earlier one.
    auto *first = new PxScenarioEventElement("onPass");
    auto *second = new PxScenarioEventElement("onPass");
    engine.addEvent(first);
    engine.addEvent(second);
    // Dropped without an entry, which is why the size below is 2 and not 3.
    engine.addEvent(nullptr);
    QCOMPARE(engine.events().size(), 2);
    QCOMPARE(engine.findEvent("onPass"), first);
    QCOMPARE(engine.findEvent("onLock"), nullptr);
}

void tst_PxScenarioEngine::removeActionLeavesActionToCaller()
{
    PxScenarioEventElement event("onVisit");
    auto *a = action("setPass", PxScenarioActionElement::Next);
    auto *b = action("setLock", PxScenarioActionElement::Self);
    event.addAction(a);
    event.addAction(b);
    QVERIFY(event.removeAction(a));
    // Nothing is left to remove the second time, so the call reports false.
    QVERIFY(!event.removeAction(a));
    QCOMPARE(event.actions(), QList<PxScenarioActionElement *>() << b);
    QCOMPARE(a->actionName(), QString("setPass")); // still alive: the caller owns it now
    delete a;
}

void tst_PxScenarioEngine::takeActionHandsThatPositionToCaller()
{
    PxScenarioEventElement event("onVisit");
    auto *first = action("setPass", PxScenarioActionElement::Self);
    auto *second = action("setPass", PxScenarioActionElement::Next);
    event.addAction(first);
    event.addAction(second);
    // With two actions the valid positions are 0 and 1, so 2 is the first one past the end.
    QCOMPARE(event.takeAction(2), nullptr);
    QCOMPARE(event.takeAction(-1), nullptr);
    PxScenarioActionElement *taken = event.takeAction(1);
    QCOMPARE(taken, second); // the second of two equal names, not the first
    QCOMPARE(event.actions(), QList<PxScenarioActionElement *>() << first);
    delete taken;
}

void tst_PxScenarioEngine::moveActionReordersInPlace()
{
    PxScenarioEventElement event("onVisit");
    auto *a = action("setPass", PxScenarioActionElement::Self);
    auto *b = action("setLock", PxScenarioActionElement::Self);
    auto *c = action("setUnLock", PxScenarioActionElement::Self);
    event.addAction(a);
    event.addAction(b);
    event.addAction(c);
    // The action at 2 goes to 1 and b slides back by one: a, b, c becomes a, c, b.
    QVERIFY(event.moveAction(2, 1));
    QCOMPARE(event.actions(), QList<PxScenarioActionElement *>() << a << c << b);
    // Starts from a, c, b. Taking a from 0 and placing it at 1 gives c, a, b, so the target is the
    // position the action has afterwards.
    QVERIFY(event.moveAction(0, 1));
    QCOMPARE(event.actions(), QList<PxScenarioActionElement *>() << c << a << b);
}

void tst_PxScenarioEngine::moveActionRefusesOutOfRange()
{
    PxScenarioEventElement event("onVisit");
    event.addAction(action("setPass", PxScenarioActionElement::Self));
    // With one action, position 1 is just past the end; moveAction refuses it instead of treating
    // it as an append.
    QVERIFY(!event.moveAction(0, 1));
    QVERIFY(!event.moveAction(-1, 0));
    QCOMPARE(event.actionsCount(), 1);
}

void tst_PxScenarioEngine::castTypeFromText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("cast");
    QTest::newRow("zero") << "0" << 0;
    QTest::newRow("all childs") << "1" << 1;
    QTest::newRow("next") << "2" << 2;
    QTest::newRow("prev") << "3" << 3;
    QTest::newRow("other") << "4" << 4;
    // Numbers outside 0 to 4 fall back to 0 and are not clamped to the nearest end: 7 gives 0, not
    // 4.
    QTest::newRow("above range") << "7" << 0;
    QTest::newRow("negative") << "-2" << 0;
    QTest::newRow("not a number") << "x" << 0;
    // Too large even for a 64-bit integer; the expected result is 0, the same as for text that is
    // no number.
    QTest::newRow("huge") << "99999999999999999999" << 0;
}

void tst_PxScenarioEngine::castTypeFromText()
{
    QFETCH(QString, text);
    QFETCH(int, cast);
    // Compared as int because the data column holds plain ints, not the enum.
    QCOMPARE(int(PxScenarioActionElement::castTypeFromText(text)), cast);
}

void tst_PxScenarioEngine::saveWritesScenarioElement()
{
    PxScenarioEngine engine(nullptr);
    auto *visit = new PxScenarioEventElement("onVisit");
    // Each of the two actions fills a different id, so ids written to the wrong attribute would
    // show up below.
    visit->addAction(new PxScenarioActionElement("abc", "", PxScenarioActionElement::Other, "setLock"));
    visit->addAction(new PxScenarioActionElement("", "p1", PxScenarioActionElement::Next, "setPass"));
    engine.addEvent(visit);
    engine.addEvent(new PxScenarioEventElement("onPass"));

    QDomDocument doc;
    QDomElement page = doc.createElement("Page");
    doc.appendChild(page);
    engine.save(doc, page);

    QCOMPARE(page.childNodes().size(), 1);
    const QDomElement scenario = page.firstChildElement();
    QCOMPARE(scenario.tagName(), QString("scenario"));
    QCOMPARE(scenario.attributes().size(), 0);
    const QDomNodeList events = scenario.elementsByTagName("event");
    QCOMPARE(events.size(), 2);
    const QDomElement first = events.at(0).toElement();
    QCOMPARE(first.attribute("name"), QString("onVisit"));
    const QDomNodeList actions = first.elementsByTagName("action");
    QCOMPARE(actions.size(), 2);
    const QDomElement a0 = actions.at(0).toElement();
    QCOMPARE(a0.attribute("name"), QString("setLock"));
    QCOMPARE(a0.attribute("castType"), QString("4"));
    QCOMPARE(a0.attribute("archElementId"), QString("abc"));
    // attribute() also returns an empty string for a missing attribute, so this check is what
    // proves that the empty id was written.
    QVERIFY(a0.hasAttribute("pageElementId"));
    QCOMPARE(a0.attribute("pageElementId"), QString());
    const QDomElement a1 = actions.at(1).toElement();
    QCOMPARE(a1.attribute("name"), QString("setPass"));
    QCOMPARE(a1.attribute("castType"), QString("2"));
    QCOMPARE(a1.attribute("pageElementId"), QString("p1"));
    QCOMPARE(events.at(1).toElement().attribute("name"), QString("onPass"));
    // An event without actions is still saved, as an element with no children.
    QVERIFY(events.at(1).firstChild().isNull());
}

void tst_PxScenarioEngine::saveOfEmptyEngineWritesEmptyScenario()
{
    PxScenarioEngine engine(nullptr);
    QDomDocument doc;
    // Never attached to doc: save only needs an element to append to.
    QDomElement parent = doc.createElement("TestObject");
    engine.save(doc, parent);
    QCOMPARE(parent.firstChildElement().tagName(), QString("scenario"));
    QVERIFY(parent.firstChildElement().firstChild().isNull());
}

// Written text parsed again gives back the same events, actions and order.
void tst_PxScenarioEngine::saveRoundTripsThroughText()
{
    PxScenarioEngine engine(nullptr);
    auto *lock = new PxScenarioEventElement("onLock");
    // The id holds a quote, angle brackets and an ampersand, which XML has to escape in an
    // attribute; it must come back unchanged.
    lock->addAction(new PxScenarioActionElement("id\"<&>", "", PxScenarioActionElement::AllChilds, "setUnPass"));
    engine.addEvent(lock);
    QDomDocument doc("PlurexProject");
    QDomElement root = doc.createElement("Page");
    doc.appendChild(root);
    engine.save(doc, root);

    QDomDocument again;
    QVERIFY(again.setContent(doc.toString(1)));
    PxScenarioEngine rebuilt(nullptr);
    // Siblings are visited in document order, so adding them one by one restores the saved order.
    for (QDomElement e = again.documentElement().firstChildElement("scenario").firstChildElement("event");
         !e.isNull(); e = e.nextSiblingElement("event")) {
        auto *event = new PxScenarioEventElement(e.attribute("name"));
        for (QDomElement a = e.firstChildElement("action"); !a.isNull(); a = a.nextSiblingElement("action"))
            event->addAction(new PxScenarioActionElement(
                a.attribute("archElementId"), a.attribute("pageElementId"),
                PxScenarioActionElement::castTypeFromText(a.attribute("castType")), a.attribute("name")));
        rebuilt.addEvent(event);
    }
    PxScenarioEventElement *event = rebuilt.findEvent("onLock");
    // Ends the test here if the event is missing, before the pointer is used.
    QVERIFY(event);
    QCOMPARE(event->actionsCount(), 1);
    QCOMPARE(event->actions().first()->archElementId(), QString("id\"<&>"));
    QCOMPARE(event->actions().first()->castType(), PxScenarioActionElement::AllChilds);
    QCOMPARE(event->actions().first()->actionName(), QString("setUnPass"));
}

QTEST_GUILESS_MAIN(tst_PxScenarioEngine)
#include "tst_pxscenarioengine.moc"
