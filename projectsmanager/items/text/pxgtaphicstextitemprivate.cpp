#include "items/text/pxgtaphicstextitemprivate.h"
#include "pxtextdocument.h"
#include "pxtextpictures.h"

#include <QAbstractTextDocumentLayout>
#include <QCursor>
#include <QDesktopServices>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QToolTip>
#include <QUrl>
#include "items/text/pxgtaphicstextitem.h"
#include "items/text/pxlessontexts.h"
#include "pxtextdocument.h"
#include "items/text/pxtextmetrics.h"
#include "model/pxprojectslog.h"
#include "pxlinkaddress.h"
#include "pxplaintext.h"

namespace {

bool isAnchorWith(const QTextFragment &fragment, const QString &href)
{
    const QTextCharFormat format = fragment.charFormat();
    return format.isAnchor() && format.anchorHref() == href;
}

} // namespace

PxGtaphicsTextItemPrivate::PxGtaphicsTextItemPrivate(QGraphicsItem *parent)
    : QGraphicsTextItem(parent)
{
    setAcceptHoverEvents(true);
    setFlag(QGraphicsItem::ItemSendsGeometryChanges, true);
    setCursor(Qt::OpenHandCursor);
}

PxGtaphicsTextItemPrivate::~PxGtaphicsTextItemPrivate() = default;

void PxGtaphicsTextItemPrivate::setUpDocument()
{
    // First of all: what the text shows comes through the lesson's own loader, and a
    // document set later would lose what was set on the first.
    setDocument(PxLessonTexts::newDocument(PxLessonTexts::picturesOf(this), this));
    // Links are reported only through a document; most texts of a lesson just opened get
    // theirs when first shown, and connecting then spares the others the cost.
    if (!connect(this, &QGraphicsTextItem::linkActivated, this, &PxGtaphicsTextItemPrivate::OnLinkClicked)
        || !connect(this, &QGraphicsTextItem::linkHovered, this, &PxGtaphicsTextItemPrivate::OnLinkHover))
        qCWarning(pxProjects, "connect error in Text ITEM!!!\n");
    QTextOption option = document()->defaultTextOption();
    option.setWrapMode(QTextOption::WordWrap);
    document()->setDefaultTextOption(option);
    document()->setDocumentMargin(0);
}

PxTextPictures *PxGtaphicsTextItemPrivate::pictures() const
{
    auto *text = qobject_cast<PxTextDocument *>(document());
    return text ? text->pictures() : nullptr;
}

void PxGtaphicsTextItemPrivate::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    // A deferred text is built before its first drawing, even when drawn apart from its item.
    if (auto *owner = dynamic_cast<PxGtaphicsTextItem *>(parentItem()))
        owner->buildDeferredText();
    // The drawings of a text laid out before it was shown, read for its first drawing.
    if (PxTextPictures *shown = pictures(); shown && shown->isHidden())
        shown->show(document());
    QGraphicsTextItem::paint(painter, option, widget);
}

bool PxGtaphicsTextItemPrivate::recalcMinWidth()
{
    const qreal minimum = PxTextMetrics::minTextWidth(document());
    if (textWidth() >= minimum)
        return false;
    // Taken off its parent while the width changes, so the parent's geometry is not
    // asked for in the middle of the relayout.
    QGraphicsItem *parent = parentItem();
    setParentItem(nullptr);
    setTextWidth(minimum);
    setParentItem(parent);
    setVisible(true);
    update();
    return true;
}

PxHyperlinkRange PxGtaphicsTextItemPrivate::getHyperlinkRange(int position) const
{
    PxHyperlinkRange range;
    if (position < 0)
        return range;
    const QTextBlock block = document()->findBlock(position);
    if (!block.isValid())
        return range;
    QTextBlock::iterator hit = block.begin();
    for (; !hit.atEnd(); ++hit) {
        const QTextFragment fragment = hit.fragment();
        if (fragment.isValid() && fragment.charFormat().isAnchor() && fragment.position() <= position
            && position < fragment.position() + fragment.length())
            break;
    }
    if (hit.atEnd())
        return range;
    const QString href = hit.fragment().charFormat().anchorHref();
    for (QTextBlock::iterator it = hit;; --it) {
        if (!isAnchorWith(it.fragment(), href))
            break;
        range.start = it.fragment().position();
        range.href = href;
        if (it == block.begin())
            break;
    }
    for (QTextBlock::iterator it = hit; !it.atEnd(); ++it) {
        if (!isAnchorWith(it.fragment(), href))
            break;
        range.end = it.fragment().position() + it.fragment().length();
        range.href = href;
    }
    return range;
}

bool PxGtaphicsTextItemPrivate::isOpenableLink(const QString &href)
{
    return PxLinkAddress::forOpening(href).isValid();
}

void PxGtaphicsTextItemPrivate::OnLinkHover(const QString &)
{
}

void PxGtaphicsTextItemPrivate::OnLinkClicked(const QString &)
{
}

void PxGtaphicsTextItemPrivate::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    if (PxLessonTexts::middlePressShaped(this, event))
        return;
    if (m_hoveredHref.isEmpty()) {
        QGraphicsTextItem::mousePressEvent(event);
        return;
    }
    // A document may carry links of any scheme; only what a lesson means leaves the program.
    if (isOpenableLink(m_hoveredHref))
        QDesktopServices::openUrl(PxLinkAddress::forOpening(m_hoveredHref));
    event->accept();
}

void PxGtaphicsTextItemPrivate::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    if (PxLessonTexts::middleReleaseShaped(this, event))
        return;
    if (m_hoveredHref.isEmpty())
        QGraphicsTextItem::mouseReleaseEvent(event);
    else
        event->accept();
}

void PxGtaphicsTextItemPrivate::keyPressEvent(QKeyEvent *event)
{
    if (PxLessonTexts::pasteShaped(this, event))
        return;
    QGraphicsTextItem::keyPressEvent(event);
}

void PxGtaphicsTextItemPrivate::dropEvent(QGraphicsSceneDragDropEvent *event)
{
    PxLessonTexts::dropShaped(this, event, [this, event] { QGraphicsTextItem::dropEvent(event); });
}

void PxGtaphicsTextItemPrivate::contextMenuEvent(QGraphicsSceneContextMenuEvent *event)
{
    PxLessonTexts::menuPastesShaped(this, [this, event] { QGraphicsTextItem::contextMenuEvent(event); });
}

void PxGtaphicsTextItemPrivate::focusInEvent(QFocusEvent *event)
{
    QGraphicsTextItem::focusInEvent(event);
}

void PxGtaphicsTextItemPrivate::hoverMoveEvent(QGraphicsSceneHoverEvent *event)
{
    const int hit = document()->documentLayout()->hitTest(event->pos(), Qt::ExactHit);
    m_linkRects.clear();
    QString href;
    if (hit >= 0) {
        const PxHyperlinkRange range = getHyperlinkRange(hit);
        collectLinkRects(range);
        if (!m_linkRects.isEmpty()) {
            m_hoveredHref = range.href;
            href = range.href;
        }
    }
    showLinkTip(href, hit < 0, event);
    if (m_linkRects.isEmpty() || m_isEditing) {
        setCursor(Qt::OpenHandCursor);
        m_hoveredHref.clear();
    } else {
        setCursor(Qt::PointingHandCursor);
        m_linkRects.clear();
    }
    update();
    QGraphicsTextItem::hoverMoveEvent(event);
}

// One rectangle per layout line that the run covers; nothing when the run is not in one block.
void PxGtaphicsTextItemPrivate::collectLinkRects(const PxHyperlinkRange &range)
{
    const QTextBlock first = document()->findBlock(range.start);
    const QTextBlock last = document()->findBlock(range.end);
    if (!first.isValid() || !last.isValid() || first.position() != last.position() || !first.layout())
        return;
    const QTextLayout *layout = first.layout();
    const int startInBlock = range.start - first.position();
    const int endInBlock = range.end - first.position();
    const QTextLine startLine = layout->lineForTextPosition(startInBlock);
    const QTextLine endLine = layout->lineForTextPosition(endInBlock);
    if (!startLine.isValid() || !endLine.isValid())
        return;
    for (int i = startLine.lineNumber(); i <= endLine.lineNumber(); ++i) {
        const QTextLine line = layout->lineAt(i);
        const qreal top = line.y() + layout->position().y();
        const qreal left = i == startLine.lineNumber() ? line.cursorToX(startInBlock) : line.x();
        const qreal right = i == endLine.lineNumber() ? endLine.cursorToX(endInBlock) : line.x() + line.naturalTextWidth();
        m_linkRects.append(QRectF(left, top, right - left, line.height()));
    }
}

// The address of the link under the mouse, shown at once and kept as the text's own tool
// tip: the view asks the items under a resting mouse for theirs, and hides a tip none has.
void PxGtaphicsTextItemPrivate::showLinkTip(const QString &href, bool offText, const QGraphicsSceneHoverEvent *event)
{
    const bool wasShown = !toolTip().isEmpty();
    const QString tip = linkTip(href);
    setToolTip(tip);
    if (!tip.isEmpty())
        QToolTip::showText(event->screenPos(), tip, event->widget());
    else if ((offText || wasShown) && QToolTip::isVisible())
        QToolTip::hideText();
}

QString PxGtaphicsTextItemPrivate::linkTip(const QString &href)
{
    // Every character of the address: the teacher checks where a link leads by it.
    return href.isEmpty() ? QString() : PxPlainText::asWritten(href);
}

void PxGtaphicsTextItemPrivate::hoverLeaveEvent(QGraphicsSceneHoverEvent *event)
{
    m_linkRects.clear();
    if (!toolTip().isEmpty()) {
        setToolTip(QString());
        if (QToolTip::isVisible())
            QToolTip::hideText();
    }
    prepareGeometryChange();
    update();
    QGraphicsTextItem::hoverLeaveEvent(event);
}

QVariant PxGtaphicsTextItemPrivate::itemChange(GraphicsItemChange change, const QVariant &value)
{
    return QGraphicsTextItem::itemChange(change, value);
}
