// The ds_grid_* script functions, the switch of ds_grid_set and ds_grid_get between their
// checking and unchecking bodies, and the direct grid entries of compiled code.
#pragma once

#include "core/KZRValue.h"
#include "core/RValue.h"

#include <cstdint>

// Registers the 40 grid functions with Function_Add (ds_grid_set and ds_grid_get with their
// checking bodies).
void InitDsGridFunctions();
// Points ds_grid_set and ds_grid_get at the checking bodies (debug) or at the unchecking ones,
// which report nothing. Called by SetDebugMode.
void Setup_SetupDataStructureFunctions(bool debug);

// ds_grid_create for compiled code: the new id.
int32_t KZQSL_ds_grid_create(int32_t w, int32_t h);
// ds_grid_set for compiled code (checking while g_DebugMode is set, silent otherwise).
void KZQSL_ds_grid_set(int32_t id, int32_t x, int32_t y, const KZRValue& value);
// ds_grid_get for compiled code: the cell, to read or copy before the grid changes. Outside the
// grid, cell (0, 0) after the console line while g_DebugMode is set, else a shared undefined
// value; for an invalid id or a grid without cells, the shared undefined value.
const RValue* KZQSL_ds_grid_get(int32_t id, int32_t x, int32_t y);
