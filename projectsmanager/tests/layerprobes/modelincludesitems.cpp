// Must not compile: the model sees no item kind.
#include "items/web/pxgraphicswebitem.h"
