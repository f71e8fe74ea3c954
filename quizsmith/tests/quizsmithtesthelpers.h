#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QPointer>

class QDomDocument;
class QWidget;

// Shared by the program's tests: screenshots on request and the question-type tile click.
namespace QuizsmithTest {

// Appends a new answer of kind A with its text, numbered after the question's others.
template<typename A, typename Question>
A *addAnswer(Question *question, const QString &text)
{
    auto *answer = new A(nullptr);
    answer->setText(text);
    answer->number = question->answers.size() + 1;
    question->answers.append(answer);
    return answer;
}
// Saves the widget to $PX_SCREENSHOT_DIR/<name>.png when that variable is set.
void shoot(QWidget *widget, const QString &name);
// Clicks the tile of a question kind in the open question-type chooser.
void chooseQuestionType(QWidget *chooser, int id);
// The names python's zipfile lists in an archive; empty on any failure.
QStringList zipNames(const QString &archive);
// The bytes of one entry as python's zipfile reads them; empty on any failure.
QByteArray zipEntry(const QString &archive, const QString &name);
// Writes an archive with python's zipfile, one short text entry per name, as given.
bool writeZip(const QString &archive, const QStringList &names);
// An XML document as a tree to compare, whatever the order of attributes: one
// line per element with its path, sorted attributes and own text. Fresh unique
// media names (32 hex digits) read as UNIQUE.
QStringList xmlTree(const QDomDocument &doc);
// The tree of an XML file; of an empty document when it can't be read.
QStringList xmlTree(const QString &path);
// A "Question" of the given type whose answers hold what their widgets do not
// show as it is: texts longer than an answer line takes, scores and numbers
// beyond their spin boxes, and answer numbers out of order.
QByteArray outOfRangeQuestion(int type);
// A "test.xml" of these questions.
QByteArray testXmlOf(const QList<QByteArray> &questions);

// Fails the test running, naming the window and what it says, when one modal window
// stays open for a minute with nobody answering it, and closes it: a test that meets a
// message it did not expect fails instead of waiting for its time-out.
class UnansweredModals
{
public:
    UnansweredModals();

private:
    void look();

    QTimer m_timer;
    QPointer<QWidget> m_modal;
    int m_looks = 0;
};
}
