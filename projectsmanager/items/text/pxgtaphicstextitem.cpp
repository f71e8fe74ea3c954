/*
 * Puts editable rich text on a page: the item holds frame, size and flags, while one text child
 * holds the document and a PxFaithfulText decides what markup is stored for it. Html comes in
 * through safeSetHtml(), passes PxFaithfulText::read() and goes out again through markup() when
 * saved. Each change of the document comes back through onDocContentsChanged(), which fits the
 * item's size to it. In a deferred item the html and width wait in members until buildContent()
 * leads to buildDeferredContent(). Using m_textItem like a pointer triggers that build and peek()
 * does not, so code that must not build goes through peek().
 */
#include "items/text/pxgtaphicstextitem.h"

#include <QCursor>
#include <QDebug>
#include <QDomDocument>
#include <QGraphicsScene>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include "items/pxitemelement.h"
#include "items/text/pxbase64text.h"
#include "items/text/pxfaithfultext.h"
#include "items/text/pxgtaphicstextitemprivate.h"
#include "items/text/pxlessontexts.h"
#include "pxtextpictures.h"
#include "pxlinkedsheets.h"
#include "pxtextshape.h"
#include "model/pxprojectslog.h"
#include "model/pxxmlnumber.h"

namespace {

// Shared by save() and reconstruct(), so the tag, attribute names and default size written are the
// same ones looked for when reading.
PxItemElement::Form textForm()
{
    PxItemElement::Form form;
    form.tagName = QStringLiteral("TextObject");
    form.widthName = QStringLiteral("text_width");
    form.heightName = QStringLiteral("text_height");
    form.defaultWidth = QStringLiteral("600");
    form.defaultHeight = QStringLiteral("100");
    return form;
}

} // namespace

PxGtaphicsTextItem::PxGtaphicsTextItem(QGraphicsItem *parent)
    : PxGtaphicsTextItem(parent, false)
{
}

// Both kinds of item get the same child, flags and signal connections here; only the making of the
// text document differs. The child is reached through peek() throughout, because the arrow
// operator would call buildContent() on an item still being constructed.
PxGtaphicsTextItem::PxGtaphicsTextItem(QGraphicsItem *parent, bool deferred)
    : PxPageElement(parent)
    , m_textItem(this)
{
    m_textItem.m_child = new PxGtaphicsTextItemPrivate(this);
    PxGtaphicsTextItemPrivate *text = m_textItem.peek();
    m_faithful = new PxFaithfulText(text);
    // Stored as it shows, the text is no longer simplified: its note goes.
    QObject::connect(m_faithful, &PxFaithfulText::storedAsShown, m_faithful, [this] {
        setToolTip(QString());
        update();
    });
    // Edited, it is no longer saved just as it was read: its note says so.
    QObject::connect(m_faithful, &PxFaithfulText::editedSimplified, m_faithful,
                     [this] { setToolTip(PxFaithfulText::editedNote()); });
    if (deferred) {
        deferContent();
    } else {
        // The placeholder is set before setUpText() connects contentsChanged, so setting it does
        // not resize the half-made item. showWritten() comes last, so what is stored for the new
        // text is Qt's writing of it, with the font already set.
        text->setUpDocument();
        text->setHtml(QStringLiteral("New Text..."));
        setUpText();
        m_faithful->showWritten();
    }
    text->setFlag(QGraphicsItem::ItemIsSelectable, false);
    text->setFlag(QGraphicsItem::ItemIsMovable, false);
    text->setPos(0, 0);
    setAcceptHoverEvents(true);
    setFlag(QGraphicsItem::ItemSendsGeometryChanges, true);
    PxGtaphicsTextItem::setEditableMode(true);
    PxGtaphicsTextItem::enableEditMode(false);
    // Focus given to the item goes on to the child, which is the one that handles the keys.
    setFocusProxy(text);
}

// The html is only kept here, neither parsed nor laid out; buildDeferredContent() takes it up
// later. Until then markup() hands it back unchanged.
PxGtaphicsTextItem *PxGtaphicsTextItem::withDeferredText(const QString &html, QGraphicsItem *parent)
{
    auto *item = new PxGtaphicsTextItem(parent, true);
    item->m_deferredHtml = html;
    return item;
}

PxGtaphicsTextItem::~PxGtaphicsTextItem()
{
    // Taken through peek(), so that destroying an item nobody looked at doesn't build its text
    // first. The child owns m_faithful, which goes with it, and the pointer is cleared so that the
    // handle doesn't dangle while the base classes are torn down.
    delete m_textItem.peek();
    m_textItem.m_child = nullptr;
    qCDebug(pxProjects) << "GraphicsItem DELETED!!!!";
}

// What the text document of a new item has before any text is set on it.
void PxGtaphicsTextItem::setUpText()
{
    // Needs the child's document to be in place: the signal is connected to that very document,
    // and watch() follows its edits from here on. A document put in its place later would be
    // connected to neither.
    PxGtaphicsTextItemPrivate *text = m_textItem.peek();
    text->setTextInteractionFlags(Qt::TextEditorInteraction | Qt::LinksAccessibleByMouse);
    QFont font = text->font();
    font.setPixelSize(16);
    font.setFamily(QStringLiteral("Arial"));
    text->setFont(font);
    if (!connect(text->document(), &QTextDocument::contentsChanged, this, &PxGtaphicsTextItem::onDocContentsChanged))
        qCWarning(pxProjects, "failed to connect signal to slot\n");
    m_faithful->watch();
}

// In the order an item made at once gets them: the width it was given, then its text,
// so the size it grows to is the same.
void PxGtaphicsTextItem::buildDeferredContent()
{
    // Deferral must already have ended when this runs: were isContentDeferred() still true,
    // safeSetHtml() below would only put the html back into m_deferredHtml and no text would
    // appear.
    const QString html = m_deferredHtml;
    m_deferredHtml.clear();
    PxGtaphicsTextItemPrivate *text = m_textItem.peek();
    text->setUpDocument();
    // Laid out before it is shown (the first page of a lesson just opened, the others
    // while the editor waits), the text reads its drawings once it is first drawn.
    if (!scene())
        text->pictures()->setHidden(true);
    setUpText();
    // Replaces the editor flags setUpText() has just given: the constructor and setEditableMode()
    // skip the flags of a deferred text, so it gets its read-only state here.
    text->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    // The initial -1 is also Qt's value for a text with no fixed width, so an item whose width was
    // never set isn't given one.
    if (m_deferredTextWidth != text->textWidth()) {
        text->setTextWidth(m_deferredTextWidth);
        text->recalcMinWidth();
    }
    safeSetHtml(html);
}

void PxGtaphicsTextItem::setSize(QSizeF size, Qt::AspectRatioMode mode)
{
    prepareGeometryChange();
    PxGtaphicsTextItemPrivate *text = m_textItem.peek();
    // A deferred text only notes the width, as setting it on the child would mean laying the text
    // out. Otherwise the width is set only if it differs: onDocContentsChanged() passes the text's
    // own width back in, and then just the height is news, with no second layout.
    if (isContentDeferred()) {
        m_deferredTextWidth = size.width();
    } else if (text->textWidth() != size.width()) {
        text->setTextWidth(size.width());
        text->recalcMinWidth();
    }
    PxPageElement::setSize(size, mode);
}

QRectF PxGtaphicsTextItem::boundingRect() const
{
    // The text starts at (0, 0) and the border lies outside it. With a border of 5, a text of 600
    // by 40 and an item height of 100, the result is (-5, -5, 610, 110): the width follows the
    // text, the height the taller of the two.
    const qreal b = getAdaptedBorderSize();
    // The extent depends on the laid-out text, so asking for it ends the deferral, even from this
    // const method.
    buildContent();
    const PxGtaphicsTextItemPrivate *child = m_textItem.peek();
    const QRectF text = child ? child->boundingRect() : QRectF();
    return QRectF(-b, -b, text.width() + 2 * b, qMax(text.height(), m_size.height()) + 2 * b);
}

void PxGtaphicsTextItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    buildContent();
    PxPageElement::paint(painter, option, widget);
    // Drawn by the parent, the translucent boxes lie beneath the child's characters. The child
    // sits at (0, 0), so its coordinates serve here unchanged. A pen of width 0 stays one pixel
    // wide at any zoom.
    for (const QRectF &rect : qAsConst(m_textItem.peek()->m_linkRects)) {
        painter->save();
        painter->setPen(QPen(QColor(131, 127, 164, 50), 0, Qt::SolidLine));
        painter->setBrush(QBrush(QColor(200, 180, 230, 70), Qt::SolidPattern));
        painter->drawRect(rect);
        painter->restore();
    }
    if (!simplifiedMarkRect().isNull())
        PxLessonTexts::drawSimplifiedMark(painter, textArea());
}

QRectF PxGtaphicsTextItem::textArea() const
{
    // Takes the border off again: (-5, -5, 610, 110) with a border of 5 gives (0, 0, 600, 100).
    const qreal b = getAdaptedBorderSize();
    return boundingRect().adjusted(b, b, -b, -b);
}

QRectF PxGtaphicsTextItem::simplifiedMarkRect() const
{
    // The tool tip doubles as the flag for the mark, so a tool tip set on this item for another
    // purpose would make the mark appear too.
    if (!isEditableMode() || toolTip().isEmpty()) // the note of a text shown simplified
        return QRectF();
    return PxLessonTexts::simplifiedMarkRect(textArea());
}

int PxGtaphicsTextItem::type() const
{
    return Type;
}

void PxGtaphicsTextItem::setEditableMode(bool editable)
{
    PxElement::setEditableMode(editable);
    setFlag(QGraphicsItem::ItemIsSelectable, isEditableMode());
    setFlag(QGraphicsItem::ItemIsMovable, isEditableMode());
    // The child stays unselectable and immovable in either mode, so that selecting and dragging
    // act on the whole item and never pull the text out of its frame.
    PxGtaphicsTextItemPrivate *text = m_textItem.peek();
    text->setFlag(QGraphicsItem::ItemIsSelectable, false);
    text->setFlag(QGraphicsItem::ItemIsMovable, false);
    if (!isContentDeferred()) // a deferred text gets these flags when it is built
        text->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
}

bool PxGtaphicsTextItem::selectedForEditing() const
{
    if (isSelected())
        return true;
    // The caption case: an item that can't be selected counts as selected when its parent is. A
    // selectable item that isn't selected gets no such help from its parent.
    return !(flags() & QGraphicsItem::ItemIsSelectable) && parentItem() && parentItem()->isSelected();
}

void PxGtaphicsTextItem::enableEditMode(bool on)
{
    // Only a text about to be edited is built here. Switching editing off, which the constructor
    // and every lost selection do, leaves a deferred text deferred.
    const bool selected = selectedForEditing();
    if (on && selected)
        buildContent();
    PxGtaphicsTextItemPrivate *text = m_textItem.peek();
    if (on) {
        if (selected) {
            text->setTextInteractionFlags(Qt::TextEditorInteraction);
            // The link under the pointer and the link boxes belong to reading; cleared, they are
            // not painted behind text whose links may move as it is edited.
            text->m_hoveredHref.clear();
            text->setCursor(Qt::OpenHandCursor);
            text->m_linkRects.clear();
            text->setFocus(Qt::OtherFocusReason);
        }
    } else if (!isContentDeferred()) {
        text->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    }
    text->m_isEditing = on;
    prepareGeometryChange();
    text->update();
    PxPageElement::enableEditMode(on);
}

void PxGtaphicsTextItem::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event)
{
    // A caption (never selectable itself) is edited as the item that shows it decides.
    if (isEditableMode() && (flags() & QGraphicsItem::ItemIsSelectable))
        enableEditMode(true);
    PxPageElement::mouseDoubleClickEvent(event);
}

// A new parent may bring the text to another lesson, where its pictures and linked style sheets
// are found elsewhere. The markup is read again only while unedited, since a second reading would
// throw the edits away; the size is then worked out anew either way.
QVariant PxGtaphicsTextItem::itemChange(GraphicsItemChange change, const QVariant &value)
{
    // Shown, the text is laid out (PxPageElement::itemChange) before the scene first asks
    // for its extent. Pictures of the lesson's folder asked for before the item was on a lesson:
    if (change == ItemParentHasChanged && !isContentDeferred() && PxLessonTexts::placeChanged(m_textItem.peek()->document())) {
        // and its style sheets, given to Qt in place: the text untouched is set again.
        if (!m_readMarkup.isNull() && PxLinkedSheets::mayLink(m_readMarkup) && !m_faithful->edited())
            safeSetHtml(m_readMarkup);
        onDocContentsChanged();
    }
    // Qt sends this change before it takes effect: value is the state to come and isSelected()
    // still the old one, so the two together pick out the moment a selection is lost.
    if (change == ItemSelectedChange && !value.toBool() && isSelected()) {
        qCDebug(pxProjects) << "SELECTED LOST!";
        // textCursor() returns a copy, so the cleared selection shows only once the cursor is set
        // back.
        QTextCursor cursor = m_textItem->textCursor();
        cursor.clearSelection();
        m_textItem->setTextCursor(cursor);
        m_textItem->clearFocus();
        enableEditMode(false);
    }
    return PxPageElement::itemChange(change, value);
}

void PxGtaphicsTextItem::onDocContentsChanged()
{
    // The item is never asked to be lower than m_size: with m_size 100 high, a document of 60 asks
    // for 100 and one of 140 for 140.
    const qreal height = qMax(m_textItem->document()->size().height(), m_size.height());
    setSize(QSizeF(m_textItem->textWidth(), height), Qt::IgnoreAspectRatio);
    prepareGeometryChange();
    update();
}

// Also shows an item that was hidden: setting or formatting text through the methods here makes it
// visible.
void PxGtaphicsTextItem::afterTextChange()
{
    m_textItem->recalcMinWidth();
    update();
    setVisible(true);
}

void PxGtaphicsTextItem::safeSetPlainText(const QString &text)
{
    m_readMarkup.clear();
    setToolTip(QString());
    m_textItem->setPlainText(text);
    // Must follow setPlainText(): it takes the text as it stands at that moment as the one to
    // store.
    m_faithful->showWritten();
    afterTextChange();
}

void PxGtaphicsTextItem::safeSetHtml(const QString &html)
{
    // While deferred, a later html simply replaces the earlier one, and only the last is ever
    // parsed.
    if (isContentDeferred()) {
        m_deferredHtml = html;
        return;
    }
    // The scene must hear of the change while boundingRect() still gives the old extent, or
    // remains of the old text could stay on screen.
    prepareGeometryChange();
    PxTextShape::Result shaped;
    m_faithful->read(html, &shaped);
    // Null unless the shape result asks for the markup to be kept; itemChange() tests for that
    // null before it reads the text again.
    m_readMarkup = shaped.keepsRead() ? html : QString();
    setToolTip(m_faithful->note(shaped.simplified));
    afterTextChange();
}

QString PxGtaphicsTextItem::markup() const
{
    // Answered from the kept string, so asking for the markup doesn't build the document.
    if (isContentDeferred())
        return m_deferredHtml;
    return m_faithful->markup();
}

void PxGtaphicsTextItem::safeMergeCharFormat(QTextCharFormat format)
{
    // The cursor is a copy, so selecting the word under it leaves the teacher's cursor and
    // selection alone. Merging sets only the properties present in format; the others keep their
    // values.
    QTextCursor cursor = m_textItem->textCursor();
    if (!cursor.hasSelection())
        cursor.select(QTextCursor::WordUnderCursor);
    cursor.mergeCharFormat(format);
    afterTextChange();
}

void PxGtaphicsTextItem::save(QString, QDomDocument &doc, QDomElement &parent)
{
    const PxItemElement::Form form = textForm();
    QDomElement element = PxItemElement::createElement(doc, form, this);
    qCDebug(pxProjects) << "Text Item Save position: " << element.attribute(QStringLiteral("x"))
             << element.attribute(QStringLiteral("y"));
    element.appendChild(doc.createTextNode(PxBase64Text::encode(markup())));
    PxItemElement::appendEffects(doc, element, graphicsEffect());
    parent.appendChild(element);
}

PxPageElement *PxGtaphicsTextItem::reconstruct(QString, QDomElement &element)
{
    const PxItemElement::Form form = textForm();
    // Another tag is turned down before anything is read or changed, so the item is left as it
    // was.
    if (element.tagName() != form.tagName)
        return nullptr;
    const PxItemElement::Values values = PxItemElement::readValues(element, form);
    QGraphicsEffect *effect = PxItemElement::readEffect(element);
    // The text goes in before the stored values are applied, so the resizing it sets off comes
    // first and not on top of them.
    safeSetHtml(PxBase64Text::decode(element.text(), true));
    PxItemElement::applyValues(this, values, form, effect);
    return this;
}

bool PxGtaphicsTextItem::isHyperlinkInSelection() const
{
    // Turning the handle into a pointer builds a deferred text, so the cursor and document below
    // are those of the real text.
    if (!m_textItem)
        return false;
    const QTextCursor cursor = m_textItem->textCursor();
    const int end = cursor.selectionEnd();
    const QTextDocument *document = m_textItem->document();
    const QTextBlock last = document->findBlock(end);
    for (QTextBlock block = document->findBlock(cursor.selectionStart()); block.isValid(); block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.isValid() && fragment.charFormat().isAnchor() && fragment.position() < end)
                return true;
        }
        // Checked after the block's fragments, so the block holding the end of the selection is
        // walked too.
        if (block.position() == last.position())
            break;
    }
    return false;
}

// Qt splits a link into fragments wherever its format changes, so the selection is matched against
// a run of fragments with one href. Take a link at 10 to 20, bold up to 14: selecting 10 to 20
// covers both pieces and the second ends at the end, so the href is given. Selecting 10 to 17
// fails, as the second piece reaches beyond 17. An empty selection covers no fragment and gives
// false.
bool PxGtaphicsTextItem::selectedHyperlink(QString *href) const
{
    if (!m_textItem)
        return false;
    const QTextCursor cursor = m_textItem->textCursor();
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    const QTextDocument *document = m_textItem->document();
    const QTextBlock block = document->findBlock(start);
    // A selection running over several paragraphs is never taken as one link.
    if (block.position() != document->findBlock(end).position())
        return false;
    QString remembered;
    bool inLink = false;
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (!fragment.isValid())
            continue;
        const QTextCharFormat format = fragment.charFormat();
        const int fragmentEnd = fragment.position() + fragment.length();
        const bool covered = format.isAnchor() && fragment.position() >= start && fragmentEnd <= end;
        if (!covered) {
            if (format.isAnchor())
                remembered = format.anchorHref();
            if (inLink)
                return false;
            continue;
        }
        // A link that began before the selection shows as an equal href just before it.
        if (!inLink && (fragment.position() != start || format.anchorHref() == remembered))
            return false;
        // Two different links side by side are not one link, even when both are wholly selected.
        if (inLink && format.anchorHref() != remembered)
            return false;
        remembered = format.anchorHref();
        if (fragmentEnd == end) {
            *href = remembered;
            return true;
        }
        inLink = true;
    }
    if (inLink)
        *href = remembered;
    return inLink;
}

bool PxGtaphicsTextItem::isSelectionIsHyperlink() const
{
    QString href;
    return selectedHyperlink(&href);
}

QString PxGtaphicsTextItem::getSelectedHyperlinkHref() const
{
    QString href;
    // A null string means the selection isn't one link.
    return selectedHyperlink(&href) ? href : QString();
}

void PxGtaphicsTextItem::setHyperlink(QString href)
{
    QTextCharFormat format;
    format.setAnchor(true);
    format.setAnchorHref(href);
    // Underlined in the colour of its characters: a colour of the line alone is one no
    // stored text keeps.
    format.setUnderlineStyle(QTextCharFormat::SingleUnderline);
    format.setForeground(QBrush(Qt::blue, Qt::SolidPattern));
    safeMergeCharFormat(format);
}

void PxGtaphicsTextItem::editHyperlink(QString href)
{
    // Only the address is merged, so colour and underline stay as they are. The anchor flag isn't
    // set either: the text is expected to be a link already.
    QTextCharFormat format;
    format.setAnchorHref(href);
    safeMergeCharFormat(format);
}

void PxGtaphicsTextItem::removeHyperlink()
{
    if (!m_textItem)
        return;
    const QTextCursor selection = m_textItem->textCursor();
    const int start = selection.selectionStart();
    const int end = selection.selectionEnd();
    QTextDocument *document = m_textItem->document();
    const QTextBlock last = document->findBlock(end);
    // Every link fragment overlapping the selection, gathered before any format changes
    // split the fragments under the walk.
    struct Overlap
    {
        // Document positions, with to just past the last character.
        int from;
        int to;
        QTextCharFormat format;
    };
    QList<Overlap> overlaps;
    for (QTextBlock block = document->findBlock(start); block.isValid(); block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid() || !fragment.charFormat().isAnchor())
                continue;
            // Cut to the selection: a link at 10 to 20 with 15 to 30 selected gives 15 to 20, and
            // its first half stays a link. One at 3 to 8 with 10 to 20 selected gives 10 to 8 and
            // is dropped by the test below, as is everything when nothing is selected.
            const int from = qMax(fragment.position(), start);
            const int to = qMin(fragment.position() + fragment.length(), end);
            if (to > from)
                overlaps.append({ from, to, fragment.charFormat() });
        }
        if (block.position() == last.position())
            break;
    }
    // The link goes as if it had never been: its properties are taken away, not set empty,
    // so the text stores as it shows.
    for (const Overlap &overlap : qAsConst(overlaps)) {
        // setCharFormat() replaces the whole format, so each piece starts from its own one to keep
        // its font, size and weight. Merging could not do this, since it can't take properties
        // away.
        QTextCharFormat plain = overlap.format;
        for (int property : { int(QTextFormat::IsAnchor), int(QTextFormat::AnchorHref), int(QTextFormat::AnchorName) })
            plain.clearProperty(property);
        plain.setUnderlineStyle(QTextCharFormat::NoUnderline);
        plain.setForeground(QBrush(Qt::black, Qt::SolidPattern));
        // A cursor of its own keeps the teacher's selection as it is. Changing formats moves no
        // characters, so the positions gathered above hold for every piece.
        QTextCursor cursor(document);
        cursor.setPosition(overlap.from);
        cursor.setPosition(overlap.to, QTextCursor::KeepAnchor);
        cursor.setCharFormat(plain);
    }
    m_textItem->recalcMinWidth();
}
