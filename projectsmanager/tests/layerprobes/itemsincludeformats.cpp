// Must not compile: the items see no document format.
#include "formats/pxpxfplugin.h"
