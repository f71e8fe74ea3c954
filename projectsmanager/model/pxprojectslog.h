#pragma once

#include <QLoggingCategory>

// The messages of the projects manager library, "px.projects"; a user turns them on or
// off with QT_LOGGING_RULES (for example "px.projects.debug=false").
Q_DECLARE_LOGGING_CATEGORY(pxProjects)
