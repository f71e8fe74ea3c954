#include "pxinterfacelogging.h"

Q_LOGGING_CATEGORY(pxInterface, "px.interface")
