#include "pxtextgate.h"

#include <QScopedPointer>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QUrl>
#include <QVariant>
#include <algorithm>
#include <atomic>

#include "pxparsebound.h"
#include "pxqtmodel.h"

namespace {

// A document Qt reads a text into and nothing lays out (no layout is ever asked of it):
// it reads as the document it is read for, whose resources (the sheets a text links) it
// is given.
class ReadDocument : public QTextDocument
{
public:
    explicit ReadDocument(const QTextDocument *like) : m_like(like)
    {
        if (!like)
            return;
        setDefaultFont(like->defaultFont());
        setDefaultStyleSheet(like->defaultStyleSheet());
        setIndentWidth(like->indentWidth());
        setDefaultTextOption(like->defaultTextOption()); // where its lines may break
    }

protected:
    QVariant loadResource(int type, const QUrl &name) override
    {
        return m_like ? m_like->resource(type, name) : QVariant();
    }

private:
    const QTextDocument *m_like;
};

double pixelsOf(const QFont &font)
{
    return font.pixelSize() > 0 ? font.pixelSize() : std::max(1.0, font.pointSizeF()) * 96 / 72;
}

// The height a paragraph of wordsOf() takes beyond its lines: Qt's margins of <p>.
constexpr double ParagraphMargins = 24;

std::atomic<quint64> reads{0};

// The revision of a document when the gate last read a text into it.
const char *const ReadProperty = "pxTextGateRead";

// Qt's reading of shown (the rule's output, shaped) into document, which reads it as like;
// beyond a bound, the words of what Qt built in its place, read into it again where it is
// shown (shows) or measured (model).
void readMeasured(QTextDocument *document, const QTextDocument *like, bool shows, QString *shown,
                  PxTextShape::Result *shaped, PxQtModel *model)
{
    ++reads;
    // What would cost Qt's reading itself too much is never given to it.
    const PxParseBound cost = PxParseBound::of(*shown);
    const bool readable = cost.brokenBound().isEmpty();
    if (readable)
        document->setHtml(*shown);
    PxQtModel measured = readable ? PxQtModel::of(*document) : PxQtModel();
    if (!readable || !PxTextGate::holds(measured)) {
        *shown = PxTextGate::wordsOf(readable ? measured.plain : cost.plain, like);
        shaped->markup = *shown;
        shaped->simplified |= PxTextShape::ShownAsWords;
        if (!shows && !model)
            return;
        ++reads;
        document->setHtml(*shown);
        if (model)
            measured = PxQtModel::of(*document);
    }
    if (model)
        *model = std::move(measured);
}

} // namespace

QString PxTextGate::prepare(QTextDocument *document, const QString &markup, PxTextShape::Result *result,
                            PxQtModel *model)
{
    PxTextShape::Result shaped;
    QString shown = PxTextShape::prepare(document, markup, &shaped);
    ReadDocument read(document);
    readMeasured(&read, document, false, &shown, &shaped, model);
    if (result)
        *result = std::move(shaped);
    return shown;
}

void PxTextGate::read(QTextDocument *document, const QString &markup, PxTextShape::Result *result, PxQtModel *model)
{
    PxTextShape::Result shaped;
    QString shown = PxTextShape::prepare(document, markup, &shaped);
    // A document of no page size is laid out by none: its layout, where it has one, lays
    // out nothing while Qt reads the text, and lays out what was kept once it has its size.
    // Whoever watches the document hears of the change once it has its size again (a
    // handler then reads its width), as it hears of a setHtml().
    const QSizeF page = document->pageSize();
    const int length = document->characterCount();
    const int blocks = document->blockCount();
    const bool modified = document->isModified();
    const bool undo = document->isUndoAvailable();
    const bool redo = document->isRedoAvailable();
    {
        const QSignalBlocker quiet(document);
        document->setPageSize(QSizeF(0, 0));
        readMeasured(document, document, true, &shown, &shaped, model);
        document->setModified(false);
        document->setPageSize(page);
    }
    document->setProperty(ReadProperty, document->revision());
    emit document->contentsChange(0, length, document->characterCount());
    emit document->contentsChanged();
    if (blocks != document->blockCount())
        emit document->blockCountChanged(document->blockCount());
    if (modified)
        emit document->modificationChanged(false);
    if (undo)
        emit document->undoAvailable(false);
    if (redo)
        emit document->redoAvailable(false);
    if (result)
        *result = std::move(shaped);
}

bool PxTextGate::holdsAsRead(const QTextDocument *document)
{
    const QVariant read = document->property(ReadProperty);
    return read.isValid() && read.toInt() == document->revision();
}

quint64 PxTextGate::readsMade()
{
    return reads;
}

QString PxTextGate::shown(const QString &markup, int *simplified)
{
    PxTextShape::Result shaped;
    const QString text = prepare(nullptr, markup, &shaped);
    if (simplified)
        *simplified = shaped.simplified;
    return text;
}

bool PxTextGate::holds(const PxQtModel &model)
{
    return model.brokenBound().isEmpty();
}

bool PxTextGate::holdsInsertion(const QTextCursor &cursor, const QTextDocumentFragment &fragment)
{
    const QTextDocument *document = cursor.document();
    if (!document)
        return false;
    // Qt's own copy of a document: its fragment, nothing laid out.
    const QScopedPointer<QTextDocument> after(document->clone());
    QTextCursor at(after.data());
    at.setPosition(cursor.anchor());
    at.setPosition(cursor.position(), QTextCursor::KeepAnchor);
    at.insertFragment(fragment);
    return holds(PxQtModel::of(*after));
}

PxTextGate::Insertion PxTextGate::insertion(const QTextCursor &cursor, const QTextDocumentFragment &formatted,
                                            const QTextDocumentFragment &plain)
{
    if (!formatted.isEmpty() && holdsInsertion(cursor, formatted))
        return AsFormatted;
    if (holdsInsertion(cursor, plain))
        return AsPlain;
    return Refused;
}

QString PxTextGate::refusal()
{
    return tr("The text was not inserted: with it, the text would hold deeper tables, more pictures, longer "
              "lengths or more lines than a text is laid out with.");
}

QString PxTextGate::wordsOf(const QString &plain, const QTextDocument *like)
{
    const double line = pixelsOf(like ? like->defaultFont() : QFont()) * PxQtModel::LineSpacing;
    // Half the height bound: a document's margins and the sizes of its own font keep far within.
    double room = PxQtModel::MaxHeight / 2;
    QString words;
    words.reserve(plain.size() + plain.size() / 8);
    bool blank = true; // the line before: runs of empty lines (around tables) are one
    for (const QStringRef &paragraph : plain.splitRef(QLatin1Char('\n'))) {
        QString text = paragraph.toString();
        text.remove(QChar::ObjectReplacementCharacter);
        if (text.isEmpty() && blank)
            continue;
        blank = text.isEmpty();
        room -= ParagraphMargins + line;
        const int fits = int(std::max(0.0, room / line));
        if (room < 0)
            break;
        if (text.size() > fits)
            text.truncate(fits);
        room -= line * text.size();
        words += text.isEmpty() ? QStringLiteral("<p style=\"-qt-paragraph-type:empty\"><br /></p>")
                                : QLatin1String("<p>") + text.toHtmlEscaped() + QLatin1String("</p>");
    }
    return words;
}
