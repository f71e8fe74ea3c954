#include "pxtextlengthlimit.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>

PxTextLengthLimit::PxTextLengthLimit(QTextEdit *edit, Room room)
    : QObject(edit)
    , m_edit(edit)
    , m_room(std::move(room))
{
    // The document is replaced by setDocument only; the form's edits keep theirs.
    QTextDocument *document = edit->document();
    connect(document, &QTextDocument::contentsChange, this, &PxTextLengthLimit::noteChange);
    // After the edit is complete: the document may be changed again there.
    connect(document, &QTextDocument::contentsChanged, this, &PxTextLengthLimit::keepWithin);
}

void PxTextLengthLimit::noteChange(int position, int, int added)
{
    m_changeFrom = position;
    m_changeEnd = position + added;
}

void PxTextLengthLimit::keepWithin()
{
    if (m_trimming)
        return;
    QTextDocument *document = m_edit->document();
    // Positions count one per character and one per paragraph break, as the plain text does.
    const int length = document->characterCount() - 1;
    const int excess = length - m_room();
    if (excess <= 0)
        return;
    // Only what the last edit brought goes: text that was there stays.
    const int end = qMin(m_changeEnd, length);
    const int from = qMax(m_changeFrom, end - excess);
    if (from >= end)
        return;
    m_trimming = true;
    QTextCursor cursor(document);
    cursor.joinPreviousEditBlock();
    cursor.setPosition(from);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    cursor.endEditBlock();
    m_trimming = false;
    if (m_refusalPending)
        return;
    m_refusalPending = true;
    QTimer::singleShot(0, this, [this] {
        m_refusalPending = false;
        emit refused();
    });
}
