#include "pxwidgetslogging.h"

// Debug lines are off unless switched on, e.g. QT_LOGGING_RULES="px.widgets.debug=true".
Q_LOGGING_CATEGORY(pxWidgets, "px.widgets", QtInfoMsg)
