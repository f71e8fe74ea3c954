#include "pxeditorlogging.h"

Q_LOGGING_CATEGORY(pxEditor, "px.editor")
