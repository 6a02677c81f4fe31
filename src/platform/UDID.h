// The machine identifier: a text that names this machine and stays the same across runs, used
// to bind secure map files to the machine that wrote them.
#pragma once

// The identifier: the lower-case hexadecimal SHA-1 (40 characters) of the first non-loopback
// network interface's hardware address in interface-name order, else of /etc/machine-id, else
// of nothing. Computed once per run (not to be freed).
const char* GetUDID();
// Stores in *out a new memory-manager copy of GetUDID(); the caller frees it.
void KZUDID(char** out);
