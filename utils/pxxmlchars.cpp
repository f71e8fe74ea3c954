#include "pxxmlchars.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QDropEvent>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QGraphicsView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QVector>

namespace {

const char WatchedMark[] = "pxXmlCharsWatched";
const char InstalledMark[] = "pxXmlCharsInstalled";

// Marks the object watched; false when it was already.
bool markWatched(QObject *object)
{
    if (object->property(WatchedMark).toBool())
        return false;
    object->setProperty(WatchedMark, true);
    return true;
}

PxXmlChars::Fate fateOfUnit(QChar before, QChar unit, QChar after)
{
    if (unit.isHighSurrogate())
        return after.isLowSurrogate() ? PxXmlChars::Kept : PxXmlChars::Dropped;
    if (unit.isLowSurrogate())
        return before.isHighSurrogate() ? PxXmlChars::Kept : PxXmlChars::Dropped;
    return PxXmlChars::fateOf(unit.unicode());
}

// Notes the stretch of a document each edit brought and cleans it once the edit is
// complete, when the document may be changed again: whoever follows the edit's
// positions then hears of the cleaning as an edit of its own.
class DocumentWatch : public QObject
{
public:
    explicit DocumentWatch(QTextDocument *document) : QObject(document)
    {
        connect(document, &QTextDocument::contentsChange, this, &DocumentWatch::note);
        connect(document, &QTextDocument::contentsChanged, this, [this, document] { clean(document); });
    }

private:
    void note(int position, int removed, int added)
    {
        if (m_cleaning)
            return;
        if (m_from < 0) {
            m_from = position;
            m_to = position + added;
            return;
        }
        // Still uncleaned when another change comes: the stretch covers both.
        if (m_to >= position)
            m_to = qMax(position + added, m_to + added - removed);
        m_from = qMin(m_from, position);
        m_to = qMax(m_to, position + added);
    }

    void clean(QTextDocument *document)
    {
        if (m_cleaning || m_from < 0)
            return;
        const int from = m_from;
        const int to = m_to;
        m_from = m_to = -1;
        m_cleaning = true;
        PxXmlChars::cleanDocument(document, from, to);
        m_cleaning = false;
    }

    int m_from = -1;
    int m_to = -1;
    bool m_cleaning = false;
};

// Watches the editors of the application as they are about to take text.
class ApplicationFilter : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::FocusIn:
        case QEvent::KeyPress:
        case QEvent::InputMethod:
        case QEvent::ContextMenu:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            if (watched->isWidgetType())
                watchTarget(static_cast<QWidget *>(watched), event);
            break;
        default:
            break;
        }
        return false;
    }

private:
    static void watchTarget(QWidget *widget, QEvent *event)
    {
        // A viewport's events are its scroll area's.
        QWidget *owner = widget;
        auto *area = qobject_cast<QAbstractScrollArea *>(widget->parentWidget());
        if (area && area->viewport() == widget)
            owner = area;
        if (qobject_cast<QLineEdit *>(owner) || qobject_cast<QTextEdit *>(owner)
            || qobject_cast<QPlainTextEdit *>(owner)) {
            PxXmlChars::watch(owner);
            return;
        }
        auto *view = qobject_cast<QGraphicsView *>(owner);
        if (!view || !view->scene())
            return;
        // A key, a composed text or a menu goes to the item with focus; a drop to the
        // item under it.
        watchItem(view->scene()->focusItem());
        if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove || event->type() == QEvent::Drop) {
            const QList<QGraphicsItem *> items = view->items(static_cast<QDropEvent *>(event)->pos());
            for (QGraphicsItem *item : items)
                watchItem(item);
        }
    }

    static void watchItem(QGraphicsItem *item)
    {
        auto *text = qobject_cast<QGraphicsTextItem *>(item ? item->toGraphicsObject() : nullptr);
        if (text && (text->textInteractionFlags() & Qt::TextEditable))
            PxXmlChars::watch(text->document());
    }
};

} // namespace

PxXmlChars::Fate PxXmlChars::fateAt(const QChar *text, int i, int n)
{
    return fateOfUnit(i > 0 ? text[i - 1] : QChar(), text[i], i + 1 < n ? text[i + 1] : QChar());
}

bool PxXmlChars::isClean(const QString &text)
{
    const int n = text.size();
    for (int i = 0; i < n; ++i) {
        if (fateAt(text.constData(), i, n) != Kept)
            return false;
    }
    return true;
}

QString PxXmlChars::cleaned(const QString &text, QChar lineBreak)
{
    if (isClean(text))
        return text;
    const int n = text.size();
    QString out;
    out.reserve(n);
    for (int i = 0; i < n; ++i) {
        const Fate fate = fateAt(text.constData(), i, n);
        if (fate == Kept)
            out += text.at(i);
        else if (fate == LineBreak)
            out += lineBreak;
    }
    return out;
}

void PxXmlChars::cleanLineEdit(QLineEdit *edit)
{
    const QString text = edit->text();
    const int n = text.size();
    int first = -1;
    int last = -1;
    for (int i = 0; i < n; ++i) {
        if (fateAt(text.constData(), i, n) == Kept)
            continue;
        if (first < 0)
            first = i;
        last = i;
    }
    if (first < 0)
        return;
    const int cursor = cleaned(text.left(edit->cursorPosition())).size();
    // One replacement of the stretch from the first to the last: it follows the edit
    // that brought them in the box's undo history, which takes both back at once.
    edit->setSelection(first, last + 1 - first);
    edit->insert(cleaned(text.mid(first, last + 1 - first)));
    edit->setCursorPosition(cursor);
}

void PxXmlChars::cleanDocument(QTextDocument *document, int from, int to)
{
    from = qMax(0, from);
    to = qMin(to, document->characterCount());
    QVector<int> positions;
    for (int p = from; p < to; ++p) {
        if (fateOfUnit(document->characterAt(p - 1), document->characterAt(p), document->characterAt(p + 1)) != Kept)
            positions.append(p);
    }
    if (positions.isEmpty())
        return;
    QTextCursor cursor(document);
    cursor.joinPreviousEditBlock();
    // From the last, so the positions before stay where they were.
    for (int i = positions.size() - 1; i >= 0; --i) {
        const int p = positions.at(i);
        const bool lineBreak = fateOf(document->characterAt(p).unicode()) == LineBreak;
        cursor.setPosition(p);
        cursor.setPosition(p + 1, QTextCursor::KeepAnchor);
        if (lineBreak)
            cursor.insertText(QString(QChar::LineSeparator));
        else
            cursor.removeSelectedText();
    }
    cursor.endEditBlock();
}

void PxXmlChars::watch(QObject *editor)
{
    if (auto *line = qobject_cast<QLineEdit *>(editor)) {
        if (markWatched(line))
            // Once the box has told its own listeners of the change: a listener told after the
            // cleaning would be given the text as it was before.
            QObject::connect(line, &QLineEdit::textChanged, line, [line] { cleanLineEdit(line); });
        return;
    }
    QTextDocument *document = qobject_cast<QTextDocument *>(editor);
    if (auto *edit = qobject_cast<QTextEdit *>(editor))
        document = edit->document();
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(editor))
        document = plain->document();
    if (document && markWatched(document))
        new DocumentWatch(document);
}

void PxXmlChars::installForApplication()
{
    QCoreApplication *application = QCoreApplication::instance();
    if (!application || application->property(InstalledMark).toBool())
        return;
    application->setProperty(InstalledMark, true);
    application->installEventFilter(new ApplicationFilter(application));
}
