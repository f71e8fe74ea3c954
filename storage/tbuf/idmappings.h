#pragma once

#include "mapping.h"
#include "objectresource.h"

// Internal to the library: id tables and id sets searched with their own comparator.

// A sorted set of ids (CompInt).
typedef ObjectResource<int, int> ID_SET;
ID_SET *NewIdSet();

// The mapping of *key, or null; pos receives its index or the index it would take.
MAPPING *FindMapping(ObjectResource<int, MAPPING> *table, int *key, int *pos);
// The mapping with m.in when there is one, otherwise m inserted at its sorted place
// (null when it could not be stored).
MAPPING *AddMapping(ObjectResource<int, MAPPING> *table, MAPPING m);
// The out id of key, made with make(key, arg) and stored on first use.
int MapId(ObjectResource<int, MAPPING> *table, int key, int (*make)(int key, void *arg), void *arg);
// Inserts *id at its sorted place unless present; returns its index.
int InsertIdSorted(ID_SET *ids, int *id);
// The same for a plain sorted Buffer<int>.
int InsertIdSorted(Buffer<int> *ids, int id);
