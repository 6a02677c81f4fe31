// The machine identifier: the SHA-1 of the hardware address of the machine's primary network
// interface, a text that stays the same across runs (secure map files are bound to it).
#pragma once

// The address text "%02X:%02X:%02X:%02X:%02X:%02X" (17 characters) of the named interface, or,
// for a null name, of the first interface by name that is not a loopback and has a non-zero
// six-byte address; false (and an empty text) when there is none.
bool UDID_MacAddressForInterface(const char* name, char out[18]);
// The SHA-1 of the text's bytes as 40 lower-case hexadecimal digits.
void UDID_Sha1(const char* text, char out[41]);
// The identifier: UDID_Sha1 of the primary interface's address text, else of /etc/machine-id.
// A block from the system allocator: the caller frees it with free().
char* GetUDID();
// Stores in *out a new memory-manager copy of the identifier; the caller frees it.
void KZUDID(char** out);
