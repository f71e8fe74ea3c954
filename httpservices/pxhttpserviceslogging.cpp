#include "pxhttpserviceslogging.h"

Q_LOGGING_CATEGORY(pxHttp, "px.http")
