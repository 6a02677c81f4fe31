// Registration of the ds container script functions.
#pragma once

// Registers the 130 ds_* functions in their fixed order: ds_set_precision, ds_exists, then the
// stack (11), queue (12), list (21), map (24, then the 4 secure-file functions), priority
// queue (16) and grid (40) functions; creates the data-structure lock. Called once at start-up
// by InitQSLFunctions.
void InitDataStructuresFunctions();
