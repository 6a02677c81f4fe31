// The path table: paths by number with their names (and a name index for lookups), filled from
// the "PATH" chunk and grown by scripts. A deleted slot stays empty; new paths are always
// appended. Names are copies owned by the table.
//
// The PATH chunk: a slot count, one record offset per slot (0 = empty), each record {name
// offset, kind, closed, precision, point count, points of 12 bytes}. Every record with its
// points must lie inside the chunk and its name inside the file; a bad one is reported naming
// the slot and nothing of the chunk is kept.

#include "gameplay/Path.h"

#include "core/Console.h"
#include "core/Errors.h"
#include "core/MemoryManager.h"
#include "core/NameIndex.h"
#include "platform/DataFile.h"

#include <cstdio>

namespace {

constexpr uint32_t RECORD_HEAD = 20;
constexpr uint32_t POINT_SIZE = 12;

CPath** s_paths = nullptr;
char** s_names = nullptr;
int s_count = 0;
CNameIndex s_nameIndex; // the names of the slots that hold a path

// Files the slot under its name when it holds a path, else under none.
void IndexSlot(int i) { s_nameIndex.Set(i, s_paths[i] ? s_names[i] : nullptr); }

void FreeTable()
{
    for (int i = 0; i < s_count; ++i) {
        delete s_paths[i];
        MemoryManager::Free(s_names[i]);
    }
    MemoryManager::Free(s_paths);
    MemoryManager::Free(s_names);
    s_paths = nullptr;
    s_names = nullptr;
    s_count = 0;
    s_nameIndex.Clear();
}

// Grows both arrays to n slots; the new ones are empty.
bool SetTableLength(int n)
{
    if (!MemoryManager::SetLength((void**)&s_paths, sizeof(CPath*) * (size_t)n, __FILE__, __LINE__)
        || !MemoryManager::SetLength((void**)&s_names, sizeof(char*) * (size_t)n, __FILE__, __LINE__))
        return false;
    for (int i = s_count; i < n; ++i) {
        s_paths[i] = nullptr;
        s_names[i] = nullptr;
    }
    s_count = n;
    return true;
}

char* NewPathName(int index)
{
    char name[32];
    snprintf(name, sizeof name, "__newpath%d", index);
    return KZStrDup(name);
}

// Appends a slot holding path, named "__newpath<index>"; its index (-1, path deleted, when
// memory ran out).
int AppendPath(CPath* path)
{
    const int index = s_count;
    if (!SetTableLength(index + 1)) {
        delete path;
        return -1;
    }
    s_paths[index] = path;
    s_names[index] = NewPathName(index);
    IndexSlot(index);
    return index;
}

bool LoadSlot(CChunkReader& r, int slot, uint32_t off)
{
    // Records lie inside the chunk: the record's place in the body is its file offset less the
    // body's.
    const uint32_t bodyOff = WAD_OffsetOf(r.Body());
    if (off < bodyOff)
        return r.Fail("path %d record at offset %u lies before the chunk", slot, off);
    const uint32_t at = off - bodyOff;
    if (!r.Fits(at, 1, RECORD_HEAD, "path %d record at offset %u", slot, off))
        return false;
    const uint8_t* record = r.Body() + at;
    const int32_t count = WAD_Int(record + 16);
    if (count < 0)
        return r.Fail("path %d point count %d is negative", slot, count);
    if (!r.Fits(at + RECORD_HEAD, (uint32_t)count, POINT_SIZE, "path %d points", slot))
        return false;
    const uint32_t nameOff = (uint32_t)WAD_Int(record);
    const char* name = nullptr;
    if (!r.Text(nameOff, name, "path %d name", slot))
        return false;
    if (!name)
        return r.Fail("path %d has no name", slot);

    auto* path = new CPath();
    s_paths[slot] = path;
    MemoryManager::Free(s_names[slot]);
    s_names[slot] = KZStrDup(name);
    if (!s_names[slot] || !path->LoadFromChunk(record))
        return r.Fail("path %d: out of memory", slot);
    IndexSlot(slot);
    return true;
}

} // namespace

void INITIALIZE_Path() { FreeTable(); }

void Path_Init() { FreeTable(); }

void Path_Quit() { FreeTable(); }

bool Path_Load(const uint8_t* body, int size, const uint8_t* base)
{
    FreeTable();
    int32_t n;
    if (!WAD_SlotTable("PATH", "path", body, size, base, n))
        return false;
    if (!SetTableLength(n)) {
        rel_csol->Output("ERROR: PATH chunk: no memory for %d paths\n", n);
        return false;
    }
    CChunkReader r("PATH", body, size);
    for (int i = 0; i < n; ++i) {
        const uint32_t off = (uint32_t)WAD_Int(body + 4 + 4 * i);
        if (off != 0 && !LoadSlot(r, i, off)) {
            FreeTable();
            return false;
        }
    }
    return true;
}

int Path_Number() { return s_count; }

bool Path_Exists(int index) { return Path_Data(index) != nullptr; }

CPath* Path_Data(int index) { return index >= 0 && index < s_count ? s_paths[index] : nullptr; }

const char* Path_Name(int index) { return Path_Exists(index) ? s_names[index] : "<undefined>"; }

int Path_Find(const char* name) { return s_nameIndex.Find(name); }

int Path_Add() { return AppendPath(new CPath()); }

int Path_Duplicate(int index)
{
    const CPath* src = Path_Data(index);
    if (!src)
        return -1;
    auto* copy = new CPath();
    copy->Assign(src);
    return AppendPath(copy);
}

bool Path_Assign(int dst, int src)
{
    const CPath* from = Path_Data(src);
    if (!from || dst < 0 || dst >= s_count)
        return false;
    if (dst == src) {
        Error_Show_Action("ERROR: Can not assign a path to itself!", false);
        return false;
    }
    if (!s_paths[dst]) {
        s_paths[dst] = new CPath();
        MemoryManager::Free(s_names[dst]);
        s_names[dst] = NewPathName(dst);
        IndexSlot(dst);
    }
    s_paths[dst]->Assign(from);
    return true;
}

bool Path_Delete(int index)
{
    if (!Path_Exists(index))
        return false;
    delete s_paths[index];
    s_paths[index] = nullptr;
    MemoryManager::Free(s_names[index]);
    s_names[index] = nullptr;
    IndexSlot(index);
    return true;
}
