/*
 * Builds lesson text documents with their pictures, and turns paste, drop and middle-button input
 * into shaped content before a text item takes it. Each input route first has shaped() make a new
 * QMimeData; where the item is editable, insertionOf() then turns that into fragments and lets
 * PxTextGate choose formatted, plain or refused. Key, menu and middle-button pastes end in
 * insertShaped(), which inserts the fragment itself, while a drop swaps the event's data and
 * leaves the insertion to the item's base handler. There is no state here: everything lives in the
 * item, its document and the clipboard.
 */
#include "items/text/pxlessontexts.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QGraphicsObject>
#include <QGraphicsSceneDragDropEvent>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsTextItem>
#include <QKeyEvent>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QStyle>
#include <QPointer>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include "items/text/pxfaithfultext.h"
#include "model/pxarchelement.h"
#include "model/pxdocument.h"
#include "pxtextdocument.h"
#include "pxtextpictures.h"
#include "pxtextgate.h"

QSharedPointer<PxTextPictures> PxLessonTexts::picturesOf(QGraphicsObject *item)
{
    // The pictures are shared and may outlive the item, so the callback holds a QPointer: once the
    // item is destroyed it yields an empty folder instead of following a dangling pointer.
    const QPointer<QGraphicsObject> owner = item;
    return QSharedPointer<PxTextPictures>::create([owner] { return owner ? lessonFolder(owner) : QString(); });
}

PxTextDocument *PxLessonTexts::newDocument(const QSharedPointer<PxTextPictures> &pictures, QObject *parent)
{
    return new PxTextDocument(pictures, parent);
}

void PxLessonTexts::readGated(QGraphicsTextItem *item, const QString &html, PxTextShape::Result *shaped)
{
    // Taken before the read, because replacing the document's content resets the cursor's
    // character format; put back afterwards, so the next typed character looks as it would have
    // before.
    const QTextCharFormat typed = item->textCursor().charFormat();
    PxTextGate::read(item->document(), html, shaped);
    QTextCursor cursor = item->textCursor();
    cursor.setCharFormat(typed);
    item->setTextCursor(cursor);
}

// Climbs from the item itself through its parents. The first PxArchElement met decides: when its
// root is not a PxDocument the result is empty, and no higher parent is tried.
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
    // Marking the whole range dirty makes the layout run again and ask for the pictures anew.
    // takeWait() comes last in the test above, so it is called only for a PxTextDocument.
    document->markContentsDirty(0, document->characterCount());
    return true;
}

QRectF PxLessonTexts::simplifiedMarkRect(const QRectF &area)
{
    // The side is 14 at most and shrinks with a small area: one 100 wide and 10 high gives a 10 by
    // 10 square starting 90 from its left edge.
    const qreal side = qMin<qreal>(14, qMin(area.width(), area.height()));
    return QRectF(area.right() - side, area.top(), side, side);
}

void PxLessonTexts::drawSimplifiedMark(QPainter *painter, const QRectF &area)
{
    const QRectF mark = simplifiedMarkRect(area);
    QApplication::style()->standardIcon(QStyle::SP_MessageBoxInformation).paint(painter, mark.toAlignedRect());
}

namespace {

// Qt's own rich text type, read before HTML where a source holds both.
const char *const kQtRichText = "application/x-qrichtext";

// The rich text Qt's text items read from source, as they read it; null when it holds none.
QString richTextOf(const QMimeData *source)
{
    if (source->hasFormat(QLatin1String(kQtRichText)))
        return QLatin1String("<meta name=\"qrichtext\" content=\"1\" />")
               + QString::fromUtf8(source->data(QLatin1String(kQtRichText)));
    // Null, as opposed to merely empty, tells callers that no rich text was offered; they test
    // isNull() for that reason.
    return source->hasHtml() ? source->html() : QString();
}

bool isEditable(const QGraphicsTextItem *item)
{
    return item->textInteractionFlags() & Qt::TextEditable;
}

// A text kept as read takes nothing from outside, and the teacher is told; true when it is one.
bool refusedAsKept(const QGraphicsTextItem *item)
{
    // Has a side effect: refuseEdit() runs here. Call it only once there is content to put in, as
    // both callers do, or the refusal would be reported for an empty clipboard.
    PxFaithfulText *faithful = PxFaithfulText::of(item);
    if (!faithful || !faithful->keptAsRead() || !isEditable(item))
        return false;
    faithful->refuseEdit();
    return true;
}

// A text refused from outside says why, without holding the window up.
void tellRefused(const QGraphicsItem *item)
{
    QWidget *parent = nullptr;
    if (item->scene() && !item->scene()->views().isEmpty())
        parent = item->scene()->views().constFirst()->window();
    // open() returns at once, so the box must live on the heap and delete itself when closed. Its
    // parent is the window of the scene's first view, or none when the scene has no view.
    auto *box = new QMessageBox(QMessageBox::Information, QGuiApplication::applicationDisplayName(),
                                PxTextGate::refusal(), QMessageBox::Ok, parent);
    box->setObjectName(QStringLiteral("textRefused"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

// How what shaped holds goes in at cursor: the whole text after it is measured before
// anything lays it out (PxTextGate).
PxTextGate::Insertion insertionOf(const QTextCursor &cursor, const QMimeData *shaped, QTextDocumentFragment *formatted,
                                  QTextDocumentFragment *plain)
{
    // Without HTML, formatted stays as the caller passed it, an empty fragment; plain is filled in
    // either case, so the gate can fall back to it.
    if (shaped->hasHtml())
        *formatted = QTextDocumentFragment::fromHtml(shaped->html(), cursor.document());
    *plain = QTextDocumentFragment::fromPlainText(shaped->text());
    return PxTextGate::insertion(cursor, *formatted, *plain);
}

// What source holds, shaped, at the item's text cursor. True when it held anything.
bool insertShaped(QGraphicsTextItem *item, const QMimeData *source)
{
    const QScopedPointer<QMimeData> shaped(source ? PxLessonTexts::shaped(source) : nullptr);
    if (!shaped)
        return false;
    // From here on the result is true even when nothing goes in, since the source did hold
    // something and the refusal has been reported.
    if (refusedAsKept(item))
        return true;
    QTextCursor cursor = item->textCursor();
    QTextDocumentFragment formatted;
    QTextDocumentFragment plain;
    switch (insertionOf(cursor, shaped.data(), &formatted, &plain)) {
    case PxTextGate::AsFormatted:
        cursor.insertFragment(formatted);
        break;
    case PxTextGate::AsPlain:
        cursor.insertFragment(plain);
        break;
    case PxTextGate::Refused:
        tellRefused(item);
        return true;
    }
    // textCursor() returned a copy, so the item's visible cursor moves behind the inserted text
    // only when the copy is set back.
    item->setTextCursor(cursor);
    return true;
}

bool pastesSelection(const QGraphicsTextItem *item, const QGraphicsSceneMouseEvent *event)
{
    return event->button() == Qt::MiddleButton && isEditable(item) && QGuiApplication::clipboard()->supportsSelection();
}

} // namespace

// The caller owns the result. Only the rich text passes through PxTextGate::shown(); the plain
// text is copied unchanged and is set only when the source has some.
QMimeData *PxLessonTexts::shaped(const QMimeData *source)
{
    const QString rich = richTextOf(source);
    if (rich.isNull() && !source->hasText())
        return nullptr;
    auto *shaped = new QMimeData;
    if (!rich.isNull())
        shaped->setHtml(PxTextGate::shown(rich));
    if (source->hasText())
        shaped->setText(source->text());
    return shaped;
}

bool PxLessonTexts::pasteShaped(QGraphicsTextItem *item, QKeyEvent *event)
{
    if (!event->matches(QKeySequence::Paste) || !isEditable(item))
        return false;
    // Ctrl+Shift+Insert pastes the selection where the system keeps one, as in Qt's own edits.
    const bool selection = QGuiApplication::clipboard()->supportsSelection() && event->key() == Qt::Key_Insert
                           && event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier);
    insertShaped(item, QGuiApplication::clipboard()->mimeData(selection ? QClipboard::Selection : QClipboard::Clipboard));
    // Accepted and reported as handled even when the clipboard held nothing usable, so that the
    // caller does not go on to Qt's own paste, which would read the unshaped markup.
    event->accept();
    return true;
}

void PxLessonTexts::dropShaped(QGraphicsTextItem *item, QGraphicsSceneDragDropEvent *event,
                               const std::function<void()> &base)
{
    const QMimeData *dropped = event->mimeData();
    QScopedPointer<QMimeData> shaped(dropped ? PxLessonTexts::shaped(dropped) : nullptr);
    // A drop of plain text alone keeps its original data, since shaping changes only rich text.
    bool replaced = shaped && !richTextOf(dropped).isNull();
    if (shaped && refusedAsKept(item)) {
        event->ignore();
        return;
    }
    if (shaped && isEditable(item)) {
        QTextCursor cursor(item->document());
        const int at = item->document()->documentLayout()->hitTest(event->pos(), Qt::FuzzyHit);
        // hitTest() may return -1, and characterCount() includes the final paragraph separator:
        // for "abc" it is 4, so the position is held within 0 to 3.
        cursor.setPosition(qBound(0, at, item->document()->characterCount() - 1));
        QTextDocumentFragment formatted;
        QTextDocumentFragment plain;
        const PxTextGate::Insertion insertion = insertionOf(cursor, shaped.data(), &formatted, &plain);
        if (insertion == PxTextGate::Refused) {
            event->ignore();
            tellRefused(item);
            return;
        }
        if (insertion == PxTextGate::AsPlain) {
            // The text is copied out first because reset() deletes the object it comes from. The
            // new data carries no HTML, so the base handler can insert only plain text.
            const QString text = shaped->text();
            shaped.reset(new QMimeData);
            shaped->setText(text);
            replaced = true;
        }
    }
    if (replaced)
        event->setMimeData(shaped.data());
    base();
    // The shaped data is deleted when this function returns, so the event must get its original
    // pointer back and not keep one to freed memory.
    if (replaced)
        event->setMimeData(dropped);
}

void PxLessonTexts::menuPastesShaped(QGraphicsTextItem *item, const std::function<void()> &base)
{
    // Must run first: it opens the menu that is then looked up as the active popup. If no menu or
    // no action named edit-paste is found, nothing is rewired.
    base();
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    QAction *paste = menu ? menu->findChild<QAction *>(QStringLiteral("edit-paste")) : nullptr;
    if (!paste)
        return;
    // Qt's text control, the item's child, would paste the clipboard's markup as it is.
    for (QObject *control : item->children())
        QObject::disconnect(paste, nullptr, control, nullptr);
    // The clipboard is read when Paste is chosen, not when the menu opens. With item as context,
    // the connection ends if the item is destroyed while the menu is still up.
    QObject::connect(paste, &QAction::triggered, item,
                     [item] { insertShaped(item, QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard)); });
}

bool PxLessonTexts::middlePressShaped(QGraphicsTextItem *item, QGraphicsSceneMouseEvent *event)
{
    if (!pastesSelection(item, event))
        return false;
    event->accept();
    return true;
}

bool PxLessonTexts::middleReleaseShaped(QGraphicsTextItem *item, QGraphicsSceneMouseEvent *event)
{
    // The same test as for the press, so a release is taken under the same conditions as the press
    // before it.
    if (!pastesSelection(item, event))
        return false;
    const int at = item->document()->documentLayout()->hitTest(event->pos(), Qt::FuzzyHit);
    QTextCursor cursor = item->textCursor();
    // The cursor moves to the release point before the insertion, because insertShaped() works at
    // the item's current cursor; a miss, -1, becomes the text's start.
    cursor.setPosition(at < 0 ? 0 : at);
    item->setTextCursor(cursor);
    insertShaped(item, QGuiApplication::clipboard()->mimeData(QClipboard::Selection));
    event->accept();
    return true;
}
