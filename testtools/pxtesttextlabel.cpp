#include "pxtesttextlabel.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QTextLayout>
#include <QTextOption>
#include <QToolTip>
#include <QtMath>
#include "pxplaintext.h"
#include "pxtextdocument.h"
#include "pxtextpictures.h"
#include "pxtextgate.h"
#include "pxtextshape.h"

namespace {
// The width a long formatted text asks for before it wraps, in average characters.
const int kPreferredCharacters = 60;
quint64 layouts = 0;
}

quint64 PxTestTextLabel::layoutsDone()
{
    return layouts;
}

// Qt's document layout lays the text out anew each time the document tells it of new
// content, a new width or new options, and says so with its update signal: counted here,
// whoever made the change.
void PxTestTextLabel::countLayouts(QTextDocument *document)
{
    connect(document->documentLayout(), &QAbstractTextDocumentLayout::update, document, [] { ++layouts; });
}

void PxTestTextLabel::layOut(QTextDocument *document, qreal width)
{
    if (document->textWidth() == width)
        return;
    document->setTextWidth(width);
}

PxTestTextLabel::PxTestTextLabel(QWidget *parent)
    : QLabel(parent)
{
    // QLabel's own rich text loads what a text names from any file: it gets plain text
    // only, and formatting is drawn here through the test's pictures.
    setTextFormat(Qt::PlainText);
}

PxTestTextLabel::~PxTestTextLabel() = default;

void PxTestTextLabel::setPictureFolder(const QString &folder)
{
    m_folder = folder;
    m_document.reset();
    updateGeometry();
    update();
}

void PxTestTextLabel::showText(const QString &text, bool formatted)
{
    // A formatted text may hold links, whose addresses show as the pointer moves over them.
    if (formatted)
        setMouseTracking(true);
    m_formatted = formatted;
    m_formattedText = formatted ? text : QString();
    setText(text);
}

bool PxTestTextLabel::isFormatted() const
{
    // Any text set since, through QLabel, is plain.
    return m_formatted && text() == m_formattedText;
}

void PxTestTextLabel::setBreaksLongWords(bool on)
{
    m_breaksLongWords = on;
    updateGeometry();
    update();
}

bool PxTestTextLabel::drawsDocument() const
{
    return isFormatted() || (m_breaksLongWords && wordWrap());
}

QString PxTestTextLabel::note() const
{
    if (!isFormatted())
        return QString();
    document();
    return m_note;
}

QTextDocument *PxTestTextLabel::document() const
{
    const bool formatted = isFormatted();
    if (m_document && m_shownText == text() && m_shownFormatted == formatted) {
        if (applyOptions(m_document.get()))
            m_measures = Measures(); // the text is laid out anew at its width
        return m_document.get();
    }
    m_shownText = text();
    m_shownFormatted = formatted;
    // Pictures are counted against the bound per text shown, not per text ever shown.
    const QString folder = m_folder;
    m_document.reset(new PxTextDocument(QSharedPointer<PxTextPictures>::create([folder] { return folder; })));
    PxTextDocument *document = m_document.get();
    // A document of no size is laid out by none: the text is laid out once it is set up.
    document->setPageSize(QSizeF(0, 0));
    countLayouts(document);
    document->setDocumentMargin(0);
    document->setDefaultFont(font());
    applyOptions(document);
    PxTextShape::Result shaped;
    if (formatted)
        PxTextGate::read(document, m_shownText, &shaped);
    else
        document->setPlainText(m_shownText);
    m_note = PxTextShape::note(shaped.simplified);
    fitPictures(document, qMax(minimumWidth(), width()) - extraWidth());
    layOut(document, -1); // the text as set, unwrapped
    m_measures = Measures();
    // A picture decoded apart arrives later: the label measures the text anew, grows to
    // it and shows it. The label's own layouts at other widths change the text's size
    // too, and ask for nothing: the label's size hint stays what it was.
    auto *self = const_cast<PxTestTextLabel *>(this);
    connect(document->documentLayout(), &QAbstractTextDocumentLayout::update, self, [self] { self->update(); });
    connect(document, &QTextDocument::contentsChanged, self, [self] {
        self->m_measures = Measures();
        self->updateGeometry();
    });
    return document;
}

void PxTestTextLabel::fitPictures(QTextDocument *document, int room)
{
    if (room <= 0)
        return;
    QList<QPair<int, QTextImageFormat>> scaled; // changed after the walk, which a change would upset
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QTextImageFormat format = fragment.charFormat().toImageFormat();
            if (!format.isValid() || format.hasProperty(QTextFormat::ImageWidth))
                continue;
            const QVariant picture = document->resource(QTextDocument::ImageResource, QUrl(format.name()));
            const QSize size = picture.type() == QVariant::Pixmap ? picture.value<QPixmap>().size()
                                                                   : picture.value<QImage>().size();
            if (size.width() <= room)
                continue;
            format.setWidth(room);
            format.setHeight(qreal(size.height()) * room / size.width());
            for (int at = 0; at < fragment.length(); ++at)
                scaled.append(qMakePair(fragment.position() + at, format));
        }
    }
    for (const auto &picture : qAsConst(scaled)) {
        QTextCursor cursor(document);
        cursor.setPosition(picture.first);
        cursor.setPosition(picture.first + 1, QTextCursor::KeepAnchor);
        cursor.setCharFormat(picture.second);
    }
}

PxTestTextLabel::WholeLines PxTestTextLabel::wholeLines(QTextDocument *document, qreal room)
{
    WholeLines whole;
    whole.height = room;
    if (document->size().height() <= room)
        return whole;
    QAbstractTextDocumentLayout *layout = document->documentLayout();
    qreal shown = 0;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const QTextLayout *lines = block.layout();
        const qreal top = layout->blockBoundingRect(block).top() - lines->boundingRect().top();
        for (int i = 0; i < lines->lineCount(); ++i) {
            const QTextLine line = lines->lineAt(i);
            const qreal bottom = top + line.y() + line.height();
            if (bottom > room) {
                if (shown > 0)
                    whole.height = shown;
                return whole;
            }
            shown = bottom;
            whole.lastBlock = block;
            whole.lastLine = i;
        }
    }
    if (shown > 0)
        whole.height = shown;
    whole.lastBlock = QTextBlock(); // every line has room: nothing is cut
    return whole;
}

// The last whole line of a text cut short ends in an ellipsis, as a plain text's does: in
// place of its last characters when the line has no room left for it. Drawn at its end,
// the left one in a right-to-left paragraph. Returns the part of that line to leave undrawn.
QRectF PxTestTextLabel::drawEllipsis(QPainter *painter, QTextDocument *document, const WholeLines &whole,
                                     qreal width, const QColor &color)
{
    const QTextLayout *lines = whole.lastBlock.layout();
    const QTextLine line = lines->lineAt(whole.lastLine);
    const QPointF origin = QPointF(document->documentLayout()->blockBoundingRect(whole.lastBlock).topLeft())
                           - lines->boundingRect().topLeft();
    QTextCursor end(document);
    end.setPosition(whole.lastBlock.position() + line.textStart() + line.textLength());
    const QTextCharFormat format = end.charFormat();
    const QFont font = format.font().resolve(document->defaultFont());
    const QString ellipsis(QChar(0x2026));
    const qreal room = QFontMetricsF(font, painter->device()).horizontalAdvance(ellipsis);
    const QRectF natural = line.naturalTextRect();
    const bool rightToLeft = whole.lastBlock.textDirection() == Qt::RightToLeft;
    qreal cut = 0;
    if (!rightToLeft) {
        cut = origin.x() + natural.right();
        if (cut + room > width)
            cut = origin.x() + line.cursorToX(line.xToCursor(width - room - origin.x(), QTextLine::CursorBetweenCharacters));
    } else {
        cut = origin.x() + natural.left();
        if (cut - room < 0)
            cut = origin.x() + line.cursorToX(line.xToCursor(room - origin.x(), QTextLine::CursorBetweenCharacters));
    }
    const qreal top = origin.y() + line.y();
    painter->save();
    painter->setFont(font);
    painter->setPen(format.foreground().style() != Qt::NoBrush ? format.foreground().color() : color);
    painter->drawText(QPointF(rightToLeft ? cut - room : cut, top + line.ascent()), ellipsis);
    painter->restore();
    return rightToLeft ? QRectF(0, top, qMax(0.0, cut), line.height())
                       : QRectF(cut, top, qMax(0.0, width - cut), line.height());
}

bool PxTestTextLabel::applyOptions(QTextDocument *document) const
{
    QTextOption option = document->defaultTextOption();
    // Left unless the label says otherwise, and logical, as a text box aligns it: a
    // right-to-left paragraph stands at the right.
    Qt::Alignment horizontal = alignment() & Qt::AlignHorizontal_Mask;
    if (!horizontal)
        horizontal = Qt::AlignLeft;
    const QTextOption::WrapMode wrap = wordWrap() ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::ManualWrap;
    if (option.alignment() == horizontal && option.wrapMode() == wrap)
        return false;
    option.setAlignment(horizontal);
    option.setWrapMode(wrap);
    document->setDefaultTextOption(option);
    return true;
}

int PxTestTextLabel::extraWidth() const
{
    const QMargins margins = contentsMargins();
    return margins.left() + margins.right() + 2 * qMax(0, margin()) + markRoom();
}

int PxTestTextLabel::markSize() const
{
    return qMax(8, fontMetrics().height() * 3 / 4);
}

int PxTestTextLabel::markRoom() const
{
    return note().isEmpty() ? 0 : markSize() + 2;
}

int PxTestTextLabel::extraHeight() const
{
    const QMargins margins = contentsMargins();
    return margins.top() + margins.bottom() + 2 * qMax(0, margin());
}

int PxTestTextLabel::textWidthFor(int width) const
{
    return qMax(1, width - extraWidth());
}

int PxTestTextLabel::unwrappedWidth() const
{
    QTextDocument *text = document();
    if (m_measures.unwrapped < 0) {
        layOut(text, -1);
        m_measures.unwrapped = qCeil(text->idealWidth());
    }
    return m_measures.unwrapped;
}

int PxTestTextLabel::narrowestWidth() const
{
    QTextDocument *text = document();
    if (m_measures.narrowest < 0) {
        layOut(text, 1);
        m_measures.narrowest = qCeil(text->idealWidth());
    }
    return m_measures.narrowest;
}

int PxTestTextLabel::textHeight(int textWidth) const
{
    QTextDocument *text = document();
    const auto kept = m_measures.heights.constFind(textWidth);
    if (kept != m_measures.heights.constEnd())
        return kept.value();
    // A window dragged wider and narrower passes many widths: only the latest are kept.
    if (m_measures.heights.size() >= Measures::MaxHeights)
        m_measures.heights.clear();
    layOut(text, textWidth);
    const int height = qCeil(text->size().height());
    m_measures.heights.insert(textWidth, height);
    return height;
}

QSize PxTestTextLabel::sizeHint() const
{
    if (!drawsDocument())
        return QLabel::sizeHint();
    int width = unwrappedWidth();
    if (wordWrap())
        width = qMin(width, qMax(minimumWidth() - extraWidth(), fontMetrics().averageCharWidth() * kPreferredCharacters));
    return QSize(width + extraWidth(), textHeight(qMax(1, width)) + extraHeight());
}

QSize PxTestTextLabel::minimumSizeHint() const
{
    if (!drawsDocument())
        return QLabel::minimumSizeHint();
    if (!wordWrap())
        return sizeHint();
    // Wrapped, it may be as narrow as its widest word or picture.
    const int width = narrowestWidth();
    return QSize(width + extraWidth(), heightForWidth(width + extraWidth()));
}

bool PxTestTextLabel::hasHeightForWidth() const
{
    return drawsDocument() ? wordWrap() : QLabel::hasHeightForWidth();
}

int PxTestTextLabel::heightForWidth(int width) const
{
    if (!drawsDocument())
        return QLabel::heightForWidth(width);
    return textHeight(textWidthFor(width)) + extraHeight();
}

void PxTestTextLabel::paintEvent(QPaintEvent *event)
{
    if (!drawsDocument()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    const QRect area = textArea();
    if (markRoom() > 0)
        style()->standardIcon(QStyle::SP_MessageBoxInformation, nullptr, this)
            .paint(&painter, QRect(area.right() + 3, area.top(), markSize(), markSize()));
    QTextDocument *text = document();
    const int top = placeText(text, area);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = palette();
    context.palette.setColor(QPalette::Text, palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                                             foregroundRole()));
    painter.translate(area.left(), top);
    context.clip = QRectF(0, area.top() - top, area.width(), area.height());
    // A text taller than the label, drawn from its top, ends on its last whole line and
    // not on one cut through, with an ellipsis standing for what follows.
    QRegion shown(context.clip.toAlignedRect());
    if (top == area.top()) {
        const WholeLines whole = wholeLines(text, area.height());
        context.clip.setHeight(whole.height);
        shown = QRegion(context.clip.toAlignedRect());
        if (whole.lastBlock.isValid()) {
            painter.setClipRect(context.clip);
            const QRectF undrawn = drawEllipsis(&painter, text, whole, area.width(),
                                                context.palette.color(QPalette::Text));
            shown -= QRegion(undrawn.toAlignedRect());
        }
    }
    painter.setClipRegion(shown);
    text->documentLayout()->draw(&painter, context);
}

QRect PxTestTextLabel::textArea() const
{
    const int inset = qMax(0, margin());
    return contentsRect().adjusted(inset, inset, -inset - markRoom(), -inset);
}

int PxTestTextLabel::placeText(QTextDocument *text, const QRect &area) const
{
    layOut(text, wordWrap() ? area.width() : -1);
    const int height = qCeil(text->size().height());
    int top = area.top();
    if (alignment() & Qt::AlignVCenter)
        top += (area.height() - height) / 2;
    else if (alignment() & Qt::AlignBottom)
        top += area.height() - height;
    return top;
}

QString PxTestTextLabel::linkAt(const QPoint &pos) const
{
    if (!isFormatted())
        return QString();
    QTextDocument *text = document();
    const QRect area = textArea();
    const int top = placeText(text, area);
    return text->documentLayout()->anchorAt(QPointF(pos - QPoint(area.left(), top)));
}

// A link's address is shown the moment the pointer is over it, as written: the reader
// sees where it leads before anything else. Elsewhere the label's note, if any.
bool PxTestTextLabel::showTip(const QPoint &pos, const QPoint &globalPos)
{
    return PxPlainText::showLinkTip(linkAt(pos), globalPos, this, &m_linkShown);
}

bool PxTestTextLabel::event(QEvent *event)
{
    if (event->type() == QEvent::MouseMove && isFormatted()) {
        const auto *move = static_cast<QMouseEvent *>(event);
        showTip(move->pos(), move->globalPos());
    } else if (event->type() == QEvent::Leave && m_linkShown) {
        QToolTip::hideText();
        m_linkShown = false;
    }
    if (event->type() != QEvent::ToolTip)
        return QLabel::event(event);
    const auto *help = static_cast<QHelpEvent *>(event);
    if (showTip(help->pos(), help->globalPos()))
        return true;
    if (note().isEmpty())
        return QLabel::event(event);
    QToolTip::showText(help->globalPos(), note(), this);
    return true;
}

void PxTestTextLabel::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::LayoutDirectionChange)
        m_document.reset();
    QLabel::changeEvent(event);
}
