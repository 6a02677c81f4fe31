// File searches: the names in the save area and in the bundle that match a mask, the save
// area's first, each name once.
#pragma once

// One search's result.
struct kzFindData {
    int index;    // the current result
    int count;    // names found
    char** items; // the names (memory-manager copies)
};

// The open search of file_find_first and file_find_next, or null; filesrused while one is open.
extern kzFindData* g_kzFindData;
extern bool filesrused;

// Expands both patterns (wildcards '*', '?' and bracket classes) and collects the last path
// component of every match, skipping "." and ".." and names already collected.
kzFindData* CreateFindData(const char* savePattern, const char* bundlePattern);
// Frees a search.
void FreeFindData(kzFindData* data);
// Discards the open search.
void File_FindClose();
