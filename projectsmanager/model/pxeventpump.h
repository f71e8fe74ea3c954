#pragma once

// Lets pending events run, so a progress display stays alive during a long load, save,
// import or export.
void pumpEvents();
