#pragma once

#include <QByteArray>
#include <QDomElement>
#include <QObject>
#include <QString>
#include "pxprojectsmanagerlib_export.h"

class QGraphicsItem;
class QIODevice;
class PxDocument;
class PxGraphicsPageItem;
class PxProjectsManager;

// Plain text as a document: a text file becomes a one-page document with one text item,
// and the text items of a document are written page by page to a text file. Made by the
// projects manager for one call and deleted after it.
class PXPROJECTSMANAGERLIB_EXPORT PxPlainTextPlugin : public QObject
{
    Q_OBJECT
public:
    enum LoadError : short {
        NoError = 0,
        NoFileName = -1,
        PageFailed = -2,   // no page could be made; the half-made document is deleted
        ItemFailed = -3,   // no text item could be made; likewise
        ReadFailed = -4    // the file cannot be read
    };
    enum SaveResult { Saved = 0, NoTargetFile = -1, NoDocument = -2, WriteFailed = -3 };
    // Only this much of a file is imported; a few bytes more are read to tell whether
    // the text is UTF-8 where the limit cuts a character.
    static const int MaxImportBytes = 5000;
    static const int LookAhead = 3;

    PxPlainTextPlugin(PxProjectsManager *manager, QObject *parent);
    ~PxPlainTextPlugin() override;

    PxDocument *load(QString file, short &error);
    int save(PxDocument *document, QString file);
    void recursiveLoad(QString, QDomElement &, QGraphicsItem *);

    // The text of a file's first MaxImportBytes bytes, by their byte-order mark; without
    // one UTF-8 when the bytes are valid UTF-8, else Latin-1. head: the bytes read, up to
    // LookAhead beyond the limit; atEnd: the file ends after them. A character cut by
    // the limit is dropped.
    static QString decode(const QByteArray &head, bool atEnd);

signals:
    void startingLoad(QString filename);
    void progressLoad(QString filename);
    void finishingLoad(QString filename);
    void startingSave(PxDocument *target);
    void progressSave(PxDocument *target);
    void finishingSave(PxDocument *target);

private:
    static bool writePage(PxGraphicsPageItem *page, QIODevice &out);

    PxProjectsManager *m_manager;
};
