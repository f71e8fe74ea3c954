#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QToolTip>
#include <QTreeWidget>
#include <QtTest>
#include <functional>

#include "pxacceptdlg.h"
#include "pxanswersingleitem.h"
#include "pxanswermultyitem.h"
#include "pxansweryesnoitem.h"
#include "pxgraphicsdocumenttree.h"
#include "pxgraphicsview.h"
#include "pxgtaphicstextitem.h"
#include "pxgtaphicstextitemprivate.h"
#include "pxmainformfixture.h"
#include "pxplainpageitem.h"
#include "pxprogressdlg.h"
#include "pxquestiondlg.h"
#include "pxscenarioactiondlg.h"
#include "pxgraphicsdocumenttreeitem.h"
#include "pxabstractquestion.h"
#include "pxtestplayerwidget.h"
#include "pxtestplayerwidget3000.h"
#include "pxtreewidget.h"
#include "pxwidgetchecks.h"

// A name or an address read from a file is shown as it is written wherever the editor
// shows it in a widget that guesses rich text from the text: its markup is never laid
// out (no table built of it, however deeply nested), so the window answers at once.

namespace {

// Tables nested in one another, as a lesson file holds them in a name or an address:
// escaped, so reading the file gives the markup itself.
QString nestedTables()
{
    return QStringLiteral("<table><tr><td>").repeated(18) + QStringLiteral("x")
        + QStringLiteral("</td></tr></table>").repeated(18);
}

// The text a widget shows and the format it shows it in.
struct Shown
{
    QString text;
    Qt::TextFormat format = Qt::AutoText;
    bool found = false;
};

// The tool tip Qt shows now: a label of its own, left to guess.
Shown toolTipShown()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *label = qobject_cast<QLabel *>(widget);
        if (label && widget->inherits("QTipLabel") && widget->isVisible())
            return {label->text(), label->textFormat(), true};
    }
    return {};
}

Shown labelShown(QWidget *root, const char *name)
{
    auto *label = root->findChild<QLabel *>(QLatin1String(name));
    return label ? Shown{label->text(), label->textFormat(), true} : Shown{};
}

// Asks the tree for the tool tip of the row showing text, as the pointer resting on it would.
Shown treeToolTip(QTreeWidget *tree, const QString &text)
{
    const QList<QTreeWidgetItem *> rows = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    if (rows.isEmpty())
        return {};
    // The tree's panel, opened wide enough for a row.
    if (tree->width() < 200 || tree->height() < 200)
        tree->resize(300, 400);
    tree->scrollToItem(rows.first());
    const QPoint at = tree->visualItemRect(rows.first()).center();
    QHelpEvent help(QEvent::ToolTip, at, tree->viewport()->mapToGlobal(at));
    QApplication::sendEvent(tree->viewport(), &help);
    return toolTipShown();
}

} // namespace

class tst_PlainNames : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void shownAsWritten_data();
    void shownAsWritten();

private:
    Shown linkToolTip(const QString &href);
    PxDocument *lessonWithPage(const QString &lesson, const QString &page);
    Shown pageToolTip(const QString &name);
    Shown lessonToolTip(const QString &name);
    Shown scenarioTreeToolTip(const QString &name);

    PxMainFormFixture m_fixture;
};

void tst_PlainNames::initTestCase()
{
    QVERIFY(m_fixture.openWork());
}

void tst_PlainNames::init()
{
    QVERIFY(m_fixture.openWindow());
    m_fixture.m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_fixture.m_form));
}

void tst_PlainNames::cleanup()
{
    QToolTip::hideText();
    m_fixture.closeWindow();
}

// A lesson text whose link holds the address, as a lesson file holds it; the pointer
// rests on the link.
Shown tst_PlainNames::linkToolTip(const QString &href)
{
    PxPlurexMainForm *form = m_fixture.m_form;
    const QString html = QStringLiteral("Go <a href=\"%1\">there</a> now").arg(href.toHtmlEscaped());
    PxGtaphicsTextItem *item = form->projectsManager->createTextItem(m_fixture.m_page, html, QPointF(20, 20),
                                                                     QSizeF(300, 80));
    if (!item)
        return {};
    const QTextBlock block = item->m_textItem->document()->firstBlock();
    const QTextLine line = block.layout()->lineForTextPosition(5);
    const QPointF inItem(block.layout()->position().x() + line.cursorToX(5), block.layout()->position().y() + line.y()
                         + line.height() / 2);
    const QPointF at = item->m_textItem->mapToScene(inItem);
    form->view->ensureVisible(QRectF(at, QSizeF(1, 1)));
    hover(*form->view, at);
    return toolTipShown();
}

// A lesson of a page of that name, as the window lists a lesson opened.
PxDocument *tst_PlainNames::lessonWithPage(const QString &lesson, const QString &page)
{
    PxProjectsManager *pm = m_fixture.m_form->projectsManager;
    PxDocument *doc = pm->createDocument(lesson, false);
    pm->createPage(doc, page, QSizeF(800, 600), QString(), false);
    m_fixture.m_form->rebuildTree(nullptr, nullptr, nullptr);
    return doc;
}

Shown tst_PlainNames::pageToolTip(const QString &name)
{
    lessonWithPage(QStringLiteral("Lesson"), name);
    return treeToolTip(m_fixture.m_form->documentTree->treeWidget, name);
}

Shown tst_PlainNames::lessonToolTip(const QString &name)
{
    lessonWithPage(name, QStringLiteral("Intro"));
    return treeToolTip(m_fixture.m_form->documentTree->treeWidget, name);
}

// The scenario's action dialog lists the lesson's rows, tool tips and all.
Shown tst_PlainNames::scenarioTreeToolTip(const QString &name)
{
    lessonWithPage(QStringLiteral("Lesson"), name);
    QTreeWidget *lessonTree = m_fixture.m_form->documentTree->treeWidget;
    auto *top = static_cast<PxGraphicsDocumentTreeItem *>(lessonTree->topLevelItem(0));
    if (!top)
        return {};
    PxScenarioActionDlg dialog;
    dialog.addTreeItem(static_cast<PxGraphicsDocumentTreeItem *>(top->clone()));
    dialog.show();
    if (!QTest::qWaitForWindowExposed(&dialog))
        return {};
    auto *tree = dialog.findChild<QTreeWidget *>(QStringLiteral("treeWidget"));
    tree->setEnabled(true);
    tree->expandAll();
    return treeToolTip(tree, name);
}

void tst_PlainNames::shownAsWritten_data()
{
    QTest::addColumn<QString>("place");
    QTest::addColumn<QString>("name");
    const QStringList places = {"link address",     "page name",         "lesson name",      "scenario slide row",
                                "message",          "question caption",  "question text",    "progress caption",
                                "progress message", "test name",         "answer",           "yes or no answer",
                                "several answers",  "question markers",  "simple test description"};
    for (const QString &place : places) {
        QTest::newRow(qPrintable(place + QStringLiteral(", nested tables"))) << place << nestedTables();
        QTest::newRow(qPrintable(place + QStringLiteral(", bold and entities")))
            << place << QStringLiteral("<b>Fractions</b> &lt;i&gt;  and <img src=\"a.png\">");
    }
}

// Every place, with a name holding markup: what the widget shows is the name as it is
// written; Qt's document of it holds no table, list or picture (counted, not timed).
void tst_PlainNames::shownAsWritten()
{
    QFETCH(QString, place);
    QFETCH(QString, name);
    QWidget *window = m_fixture.m_form;
    Shown shown;
    PxQuestionDlg message(window);
    PxAcceptDlg question(window);
    bool cancelled = false;
    PxProgressDlg progress(&cancelled, window);
    PxTestPlayerWidget3000 player;
    PxAnswerSingleItem single;
    PxAnswerYesNoItem yesNo;
    PxAnswerMultyItem several;
    PxAbstractQuestion question3000;
    PxTestPlayerWidget simplePlayer;
    if (place == QLatin1String("link address")) {
        shown = linkToolTip(name);
    } else if (place == QLatin1String("page name")) {
        shown = pageToolTip(name);
    } else if (place == QLatin1String("lesson name")) {
        shown = lessonToolTip(name);
    } else if (place == QLatin1String("scenario slide row")) {
        shown = scenarioTreeToolTip(name);
    } else if (place == QLatin1String("message")) {
        message.setMessage(name);
        shown = labelShown(&message, "label");
    } else if (place == QLatin1String("question caption")) {
        question.setCaption(name);
        shown = labelShown(&question, "headerTitle");
    } else if (place == QLatin1String("question text")) {
        question.setText(name);
        shown = labelShown(&question, "info");
    } else if (place == QLatin1String("progress caption")) {
        progress.setCaption(name);
        shown = labelShown(&progress, "headerTitle");
    } else if (place == QLatin1String("progress message")) {
        progress.setMessage(name);
        shown = labelShown(&progress, "label");
    } else if (place == QLatin1String("test name")) {
        player.setName(name);
        shown = labelShown(&player, "testNameLabel");
    } else if (place == QLatin1String("answer")) {
        single.text = name;
        single.showData();
        shown = {single.textLabel->text(), single.textLabel->textFormat(), true};
    } else if (place == QLatin1String("yes or no answer")) {
        yesNo.setLabel(name);
        shown = {yesNo.textLabel->text(), yesNo.textLabel->textFormat(), true};
    } else if (place == QLatin1String("several answers")) {
        several.text = name;
        several.showData();
        shown = {several.textLabel->text(), several.textLabel->textFormat(), true};
    } else if (place == QLatin1String("question markers")) {
        question3000.setLabels({name});
        shown = {question3000.markersLabel->text(), question3000.markersLabel->textFormat(), true};
    } else if (place == QLatin1String("simple test description")) {
        simplePlayer.setDescription(name);
        shown = labelShown(&simplePlayer, "descriptionLabel");
    }
    QVERIFY2(shown.found, "the place shows nothing");
    const QStringList faults = pxMarkupLaidOut(shown.text, shown.format, name);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

QTEST_MAIN(tst_PlainNames)
#include "tst_plainnames.moc"
