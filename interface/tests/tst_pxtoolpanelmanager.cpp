/*
 * Feeds small XML files to PxToolPanelManager and checks the panels, buttons and icons it makes of
 * them. The manager looks for its skins under the current directory, so init builds a temporary
 * folder with a skins tree and moves into it, and cleanup moves back. Most tests get their panel
 * from build and then look at its child items, whose order is fixed: the head first, the buttons
 * in file order, the lock button last. The tests of shipped files switch to the resources folder
 * instead and read the real panels and icon pack.
 */
#include <QDir>
#include <QDomDocument>
#include <QElapsedTimer>
#include <QFile>
#include <QGraphicsScene>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QPropertyAnimation>
#include <QRegularExpression>
#include <QLoggingCategory>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "pxhostilepictures.h"
#include "pxpeakmemory.h"
#include "pxtestlanguages.h"
#include "pxpicturereader.h"
#include "pxisolatedrun.h"
#include "pxlargetestfiles.h"
#include "pxtoolpanelhorizontal.h"
#include "pxtoolpanelmanager.h"
#include "pxtoolpanelvertical.h"

namespace {

// Global because a Qt message handler is a plain function and cannot carry an object. Each test
// that installs the handler clears the list first.
QStringList g_warnings;

// While installed it takes the place of the usual handler, so messages of other levels are
// dropped.
void collectWarnings(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtWarningMsg)
        g_warnings.append(message);
}

// "x,y" of every child of an item, in child order.
QStringList childPositions(const QGraphicsItem *item)
{
    QStringList result;
    for (const QGraphicsItem *child : item->childItems())
        result << QStringLiteral("%1,%2").arg(child->x()).arg(child->y());
    return result;
}

// Gives null when the child is no PxToolPanel. The index must be within the child list, as at()
// does not check it in a way a test could catch.
PxToolPanel *panelAt(const QGraphicsItem *item, int index)
{
    return qobject_cast<PxToolPanel *>(item->childItems().at(index)->toGraphicsObject());
}

} // namespace

class tst_PxToolPanelManager : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void mainPanelAttributes_data();
    void mainPanelAttributes();
    void buttonsAndGroups_data();
    void buttonsAndGroups();
    void groupChildren();
    void commandIdsKeepLowByte();
    void brokenFiles_data();
    void brokenFiles();
    void missingSkinsFolderWarns();
    void hugeSkinPictureIsBounded_data();
    void hugeSkinPictureIsBounded();
    void brokenIconPackWarns();
    void findIconPath_data();
    void findIconPath();
    void missingIconWarnsOncePerId();
    void buttonsRelayCommandIds();
    void hideAndExpand();
    void deletingPanels();
    void shippedPanelFilesHaveIcons();
    void shippedExitButtonsSayTheyQuit_data();
    void shippedExitButtonsSayTheyQuit();
    void deepFilesRefused_data();
    void deepFilesRefused();

private:
    PxToolPanelHorizontal *build(const QByteArray &mainPanel);
    void writeFile(const QString &name, const QByteArray &content);

    QTemporaryDir *m_dir = nullptr;
    // The directory the test program was started in, kept because the current directory belongs to
    // the whole process.
    QString m_oldCwd;
};

void tst_PxToolPanelManager::init()
{
    m_oldCwd = QDir::currentPath();
    m_dir = new QTemporaryDir();
    QVERIFY(m_dir->isValid());
    QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("skins/icons")));
    QPixmap icon(32, 32);
    icon.fill(Qt::red);
    QVERIFY(icon.save(m_dir->filePath(QStringLiteral("skins/icons/red.png"))));
    // Each entry serves a case: 05 beside 5 for the leading zero, 7 twice for the order, 8 under
    // another element name, one without an id, 300 for an id beyond a byte, and 9 without a path.
    // Other tests rely on 5 having a picture that loads.
    writeFile(QStringLiteral("skins/icons_pack.xml"),
              "<pack><icon id=\"5\" path=\"./skins/icons/red.png\"/><icon id=\"05\" path=\"zero-five\"/>"
              "<icon id=\"7\" path=\"first-seven\"/><icon id=\"7\" path=\"second-seven\"/>"
              "<other id=\"8\" path=\"not-an-icon\"/><icon path=\"no-id\"/>"
              "<icon id=\"300\" path=\"./skins/icons/red.png\"/><icon id=\"9\"/></pack>");
    // From here on relative names such as ./skins/icons_pack.xml and the panel files lead into the
    // temporary folder.
    QVERIFY(QDir::setCurrent(m_dir->path()));
}

void tst_PxToolPanelManager::cleanup()
{
    // The process leaves the folder before it is deleted, since some systems refuse to remove a
    // current directory.
    QDir::setCurrent(m_oldCwd);
    delete m_dir;
    m_dir = nullptr;
}

// Replaces a file of the same name, which is how tests swap the icon pack written by init. A
// failed check returns from this helper only; the calling test goes on, but is marked as failed.
void tst_PxToolPanelManager::writeFile(const QString &name, const QByteArray &content)
{
    QFile file(m_dir->filePath(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), qint64(content.size()));
}

// Wraps the given element in a document, loads it with a new manager and returns the one panel
// made. It returns null unless exactly one panelCreated signal came and one panel is listed.
// QVERIFY cannot be used here because the method returns a value, so callers check the result.
PxToolPanelHorizontal *tst_PxToolPanelManager::build(const QByteArray &mainPanel)
{
    static int counter = 0;
    const QString name = QStringLiteral("panel%1.xml").arg(++counter);
    QFile file(m_dir->filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write("<doc>" + mainPanel + "</doc>") < 0)
        return nullptr;
    file.close();
    // The test object owns the manager, so it and its panels stay alive after build returns and
    // until the program ends.
    auto *manager = new PxToolPanelManager(this);
    QSignalSpy spy(manager, &PxToolPanelManager::panelCreated);
    manager->addMainToolPanel(name);
    if (spy.count() != 1 || manager->panels.size() != 1)
        return nullptr;
    return manager->panels.first();
}

void tst_PxToolPanelManager::mainPanelAttributes_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<int>("purpose");
    QTest::addColumn<int>("posType");
    QTest::addColumn<int>("direction");
    QTest::addColumn<int>("borderPercent");
    QTest::addColumn<bool>("pinned");
    QTest::addColumn<QString>("tooltip");
    QTest::addColumn<QString>("lockTip");

    // Left-out attributes have defaults of their own, which are not all 0: purpose 1, position
    // type 2 and a border percent of 1.
    QTest::newRow("defaults of left-out attributes")
        << QByteArray("<MainPanel/>") << 1 << 2 << 0 << 1 << false << QString() << "Unlock";
    // The button is there to give the panel a length; a pinned panel without one has nothing to
    // open.
    QTest::newRow("all given")
        << QByteArray("<MainPanel purpose=\"9\" postype=\"2\" borderpos=\"40\" direction=\"1\" gvozdik=\"1\" "
                      "tooltip=\"Insert\" id=\"5\"><SubPanel id=\"5\"/></MainPanel>")
        << 9 << 2 << 1 << 40 << true << "Insert" << "Lock";
    // The 40 is dropped, as the border percent goes with position type 2.
    QTest::newRow("postype 1 keeps no border percent")
        << QByteArray("<MainPanel postype=\"1\" borderpos=\"40\"/>") << 1 << 1 << 0 << 0 << false
        << QString() << "Unlock";
    // A value out of range does not fall back to the default for a left-out attribute: purpose
    // ends as NoPurpose and not 1, position type as 0 and not 2.
    QTest::newRow("out of range values stay unset")
        << QByteArray("<MainPanel purpose=\"16\" postype=\"3\" direction=\"4\" gvozdik=\"2\"/>")
        << int(PxToolPanel::NoPurpose) << 0 << 1 << 0 << false << QString() << "Unlock";
    // Unreadable text counts as a given 0, so purpose is 0 here and not the default 1.
    QTest::newRow("text that is no number reads as 0")
        << QByteArray("<MainPanel purpose=\"abc\" direction=\"x\"/>") << 0 << 2 << 0 << 1 << false
        << QString() << "Unlock";
    // Elements of another name are passed over and the first MainPanel wins, so purpose is 4,
    // neither 3 nor 5.
    QTest::newRow("second MainPanel ignored")
        << QByteArray("<Other purpose=\"3\"/><MainPanel purpose=\"4\"/><MainPanel purpose=\"5\"/>") << 4 << 2 << 0 << 1
        << false << QString() << "Unlock";
}

void tst_PxToolPanelManager::mainPanelAttributes()
{
    QFETCH(QByteArray, xml);
    PxToolPanelHorizontal *root = build(xml);
    QVERIFY(root);
    QTEST(root->purpose, "purpose");
    QTEST(root->posType, "posType");
    QTEST(root->direction, "direction");
    QTEST(int(root->borderPercent), "borderPercent");
    QCOMPARE(int(root->borderOffset), 0);
    QTEST(root->pinned, "pinned");
    QTEST(root->toolTip(), "tooltip");
    QTEST(root->childItems().last()->toolTip(), "lockTip");
    // The closed panel is as wide as its head and lock button together, 80 + 20 = 100.
    QCOMPARE(root->rect(), QRectF(0, 0, 100, 50));
    QVERIFY(root->graphicsEffect());
    // A pinned panel starts opening at once.
    QCOMPARE(root->animation->state() == QAbstractAnimation::Running, root->pinned && root->calculateLength() > 0);
}

void tst_PxToolPanelManager::buttonsAndGroups_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QStringList>("positions");
    QTest::addColumn<QList<int>>("kinds");

    // Even without buttons a panel has two children, the head (kind 1) and the lock button (kind
    // 2).
    QTest::newRow("no buttons") << QByteArray("<MainPanel/>") << QStringList{"0,0", "80,0"} << QList<int>{1, 2};
    // Buttons start after the head at 80 and are 60 apart: 80, 140, 200. A group takes one place
    // like a command button. The lock button stands at 80 too, because the panel is closed.
    QTest::newRow("button, group, button")
        << QByteArray("<MainPanel><SubPanel id=\"4\"/><SubPanel id=\"\"><SubPanel id=\"5\" active=\"0\"/></SubPanel>"
                      "<SubPanel id=\"6\"/></MainPanel>")
        << QStringList{"0,0", "80,0", "140,0", "200,0", "80,0"} << QList<int>{1, 0, 0, 0, 2};
    // The skipped elements leave no gap: the second button follows at 140.
    QTest::newRow("other elements skipped but counted out")
        << QByteArray("<MainPanel><Note/><SubPanel id=\"4\"/><Note/><SubPanel id=\"6\"/></MainPanel>")
        << QStringList{"0,0", "80,0", "140,0", "80,0"} << QList<int>{1, 0, 0, 2};
}

void tst_PxToolPanelManager::buttonsAndGroups()
{
    QFETCH(QByteArray, xml);
    QFETCH(QList<int>, kinds);
    PxToolPanelHorizontal *root = build(xml);
    QVERIFY(root);
    QTEST(childPositions(root), "positions");
    QCOMPARE(root->childItems().size(), kinds.size());
    for (int i = 0; i < kinds.size(); ++i) {
        auto *button = qobject_cast<PxToolPanelVertical *>(panelAt(root, i));
        QVERIFY(button);
        QCOMPARE(button->buttonKind, kinds.at(i));
        // Only the head and the lock button show while the panel is closed.
        QCOMPARE(button->isVisible() || !root->scene(), true);
        // isVisibleTo looks only at the items between the button and root, so it works although
        // root is in no scene.
        QCOMPARE(button->isVisibleTo(root), kinds.at(i) != 0);
    }
    QCOMPARE(panelAt(root, 0)->rect(), QRectF(0, 0, 80, 50));
    QCOMPARE(root->childItems().last()->boundingRect(), QRectF(0, 0, 20, 50));
}

void tst_PxToolPanelManager::groupChildren()
{
    // In a group, the entry with active="0" is its face: the picture shown while the group is
    // closed. The others are commands that stay hidden until it opens.
    PxToolPanelHorizontal *root = build(
        "<MainPanel><SubPanel id=\"\" tooltip=\"ignored\">"
        "<SubPanel id=\"5\" active=\"0\" tooltip=\"Face\"/><SubPanel id=\"7\" tooltip=\"One\"/><SubPanel/></SubPanel>"
        "<SubPanel id=\"\"><SubPanel id=\"9\"/></SubPanel></MainPanel>");
    QVERIFY(root);
    auto *group = qobject_cast<PxToolPanelVertical *>(panelAt(root, 1));
    QVERIFY(group);
    // A group has direction 3, and its own tooltip attribute is not taken over; the face carries
    // the tip instead.
    QCOMPARE(group->direction, 3);
    QCOMPARE(group->toolTip(), QString());
    // Children are stacked 50 apart with the face on top.
    QCOMPARE(childPositions(group), (QStringList{"0,0", "0,50", "0,100"}));
    PxToolPanel *face = panelAt(group, 0);
    QVERIFY(qobject_cast<PxToolPanelHorizontal *>(face));
    QCOMPARE(face->toolTip(), QStringLiteral("Face"));
    QVERIFY(face->isVisibleTo(group));
    // The face only shows a picture, so it gets no command, even though its id of 5 was used to
    // find the icon.
    QCOMPARE(face->buttonId, PxToolPanel::NoCommand);
    QVERIFY(!face->actPixmap.isNull()); // id 5 has an icon
    PxToolPanel *entry = panelAt(group, 1);
    QCOMPARE(int(entry->buttonId), 7);
    QVERIFY(!entry->isVisibleTo(group));
    // An entry without any attributes becomes command 0 with an empty tip.
    PxToolPanel *defaults = panelAt(group, 2);
    QCOMPARE(int(defaults->buttonId), 0);
    QCOMPARE(defaults->toolTip(), QString());
    // Only the two entries below the face count, 2 * 50 = 100.
    QCOMPARE(group->calculateLength(), 100);

    // A group written without a face starts with a hidden command entry.
    auto *faceless = qobject_cast<PxToolPanelVertical *>(panelAt(root, 2));
    QCOMPARE(childPositions(faceless), QStringList{"0,0"});
    QCOMPARE(int(panelAt(faceless, 0)->buttonId), 9);
    QVERIFY(!panelAt(faceless, 0)->isVisibleTo(faceless));
}

void tst_PxToolPanelManager::commandIdsKeepLowByte()
{
    PxToolPanelHorizontal *root = build("<MainPanel><SubPanel id=\"300\" tooltip=\"Big\"/>"
                                        "<SubPanel id=\"abc\"/></MainPanel>");
    QVERIFY(root);
    // The id is stored in one byte, so 300 becomes 300 - 256 = 44.
    QCOMPARE(int(panelAt(root, 1)->buttonId), 44);
    QVERIFY(!panelAt(root, 1)->actPixmap.isNull()); // looked up under 300
    QCOMPARE(panelAt(root, 1)->toolTip(), QStringLiteral("Big"));
    // Text that is no number gives command 0. Unlike an entry inside a group, this button without
    // a tooltip shows a text in its place.
    QCOMPARE(int(panelAt(root, 2)->buttonId), 0);
    QCOMPARE(panelAt(root, 2)->toolTip(), QStringLiteral("error"));
}

void tst_PxToolPanelManager::brokenFiles_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("debugLine");
    QTest::addColumn<QString>("reason"); // of the warning naming the file
    const QString broken = QStringLiteral("is broken: .+ at line 1 column");
    QTest::newRow("not well-formed") << QByteArray("<doc><MainPanel></doc>") << true << broken;
    QTest::newRow("cut short") << QByteArray("<doc><MainPanel purpose=\"1\"><SubPanel id=\"4") << true << broken;
    // The length is passed because the data starts with a zero byte; without it the array would
    // end there and be empty.
    QTest::newRow("garbage") << QByteArray("\0\x01\xff\xfe garbage", 12) << true << broken;
    // This file and the next are well-formed, so they get another warning and no debug line.
    // MainPanel counts only directly below the document element.
    QTest::newRow("no MainPanel") << QByteArray("<doc><SubPanel id=\"1\"/></doc>") << false
                                  << "holds no MainPanel element";
    QTest::newRow("MainPanel deeper down") << QByteArray("<doc><x><MainPanel/></x></doc>") << false
                                           << "holds no MainPanel element";
}

void tst_PxToolPanelManager::brokenFiles()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, debugLine);
    QFETCH(QString, reason);
    writeFile(QStringLiteral("broken.xml"), content);
    PxToolPanelManager manager;
    QSignalSpy spy(&manager, &PxToolPanelManager::panelCreated);
    // The debug line is written only with the category's debug level switched on.
    QLoggingCategory::setFilterRules(QStringLiteral("px.interface.debug=true"));
    // Resets the filter rules however the test ends, as a failed check returns early and the rules
    // hold for the whole program.
    const auto quiet = qScopeGuard([] { QLoggingCategory::setFilterRules(QString()); });
    if (debugLine)
        QTest::ignoreMessage(QtDebugMsg, "Navernoe chtoto sluchilos'");
    // An announced message that never comes fails the test, so each of these lines is a check too.
    // They must stand before the call that writes the message.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Panel file broken.xml ") + reason));
    manager.addMainToolPanel(QStringLiteral("broken.xml"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Panel file missing.xml cannot be read: ")));
    manager.addMainToolPanel(QStringLiteral("missing.xml"));
    // After a broken and a missing file the manager has sent no signal and holds no half-made
    // panel.
    QCOMPARE(spy.count(), 0);
    QVERIFY(manager.panels.isEmpty());
}

void tst_PxToolPanelManager::missingSkinsFolderWarns()
{
    // The folder is checked while present first, so the later false is known to come from its
    // removal.
    QVERIFY(PxToolPanelManager::skinsFolderPresent());
    QVERIFY(QDir(m_dir->filePath(QStringLiteral("skins"))).removeRecursively());
    const QString warning = QStringLiteral("^Skins folder /.*/skins is missing");
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(warning));
    QVERIFY(!PxToolPanelManager::skinsFolderPresent());
    // A manager made without the folder says so too, and finds no icon.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(warning));
    PxToolPanelManager manager;
    // This is the text findIconPath returns when no entry fits; callers get it in place of a path.
    QCOMPARE(manager.findIconPath(5), QStringLiteral("Poteryashka"));
}

void tst_PxToolPanelManager::hugeSkinPictureIsBounded_data()
{
    QTest::addColumn<int>("side");
    QTest::addColumn<bool>("trueColour");
    QTest::addColumn<bool>("shown");
    // 400 million pixels in a few KB: beyond what is worth decoding for a skin.
    QTest::newRow("20000 square, true colour") << 20000 << true << false;
    QTest::newRow("20000 square, 1-bit grey") << 20000 << false << false;
    // Larger than any skin, yet within reach: read scaled down.
    QTest::newRow("1000 square, true colour") << 1000 << true << true;
}

// Every panel reads the skins; a huge replaced skin picture costs neither gigabytes nor
// a decoding per panel.
void tst_PxToolPanelManager::hugeSkinPictureIsBounded()
{
    QFETCH(int, side);
    QFETCH(bool, trueColour);
    QFETCH(bool, shown);
    // Replaces the picture before the first panel is built, so no panel has read another one.
    QVERIFY(writeBytes(m_dir->filePath(QStringLiteral("skins/panel_back.png")), blackPng(side, side, trueColour)));
    const qint64 before = PxPeakMemory::mebibytes();
    QElapsedTimer clock;
    clock.start();
    QList<PxToolPanelHorizontal *> panels;
    for (int i = 0; i < 5; ++i)
        panels << build("<MainPanel id=\"5\"><SubPanel id=\"1\" tooltip=\"A\"/></MainPanel>");
    // Peak memory only rises, so the difference covers the worst moment of all five builds. One
    // true-colour picture of 20000 by 20000 at 4 bytes a pixel would take about 1.5 GiB, far over
    // the limit of 200 MiB.
    const qint64 rise = PxPeakMemory::mebibytes() - before;
    QVERIFY2(rise < 200, qPrintable(QStringLiteral("peak rose by %1 MiB").arg(rise)));
    for (PxToolPanelHorizontal *panel : panels) {
        QVERIFY(panel);
        const QPixmap back = panel->skins.value(QStringLiteral("back"));
        // A refused picture leaves a null pixmap in the skins and the panel is built all the same.
        // The 1000 square one must be there.
        QCOMPARE(!back.isNull(), shown);
        // The product is taken in 64 bits because two large int sides could overflow. A null
        // pixmap gives 0 and passes.
        QVERIFY(qint64(back.width()) * back.height() <= PxPictureReader::InterfacePixels);
    }
    // The time is only printed. A limit on it would depend on the machine.
    qDebug() << "five panels built in" << clock.elapsed() << "ms";
}

void tst_PxToolPanelManager::brokenIconPackWarns()
{
    // The closing tag is left out. The entry for 5 is complete and stands before the break, yet it
    // must not be used: a broken pack gives no icons at all.
    writeFile(QStringLiteral("skins/icons_pack.xml"), "<pack><icon id=\"5\" path=\"./skins/icons/red.png\"/>");
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("^Icon pack ./skins/icons_pack.xml is broken: .+ at line 1")));
    PxToolPanelManager manager;
    QCOMPARE(manager.findIconPath(5), QStringLiteral("Poteryashka"));
}

void tst_PxToolPanelManager::findIconPath_data()
{
    QTest::addColumn<QByteArray>("pack");
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("path");
    // An empty pack column keeps the pack that init wrote.
    QTest::newRow("leading zero never matches") << QByteArray() << 5 << "./skins/icons/red.png";
    QTest::newRow("first of two entries") << QByteArray() << 7 << "first-seven";
    QTest::newRow("not an icon element") << QByteArray() << 8 << "Poteryashka";
    // An entry that is found but has no path gives an empty string, which differs from the text
    // for an id that is not found.
    QTest::newRow("no path reads empty") << QByteArray() << 9 << "";
    QTest::newRow("unknown id") << QByteArray() << 42 << "Poteryashka";
    QTest::newRow("pack not well-formed") << QByteArray("<pack><icon id=\"5\" path=\"x\"></pack>") << 5
                                          << "Poteryashka";
    QTest::newRow("pack without entries") << QByteArray("<pack/>") << 5 << "Poteryashka";
}

void tst_PxToolPanelManager::findIconPath()
{
    QFETCH(QByteArray, pack);
    // Has to come before the manager is made, because the manager reads the pack when it is
    // constructed.
    if (!pack.isEmpty())
        writeFile(QStringLiteral("skins/icons_pack.xml"), pack);
    PxToolPanelManager manager;
    QFETCH(int, id);
    QTEST(manager.findIconPath(id), "path");
}

void tst_PxToolPanelManager::missingIconWarnsOncePerId()
{
    const QtMessageHandler old = qInstallMessageHandler(collectWarnings);
    g_warnings.clear();
    // Id 42 is used twice, by the panel and by a button, 43 once, and 5 has an icon. Two warnings
    // are expected, one for 42 and one for 43.
    PxToolPanelHorizontal *root = build("<MainPanel id=\"42\"><SubPanel id=\"42\"/><SubPanel id=\"43\"/>"
                                        "<SubPanel id=\"5\"/></MainPanel>");
    QGraphicsScene scene;
    scene.addItem(root);
    QImage canvas(400, 100, QImage::Format_ARGB32);
    QPainter painter(&canvas);
    // Painting repeatedly must not bring the warnings back.
    for (int i = 0; i < 3; ++i)
        scene.render(&painter);
    painter.end();
    // The old handler returns before the first check, since a failed check leaves the function at
    // once.
    qInstallMessageHandler(old);
    QVERIFY2(g_warnings.size() == 2, qPrintable(g_warnings.join(QLatin1Char('\n'))));
    QVERIFY(g_warnings.at(0).contains(QLatin1String("42")));
    QVERIFY(g_warnings.at(1).contains(QLatin1String("43")));
    QVERIFY(panelAt(root, 1)->actPixmap.isNull());
    // The scene would delete the panel along with itself; taken out, it stays with its manager.
    scene.removeItem(root);
}

void tst_PxToolPanelManager::buttonsRelayCommandIds()
{
    PxToolPanelHorizontal *root = build("<MainPanel><SubPanel id=\"21\"/><SubPanel id=\"\">"
                                        "<SubPanel id=\"5\" active=\"0\"/><SubPanel id=\"22\"/></SubPanel></MainPanel>");
    QVERIFY(root);
    PxToolPanelManager *manager = root->manager;
    QSignalSpy spy(manager, &PxToolPanelManager::panelButtonClick);
    // The signals are emitted directly, without a mouse press, so the test covers just the
    // connections the manager made.
    emit panelAt(root, 1)->OnButtonClick(21);
    PxToolPanel *group = panelAt(root, 2);
    emit panelAt(group, 1)->OnButtonClick(22);
    emit panelAt(group, 0)->OnButtonClick(99);  // the face is not connected
    emit panelAt(root, 0)->OnButtonClick(98);   // nor the head
    emit group->OnButtonClick(97);              // nor the group button
    // Of five signals only the two from command buttons come through, one directly on the panel
    // and one inside a group.
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(0).at(0).value<uchar>(), uchar(21));
    QCOMPARE(spy.at(1).at(0).value<uchar>(), uchar(22));
}

void tst_PxToolPanelManager::hideAndExpand()
{
    // The purposes pick the two kinds of panel: 3 and 4 behave as menu panels below, 7 and 12 as
    // context panels.
    writeFile(QStringLiteral("menu.xml"), "<d><MainPanel purpose=\"3\"><SubPanel id=\"1\"/></MainPanel></d>");
    writeFile(QStringLiteral("pinned.xml"), "<d><MainPanel purpose=\"4\" gvozdik=\"1\"><SubPanel id=\"1\"/></MainPanel></d>");
    writeFile(QStringLiteral("context.xml"), "<d><MainPanel purpose=\"7\"><SubPanel id=\"1\"/></MainPanel></d>");
    writeFile(QStringLiteral("context2.xml"), "<d><MainPanel purpose=\"12\"><SubPanel id=\"1\"/></MainPanel></d>");
    PxToolPanelManager manager;
    for (const char *name : {"menu.xml", "pinned.xml", "context.xml", "context2.xml"})
        manager.addMainToolPanel(QString::fromLatin1(name));
    QCOMPARE(manager.panels.size(), 4);
    PxToolPanelHorizontal *menu = manager.panels.at(0);
    PxToolPanelHorizontal *pinned = manager.panels.at(1);
    PxToolPanelHorizontal *context = manager.panels.at(2);
    PxToolPanelHorizontal *context2 = manager.panels.at(3);
    QGraphicsScene scene;
    manager.setTheScene(&scene);
    for (PxToolPanelHorizontal *panel : manager.panels) {
        QCOMPARE(panel->scene(), &scene);
        QVERIFY(panel->isVisible());
    }
    // The pinned panel opens by itself. Waiting for it here keeps its animation out of the later
    // state checks.
    QTRY_COMPARE(pinned->panelState(), 1);

    manager.hideContextPanels();
    QVERIFY(menu->isVisible() && pinned->isVisible());
    QVERIFY(!context->isVisible() && !context2->isVisible());
    // Shown again by hand so that the two context panels differ before the next call.
    context2->show();
    // With true as the second argument, context panels stay as they are: the hidden one remains
    // hidden and the shown one shown. With false, as in the next call, they are brought back.
    manager.hideAllPanels(false, true);
    QVERIFY(menu->isVisible() && !context->isVisible() && context2->isVisible());
    manager.hideAllPanels(false, false);
    QVERIFY(context->isVisible());
    manager.hideAllPanels(true, true);
    for (PxToolPanelHorizontal *panel : manager.panels)
        QVERIFY(!panel->isVisible());

    // The panels are all hidden now, but opening works on hidden ones too. Context panels are left
    // out and stay closed.
    manager.expandMenuPanels(true);
    QTRY_COMPARE(menu->panelState(), 1);
    QCOMPARE(context->panelState(), 0);
    manager.expandMenuPanels(false);
    QTRY_COMPARE(menu->panelState(), 0);
    // Closing the menu panels passes over a pinned one.
    QCOMPARE(pinned->panelState(), 1);
    // The scene was made after the manager and so is destroyed first. Taking the panels out leaves
    // them for the manager to delete.
    for (PxToolPanelHorizontal *panel : manager.panels)
        scene.removeItem(panel);
}

void tst_PxToolPanelManager::deletingPanels()
{
    writeFile(QStringLiteral("a.xml"), "<d><MainPanel><SubPanel id=\"1\"/></MainPanel></d>");
    auto *manager = new PxToolPanelManager();
    // The same file may be loaded more than once, and each load makes a panel of its own.
    manager->addMainToolPanel(QStringLiteral("a.xml"));
    manager->addMainToolPanel(QStringLiteral("a.xml"));
    manager->addMainToolPanel(QStringLiteral("a.xml"));
    QCOMPARE(manager->panels.size(), 3);
    // A deleted panel takes itself off the manager's list. Without that, the manager's destructor
    // would delete it a second time.
    delete manager->panels.at(1);
    QCOMPARE(manager->panels.size(), 2);
    // The scene deletes one of them; the manager then deletes only the one left.
    auto *scene = new QGraphicsScene();
    scene->addItem(manager->panels.at(0));
    // A QPointer turns null when its object is destroyed, so it can show at the end that the
    // manager deleted the last panel.
    QPointer<PxToolPanelHorizontal> last = manager->panels.at(1);
    delete scene;
    QCOMPARE(manager->panels.size(), 1);
    delete manager;
    QVERIFY(last.isNull());
}

void tst_PxToolPanelManager::shippedExitButtonsSayTheyQuit_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("tip");
    QTest::newRow("en") << "en" << "Exit";
    QTest::newRow("ru") << "ru" << QString::fromUtf8("Выход");
}

// Command 50 closes the editor's window, which ends the program: every shipped
// panel button of it says so, in the teacher's language.
void tst_PxToolPanelManager::shippedExitButtonsSayTheyQuit()
{
    QFETCH(QString, language);
    QFETCH(QString, tip);
    PxTestLanguages languages;
    // The language is set before any panel is built, so that tips made while building can already
    // be in it.
    QVERIFY2(languages.use(language), qPrintable(languages.failure()));
    // Moves to the real skins. Cleanup brings the old directory back.
    QVERIFY(QDir::setCurrent(QStringLiteral(PX_RESOURCES_DIR)));
    PxToolPanelManager manager;
    for (const QString &file : QDir(QStringLiteral("./skins/panels")).entryList({"*.xml"}, QDir::Files, QDir::Name))
        manager.addMainToolPanel(QStringLiteral("./skins/panels/") + file);
    QStringList tips;
    for (PxToolPanelHorizontal *root : qAsConst(manager.panels)) {
        QList<QGraphicsItem *> items = root->childItems();
        // Goes through the items level by level: each one taken from the front puts its children
        // at the back. Exit buttons inside groups are found this way as well.
        while (!items.isEmpty()) {
            QGraphicsItem *item = items.takeFirst();
            items << item->childItems();
            auto *button = qobject_cast<PxToolPanel *>(item->toGraphicsObject());
            if (button && button->buttonId == 50)
                tips << button->toolTip();
        }
    }
    QVERIFY(!tips.isEmpty());
    // Equal tips shrink to one, so a single button with a different text leaves a second entry and
    // fails the comparison.
    tips.removeDuplicates();
    QCOMPARE(tips, QStringList{tip});
}

void tst_PxToolPanelManager::shippedPanelFilesHaveIcons()
{
    QVERIFY(QDir::setCurrent(QStringLiteral(PX_RESOURCES_DIR)));
    // Warnings are collected over all files, so an icon or picture reported missing in one of them
    // shows up in the check after the loop.
    const QtMessageHandler old = qInstallMessageHandler(collectWarnings);
    g_warnings.clear();
    PxToolPanelManager manager;
    QVERIFY(!manager.iconPack.isNull());
    const QStringList files = QDir(QStringLiteral("./skins/panels")).entryList({"*.xml"}, QDir::Files, QDir::Name);
    // A panel file that is added or removed needs this number changed too.
    QCOMPARE(files.size(), 14);
    QSet<int> purposes;
    for (const QString &file : files) {
        manager.addMainToolPanel(QStringLiteral("./skins/panels/") + file);
        // Each file must add exactly one panel. The set of purposes grows by one per file as well,
        // so its size tells how many panels there were before.
        QVERIFY2(manager.panels.size() == purposes.size() + 1, qPrintable(file));
        PxToolPanelHorizontal *root = manager.panels.last();
        // No two shipped panels may share a purpose.
        QVERIFY2(!purposes.contains(root->purpose), qPrintable(file));
        purposes.insert(root->purpose);
        // Shipped panels with a purpose below 7 have position type 2, the others 1.
        QCOMPARE(root->posType, root->purpose < 7 ? 2 : 1);
        QVERIFY2(root->calculateLength() > 0, qPrintable(file));
    }
    qInstallMessageHandler(old);
    QVERIFY2(g_warnings.isEmpty(), qPrintable(g_warnings.join(QLatin1Char('\n'))));

    // Every command with a handler has an icon that loads.
    const QList<int> commands = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 17, 20, 21, 22, 23, 24, 25, 31,
                                 32, 33, 44, 45, 47, 50, 55, 56, 57, 58, 59, 61, 62, 100, 101, 102, 111, 113, 120,
                                 121, 125, 126, 127, 128, 130, 131, 132, 133, 134, 135, 191, 192, 195};
    // Guards the list above against an entry lost or added by mistake.
    QCOMPARE(commands.size(), 56);
    for (int id : commands) {
        // An id without an entry gives a text that names no picture. The pixmap is then null with
        // size 0 by 0, so this check covers a missing entry as well as a missing file.
        const QPixmap icon(manager.findIconPath(id));
        QVERIFY2(icon.size() == QSize(32, 32), qPrintable(QString::number(id)));
    }
    for (const char *picture : {"./skins/icons/add_open_book.png", "./skins/icons/add_slide.png",
                                "./skins/icons/del.png", "./skins/icons/tree_pan_in.png", "./skins/right_arrow.png",
                                "./skins/down_arrow.png", "./skins/up_arrow.png"})
        QVERIFY2(!QPixmap(QString::fromLatin1(picture)).isNull(), picture);
    // Made without parent or manager, only to read the skins that every panel loads when it is
    // constructed.
    PxToolPanelVertical probe(nullptr, nullptr);
    // The count comes first because a skin missing from the map would not be noticed by the loop.
    QCOMPARE(probe.skins.size(), 15);
    for (auto it = probe.skins.cbegin(); it != probe.skins.cend(); ++it)
        QVERIFY2(!it.value().isNull(), qPrintable(it.key()));
}

void tst_PxToolPanelManager::deepFilesRefused_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("panel file") << QStringLiteral("deep.xml");
    QTest::newRow("icon pack") << QStringLiteral("skins/icons_pack.xml");
}

// A file nested 30,000 levels deep is refused without a crash: the editor starts
// without that panel or without icons.
void tst_PxToolPanelManager::deepFilesRefused()
{
    QFETCH(QString, file);
    // The same content serves both rows: as a panel file it would make a panel if it were
    // accepted, and as an icon pack it replaces the good one from init.
    writeFile(file, "<doc><MainPanel purpose=\"1\">" + PxLargeTestFiles::nested(30000) + "</MainPanel></doc>");
    const bool iconPack = file.startsWith(QLatin1String("skins/"));
    QString outcome;
    // The function given reports through its return value, as the outcome is judged out here and
    // not by checks inside it.
    const bool refused = PxIsolatedRun::succeeds(
        [iconPack] {
            PxToolPanelManager manager;
            manager.addMainToolPanel(QStringLiteral("deep.xml"));
            const bool icons = manager.findIconPath(5) == QLatin1String("./skins/icons/red.png");
            // In both rows no panel may appear. Icons must still be found when only the panel file
            // is deep (icons true, iconPack false) and must be gone when the pack itself is deep
            // (icons false, iconPack true).
            return manager.panels.isEmpty() && icons != iconPack;
        },
        20000, &outcome);
    QVERIFY2(refused, qPrintable(outcome));
}

// QPixmap and the graphics scene need a GUI application object, which this macro creates before
// the tests run.
QTEST_MAIN(tst_PxToolPanelManager)
#include "tst_pxtoolpanelmanager.moc"
