#pragma once

#include <QSharedPointer>
#include <QString>
#include "pxprojectsmanagerlib_export.h"

class QGraphicsItem;
class QGraphicsObject;
class QGraphicsTextItem;
class QKeyEvent;
class QObject;
class QTextDocument;
class PxTextDocument;
class PxTextPictures;

// The rich-text documents of lesson content (texts, table cells, test launcher captions):
// each shows its pictures through its item's PxTextPictures, from the lesson's own folder.
class PXPROJECTSMANAGERLIB_EXPORT PxLessonTexts
{
public:
    // The pictures of item's texts: those of the folder of the lesson item is on when a
    // picture is first asked for.
    static QSharedPointer<PxTextPictures> picturesOf(QGraphicsObject *item);
    // A new text document with pictures, owned by parent.
    static PxTextDocument *newDocument(const QSharedPointer<PxTextPictures> &pictures, QObject *parent);
    // The folder of the lesson item is on; empty while it is on none.
    static QString lessonFolder(const QGraphicsItem *item);
    // The item of document has come onto a lesson: a text that asked for files of the
    // lesson's folder before is laid out anew, and shows them. True when it was.
    static bool placeChanged(QTextDocument *document);
    // A paste key on an item being edited: formatted text from the clipboard goes in as the
    // text shape rule shows it (PxTextShape). True when it was pasted so.
    static bool pasteShaped(QGraphicsTextItem *item, QKeyEvent *event);
};
