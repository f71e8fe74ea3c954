#pragma once

#include <QDir>
#include <QDomElement>
#include <QHash>
#include <QList>
#include <QObject>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include "office/pxpptxrelation.h"
#include "office/pxofficerefusal.h"
#include "office/pxpptxtextstyle.h"
#include "pxprojectsmanagerlib_export.h"

class PxDocument;
class PxGraphicsPageItem;
class PxGraphicsTableCellItem;
class PxProjectsManager;

// Imports a presentation (.pptx) as a new document: one page per slide with the
// pictures of the slide's master and the slide's pictures, text shapes, grouped text
// shapes and tables. Made by the projects manager for one load and deleted after it.
class PXPROJECTSMANAGERLIB_EXPORT PxPptxPlugin : public QObject
{
    Q_OBJECT
public:
    enum ErrorCode : short {
        CreateFailed = -1,                           // the manager made no document
        UnpackFailed = -3,                           // the file is no readable archive
        PartTooLarge = PxOfficeRefusal::PartTooLarge // and the other refusals of PxOfficeRefusal: of
                                                     // "presentation.xml" by the part bounds (PxOfficeXml),
                                                     // of a password-protected file, of a presentation
                                                     // without slides or none of whose slides was read
    };

    static const QString slideLayoutType;
    static const QString slideMasterType;
    static const QString imageType;
    static const QString slideType;

    PxPptxPlugin(PxProjectsManager *manager, QObject *parent);

    // The new document, or null; error is set only for the coded failures. A slide, layout
    // or master part above the limits leaves its slide out, with a warning; a document of no
    // pages is never returned, unless the import was cancelled.
    PxDocument *loadDocument(QString file, short &error, bool &cancel);
    // One slide file of the presentation folder as a page of document; true when its
    // shapes were reached.
    bool loadSlide(QDir presentationFolder, QString slideFile, PxDocument *document, bool &cancel,
                   QSizeF pageSize);
    // The relationships of relsFile whose Type equals type, in file order.
    QList<PxPptxRelation> getRelationsFromType(QString relsFile, QString type);
    // The slide files in the order the presentation shows them.
    QStringList slideFiles(QDir presentationFolder, const QDomElement &presentation);

    // Masters, layouts and text styles.
    bool loadSlideMaster(QDir presentationFolder, QString masterFile, PxGraphicsPageItem *page, bool &cancel);
    QList<PxPptxTextStyle> loadSlideLayout(QString layoutPath, QString placeholderType, QString placeholderIndex,
                                           QRectF &rect);
    QList<PxPptxTextStyle> loadTextStyles(QString masterPath, QString styleName);
    QList<PxPptxTextStyle> parseStyleLevels(QDomNode listStyle);

    // A DrawingML text body as rich-text HTML.
    QString textBodyToHtml(QDomElement body, QList<PxPptxTextStyle> layoutLevels,
                           QList<PxPptxTextStyle> masterLevels);

    // Shapes: each handles the given element and its following siblings of that name.
    bool loadTextShapes(QDir presentationFolder, QDomElement shape, PxGraphicsPageItem *page, bool &cancel,
                        QString layoutPath, QString masterPath);
    bool loadShapes(QDir presentationFolder, QDomElement group, PxGraphicsPageItem *page, bool &cancel,
                    QString layoutPath);
    bool loadPicture(QDir presentationFolder, QDomElement picture, QList<PxPptxRelation> relations,
                     PxGraphicsPageItem *page, bool &cancel);
    bool loadGraphicFrame(QDir presentationFolder, QDomElement frame, PxGraphicsPageItem *page,
                          QString layoutPath, bool &cancel);

private:
    struct Levels
    {
        QList<PxPptxTextStyle> own, layout, master;
    };
    struct Paragraph
    {
        QString opening = QStringLiteral("<p");
        QString style;
        QString content;
        QString ending = QStringLiteral("</p>");
        QString bullet;
        QString margin;
        quint16 level = 1;
        bool noBullet = false;
    };

    // A layout placeholder's list styles and frame, as loadSlideLayout returns them.
    struct Placeholder
    {
        QList<PxPptxTextStyle> levels;
        QRectF rect;
    };

    // A picture of the unpacked presentation moved into the document's folder, where its
    // items take it without a copy; file itself when it cannot be moved.
    QString takeMedia(const QString &file, PxGraphicsPageItem *page);
    // Back where it was, for a picture that made no item.
    void returnMedia(const QString &file);

    // Starts (on) or ends an import: the caches below are emptied either way.
    void beginImport(bool on);
    bool hasPresentationFolders(const QDir &presentation) const;
    QList<PxPptxTextStyle> readTextStyles(const QString &masterPath, const QString &styleName);
    QList<PxPptxTextStyle> readLayoutPlaceholder(const QString &layoutPath, const QString &placeholderType,
                                                 const QString &placeholderIndex, QRectF &rect);
    bool readPresentation(const QDir &presentation, QDomDocument &settings, short *refused) const;
    QSizeF readPageSize(const QDomElement &presentation) const;
    QStringList slideFilesByList(QDir presentationFolder, const QDomElement &presentation);
    QStringList slideFilesByNumber(QDir presentationFolder) const;
    bool loadSlideShapes(QDir presentationFolder, const QDomElement &tree, PxGraphicsPageItem *page,
                         bool &cancel, const QList<PxPptxRelation> &pictures, const QString &layoutPath,
                         const QString &masterPath);

    QString paragraphToHtml(const QDomElement &paragraph, const Levels &levels);
    void readParagraphProperties(const QDomElement &properties, const Levels &levels, Paragraph &out) const;
    void inheritBullet(const Levels &levels, Paragraph &out) const;
    QString runToHtml(const QDomElement &run, const Levels &levels);
    QString runStyle(const QDomElement &properties, const Levels &levels) const;
    static QString runText(const QDomElement &run);
    static QString firstRecordValue(const Levels &levels, QString PxPptxTextStyle::*field);

    void loadTextShape(const QDomElement &shape, PxGraphicsPageItem *page, const QString &layoutPath,
                       const QString &masterPath);
    void loadTable(const QDomElement &frame, PxGraphicsPageItem *page);
    void setCellText(PxGraphicsTableCellItem *cell, const QDomElement &body);

    PxProjectsManager *m_manager;
    // Parts read once per import: every slide of a master shares its text styles and
    // pictures, every placeholder of a layout its frame and list styles.
    QHash<QString, QList<PxPptxTextStyle>> m_textStyles; // by master path and style name
    QHash<QString, Placeholder> m_placeholders;          // by layout path, type and index
    QHash<QString, QDomDocument> m_masters;              // by master path
    QHash<QString, QString> m_takenMedia;                // unpacked path -> path in the document
    bool m_importing = false; // the caches hold only while loadDocument runs
};
