#include "pxappstartlogging.h"

Q_LOGGING_CATEGORY(pxAppStart, "px.appstart")
