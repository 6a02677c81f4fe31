// The object table's slots as the object loader fills them (not for other modules).
#pragma once

class CObjectWZ;

// Empties the table and makes n absent slots; false when memory ran out.
bool Object_ResetTable(int n);
// Puts obj into the slot of its index (which must lie below g_ObjectNumber).
void Object_Store(CObjectWZ* obj);
