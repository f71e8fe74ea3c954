#pragma once

#include <QDomDocument>
#include <QDomElement>
#include <QList>
#include <QObject>
#include <QString>
#include "office/docx/pxdocxrelation.h"
#include "office/pxofficerefusal.h"
#include "pxprojectsmanagerlib_export.h"

class QGraphicsItem;
class PxDocument;
class PxGraphicsPageItem;
class PxProjectsManager;

// Imports a word-processor file (.docx) as a new document: every body paragraph with
// text becomes a text item, its last picture a picture item above it, stacked down
// A4 pages. Made by the projects manager for one load and deleted after it.
class PXPROJECTSMANAGERLIB_EXPORT PxDocxPlugin : public QObject
{
    Q_OBJECT
public:
    enum ErrorCode : short {
        UnpackFailed = -3,                          // the file cannot be unpacked
        PartTooLarge = PxOfficeRefusal::PartTooLarge // and the other refusals of PxOfficeRefusal
    };

    // Always made without a parent, whatever parent says.
    PxDocxPlugin(PxProjectsManager *manager, QObject *parent);

    // The new document, or null; error is set for the coded failures. A document beyond
    // the bounds of its text, or beyond what an import makes of it, is refused whole.
    PxDocument *loadDocument(QString file, short &error, bool &cancel);
    QList<PxDocxRelation> getRelationsFromType(QString relsFile, QString type);
    void recursiveLoadFromDocx(QString wordFolder, QDomDocument &domDocument, QDomElement &body,
                               QGraphicsItem *page);

private:
    struct Walk;

    PxDocument *readBody(const QString &file, const QString &workFolder, short &error);
    Walk startWalk(const QString &wordFolder, QGraphicsItem *page);
    // Stops the walk (refused set) before a paragraph takes the items or text beyond what
    // an import makes.
    void placeParagraph(Walk &walk, const QDomElement &paragraph);
    void placePicture(Walk &walk, const QString &pictureId, qint64 width, qint64 height);
    void placeText(Walk &walk, const QString &html);

    PxProjectsManager *m_manager; // not owned
};
