/*
 * Walks a source tree, reduces each line of its .cpp files to trimmed code without comments, and
 * keeps the lines that match a pattern of calls giving Qt text it may read as markup. A kept line
 * becomes a string "file: code", and the table's rows are turned into strings of the same form, so
 * sources and table are compared as two sets. One test looks for places missing from the table,
 * another for rows missing from the sources, so the two must agree. The third runs the same search
 * on a small temporary tree with one added line, to show what the search finds and what it passes
 * over. The comparison is by text: renaming a variable or breaking a listed line differently
 * changes its string, and the row has to follow.
 */
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtTest>

// Every place in the programs' sources where Qt is given markup it reads as rich text (a
// document's or a fragment's HTML, a paste's HTML, a label that may read its text as rich,
// a tool tip, a message box), each with what it shows and the gate it passes. A place not
// in the table fails the census: a new one is added here with its gate, or made plain.
// Sources are the .cpp files of the programs and libraries; tests, benches, fuzz harnesses
// and the test support are not shipped and are left out.
class tst_PxMarkupCensus : public QObject
{
    Q_OBJECT
private slots:
    // Checks one direction, from the sources to the table; knownPlaceIsThere checks the other.
    void everyPlaceIsKnown();
    // Qt Test calls a slot ending in _data first and then runs the slot of the same name once for
    // each row it made. The pairing is by name, so the two are renamed together.
    void knownPlaceIsThere_data();
    void knownPlaceIsThere();
    // The rows here describe lines that are written into a temporary tree, so the sources
    // themselves are not changed by the test.
    void unguardedPlaceIsFound_data();
    void unguardedPlaceIsFound();
};

namespace {

// The first two members form the string that is compared with the sources. The last two are for
// the reader of the table: no code reads them, so a change there cannot make a test pass or fail.
struct Place
{
    // Written with forward slashes and relative to the root, as QDir::relativeFilePath gives it,
    // because the comparison is letter by letter.
    const char *file;  // from the source root
    // Has to equal the whole line after trimming, inner blanks included. A statement spread over
    // several lines is entered by the line that matches the pattern, which is why some rows end in
    // a comma or start with a colon, as ": QLabel(parent)" does.
    const char *call;  // the line, comments and outer blanks left out
    const char *shows; // what Qt is given there
    const char *gate;  // why it is safe
};

// One row per file and call; a call written alike twice in a file is one row.
const Place KnownPlaces[] = {
    // Formatted texts: the gate itself and the documents it measures in.
    {"platform/formattedtext/pxtextgate.cpp", "document->setHtml(*shown);",
     "a formatted text shown or measured",
     "the shape rule's writing (PxTextShape::prepare) within PxParseBound, else its words (wordsOf)"},
    {"platform/formattedtext/pxtextgate.cpp", "read.setHtml(words);",
     "the words of a text whose layout broke a bound or its trial, read to be tried",
     "plain words the gate writes (wordsOf), escaped"},
    {"platform/layouttrial/pxlayouttrialrequest.cpp", "document->setHtml(markup);",
     "a text laid out in the trial's helper process, never in a window",
     "the gate's own writing; the helper's CPU, memory and clock limits"},
    {"platform/formattedtext/pxtextmarkup.cpp", "document.setHtml(shaped);",
     "a stored text with marks, read to find its texts; never laid out",
     "PxTextShape::shape, read only within PxParseBound"},
    {"platform/formattedtext/pxqtmodel.cpp", "document.setHtml(html);",
     "a text measured on Qt's model; never laid out",
     "callers give the gate's own output (PxQtModel::of(QString) has no caller in the programs)"},
    // Lesson texts (text items, table cells, launcher captions).
    {"projectsmanager/items/text/pxgtaphicstextitem.cpp", "text->setHtml(QStringLiteral(\"New Text...\"));",
     "a new text item's constant text", "a constant"},
    {"projectsmanager/items/text/pxlessontexts.cpp",
     "*formatted = QTextDocumentFragment::fromHtml(shaped->html(), cursor.document());",
     "a paste or drop, as a fragment", "PxLessonTexts::shaped (PxTextGate::shown), whole text measured by PxTextGate::insertion"},
    {"projectsmanager/items/text/pxlessontexts.cpp", "shaped->setHtml(PxTextGate::shown(rich));",
     "a paste or drop's HTML, shaped", "PxTextGate::shown"},
    {"projectsmanager/items/table/pxgraphicstablecellitem.cpp",
     "void PxGraphicsTableCellItem::setHtml(const QString &html)", "a table cell's text",
     "PxFaithfulText::read (PxTextGate::read; too long: its words, kept as read)"},
    {"projectsmanager/items/table/pxgraphicstableitem.cpp", "cell->setHtml(stored.at(index).html);",
     "a stored table cell's text", "PxGraphicsTableCellItem::setHtml"},
    {"projectsmanager/office/pxpptxplugin.cpp", "cell->setHtml(html);", "an imported slide table's cell",
     "PxGraphicsTableCellItem::setHtml"},
    // Web items: pages made by the program.
    {"projectsmanager/items/web/pxgraphicswebitem.cpp", "void PxGraphicsWebItem::setHtml(QString html)",
     "a web item's page", "callers give mediaHtml(), the address escaped"},
    {"projectsmanager/items/web/pxgraphicswebitem.cpp", "webView->setHtml(html);", "a web item's page",
     "PxGraphicsWebItem::setHtml's callers"},
    {"projectsmanager/items/web/pxgraphicswebitem.cpp", "webView->setHtml(html, QUrl::fromLocalFile(folder));",
     "the placeholder of a page not loaded", "the name escaped (toHtmlEscaped)"},
    {"projectsmanager/items/web/pxgraphicswebitem.cpp",
     "webView->setHtml(PxWebPage::failureHtml(static_cast<PxWebPage *>(webView->page())->mainFrameError()));",
     "the page of a load that failed", "PxWebPage::failureHtml escapes the error"},
    {"projectsmanager/items/web/pxgraphicswebitem.cpp", "setHtml(mediaHtml(address));", "a video's page",
     "mediaHtml escapes the address"},
    {"projectsmanager/items/web/pxwebitemcontent.cpp", "item->setHtml(PxGraphicsWebItem::mediaHtml(m_address));",
     "a video's page", "mediaHtml escapes the address"},
    {"mainform/pxitemcommandsupport.cpp", "item->setHtml(PxGraphicsWebItem::mediaHtml(player));",
     "a video's page", "mediaHtml escapes the address"},
    // The test authoring program's editor.
    {"quizsmith/pxlimitedtextedit.cpp", "void PxLimitedTextEdit::insertFromMimeData(const QMimeData *source)",
     "a paste or drop into a question's text", "shaped and measured before Qt's own insertion"},
    {"quizsmith/pxlimitedtextedit.cpp", "QTextEdit::insertFromMimeData(source);", "a paste's plain text or shaped HTML",
     "PxLimitedTextEdit::insertFromMimeData"},
    // Labels: read as plain text.
    {"utils/pxplaintext.cpp", "label->setTextFormat(Qt::PlainText);", "any text PxPlainText::show gives a label",
     "plain text"},
    {"testtools/pxanswermultyitem.cpp", "textLabel->setTextFormat(Qt::PlainText);", "an answer's text", "plain text"},
    {"testtools/pxanswersingleitem.cpp", "textLabel->setTextFormat(Qt::PlainText);", "an answer's text", "plain text"},
    {"testtools/pxansweryesnoitem.cpp", "textLabel->setTextFormat(Qt::PlainText);", "an answer's text", "plain text"},
    {"testtools/pxtestplayerwidget3000.cpp", "ui->testNameLabel->setTextFormat(Qt::PlainText);", "a test's name",
     "plain text"},
    {"testtools/pxtesttextlabel.cpp", ": QLabel(parent)", "a question's formatted text",
     "plain text format; the text drawn from a document read by PxTextGate::read"},
    {"testtools/pxtesttextlabel.cpp", "setTextFormat(Qt::PlainText);", "a question's formatted text",
     "plain text format"},
    {"testtools/pxabstractquestion.cpp", ", markersLabel(new QLabel(tr(\"Markers:\")))", "a translated constant",
     "the translation"},
    {"quizsmith/pxquizsmith3000mainwnd.cpp", "ui->testNameLabel->setTextFormat(Qt::PlainText);", "a test's name",
     "plain text"},
    {"widgets/editing/pxtestplayerwidget.cpp", "m_ui->descriptionLabel->setTextFormat(Qt::PlainText);",
     "a test's description", "plain text"},
    {"widgets/editing/pxtestplayerwidget.cpp", "auto *wording = new QLabel(question.text);", "a question's text",
     "setTextFormat(Qt::PlainText) on the next line"},
    {"widgets/editing/pxtestplayerwidget.cpp", "wording->setTextFormat(Qt::PlainText);", "a question's text",
     "plain text"},
    {"widgets/editing/pxtestplayerwidget.cpp", "auto *prompt = new QLabel(tr(\"Enter an answer\"), page->contentWidget);",
     "a translated constant", "the translation"},
    {"widgets/editing/pxtestplayerwidgetitem.cpp", "row->addWidget(new QLabel(QStringLiteral(\"Entar an answer\"), this));",
     "a constant", "a constant"},
    {"widgets/editing/pxquestiontypebutton.cpp", "auto *label = new QLabel(text);", "a question type's name",
     "the program's own translated names"},
    {"widgets/editing/colorpalette.cpp", ": QLabel(parent)", "a colour swatch", "no text"},
    {"widgets/dialogs/pxstartbutton.cpp", "auto *label = new QLabel(text);", "a start page button's caption",
     "the program's own translated captions"},
    {"testtools/pxansweryesnoitem.cpp", "textLabel->setText(value);", "an answer's text", "plain text format"},
    {"testtools/pxanswersingleitem.cpp", "textLabel->setText(text);", "an answer's text", "plain text format"},
    {"testtools/pxanswermultyitem.cpp", "textLabel->setText(text);", "an answer's text", "plain text format"},
    {"testtools/pxtestplayerwidget3000.cpp", "ui->testNameLabel->setText(text);", "a test's name", "plain text format"},
    {"testtools/pxabstractquestion.cpp", "typeLabel->setText(m_typeText);", "a question type's name",
     "translated constants (setType's callers)"},
    {"testtools/pxabstractquestion.cpp", "typeLabel->setText(text);", "a question type's name",
     "translated constants (setType's callers)"},
    {"quizsmith/pxquizsmith3000mainwnd.cpp", "ui->testNameLabel->setText(testItem->name);", "a test's name",
     "plain text format"},
    {"quizsmith/pxquizsmith3000mainwnd.cpp", "ui->testNameLabel->setText(test ? test->name : QString());",
     "a test's name", "plain text format"},
    {"quizsmith/pxquizsmith3000mainwnd_files.cpp", "ui->testNameLabel->setText(test->name);", "a test's name",
     "plain text format"},
    {"quizsmith/pxquizsmith3000mainwnd_editor.cpp",
     "ui->scoreLabel->setText(question->type == 1 ? tr(\"Score\") : tr(\"Correct\"));", "a translated constant",
     "the translation"},
    {"utils/pxplaintext.cpp", "label->setText(text);", "any text PxPlainText::show gives a label", "plain text format"},
    {"widgets/dialogs/pxopensavefiledlg.cpp", "m_ui->label->setText(labelText);", "the label's own text, put back",
     "its translated text, as it was"},
    {"widgets/dialogs/pxaboutdlg.cpp", "m_ui->version_label->setText(version);", "the program's build date",
     "digits the program writes"},
    // Tool tips.
    {"projectsmanager/items/text/pxgtaphicstextitem.cpp", "setToolTip(QString());", "no tool tip", "empty"},
    {"projectsmanager/items/text/pxgtaphicstextitem.cpp", "setToolTip(m_faithful->note(shaped.simplified));",
     "the note of a text shown simplified or cut", "translated constants"},
    {"projectsmanager/items/table/pxgraphicstablecellitem.cpp", "setToolTip(QString());", "no tool tip", "empty"},
    {"projectsmanager/items/table/pxgraphicstablecellitem.cpp", "setToolTip(m_faithful->note(shaped.simplified));",
     "the note of a cell's text shown simplified or cut", "translated constants"},
    {"projectsmanager/items/text/pxgtaphicstextitem.cpp", "[this] { setToolTip(PxFaithfulText::editedNote()); });",
     "the note of a text shown simplified once edited", "a translated constant"},
    {"projectsmanager/items/table/pxgraphicstablecellitem.cpp",
     "connect(m_faithful, &PxFaithfulText::editedSimplified, this, [this] { setToolTip(PxFaithfulText::editedNote()); });",
     "the note of a cell's text shown simplified once edited", "a translated constant"},
    {"projectsmanager/items/text/pxgtaphicstextitemprivate.cpp", "setToolTip(QString());", "no tool tip", "empty"},
    {"projectsmanager/items/text/pxgtaphicstextitemprivate.cpp", "setToolTip(tip);", "a link's address",
     "PxPlainText::asWritten (linkTip)"},
    {"projectsmanager/items/text/pxgtaphicstextitemprivate.cpp",
     "QToolTip::showText(event->screenPos(), tip, event->widget());", "a link's address",
     "PxPlainText::asWritten (linkTip)"},
    {"utils/pxplaintext.cpp", "QToolTip::showText(globalPos, asWritten(link), widget);",
     "a link's address in a question's formatted text (editor, cards, player)", "PxPlainText::asWritten"},
    {"quizsmith/pxlimitedtextedit.cpp", "setToolTip(PxTextShape::note(shaped.simplified));",
     "the note of a text shown simplified", "a translated constant"},
    {"quizsmith/pxlimitedtextedit.cpp", "setToolTip(QString());", "no tool tip", "empty"},
    {"quizsmith/pxquizsmith3000mainwnd.cpp", "ui->hideBtn->setToolTip(tr(\"Hide settings\"));", "a translated constant",
     "the translation"},
    {"quizsmith/pxquizsmith3000mainwnd.cpp", "ui->hideBtn->setToolTip(tr(\"Show settings\"));", "a translated constant",
     "the translation"},
    {"testtools/pxtesttextlabel.cpp", "QToolTip::showText(help->globalPos(), note(), this);",
     "the note of a question's text shown simplified", "a translated constant"},
    {"widgets/dialogs/pxwelcomepage.cpp", "row->setToolTip(0, PxPlainText::asWritten(caption));", "a lesson's caption",
     "PxPlainText::asWritten"},
    {"widgets/editing/pxscenariotestdlg.cpp", "button->setToolTip(text);", "a scenario step's name",
     "the program's own translated names"},
    {"mainform/pxplurexmainform.cpp", "action->setToolTip(text);", "a toolbar action's name",
     "the program's own translated names"},
    {"interface/pxgraphicsdocumenttree.cpp", "button->setToolTip(tip);", "a tree button's name",
     "the program's own translated names"},
    {"interface/pxgraphicsdocumenttree.cpp", "treeWidget->setToolTip(tr(\"Project tree\"));", "a translated constant",
     "the translation"},
    {"interface/pxgraphicsdocumenttree.cpp", "strip->setToolTip(tr(\"Project tree\"));", "a translated constant",
     "the translation"},
    {"interface/pxtoolpanelmanager.cpp", "root->setToolTip(PxPanelTexts::translated(tooltip));",
     "a tool panel's name from the program's panel file", "the program's own file, translated"},
    {"interface/pxtoolpanelmanager.cpp",
     "lock->setToolTip(PxPanelTexts::translated(root->pinned ? QStringLiteral(\"Lock\") : QStringLiteral(\"Unlock\")));",
     "a translated constant", "the translation"},
    {"interface/pxtoolpanelmanager.cpp",
     "button->setToolTip(PxPanelTexts::translated(entry.attribute(QStringLiteral(\"tooltip\"), QStringLiteral(\"error\"))));",
     "a tool's name from the program's panel file", "the program's own file, translated"},
    {"interface/pxtoolpanelmanager.cpp",
     "item->setToolTip(PxPanelTexts::translated(entry.attribute(QStringLiteral(\"tooltip\"))));",
     "a tool's name from the program's panel file", "the program's own file, translated"},
    {"interface/pxtoolpanelvertical.cpp", "setToolTip(tip);", "a tool panel's name", "the program's own file, translated"},
    {"interface/pxtoolpanelvertical.cpp",
     "setToolTip(PxPanelTexts::translated(parentPanel->pinned ? QStringLiteral(\"Lock\") : QStringLiteral(\"Unlock\")));",
     "a translated constant", "the translation"},
    // Message boxes.
    {"projectsmanager/items/text/pxfaithfultext.cpp",
     "auto *box = new QMessageBox(QMessageBox::Information, QGuiApplication::applicationDisplayName(), note,",
     "why an edit of a lesson's text was undone or refused", "translated constants"},
    {"projectsmanager/items/text/pxlessontexts.cpp",
     "auto *box = new QMessageBox(QMessageBox::Information, QGuiApplication::applicationDisplayName(),",
     "why a paste or drop was refused", "a translated constant"},
};

// What hands Qt markup: a document's or fragment's HTML or Markdown, a paste's HTML, a label
// (made with a text, told its format, or given a text that is neither translated, a number
// nor a constant), a tool tip or "What's this?" text, a message box and its texts.
const QRegularExpression &placePattern()
{
    // Static, so the expression is compiled once and not for each line read. The word boundary
    // lets both a call such as "cell->setHtml(" and a definition such as
    // "PxGraphicsWebItem::setHtml(" match. "QLabel" needs a parenthesis after it, so a declaration
    // like "QLabel *label;" is passed over. The last branch looks at how the argument begins:
    // "typeLabel->setText(text)" matches, "typeLabel->setText(tr(" does not, and
    // "scoreLabel->setText(question->type == 1 ? tr(" matches because it begins with "question".
    // The exception holds for setText alone: setToolTip(tr( still needs a row.
    static const QRegularExpression pattern(QStringLiteral(
        "\\b(setHtml|insertHtml|fromHtml|setMarkdown|insertMarkdown|setToolTip|setWhatsThis|setTextFormat"
        "|setInformativeText|setDetailedText)\\s*\\("
        "|\\b(insertFromMimeData|canInsertFromMimeData|QToolTip::showText)\\b"
        "|\\bQMessageBox(\\s*\\(|::(information|warning|critical|question|about)\\s*\\()"
        "|\\bQLabel\\s*\\("
        "|\\w*(Label|label|Lbl|lbl)\\w*\\s*->\\s*setText\\s*\\((?!\\s*(tr|QString::number|QStringLiteral)\\s*\\()"));
    return pattern;
}

// The folders of a source tree that hold no program code.
bool leftOut(const QString &relative)
{
    // Each part of the path is tested, so a tests folder counts at any depth:
    // "mainform/tests/tst_new.cpp" is left out at its second part. Names are compared whole, which
    // keeps "testtools" in the census although it begins like "tests"; "build" is compared as a
    // beginning, so that "build-debug" is left out too.
    for (const QString &part : relative.split(QLatin1Char('/'))) {
        if (part.startsWith(QLatin1String("build")) || part == QLatin1String("tests") || part == QLatin1String("bench")
            || part == QLatin1String("fuzz") || part == QLatin1String("testsupport") || part.startsWith(QLatin1Char('.')))
            return true;
    }
    return false;
}

// The code of a line: what a comment holds is left out, a block comment's over the lines it spans.
QString codeOf(const QString &line, bool *inComment)
{
    QString code;
    for (int i = 0; i < line.size(); ++i) {
        // At the last character this holds one character and equals none of the two-character
        // marks, so the end of the line needs no test of its own.
        const QStringRef two = line.midRef(i, 2);
        if (*inComment) {
            if (two == QLatin1String("*/")) {
                *inComment = false;
                // Steps over the slash of the closing mark, which would otherwise be added to the
                // code.
                ++i;
            }
        } else if (two == QLatin1String("/*")) {
            *inComment = true;
            ++i;
        } else if (two == QLatin1String("//") && (i == 0 || line.at(i - 1).isSpace() || line.at(i - 1) == QLatin1Char(';'))) {
            // Nothing after a line comment's mark is code. Two slashes count as that mark at the
            // start of a line, after a blank or after a semicolon; behind another character, such
            // as the colon of an address within a string, they stay part of the code and the rest
            // of the line is still searched.
            break;
        } else {
            code += line.at(i);
        }
    }
    // Trimming makes the result independent of indentation and of the blanks before a trailing
    // comment, so moving a call into a deeper block needs no change to its row. A line that held
    // just a comment becomes empty and matches nothing.
    return code.trimmed();
}

// Every place of the tree at root, as "file: call", each once.
QSet<QString> placesIn(const QString &root)
{
    // The file's path is part of each string, so the same call in two files gives two places:
    // "setToolTip(QString());" has a row for each file that holds it.
    QSet<QString> places;
    // Paths are taken relative to the root given, so the same rows fit the real sources and a
    // temporary tree.
    const QDir base(root);
    // The iterator gives files in no fixed order. That does no harm here, as the result is a set,
    // and unknownIn sorts before anything is shown or compared.
    QDirIterator files(root, {QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        const QString relative = base.relativeFilePath(path);
        // The relative path is tested, not the absolute one: a tree that itself lies under a
        // folder named "build" or ".work" would otherwise be left out whole, and the census would
        // find nothing.
        if (leftOut(relative))
            continue;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        QTextStream in(&file);
        // Set before the first line is read, so that the text is decoded as UTF-8 whatever the
        // locale of the machine. The table's strings are decoded as UTF-8 too, and both sides have
        // to agree for a row with other than ASCII characters to match.
        in.setCodec("UTF-8");
        // Starts anew for each file, so a block comment left open at the end of one file does not
        // hide the code of the next.
        bool inComment = false;
        while (!in.atEnd()) {
            // Lines within a block comment go through codeOf as well, since that is where the
            // closing mark is seen and the flag cleared.
            const QString code = codeOf(in.readLine(), &inComment);
            if (placePattern().match(code).hasMatch())
                places.insert(relative + QLatin1String(": ") + code);
        }
    }
    return places;
}

// Writes a row in the form placesIn uses, for example "utils/pxplaintext.cpp:
// label->setText(text);". The separator has to be the same in both functions; if one changed
// alone, each place would count as unknown and each row as gone.
QString key(const Place &place)
{
    return QString::fromUtf8(place.file) + QLatin1String(": ") + QString::fromUtf8(place.call);
}

// The table as a set, ready to be subtracted from the places found. Rows with the same file and
// call fall together into one.
QSet<QString> knownKeys()
{
    QSet<QString> keys;
    for (const Place &place : KnownPlaces)
        keys.insert(key(place));
    return keys;
}

// The places of root the table does not hold, sorted, one a line.
QString unknownIn(const QString &root)
{
    // Subtracting the sets leaves what was found and has no row. Rows whose place is gone do not
    // show here, which is why a temporary tree holding a single known file can still give an empty
    // result.
    QStringList unknown = (placesIn(root) - knownKeys()).values();
    // A set has no stable order; sorted, the failure message reads the same from run to run.
    unknown.sort();
    // With nothing unknown the result is an empty string, which the callers take as success.
    return unknown.join(QLatin1Char('\n'));
}

// Replaces the whole content of a file that exists already, which unguardedPlaceIsFound needs when
// it writes the known file a second time. False when the file cannot be opened or fewer bytes were
// taken than given.
bool write(const QString &path, const QByteArray &bytes)
{
    // QFile::open makes no folders, so the folder is made first; one that is already there is no
    // failure.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

// The programs' sources hold no place but those of the table.
void tst_PxMarkupCensus::everyPlaceIsKnown()
{
    // PX_SOURCE_DIR has to be a string literal, as QStringLiteral takes nothing else.
    const QString unknown = unknownIn(QStringLiteral(PX_SOURCE_DIR));
    // The message lists the unknown places together, one a line in the form of the keys, so a
    // single run shows each row that has to be added.
    QVERIFY2(unknown.isEmpty(), qPrintable(QStringLiteral("places not in the census (add a row with the gate, "
                                                          "or show the text as plain):\n") + unknown));
}

void tst_PxMarkupCensus::knownPlaceIsThere_data()
{
    // The key serves as both the row's name and its value, so a failure names the place that is
    // gone, and the remaining rows are still checked.
    QTest::addColumn<QString>("place");
    for (const Place &place : KnownPlaces)
        QTest::newRow(qPrintable(key(place))) << key(place);
}

// Each row names a place the sources still hold, so the table says what is there.
void tst_PxMarkupCensus::knownPlaceIsThere()
{
    QFETCH(QString, place);
    // Static, so the tree is walked for the first row and the result kept for the others;
    // otherwise each row of the table would read the sources again.
    static const QSet<QString> found = placesIn(QStringLiteral(PX_SOURCE_DIR));
    // Needs the exact string: if a listed call has been rewritten, its old row fails here while
    // the new line fails in everyPlaceIsKnown, and both are settled by correcting that one row.
    QVERIFY2(found.contains(place), "gone from the sources: the row goes too");
}

void tst_PxMarkupCensus::unguardedPlaceIsFound_data()
{
    // The path within the temporary tree, which also decides whether leftOut passes the file over.
    QTest::addColumn<QString>("file");
    // Written as it stands, with its indentation and comments, so that codeOf is tested along with
    // the pattern.
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("found"); // empty: nothing is found
    // The four leading blanks and the trailing comment are in the line but not in the expected
    // place, which shows that codeOf removes both before the key is made.
    QTest::newRow("a document's setHtml in a new file")
        << "mainform/pxnewpanel.cpp" << "    document->setHtml(fromFile); // shown at once" << "mainform/pxnewpanel.cpp: document->setHtml(fromFile);";
    // The file has a row for a text->setHtml call with a constant argument. This one differs in
    // the argument alone and is still reported: a row admits one exact line, not the call in
    // general.
    QTest::newRow("a setHtml beside a known one")
        << "projectsmanager/items/text/pxgtaphicstextitem.cpp" << "text->setHtml(html);"
        << "projectsmanager/items/text/pxgtaphicstextitem.cpp: text->setHtml(html);";
    // The table's setTextFormat rows set Qt::PlainText; the pattern takes the call with any
    // format, so another one shows up as a new place.
    QTest::newRow("a label told to read rich text") << "widgets/dialogs/pxnewdlg.cpp"
                                                    << "label->setTextFormat(Qt::RichText);"
                                                    << "widgets/dialogs/pxnewdlg.cpp: label->setTextFormat(Qt::RichText);";
    QTest::newRow("a message box's warning") << "mainform/pxnewpanel.cpp"
                                             << "QMessageBox::warning(this, title, error);"
                                             << "mainform/pxnewpanel.cpp: QMessageBox::warning(this, title, error);";
    // The name before the arrow contains "Label" and the argument begins with "entry", which is
    // not one of the excepted beginnings.
    QTest::newRow("a label given a text read") << "widgets/dialogs/pxnewdlg.cpp" << "m_ui->nameLabel->setText(entry.name);"
                                               << "widgets/dialogs/pxnewdlg.cpp: m_ui->nameLabel->setText(entry.name);";
    // The counterpart of the row above: the same label, but the argument begins with tr(, so the
    // last branch of the pattern refuses the match.
    QTest::newRow("a label given a translated text") << "widgets/dialogs/pxnewdlg.cpp"
                                                     << "m_ui->nameLabel->setText(tr(\"Name\"));" << "";
    QTest::newRow("a message box's further text") << "mainform/pxnewpanel.cpp" << "box.setInformativeText(error);"
                                                  << "mainform/pxnewpanel.cpp: box.setInformativeText(error);";
    // A definition is reported just as a call is, with its whole line, braces included, as the
    // key.
    QTest::newRow("a paste's HTML") << "quizsmith/pxnewedit.cpp"
                                    << "void PxNewEdit::insertFromMimeData(const QMimeData *source) {}"
                                    << "quizsmith/pxnewedit.cpp: void PxNewEdit::insertFromMimeData(const QMimeData *source) {}";
    // The mark stands at the very start of the line, where no character comes before it; codeOf
    // stops there and returns nothing.
    QTest::newRow("in a line comment") << "mainform/pxnewpanel.cpp" << "// as its setHtml() would" << "";
    // Code follows the comment on the same line, so this also checks that reading resumes after
    // the closing mark: "int a;" remains and does not match.
    QTest::newRow("in a block comment") << "mainform/pxnewpanel.cpp" << "/* document->setHtml(x); */ int a;" << "";
    // The line would match by itself; it is the "tests" part of the path that keeps it out.
    QTest::newRow("in a test") << "mainform/tests/tst_new.cpp" << "document.setHtml(html);" << "";
}

// The census proven on a tree of its own: a known file as it is, and the line added to a
// file of that tree, is found where it hands Qt markup, and nowhere else.
void tst_PxMarkupCensus::unguardedPlaceIsFound()
{
    QFETCH(QString, file);
    QFETCH(QString, line);
    QFETCH(QString, found);
    // A fresh folder for each row, removed with its contents when the function returns, so no row
    // sees the file of another.
    QTemporaryDir tree;
    QVERIFY(tree.isValid());
    // A file with several rows in the table, so the copy gives the search known places to
    // recognise beside the added line.
    const QString known = QStringLiteral("projectsmanager/items/text/pxgtaphicstextitem.cpp");
    // The path is joined to the slash by the compiler, as adjacent string literals.
    QFile original(QStringLiteral(PX_SOURCE_DIR "/") + known);
    QVERIFY(original.open(QIODevice::ReadOnly));
    const QByteArray knownText = original.readAll();
    QVERIFY(write(tree.filePath(known), knownText));
    // The state before the line is added: nothing is unknown yet. Whatever the last comparison
    // finds therefore comes from the added line and not from the copied file.
    QCOMPARE(unknownIn(tree.path()), QString());
    const QString target = tree.filePath(file);
    // A row aimed at the known file keeps that file's text and adds to it; other rows get a new
    // file whose first line is an include that the pattern does not match. The text before the
    // added line has to end with a line break, or the line would run on from the last one and give
    // another key.
    const QByteArray before = file == known ? knownText : QByteArray("#include <QTextDocument>\n");
    QVERIFY(write(target, before + line.toUtf8() + '\n'));
    // Compares the whole result, so a row fails when its place is missed and also when anything
    // further is reported. For the rows that expect nothing, the result has to stay as empty as it
    // was before.
    QCOMPARE(unknownIn(tree.path()), found);
}

// Supplies main() and runs the private slots as tests. The include after it brings in what moc
// generates, needed here because a class with Q_OBJECT is defined in a .cpp file.
QTEST_MAIN(tst_PxMarkupCensus)
#include "tst_pxmarkupcensus.moc"
