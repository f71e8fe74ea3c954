#pragma once

#include <QMainWindow>
#include <QString>
#include <functional>

class QCloseEvent;
class QGraphicsScene;
class QGraphicsView;
class PxAbstractAnswer;
class PxAbstractQuestion;
class PxEmbeddedObjectPreview;
class PxLazyQuestionList;
class PxScrollIntoView;
class PxHistoryManager;
class PxStyleManager;
class PxTestItem;
class PxWelcomePage;
class Ui_PxQuizsmith3000MainWnd;

// The one window of the test-authoring program: the welcome page and the
// editor of one test, its questions and their answers.
class PxQuizsmith3000MainWnd : public QMainWindow
{
    Q_OBJECT
public:
    PxQuizsmith3000MainWnd(QString productName, QWidget *parent = nullptr);
    ~PxQuizsmith3000MainWnd() override;

    double calculateResolutionCoefficient() const;
    double calculateDpiCoefficient() const;
    double getResolutionCoefficient() const;
    double getDpiCoefficient() const;
    void rescaleWindow(double k, double dpi);
    void rescaleChildren(QObject *object, double k, double dpi);

    // What tests and the program read of the window's state.
    PxTestItem *currentTest() const { return testItem; }
    QString currentTestFileName() const { return testFileName; }
    QString dataFolder() const { return dataPath; }
    // False when the test could not be saved (or no name was chosen).
    bool saveTestTo(const QString &fileName);
    // What writes a test's "test.xml" and its files for a save, as PxTestXmlWriter::write
    // does, unless a test puts a faulty writer in its place to see a save keep the old file
    // when what was written reads back as something else. Null restores the writer.
    using TestWriter = std::function<bool(const PxTestItem *test, const QString &fileName, const QString &testFolder,
                                          QString *note, QString *refusal)>;
    static void setTestWriter(const TestWriter &writer);

protected:
    void closeEvent(QCloseEvent *event) override;

protected slots:
    void onWelcomeLinkClicked(int id, QString link = QString());
    void onFullscreenToggleAction();

private slots:
    void exit();
    void newQuestion();
    void upQuestion();
    void downQuestion();
    void deleteQuestion();
    void updateQuestionList();
    void showNewQuestion(PxAbstractQuestion *question);
    void newAnswer();
    void upAnswer();
    void downAnswer();
    void deleteAnswer();
    void updateAnswerList();
    void testSettings();
    void setCurrentQuestion(PxAbstractQuestion *question);
    void setCurrentAnswer(PxAbstractAnswer *answer);
    void currentQuestionTextChanged();
    void currentQuestionShufflingChanged();
    void currentQuestionTriesChanged();
    void currentQuestionRightNotificationChanged();
    void currentQuestionWrongNotificationChanged();
    void currentQuestionScoreChanged();
    void currentQuestionPassingScoreChanged();
    void currentQuestionChoosePicture();
    void currentQuestionAddPicture(QString path);
    void currentQuestionChooseObject();
    void currentQuestionAddObject(QString path);
    void currentAnswerChoosePicture();
    void currentAnswerAddPicture(QString path);
    void currentAnswerChooseObject();
    void currentAnswerAddObject(QString path);
    void hideSettings();
    void saveTest(QString fileName = QString());
    void createXmlTest(QString filename);
    void loadTest();
    void loadTestFrom(QString path);
    void testPreview();
    void closing();

private:
    void setupWelcomePage();
    void setupIcons();
    void applyEditorLook();
    void hideUnusedControls();
    void setupPreview();
    void fitSettingsPanel();
    void connectForm();
    void fillRecentLists();
    void createNewTest();
    void chooseStyle();
    void chooseLanguage();
    void clearQuestionEditor();

    PxAbstractQuestion *currentQuestion() const;
    int answerCount() const;
    PxAbstractAnswer *currentAnswer() const;
    void showCurrentQuestion();
    void showQuestionMedia();
    void updateEditorState();
    void updateAnswerControls(int type, bool hasAnswers);
    void updateAnswerCaptions();
    void updateTotal();
    void connectQuestion(PxAbstractQuestion *question);
    void connectAnswer(PxAbstractAnswer *answer);
    void buildAnswers(PxAbstractQuestion *question);
    void focusQuestionText();
    void focusAnswerText(PxAbstractAnswer *answer);
    // The test limits, kept as the teacher types: the question text and the
    // answer lines take no more than the limits leave room for.
    void limitTexts();
    int questionTextRoom() const;
    void limitAnswerTexts();
    qint64 textsLeftRoom(const PxAbstractQuestion *withoutTextOf = nullptr) const;
    void refuseQuestionText();
    void dropTest();
    void replaceTest(PxTestItem *test);

    QString chooseMediaFile(const QString &filter);
    // Writes the test into a fresh staging folder and packs it into fileName
    // through a temporary file, so a failure leaves any old file as it was. note, when
    // given, gets what the user is told of a written test (PxTestXmlWriter::write).
    bool writeTestFile(const QString &fileName, QString *note = nullptr);
    bool askToSave();
    bool loadTestFile(const QString &path, const char *slotName);
    void adoptLoadedTest(PxTestItem *test, const QString &path);
    void showMessage(const QString &text);

    void rememberFolder(const QString &filePath);
    QString workFolder() const;

    PxTestItem *testItem = nullptr;
    PxHistoryManager *openHistory = nullptr;
    PxHistoryManager *libsHistory = nullptr;
    PxStyleManager *styleManager = nullptr;
    QString testFileName;
    QString lastPath;
    QGraphicsView *previewView = nullptr;
    QGraphicsScene *previewScene = nullptr;
    PxWelcomePage *welcomePage = nullptr;
    double resolutionCoefficient = 1.0;
    double dpiCoefficient = 1.0;
    QString dataPath;
    QString productName;
    Ui_PxQuizsmith3000MainWnd *ui = nullptr;

    bool m_showingQuestion = false; // the editor is being filled, not edited
    PxEmbeddedObjectPreview *m_questionObject = nullptr; // object shown in previewView
    PxLazyQuestionList *m_questionList = nullptr;
    PxScrollIntoView *m_answerScroller = nullptr; // brings a new answer into view
};
