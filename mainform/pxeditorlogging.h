#pragma once

#include <QLoggingCategory>

// The messages of the lesson editor's main window: "px.editor", to be switched on or off on its own.
Q_DECLARE_LOGGING_CATEGORY(pxEditor)
