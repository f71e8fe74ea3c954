#include "pxziplogging.h"

Q_LOGGING_CATEGORY(pxZip, "px.zip")
