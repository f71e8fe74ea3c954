#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QList>
#include <QScrollArea>
#include <QScrollBar>
#include <QString>
#include <QTest>
#include <QWidget>
#include <functional>

// Tests of long formatted question texts, and a teacher going through their cards in
// the authoring program's question list one after the other.
namespace PxFormattedCards {

// A formatted question text of about characters characters (never more): paragraphs of
// bold, italic and coloured words and a short list, as a teacher's long text holds.
inline QString questionMarkup(int number, int characters = 9800)
{
    QString text = QStringLiteral("<p><b>Question %1.</b> Read the passages.</p>").arg(number);
    const QString end = QStringLiteral("<p><i>Which statement holds?</i></p>");
    for (int passage = 1;; ++passage) {
        const QString more =
            QStringLiteral("<p>Passage %1: the <b>water</b> in the <i>flask</i> boils at "
                           "<span style=\"color:#a03020\">100 degrees</span> when the air above it presses "
                           "as it does at the sea's level; higher up it boils sooner.</p>"
                           "<ul><li>one <b>reading</b></li><li>another <i>reading</i></li></ul>")
                .arg(passage);
        if (text.size() + more.size() + end.size() > characters)
            break;
        text += more;
    }
    // Words up to the length asked for.
    QString words = QStringLiteral("<p>");
    while (text.size() + words.size() + 5 + 4 + end.size() <= characters)
        words += QStringLiteral("word ");
    return text + words + QStringLiteral("</p>") + end;
}

// A "test.xml" of questions essay questions, each text formatted and of about characters.
inline QByteArray testXml(int questions, int characters = 9800)
{
    QByteArray all;
    for (int q = 1; q <= questions; ++q)
        all += "<Question number=\"" + QByteArray::number(q) + "\" type=\"6\" score=\"1\"><Text format=\"html\">"
               + questionMarkup(q, characters).toHtmlEscaped().toUtf8() + "</Text></Question>";
    return "<!DOCTYPE PlurexProject><Version_20130212><Project><TestObjectRow><Test name=\"Long texts\">"
           "<Description>d</Description><Questions>" + all + "</Questions></Test></TestObjectRow></Project>"
           "</Version_20130212>";
}

// Handles the events posted until none is left or rounds have passed.
inline void settle(int rounds = 20)
{
    for (int i = 0; i < rounds; ++i)
        QCoreApplication::processEvents();
}

// Brings each card of the list into view in turn, as the scroll bar would, and clicks it,
// while goOn() holds after each click. False when a card never came into view or goOn()
// stopped the round.
inline bool clickEach(QScrollArea *area, const QList<QWidget *> &cards, const std::function<bool()> &goOn = {})
{
    QScrollBar *bar = area->verticalScrollBar();
    for (QWidget *card : cards) {
        // A card far below is laid out once the list is scrolled near it.
        while (!card->isVisible() && bar->value() < bar->maximum()) {
            bar->setValue(bar->value() + bar->pageStep());
            settle();
        }
        if (!card->isVisible())
            return false;
        area->ensureWidgetVisible(card);
        settle();
        QTest::mouseClick(card, Qt::LeftButton, Qt::NoModifier, QPoint(card->width() / 2, 4));
        settle();
        if (goOn && !goOn())
            return false;
    }
    return true;
}

} // namespace PxFormattedCards
