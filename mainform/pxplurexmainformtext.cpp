// Commands that format the selected text and manage its hyperlinks.

#include "pxplurexmainform.h"

void PxPlurexMainForm::registerTextCommands()
{
}
