#include "pxwidgetslogging.h"

Q_LOGGING_CATEGORY(pxWidgets, "px.widgets")
