#pragma once

// Everything the buffer library offers to the other storage libraries.
#include "almosthomogeneousarray.h"
#include "bufferids.h"
#include "bufstream.h"
#include "comparators.h"
#include "numbertext.h"
#include "objectarray.h"
#include "ptrarray.h"
#include "rangesets.h"
#include "slcoord.h"
