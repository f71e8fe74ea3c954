// Opens lessons of 125 and 1,000 pages of each kind (short pages, honest drawings, a
// teacher's mix) and of 20,000 short pages with and without identifiers in the lesson
// editor's main window, each paired with unpacking the archive and parsing its
// document.xml, the least an open must do. Then opens lessons of 125, 250, 500 and 1,000
// short pages (and 1,000 pages of tables and formatted text), paired with the projects
// manager's load of the same file, and times each single action of the editor in the
// lesson. PX_BENCH_OPEN_COST_ONLY=1 runs the first part only.
// With PX_BENCH_HUGE_PAGES=<n> it opens a lesson of n short pages in a fresh process for
// its time and peak memory instead.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDomDocument>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <cstdio>
#include <malloc.h>
#include <algorithm>
#include <functional>

#include "pxbenchlessons.h"
#include "pxbenchpairs.h"
#include "pxdocument.h"
#include "pxgraphicsdocumenttree.h"
#include "pxgraphicsdocumenttreeitem.h"
#include "pxgraphicspageitem.h"
#include "pxgraphicsscene.h"
#include "pxpageelement.h"
#include "pxplurexmainform.h"
#include "pxprojectsmanager.h"
#include "pxprojectsziplib.h"
#include "pxtestworkdir.h"
#include "pxtreewidget.h"

using namespace PxBench;

namespace {

const int MinPairs = 5;
const int MinActionRuns = 7;

// PX_BENCH_ACTION_RUNS runs each action more often (for a profiler), never fewer times.
int actionRuns()
{
    // An unset variable reads as 0, so the minimum wins: 3 still gives 7 runs, 20 gives 20.
    return std::max(MinActionRuns, qEnvironmentVariableIntValue("PX_BENCH_ACTION_RUNS"));
}

// PX_BENCH_ACTIONS=<name>,<name> times only the actions named (the close always runs).
bool actionWanted(const char *name)
{
    const QString asked = qEnvironmentVariable("PX_BENCH_ACTIONS");
    // Names are compared whole, blanks included: "next page,item moved" picks two actions, but a
    // blank after the comma would become part of the second name and match nothing.
    return asked.isEmpty() || asked.split(QLatin1Char(',')).contains(QLatin1String(name));
}
// The first argument with which timeHugeLesson starts this same program again; main then goes to
// hugeOpenRun before it sets up anything else.
const char *const HugeArgument = "--huge-open";

// The window's protected slots, for closing a lesson between the timed opens.
class BenchWindow : public PxPlurexMainForm
{
public:
    using PxPlurexMainForm::PxPlurexMainForm;
    using PxPlurexMainForm::deleteDocument;
    using PxPlurexMainForm::deletePage;
    using PxPlurexMainForm::onLocalDocumentFileChanged;
};

// Answers the next dialog of a class as soon as it shows: the action fills it and
// presses its button, so a timed command waits for nothing but itself.
class DialogAnswer : public QObject
{
public:
    // Must be created before the command that opens the dialog and live until that command
    // returns, since it sees Show events only while it is installed. The class name is kept as a
    // pointer, not copied; the callers pass literals.
    DialogAnswer(const char *className, std::function<void(QWidget *)> answer)
        : m_className(className)
        , m_answer(std::move(answer))
    {
        qApp->installEventFilter(this);
    }
    ~DialogAnswer() override { qApp->removeEventFilter(this); }
    bool answered() const { return m_answered; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *widget = qobject_cast<QWidget *>(watched);
        // inherits() compares class names at run time, so the dialogs' headers are not needed
        // here.
        if (!m_answered && event->type() == QEvent::Show && widget && widget->isWindow()
            && widget->inherits(m_className)) {
            // Set before the answer runs, so another Show event, of this dialog or a second one of
            // its class, is not answered again.
            m_answered = true;
            QPointer<QWidget> dialog = widget;
            // The Show event arrives while the dialog is still being shown, before its own event
            // loop runs. Putting the answer off to the loop lets the dialog finish opening first.
            // The timer is tied to this object and does not fire once it is gone, and the QPointer
            // covers a dialog destroyed in the meantime.
            QTimer::singleShot(0, this, [this, dialog] {
                if (dialog)
                    m_answer(dialog);
            });
        }
        // The event is only watched: returning true would keep it from the dialog.
        return false;
    }

private:
    const char *m_className;
    std::function<void(QWidget *)> m_answer;
    bool m_answered = false;
};

void press(QWidget *dialog, const char *button)
{
    // Searches all levels of the dialog by object name. A missing button ends the program, because
    // the dialog would otherwise stay open and its command would never return.
    for (QAbstractButton *candidate : dialog->findChildren<QAbstractButton *>()) {
        if (candidate->objectName() == QLatin1String(button)) {
            candidate->click();
            return;
        }
    }
    qFatal("no button %s", button);
}

// Runs the event loop until nothing is left that the open put off (texts laid out
// while the editor is idle), or for at most limitMs.
void settle(int limitMs = 3000)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < limitMs) {
        // Each pass handles events for at most 50 ms, and the limit is checked only between
        // passes, so a single long handler can overrun limitMs.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        if (!QCoreApplication::hasPendingEvents())
            break;
    }
}

BenchWindow *makeWindow(const QString &dataFolder)
{
    auto *window = new BenchWindow(nullptr, dataFolder);
    // A relative path, so the working folder must hold the toolbars: both callers create their
    // PxTestWorkDir before they call this.
    const QDir toolbars(QStringLiteral("toolbars"));
    // Sorted by name, so the tool bars are created in the same order in every run.
    for (const QString &name : toolbars.entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name))
        window->createToolBar(toolbars.filePath(name));
    window->hideContextToolBars(true);
    window->resize(1280, 800);
    window->show();
    // Lets the first showing finish here, so that it is not charged to the first thing timed.
    settle();
    return window;
}

// Builds a lesson with make and saves it as <name>.pxf in folder, with a work folder <name>-work
// beside it. Names must differ within one folder, or a later lesson replaces an earlier one. make
// hands over the document, which is deleted here once it is saved.
QString saveLesson(const QString &folder, const QString &name, const std::function<PxDocument *(PxProjectsManager &)> &make)
{
    const QString work = QDir(folder).filePath(name + QStringLiteral("-work"));
    QDir().mkpath(work);
    const QString file = QDir(folder).filePath(name + QStringLiteral(".pxf"));
    PxProjectsManager manager(work, true);
    PxDocument *doc = make(manager);
    if (manager.saveDocument(doc, file, PxProjectsManager::NativeFile, false) != 0)
        qFatal("saving %s failed", qPrintable(file));
    // Deleted while the manager that made it is still alive.
    delete doc;
    return file;
}

// One saved lesson to open. pages gives the actions their middle page, and shortPages tells main
// which environment variable decides whether the actions are timed in it.
struct Lesson {
    QString label;
    QString file;
    int pages;
    bool shortPages;
};

// Times in ms, one entry per pair in each list, so entries of the same index were measured side by
// side.
struct OpenFigures {
    QList<double> manager, editor, managerCpu, editorCpu;
};

PxDocument *openInEditor(BenchWindow *window, const QString &file)
{
    // Anything but 0 is a failure. It ends the program, as a figure for an open that failed would
    // mean nothing.
    if (window->loadDocumentLocal(file) != 0)
        qFatal("the editor did not open %s", qPrintable(file));
    return window->projectsManager->currentDocument();
}

// Pairs of the projects manager's load and the editor's open of one file.
OpenFigures timeOpens(BenchWindow *window, const QString &work, const Lesson &lesson)
{
    OpenFigures figures;
    // Works in a folder of its own, apart from the window's data folder.
    PxProjectsManager manager(work, true);
    for (int pair = 0; pair < pairCount(MinPairs); ++pair) {
        inTurn(
            pair,
            [&] {
                PxDocument *doc = nullptr;
                withCpu(RUSAGE_SELF, figures.editorCpu, [&] {
                    figures.editor << timeIt([&] { return (doc = openInEditor(window, lesson.file)) != nullptr; });
                });
                // Closing and settling stay outside the timing, so work left over from one side is
                // not charged to the next measurement.
                window->deleteDocument(doc);
                settle(200);
            },
            [&] {
                PxDocument *doc = nullptr;
                short error = 0;
                bool cancel = false;
                withCpu(RUSAGE_SELF, figures.managerCpu, [&] {
                    figures.manager << timeIt([&] {
                        doc = manager.loadDocument(lesson.file, PxProjectsManager::NativeFile, error, cancel);
                        return doc != nullptr;
                    });
                });
                // This side has no window to tell, so the document is simply deleted, again
                // outside the timing.
                delete doc;
                settle(200);
            });
    }
    return figures;
}

// The least an open must do: unpack the archive into a fresh folder and parse its document.xml.
bool unpackAndParse(const QString &file, const QString &folder)
{
    // Files left from another lesson must not mix with this one's. timeOpenCost clears the folder
    // after every run, so inside the timing there is normally nothing to remove.
    QDir(folder).removeRecursively();
    if (PxProjectsZipLib::unZip(file, folder) != 0)
        return false;
    QFile xml(folder + QStringLiteral("/document.xml"));
    QDomDocument dom;
    // A missing document.xml and one that does not parse both give false, like a failed unpacking.
    return xml.open(QIODevice::ReadOnly) && dom.setContent(&xml);
}

// The same lesson with its pages' identifiers taken out, as another program writes it.
QString withoutIdentifiers(const QString &file, const QString &folder)
{
    const QString unpacked = QDir(folder).filePath(QStringLiteral("bare-in"));
    if (PxProjectsZipLib::unZip(file, unpacked) != 0)
        qFatal("cannot unpack %s", qPrintable(file));
    QFile xml(unpacked + QStringLiteral("/document.xml"));
    if (!xml.open(QIODevice::ReadOnly))
        qFatal("no document.xml");
    QString text = QString::fromUtf8(xml.readAll());
    xml.close();
    // The leading blank goes with the attribute, so <page uniqueId="7" name="a"> becomes <page
    // name="a">. The match stops at the next quote and so cannot run on into a following
    // attribute.
    text.remove(QRegularExpression(QStringLiteral(" uniqueId=\"[^\"]*\"")));
    // The text is shorter than before, so the file is cut first; the old ending would otherwise
    // stay behind the new text.
    if (!xml.open(QIODevice::WriteOnly | QIODevice::Truncate) || xml.write(text.toUtf8()) < 0)
        qFatal("cannot write document.xml");
    // Closing writes out what is still buffered, which must happen before the folder is packed.
    xml.close();
    // Only the last suffix is dropped: cost0-20000.pxf becomes cost0-20000-bare.pxf, next to the
    // original.
    const QString bare = QDir(folder).filePath(QFileInfo(file).completeBaseName() + QStringLiteral("-bare.pxf"));
    if (PxProjectsZipLib::zip(unpacked, bare, true) != 0)
        qFatal("cannot pack %s", qPrintable(bare));
    // The folder's name is fixed, so the next call would unpack on top of these files.
    QDir(unpacked).removeRecursively();
    return bare;
}

// Pairs of the editor's open of a lesson and unpacking and parsing the same file: wall and
// CPU time, and the most the resident size grew in a run of each.
struct CostFigures {
    // One entry per pair in each list; the two peaks below come from a single extra run each and
    // are no medians.
    QList<double> open, openCpu, reference, referenceCpu;
    double openPeak = 0, referencePeak = 0;
};

CostFigures timeOpenCost(BenchWindow *window, const QString &scratch, const QString &file)
{
    CostFigures figures;
    const QString folder = QDir(scratch).filePath(QStringLiteral("unpacked"));
    for (int pair = 0; pair < pairCount(MinPairs); ++pair) {
        inTurn(
            pair,
            [&] {
                PxDocument *doc = nullptr;
                withCpu(RUSAGE_SELF, figures.openCpu, [&] {
                    figures.open << timeIt([&] { return (doc = openInEditor(window, file)) != nullptr; });
                });
                window->deleteDocument(doc);
                settle(200);
            },
            [&] {
                withCpu(RUSAGE_SELF, figures.referenceCpu, [&] {
                    figures.reference << timeIt([&] { return unpackAndParse(file, folder); });
                });
                // Outside the timing: removing the unpacked files is no part of what an open must
                // do.
                QDir(folder).removeRecursively();
            });
    }
    // The peaks of one more run of each, untimed: what the runs before freed is handed back
    // first, so the growth is the run's own.
    malloc_trim(0);
    PxDocument *doc = nullptr;
    // The time it returns is dropped; only the peak is wanted here.
    timeWithPeak([&] { return (doc = openInEditor(window, file)) != nullptr; }, &figures.openPeak);
    window->deleteDocument(doc);
    settle(200);
    // Needed a second time: closing the document has just freed memory that the reference run
    // could reuse without the resident size growing.
    malloc_trim(0);
    timeWithPeak([&] { return unpackAndParse(file, folder); }, &figures.referencePeak);
    QDir(folder).removeRecursively();
    return figures;
}

// The editor's open of each kind of lesson against the least its open must do.
void timeOpenCosts(BenchWindow *window, const QString &folder)
{
    struct Kind {
        const char *name;
        // Gets the manager, the number of pages and a folder for the files a lesson is built from;
        // the short pages need no such files.
        std::function<PxDocument *(PxProjectsManager &, int, const QString &)> make;
        QList<int> sizes;
    };
    // The sizes of each kind rise. The last one of the first kind also picks the lesson that is
    // measured without identifiers, so keep the largest at the end.
    const QList<Kind> kinds{
        {"short pages", [](PxProjectsManager &m, int n, const QString &) { return PxBenchLessons::makeShortLesson(m, n); },
         {125, 1000, 20000}},
        {"pages of one drawing of 800 rectangles",
         [](PxProjectsManager &m, int n, const QString &files) { return PxBenchLessons::makeDrawingLesson(m, n, files); },
         {125, 1000}},
        {"pages of a teacher's mix",
         [](PxProjectsManager &m, int n, const QString &files) { return PxBenchLessons::makeMixLesson(m, n, files); },
         {125, 1000}}};
    std::printf("Opening in the editor against unpacking the archive and parsing its document.xml, %d pairs each "
                "(medians; CPU time of this process; peak: the most the resident size grew in one more run of each)\n",
                pairCount(MinPairs));
    std::printf("| lesson | file KB | editor open ms (CPU) | unpack + parse ms (CPU) | open / unpack+parse, wall "
                "(CPU) | peak MiB open / unpack+parse |\n|---|---|---|---|---|---|\n");
    std::fflush(stdout);
    // Median open times by lesson label, kept for the comparison after the loops.
    QHash<QString, double> opens;
    // PX_BENCH_COST_PAGES=<n> opens lessons of n pages of each kind instead.
    const int asked = qEnvironmentVariableIntValue("PX_BENCH_COST_PAGES");
    // PX_BENCH_COST_KINDS=<word>: only the kinds whose name holds the word.
    const QString kindWanted = qEnvironmentVariable("PX_BENCH_COST_KINDS");
    for (const Kind &kind : kinds) {
        // Every string contains the empty one, so an unset variable keeps all kinds.
        if (!QString::fromLatin1(kind.name).contains(kindWanted))
            continue;
        for (int pages : asked > 0 ? QList<int>{asked} : kind.sizes) {
            // Kind and page count make the name unique: the first kind at 125 pages is saved as
            // cost0-125.pxf.
            const QString stem = QStringLiteral("cost%1-%2").arg(int(&kind - &kinds.first())).arg(pages);
            const QString files = QDir(folder).filePath(stem + QStringLiteral("-files"));
            QList<QPair<QString, QString>> lessons;
            const QString file =
                saveLesson(folder, stem, [&](PxProjectsManager &m) { return kind.make(m, pages, files); });
            // The source files served only to build the lesson, which is saved by now.
            QDir(files).removeRecursively();
            lessons << qMakePair(QStringLiteral("%1 %2").arg(pages).arg(QLatin1String(kind.name)), file);
            // Only the first kind gets a twin without identifiers, and only at its largest size,
            // 20,000 pages, or at the size asked for.
            if (&kind == &kinds.first() && (asked > 0 || pages == kind.sizes.last()))
                lessons << qMakePair(QStringLiteral("%1 %2 without identifiers").arg(pages).arg(QLatin1String(kind.name)),
                                     withoutIdentifiers(file, folder));
            for (const auto &lesson : lessons) {
                const CostFigures f = timeOpenCost(window, folder, lesson.second);
                opens.insert(lesson.first, median(f.open));
                // The ratio is the median of what speedups() gives for the pairs, so it need not
                // equal the quotient of the two medians printed beside it.
                std::printf("| %s | %.0f | %.0f (%.0f) | %.0f (%.0f) | x%.2f (x%.2f) | %.1f / %.1f |\n",
                            qPrintable(lesson.first), QFileInfo(lesson.second).size() / 1000.0, median(f.open),
                            median(f.openCpu), median(f.reference), median(f.referenceCpu),
                            median(speedups(f.reference, f.open)), median(speedups(f.referenceCpu, f.openCpu)),
                            f.openPeak, f.referencePeak);
                std::fflush(stdout);
                // Comes last, since the line printed above still reads the file's size. Removing
                // each lesson at once keeps the temporary folder small.
                QFile::remove(lesson.second);
            }
        }
    }
    // Has to spell the label just as the loop above does, since it is the key into opens. When
    // PX_BENCH_COST_KINDS leaves the short pages out, neither key exists and no ratio is printed.
    // Opens of 200 ms with identifiers and 300 ms without would print x1.50.
    const QString with = QStringLiteral("%1 short pages").arg(asked > 0 ? asked : kinds.first().sizes.last());
    const QString without = with + QStringLiteral(" without identifiers");
    if (opens.contains(with) && opens.contains(without))
        std::printf("%s / with identifiers: editor open x%.2f\n", qPrintable(without), opens[without] / opens[with]);
    std::printf("load average %.1f\n\n", loadAverage());
    std::fflush(stdout);
}

// One action of the editor: what it does, timed with the event loop's pass after it
// (the window drawn), and what puts the lesson back where it was, untimed.
struct Action {
    const char *name;
    std::function<void()> run;
    // May be empty, for an action that needs nothing put back; timeActions checks before it calls.
    std::function<void()> undo;
};

PxGraphicsPageItem *pageAt(PxDocument *doc, int index)
{
    const QList<PxArchElement *> pages = doc->logicChilds();
    // The index is held inside the list: of 125 pages, index 200 gives the last one, 124. A child
    // that is not a page gives null.
    return dynamic_cast<PxGraphicsPageItem *>(pages.value(qBound(0, index, pages.size() - 1)));
}

void runCommand(BenchWindow *window, int id)
{
    // The id is narrowed to a uchar, so only 0 to 255 pass through unchanged.
    window->onActionById(uchar(id));
}

void slideProperties(BenchWindow *window, const std::function<void(QWidget *)> &fill)
{
    // Set up before the command, which may not return until its dialog is closed. The dialog is
    // filled first and its OK button pressed after that, so the command takes over the new values.
    DialogAnswer answer("PxPagePropertiesDlg", [fill](QWidget *dialog) {
        fill(dialog);
        press(dialog, "okBtn");
    });
    runCommand(window, 128);
    // If the dialog never came, the command did nothing worth timing, so the run stops here.
    if (!answer.answered())
        qFatal("no page properties dialog");
}

// The document comes by reference because reopening replaces it: the actions that use it read the
// caller's variable each time and so see the new one. The list must therefore not outlive that
// variable, nor the window.
QList<Action> actionsOf(BenchWindow *window, PxDocument *&doc, const Lesson &lesson)
{
    QTreeWidget *tree = window->documentTree->treeWidget;
    const int middle = lesson.pages / 2;
    auto clickRow = [window, tree](PxArchElement *element) {
        QTreeWidgetItem *row = window->documentTree->findItemById(element, nullptr);
        if (!row)
            qFatal("no row");
        // Emits the tree's signal itself, so the connected slots run at once as after a click,
        // wherever the row is scrolled to.
        QMetaObject::invokeMethod(tree, "itemClicked", Q_ARG(QTreeWidgetItem *, row), Q_ARG(int, 0));
    };
    // The undo of the actions that change the current page: each run starts from the same page,
    // with neighbours on both sides.
    auto toMiddle = [&doc, middle] { pageAt(doc, middle)->setCurrent(); };
    QList<Action> actions;
    actions << Action{"next page", [window] { runCommand(window, 32); }, toMiddle};
    actions << Action{"previous page", [window] { runCommand(window, 31); }, toMiddle};
    // Seven rows on from the current page, so each click really changes the page; pageAt keeps the
    // index in range for small lessons.
    actions << Action{"page row clicked", [&doc, clickRow, middle] { clickRow(pageAt(doc, middle + 7)); }, toMiddle};
    actions << Action{"page added",
                      [window] {
                          // The dialog opens and closes within the click below, so the answer only
                          // has to live to the end of this function.
                          DialogAnswer answer("PxSelectPageSizeDlg", [](QWidget *dialog) { press(dialog, "pushButton"); });
                          window->documentTree->slideButton->click();
                      },
                      [window, &doc, middle] {
                          // The new page is the last child of the current one.
                          auto *added = dynamic_cast<PxGraphicsPageItem *>(pageAt(doc, middle)->lastLogicChildElement());
                          window->deletePage(added);
                      }};
    actions << Action{"page deleted",
                      [window] {
                          DialogAnswer answer("PxAcceptDlg", [](QWidget *dialog) { press(dialog, "okBtn"); });
                          window->documentTree->deleteButton->click();
                      },
                      [window, &doc, middle] {
                          // Keeps the number of pages and not the page itself: a new one named
                          // "Again" makes up for the deleted one, so the middle index stays valid
                          // for the next run.
                          window->projectsManager->createPage(doc, QStringLiteral("Again"), QSizeF(1024, 768),
                                                              QString(), true);
                          pageAt(doc, middle)->setCurrent();
                      }};
    actions << Action{"page renamed",
                      [window] {
                          slideProperties(window, [](QWidget *dialog) {
                              dialog->findChild<QLineEdit *>(QStringLiteral("nameLine"))->setText(QStringLiteral("Renamed"));
                          });
                      },
                      {}};
    actions << Action{"page state changed",
                      [window] {
                          slideProperties(window, [](QWidget *dialog) {
                              auto *lock = dialog->findChild<QCheckBox *>(QStringLiteral("lockBox"));
                              // Toggled and not set to a fixed value, so every run makes a real
                              // change.
                              lock->setChecked(!lock->isChecked());
                          });
                      },
                      {}};
    actions << Action{"page taken away and put back (undo)",
                      [window, &doc, middle] {
                          // Takes the page after the current one. The run itself brings it back
                          // with command 135, so its undo only has to return to the middle page.
                          window->RemovePage(pageAt(doc, middle + 1));
                          doc->setCurrent();
                          runCommand(window, 135);
                      },
                      toMiddle};
    // Nothing takes the added items back: the current page gains one with each run, seven by
    // default, and the item actions below work on that page.
    actions << Action{"text item added", [window] { runCommand(window, 4); }, {}};
    actions << Action{"item moved",
                      [window] {
                          PxGraphicsPageItem *page = window->projectsManager->currentPage();
                          for (QGraphicsItem *child : page->childItems()) {
                              if (auto *item = dynamic_cast<PxPageElement *>(child)) {
                                  const QPointF from = item->pos();
                                  item->setPos(from + QPointF(10, 10));
                                  // The position is set by code and not with the mouse, so the
                                  // signal is sent from here, with the old position for whoever
                                  // records the edit. Only the first element found is moved, by 10
                                  // units each way, so seven runs shift it by 70.
                                  emit item->pageElementChanged(item, PxItemMoved, QVariant(from));
                                  return;
                              }
                          }
                      },
                      {}};
    // Works only if there is an edit to take back, so timeActions moves an item before each run of
    // it.
    actions << Action{"item edit undone", [window] { runCommand(window, 135); }, {}};
    actions << Action{"reopened after a change on disk",
                      [window, &doc] {
                          DialogAnswer answer("PxAcceptDlg", [](QWidget *dialog) { press(dialog, "okBtn"); });
                          window->onLocalDocumentFileChanged(doc->fileName());
                          // Reopening replaces the document, so the pointer is fetched again at
                          // once; the undo and all later actions go through this variable.
                          doc = window->projectsManager->currentDocument();
                      },
                      [&doc, middle] { pageAt(doc, middle)->setCurrent(); }};
    return actions;
}

// What an action costs against the work it must do, timed in pairs.
struct Paired {
    // One entry per pair in each list, in ms.
    QList<double> editor, reference;
};

// Times each action in a lesson open in the window: ms medians by action name. Saving
// and closing are paired with the work they must do: the projects manager's save of the
// same document, and deleting the same document, open in the same window, directly.
QList<QPair<QString, double>> timeActions(BenchWindow *window, const Lesson &lesson, Paired *save, Paired *close)
{
    PxDocument *doc = openInEditor(window, lesson.file);
    settle();
    // The actions count on starting at the middle page: the next and the previous page both exist
    // from there.
    pageAt(doc, lesson.pages / 2)->setCurrent();
    settle(200);
    QList<QPair<QString, double>> figures;
    for (const Action &action : actionsOf(window, doc, lesson)) {
        if (!actionWanted(action.name))
            continue;
        QList<double> times;
        for (int run = 0; run < actionRuns(); ++run) {
            if (QLatin1String(action.name) == QLatin1String("item edit undone")) {
                // Something to take back: an item moved.
                for (const Action &other : actionsOf(window, doc, lesson))
                    if (QLatin1String(other.name) == QLatin1String("item moved"))
                        other.run();
            }
            times << timeIt([&] {
                action.run();
                // Inside the timing, so the repainting that the action queued is counted with it.
                QCoreApplication::processEvents();
                return true;
            });
            if (action.undo)
                action.undo();
            // Works off what the action and its undo put off, so that it does not slow the next
            // run.
            settle(100);
        }
        figures << qMakePair(QString::fromLatin1(action.name), median(times));
    }
    for (int pair = 0; pair < actionRuns(); ++pair) {
        inTurn(
            pair,
            [&] {
                save->editor << timeIt([&] {
                    // Saves through the window's command, while the reference below has the
                    // manager write the same document to the same file; the difference is what the
                    // editor adds.
                    runCommand(window, 113);
                    QCoreApplication::processEvents();
                    return true;
                });
            },
            [&] {
                save->reference << timeIt([&] {
                    return window->projectsManager->saveDocument(doc, doc->fileName(), PxProjectsManager::NativeFile,
                                                                 true) == 0;
                });
            });
        settle(100);
    }
    // The window must be empty before the pairs below, since each close counts as done only when
    // no document is left.
    window->deleteDocument(doc);
    settle(200);
    for (int pair = 0; pair < actionRuns(); ++pair) {
        inTurn(
            pair,
            [&] {
                // Makes the document itself current, not one of its pages, so the delete button
                // closes the lesson.
                openInEditor(window, lesson.file)->setCurrent();
                settle();
                close->editor << timeIt([&] {
                    // Answers the question with No, so that no save gets into the time of the
                    // close.
                    DialogAnswer answer("PxAcceptDlg", [](QWidget *dialog) { press(dialog, "noBtn"); });
                    window->documentTree->deleteButton->click();
                    QCoreApplication::processEvents();
                    // Tells timeIt whether the lesson is really gone, not merely whether the click
                    // returned.
                    return window->projectsManager->documentsCount() == 0;
                });
            },
            [&] {
                PxDocument *open = openInEditor(window, lesson.file);
                open->setCurrent();
                settle();
                close->reference << timeIt([&] {
                    // Deletes the document directly, past the window's own closing, which leaves
                    // only the cost of freeing it.
                    delete open;
                    return true;
                });
                settle(100); // the next open takes the closed lesson's row away
            });
    }
    return figures;
}

// One open of a lesson in a fresh process, so that its peak is the open's own. Prints:
// wall ms, CPU ms, resident MiB before, peak resident MiB, and the message shown, if any.
int hugeOpenRun(const QString &file)
{
    // Created before the window, which reads from the working folder.
    PxTestWorkDir work;
    QTemporaryDir data;
    BenchWindow *window = makeWindow(data.path());
    // The resident size now, in KiB. The peak read later covers the whole life of the process, so
    // the parent subtracts this value to get what the open added.
    const long before = statusKiB("VmRSS");
    const double cpuBefore = usageMs(RUSAGE_SELF);
    QString message;
    // If the editor refuses the lesson with a message, this keeps its text and closes it; the
    // process would otherwise wait in the dialog.
    DialogAnswer refusal("PxQuestionDlg", [&message](QWidget *dialog) {
        QStringList texts;
        for (QLabel *label : dialog->findChildren<QLabel *>())
            texts << label->text();
        message = texts.join(QLatin1Char(' '));
        press(dialog, "pushButton");
    });
    QElapsedTimer timer;
    timer.start();
    const short result = window->loadDocumentLocal(file);
    QCoreApplication::processEvents();
    const double ms = timer.nsecsElapsed() / 1e6;
    const double cpu = usageMs(RUSAGE_SELF) - cpuBefore;
    // Read before the idle work below, because the mark never falls: a later reading would take in
    // the layout of the other pages as well.
    const double openPeak = statusKiB("VmHWM") / 1024.0;
    // What the open left for the idle editor (the texts of the other pages laid out).
    QElapsedTimer idle;
    idle.start();
    // Waits up to two minutes, but ends as soon as no events are pending.
    settle(120000);
    const double idleMs = idle.nsecsElapsed() / 1e6;
    // The parent splits this line at blanks and goes by position, so order and number of the
    // fields must match timeHugeLesson. The message stands last because it may hold blanks of its
    // own.
    std::printf("%.1f %.1f %.1f %.1f %.1f %.1f %d %s\n", ms, cpu, before / 1024.0, openPeak, idleMs,
                statusKiB("VmHWM") / 1024.0, int(result), qPrintable(message.simplified()));
    std::fflush(stdout);
    // Ends at once without running destructors, so no time goes into taking a huge lesson apart.
    // It does not flush stdout either, hence the flush just before.
    std::_Exit(0);
}

void timeHugeLesson(const QString &folder, int pages)
{
    QElapsedTimer phase;
    phase.start();
    // PX_BENCH_HUGE_FILE keeps the lesson there, or opens the one already there.
    QString file = qEnvironmentVariable("PX_BENCH_HUGE_FILE");
    // Builds the lesson only when no file is named or the named one does not exist yet. An
    // existing file is opened as it is, whatever number of pages was asked for.
    if (file.isEmpty() || !QFileInfo::exists(file)) {
        const QString made = saveLesson(
            folder, QStringLiteral("huge"), [pages](PxProjectsManager &m) { return PxBenchLessons::makeShortLesson(m, pages); });
        // QFile::copy does not replace an existing file, but this point is reached only when there
        // is none.
        if (!file.isEmpty() && !QFile::copy(made, file))
            qFatal("cannot keep the lesson in %s", qPrintable(file));
        file = made;
    }
    // restart() returns the ms since the start: the building, or next to nothing when a kept file
    // is used.
    std::printf("lesson of %d short pages built and saved in %lld ms, file %.0f KB\n", pages, phase.restart(),
                QFileInfo(file).size() / 1000.0);
    std::fflush(stdout);
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QCoreApplication::applicationFilePath(), {QLatin1String(HugeArgument), file});
    // Waits for at most 30 minutes.
    if (!process.waitForFinished(1800000) || process.exitCode() != 0)
        qFatal("the open failed");
    const QStringList figures = QString::fromUtf8(process.readAllStandardOutput()).trimmed().split(QLatin1Char(' '));
    // Seven figures come before the message. With no message, trimmed() has cut the trailing
    // blank, so exactly seven are left.
    if (figures.size() < 7)
        qFatal("the open printed no figures");
    // The two peaks printed by the child are absolute, so this is taken from both: 150 MiB before
    // and a peak of 400 make a growth of 250.
    const double before = figures.at(2).toDouble();
    std::printf("editor open of %d short pages in a fresh process: %.0f ms (%.0f ms of CPU), resident size grew by "
                "%.1f MiB at its peak; then %.0f ms idle laying out the other pages, %.1f MiB at the peak; result "
                "%s%s%s; load average %.1f\n",
                pages, figures.at(0).toDouble(), figures.at(1).toDouble(), figures.at(3).toDouble() - before,
                figures.at(4).toDouble(), figures.at(5).toDouble() - before, qPrintable(figures.at(6)),
                figures.size() > 7 ? ", message: " : "", qPrintable(QStringList(figures.mid(7)).join(QLatin1Char(' '))),
                loadAverage());
}

QList<int> sizesToRun()
{
    QList<int> sizes{125, 250, 500, 1000};
    const QString asked = qEnvironmentVariable("PX_BENCH_SIZES");
    if (!asked.isEmpty()) {
        // The sizes asked for replace the built-in ones and are not added to them.
        sizes.clear();
        for (const QString &size : asked.split(QLatin1Char(',')))
            sizes << size.toInt();
    }
    return sizes;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false")); // the model's trace lines
    // Checked first, so the child builds no lessons and its memory holds only what its own open
    // needs.
    if (argc == 3 && qstrcmp(argv[1], HugeArgument) == 0)
        return hugeOpenRun(QString::fromLocal8Bit(argv[2]));
    QTemporaryDir dir;
    // Handled before this process makes a window of its own, as the open is measured in the child.
    if (qEnvironmentVariableIntValue("PX_BENCH_HUGE_PAGES") > 0) {
        timeHugeLesson(dir.path(), qEnvironmentVariableIntValue("PX_BENCH_HUGE_PAGES"));
        return 0;
    }
    PxTestWorkDir work; // the window reads its skins from the working folder
    const QString data = QDir(dir.path()).filePath(QStringLiteral("data"));
    const QString managerWork = QDir(dir.path()).filePath(QStringLiteral("manager"));
    QDir().mkpath(data);
    QDir().mkpath(managerWork);

    // One window serves all the measurements below, so each of them has to close the lessons it
    // opens.
    BenchWindow *window = makeWindow(data);
    timeOpenCosts(window, dir.path());
    if (qEnvironmentVariableIsSet("PX_BENCH_OPEN_COST_ONLY")) {
        // Deleted here, while the working and temporary folders it uses still exist.
        delete window;
        return 0;
    }
    QList<Lesson> lessons;
    // All lessons are saved up front and kept until the end: the opens and later the actions read
    // the same files.
    for (int pages : sizesToRun())
        lessons << Lesson{QStringLiteral("%1 short pages").arg(pages),
                          saveLesson(dir.path(), QStringLiteral("short%1").arg(pages),
                                     [pages](PxProjectsManager &m) { return PxBenchLessons::makeShortLesson(m, pages); }),
                          pages, true};
    if (!qEnvironmentVariableIsSet("PX_BENCH_NO_LARGE"))
        lessons << Lesson{QStringLiteral("1000 pages of tables"),
                          saveLesson(dir.path(), QStringLiteral("tables1000"),
                                     [](PxProjectsManager &m) { return PxBenchLessons::makeLargeLesson(m, 1000); }),
                          1000, false};

    std::printf("Opening, %d pairs each of the projects manager's load and the editor's open of the same file "
                "(medians; CPU time of this process)\n",
                pairCount(MinPairs));
    std::printf("| lesson | manager load ms | editor open ms | editor / manager | CPU ms manager / editor |\n");
    std::printf("|---|---|---|---|---|\n");
    // By lesson label; also read further down for the row that gives the manager's load for scale.
    QHash<QString, OpenFigures> opens;
    for (const Lesson &lesson : lessons) {
        const OpenFigures figures = timeOpens(window, managerWork, lesson);
        opens.insert(lesson.label, figures);
        std::printf("| %s | %.0f | %.0f | x%.2f | %.0f / %.0f |\n", qPrintable(lesson.label), median(figures.manager),
                    median(figures.editor), median(speedups(figures.manager, figures.editor)),
                    median(figures.managerCpu), median(figures.editorCpu));
        std::fflush(stdout);
    }
    // Must match the labels built from the sizes above. If PX_BENCH_SIZES leaves either one out,
    // the comparison is skipped.
    const QString smallest = QStringLiteral("125 short pages");
    const QString largest = QStringLiteral("1000 short pages");
    if (opens.contains(smallest) && opens.contains(largest)) {
        const OpenFigures &large = opens[largest];
        const OpenFigures &small = opens[smallest];
        // The larger lesson has 8 times the pages, so x8 means a cost that grows in step with
        // them, and more than that one that grows faster.
        std::printf("1,000 / 125 pages: editor open x%.1f (CPU x%.1f), manager load x%.1f (CPU x%.1f)\n",
                    median(large.editor) / median(small.editor), median(large.editorCpu) / median(small.editorCpu),
                    median(large.manager) / median(small.manager),
                    median(large.managerCpu) / median(small.managerCpu));
        std::fflush(stdout);
    }

    // PX_BENCH_ACTION_SIZES=<n>,<n> times the actions in other lessons of short pages;
    // PX_BENCH_ACTION_TABLES=1 in the lesson of tables too (its every open takes half a minute).
    QList<int> actionSizes{125, 1000};
    // A variable set to nothing counts as not set and keeps the two default sizes.
    if (!qEnvironmentVariableIsEmpty("PX_BENCH_ACTION_SIZES")) {
        actionSizes.clear();
        for (const QString &size : qEnvironmentVariable("PX_BENCH_ACTION_SIZES").split(QLatin1Char(',')))
            actionSizes << size.toInt();
    }
    // labels holds the table's columns and names its rows, in the order they first turn up.
    QStringList labels;
    QStringList names;
    QHash<QString, QHash<QString, QString>> cells; // by action, then by lesson
    for (const Lesson &lesson : lessons) {
        // With the defaults, the lessons of 250 and 500 pages are skipped here, and so is the one
        // of tables.
        if (lesson.shortPages ? !actionSizes.contains(lesson.pages)
                              : !qEnvironmentVariableIsSet("PX_BENCH_ACTION_TABLES"))
            continue;
        // Goes to stderr, so progress lines do not mix with the tables on stdout.
        std::fprintf(stderr, "timing the actions in the lesson of %s\n", qPrintable(lesson.label));
        Paired save, close;
        const QList<QPair<QString, double>> figures = timeActions(window, lesson, &save, &close);
        labels << lesson.label;
        for (const auto &figure : figures) {
            // Each lesson runs the same actions, so only the first one adds rows; the later ones
            // fill in their column.
            if (!names.contains(figure.first))
                names << figure.first;
            cells[figure.first][lesson.label] = QString::number(figure.second, 'f', 1);
        }
        const QString saved = QStringLiteral("saved (against the manager's save)");
        const QString closed = QStringLiteral("closed, not saved (against deleting the document)");
        // Taken out and added again for each lesson, so these two rows stay last and appear once.
        names.removeAll(saved);
        names.removeAll(closed);
        names << saved << closed;
        cells[saved][lesson.label] =
            QStringLiteral("%1 (%2)").arg(median(save.editor), 0, 'f', 1).arg(median(save.reference), 0, 'f', 1);
        cells[closed][lesson.label] =
            QStringLiteral("%1 (%2)").arg(median(close.editor), 0, 'f', 1).arg(median(close.reference), 0, 'f', 1);
        cells[QStringLiteral("manager load of the file, for scale")][lesson.label] =
            QString::number(median(opens[lesson.label].manager), 'f', 0);
    }
    // Added after the loop, so this row comes first and only once; its cells were filled lesson by
    // lesson above.
    names.prepend(QStringLiteral("manager load of the file, for scale"));
    std::printf("\nActions, median of %d runs each, ms, the window drawn after each\n| action |", actionRuns());
    for (const QString &label : labels)
        std::printf(" %s |", qPrintable(label));
    std::printf("\n|---|");
    for (int i = 0; i < labels.size(); ++i)
        std::printf("---|");
    std::printf("\n");
    for (const QString &name : names) {
        std::printf("| %s |", qPrintable(name));
        // value() gives an empty cell where a lesson has no figure for the row.
        for (const QString &label : labels)
            std::printf(" %s |", qPrintable(cells[name].value(label)));
        std::printf("\n");
    }
    std::printf("load average %.1f\n", loadAverage());
    // Deleted before the folders declared above are removed at the end of main.
    delete window;
    return 0;
}
