#include "items/text/pxlessontexts.h"

#include <QClipboard>
#include <QGraphicsObject>
#include <QGraphicsTextItem>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QPointer>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include "model/pxarchelement.h"
#include "model/pxdocument.h"
#include "pxtextdocument.h"
#include "pxtextpictures.h"
#include "pxtextshape.h"

QSharedPointer<PxTextPictures> PxLessonTexts::picturesOf(QGraphicsObject *item)
{
    const QPointer<QGraphicsObject> owner = item;
    return QSharedPointer<PxTextPictures>::create([owner] { return owner ? lessonFolder(owner) : QString(); });
}

PxTextDocument *PxLessonTexts::newDocument(const QSharedPointer<PxTextPictures> &pictures, QObject *parent)
{
    return new PxTextDocument(pictures, parent);
}

QString PxLessonTexts::lessonFolder(const QGraphicsItem *item)
{
    for (const QGraphicsItem *above = item; above; above = above->parentItem()) {
        if (auto *element = dynamic_cast<const PxArchElement *>(above)) {
            auto *document = dynamic_cast<const PxDocument *>(element->rootParent());
            return document ? document->tmpPath() : QString();
        }
    }
    return QString();
}

bool PxLessonTexts::placeChanged(QTextDocument *document)
{
    auto *text = qobject_cast<PxTextDocument *>(document);
    if (!text || !text->pictures()->takeWait())
        return false;
    document->markContentsDirty(0, document->characterCount());
    return true;
}

bool PxLessonTexts::pasteShaped(QGraphicsTextItem *item, QKeyEvent *event)
{
    if (!event->matches(QKeySequence::Paste) || !(item->textInteractionFlags() & Qt::TextEditable))
        return false;
    const QMimeData *source = QGuiApplication::clipboard()->mimeData();
    if (!source || !source->hasHtml())
        return false;
    QTextCursor cursor = item->textCursor();
    cursor.insertFragment(QTextDocumentFragment::fromHtml(PxTextShape::shown(source->html()), item->document()));
    item->setTextCursor(cursor);
    event->accept();
    return true;
}
