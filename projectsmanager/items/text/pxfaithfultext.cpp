#include "items/text/pxfaithfultext.h"

#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QGraphicsView>
#include <QGuiApplication>
#include <QMessageBox>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include "items/text/pxlessontexts.h"
#include "pxlinkedsheets.h"
#include "pxparsebound.h"
#include "pxtextdocument.h"
#include "pxtextgate.h"

namespace {

// Below this many characters of markup no text's words, a line each, grow taller than a
// text is laid out within at the fonts of a lesson's texts, nor do its characters and tags
// pass MaxPlaces: none is looked at for it.
const int LooksFrom = 100000;

// The lines of plain that hold anything: a text's words as its markup lists them.
QString filledLines(const QString &plain)
{
    QString lines;
    lines.reserve(plain.size());
    for (const QStringRef &line : plain.splitRef(QLatin1Char('\n'))) {
        if (line.trimmed().isEmpty())
            continue;
        if (!lines.isEmpty())
            lines += QLatin1Char('\n');
        lines += line;
    }
    return lines;
}

// The characters of plain a text's words show: no blanks, no object places.
int shownCharacters(const QString &plain)
{
    int count = 0;
    for (const QChar c : plain)
        count += !c.isSpace() && c != QChar::ObjectReplacementCharacter;
    return count;
}

// The same of markup written by PxTextGate::wordsOf(): what lies outside its tags, an
// entity one character.
int wordsCharacters(const QString &markup)
{
    int count = 0;
    bool inTag = false;
    bool inEntity = false;
    for (const QChar c : markup) {
        if (inTag) {
            inTag = c != QLatin1Char('>');
        } else if (inEntity) {
            inEntity = c != QLatin1Char(';');
        } else if (c == QLatin1Char('<')) {
            inTag = true;
        } else {
            inEntity = c == QLatin1Char('&');
            count += !c.isSpace();
        }
    }
    return count;
}

} // namespace

PxFaithfulText::PxFaithfulText(QGraphicsTextItem *item)
    : QObject(item)
    , m_item(item)
{
}

QTextDocument *PxFaithfulText::document() const
{
    return m_item->document();
}

// The sheets a text links, read as the text shown reads them: from the lesson's folder.
PxTextMarkup::Sheets PxFaithfulText::sheets() const
{
    auto *text = qobject_cast<PxTextDocument *>(document());
    return text ? PxTextMarkup::Sheets(PxLinkedSheets::readerOf(text->pictures())) : PxTextMarkup::Sheets();
}

void PxFaithfulText::watch()
{
    if (m_watching)
        return;
    m_watching = true;
    connect(document(), &QTextDocument::contentsChange, this, &PxFaithfulText::noteChange);
    // After the edit is complete: the document may be changed again there.
    connect(document(), &QTextDocument::contentsChanged, this, &PxFaithfulText::keepFaithful);
}

void PxFaithfulText::read(const QString &html, PxTextShape::Result *shaped)
{
    m_showing = true;
    m_cut = false;
    m_keptAsRead = readTooLarge(html, shaped);
    if (!m_keptAsRead) {
        PxLessonTexts::readGated(m_item, html, shaped);
        // Shown as its words (Qt's model of it broke a bound), the text would be stored as its
        // words alone once edited: it is kept as read too.
        m_keptAsRead = shaped->simplified & PxTextShape::ShownAsWords;
    }
    if (m_keptAsRead) {
        m_markup.setSource(QString(), sheets());
    } else {
        // A text shown simplified keeps its markup as read as well: an edit writes only what it
        // touched where that shows as the text does, else the text as it shows; checked either way.
        m_markup.setSource(html, sheets());
        m_markup.shownAs(document(), shaped->isSimplified());
    }
    m_read = m_keptAsRead ? html : QString();
    m_edited = false;
    m_showing = false;
}

// Qt's reading of a text holds all of it at once (a text of 360,000 short paragraphs
// takes it 350 MiB), only for its words to be shown where the text is that long: its
// words are read from the markup and shown, cut where they grow too tall.
bool PxFaithfulText::readTooLarge(const QString &html, PxTextShape::Result *shaped)
{
    if (html.size() < LooksFrom)
        return false;
    const PxParseBound cost = PxParseBound::of(html);
    const QString lines = filledLines(cost.plain);
    const QString words = PxTextGate::wordsOf(lines, document());
    m_cut = wordsCharacters(words) < shownCharacters(lines);
    // A tag's '<' stands for the element Qt makes of it; a picture's data address holds none.
    if (!m_cut && cost.plain.size() + html.count(QLatin1Char('<')) <= MaxPlaces)
        return false;
    PxLessonTexts::readGated(m_item, words, shaped);
    shaped->simplified |= PxTextShape::ShownAsWords;
    return true;
}

void PxFaithfulText::showWritten()
{
    m_keptAsRead = false;
    m_read.clear();
    m_markup.setWritten(document(), sheets());
    m_edited = false;
}

void PxFaithfulText::showAs(const QString &markup)
{
    m_keptAsRead = false;
    m_read.clear();
    m_markup.setSource(markup, sheets());
    m_markup.shownAs(document(), false);
    m_edited = false;
}

QString PxFaithfulText::note(int simplified) const
{
    if (m_keptAsRead)
        return m_cut ? cutNote() : wordsNote();
    return PxTextShape::note(simplified);
}

PxFaithfulText *PxFaithfulText::of(const QGraphicsTextItem *item)
{
    return item ? item->findChild<PxFaithfulText *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

QString PxFaithfulText::markup()
{
    if (m_keptAsRead)
        return m_read;
    const QString stored = m_markup.markup(document());
    // A stored text is read back as formatted only where it looks so (Qt::mightBeRichText):
    // one that begins with text on its first line is put in the elements Qt reads it in anyway.
    if (stored.isEmpty() || Qt::mightBeRichText(stored))
        return stored;
    return QStringLiteral("<html><body>") + stored + QStringLiteral("</body></html>");
}

void PxFaithfulText::noteChange(int position, int removed, int added)
{
    if (m_showing)
        return;
    m_edited = true;
    m_markup.noteChange(position, removed, added);
}

// An edit whose markup would not read back as the text shows is undone step by step to
// what the markup last written shows; where no step Qt holds comes back to it, the
// markup stored is shown again in place.
void PxFaithfulText::keepFaithful()
{
    if (m_showing || m_keepingFaithful)
        return;
    if (m_keptAsRead) {
        keepAsRead();
        return;
    }
    QTextDocument *text = document();
    m_keepingFaithful = true;
    const bool simplified = m_markup.simplified();
    const bool undone = m_markup.undoUntilFaithful(text, [text] { text->undo(); });
    if (undone && !m_markup.faithful())
        showStored();
    m_keepingFaithful = false;
    if (undone)
        tellTakenBack();
    if (simplified && !m_markup.simplified())
        emit storedAsShown();
    else if (simplified && m_edited && !undone)
        emit editedSimplified();
}

void PxFaithfulText::showStored()
{
    readAgain(m_markup.markup(document()));
    m_edited = true;
}

void PxFaithfulText::readAgain(const QString &markup)
{
    const QString stored = markup; // read() replaces what markup may refer to
    const int position = m_item->textCursor().position();
    PxTextShape::Result shaped;
    read(stored, &shaped);
    QTextCursor cursor(document());
    cursor.setPosition(qBound(0, position, document()->characterCount() - 1));
    m_item->setTextCursor(cursor);
}

// The document read (the words shown) holds no step to undo beyond the edits since.
void PxFaithfulText::keepAsRead()
{
    QTextDocument *text = document();
    m_keepingFaithful = true;
    while (text->isUndoAvailable())
        text->undo();
    if (!PxTextGate::holdsAsRead(text))
        readAgain(m_read);
    m_edited = false;
    m_keepingFaithful = false;
    refuseEdit();
}

void PxFaithfulText::tell(const QString &note, const QString &name)
{
    QWidget *parent = nullptr;
    if (m_item->scene() && !m_item->scene()->views().isEmpty())
        parent = m_item->scene()->views().constFirst()->window();
    auto *box = new QMessageBox(QMessageBox::Information, QGuiApplication::applicationDisplayName(), note,
                                QMessageBox::Ok, parent);
    box->setObjectName(name);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

// Said once for the edits of one event, without holding the window up.
void PxFaithfulText::tellTakenBack()
{
    if (m_tellPending)
        return;
    m_tellPending = true;
    QTimer::singleShot(0, this, [this] {
        m_tellPending = false;
        tell(takenBackNote(), QStringLiteral("textTakenBack"));
        emit takenBack();
    });
}

void PxFaithfulText::refuseEdit()
{
    if (m_refusalPending)
        return;
    m_refusalPending = true;
    QTimer::singleShot(0, this, [this] {
        m_refusalPending = false;
        tell(keptNote(), QStringLiteral("textKeptAsRead"));
        emit editRefused();
    });
}

QString PxFaithfulText::takenBackNote()
{
    return tr("This change could not be saved as the text shows it, so it was undone.");
}

QString PxFaithfulText::keptNote()
{
    return tr("This text is too large to be shown whole, so it is kept as it is in the file and can't be "
              "changed here.");
}

QString PxFaithfulText::wordsNote()
{
    return tr("This text is too large to be shown with its formatting: only its words are shown. It is kept as "
              "it is in the file and can't be changed here.");
}

QString PxFaithfulText::cutNote()
{
    return tr("This text is too long to be shown whole: only its first words are shown, without their "
              "formatting. It is kept as it is in the file and can't be changed here.");
}

QString PxFaithfulText::editedNote()
{
    return tr("This text is shown simplified: it holds deeper tables, more pictures or longer lengths than a "
              "text is laid out with. It is saved as it was read, with your changes in it.");
}
