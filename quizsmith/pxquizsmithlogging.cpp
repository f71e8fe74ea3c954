#include "pxquizsmithlogging.h"

Q_LOGGING_CATEGORY(pxQuizsmith, "px.quizsmith")
