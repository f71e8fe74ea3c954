/*
 * Draws a launcher, a caption above one button, and turns clicks into either a request to play the
 * test file or editing of the caption. The caption may be built late: code that needs it goes
 * through caption(), which builds it first, while code that must not trigger this checks
 * isContentDeferred() or reads m_caption directly. Changes to the caption's document come back
 * through onContentsChanged(), which fits the launcher's height to the text. Selection controls
 * editing: a press on an already selected launcher may start it after a delay, and deselecting
 * ends it. Saving and reconstructing share one form, so that tag and defaults agree.
 */
#include "items/testlauncher/pxgraphicstestitem.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QCursor>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QGraphicsScene>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include "items/audio/pxgraphicspromenubutton.h"
#include "items/pxitemelement.h"
#include "items/text/pxbase64text.h"
#include "items/text/pxgtaphicstextitem.h"
#include "items/text/pxgtaphicstextitemprivate.h"
#include "model/pxprojectslog.h"

namespace {

const char LaunchButton = 1;
// With the caption at x 20 in a launcher 200 wide, 20 + 160 leaves 20 free on the right. Later
// changes of the launcher's width don't alter this text width here.
const qreal CaptionWidth = 160; // a new launcher's width less the caption's margins

PxItemElement::Form testForm()
{
    PxItemElement::Form form;
    form.tagName = QStringLiteral("TestObject");
    form.defaultWidth = QStringLiteral("100");
    form.defaultHeight = QStringLiteral("100");
    form.readsRotateOpacity = false;
    form.hasResource = true;
    return form;
}

// The text is encoded before it goes into the node, so markup in a caption can't mix with the XML;
// readTexts() does the decoding.
QDomElement textChild(QDomDocument &doc, const QString &name, const QString &text)
{
    QDomElement child = doc.createElement(name);
    child.appendChild(doc.createTextNode(PxBase64Text::encode(text)));
    return child;
}

} // namespace

PxGraphicsTestItem::PxGraphicsTestItem(QString testFile, QGraphicsItem *parent)
    : PxGraphicsTestItem(testFile, parent, false)
{
}

PxGraphicsTestItem::PxGraphicsTestItem(QString testFile, QGraphicsItem *parent, bool deferredCaption)
    : PxPageElement(parent)
{
    m_resizable = false;
    PxGraphicsTestItem::setResourceFile(testFile);
    PxPageElement::setSize(QSizeF(200, 100), Qt::IgnoreAspectRatio);

    // The button has to be in the list before the caption can report changes, because the height
    // is computed from both.
    auto *button = new PxGraphicsProMenuButton;
    button->loadIcon(QStringLiteral("skins/test_button.png"));
    button->m_type = LaunchButton;
    button->m_twoState = false;
    m_buttons.append(button);

    if (deferredCaption)
        deferContent();
    else
        createCaption();
    // This must follow the choice above: it goes to the caption unless the content is marked as
    // deferred.
    setEditableMode(true);
    m_passed = false;
}

PxGraphicsTestItem *PxGraphicsTestItem::withDeferredCaption(QString testFile, const QString &html,
                                                            QGraphicsItem *parent)
{
    // The constructor leaves a deferred caption alone, so the HTML can be handed over afterwards,
    // but it must be in place before the first call of caption(), which uses it up.
    auto *item = new PxGraphicsTestItem(testFile, parent, true);
    item->m_deferredCaption = html;
    return item;
}

void PxGraphicsTestItem::createCaption()
{
    m_caption = new PxGtaphicsTextItem(this);
    m_caption->setPos(20, 20);
    m_caption->m_textItem->setPlainText(QStringLiteral("Test description"));
    m_caption->m_textItem->setTextWidth(CaptionWidth);
    m_caption->setFlag(QGraphicsItem::ItemIsMovable, false);
    m_caption->setFlag(QGraphicsItem::ItemIsSelectable, false);
    m_caption->setAcceptHoverEvents(false);
    // Connected after the first text and width are set, so those two steps don't change the
    // constructor's size of 200 x 100.
    if (!connect(m_caption->m_textItem->document(), &QTextDocument::contentsChanged, this,
                 &PxGraphicsTestItem::onContentsChanged))
        qCWarning(pxProjects, "failed to connect signal to slot\n");
    m_caption->setVisible(true);
}

void PxGraphicsTestItem::buildDeferredContent()
{
    // The caption must exist first, since both later steps reach it through caption(). The
    // editable mode is then applied again because setEditableMode() skipped the caption while it
    // was deferred. The HTML comes last and replaces the starting text, with onContentsChanged()
    // already connected to fit the height.
    createCaption();
    setEditableMode(isEditableMode());
    const QString html = m_deferredCaption;
    m_deferredCaption.clear();
    setCaptionText(html);
}

PxGtaphicsTextItem *PxGraphicsTestItem::caption() const
{
    buildContent();
    return m_caption;
}

PxGraphicsTestItem::~PxGraphicsTestItem()
{
    // The buttons are no graphics items or QObject children of the launcher, so this list owns
    // them; pointers obtained from buttons() end here. The timer has the launcher as its parent
    // and needs no delete.
    qDeleteAll(m_buttons);
    m_buttons.clear();
}

QRectF PxGraphicsTestItem::boundingRect() const
{
    return PxPageElement::boundingRect();
}

void PxGraphicsTestItem::enableEditMode(bool on)
{
    caption()->enableEditMode(on);
    PxPageElement::enableEditMode(on);
}

void PxGraphicsTestItem::setEditableMode(bool on)
{
    PxElement::setEditableMode(on);
    const bool editable = isEditableMode();
    setFlag(QGraphicsItem::ItemIsSelectable, editable);
    setFlag(QGraphicsItem::ItemIsMovable, editable);
    if (isContentDeferred()) // given to the caption when it is built
        return;
    // The caption moves and is selected only with its launcher.
    PxGtaphicsTextItem *text = caption();
    text->setEditableMode(editable);
    // Cleared after the caption's own setEditableMode(), so that flags set by that call don't
    // last.
    text->setFlag(QGraphicsItem::ItemIsSelectable, false);
    text->setFlag(QGraphicsItem::ItemIsMovable, false);
}

int PxGraphicsTestItem::type() const
{
    return Type;
}

void PxGraphicsTestItem::setResourceFile(QString path)
{
    m_resFileName = path;
    // A result belongs to the file that was played, so a new file starts as not passed. No
    // scenario event is fired for this.
    m_passed = false;
}

void PxGraphicsTestItem::setCaptionText(QString html)
{
    caption()->safeSetHtml(html);
}

QString PxGraphicsTestItem::captionText() const
{
    return caption()->markup();
}

void PxGraphicsTestItem::setButtonText(QString text)
{
    m_buttonText = text;
}

QString PxGraphicsTestItem::buttonText() const
{
    return m_buttonText;
}

void PxGraphicsTestItem::setPassed(bool passed)
{
    // Stored before the event, so a handler that asks isPassed() gets the new result. An unchanged
    // result fires again: two calls with true give two events.
    m_passed = passed;
    if (passed)
        onTestPassed();
    else
        onTestFailed();
}

bool PxGraphicsTestItem::isPassed() const
{
    return m_passed;
}

void PxGraphicsTestItem::onContentsChanged()
{
    prepareGeometryChange();
    if (!m_buttons.isEmpty() && m_caption) { // a caption being made reports its first text
        // The 50 covers the 20 above the caption, the gap of 4 that paint() leaves and 26 below
        // the button. A caption 40 high and a button 30 high give 120, with the button from 64 to
        // 94. The width is kept.
        const qreal height = m_caption->boundingRect().height() + 50 + m_buttons.first()->height();
        setSize(QSizeF(m_size.width(), height), Qt::IgnoreAspectRatio);
    }
    update();
}

void PxGraphicsTestItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    PxPageElement::paint(painter, option, widget);
    if (m_buttons.isEmpty())
        return;
    const PxGtaphicsTextItem *text = caption();
    // Cut to whole pixels: a caption at 20 that is 31.6 high gives int(55.6) = 55. The button is
    // centred, so in a width of 200 one 60 wide starts at 70. Its place is stored anew at each
    // paint, in the launcher's coordinates, as it moves with the caption's height.
    const qreal y = int(text->pos().y() + text->boundingRect().height() + 4);
    const QRectF r = boundingRect();
    for (PxGraphicsProMenuButton *button : qAsConst(m_buttons)) {
        const qreal x = r.width() / 2 - button->width() / 2;
        button->m_placeRect = QRectF(x, y, button->width(), button->height());
        painter->drawPixmap(QPointF(x, y), button->m_pixmap);
        painter->drawText(QPointF(x + 60, y + 22), m_buttonText);
    }
}

PxGraphicsProMenuButton *PxGraphicsTestItem::buttonAt(const QPointF &pos) const
{
    return PxGraphicsProMenuButton::buttonAt(m_buttons, pos);
}

void PxGraphicsTestItem::hoverMoveEvent(QGraphicsSceneHoverEvent *event)
{
    if (buttonAt(event->pos())) {
        setCursor(Qt::PointingHandCursor);
        return;
    }
    setCursor(Qt::OpenHandCursor);
    PxPageElement::hoverMoveEvent(event);
}

void PxGraphicsTestItem::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    if (PxGraphicsProMenuButton *button = buttonAt(event->pos())) {
        update();
        // Sent on the press, not the release. Returning here keeps the press from the page
        // element, so it starts no selection or move.
        emit OnButtonClick(this, button->m_type);
        return;
    }
    // An unselected launcher leaves the press to the scene, which selects it and gives it
    // the same press again: that press did not find it selected.
    const bool selectedByThisPress = m_pressFoundUnselected;
    // On a first click the scene's two deliveries go like this: the first finds the launcher
    // unselected and sets the flag, the second finds it selected but sees the flag and clears it.
    // Neither counts as a caption click. The next press finds the flag cleared and may count.
    m_pressFoundUnselected = !isSelected();
    m_captionClick = !selectedByThisPress && event->button() == Qt::LeftButton && isEditableMode() && isSelected()
                     && !isEditModeEnabled() && onCaptionText(event->pos());
    PxPageElement::mousePressEvent(event);
}

void PxGraphicsTestItem::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    // A press that travels as far as the drag distance, measured on the screen and so independent
    // of zoom, was a move and not a click.
    const bool still = (event->screenPos() - event->buttonDownScreenPos(Qt::LeftButton)).manhattanLength()
                       < QApplication::startDragDistance();
    if (m_captionClick && still && event->button() == Qt::LeftButton) {
        if (!m_captionEditing) {
            m_captionEditing = new QTimer(this);
            m_captionEditing->setSingleShot(true);
            connect(m_captionEditing, &QTimer::timeout, this, [this] {
                // Checked again because the launcher may have been deselected or made not editable
                // while the timer ran. The position was stored for the same delay, as the event is
                // gone by now.
                if (isSelected() && isEditableMode())
                    editCaption(m_captionClickPos);
            });
        }
        m_captionClickPos = event->pos();
        m_captionEditing->start(QApplication::doubleClickInterval());
    }
    m_captionClick = false;
    PxPageElement::mouseReleaseEvent(event);
}

void PxGraphicsTestItem::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event)
{
    PxPageElement::mouseDoubleClickEvent(event);
    // The second click of a double-click begins no editing of the caption.
    m_captionClick = false;
    if (m_captionEditing)
        m_captionEditing->stop();
}

void PxGraphicsTestItem::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F2 && event->modifiers() == Qt::NoModifier && isEditableMode() && isSelected()
        && !isEditModeEnabled()) {
        editCaption();
        event->accept();
        return;
    }
    PxPageElement::keyPressEvent(event);
}

// Where the caption's text is drawn: its frame reaches out beyond it.
bool PxGraphicsTestItem::onCaptionText(const QPointF &pos) const
{
    const QGraphicsItem *text = caption()->m_textItem.peek();
    return text->contains(text->mapFromItem(this, pos));
}

void PxGraphicsTestItem::editCaption(const QPointF &pos)
{
    enableEditMode(true);
    PxGtaphicsTextItemPrivate *text = caption()->m_textItem;
    // F2 passes no position, and the default (-1, -1) is tested like another point: off the text,
    // editing begins with the text cursor where it was.
    if (!onCaptionText(pos))
        return;
    const int at = text->document()->documentLayout()->hitTest(text->mapFromItem(this, pos), Qt::FuzzyHit);
    if (at < 0)
        return;
    // textCursor() returns a copy, so the new position takes effect only through setTextCursor().
    QTextCursor cursor = text->textCursor();
    cursor.setPosition(at);
    text->setTextCursor(cursor);
}

QVariant PxGraphicsTestItem::itemChange(GraphicsItemChange change, const QVariant &value)
{
    // This change is announced before it happens, so isSelected() still gives the old state and
    // the branch runs just when a selected launcher is being deselected. A deferred caption has
    // nothing to end, and asking for it would build it.
    if (change == ItemSelectedChange && !value.toBool() && isSelected() && !isContentDeferred()) {
        PxGtaphicsTextItemPrivate *text = caption()->m_textItem.peek();
        QTextCursor cursor = text->textCursor();
        cursor.clearSelection();
        text->setTextCursor(cursor);
        text->clearFocus();
        enableEditMode(false);
    }
    return PxPageElement::itemChange(change, value);
}

void PxGraphicsTestItem::save(QString folder, QDomDocument &doc, QDomElement &parent)
{
    QDomElement element = PxItemElement::createElement(doc, testForm(), this);
    // A file of that name already in the folder is kept (QFile::copy does not overwrite).
    if (QFileInfo::exists(m_resFileName))
        QFile::copy(m_resFileName, folder + "/" + QFileInfo(m_resFileName).fileName());
    PxItemElement::setFileName(element, m_resFileName);
    // captionText() builds a deferred caption, so saving does this even for a launcher that was
    // not yet shown.
    element.appendChild(textChild(doc, QStringLiteral("captionText"), captionText()));
    element.appendChild(textChild(doc, QStringLiteral("buttonText"), m_buttonText));
    m_scenarioEngine.save(doc, element);
    parent.appendChild(element);
}

void PxGraphicsTestItem::readTexts(const QDomElement &element, QString *caption, QString *button)
{
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        // An element without a text node leaves the caller's string as it was, so callers should
        // pass strings with a sensible starting value. If a tag occurs twice, the later one wins.
        if (!child.firstChild().isText())
            continue;
        const QString text = child.firstChild().toText().data();
        if (child.tagName() == QLatin1String("captionText"))
            *caption = PxBase64Text::decode(text, false);
        else if (child.tagName() == QLatin1String("buttonText"))
            *button = PxBase64Text::decode(text, false);
    }
}

PxPageElement *PxGraphicsTestItem::reconstruct(QString folder, QDomElement &element)
{
    const PxItemElement::Form form = testForm();
    // A foreign element is turned away before anything is changed.
    if (element.tagName() != form.tagName)
        return nullptr;
    const PxItemElement::Values values = PxItemElement::readValues(element, form);
    QString caption;
    QString button;
    readTexts(element, &caption, &button);
    setResourceFile(PxItemElement::resourcePath(folder, values.fileName));
    setPos(values.x, values.y);
    // Set before the caption, whose change of text makes onContentsChanged() compute the height
    // anew. Stored as 300 x 500, the launcher keeps the 300, but its height then follows from the
    // text.
    setSize(QSizeF(values.width, values.height), Qt::IgnoreAspectRatio);
    setButtonText(button);
    setCaptionText(caption);
    setZValue(values.z);
    return this;
}
