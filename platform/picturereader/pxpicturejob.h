#pragma once

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QSharedPointer>
#include <QSize>
#include <QString>
#include <functional>
#include "pxpicturereader.h"
#include "pxpicturereaderlib_export.h"

class QSvgRenderer;

// A picture decoded, or checked, on a thread of its own, so that a large one never holds
// up the window: the owner shows something in its place meanwhile and is told when it is
// done. One picture is decoded at a time, so only one costs its decoding memory at once.
// Deleting the job (with its parent, typically) abandons the work: the decoder gives up
// at its next read and nothing is delivered.
class PXPICTUREREADERLIB_EXPORT PxPictureJob : public QObject
{
    Q_OBJECT
public:
    // As PxPictureReader::readScaledDown(path, size, limit), or for the picture in bytes.
    static PxPictureJob *decode(const QString &path, const QSize &size, QObject *parent,
                                qint64 limit = PxPictureReader::MaxPixels);
    static PxPictureJob *decodeData(const QByteArray &bytes, const QSize &size, QObject *parent,
                                    qint64 limit = PxPictureReader::MaxPixels);
    // As PxPictureReader::check(path).
    static PxPictureJob *check(const QString &path, QObject *parent);
    // A renderer given the drawing in bytes as PxDrawing::load gives it (origin names it in
    // a warning); it belongs to the job's thread once delivered.
    static PxPictureJob *loadDrawing(const QByteArray &bytes, const QString &origin, QObject *parent);
    ~PxPictureJob() override;

    bool isFinished() const { return m_finished; }
    // The decoded picture (null when it does not decode), once finished.
    QImage image() const { return m_image; }
    // The checked picture's plan, once finished.
    PxPictureReader::Plan plan() const { return m_plan; }
    // The loaded drawing's renderer, once finished; null when the drawing is refused or is
    // not drawable.
    QSharedPointer<QSvgRenderer> drawing() const { return m_drawing; }

signals:
    void finished();

private:
    struct Shared;
    struct Result
    {
        QImage image;
        PxPictureReader::Plan plan;
        QSharedPointer<QSvgRenderer> drawing;
    };
    using Work = std::function<Result(const QAtomicInt *stop)>;

    explicit PxPictureJob(QObject *parent);
    void start(const Work &work);
    void deliver(const Result &result);

    QSharedPointer<Shared> m_shared;
    QImage m_image;
    PxPictureReader::Plan m_plan;
    QSharedPointer<QSvgRenderer> m_drawing;
    bool m_finished = false;
};
