#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QTextDocument>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <functional>
#include "pxpicturereader.h"
#include "pxpicturereaderlib_export.h"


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

    // Bytes of a style sheet, or any other file but a picture, that a text may name and
    // that is read for it, in lessons and tests alike: a larger one is not read (a warning
    // is logged) and the text shows without it. A saved lesson or test carries it as it is.
    static constexpr qint64 MaxSheetBytes = 1000000;

    // How a file a text names was read for it.
    enum FileRead { FileReadWhole, FileTooLarge, FileUnreadable };
    // The one reader of the style sheets (and other files but pictures) texts name: file
    // whole into bytes when it holds at most MaxSheetBytes. A larger one is not read: no
    // more than the bound and a byte is ever held for it.
    static FileRead readNamedFile(const QString &file, QByteArray *bytes);

    // How a style sheet a text's document asks for is written before Qt reads it (the
    // formatted text rule sets it, PxTextShape::shownLinkedSheet); read as it is without.
    using SheetShape = QString (*)(const QString &sheet, const QTextDocument *document);
    static void setSheetShape(SheetShape shape);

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

    // While the texts are hidden (laid out before they are first shown), a drawing they ask
    // for is known by its outermost element alone and stands as a blank of its size; it is
    // read when they are shown (show()), as pictures of pages are.
    void setHidden(bool hidden) { m_hidden = hidden; }
    bool isHidden() const { return m_hidden; }
    // The texts are shown: the drawings document asked for while they were hidden are read
    // into it, in place of their blanks.
    void show(QTextDocument *document);
    // Drawings asked for while hidden and not read yet.
    int drawingsWaiting() const { return m_waiting.size(); }
    // Keys of waiting drawings made in this process: one for each drawing asked for while
    // hidden, and one for each that still waits after a show(), whatever else waited.
    static quint64 waitingKeysMade();

private:
    struct Waiting
    {
        QPointer<QTextDocument> document;
        QUrl name;
        QString file;
        QByteArray bytes;
        PxPictureReader::Plan plan;
    };

    QVariant loadPicture(QTextDocument *document, const QUrl &name, const QString &file, const QByteArray &bytes);
    // The picture of plan, decoded now or (slow, for a document) apart with a blank meanwhile.
    QVariant decoded(QTextDocument *document, const QUrl &name, const QString &file, const QByteArray &bytes,
                     const PxPictureReader::Plan &plan);

public:
    // The file inside folder that name stands for: a plain relative path whose file, links
    // followed, lies inside the folder; empty for any other.
    static QString fileIn(const QUrl &name, const QString &folder);

private:
    std::function<QString()> m_folder;
    qint64 m_pixels = 0;
    int m_filesRead = 0;
    bool m_waitsForFolder = false;
    bool m_hidden = false;
    QList<Waiting> m_waiting;
    QSet<QString> m_waitingKeys; // of m_waiting: its document and name
};
