#include "model/pxprojectslog.h"

Q_LOGGING_CATEGORY(pxProjects, "px.projects")
