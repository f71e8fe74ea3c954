#pragma once

#include <QByteArray>
#include <QString>

// Whether a file is worth deflating: pictures, sound, video and archives carry
// their own compression, and deflating them again costs time for no gain, so
// such entries are stored as they are (zip readers take both).
class PxZipCompressionChoice
{
public:
    // Bytes of a file's start that are looked at.
    static const int SampleSize = 16 * 1024;

    static bool shouldStore(const QString &path);
    // head: the file's first bytes (up to SampleSize).
    static bool shouldStoreHead(const QByteArray &head);

private:
    static bool hasPackedSignature(const QByteArray &head);
    static bool sampleShrinks(const QByteArray &head);
};
