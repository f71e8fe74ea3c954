#pragma once

#include <QDomElement>
#include <QHash>
#include <QPointF>
#include <QString>
#include "items/pxitemelement.h"

class QGraphicsEffect;
class QGraphicsItem;
class PxDocument;
class PxGraphicsTableCellItem;
class PxGraphicsTableItem;
class PxPageElement;
class PxProjectsManager;

// The page-item steps of the document tree reader: each item element becomes an item
// made through the projects manager's factory, with the attributes set by the reader.
class PxPxfItemReader
{
public:
    explicit PxPxfItemReader(PxProjectsManager *manager);

    // The document being built: resource files read from another folder go into its folder.
    void setTargetDocument(PxDocument *document);

    bool isItemTag(const QString &tag) const;
    // The new item, or null when none was made (a picture that does not load).
    QGraphicsItem *readItem(const QString &resourceFolder, const QDomElement &element, QGraphicsItem *parent);

    // A text node under a text item: its HTML, stored as Base64 or as it is.
    static void readText(const QString &text, QGraphicsItem *parent);

    // The bare file name of a stored "file_name"; empty when it names no file of the folder.
    static QString bareFileName(const QString &stored);
    // The stored file as a path inside the target document's folder (copied there when
    // it lies elsewhere); empty when the element names no usable file.
    QString resourceFile(const QString &resourceFolder, const QString &stored) const;

private:
    typedef QGraphicsItem *(PxPxfItemReader::*Step)(const QString &folder, const QDomElement &element,
                                                     QGraphicsItem *parent);
    struct Kind
    {
        PxItemElement::Form form;
        Step step;
    };
    void addKind(const QString &tag, Step step, const QString &width, const QString &height);
    void addKinds();

    // Rotation, opacity, stacking value and effect, as every kind but the launcher takes them.
    static void applyCommon(QGraphicsItem *item, const PxItemElement::Values &values, QGraphicsEffect *effect);
    PxItemElement::Values values(const QDomElement &element) const;

    QGraphicsItem *readTextItem(const QString &folder, const QDomElement &element, QGraphicsItem *parent);
    QGraphicsItem *readWebItem(const QString &folder, const QDomElement &element, QGraphicsItem *parent);
    QGraphicsItem *readTestItem(const QString &folder, const QDomElement &element, QGraphicsItem *parent);
    QGraphicsItem *readTableItem(const QString &folder, const QDomElement &element, QGraphicsItem *parent);
    QGraphicsItem *readFormulaItem(const QString &folder, const QDomElement &element, QGraphicsItem *parent);
    QGraphicsItem *readPictureItem(const QString &folder, const QDomElement &element, QGraphicsItem *parent);
    QGraphicsItem *readAudioItem(const QString &folder, const QDomElement &element, QGraphicsItem *parent);
    // The "TD" cells of a table element, in one running index over all rows.
    static void readCells(const QDomElement &element, PxGraphicsTableItem *table);
    static QPointF position(const PxItemElement::Values &values);

    PxProjectsManager *m_manager;
    PxDocument *m_target = nullptr;
    QHash<QString, Kind> m_kinds;
};
