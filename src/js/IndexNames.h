// The index names "0", "1", ... that String objects enter, one shared string value per index:
// an object of n units then costs n list entries and no name strings of its own.
#pragma once

#include "core/RValue.h"

#include <cstdint>

// Index names below this bound are shared; the table holds at most this many.
constexpr int JS_SHARED_INDEX_NAMES = 65536;

// One shared index name: its string value and the list hash of its text.
struct SJSIndexName {
    RValue name;
    int32_t hash;
};

// The shared decimal name of index ("%d"), made when first asked for; null for an index outside
// 0 .. JS_SHARED_INDEX_NAMES - 1. Copies of the value are counted as usual.
const SJSIndexName* JS_IndexName(int index);
