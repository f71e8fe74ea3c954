/*
 * Owns the preview it points to and deletes it on destruction; null is allowed.
 */
#include "pxembeddedobjectholder.h"

#include "pxembeddedobjectpreview.h"

PxEmbeddedObjectHolder::PxEmbeddedObjectHolder(QObject *parent)
    : QObject(parent)
{
}

PxEmbeddedObjectHolder::~PxEmbeddedObjectHolder()
{
    delete preview;
}
