#include "pxtextgate.h"

#include <QScopedPointer>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QUrl>
#include <QVariant>
#include <algorithm>
#include <atomic>

#include "pxlayouttrial.h"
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

// Whether Qt lays out and draws markup, held by document, within the trial's limits at
// width (and the narrow width), as like would show it. A provably cheap text
// (PxTextGate::isCheap) is not tried; where no helper can try one, it fails.
bool laysOut(const QTextDocument &document, const PxQtModel &model, const QString &markup, const QTextDocument *like,
             double width)
{
    if (PxTextGate::isCheap(document, model))
        return true;
    for (const double at : PxTextGate::trialWidths(width)) {
        if (PxLayoutTrial::run(markup, like, at) != PxLayoutTrial::Passed)
            return false;
    }
    return true;
}

// The words of plain as shown in place of a text Qt's layout of which broke a bound or
// its trial: the rule's words where the layout is tried in time, else the words in
// paragraphs of a bounded length, fewer and fewer, each tried (or taken as they are where
// no helper tries them).
QString triedWordsOf(const QString &plain, const QTextDocument *like, double width, bool wordsFirst)
{
    if (wordsFirst) {
        const QString words = PxTextGate::wordsOf(plain, like);
        ReadDocument read(like);
        read.setHtml(words);
        if (laysOut(read, PxQtModel::of(read), words, like, width))
            return words;
    }
    for (const int length : {PxTextGate::MaxWordsLength, PxTextGate::FewWordsLength}) {
        const QString words = PxTextGate::boundedWordsOf(plain, length, like);
        PxLayoutTrial::Outcome outcome = PxLayoutTrial::Passed;
        for (const double at : PxTextGate::trialWidths(width)) {
            outcome = PxLayoutTrial::run(words, like, at);
            if (outcome != PxLayoutTrial::Passed)
                break;
        }
        if (outcome == PxLayoutTrial::Passed || outcome == PxLayoutTrial::HelperMissing)
            return words;
    }
    return QString();
}

// Qt's reading of shown (the rule's output, shaped) into document, which reads it as like,
// and its layout tried at width; beyond a bound or past the trial, the words of what Qt
// built in its place, read into it again where it is shown (shows) or measured (model).
void readMeasured(QTextDocument *document, const QTextDocument *like, double width, bool shows, QString *shown,
                  PxTextShape::Result *shaped, PxQtModel *model)
{
    ++reads;
    // What would cost Qt's reading itself too much is never given to it.
    const PxParseBound cost = PxParseBound::of(*shown);
    const bool readable = cost.brokenBound().isEmpty();
    if (readable)
        document->setHtml(*shown);
    PxQtModel measured = readable ? PxQtModel::of(*document) : PxQtModel();
    const bool holds = readable && PxTextGate::holds(measured);
    if (!holds || !laysOut(*document, measured, *shown, like, width)) {
        *shown = triedWordsOf(readable ? measured.plain : cost.plain, like, width, !holds);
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
    readMeasured(&read, document, document ? document->textWidth() : -1, false, &shown, &shaped, model);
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
        readMeasured(document, document, page.width(), true, &shown, &shaped, model);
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
    const PxQtModel model = PxQtModel::of(*after);
    if (!holds(model))
        return false;
    return isCheap(*after, model) || laysOut(*after, model, after->toHtml(), document, document->textWidth());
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

int PxTextGate::runsOf(const QString &paragraph)
{
    int runs = 1;
    QChar::Script last = QChar::Script_Unknown;
    for (int at = 0; at < paragraph.size(); ++at) {
        uint code = paragraph.at(at).unicode();
        if (QChar::isHighSurrogate(code) && at + 1 < paragraph.size() && paragraph.at(at + 1).isLowSurrogate())
            code = QChar::surrogateToUcs4(paragraph.at(at), paragraph.at(++at));
        const QChar::Script script = QChar::script(code);
        if (script == QChar::Script_Common || script == QChar::Script_Inherited)
            continue; // blanks, digits and marks join the run they are in
        if (last != QChar::Script_Unknown && script != last)
            ++runs;
        last = script;
    }
    return runs;
}

bool PxTextGate::isCheap(const QTextDocument &document, const PxQtModel &model)
{
    if (model.tableCells > 0 || model.tableDepth > 0 || model.characters > CheapLength)
        return false;
    qint64 runWork = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block.length() > CheapParagraph)
            return false;
        runWork += qint64(runsOf(block.text())) * block.length();
        if (runWork > CheapRunWork)
            return false;
    }
    return true;
}

QVector<double> PxTextGate::trialWidths(double shown)
{
    if (shown > 0 && shown <= NarrowWidth)
        return {shown};
    if (shown > 0)
        return {shown, NarrowWidth};
    return {NarrowWidth};
}

QString PxTextGate::boundedWordsOf(const QString &plain, int length, const QTextDocument *like)
{
    QString words;
    for (QStringRef paragraph : plain.splitRef(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        while (!paragraph.isEmpty() && words.size() < length) {
            int cut = std::min(paragraph.size(), std::min(MaxWordsParagraph, length - words.size()));
            // Cut between words where the paragraph has a space to cut at.
            const int space = cut < paragraph.size() ? paragraph.left(cut).lastIndexOf(QLatin1Char(' ')) : -1;
            if (space > 0)
                cut = space + 1;
            words += paragraph.left(cut) + QLatin1Char('\n');
            paragraph = paragraph.mid(cut);
        }
    }
    words.chop(1); // the last paragraph's end
    return wordsOf(words, like);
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
