#pragma once

#include <QAtomicInt>
#include <QIODevice>

// A read-only view of another device that fails every read once it is told to stop: a
// decoder reading through it gives up at its next read instead of finishing the picture.
class PxPictureDevice : public QIODevice
{
    Q_OBJECT
public:
    // source stays owned by the caller and open for reading while this device is used;
    // stop, when given, is read at every read and outlives this device.
    PxPictureDevice(QIODevice *source, const QAtomicInt *stop);

    bool isSequential() const override;
    bool seek(qint64 pos) override;
    qint64 size() const override;

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 maxSize) override;

private:
    QIODevice *m_source;
    const QAtomicInt *m_stop;
};
