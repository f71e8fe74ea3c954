#include "pxtcpclientlogging.h"

Q_LOGGING_CATEGORY(pxNetworkClient, "px.network.client")
