#pragma once

#include <QObject>
#include "pxtesttoolslib_export.h"

class PxEmbeddedObjectPreview;

// Keeps the embedded-object preview of a widget for as long as the widget lives.
class PXTESTTOOLSLIB_EXPORT PxEmbeddedObjectHolder : public QObject
{
    Q_OBJECT
public:
    explicit PxEmbeddedObjectHolder(QObject *parent = nullptr);
    ~PxEmbeddedObjectHolder() override;

    PxEmbeddedObjectPreview *preview = nullptr;
};
