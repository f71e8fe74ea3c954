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
#include "pxtextdocument.h"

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
    PxLessonTexts::readGated(m_item, html, shaped);
    // A text shown simplified keeps its markup as read as well: an edit writes only what it
    // touched where that shows as the text does, else the text as it shows; checked either way.
    m_markup.setSource(html, sheets());
    m_markup.shownAs(document(), shaped->isSimplified());
    m_edited = false;
    m_showing = false;
}

void PxFaithfulText::showWritten()
{
    m_markup.setWritten(document(), sheets());
    m_edited = false;
}

void PxFaithfulText::showAs(const QString &markup)
{
    m_markup.setSource(markup, sheets());
    m_markup.shownAs(document(), false);
    m_edited = false;
}

QString PxFaithfulText::markup()
{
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
    const QString stored = m_markup.markup(document());
    const int position = m_item->textCursor().position();
    PxTextShape::Result shaped;
    read(stored, &shaped);
    m_edited = true;
    QTextCursor cursor(document());
    cursor.setPosition(qBound(0, position, document()->characterCount() - 1));
    m_item->setTextCursor(cursor);
}

// Said once for the edits of one event, without holding the window up.
void PxFaithfulText::tellTakenBack()
{
    if (m_tellPending)
        return;
    m_tellPending = true;
    QTimer::singleShot(0, this, [this] {
        m_tellPending = false;
        QWidget *parent = nullptr;
        if (m_item->scene() && !m_item->scene()->views().isEmpty())
            parent = m_item->scene()->views().constFirst()->window();
        auto *box = new QMessageBox(QMessageBox::Information, QGuiApplication::applicationDisplayName(),
                                    takenBackNote(), QMessageBox::Ok, parent);
        box->setObjectName(QStringLiteral("textTakenBack"));
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
        emit takenBack();
    });
}

QString PxFaithfulText::takenBackNote()
{
    return tr("This change could not be saved as the text shows it, so it was undone.");
}

QString PxFaithfulText::editedNote()
{
    return tr("This text is shown simplified: it holds deeper tables, more pictures or longer lengths than a "
              "text is laid out with. It is saved as it was read, with your changes in it.");
}
