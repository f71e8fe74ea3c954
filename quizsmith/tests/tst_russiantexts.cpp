// Every dialog of the suite shown in Russian, then in English again: each text
// is in the chosen language and fits the widget that shows it.

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFontComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTcpServer>
#include <QScreen>
#include <QStyle>
#include <QTest>
#include <QTextDocument>
#include <QToolBar>
#include <QToolButton>
#include <QTranslator>
#include <functional>
#include <memory>

#include "pxaboutdlg.h"
#include "pxacceptdlg.h"
#include "pxaddformuladlg.h"
#include "pxaddtabledlg.h"
#include "pxchoosestyledlg.h"
#include "pxclientsmanager.h"
#include "pxconvertersettings.h"
#include "pxfontcolordlg.h"
#include "pxfontsettingsdlg.h"
#include "pxitemeffectsdlg.h"
#include "pxlangsdlg.h"
#include "pxopensavefiledlg.h"
#include "pxpagepropertiesdlg.h"
#include "pxprogressdlg.h"
#include "pxquestiondlg.h"
#include "pxquestiontypedlg.h"
#include "pxscenarioactiondlg.h"
#include "pxscenarioslidedlg.h"
#include "pxscenariotestdlg.h"
#include "pxselectdocumensdlg.h"
#include "pxselectdocumentnamedlg.h"
#include "pxselectpagesizedlg.h"
#include "pxselecturldlg.h"
#include "pxservermanager.h"
#include "pxtestitem.h"
#include "pxtestplayerdlg.h"
#include "pxtestplayerdlg3000.h"
#include "pxtestplayerwidget3000.h"
#include "pxtestsettings.h"
#include "pxtestsettingsdlg.h"
#include "pxwelcomepage.h"
#include "pxmodaldriver.h"
#include "pxplurexmainform.h"
#include "pxquizsmith3000mainwnd.h"
#include "pxtestworkdir.h"
#include "pxutils.h"
#include "quizsmithtesthelpers.h"

namespace {

using Factory = std::function<QWidget *()>;

QString tr(const char *context, const char *text)
{
    return QCoreApplication::translate(context, text);
}

// Dialogs whose messages come from their callers get the longest ones the
// programs give them.
QWidget *acceptDialog()
{
    auto *dlg = new PxAcceptDlg;
    dlg->setCaption(tr("PxPlurexMainForm", "Application close"));
    dlg->setText(tr("PxPlurexMainForm", "Selected file is Project. \n It can be added as a set of \n slides on current slide. \n Continue?"));
    dlg->hideButton(false);
    return dlg;
}

QWidget *questionDialog()
{
    auto *dlg = new PxQuestionDlg;
    dlg->setMessage(tr("PxPlurexMainForm", "Save old size of picture?\nIf press NO, picture was load with origin size."));
    return dlg;
}

QWidget *progressDialog()
{
    static bool cancelled = false;
    auto *dlg = new PxProgressDlg(&cancelled);
    dlg->setCaption(QStringLiteral("PlurexProQuizsmith ") + tr("QApplication", "Starting..."));
    dlg->setMessage(tr("PxPlurexMainForm", "Loading document from server. Please wait."));
    return dlg;
}

QWidget *langsDialog()
{
    auto *dlg = new PxLangsDlg;
    dlg->setLanguageNames({QStringLiteral("English"), QStringLiteral("Русский")});
    return dlg;
}

QWidget *serverManager()
{
    auto *dlg = new PxServerManager;
    auto *clients = new PxClientsManager(QDir::current().filePath(QStringLiteral("usr_servers")));
    clients->setParent(dlg);
    dlg->setClientsManager(clients);
    return dlg;
}

QWidget *testSettingsDialog()
{
    auto *test = new PxTestItem;
    auto *dlg = new PxTestSettingsDlg(nullptr, test);
    test->setParent(dlg);
    return dlg;
}

struct Problem {
    QString widget;
    QString text;
    QString why;
};

QString plain(QString text)
{
    if (Qt::mightBeRichText(text)) {
        QTextDocument doc;
        doc.setHtml(text);
        text = doc.toPlainText();
    }
    return text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
}

int widestLine(const QFontMetrics &metrics, const QString &text)
{
    int widest = 0;
    for (const QString &line : text.split(QLatin1Char('\n')))
        widest = qMax(widest, metrics.horizontalAdvance(line));
    return widest;
}

// The room a button leaves its text: the indicator of check and radio boxes,
// the icon and a little padding.
int buttonTextRoom(QAbstractButton *button)
{
    int room = button->contentsRect().width() - 4;
    if (!button->icon().isNull())
        room -= button->iconSize().width() + 4;
    if (qobject_cast<QCheckBox *>(button) || qobject_cast<QRadioButton *>(button))
        room -= button->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, button)
            + button->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, button);
    return room;
}

QList<Problem> clippedTexts(QWidget *window)
{
    QList<Problem> problems;
    auto report = [&problems](QWidget *widget, const QString &text, const QString &why) {
        problems << Problem{widget->objectName(), text, why};
    };
    for (QLabel *label : window->findChildren<QLabel *>()) {
        const QString text = plain(label->text());
        if (!label->isVisibleTo(window) || text.trimmed().isEmpty())
            continue;
        // A layout squeezed by a fixed size can push a label past the window's edge.
        const int visible = qMin(label->width(), window->width() - label->mapTo(window, QPoint(0, 0)).x());
        const int room = visible - (label->width() - label->contentsRect().width()) - 2 * label->margin()
            - qMax(0, label->indent());
        if (label->wordWrap()) {
            const int height = label->heightForWidth(label->width());
            if (height > label->height() + 2)
                report(label, text, QStringLiteral("needs %1 px height, has %2").arg(height).arg(label->height()));
        } else if (widestLine(label->fontMetrics(), text) > room) {
            report(label, text, QStringLiteral("needs %1 px, has %2")
                   .arg(widestLine(label->fontMetrics(), text)).arg(room));
        }
    }
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
        const QString text = plain(button->text());
        auto *tool = qobject_cast<QToolButton *>(button);
        if (!button->isVisibleTo(window) || text.trimmed().isEmpty()
            || (tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly && !tool->icon().isNull()))
            continue;
        const int room = buttonTextRoom(button);
        if (widestLine(button->fontMetrics(), text) > room)
            report(button, text, QStringLiteral("needs %1 px, has %2")
                   .arg(widestLine(button->fontMetrics(), text)).arg(room));
    }
    for (QGroupBox *box : window->findChildren<QGroupBox *>()) {
        if (box->isVisibleTo(window) && box->fontMetrics().horizontalAdvance(box->title()) > box->width() - 16)
            report(box, box->title(), QStringLiteral("title wider than the box"));
    }
    for (QComboBox *combo : window->findChildren<QComboBox *>()) {
        if (!combo->isVisibleTo(window) || combo->isEditable())
            continue;
        const int room = combo->width() - combo->style()->pixelMetric(QStyle::PM_ScrollBarExtent) - 8;
        for (int i = 0; i < combo->count(); ++i) {
            if (combo->fontMetrics().horizontalAdvance(combo->itemText(i)) > room)
                report(combo, combo->itemText(i), QStringLiteral("item wider than the box"));
        }
    }
    return problems;
}

// Texts in the language not chosen: Latin words in Russian, Cyrillic in English.
QStringList foreignTexts(QWidget *window, bool russian)
{
    // Names and codes that stay as they are in a Russian interface.
    static const QStringList kept = {QStringLiteral("PlurexPro"), QStringLiteral("Plurex"), QStringLiteral("Pro"),
                                     QStringLiteral("English"),
                                     QStringLiteral("MathML"), QStringLiteral("LaTeX"), QStringLiteral("DPI"),
                                     QStringLiteral("Letter"), QStringLiteral("Legal"), QStringLiteral("Statement"),
                                     QStringLiteral("Executive"), QStringLiteral("Project_1"),
                                     QStringLiteral("PlurexProQuizsmith"), QStringLiteral("http"),
                                     QStringLiteral("visitator"), QStringLiteral("pxf"), QStringLiteral("Flash"),
                                     // colour themes are named by their files
                                     QStringLiteral("base"), QStringLiteral("graphite"), QStringLiteral("meadow"),
                                     QStringLiteral("plurex")};
    const QRegularExpression latinWord(QStringLiteral("[A-Za-z]{3,}"));
    const QRegularExpression cyrillic(QStringLiteral("[А-Яа-яЁё]"));
    QStringList texts;
    for (QLabel *label : window->findChildren<QLabel *>())
        texts << plain(label->text());
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>())
        texts << plain(button->text()) << button->toolTip();
    for (QComboBox *combo : window->findChildren<QComboBox *>()) {
        // Font names are the system's own.
        for (int i = 0; !qobject_cast<QFontComboBox *>(combo) && i < combo->count(); ++i)
            texts << combo->itemText(i);
    }
    QStringList foreign;
    for (const QString &text : qAsConst(texts)) {
        if (russian) {
            auto words = latinWord.globalMatch(text);
            while (words.hasNext()) {
                const QString word = words.next().captured();
                if (!kept.contains(word)) {
                    foreign << text;
                    break;
                }
            }
        } else if (text.contains(cyrillic) && text != QStringLiteral("Русский") && text.size() > 1) {
            foreign << text;
        }
    }
    return foreign;
}

} // namespace

Q_DECLARE_METATYPE(Factory)

class TestRussianTexts : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void dialogs_data();
    void dialogs();
    void testEditor_data();
    void testEditor();
    void lessonEditor_data();
    void lessonEditor();
    void resultNotSent();

private:
    void useLanguage(const QString &code);
    QStringList failuresOf(QWidget *shown, bool russian, const QString &name) const;
    std::vector<std::unique_ptr<QTranslator>> m_translators;
    std::unique_ptr<PxTestWorkDir> m_work;
};

void TestRussianTexts::initTestCase()
{
    // The skins, so the dialogs look as they do in the programs.
    m_work = std::make_unique<PxTestWorkDir>();
    QVERIFY(m_work->isValid());
}

QStringList TestRussianTexts::failuresOf(QWidget *shown, bool russian, const QString &name) const
{
    // The dialogs scale with the screen; their texts are made to fit the
    // 1366 x 768 screen the suite is made for and larger ones.
    const QSize screen = QGuiApplication::primaryScreen()->size();
    const bool checkFit = screen.width() >= 1366 && screen.height() >= 768;
    QuizsmithTest::shoot(shown, name);
    QStringList failures;
    for (const Problem &problem : checkFit ? clippedTexts(shown) : QList<Problem>())
        failures << QStringLiteral("%1 \"%2\": %3").arg(problem.widget, problem.text, problem.why);
    for (const QString &text : foreignTexts(shown, russian))
        failures << QStringLiteral("not in the chosen language: \"%1\"").arg(text);
    return failures;
}

void TestRussianTexts::useLanguage(const QString &code)
{
    cleanup();
    // Installed as the programs install them: utilities first.
    for (const QString &prefix : {QStringLiteral("PlurexPro_utl_"), QStringLiteral("PlurexPro_")}) {
        auto translator = std::make_unique<QTranslator>();
        const QString file = QStringLiteral(PX_BINARY_DIR "/langs/") + prefix + code + QStringLiteral(".qm");
        QVERIFY2(translator->load(file), qPrintable(file));
        QCoreApplication::installTranslator(translator.get());
        m_translators.push_back(std::move(translator));
    }
}

void TestRussianTexts::cleanup()
{
    for (const auto &translator : m_translators)
        QCoreApplication::removeTranslator(translator.get());
    m_translators.clear();
}

void TestRussianTexts::dialogs_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<Factory>("make");
    // A dialog that only its owner opens: the owner's button and the dialog's class.
    QTest::addColumn<QString>("opener");
    QTest::addColumn<QString>("openedClass");
    const QList<QPair<const char *, Factory>> windows = {
        {"about", [] { return new PxAboutDlg; }},
        {"accept", acceptDialog},
        {"add_formula", [] { return new PxAddFormulaDlg; }},
        {"add_table", [] { return new PxAddTableDlg; }},
        {"choose_style", [] { return new PxChooseStyleDlg; }},
        {"converter_settings", [] { return new PxConverterSettings; }},
        {"font_color", [] { return new PxFontColorDlg; }},
        {"font_settings", [] { return new PxFontSettingsDlg; }},
        {"item_effects", [] { return new PxItemEffectsDlg; }},
        {"langs", langsDialog},
        {"open_save_file", [] { return new PxOpenSaveFileDlg; }},
        {"page_properties", [] { return new PxPagePropertiesDlg; }},
        {"progress", progressDialog},
        {"question", questionDialog},
        {"question_type", [] { return new PxQuestionTypeDlg; }},
        {"scenario_action", [] { return new PxScenarioActionDlg; }},
        {"scenario_slide", [] { return new PxScenarioSlideDlg(nullptr, nullptr); }},
        {"scenario_test", [] { return new PxScenarioTestDlg(nullptr, QString()); }},
        {"select_documents", [] { return new PxSelectDocumensDlg; }},
        {"select_document_name", [] { return new PxSelectDocumentNameDlg; }},
        {"select_page_size", [] { return new PxSelectPageSizeDlg; }},
        {"select_url", [] { return new PxSelectUrlDlg; }},
        {"server_manager", [] { return new PxServerManager; }},
        {"test_player", [] { return new PxTestPlayerDlg; }},
        {"test_player_3000", [] { return new PxTestPlayerDlg3000; }},
        {"test_settings", testSettingsDialog},
        {"welcome_page", [] { return new PxWelcomePage; }},
    };
    for (const char *language : {"ru", "en"}) {
        const QString code = QString::fromLatin1(language);
        for (const auto &window : windows)
            QTest::newRow(qPrintable(QStringLiteral("%1_%2").arg(language, window.first)))
                << code << window.second << QString() << QString();
        QTest::newRow(qPrintable(code + QStringLiteral("_new_folder")))
            << code << Factory([] { return new PxOpenSaveFileDlg; }) << QStringLiteral("folderBtn")
            << QStringLiteral("PxInputDlg");
        QTest::newRow(qPrintable(code + QStringLiteral("_server_settings")))
            << code << Factory(serverManager) << QStringLiteral("PB_Add") << QStringLiteral("PxServerSettingsDlg");
    }
}

void TestRussianTexts::dialogs()
{
    QFETCH(QString, language);
    QFETCH(Factory, make);
    QFETCH(QString, opener);
    QFETCH(QString, openedClass);
    useLanguage(language);
    std::unique_ptr<QWidget> window(make());
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));

    const bool russian = language == QLatin1String("ru");
    const QString name = QString::fromLatin1(QTest::currentDataTag());
    QStringList failures;
    auto inspect = [this, &failures, russian, &name](QWidget *shown) { failures << failuresOf(shown, russian, name); };
    if (opener.isEmpty()) {
        inspect(window.get());
    } else {
        PxModalDriver driver;
        driver.onDialog(openedClass, [&inspect](QWidget *dialog) {
            inspect(dialog);
            dialog->close();
        });
        QAbstractButton *button = PxModalDriver::findButton(window.get(), opener);
        QVERIFY(button);
        button->click();
        QTRY_VERIFY(driver.handled());
    }
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
}

void TestRussianTexts::testEditor_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("kind");
    for (const char *language : {"ru", "en"}) {
        // The kinds of question the program offers, each with its answer editor.
        for (int kind : {0, 1, 2, 3, 5, 6})
            QTest::newRow(qPrintable(QStringLiteral("%1_editor_kind_%2").arg(QLatin1String(language)).arg(kind)))
                << QString::fromLatin1(language) << kind;
    }
}

void TestRussianTexts::testEditor()
{
    QFETCH(QString, language);
    QFETCH(int, kind);
    useLanguage(language);
    PxQuizsmith3000MainWnd window(QStringLiteral("PlurexProQuizsmith"));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const bool russian = language == QLatin1String("ru");
    QStringList failures = failuresOf(&window, russian, language + QStringLiteral("_welcome"));

    PxModalDriver driver;
    const QString testName = russian ? QStringLiteral("Дроби") : QStringLiteral("Fractions");
    driver.onDialog(QStringLiteral("PxTestSettingsDlg"), [testName](QWidget *dialog) {
        dialog->findChild<QLineEdit *>(QStringLiteral("nameLine"))->setText(testName);
        PxModalDriver::findButton(dialog, QStringLiteral("okBtn"))->click();
    });
    QMetaObject::invokeMethod(&window, "onWelcomeLinkClicked", Q_ARG(int, 1), Q_ARG(QString, QString()));
    QVERIFY(driver.handled());
    driver.onDialog(QStringLiteral("PxQuestionTypeDlg"), [kind](QWidget *dialog) {
        QuizsmithTest::chooseQuestionType(dialog, kind);
    });
    QMetaObject::invokeMethod(&window, "newQuestion");
    QVERIFY(driver.handled());
    // A second answer where the kind takes more than its first.
    auto *addAnswer = window.findChild<QToolButton *>(QStringLiteral("addAnswerBtn"));
    if (addAnswer && addAnswer->isVisible())
        QMetaObject::invokeMethod(&window, "newAnswer");
    QCoreApplication::processEvents();
    failures << failuresOf(&window, russian, QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
}

void TestRussianTexts::lessonEditor_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("ru_lesson_editor") << QStringLiteral("ru");
    QTest::newRow("en_lesson_editor") << QStringLiteral("en");
}

// The lesson editor's window as its host builds it: menus and toolbars from
// the toolbar files, the project tree beside the page.
void TestRussianTexts::lessonEditor()
{
    QFETCH(QString, language);
    useLanguage(language);
    PxPlurexMainForm window(nullptr, m_work->filePath(QStringLiteral("data")));
    const QDir toolbars(PxTestWorkDir::resourcesDir() + QStringLiteral("/toolbars"));
    for (const QString &name : toolbars.entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name))
        window.createToolBar(toolbars.filePath(name));
    window.setClassicInterface(true);
    window.resize(1366, 768);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const bool russian = language == QLatin1String("ru");
    QStringList failures = failuresOf(&window, russian, QString::fromLatin1(QTest::currentDataTag()));

    // Menu titles, commands and tool tips.
    QStringList texts;
    for (QMenu *menu : window.findChildren<QMenu *>()) {
        texts << menu->title();
        for (QAction *action : menu->actions())
            texts << action->text() << action->toolTip();
    }
    for (QToolBar *bar : window.findChildren<QToolBar *>())
        texts << bar->windowTitle();
    const QRegularExpression latin(QStringLiteral("[A-Za-z]{3,}"));
    const QRegularExpression cyrillic(QStringLiteral("[А-Яа-яЁё]"));
    QVERIFY(texts.size() > 20);
    for (const QString &text : qAsConst(texts)) {
        if (russian ? text.contains(latin) && !text.startsWith(QStringLiteral("Flash")) : text.contains(cyrillic))
            failures << QStringLiteral("command not in the chosen language: \"%1\"").arg(text);
    }
    failures.removeDuplicates();
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
}

// The player's message joins its own text and the result sender's reason.
void TestRussianTexts::resultNotSent()
{
    useLanguage(QStringLiteral("ru"));
    QTcpServer closed; // a port on this machine that nobody answers on once closed
    QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
    const QString host = QStringLiteral("127.0.0.1:%1").arg(closed.serverPort());
    closed.close();
    PxUtils::setRegKeyValue(PxTestSettings::edition(), QLatin1String(PxTestSettings::resultHostKey()), host);
    PxTestPlayerWidget3000 player;
    QString message;
    PxModalDriver driver;
    driver.onDialog(QStringLiteral("PxQuestionDlg"), [&message](QWidget *dialog) {
        message = dialog->findChild<QLabel *>(QStringLiteral("label"))->text();
        dialog->close();
    });
    QVERIFY(!player.sendResult(QStringLiteral("report")));
    PxUtils::setRegKeyValue(PxTestSettings::edition(), QLatin1String(PxTestSettings::resultHostKey()), QString());
    QVERIFY(driver.handled());
    QVERIFY2(message.startsWith(QStringLiteral("Результат не отправлен. ")), qPrintable(message));
    QVERIFY2(!message.contains(QRegularExpression(QStringLiteral("[A-Za-z]"))), qPrintable(message));
}

QTEST_MAIN(TestRussianTexts)
#include "tst_russiantexts.moc"
