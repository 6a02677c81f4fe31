// Legacy 3D models: lists of drawing commands (primitive begin and end, the eight vertex forms
// and the six shapes of the primitive builder), each an entry of a kind and ten numbers, made by
// script calls or read from a line text whose first line is "100". Drawing a model replays it
// once per texture through the builder into a recording that later draws reuse.
//
// Entry kinds and their numbers N1 .. N10 (int fields marked):
//   0 begin (N1 primitive kind)    1 end
//   2 x, y, z                      3 x, y, z, colour (int), alpha
//   4 x, y, z, u, v                5 x, y, z, u, v, colour (int), alpha
//   6 x, y, z, nx, ny, nz          7 x, y, z, nx, ny, nz, colour (int), alpha
//   8 x, y, z, nx, ny, nz, u, v    9 x, y, z, nx, ny, nz, u, v, colour (int), alpha
//   10 block, 14 wall, 15 floor: x1, y1, z1, x2, y2, z2, hrepeat, vrepeat
//   11 cylinder, 12 cone: as the block, closed (int 0/1), steps (int)
//   13 ellipsoid: as the block, steps (int)
#pragma once

#include "core/LinkedList.h"
#include "drawing/GraphicsRecorder.h"

#include <cstdint>

// One number of an entry: a float, or an int in the int fields.
union UModelNumber {
    float f;
    int32_t i;
};

// One entry: 44 bytes.
struct SModelEntry {
    int32_t kind;
    UModelNumber n[10];
};
static_assert(sizeof(SModelEntry) == 44);

// True when field (0-based) of an entry of that kind holds an int.
bool Model_IsIntField(int kind, int field);

class C3D_Model {
public:
    C3D_Model() { m_Recorders.m_DeleteType = eDelete_Delete; }
    ~C3D_Model() { Clear(); }
    C3D_Model(const C3D_Model&) = delete;
    C3D_Model& operator=(const C3D_Model&) = delete;

    // Deletes every entry and recording.
    void Clear();
    // Appends an entry (recordings already made do not see it); false when it cannot grow.
    bool AddEntry(const SModelEntry& entry);
    // Clears, then reads the model text of a file (save area, then bundle); false when there
    // is no data or its first line is not "100".
    bool LoadFromFile(const char* name);
    // The same from a buffer's bytes up to its used size; false for no buffer.
    bool LoadFromBuffer(int buffer);
    // Clears, then reads a model text; false when its first line is not "100".
    bool LoadFromText(const char* text, int length);
    // Writes the model text as the whole save-area file name; false when it cannot be written.
    bool SaveToFile(const char* name);
    // Writes the model text into a buffer at its position, each line as a string (its text and
    // a zero byte), then moves the position back to the start; false for no buffer.
    bool SaveToBuffer(int buffer);
    // Draws the recording for the texture handle at (x, y, z), recording it first when there
    // is none or the texture it drew with is gone.
    void Draw(float x, float y, float z, intptr_t texture);

    int m_Count = 0;
    int m_Capacity = 0;
    SModelEntry* m_pEntries = nullptr;
    LinkedList<GraphicsRecorder> m_Recorders;

private:
    // The recording of a texture key still valid, or null (a stale one is destroyed).
    GraphicsRecorder* FindRecording(int32_t key);
    GraphicsRecorder* Record(int32_t key);
};

// The model table: slots by id (null: empty) and the ids in use (highest + 1).
struct SModelTable {
    int m_Capacity = 0;
    C3D_Model** m_ppSlots = nullptr;
};
extern SModelTable g_TheModels;
extern int g_ModelNumb;

// The model of an id; null for an id out of range or an empty slot.
C3D_Model* GR_3DM_Get(int id);
// A new empty model in the lowest empty slot, else appended; its id (-1 when none can be had).
int GR_3DM_Create();
// Clears and deletes a model; its slot becomes empty.
void GR_3DM_Destroy(int id);
void GR_3DM_Clear(int id);
bool GR_3DM_LoadFromFile(int id, const char* name);
bool GR_3DM_LoadFromBuffer(int id, int buffer);
bool GR_3DM_SaveToFile(int id, const char* name);
bool GR_3DM_SaveToBuffer(int id, int buffer);
void GR_3DM_Draw(int id, float x, float y, float z, intptr_t texture);

// Appenders of the entry kinds.
void GR_3DM_Primitive_Begin(int id, int kind);
void GR_3DM_Primitive_End(int id);
void GR_3DM_Vertex(int id, float x, float y, float z);
void GR_3DM_Vertex_Color(int id, float x, float y, float z, int colour, float alpha);
void GR_3DM_Vertex_Texture(int id, float x, float y, float z, float u, float v);
void GR_3DM_Vertex_Texture_Color(int id, float x, float y, float z, float u, float v, int colour, float alpha);
void GR_3DM_Vertex_N(int id, float x, float y, float z, float nx, float ny, float nz);
void GR_3DM_Vertex_N_Color(int id, float x, float y, float z, float nx, float ny, float nz, int colour, float alpha);
void GR_3DM_Vertex_N_Texture(int id, float x, float y, float z, float nx, float ny, float nz, float u, float v);
void GR_3DM_Vertex_N_Texture_Color(int id, float x, float y, float z, float nx, float ny, float nz, float u, float v,
                                   int colour, float alpha);
void GR_3DM_Block(int id, float x1, float y1, float z1, float x2, float y2, float z2, float hrepeat, float vrepeat);
void GR_3DM_Cylinder(int id, float x1, float y1, float z1, float x2, float y2, float z2, float hrepeat, float vrepeat,
                     bool closed, int steps);
void GR_3DM_Cone(int id, float x1, float y1, float z1, float x2, float y2, float z2, float hrepeat, float vrepeat,
                 bool closed, int steps);
void GR_3DM_Ellipsoid(int id, float x1, float y1, float z1, float x2, float y2, float z2, float hrepeat, float vrepeat,
                      int steps);
void GR_3DM_Wall(int id, float x1, float y1, float z1, float x2, float y2, float z2, float hrepeat, float vrepeat);
void GR_3DM_Floor(int id, float x1, float y1, float z1, float x2, float y2, float z2, float hrepeat, float vrepeat);
