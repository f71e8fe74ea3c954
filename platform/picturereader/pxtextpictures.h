#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <functional>
#include "pxpicturereaderlib_export.h"

class QTextDocument;

// What the rich texts of one item (a text, the cells of a table) show as pictures and
// style sheets. A picture is decoded through the picture reader, and all of the item's
// texts together hold at most the pixels of one page picture at the limit. Pictures come
// only from data: addresses and from files inside the lesson's own folder: any other
// address (an absolute path, one that climbs out with "..", another scheme) shows as a
// missing picture, and no file outside that folder is opened.
class PXPICTUREREADERLIB_EXPORT PxTextPictures
{
public:
    // folder gives the lesson's folder when a resource is first asked for; without one,
    // data: addresses alone are shown.
    explicit PxTextPictures(std::function<QString()> folder = {});

    // The resource of type at name for document, kept in it as its own; a picture is never
    // empty, so the text never looks elsewhere for one. A picture that takes long to
    // decode is decoded apart: a blank of its size stands in until it is done.
    QVariant load(QTextDocument *document, int type, const QUrl &name);

    // The file inside the lesson's folder that name stands for; empty for any other.
    QString fileInFolder(const QUrl &name) const;
    // True when a text asked for a file by its name while the item was on no lesson: that
    // answer was not kept, and the text asks again when laid out anew (takeWait()).
    bool waitsForFolder() const { return m_waitsForFolder; }
    // True once when waitsForFolder() was; the wait is over.
    bool takeWait();
    // Pixels of the pictures decoded, or being decoded, for the item's texts.
    qint64 pixelsHeld() const { return m_pixels; }
    // How many files of the lesson's folder have been read for the item's texts.
    int filesRead() const { return m_filesRead; }
    // What a text shows for a picture it may not, or cannot, show.
    static QImage missingPicture();

private:
    QVariant loadPicture(QTextDocument *document, const QUrl &name, const QString &file, const QByteArray &bytes);
    static QString fileIn(const QUrl &name, const QString &folder);

    std::function<QString()> m_folder;
    qint64 m_pixels = 0;
    int m_filesRead = 0;
    bool m_waitsForFolder = false;
};
