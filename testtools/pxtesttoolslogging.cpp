#include "pxtesttoolslogging.h"

Q_LOGGING_CATEGORY(pxTests, "px.tests")
