#pragma once

#include <QGraphicsItem>
#include <QHash>
#include <QIcon>
#include <QMainWindow>
#include <QPolygonF>
#include <QString>
#include <QVector>

#include "pxmodeltypes.h"
#include "pxplurexmainformlib_export.h"
#include "pxserverproperty.h"

class QCloseEvent;
class QToolBar;
class QTreeWidgetItem;
class PxArchElement;
class PxClientsManager;
class PxDocument;
class PxGraphicsDocumentTree;
class PxGraphicsDocumentTreeItem;
class PxGraphicsPageItem;
class PxGraphicsScene;
class PxGraphicsView;
class PxHistoryManager;
class PxOpenSaveFileDlg;
class PxPageElement;
class PxProjectTreeChanges;
class PxProjectsManager;
class PxStyleManager;
class PxTcpClient;
class PxToolPanel;
class PxToolPanelHorizontal;
class PxToolPanelManager;
class PxTreeRowIndex;

// The lesson editor's main window. The hosting program constructs it with the
// user's data folder, hands it one toolbar file at a time, may give it a scene
// tool panel manager, and shows it. Every command arrives as an id at
// onActionById, whether from a toolbar, a scene panel or a page item.
class PXPLUREXMAINFORMLIB_EXPORT PxPlurexMainForm : public QMainWindow
{
    Q_OBJECT
public:
    PxPlurexMainForm(QWidget *parent, QString userDataDir);
    ~PxPlurexMainForm() override;

    // Ids 0..LastCommandId form the command table; anything above is refused.
    static const int LastCommandId = 195;

    double calculateResolutionCoefficient();
    double calculateDpiCoefficient();
    double getResolutioinCoefficient() const { return resolutionCoefficient; }
    double getDpiCoefficient() const { return dpiCoefficient; }
    double zoomFactor() const { return zoom; }
    void setSuportedLoadFormats(QString formats) { loadFormats = formats; }
    void setSuportedSaveFormats(QString formats) { saveFormats = formats; }

    // Toolbars and menus from toolbar files.
    void createToolBar(QString xmlPath);
    QString findIconPath(int id);

    // Interface modes and context toolbars or panels.
    void setClassicInterface(bool classic);
    void hideAllClassicIface(bool hide, bool onlyMenuToolBars);
    void hideContextToolBars(bool hide);
    PxToolPanel *getToolPanel(QGraphicsItem *item);
    QToolBar *getToolBarByItem(QGraphicsItem *item);
    static int purposeOfItem(QGraphicsItem *item);
    static int purposeOfToolBar(const QToolBar *toolBar);

    // Project tree.
    void rebuildTree(PxArchElement *, PxArchElement *element, PxGraphicsDocumentTreeItem *parentRow);
    bool RemovePage(PxArchElement *element);

    // Document operations: 0 on success, negative on failure, 1 for a cancelled save dialog.
    PxDocument *createDocumentInteractive();
    PxGraphicsPageItem *createPageInteractive(PxArchElement *parent);
    short loadDocumentLocal(QString path);
    short loadDocumentRemote(PxServerProperty server, QString name);
    short save();
    short saveToLocal();
    short saveToRemote();

    // True when the id has a handler in the command table.
    bool isCommandHandled(int id) const;

    // File types of opening, judged by the last suffix of the name without
    // regard to case: a PxProjectsManager file type, or one of these.
    enum LocalLoadKind { LoadUnknown = -1, LoadRtfRefused = -2 };
    static int loadKindOfPath(const QString &path);
    // What save as writes for a file name and the chosen filter text.
    enum SaveKind { SaveUnsupported, SaveNative, SavePlainText, SaveScorm12, SaveScorm2004, SaveHtml5 };
    static SaveKind saveKindOf(const QString &fileName, const QString &filter);
    // The name with the filter's extension appended unless it already ends in it.
    static QString saveFileNameFor(const QString &fileName, const QString &filter);
    // The recent-files record of a local document.
    static QString localHistoryRecord(const QString &path);

    QString loadFormats;
    QString saveFormats;
    double resolutionCoefficient = 1.0;
    double dpiCoefficient = 1.0;
    bool classicInterface = false;
    PxStyleManager *styleManager = nullptr;
    PxGraphicsScene *scene = nullptr;
    PxGraphicsView *view = nullptr;
    PxToolPanelManager *toolPanelManager = nullptr; // set by the host, owned from then on
    PxProjectsManager *projectsManager = nullptr;
    PxGraphicsDocumentTree *documentTree = nullptr;
    PxHistoryManager *openHistory = nullptr;
    PxHistoryManager *libsHistory = nullptr;
    PxClientsManager *clientsManager = nullptr;
    double zoom = 1.0;
    QString userDataDir;
    QString productName;
    QString lastPath;
    bool initialized = false;

signals:
    void newRect(const QPolygonF &visibleArea);
    void zoomChanged();
    void languageChanged();

protected:
    void closeEvent(QCloseEvent *event) override;

protected slots:
    virtual void deleteDocument(PxDocument *doc);
    virtual void deletePage(PxGraphicsPageItem *page);
    virtual void setTreeItemStyle(PxArchElement *element, PxGraphicsDocumentTreeItem *row);
    virtual void onSceneMousePress();
    virtual void onDocumentAdded(PxDocument *doc);
    virtual void onPageAdded(PxGraphicsPageItem *page);
    virtual void onDocumentDeleted(PxDocument *doc);
    virtual void onPageDeleted(PxGraphicsPageItem *page);
    virtual void onProjecsManagerDocumentAction(PxDocument *doc, ActionTypes action);
    virtual void onProjecsManagerPageAction(PxGraphicsPageItem *page, ActionTypes action);
    virtual void onProjecsManagerAction(PxArchElement *element, ActionTypes action);
    virtual void onProjecsManagerItemsAction(QGraphicsItem *item, QGraphicsItem::GraphicsItemChange change);
    virtual void onTreeWidgetClick(QTreeWidgetItem *row, int column);
    virtual void onTreeDeleteButtonClick();
    virtual void onPrevElementClick();
    virtual void onNextElementClick();
    virtual void onDocumentLoaded(PxDocument *doc);
    virtual void onLocalDocumentFileChanged(QString docName);
    virtual void onFromServerDocumentChanged(PxTcpClient *client, QString name);
    virtual void onGraphicsItemButtonClick(QGraphicsItem *item, char btnType);
    virtual void onTestResult(QGraphicsItem *item, bool isPassed);
    virtual void onPageElementControlSignal(PxPageElement *element);

public slots:
    void onActionById(uchar id);

private slots:
    void onViewRectChanged(const QPolygonF &visibleArea);
    void onLogicTreeChanged(PxArchElement *parent, PxArchElement *child, bool added);
    void onTreeCreateDocumentButtonClick();
    void onTreeCreatePageButtonClick();

public slots:
    void onPanelCreated(PxToolPanelHorizontal *panel);

private:
    using Command = void (PxPlurexMainForm::*)();

    void copyDefaultFile(const QString &name);
    void connectTree();
    void buildCommandTable();
    void addToolBarEntry(QToolBar *toolBar, QMenu *menu, const QString &tooltip, const QString &idText);
    void showPage(PxGraphicsPageItem *page);
    void revealRow(PxArchElement *element);
    void showNewDocument(PxDocument *doc, PxGraphicsPageItem *firstPage);
    PxGraphicsDocumentTreeItem *makeRow(PxArchElement *element);
    void fillRow(PxGraphicsDocumentTreeItem *row, PxArchElement *element);
    PxGraphicsDocumentTreeItem *addRows(PxArchElement *element, QTreeWidgetItem *parentRow, int at);
    void removeRow(PxArchElement *element);
    QFont treeFont() const;
    // The tree as a refill would show it, touching only the rows whose elements changed.
    void refreshTree();
    void placeChangedRows();
    void placeAddedRow(PxArchElement *parent, QTreeWidgetItem *parentRow, PxArchElement *child);
    void syncChildRows(QTreeWidgetItem *parentRow, const QList<PxArchElement *> &shown);
    void refreshRow(PxArchElement *element);
    void showCurrentRow();
    void forgetCurrentRow();
    PxGraphicsDocumentTreeItem *rowOf(const QGraphicsItem *element) const;
    void placePanel(PxToolPanel *panel, QGraphicsItem *item);
    QGraphicsItem *firstSelectedItem() const;
    void showMessage(const QString &text);
    static QString withReadFailure(const QString &text);
    int askAccept(const QString &caption, const QString &text, bool withCancel);
    static QString projectChangedText(const QString &documentName, bool question);
    bool askToSaveDocuments();
    void centreOnScreen(QWidget *dialog) const;
    void addDefaultScenario(PxGraphicsPageItem *page);
    short openLocalFile(const QString &path, PxDocument *openCopy);
    PxDocument *loadLocalFile(const QString &path, int kind, short &error);
    void replaceOpenCopy(PxDocument *openCopy, const QString &path);
    void tellLeftOutOfPackage();
    int writeDocument(PxDocument *doc, const QString &path, SaveKind kind);

    // Commands of the table.
    void cmdNewPage();
    void cmdOpenDocument();
    void cmdSaveAs();
    void cmdSave();
    void cmdSaveToServer();
    void cmdNewDocument();
    void cmdOpenFromServer();
    void cmdPrevElement();
    void cmdNextElement();
    void cmdCloseWindow();
    void cmdInterfaceMode();
    void cmdUndo();

    // ---- Inserting page items and editing the selected item -----------------
    void registerItemCommands();
    // How a command's file dialog is shown.
    enum ItemFileOption { FromLastPath = 1, CentredDialog = 2, WithPreview = 4 };
    QString askItemFile(const QString &filter, int options, QString *chosenFilter = nullptr);
    void rememberFolder(const QString &path, bool store = true);
    void startFileDialog(PxOpenSaveFileDlg &dlg, bool centred);
    // The typed web address when the dialog was accepted and it is an http(s)
    // address; empty otherwise.
    QString askWebAddress();
    PxGraphicsPageItem *pageForNewItem();
    // Whether a picture file may be placed on a page: a refused one is told, with why, in
    // a message. A large picture is checked apart, the window waiting meanwhile.
    bool pictureAccepted(const QString &path);
    void selectNewItem(QGraphicsItem *item);
    void hideContextOf(QGraphicsItem *item);
    void removeSelectedItem(QGraphicsItem *item);

    void cmdAddText();
    void cmdAddPicture();
    void cmdAddAudio();
    void cmdAddTable();
    void cmdAddFormula();
    void cmdAddWebPage();
    void cmdAddOnlineVideo();
    void cmdAddFlash();
    void cmdAddTestLauncher();
    void cmdDeleteItems();
    void cmdReplacePicture();
    void cmdReplaceAudio();
    void cmdReplaceTest();
    void cmdEditFormula();
    void cmdChangeWebAddress();
    void cmdChangeVideoAddress();
    void cmdObjectProperties();

    // ---- Text formatting and hyperlinks -------------------------------------
    void registerTextCommands();
    // The selected item when it is a text item, else null.
    class PxGtaphicsTextItem *selectedTextItem() const;
    void alignSelectedText(Qt::Alignment alignment);
    // The remembered-folder file dialog for a plain-text file; empty when none was chosen.
    QString textFileToInsert();
    // Asks for a link address starting from preset ("http://" when empty); true for a
    // non-empty, valid address.
    bool askHyperlinkAddress(const QString &preset, QString *url);
    void cmdTextFont();
    void cmdTextColour();
    void cmdInsertTextFile();
    void cmdAlignLeft();
    void cmdAlignCentre();
    void cmdAlignRight();
    void cmdBold();
    void cmdItalic();
    void cmdPlainText();
    void cmdStrikeOut();
    void cmdUnderline();
    void cmdAddHyperlink();
    void cmdEditHyperlink();
    void cmdRemoveHyperlink();
    void cmdEditText();

    // ---- Zoom, slide properties, scenarios, theme, language, about, tests ---
    void registerViewCommands();
    void cmdZoomIn();
    void cmdZoomOut();
    // One step is a tenth: +1 zooms in, -1 zooms out.
    void zoomBy(int tenths);
    void cmdSlideProperties();
    void cmdScenario();
    void cmdColourTheme();
    void cmdServerList();
    void cmdAbout();
    void cmdLanguage();

public:
    // The languages offered for translation file names, in their order, with
    // the entry of the current code preselected (the last such entry).
    struct LanguageChoices {
        QStringList names;
        QStringList codes;
        int selected = 0;
    };
    static LanguageChoices languageChoices(const QStringList &fileNames, const QString &currentCode);

private:

    // ---- Templates and documents on classroom servers -----------------------
    void registerSharingCommands();

public:
    // Sends the document to one server connection under the project name:
    // 0 saved, -1 no projects manager, -2 no document, -3 no connection,
    // -4 the document could not be written or read back for sending,
    // -5 no connection to the server, -6 the server refused or failed it.
    short internalSaveDocumentToServer(PxDocument *document, PxTcpClient *client, QString name);
    // 0 for a project name a classroom server can keep; otherwise the code
    // saveToRemote gives for it, with the message for the user in *message.
    static short checkServerProjectName(const QString &name, QString *message);
    // Recent-files records of a server document and of a server; the password
    // is never written into a history (its field stays, empty).
    static QString serverDocumentHistoryRecord(const QString &projectName, const PxServerProperty &server);
    static QString serverHistoryRecord(const PxServerProperty &server);

private:
    // A change notice that arrived during a server operation, handled after it.
    struct DeferredChange {
        QString path;          // a local file, or empty for a server project
        PxServerProperty server;
        QString project;
    };

    void cmdLoadSlideTemplate();
    void cmdSaveSlideTemplate();
    void cmdLoadElementTemplate();
    void cmdSaveElementTemplate();
    QString templateFilePath(bool saving);
    QString templateToLoad(PxArchElement *&target, int &kind);
    short saveServerDocument(PxDocument *document);
    short openRemoteDocument(PxServerProperty server, QString name, PxDocument *agreedCopy);
    short fetchToTemporaryFile(PxTcpClient *client, const QString &name, QWidget *progress);
    PxDocument *loadFetchedDocument(const QString &name, const PxServerProperty &server, short &result);
    bool waitForServer(PxTcpClient *client, QWidget *progress, const QString &message);
    bool isKnownClient(PxTcpClient *client) const;
    bool deferWhileServerBusy(const QString &localPath);
    void endServerOperation();
    void replayDeferredChanges();

    int m_serverOperations = 0;
    QVector<DeferredChange> m_deferredChanges;

    QVector<Command> m_commands;
    int m_runningCommand = -1;

    // The project tree's rows by element, what changed since it last showed the
    // documents and the font its rows were made with (none before the first fill). Its
    // icons, like every picture of the program's own, come from PxSharedPixmaps.
    PxTreeRowIndex *m_treeRows = nullptr;
    PxProjectTreeChanges *m_treeChanges = nullptr;
    QFont m_treeRowsFont;
    bool m_treeFilled = false;
};
