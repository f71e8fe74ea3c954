#include "pxquizsmithlogging.h"

// Debug lines are off unless switched on, e.g. QT_LOGGING_RULES="px.quizsmith.debug=true".
Q_LOGGING_CATEGORY(pxQuizsmith, "px.quizsmith", QtInfoMsg)
