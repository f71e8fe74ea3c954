/*
 * Answers the document's resource requests from its PxTextPictures; given null, it makes one
 * without a folder.
 */
#include "pxtextdocument.h"

PxTextDocument::PxTextDocument(const QSharedPointer<PxTextPictures> &pictures, QObject *parent)
    : QTextDocument(parent)
    , m_pictures(pictures ? pictures : QSharedPointer<PxTextPictures>::create())
{
}

QVariant PxTextDocument::loadResource(int type, const QUrl &name)
{
    return m_pictures->load(this, type, name);
}
