#include "pxziplogging.h"

// Debug lines are off unless switched on, e.g. QT_LOGGING_RULES="px.zip.debug=true".
Q_LOGGING_CATEGORY(pxZip, "px.zip", QtInfoMsg)
