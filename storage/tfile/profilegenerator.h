#pragma once

#include "pxprojects_tfile_export.h"

class BufStream;
class TFile;

// Project files for a family of libraries laid out in one root folder: one
// per library folder (a folder holding "LIB") and the aggregate "all_libs.pro".
PXPROJECTS_TFILE_EXPORT void GenerateProFiles(const char16_t* root, const char16_t* libsPath);
PXPROJECTS_TFILE_EXPORT void GenerateLibraryProFile(TFile** allLibs, const char16_t* libDir,
                                                    const char16_t* libsPath);
PXPROJECTS_TFILE_EXPORT void PutFileListLines(BufStream* out, const char* prefix, const char16_t* dir,
                                              const char* pattern);
PXPROJECTS_TFILE_EXPORT void PutSettingLine(BufStream* out, const char* text, const char16_t* value);
PXPROJECTS_TFILE_EXPORT void RemoveLinesStartingWith(BufStream* s, const char* prefix);
