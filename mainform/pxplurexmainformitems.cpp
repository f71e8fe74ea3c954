// Commands that insert page items and edit the selected item.

#include "pxplurexmainform.h"

void PxPlurexMainForm::registerItemCommands()
{
}
