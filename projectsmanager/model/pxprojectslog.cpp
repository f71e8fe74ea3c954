#include "model/pxprojectslog.h"

// Debug lines are off unless switched on, e.g. QT_LOGGING_RULES="px.projects.debug=true".
Q_LOGGING_CATEGORY(pxProjects, "px.projects", QtInfoMsg)
