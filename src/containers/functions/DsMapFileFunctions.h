// The secure map file script functions: ds_map_secure_save, ds_map_secure_load and their
// buffer forms.
#pragma once

// Registers the 4 secure-file functions with Function_Add.
void InitDsMapFileFunctions();
