#include "pxqueryprocessorlogging.h"

Q_LOGGING_CATEGORY(pxNetworkQueries, "px.network.queries")
