#pragma once

#include <QString>
#include <QTemporaryDir>
#include "pxtesttoolslib_export.h"

class QGraphicsScene;
class QGraphicsView;

// The preview of one embedded object: an element template unpacked into a work
// folder of its own, whose page items are rebuilt, inert, in a preview scene.
// The items read their resource files from the folder, so it lives as long as
// the preview shows them and is removed with the preview.
class PXTESTTOOLSLIB_EXPORT PxEmbeddedObjectPreview
{
public:
    PxEmbeddedObjectPreview();
    ~PxEmbeddedObjectPreview();

    // Unpacks objectFile into the work folder and reads its item elements; false when
    // the file is missing, cannot be unpacked safely or holds no item to show.
    bool prepare(const QString &objectFile, const char *diagnosticName);
    // Clears the scene, then adds every prepared item, side x side at 0, 0, inert.
    int showIn(QGraphicsView *view, QGraphicsScene *scene, int side);

    QString workFolder() const;

    // Replaces *current with a new preview of objectFile when that one can be shown;
    // true when it was. The old preview and the items it showed are dropped.
    static bool replace(PxEmbeddedObjectPreview *&current, const QString &objectFile,
                        QGraphicsView *view, QGraphicsScene *scene, int side,
                        const char *diagnosticName);
    // Clears the scene and drops the preview shown in it.
    static void clear(PxEmbeddedObjectPreview *&current, QGraphicsScene *scene);

private:
    QTemporaryDir m_dir;
    QString m_documentText; // document.xml of the unpacked template
};
