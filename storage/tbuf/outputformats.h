#pragma once

#include "doubleformat.h"
#include "intformat.h"

#pragma pack(push, 1)
// The number formats a stream writes with; created on its first formatted write.
struct OUTPUT_FORMATS
{
    DOUBLE_FORMAT doubleFormat;
    INT_FORMAT intFormat;
};
#pragma pack(pop)
