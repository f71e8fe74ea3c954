#pragma once

// Bytes free on the volume that holds path (or its nearest existing folder).
double FreeSpaceAt(const char16_t* path);
