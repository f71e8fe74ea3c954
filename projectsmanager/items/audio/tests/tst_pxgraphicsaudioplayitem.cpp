/*
 * Drives the sound player item against a fake Phonon backend, so that a test decides when time
 * passes and when a file ends. Playback tests put an item on a stage, paint it so that its buttons
 * get their places, click through the view and then compare the button icon with the state of the
 * fake media object. The other tests look at size, file, caption and the XML written and read. The
 * song file is shared by the tests, so those that save use a temporary folder of their own.
 */
#include <QDomDocument>
#include <QGraphicsDropShadowEffect>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "items/audio/pxgraphicsaudioplayitem.h"
#include "items/audio/pxgraphicspromenubutton.h"
#include "pxsharedpixmaps.h"
#include "pxfakephononbackend.h"
#include "pxitemtesthelpers.h"
#include "pxplainpageitem.h"
#include "pxtestworkdir.h"

namespace {

const QPointF ItemPos(100, 100);

// The point is in scene coordinates, so callers pass a button centre through mapToScene() first.
void click(QGraphicsView &view, const QPointF &at)
{
    sendMouse(view, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    sendMouse(view, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
}

} // namespace

class tst_PxGraphicsAudioPlayItem : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void newPlayer();
    void geometryWithIcons();
    void geometryWithoutIcons();
    void iconsDecodedOncePerRun();
    void playerMadeOnFirstPlay();
    void buttonsPlacedByPaint();
    void pressesBeforePaintReachPageElement();
    void buttonSequence_data();
    void buttonSequence();
    void clicksThroughScene();
    void pressOutsideButtonsSelects();
    void dragFromButtonDoesNotMove();
    void resourceFile();
    void emptyResourceIgnored();
    void replacementKeepsFirstCaption();
    void stopAllActivitiesShowsPlay();
    void roundTrip();
    void readIgnoresStoredSize();
    void emptyFileName();
    void otherElementUntouched();
    void saveKeepsFileInFolder();

private:
    PxFakeMediaObject *mediaOf(PxGraphicsAudioPlayItem &item) const;
    // A player at ItemPos on the stage, painted once so its buttons have their places.
    static PxGraphicsAudioPlayItem *placedPlayer(PxTestStage &stage, const QString &file = QString());

    PxTestWorkDir m_workDir; // the icons under ./skins
    PxFakePhononBackend *m_backend = nullptr;
    QTemporaryDir m_files;
    QString m_song;
};

// QtTest runs this first and skips the other tests if it fails. The backend has to be set before
// any player is made, because a media object gets its backend part from the factory.
void tst_PxGraphicsAudioPlayItem::initTestCase()
{
    QVERIFY(m_workDir.isValid());
    m_backend = new PxFakePhononBackend;
    Phonon::Factory::setBackend(m_backend);
    m_song = m_files.filePath("song.wav");
    // These twelve bytes hold no sound: the end of playback comes from finishPlaying(), not from
    // the length of the file.
    QVERIFY(writeBytes(m_song, "RIFF....WAVE"));
}

// The scene owns the item from addItem() on, so callers do not delete it. Painting comes last
// because the button places are empty until then and a click aimed at them would miss. The default
// null file leaves the item without a sound.
PxGraphicsAudioPlayItem *tst_PxGraphicsAudioPlayItem::placedPlayer(PxTestStage &stage, const QString &file)
{
    auto *item = new PxGraphicsAudioPlayItem;
    stage.scene.addItem(item);
    item->setPos(ItemPos);
    item->setResourceFile(file);
    renderScene(stage.scene);
    return item;
}

// The fake is a child of the Phonon media object; the result is null when none is found.
// mediaObject() has to make a missing player, as buttonSequence() calls this before the first
// click, so a test that no player exists must ask hasMediaObject() instead.
PxFakeMediaObject *tst_PxGraphicsAudioPlayItem::mediaOf(PxGraphicsAudioPlayItem &item) const
{
    return item.mediaObject()->findChild<PxFakeMediaObject *>();
}

void tst_PxGraphicsAudioPlayItem::newPlayer()
{
    PxGraphicsAudioPlayItem item;
    QCOMPARE(item.type(), 65589);
    QCOMPARE(item.caption(), QString("..."));
    QVERIFY(!item.isResizable());
    QVERIFY(item.flags() & QGraphicsItem::ItemIsSelectable);
    QVERIFY(item.flags() & QGraphicsItem::ItemIsMovable);
    const QList<PxGraphicsProMenuButton *> buttons = item.buttons();
    QCOMPARE(buttons.size(), 2);
    // The type is also the value that OnButtonClick carries: 1 for play/pause, 2 for stop. The
    // list order matters as well, since the tests pick buttons by index.
    QCOMPARE(int(buttons[0]->m_type), 1);
    QVERIFY(buttons[0]->m_twoState);
    QVERIFY(!buttons[0]->m_toggledPixmap.isNull());
    QCOMPARE(int(buttons[1]->m_type), 2);
    QVERIFY(!buttons[1]->m_twoState);
    // The button's own rectangle has the size of its icon; where it sits on the item is
    // m_placeRect, which stays empty until the first paint.
    QCOMPARE(QRectF(*buttons[0]), QRectF(0, 0, 32, 32));
    QVERIFY(buttons[0]->m_placeRect.isEmpty());
    // White is masked out of the icons.
    const QImage icon = buttons[0]->m_pixmap.toImage();
    QCOMPARE(qAlpha(icon.pixel(0, 0)), 0);
    QVERIFY(qAlpha(icon.pixel(16, 16)) > 0);
}

// 76 is two icons of 32 plus 12 for gaps, and 40 is a border of 20 on both sides, which puts the
// left edge at -20. The caption is emptied so that its text cannot widen the item.
void tst_PxGraphicsAudioPlayItem::geometryWithIcons()
{
    PxGraphicsAudioPlayItem item;
    item.setCaption(QString());
    const QRectF r = item.boundingRect();
    QCOMPARE(r.x(), -20.0);
    QCOMPARE(r.width(), 76.0 + 40);
}

void tst_PxGraphicsAudioPlayItem::geometryWithoutIcons()
{
    QTemporaryDir empty;
    const QString previous = QDir::currentPath();
    // The icons are looked up relative to the working folder while the item is constructed.
    // Earlier tests have already loaded them, so this passes only if pictures shared from another
    // folder are not handed out here.
    QDir::setCurrent(empty.path());
    PxGraphicsAudioPlayItem item;
    // Put back before the checks: a failed one returns at once and would leave later tests in a
    // folder without icons.
    QDir::setCurrent(previous);
    item.setCaption(QString());
    // Without icons the 2 * 32 falls away: 76 - 64 = 12.
    QCOMPARE(item.boundingRect().width(), 12.0 + 40);
    QCOMPARE(QRectF(*item.buttons()[0]).size(), QSizeF(0, 0));
}

// A lesson of many sound items reads each button icon from disk once; every player
// shows the same pictures.
void tst_PxGraphicsAudioPlayItem::iconsDecodedOncePerRun()
{
    const quint64 before = PxSharedPixmaps::decodes();
    QList<QSharedPointer<PxGraphicsAudioPlayItem>> players;
    for (int i = 0; i < 40; ++i)
        players << QSharedPointer<PxGraphicsAudioPlayItem>::create();
    // Three pictures are involved: the two faces of play/pause and the stop icon. Unshared, 40
    // players would need 120 decodes. The check is an upper bound because earlier tests may have
    // loaded the icons already.
    QVERIFY2(PxSharedPixmaps::decodes() - before <= 3, qPrintable(QString::number(PxSharedPixmaps::decodes() - before)));
    const PxGraphicsProMenuButton *first = players.first()->buttons()[0];
    const PxGraphicsProMenuButton *last = players.last()->buttons()[0];
    QVERIFY(!first->m_pixmap.isNull());
    // Equal cache keys mean that both pixmaps share the same data, which equal pixels alone would
    // not show.
    QCOMPARE(last->m_pixmap.cacheKey(), first->m_pixmap.cacheKey());
    QCOMPARE(last->m_toggledPixmap.toImage(), first->m_toggledPixmap.toImage());
    QVERIFY(first->m_pixmap.hasAlpha()); // white made transparent
}

// Reading a lesson gives each sound item its file and stops it: no player is made for a
// sound that is never played, the first press of play makes it.
void tst_PxGraphicsAudioPlayItem::playerMadeOnFirstPlay()
{
    PxTestStage stage;
    PxGraphicsAudioPlayItem *item = placedPlayer(stage, m_song);
    item->stopAllActivities();
    QVERIFY(!item->hasMediaObject());
    click(stage.view, item->mapToScene(item->buttons()[0]->m_placeRect.center()));
    QVERIFY(item->hasMediaObject());
    QCOMPARE(int(mediaOf(*item)->state()), int(Phonon::PlayingState));
}

void tst_PxGraphicsAudioPlayItem::buttonsPlacedByPaint()
{
    PxTestStage stage;
    PxGraphicsAudioPlayItem *item = placedPlayer(stage);
    // The first button starts 4 right of the left edge at -20 and ends at 16; the second follows
    // after another gap of 4, at 20.
    QCOMPARE(item->buttons()[0]->m_placeRect, QRectF(-16, 4, 32, 32));
    QCOMPARE(item->buttons()[1]->m_placeRect, QRectF(20, 4, 32, 32));
}

// The point (0, 10) would be on the play button once that is painted at (-16, 4) with size 32 by
// 32. Nothing has painted this item, so the button has no place yet and the press must not be
// reported as a click.
void tst_PxGraphicsAudioPlayItem::pressesBeforePaintReachPageElement()
{
    PxGraphicsAudioPlayItem item;
    QSignalSpy clicks(&item, &PxGraphicsAudioPlayItem::OnButtonClick);
    QGraphicsSceneMouseEvent press(QEvent::GraphicsSceneMousePress);
    press.setPos(QPointF(0, 10));
    press.setButton(Qt::LeftButton);
    QCoreApplication::sendEvent(&item, &press); // no scene: straight to the item
    QCOMPARE(clicks.count(), 0);
}

void tst_PxGraphicsAudioPlayItem::buttonSequence_data()
{
    // Steps: p = play/pause button, s = stop button, e = the file ends; playback moves
    // on 5 s after each step.
    QTest::addColumn<QString>("steps");
    QTest::addColumn<bool>("pauseIcon");
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("time");       // position right after the last step
    QTest::addColumn<int>("sourcesSet"); // times the file was set anew

    QTest::newRow("play") << "p" << true << int(Phonon::PlayingState) << 0 << 1;
    QTest::newRow("play, pause") << "pp" << false << int(Phonon::PausedState) << 5000 << 1;
    // Time stands still while paused: the second p pauses at 5000, and the third resumes there
    // without setting the file again.
    QTest::newRow("play, pause, play resumes") << "ppp" << true << int(Phonon::PlayingState) << 5000 << 1;
    QTest::newRow("play, stop") << "ps" << false << int(Phonon::StoppedState) << 0 << 1;
    // Stopping drops the position, so the next play starts at 0 and sets the file a second time.
    // The end of the file has the same effect in the last row.
    QTest::newRow("play, pause, stop, play restarts") << "ppsp" << true << int(Phonon::PlayingState) << 0 << 2;
    QTest::newRow("play to the end") << "pe" << false << int(Phonon::StoppedState) << 0 << 1;
    QTest::newRow("play again after the end") << "pep" << true << int(Phonon::PlayingState) << 0 << 2;
}

void tst_PxGraphicsAudioPlayItem::buttonSequence()
{
    QFETCH(QString, steps);
    QFETCH(bool, pauseIcon);
    QFETCH(int, state);
    QFETCH(int, time);
    QFETCH(int, sourcesSet);

    PxTestStage stage;
    PxGraphicsAudioPlayItem *item = placedPlayer(stage, m_song);
    // Makes the player before the first step, so that sourcesBefore is a baseline and the final
    // count covers the steps alone.
    PxFakeMediaObject *media = mediaOf(*item);
    QVERIFY(media);
    const int sourcesBefore = media->sourcesSet();
    QSignalSpy clicks(item, &PxGraphicsAudioPlayItem::OnButtonClick);
    qint64 before = 0;
    for (const QChar step : steps) {
        if (step == 'p')
            click(stage.view, item->mapToScene(item->buttons()[0]->m_placeRect.center()));
        else if (step == 's')
            click(stage.view, item->mapToScene(item->buttons()[1]->m_placeRect.center()));
        else
            media->finishPlaying();
        QCoreApplication::processEvents();
        // Read before time moves on, so after the loop it holds the position at the last step
        // without the 5 s added afterwards.
        before = media->currentTime();
        media->advance(5000);
    }
    QCOMPARE(clicks.count(), steps.count(QChar('p')) + steps.count(QChar('s')));
    // Waits, because the icon may follow the player's state only after another turn of the event
    // loop.
    QTRY_COMPARE(item->buttons()[0]->m_toggled, pauseIcon);
    QCOMPARE(int(media->state()), state);
    QCOMPARE(int(before), time);
    QCOMPARE(media->sourcesSet() - sourcesBefore, sourcesSet);
    QCOMPARE(media->source().fileName(), QFileInfo(m_song).absoluteFilePath());
}

// Stop is clicked before play, so the values 2 and 1 cannot be mistaken for a running count. The
// buttons report clicks even though the player has no file.
void tst_PxGraphicsAudioPlayItem::clicksThroughScene()
{
    PxTestStage stage;
    PxGraphicsAudioPlayItem *item = placedPlayer(stage);
    QSignalSpy clicks(item, &PxGraphicsAudioPlayItem::OnButtonClick);
    const QPointF onStop = item->mapToScene(item->buttons()[1]->m_placeRect.center());
    sendMouse(stage.view, QEvent::MouseButtonPress, onStop, Qt::LeftButton, Qt::LeftButton);
    QVERIFY(!item->isSelected()); // the press on a button does not select
    sendMouse(stage.view, QEvent::MouseButtonRelease, onStop, Qt::LeftButton, Qt::NoButton);
    click(stage.view, item->mapToScene(item->buttons()[0]->m_placeRect.center()));
    QCOMPARE(clicks.count(), 2);
    QCOMPARE(clicks[0].first().value<char>(), char(2));
    QCOMPARE(clicks[1].first().value<char>(), char(1));
    QCOMPARE(item->pos(), ItemPos);
}

void tst_PxGraphicsAudioPlayItem::pressOutsideButtonsSelects()
{
    PxTestStage stage;
    auto *other = new PxTestItem;
    stage.scene.addItem(other);
    other->setPos(400, 400);
    other->setSelected(true);
    PxGraphicsAudioPlayItem *item = placedPlayer(stage);
    // Both buttons end at y = 36, so 45 is below them but still on the item.
    const QPointF belowButtons = item->mapToScene(QPointF(10, 45));
    click(stage.view, belowButtons);
    QVERIFY(item->isSelected());
    QVERIFY(!other->isSelected());
    QCOMPARE(stage.scene.focusItem(), item);
}

void tst_PxGraphicsAudioPlayItem::dragFromButtonDoesNotMove()
{
    PxTestStage stage;
    auto *item = new PxGraphicsAudioPlayItem;
    stage.scene.addItem(item);
    item->setPos(ItemPos);
    item->setSelected(true);
    renderScene(stage.scene);
    const QPointF onStop = item->mapToScene(item->buttons()[1]->m_placeRect.center());
    drag(stage.view, onStop, onStop + QPointF(40, 40));
    QCOMPARE(item->pos(), ItemPos);
    const QPointF belowButtons = item->mapToScene(QPointF(10, 45));
    // The same drag from outside the buttons does move the item, which shows that the check above
    // fails for a drag that is not held back.
    drag(stage.view, belowButtons, belowButtons + QPointF(40, 40));
    QCOMPARE(item->pos(), ItemPos + QPointF(40, 40));
}

void tst_PxGraphicsAudioPlayItem::resourceFile()
{
    PxGraphicsAudioPlayItem item;
    QSignalSpy resource(&item, &PxPageElement::resourceChanged);
    // The path need not exist: the caption is the part after the last slash, with spaces and
    // extension kept.
    item.setResourceFile("/nowhere/lesson song.mp3");
    QCOMPARE(item.caption(), QString("lesson song.mp3"));
    QCOMPARE(item.resFileName(), QString("/nowhere/lesson song.mp3"));
    QCOMPARE(resource.count(), 1);
}

void tst_PxGraphicsAudioPlayItem::emptyResourceIgnored()
{
    PxGraphicsAudioPlayItem item;
    item.setResourceFile(m_song);
    item.setResourceFile(QString());
    QCOMPARE(item.resFileName(), m_song);
    QCOMPARE(item.caption(), QString("song.wav"));
}

void tst_PxGraphicsAudioPlayItem::replacementKeepsFirstCaption()
{
    PxGraphicsAudioPlayItem item;
    // Through the last argument, a reference, a listener can name another path for the item to
    // keep. It must be written before the signal returns, which holds for the direct connection
    // used within one thread. The caption still comes from the name first given.
    connect(&item, &PxPageElement::resourceChanged, this,
            [](PxPageElement *, QString, QString, QString &replacement) { replacement = "/doc/TMPT/song7.wav"; });
    item.setResourceFile(m_song);
    QCOMPARE(item.resFileName(), QString("/doc/TMPT/song7.wav"));
    QCOMPARE(item.caption(), QString("song.wav"));
}

void tst_PxGraphicsAudioPlayItem::stopAllActivitiesShowsPlay()
{
    PxTestStage stage;
    PxGraphicsAudioPlayItem *item = placedPlayer(stage, m_song);
    const QPointF play = item->mapToScene(item->buttons()[0]->m_placeRect.center());
    click(stage.view, play);
    click(stage.view, play); // paused
    // Called while paused: the player must end up stopped, and the icon is checked without
    // waiting, so it has to change within the call.
    item->stopAllActivities();
    QVERIFY(!item->buttons()[0]->m_toggled);
    PxFakeMediaObject *media = mediaOf(*item);
    QCOMPARE(int(media->state()), int(Phonon::StoppedState));
    click(stage.view, play);
    QCOMPARE(int(media->state()), int(Phonon::PlayingState));
    QCOMPARE(media->source().fileName(), QFileInfo(m_song).absoluteFilePath());
    QVERIFY(item->mediaObject()->queue().isEmpty()); // the file ends instead of playing twice
    media->finishPlaying();
    QTRY_VERIFY(!item->buttons()[0]->m_toggled);
}

void tst_PxGraphicsAudioPlayItem::roundTrip()
{
    QTemporaryDir folder;
    PxGraphicsAudioPlayItem item;
    item.setResourceFile(m_song);
    item.setPos(30.5, 40);
    item.setZValue(7);
    item.setRotation(10);
    item.setOpacity(0.75);
    auto *shadow = new QGraphicsDropShadowEffect;
    shadow->setColor(QColor("#102030"));
    item.setGraphicsEffect(shadow);

    QDomDocument doc;
    QDomElement page = doc.createElement("Page");
    // Besides appending the element, save() copies the song into the folder. The element stores
    // the bare file name, and reading joins it to the folder it is given.
    item.save(folder.path(), doc, page);
    QDomElement e = page.firstChildElement();
    QCOMPARE(e.tagName(), QString("AudioObject"));
    QCOMPARE(e.attribute("file_name"), QString("song.wav"));
    // The size it is drawn at, its buttons above its caption.
    const qreal b = item.getAdaptedBorderSize();
    const QSizeF drawn = item.boundingRect().adjusted(b, b, -b, -b).size();
    QCOMPARE(e.attribute("width").toDouble(), drawn.width());
    QCOMPARE(e.attribute("height").toDouble(), drawn.height());
    QVERIFY(QFile::exists(folder.filePath("song.wav")));

    PxGraphicsAudioPlayItem copy;
    QCOMPARE(copy.reconstruct(folder.path(), e), &copy);
    QCOMPARE(copy.resFileName(), folder.path() + "/song.wav");
    QCOMPARE(copy.caption(), QString("song.wav"));
    QCOMPARE(copy.pos(), QPointF(30.5, 40));
    QCOMPARE(copy.zValue(), 7.0);
    QCOMPARE(copy.rotation(), 10.0);
    QCOMPARE(copy.opacity(), 0.75);
    auto *copied = qobject_cast<QGraphicsDropShadowEffect *>(copy.graphicsEffect());
    QVERIFY(copied);
    QCOMPARE(copied->color(), QColor("#102030"));

    QDomElement again = doc.createElement("Page");
    // The copy's file is already the one in this folder, so here source and target of the save are
    // the same.
    copy.save(folder.path(), doc, again);
    const QDomElement second = again.firstChildElement();
    const QDomNamedNodeMap attrs = e.attributes();
    QCOMPARE(second.attributes().count(), attrs.count());
    for (int i = 0; i < attrs.count(); ++i) {
        const QString name = attrs.item(i).nodeName();
        QCOMPARE(second.attribute(name), e.attribute(name));
    }
}

void tst_PxGraphicsAudioPlayItem::readIgnoresStoredSize()
{
    PxGraphicsAudioPlayItem item;
    QDomDocument doc;
    doc.setContent(QString("<AudioObject width='500' height='300' file_name='a.wav'/>"));
    QDomElement e = doc.documentElement();
    item.reconstruct("/lesson", e);
    const qreal b = item.getAdaptedBorderSize();
    // The size follows from what the item draws, so the stored 500 by 300 must not get through.
    QCOMPARE(item.size(), item.boundingRect().adjusted(b, b, -b, -b).size());
    QVERIFY(item.size() != QSizeF(500, 300));
    QCOMPARE(item.opacity(), 1.0);
}

void tst_PxGraphicsAudioPlayItem::emptyFileName()
{
    PxGraphicsAudioPlayItem item;
    QDomDocument doc;
    doc.setContent(QString("<AudioObject/>"));
    QDomElement e = doc.documentElement();
    item.reconstruct("/lesson", e);
    // Folder, slash and an empty name give this path; nothing comes after its last slash, so the
    // caption is empty.
    QCOMPARE(item.resFileName(), QString("/lesson/"));
    QCOMPARE(item.caption(), QString());
}

void tst_PxGraphicsAudioPlayItem::otherElementUntouched()
{
    PxGraphicsAudioPlayItem item;
    item.setPos(1, 2);
    QDomDocument doc;
    doc.setContent(QString("<SvgObject x='50' file_name='a.wav'/>"));
    QDomElement e = doc.documentElement();
    // The refusal has to come before anything is applied: the x and file name of this element
    // would otherwise show in the position and caption.
    QVERIFY(!item.reconstruct("/lesson", e));
    QCOMPARE(item.pos(), QPointF(1, 2));
    QCOMPARE(item.caption(), QString("..."));
}

void tst_PxGraphicsAudioPlayItem::saveKeepsFileInFolder()
{
    QTemporaryDir folder;
    // The content differs from that of m_song, so reading it back tells whether save() has
    // overwritten the file.
    QVERIFY(writeBytes(folder.filePath("song.wav"), "already here"));
    PxGraphicsAudioPlayItem item;
    item.setResourceFile(m_song);
    QDomDocument doc;
    QDomElement page = doc.createElement("Page");
    item.save(folder.path(), doc, page);
    QFile kept(folder.filePath("song.wav"));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("already here"));
    QCOMPARE(page.firstChildElement().attribute("file_name"), QString("song.wav"));
}

// Creates the application object that the views need. The class with Q_OBJECT is declared in this
// source file, hence the .moc include below.
QTEST_MAIN(tst_PxGraphicsAudioPlayItem)
#include "tst_pxgraphicsaudioplayitem.moc"
