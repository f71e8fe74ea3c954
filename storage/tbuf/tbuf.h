#pragma once

// Everything the buffer library offers to the other storage libraries.
#include "bufferids.h"
#include "bufstream.h"
#include "comparators.h"
#include "numbertext.h"
#include "objectarray.h"
#include "ptrarray.h"
#include "slcoord.h"
