// px_panels_demo RESOURCES_DIR OUT.png: docked menu panels, a floating context
// panel with an open group and the open project tree over a page, saved as a picture.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QTimer>

#include "pxgraphicsdocumenttree.h"
#include "pxgraphicsdocumenttreeitem.h"
#include "pxtoolpanelhorizontal.h"
#include "pxtoolpanelmanager.h"
#include "pxtoolpanelvertical.h"
#include "pxtreewidget.h"

// Builds a sample scene, lets it settle in the event loop and grabs the view to a picture. The
// resources folder becomes the working directory first, because the style, skin and panel paths
// are relative. A panel manager is filled from the panel XML files, a project tree gets one
// document with slides, and both are told the visible area by hand. One menu panel, one context
// panel and the tree are then opened. Two timers finish the run: the first opens a group inside
// the context panel, the second saves the picture and quits.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc != 3 || !QDir::setCurrent(QString::fromLocal8Bit(argv[1])))
        return 2;
    // The working directory has already changed, so a relative output path is resolved against the
    // resources folder.
    const QString out = QString::fromLocal8Bit(argv[2]);
    QFile sheet(QStringLiteral("./style/base.qss"));
    QFile theme(QStringLiteral("./style/plurex.qss"));
    QString style;
    // The style stays empty unless both sheets open; the theme follows the base so that its rules
    // win over equal ones.
    if (sheet.open(QIODevice::ReadOnly) && theme.open(QIODevice::ReadOnly))
        style = QString::fromUtf8(sheet.readAll() + theme.readAll());

    QGraphicsScene scene(0, 0, 1200, 900);
    scene.setBackgroundBrush(QColor(0xe9, 0xed, 0xf2));
    auto *page = scene.addRect(QRectF(120, 40, 760, 560), QPen(QColor(0xc8, 0xd2, 0xdc)), Qt::white);
    auto *text = scene.addRect(QRectF(260, 220, 380, 120), QPen(QColor(0x3d, 0x7c, 0xc9), 1, Qt::DashLine));
    Q_UNUSED(page);
    QGraphicsView view(&scene);
    view.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    view.resize(1100, 680);

    PxToolPanelManager manager;
    const QStringList files = QDir(QStringLiteral("./skins/panels")).entryList({"*.xml"}, QDir::Files, QDir::Name);
    for (const QString &file : files)
        manager.addMainToolPanel(QStringLiteral("./skins/panels/") + file);
    manager.setTheScene(&scene);
    manager.hideContextPanels();

    PxGraphicsDocumentTree tree;
    tree.container->setStyleSheet(style);
    scene.addItem(&tree);
    auto *doc = new PxGraphicsDocumentTreeItem(PxGraphicsDocumentTreeItem::DocumentRow);
    doc->setText(0, QStringLiteral("Fractions lesson"));
    tree.treeWidget->addTopLevelItem(doc);
    for (const char *name : {"Introduction", "Halves and quarters", "Practice", "Test"}) {
        auto *row = new PxGraphicsDocumentTreeItem(PxGraphicsDocumentTreeItem::SlideRow);
        row->setText(0, QString::fromLatin1(name));
        doc->addChild(row);
    }
    auto *nested = new PxGraphicsDocumentTreeItem(PxGraphicsDocumentTreeItem::SlideRow);
    nested->setText(0, QStringLiteral("Extra exercise"));
    // Child 2 is "Practice", so the extra exercise sits one level deeper than the other slides.
    doc->child(2)->addChild(nested);
    static_cast<PxGraphicsDocumentTreeItem *>(doc->child(3))->setNotActive(true);
    tree.treeWidget->expandAll();
    doc->child(1)->setSelected(true);

    view.show();
    const QPolygonF visible = view.mapToScene(view.rect());
    // The plain view has no newRect signal to drive the panels, so each gets the visible area
    // directly.
    for (PxToolPanelHorizontal *panel : manager.panels)
        panel->on_view_change_rect(visible);
    QMetaObject::invokeMethod(&tree, "onViewRectChange", Q_ARG(QPolygonF, visible));

    PxToolPanelHorizontal *insert = nullptr;
    PxToolPanelHorizontal *context = nullptr;
    for (PxToolPanelHorizontal *panel : manager.panels) {
        if (panel->purpose == 3)
            insert = panel;
        if (panel->purpose == 7)
            context = panel;
    }
    insert->expandPanelNew(true);
    context->show();
    // The frame starts at (260, 220), so the context panel is asked to go to (260, 160), 60 units
    // above it.
    context->onItemChangePos(text->rect().topLeft() + QPointF(0, -60));
    context->expandPanelNew(true);
    tree.expandPanel(true);
    // The captured locals outlive both timers, since main stays in app.exec() until the second one
    // quits.
    QTimer::singleShot(800, [&]() {
        auto *group = qobject_cast<PxToolPanelVertical *>(context->childItems().at(4)->toGraphicsObject());
        group->expandPanel(true);
    });
    QTimer::singleShot(1600, [&]() {
        view.grab().save(out);
        app.quit();
    });
    return app.exec();
}
