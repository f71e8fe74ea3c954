#include "pxeditorlogging.h"

// Debug lines are off unless switched on, e.g. QT_LOGGING_RULES="px.editor.debug=true".
Q_LOGGING_CATEGORY(pxEditor, "px.editor", QtInfoMsg)
