#pragma once

#include <QObject>
#include <QPointer>
#include <phonon/AudioOutputInterface>
#include <phonon/BackendInterface>
#include <phonon/MediaObjectInterface>
#include <phonon/MediaSource>

// Installs a back end object in Phonon's factory (exported by the library, declared in
// a header it does not install).
namespace Phonon {
namespace Factory {
void setBackend(QObject *backend);
}
} // namespace Phonon

// A media object that plays nothing but keeps a playing position the test can move on,
// so that pause, resume, stop and the end of the file can be told apart.
class PxFakeMediaObject : public QObject, public Phonon::MediaObjectInterface
{
    Q_OBJECT
    Q_INTERFACES(Phonon::MediaObjectInterface)
public:
    // The media object connects to the signals by these very type names.
    typedef Phonon::MediaSource MediaSource;

    explicit PxFakeMediaObject(QObject *parent) : QObject(parent) {}

    void play() override { setState(Phonon::PlayingState); }
    void pause() override { setState(Phonon::PausedState); }
    void stop() override
    {
        m_time = 0;
        setState(Phonon::StoppedState);
    }
    void seek(qint64 ms) override { m_time = ms; }
    qint32 tickInterval() const override { return 0; }
    void setTickInterval(qint32) override {}
    bool hasVideo() const override { return false; }
    bool isSeekable() const override { return true; }
    qint64 currentTime() const override { return m_time; }
    Phonon::State state() const override { return m_state; }
    QString errorString() const override { return QString(); }
    Phonon::ErrorType errorType() const override { return Phonon::NoError; }
    qint64 totalTime() const override { return 60000; }
    Phonon::MediaSource source() const override { return m_source; }
    void setSource(const Phonon::MediaSource &source) override
    {
        m_source = source;
        m_time = 0;
        ++m_sourcesSet;
        setState(Phonon::StoppedState);
    }
    void setNextSource(const Phonon::MediaSource &) override {}
    qint32 prefinishMark() const override { return 0; }
    void setPrefinishMark(qint32) override {}
    qint32 transitionTime() const override { return 0; }
    void setTransitionTime(qint32) override {}

    // Playback goes on by ms.
    void advance(qint64 ms)
    {
        if (m_state == Phonon::PlayingState)
            m_time += ms;
    }
    // The file has played to its end.
    void finishPlaying()
    {
        m_time = totalTime();
        setState(Phonon::StoppedState);
        emit finished();
    }
    int sourcesSet() const { return m_sourcesSet; }

signals:
    void stateChanged(Phonon::State newState, Phonon::State oldState);
    void finished();
    void tick(qint64 time);
    void totalTimeChanged(qint64 length);
    void aboutToFinish();
    void prefinishMarkReached(qint32 remaining);
    void hasVideoChanged(bool hasVideo);
    void seekableChanged(bool seekable);
    void bufferStatus(int percent);
    void currentSourceChanged(const MediaSource &source);
    void metaDataChanged(const QMultiMap<QString, QString> &data);

private:
    void setState(Phonon::State next)
    {
        const Phonon::State old = m_state;
        m_state = next;
        if (old != next)
            emit stateChanged(next, old);
    }

    Phonon::State m_state = Phonon::StoppedState;
    Phonon::MediaSource m_source;
    qint64 m_time = 0;
    int m_sourcesSet = 0;
};

class PxFakeAudioOutput : public QObject, public Phonon::AudioOutputInterface
{
    Q_OBJECT
    Q_INTERFACES(Phonon::AudioOutputInterface)
public:
    explicit PxFakeAudioOutput(QObject *parent) : QObject(parent) {}
    qreal volume() const override { return m_volume; }
    void setVolume(qreal volume) override { m_volume = volume; }
    int outputDevice() const override { return 0; }
    bool setOutputDevice(int) override { return true; }

signals:
    void volumeChanged(qreal volume);
    void audioDeviceFailed();

private:
    qreal m_volume = 1.0;
};

// The back end: media objects and audio outputs only; it remembers the last media
// object it made so a test can look at the item's player.
class PxFakePhononBackend : public QObject, public Phonon::BackendInterface
{
    Q_OBJECT
    Q_INTERFACES(Phonon::BackendInterface)
public:
    QObject *createObject(Class c, QObject *parent, const QList<QVariant> & = QList<QVariant>()) override
    {
        if (c == MediaObjectClass) {
            auto *media = new PxFakeMediaObject(parent);
            m_lastMedia = media;
            return media;
        }
        if (c == AudioOutputClass)
            return new PxFakeAudioOutput(parent);
        return nullptr;
    }
    QList<int> objectDescriptionIndexes(Phonon::ObjectDescriptionType) const override { return {}; }
    QHash<QByteArray, QVariant> objectDescriptionProperties(Phonon::ObjectDescriptionType, int) const override
    {
        return {};
    }
    bool startConnectionChange(QSet<QObject *>) override { return true; }
    bool connectNodes(QObject *, QObject *) override { return true; }
    bool disconnectNodes(QObject *, QObject *) override { return true; }
    bool endConnectionChange(QSet<QObject *>) override { return true; }
    QStringList availableMimeTypes() const override { return {QStringLiteral("audio/x-wav")}; }

    PxFakeMediaObject *lastMedia() const { return m_lastMedia; }

private:
    QPointer<PxFakeMediaObject> m_lastMedia;
};
