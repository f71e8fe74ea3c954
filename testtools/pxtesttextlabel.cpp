#include "pxtesttextlabel.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QHelpEvent>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QTextLayout>
#include <QTextOption>
#include <QToolTip>
#include <QtMath>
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
    m_formatted = formatted;
    m_formattedText = formatted ? text : QString();
    setText(text);
}

bool PxTestTextLabel::isFormatted() const
{
    // Any text set since, through QLabel, is plain.
    return m_formatted && text() == m_formattedText;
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
    if (m_document && m_shownText == text()) {
        if (applyOptions(m_document.get()))
            m_measures = Measures(); // the text is laid out anew at its width
        return m_document.get();
    }
    m_shownText = text();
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
    PxTextGate::read(document, m_shownText, &shaped);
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

qreal PxTestTextLabel::wholeLinesHeight(QTextDocument *document, qreal room)
{
    if (document->size().height() <= room)
        return room;
    QAbstractTextDocumentLayout *layout = document->documentLayout();
    qreal shown = 0;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const QTextLayout *lines = block.layout();
        const qreal top = layout->blockBoundingRect(block).top() - lines->boundingRect().top();
        for (int i = 0; i < lines->lineCount(); ++i) {
            const QTextLine line = lines->lineAt(i);
            const qreal bottom = top + line.y() + line.height();
            if (bottom > room)
                return shown > 0 ? shown : room;
            shown = bottom;
        }
    }
    return shown > 0 ? shown : room;
}

bool PxTestTextLabel::applyOptions(QTextDocument *document) const
{
    QTextOption option = document->defaultTextOption();
    const Qt::Alignment horizontal =
        QStyle::visualAlignment(layoutDirection(), alignment() & Qt::AlignHorizontal_Mask);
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
    if (!isFormatted())
        return QLabel::sizeHint();
    int width = unwrappedWidth();
    if (wordWrap())
        width = qMin(width, qMax(minimumWidth() - extraWidth(), fontMetrics().averageCharWidth() * kPreferredCharacters));
    return QSize(width + extraWidth(), textHeight(qMax(1, width)) + extraHeight());
}

QSize PxTestTextLabel::minimumSizeHint() const
{
    if (!isFormatted())
        return QLabel::minimumSizeHint();
    if (!wordWrap())
        return sizeHint();
    // Wrapped, it may be as narrow as its widest word or picture.
    const int width = narrowestWidth();
    return QSize(width + extraWidth(), heightForWidth(width + extraWidth()));
}

bool PxTestTextLabel::hasHeightForWidth() const
{
    return isFormatted() ? wordWrap() : QLabel::hasHeightForWidth();
}

int PxTestTextLabel::heightForWidth(int width) const
{
    if (!isFormatted())
        return QLabel::heightForWidth(width);
    return textHeight(textWidthFor(width)) + extraHeight();
}

void PxTestTextLabel::paintEvent(QPaintEvent *event)
{
    if (!isFormatted()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    const int inset = qMax(0, margin());
    const int mark = markRoom();
    const QRect area = contentsRect().adjusted(inset, inset, -inset - mark, -inset);
    if (mark > 0)
        style()->standardIcon(QStyle::SP_MessageBoxInformation, nullptr, this)
            .paint(&painter, QRect(area.right() + 3, area.top(), markSize(), markSize()));
    QTextDocument *text = document();
    layOut(text, wordWrap() ? area.width() : -1);
    const int height = qCeil(text->size().height());
    int top = area.top();
    if (alignment() & Qt::AlignVCenter)
        top += (area.height() - height) / 2;
    else if (alignment() & Qt::AlignBottom)
        top += area.height() - height;
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = palette();
    context.palette.setColor(QPalette::Text, palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                                             foregroundRole()));
    painter.translate(area.left(), top);
    context.clip = QRectF(0, area.top() - top, area.width(), area.height());
    // A text taller than the label, drawn from its top, ends on its last whole line and
    // not on one cut through.
    if (top == area.top())
        context.clip.setHeight(wholeLinesHeight(text, area.height()));
    painter.setClipRect(context.clip);
    text->documentLayout()->draw(&painter, context);
}

bool PxTestTextLabel::event(QEvent *event)
{
    if (event->type() != QEvent::ToolTip || note().isEmpty())
        return QLabel::event(event);
    QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), note(), this);
    return true;
}

void PxTestTextLabel::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::LayoutDirectionChange)
        m_document.reset();
    QLabel::changeEvent(event);
}
