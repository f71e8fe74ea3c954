#include "pxlimitedtextedit.h"

#include <QHelpEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QMimeData>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextCharFormat>
#include <QTimer>
#include "pxplaintext.h"
#include "pxtextpictures.h"
#include "pxtextgate.h"
#include "pxtextshape.h"

#include <climits>

PxLimitedTextEdit::PxLimitedTextEdit(QWidget *parent)
    : QTextEdit(parent)
    , m_pictures(QSharedPointer<PxTextPictures>::create())
{
    // What is typed or pasted goes in as plain characters: pasted markup could name files
    // from anywhere, and a plain text would only drop it on save.
    setAcceptRichText(false);
    viewport()->setMouseTracking(true);
    connect(document(), &QTextDocument::contentsChange, this, &PxLimitedTextEdit::noteChange);
    // After the edit is complete: the document may be changed again there.
    connect(document(), &QTextDocument::contentsChanged, this, &PxLimitedTextEdit::keepFaithful);
    connect(document(), &QTextDocument::contentsChanged, this, &PxLimitedTextEdit::keepWithin);
}

void PxLimitedTextEdit::setRoom(Room room)
{
    m_room = std::move(room);
}

void PxLimitedTextEdit::setPictureFolder(std::function<QString()> folder)
{
    m_folder = std::move(folder);
    m_pictures = QSharedPointer<PxTextPictures>::create(m_folder);
}

void PxLimitedTextEdit::showTestText(const QString &text, bool formatted)
{
    // Pictures of the text shown before are neither kept nor counted against this one.
    clear();
    // Nothing of the text shown before: the format typed text takes starts as the box's own.
    setCurrentCharFormat(QTextCharFormat());
    m_pictures = QSharedPointer<PxTextPictures>::create(m_folder);
    m_sheets.clear();
    m_showsFormatted = formatted;
    // What the test holds is shown whole: it may be longer than the room, which counts
    // only what is typed from now on.
    m_trimming = true;
    m_showing = true;
    if (formatted) {
        m_markup.setSource(text, [this](const QUrl &name) { return styleSheet(name); });
        PxTextShape::Result shaped;
        // Read once, into the document shown; typed text keeps taking the box's own format.
        PxTextGate::read(document(), m_markup.shown(), &shaped);
        setCurrentCharFormat(QTextCharFormat());
        // A text shown simplified says so; what is not edited is kept as written.
        setToolTip(PxTextShape::note(shaped.simplified));
        m_markup.shownAs(document(), shaped.isSimplified());
    } else {
        m_markup.setSource(QString(), {});
        setToolTip(QString());
        setPlainText(text);
    }
    m_showing = false;
    m_trimming = false;
    document()->setModified(false);
    m_shownHtml = document()->toHtml();
}

QString PxLimitedTextEdit::plainText() const
{
    QString text = toPlainText();
    if (m_showsFormatted)
        text.remove(QChar::ObjectReplacementCharacter);
    return text;
}

QString PxLimitedTextEdit::testText() const
{
    return m_showsFormatted ? markup() : plainText();
}

// The markup read, with what was edited since written again: only what the text itself
// holds, without the font and colours of this box, so the text looks alike wherever it
// is shown. Every picture keeps the name the text gave it.
QString PxLimitedTextEdit::markup() const
{
    return m_markup.markup(document());
}

QString PxLimitedTextEdit::styleSheet(const QUrl &name)
{
    const auto known = m_sheets.constFind(name);
    if (known != m_sheets.constEnd())
        return known.value();
    const QString sheet = m_pictures->load(nullptr, QTextDocument::StyleSheetResource, name).toString();
    m_sheets.insert(name, sheet);
    return sheet;
}

bool PxLimitedTextEdit::changedSinceShown() const
{
    return document()->toHtml() != m_shownHtml;
}

QVariant PxLimitedTextEdit::loadResource(int type, const QUrl &name)
{
    const QVariant resource = m_pictures->load(document(), type, name);
    if (!resource.isNull())
        return resource;
    // An empty answer that is not null: Qt would otherwise look for the name itself.
    if (type == QTextDocument::StyleSheetResource)
        return QVariant(QString(QLatin1String("")));
    return QVariant(QByteArray(""));
}

// Positions count one per character and one per paragraph break, as the plain text does.
int PxLimitedTextEdit::length() const
{
    if (m_showsFormatted)
        return markup().size();
    return document()->characterCount() - 1;
}

int PxLimitedTextEdit::roomForInsertion() const
{
    if (!m_room)
        return INT_MAX;
    const QTextCursor cursor = textCursor();
    return m_room() - (length() - (cursor.selectionEnd() - cursor.selectionStart()));
}

// Whether the text control takes the key's text as typed text: its own rule,
// which leaves keys held with Ctrl (or Ctrl and Shift) to the shortcuts.
bool PxLimitedTextEdit::typesText(const QKeyEvent *event)
{
    const QString text = event->text();
    if (text.isEmpty())
        return false;
    const QChar c = text.at(0);
    if (c.category() == QChar::Other_Format)
        return true;
    if (event->modifiers() == Qt::ControlModifier
            || event->modifiers() == (Qt::ShiftModifier | Qt::ControlModifier))
        return false;
    return c.isPrint() || c.category() == QChar::Other_PrivateUse || c == QLatin1Char('\t')
            || (c.isHighSurrogate() && text.size() > 1 && text.at(1).isLowSurrogate());
}

void PxLimitedTextEdit::keyPressEvent(QKeyEvent *event)
{
    if (m_showsFormatted && !isReadOnly() && event->matches(QKeySequence::Bold)) {
        event->accept();
        toggleBold();
        return;
    }
    int inserted = 0;
    if (event->matches(QKeySequence::InsertParagraphSeparator)
            || event->matches(QKeySequence::InsertLineSeparator))
        inserted = 1;
    else if (typesText(event))
        inserted = event->text().size();
    // A paste comes through insertFromMimeData.
    if (!isReadOnly() && inserted > 0 && inserted > roomForInsertion()) {
        event->accept();
        refuse();
        return;
    }
    QTextEdit::keyPressEvent(event);
}

void PxLimitedTextEdit::insertFromMimeData(const QMimeData *source)
{
    if (!source || isReadOnly())
        return;
    // The editor takes no rich text: a paste inserts the source's plain characters.
    const QString plain = source->text();
    const int room = roomForInsertion();
    // The whole text after the paste is measured before anything lays it out.
    if (!PxTextGate::holdsInsertion(textCursor(), QTextDocumentFragment::fromPlainText(plain.left(qMax(0, room))))) {
        tell(&m_tooLargePending, &PxLimitedTextEdit::tooLargeToShow);
        return;
    }
    if (plain.size() <= room) {
        QTextEdit::insertFromMimeData(source);
        return;
    }
    QTextCursor cursor = textCursor();
    cursor.insertText(plain.left(qMax(0, room)));
    setTextCursor(cursor);
    ensureCursorVisible();
    refuse();
}

bool PxLimitedTextEdit::showLinkTip(const QPoint &pos, const QPoint &globalPos)
{
    const QString link = m_showsFormatted ? anchorAt(pos) : QString();
    return PxPlainText::showLinkTip(link, globalPos, viewport(), &m_linkShown);
}

void PxLimitedTextEdit::mouseMoveEvent(QMouseEvent *event)
{
    QTextEdit::mouseMoveEvent(event);
    showLinkTip(event->pos(), event->globalPos());
}

bool PxLimitedTextEdit::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        if (showLinkTip(help->pos(), help->globalPos()))
            return true;
    }
    return QTextEdit::viewportEvent(event);
}

void PxLimitedTextEdit::inputMethodEvent(QInputMethodEvent *event)
{
    const QString commit = event->commitString();
    const int room = roomForInsertion() + event->replacementLength();
    if (!isReadOnly() && commit.size() > room) {
        event->setCommitString(commit.left(qMax(0, room)), event->replacementStart(), event->replacementLength());
        refuse();
    }
    QTextEdit::inputMethodEvent(event);
}

void PxLimitedTextEdit::toggleBold()
{
    QTextCursor cursor = textCursor();
    if (!cursor.hasSelection())
        cursor.select(QTextCursor::WordUnderCursor);
    if (!cursor.hasSelection())
        return;
    QTextCharFormat bold;
    const bool isBold = cursor.charFormat().fontWeight() > QFont::Normal;
    bold.setFontWeight(isBold ? QFont::Normal : QFont::Bold);
    const int before = length();
    m_trimming = true;
    cursor.mergeCharFormat(bold);
    m_trimming = false;
    // A format takes room in the markup: beyond the room it is taken back.
    if (m_room && length() > qMax(before, m_room())) {
        m_trimming = true;
        m_takingBack = true;
        document()->undo();
        m_takingBack = false;
        markupTakenBack();
        m_trimming = false;
        refuse();
    }
}

// An edit whose markup would not show as the box does is taken back, undone step by step
// to what the markup last written shows: the text is never saved otherwise than shown.
// Where no step Qt holds comes back to it (an undo may take back the last step there is,
// and what it leaves no markup writes), the text stored is shown again in place.
void PxLimitedTextEdit::keepFaithful()
{
    if (!m_showsFormatted || m_showing || m_takingBack || m_keepingFaithful)
        return;
    m_keepingFaithful = true;
    m_trimming = true;
    const bool undone = m_markup.undoUntilFaithful(document(), [this] { undo(); });
    if (undone && !m_markup.faithful())
        showStored();
    m_trimming = false;
    m_keepingFaithful = false;
    // Stored as it shows, the text is simplified no longer: its note goes.
    if (!m_markup.simplified() && !toolTip().isEmpty())
        setToolTip(QString());
    if (!undone)
        return;
    tell(&m_takenBackPending, &PxLimitedTextEdit::takenBack);
    emit textChanged();
}

// The markup last written shown again, the cursor kept where it was as far as the text
// reaches; the undo history goes with the document it was of. The text still counts as
// changed since first shown where it is.
void PxLimitedTextEdit::showStored()
{
    const QString stored = m_markup.markup(document());
    const QString shownHtml = m_shownHtml;
    const int position = textCursor().position();
    showTestText(stored, true);
    m_shownHtml = shownHtml;
    document()->setModified(document()->toHtml() != m_shownHtml);
    QTextCursor cursor(document());
    cursor.setPosition(qBound(0, position, document()->characterCount() - 1));
    setTextCursor(cursor);
}

void PxLimitedTextEdit::refuse()
{
    tell(&m_refusalPending, &PxLimitedTextEdit::refused);
}

void PxLimitedTextEdit::tell(bool *pending, void (PxLimitedTextEdit::*signal)())
{
    if (*pending)
        return;
    *pending = true;
    QTimer::singleShot(0, this, [this, pending, signal] {
        *pending = false;
        emit (this->*signal)();
    });
}

// A change taken back leaves the markup as it was before the change, not as written for
// it: however long that writing was, the text is no longer than before.
void PxLimitedTextEdit::markupTakenBack()
{
    if (!m_markup.takeBack(document()))
        m_markup.noteChange(0, document()->characterCount(), document()->characterCount());
    // The owner keeps the markup as it is again.
    emit textChanged();
}

void PxLimitedTextEdit::noteChange(int position, int removed, int added)
{
    if (m_showsFormatted && !m_showing && !m_takingBack)
        m_markup.noteChange(position, removed, added);
    m_changeFrom = position;
    m_changeEnd = position + added;
}

void PxLimitedTextEdit::keepWithin()
{
    if (m_trimming || !m_room)
        return;
    const int excess = length() - m_room();
    if (excess <= 0)
        return;
    // Only what the last change brought goes: text that was there stays. A character
    // typed into a formatted text may take several of its markup, so the change goes whole.
    const int end = qMin(m_changeEnd, document()->characterCount() - 1);
    const int from = m_showsFormatted ? m_changeFrom : qMax(m_changeFrom, end - excess);
    if (from >= end)
        return;
    m_trimming = true;
    m_takingBack = m_showsFormatted;
    QTextCursor cursor(document());
    cursor.setPosition(from);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    m_takingBack = false;
    if (m_showsFormatted)
        markupTakenBack();
    m_trimming = false;
    refuse();
}

QString PxLimitedTextEdit::takenBackNote()
{
    return tr("This change could not be saved as the text shows it, so it was undone.");
}
