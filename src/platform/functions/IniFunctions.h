// The ini script functions (registered by InitFileFunctions) and the direct entries that
// compiled code calls instead; both work on the one open document.
#pragma once

class IniFile;

// The open document, or null.
extern IniFile* g_IniFile;

// Registers ini_open_from_string ... ini_section_delete in their order.
void InitIniFunctions();
// Closes the open document (written when changed) and opens name from the save area, else
// the bundle (a missing file gives an empty document that keeps the name); nothing for null.
void KZQSL_ini_open(const char* name);
// Closes the open document and opens an unnamed one over the text (null: empty).
void KZQSL_ini_open_from_string(const char* text);
// Closes the open document; its text as a memory-manager copy the caller frees, null when none
// was open.
char* KZQSL_ini_close();
// The key's value as a number (atof), def when the key is absent or no document is open.
double KZQSL_ini_read_real(const char* section, const char* key, double def);
// Sets the key to the value with six decimals.
void KZQSL_ini_write_real(const char* section, const char* key, double value);
