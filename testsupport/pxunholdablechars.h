#pragma once

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QString>
#include <QStringList>
#include <QtTest>

// The characters an XML file can't hold, and the ways they come into a text field, for
// the tests that give them to every field of the programs.
namespace PxUnholdableChars {

// Every kind, between letters: a soft line break and a page break, controls, the two
// non-characters and a surrogate of each kind without its pair.
inline QString text()
{
    return QStringLiteral("x\x0by\x0cz") + QChar(0x01) + QChar(0x1f) + QChar(0) + QChar(0xFFFE) + QChar(0xFFFF)
           + QChar(0xD800) + QStringLiteral("w") + QChar(0xDC00);
}

// What a text holds once they came in: a line break for each break, nothing for the others.
inline QString cleaned()
{
    return QStringLiteral("x\ny\nzw");
}

enum Way { Typed, Composed, Pasted };

inline const char *wayName(int way)
{
    static const char *const names[] = {"typed", "composed", "pasted"};
    return names[way];
}

// The text comes into target as a user's would: typed (one key event carrying it, as a
// keyboard layout may send), composed by an input method, or pasted as plain text with Ctrl+V.
inline void enter(QWidget *target, int way, const QString &text)
{
    if (way == Typed) {
        QTest::sendKeyEvent(QTest::Click, target, Qt::Key_X, text, Qt::NoModifier);
    } else if (way == Composed) {
        QInputMethodEvent event;
        event.setCommitString(text);
        QApplication::sendEvent(target, &event);
    } else {
        QApplication::clipboard()->setText(text);
        QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
    }
}

// The rows of a table of fields, each field entered every way: columns "field" and "way".
inline void addFieldRows(const QStringList &fields)
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("way");
    for (const QString &field : fields) {
        for (int way = Typed; way <= Pasted; ++way)
            QTest::newRow(qPrintable(field + QStringLiteral(", ") + QLatin1String(wayName(way)))) << field << way;
    }
}

} // namespace PxUnholdableChars
