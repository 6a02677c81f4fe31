// The ds_priority_* script functions.
#pragma once

// Registers the 16 priority-queue functions with Function_Add.
void InitDsPriorityFunctions();
