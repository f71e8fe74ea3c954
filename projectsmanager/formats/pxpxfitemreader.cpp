/*
 * Turns the page-item elements of a document tree into graphics items through a table that maps
 * each tag to its size defaults and a reading step. readItem looks the tag up and runs the step,
 * which reads the element's values, asks the manager to create the item and sets the stored
 * attributes on it. Steps that need a file resolve its stored name through resourceFile, whose
 * result depends on the target document set beforehand. A text item is created empty and gets its
 * text from readText later, while table cells and formula text are read within their own step.
 */
#include "formats/pxpxfitemreader.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QGraphicsEffect>
#include <QGraphicsItem>
#include "items/audio/pxgraphicsaudioplayitem.h"
#include "items/formula/pxgraphicsformulaitem.h"
#include "items/pixmap/pxgraphicspixmapitem.h"
#include "items/svg/pxgraphicssvgitem.h"
#include "items/table/pxgraphicstablecellitem.h"
#include "items/table/pxgraphicstableitem.h"
#include "items/testlauncher/pxgraphicstestitem.h"
#include "items/text/pxbase64text.h"
#include "items/text/pxgtaphicstextitem.h"
#include "items/web/pxgraphicswebitem.h"
#include "items/web/pxwebitemcontent.h"
#include "model/pxdocument.h"
#include "model/pxprojectslog.h"
#include "model/pxprojectsmanager.h"
#include "pxitemeffect.h"

PxPxfItemReader::PxPxfItemReader(PxProjectsManager *manager)
    : m_manager(manager)
{
    addKinds();
}

void PxPxfItemReader::setTargetDocument(PxDocument *document)
{
    m_target = document;
}

// insert replaces the whole entry of a tag, so anything set on a kind by hand must come after its
// addKind call. The names of the size attributes stay at the form's own defaults here.
void PxPxfItemReader::addKind(const QString &tag, Step step, const QString &width, const QString &height)
{
    Kind kind;
    kind.form.tagName = tag;
    kind.form.defaultWidth = width;
    kind.form.defaultHeight = height;
    kind.step = step;
    m_kinds.insert(tag, kind);
}

void PxPxfItemReader::addKinds()
{
    addKind(QStringLiteral("TextObject"), &PxPxfItemReader::readTextItem, QStringLiteral("600"),
            QStringLiteral("100"));
    // The text kind reads its size from attributes of its own, unlike the other kinds, which keep
    // the form's default names.
    m_kinds[QStringLiteral("TextObject")].form.widthName = QStringLiteral("text_width");
    m_kinds[QStringLiteral("TextObject")].form.heightName = QStringLiteral("text_height");
    addKind(QStringLiteral("TestObject"), &PxPxfItemReader::readTestItem, QStringLiteral("100"),
            QStringLiteral("100"));
    addKind(QStringLiteral("TableObject"), &PxPxfItemReader::readTableItem, QStringLiteral("60"),
            QStringLiteral("80"));
    addKind(QStringLiteral("FormulaObject"), &PxPxfItemReader::readFormulaItem, QStringLiteral("60"),
            QStringLiteral("80"));
    addKind(QStringLiteral("PixmapObject"), &PxPxfItemReader::readPictureItem, QStringLiteral("60"),
            QStringLiteral("80"));
    addKind(QStringLiteral("SvgObject"), &PxPxfItemReader::readPictureItem, QStringLiteral("60"),
            QStringLiteral("80"));
    addKind(QStringLiteral("AudioObject"), &PxPxfItemReader::readAudioItem, QStringLiteral("60"),
            QStringLiteral("80"));
    addKind(QStringLiteral("WebMediaObject"), &PxPxfItemReader::readWebItem, QStringLiteral("320"),
            QStringLiteral("240"));
    addKind(QStringLiteral("WebFlashObject"), &PxPxfItemReader::readWebItem, QStringLiteral("320"),
            QStringLiteral("240"));
    addKind(QStringLiteral("WebObject"), &PxPxfItemReader::readWebItem, QStringLiteral("640"),
            QStringLiteral("480"));
}

bool PxPxfItemReader::isItemTag(const QString &tag) const
{
    return m_kinds.contains(tag);
}

// Null comes back for an unknown tag, without a manager, or when the step makes nothing. The
// document reader then puts the element's children under the parent instead.
QGraphicsItem *PxPxfItemReader::readItem(const QString &resourceFolder, const QDomElement &element,
                                         QGraphicsItem *parent)
{
    const auto kind = m_kinds.constFind(element.tagName());
    if (kind == m_kinds.constEnd() || !m_manager)
        return nullptr;
    return (this->*(kind->step))(resourceFolder, element, parent);
}

PxItemElement::Values PxPxfItemReader::values(const QDomElement &element) const
{
    return PxItemElement::readValues(element, m_kinds.value(element.tagName()).form);
}

QPointF PxPxfItemReader::position(const PxItemElement::Values &values)
{
    return QPointF(values.x, values.y);
}

// The transform origin is not set here: it hangs on the item's bounds, which are known only after
// its children have been read. A null effect leaves the item's effect alone.
void PxPxfItemReader::applyCommon(QGraphicsItem *item, const PxItemElement::Values &values,
                                  QGraphicsEffect *effect)
{
    item->setRotation(values.rotate);
    item->setOpacity(values.opacity);
    item->setZValue(values.z);
    if (effect)
        PxItemEffect::set(item, effect);
}

QString PxPxfItemReader::bareFileName(const QString &stored)
{
    return PxItemElement::bareFileName(stored);
}

// With no target document, or one whose folder is the source folder, the path is formed in place
// without checking that the file exists. Otherwise the file is copied: if the target already holds
// "a.png", a free name is drawn and the copy goes under it, so the file already there is not
// overwritten. Empty means that the element names no file or that no free name was found.
QString PxPxfItemReader::resourceFile(const QString &resourceFolder, const QString &stored) const
{
    QString name = bareFileName(stored);
    if (name.isEmpty())
        return QString();
    const QString folder = m_target ? m_target->tmpPath() : resourceFolder;
    if (folder == resourceFolder)
        return folder + "/" + name;
    // A file from elsewhere joins the document being built, under a free name.
    if (QFileInfo::exists(folder + "/" + name)) {
        name = PxProjectsManager::generateUniqueFilename(folder + "/" + name);
        if (name.isEmpty())
            return QString();
    }
    // The source is the stored bare name, since name may have changed above. A failed copy is only
    // logged and the path still returned, so callers cannot take the path as proof that the file
    // is there.
    if (!QFile::copy(resourceFolder + "/" + bareFileName(stored), folder + "/" + name))
        qCDebug(pxProjects) << "Resource file not copied:" << stored;
    return folder + "/" + name;
}

void PxPxfItemReader::readText(const QString &text, QGraphicsItem *parent)
{
    // Text nodes under other items, such as a formula's or a table cell's, fall through here
    // because their own steps have read them; the type check also keeps out subclasses that report
    // another type.
    auto *item = dynamic_cast<PxGtaphicsTextItem *>(parent);
    if (item && parent->type() == PxGtaphicsTextItem::Type)
        item->safeSetHtml(PxBase64Text::decode(text, true));
}

// The item starts with an empty string: the element's text node comes later through readText.
QGraphicsItem *PxPxfItemReader::readTextItem(const QString &, const QDomElement &element, QGraphicsItem *parent)
{
    const PxItemElement::Values v = values(element);
    QGraphicsEffect *effect = PxItemElement::readEffect(element);
    qCDebug(pxProjects) << "Text Item Load position: " << v.x << v.y;
    PxGtaphicsTextItem *item = m_manager->createTextItem(parent, QString(), position(v), QSizeF(v.width, v.height));
    applyCommon(item, v, effect);
    return item;
}

QGraphicsItem *PxPxfItemReader::readWebItem(const QString &folder, const QDomElement &element,
                                            QGraphicsItem *parent)
{
    // Positions are read with their fractions, as the item wrote them.
    const PxItemElement::Values v = values(element);
    const QString tag = element.tagName();
    const QString url = element.attribute(QStringLiteral("url"));
    // Page content is what "WebObject" keeps; the other two tags replace it. Only the Flash kind
    // goes through resourceFile, so only it can cause a file copy.
    PxWebItemContent content = PxWebItemContent::page(url);
    if (tag == QLatin1String("WebFlashObject"))
        content = PxWebItemContent::flashFile(resourceFile(folder, v.fileName));
    else if (tag != QLatin1String("WebObject"))
        content = PxWebItemContent::onlineVideo(url);
    PxGraphicsWebItem *item = content.create(m_manager, parent, position(v), QSizeF(v.width, v.height));
    applyCommon(item, v, PxItemElement::readEffect(element));
    return item;
}

QGraphicsItem *PxPxfItemReader::readTestItem(const QString &folder, const QDomElement &element,
                                             QGraphicsItem *parent)
{
    const PxItemElement::Values v = values(element);
    QString caption;
    QString button;
    PxGraphicsTestItem::readTexts(element, &caption, &button);
    PxGraphicsTestItem *item = m_manager->createTestItem(parent, resourceFile(folder, v.fileName), caption, button,
                                                         position(v), QSizeF(v.width, v.height));
    // Only the stacking value is set, so a stored rotation, opacity or effect has no bearing on a
    // launcher.
    item->setZValue(v.z);
    return item;
}

QGraphicsItem *PxPxfItemReader::readTableItem(const QString &, const QDomElement &element, QGraphicsItem *parent)
{
    const PxItemElement::Values v = values(element);
    const quint16 columns = quint16(element.attribute(QStringLiteral("columns"), QStringLiteral("1")).toUInt());
    const quint16 rows = quint16(element.attribute(QStringLiteral("rows"), QStringLiteral("1")).toUInt());
    // The stored width and height are not passed on; the cells read below bring their own widths
    // and heights.
    PxGraphicsTableItem *item = m_manager->createTableItem(parent, columns, rows, position(v));
    applyCommon(item, v, nullptr);
    readCells(element, item);
    return item;
}

void PxPxfItemReader::readCells(const QDomElement &element, PxGraphicsTableItem *table)
{
    // A cell stored just as a fresh one writes itself (an empty cell) is left as it is:
    // reading its text again would change nothing but cost a parse and a relayout.
    const QString fresh = PxGraphicsTableCellItem::freshHtml();
    const int count = int(table->columnCount()) * table->rowCount();
    QVector<PxGraphicsTableItem::StoredCell> stored;
    for (QDomElement row = element.firstChildElement(QStringLiteral("TR")); !row.isNull();
         row = row.nextSiblingElement(QStringLiteral("TR"))) {
        // The index runs on across rows, so rows of uneven length still fill the table. In a 2 by
        // 2 table with rows of 3 and 2 cells, the first row gives indexes 0 to 2, the second gives
        // 3, and its last cell is not read because count is 4.
        for (QDomElement data = row.firstChildElement(QStringLiteral("TD")); !data.isNull() && stored.size() < count;
             data = data.nextSiblingElement(QStringLiteral("TD"))) {
            PxGraphicsTableItem::StoredCell cell;
            cell.textWidth = data.attribute(QStringLiteral("textWidth"), QStringLiteral("50")).toFloat();
            cell.minHeight = data.attribute(QStringLiteral("minHeight"), QStringLiteral("20")).toFloat();
            if (data.firstChild().isText() && data.firstChild().toText().data() != fresh) {
                cell.html = data.firstChild().toText().data();
                cell.hasText = true;
            }
            stored.append(cell);
        }
    }
    table->readCells(stored);
}

QGraphicsItem *PxPxfItemReader::readFormulaItem(const QString &, const QDomElement &element, QGraphicsItem *parent)
{
    const PxItemElement::Values v = values(element);
    QGraphicsEffect *effect = PxItemElement::readEffect(element);
    // The text is taken only when the very first child is a text node; otherwise the formula
    // starts empty.
    const QString mml = element.firstChild().isText() ? element.firstChild().toText().data() : QString();
    PxGraphicsFormulaItem *item = m_manager->createFormulaItem(parent, mml, position(v), QSizeF(v.width, v.height));
    applyCommon(item, v, effect);
    return item;
}

QGraphicsItem *PxPxfItemReader::readPictureItem(const QString &folder, const QDomElement &element,
                                                QGraphicsItem *parent)
{
    const PxItemElement::Values v = values(element);
    const QString file = resourceFile(folder, v.fileName);
    const QSizeF size(v.width, v.height);
    PxPageElement *item = nullptr;
    // An SVG item is asked for even with an empty path, a pixmap only when there is a file.
    if (element.tagName() == QLatin1String("SvgObject"))
        item = m_manager->createSvgItem(parent, file, position(v), size);
    else if (!file.isEmpty())
        item = m_manager->createPixmapItem(parent, file, position(v), size);
    if (!item)
        return nullptr; // a picture that does not load makes no item
    // The effect is read after the null check, so none is created for a picture that made no item.
    applyCommon(item, v, PxItemElement::readEffect(element));
    return item;
}

QGraphicsItem *PxPxfItemReader::readAudioItem(const QString &folder, const QDomElement &element,
                                              QGraphicsItem *parent)
{
    const PxItemElement::Values v = values(element);
    QGraphicsEffect *effect = PxItemElement::readEffect(element);
    PxGraphicsAudioPlayItem *item =
        m_manager->createAudioItem(parent, resourceFile(folder, v.fileName), position(v));
    applyCommon(item, v, effect);
    return item;
}
