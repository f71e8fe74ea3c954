#pragma once

#include <QSharedPointer>
#include <QString>
#include <functional>
#include "pxprojectsmanagerlib_export.h"
#include "pxtextshape.h"

class QGraphicsItem;
class QGraphicsSceneDragDropEvent;
class QGraphicsSceneMouseEvent;
class QGraphicsObject;
class QGraphicsTextItem;
class QKeyEvent;
class QMimeData;
class QObject;
class QPainter;
class QRectF;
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
    // The small mark a text shown simplified (PxTextShape) has at the top right corner of
    // the area its text shows in while it may be edited; its tool tip says what the mark
    // means. Inside that area, the mark stays clear of the resize handles around it.
    static void drawSimplifiedMark(QPainter *painter, const QRectF &area);
    static QRectF simplifiedMarkRect(const QRectF &area);

    // Formatted text from outside goes into an item being edited one way, whichever way
    // it comes (the paste keys, the context menu's Paste, a drop, the middle button's
    // paste of the selection): the rich text Qt would read from it, as the text shape rule
    // shows it (PxTextShape), else its plain text. The whole text after the insertion is
    // measured before anything lays it out (PxTextGate): beyond a bound, what comes goes in
    // as plain text, or not at all, and a message says why.
    // A paste key: true when it was one, and the item took what the clipboard holds.
    static bool pasteShaped(QGraphicsTextItem *item, QKeyEvent *event);
    // A drop on item: the item's own handling of it, base, is given the dropped text shaped.
    static void dropShaped(QGraphicsTextItem *item, QGraphicsSceneDragDropEvent *event,
                           const std::function<void()> &base);
    // The context menu the item's own handling, base, opens: its Paste pastes shaped.
    static void menuPastesShaped(QGraphicsTextItem *item, const std::function<void()> &base);
    // The middle button on an item being edited, where the system has a selection to
    // paste: a press is taken, so that its release comes to the item, which pastes the
    // selection there. True when the event was taken.
    static bool middlePressShaped(QGraphicsTextItem *item, QGraphicsSceneMouseEvent *event);
    static bool middleReleaseShaped(QGraphicsTextItem *item, QGraphicsSceneMouseEvent *event);
    // The formatted text html read into item's document through the text gate (PxTextGate::read),
    // once, as the item's own setHtml() would set it: the format typed text takes stays.
    static void readGated(QGraphicsTextItem *item, const QString &html, PxTextShape::Result *shaped);
    // What source holds as a lesson's text takes it: its rich text shaped and its plain
    // text; null when it holds neither.
    static QMimeData *shaped(const QMimeData *source);
};
