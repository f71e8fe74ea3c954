#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include "pxwidgetslib_export.h"

class QPaintEvent;
class QSvgRenderer;
class QTreeWidget;
class QTreeWidgetItem;
class Ui_PxWelcomePage;

// Start screen of the test-authoring program: start tiles of the edition, the
// recent documents and the remote libraries. It opens nothing itself: a tile,
// one of its two buttons or a list row becomes startButtonActivated(id) or
// linkClicked(0, hidden link), and the program decides what they mean.
class PXWIDGETSLIB_EXPORT PxWelcomePage : public QWidget
{
    Q_OBJECT
public:
    explicit PxWelcomePage(QWidget *parent = nullptr);
    ~PxWelcomePage() override;

    // Adds the start tiles of the edition with this long name (none for an
    // edition without a start page); each call adds a further set.
    void addingProductControls(const QString &productName);
    // One row for a local ("#F#") or server ("#$#", eight fields) history record.
    void createDocTreeElement(const QStringList &fields);
    // One row for a library ("#L#", seven fields) history record.
    void createLibTreeElement(const QStringList &fields);
    void clearTrees();

    double calculateResolutionCoefficient() const;
    double calculateDpiCoefficient() const;

signals:
    void startButtonActivated(int id);
    void linkClicked(int id, QString link);

protected:
    void paintEvent(QPaintEvent *event) override;

private slots:
    void startButtonClicked(int id);
    void docBtnClicked();
    void libBtnClicked();
    void onDocTreeClick(QTreeWidgetItem *cur, QTreeWidgetItem *prev);
    void onLibTreeClick(QTreeWidgetItem *cur, QTreeWidgetItem *prev);

private:
    void addStartButton(int id, const QString &iconPath, const QString &caption1,
                        const QString &caption2);
    void addLanguageStyleExit();
    void setupFonts();
    void setupShadows();
    static void setupTree(QTreeWidget *tree, int firstColumn, int secondColumn);
    void rowClicked(QTreeWidget *tree, QTreeWidgetItem *row);
    static void appendRow(QTreeWidget *tree, const QString &caption, const QString &date,
                          const QString &link);
    void renderSkin(QPainter *painter, const QString &fileName, const QRect &target);

    Ui_PxWelcomePage *m_ui;
    QSvgRenderer *m_renderer;
};
