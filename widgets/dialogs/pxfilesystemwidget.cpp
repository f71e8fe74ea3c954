/*
 * Lists one folder, or the top level when currentDir is empty, and moves between folders. Double
 * clicks and upToDir() go through setCurrentDir(), which stores the folder and calls
 * rebuildList(); that reads the stored folder, filters and sorting, announces the folder by signal
 * and adds the rows.
 */
#include "pxfilesystemwidget.h"

#include <QDebug>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

#include "pxfilesystemitem.h"
#include "pxwidgetslogging.h"

PxFilesystemWidget::PxFilesystemWidget(QWidget *parent)
    : QListWidget(parent)
{
    setMovement(QListView::Static);
    setWindowFlags(Qt::FramelessWindowHint);
    setFocusPolicy(Qt::NoFocus);

    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect geometry = screen->geometry();
        // The smaller ratio wins, so the text fits both ways: 1280 x 1024 gives min(0.94, 1.33) =
        // 0.94.
        resolutionCoefficient = std::min(geometry.width() / 1366.0, geometry.height() / 768.0);
        dpiCoefficient = screen->logicalDotsPerInchX() / 96.0;
    }
    // Point sizes already grow with the DPI, so it is divided out. The result is cut to a whole
    // number: 1920 x 1080 at 120 DPI gives 14.05 / 1.25, so 11.
    setFont(QFont(QStringLiteral("Arial"), int(10 * resolutionCoefficient / dpiCoefficient),
                  QFont::Normal));

    if (!connect(this, SIGNAL(itemDoubleClicked(QListWidgetItem*)),
                 this, SLOT(onItemDoubleClicked(QListWidgetItem*))))
        qCWarning(pxWidgets) << "failed to connect signal to slot";

    // This first fill signals before anyone can have connected, so an owner must read curDir() for
    // the starting folder.
    setCurrentDir(QFileInfo(QDir::currentPath()));
}

PxFilesystemWidget::~PxFilesystemWidget() = default;

QFileInfoList PxFilesystemWidget::driveList()
{
    QFileInfoList drives = QDir::drives();
    const QFileInfo home(QDir::homePath());
    const bool listed = std::any_of(drives.cbegin(), drives.cend(), [&home](const QFileInfo &d) {
        return d.absoluteFilePath() == home.absoluteFilePath();
    });
    // The check keeps a home folder that is itself a root from appearing twice.
    if (home.isDir() && !listed)
        drives.append(home);
    return drives;
}

bool PxFilesystemWidget::showsFolder() const
{
    return currentDir.exists() && currentDir.isDir();
}

void PxFilesystemWidget::rebuildList()
{
    // Deletes the rows, so item pointers taken before a rebuild must not be used after it.
    clear();
    QFont rowFont(QStringLiteral("Arial"), int(10 * resolutionCoefficient / dpiCoefficient));
    rowFont.setWeight(75);

    // Two passes: folders are never subject to the name filters, and every
    // folder row comes before every file row.
    const bool folder = showsFolder();
    const QString dirName = folder ? currentDir.absoluteFilePath() : QString();
    QFileInfoList entries = folder
        ? QDir(dirName).entryInfoList(QStringList(), filters, sortFlags)
        : driveList();
    // Sent before the rows of this pass are added, and again before the file pass, so a listener
    // must not count on a full list. The name is empty at the top level.
    emit rebuildListCompleat(dirName);
    appendRows(entries, true, !folder, rowFont);

    entries = folder ? QDir(dirName).entryInfoList(nameFilters, filters, sortFlags) : driveList();
    emit rebuildListCompleat(dirName);
    appendRows(entries, false, !folder, rowFont);
}

void PxFilesystemWidget::appendRows(const QFileInfoList &entries, bool folders, bool driveRows,
                                    const QFont &font)
{
    for (const QFileInfo &entry : entries) {
        if (entry.isDir() != folders)
            continue;
        auto *row = new PxFilesystemItem(entry, this);
        row->setData(Qt::FontRole, font);
        // The top level names its places in full ("/", "/home/teacher").
        if (driveRows)
            row->setData(Qt::DisplayRole, entry.absoluteFilePath());
    }
}

void PxFilesystemWidget::upToDir()
{
    if (!currentDir.exists())
        return;
    // A root is its own parent: for "/" both paths are "/", and the step up leads to the drive
    // list. For "/home/ann" they differ, and "/home" is shown.
    if (currentDir.absolutePath() == currentDir.absoluteFilePath())
        setCurrentDir(QFileInfo(QString()));
    else
        setCurrentDir(QFileInfo(currentDir.absolutePath()));
}

void PxFilesystemWidget::newDir()
{
    emit newDirCreate();
}

void PxFilesystemWidget::onItemDoubleClicked(QListWidgetItem *item)
{
    // The signal goes first, while the item still exists: entering a folder below rebuilds the
    // list and deletes it.
    emit pxItemDoubleClicked(item);
    auto *row = dynamic_cast<PxFilesystemItem *>(item);
    if (row && row->fileInfo().isDir())
        setCurrentDir(row->fileInfo());
}
