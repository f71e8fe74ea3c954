#pragma once

#include <QSharedPointer>
#include <QTextDocument>
#include "pxpicturereaderlib_export.h"
#include "pxtextpictures.h"

// A rich-text document of lesson content: every resource it shows (pictures above all)
// comes through its item's PxTextPictures and nowhere else.
class PXPICTUREREADERLIB_EXPORT PxTextDocument : public QTextDocument
{
    Q_OBJECT
public:
    explicit PxTextDocument(const QSharedPointer<PxTextPictures> &pictures, QObject *parent = nullptr);

    PxTextPictures *pictures() const { return m_pictures.data(); }

protected:
    QVariant loadResource(int type, const QUrl &name) override;

private:
    QSharedPointer<PxTextPictures> m_pictures;
};
