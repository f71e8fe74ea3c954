#pragma once

#include <QLoggingCategory>

// The messages of this library: "px.widgets", to be switched on or off on its own.
Q_DECLARE_LOGGING_CATEGORY(pxWidgets)
