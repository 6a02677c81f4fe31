// The model table, model entries and model drawing. A model keeps at most one recording per
// texture handle; a draw reuses it (recoloured when the draw colour changed) unless the texture
// it drew with is gone, in which case it is recorded again. Page-entry handles are looked up
// again on every draw, so a recording never draws with the page of an entry that was freed.
#include "drawing/Model3D.h"

#include "core/MemoryManager.h"
#include "core/RValue.h"
#include "drawing/Prim3D.h"
#include "render/DrawColour.h"
#include "render/TextureTable.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

// Keeps 3D models as lists of building commands and draws them through recordings that later draws
// reuse. The GR_3DM_ functions look up a model by its slot number, then add an entry, load, save,
// clear or draw. When a draw finds no usable recording for its texture handle, the model points
// g_pRecorder at a new one and replays its entries through the primitive builder. Replay,
// Model_IsIntField and the functions that fill entries share one field layout, so they must change
// together.
SModelTable g_TheModels;
int g_ModelNumb = 0;

namespace {

// Fields count from 0, so field 0 is N1. The caller must know which of the two forms a field
// holds; Model_IsIntField tells.
float F(const SModelEntry& e, int field) { return e.n[field].f; }
int I(const SModelEntry& e, int field) { return e.n[field].i; }

// Kinds whose replay takes the draw colour.
bool TakesDrawColour(int kind) { return kind == 2 || kind == 4 || kind == 6 || kind == 8 || (kind >= 10 && kind <= 15); }

// Replays one entry through the primitive builder with the texture handle.
void Replay(const SModelEntry& e, intptr_t t)
{
    // The handle t goes only to kind 0 and the solid shapes 10 to 15; the vertex kinds 2 to 9
    // carry no texture of their own. An unknown kind is skipped.
    switch (e.kind) {
    // The primitive kind was stored as a float, so it is rounded back to an integer: 5.0 gives 5.
    case 0: GR_3D_Primitive_Begin(KZDoubleToInt32(std::nearbyint((double)F(e, 0))), t); break;
    case 1: GR_3D_Primitive_End(); break;
    case 2: GR_3D_Vertex(F(e, 0), F(e, 1), F(e, 2)); break;
    case 3: GR_3D_Vertex_Color(F(e, 0), F(e, 1), F(e, 2), (uint32_t)I(e, 3), F(e, 4)); break;
    case 4: GR_3D_Vertex_Texture(F(e, 0), F(e, 1), F(e, 2), F(e, 3), F(e, 4)); break;
    case 5: GR_3D_Vertex_Texture_Color(F(e, 0), F(e, 1), F(e, 2), F(e, 3), F(e, 4), (uint32_t)I(e, 5), F(e, 6)); break;
    case 6: GR_3D_Vertex_N(F(e, 0), F(e, 1), F(e, 2), F(e, 3), F(e, 4), F(e, 5)); break;
    case 7:
        GR_3D_Vertex_N_Color(F(e, 0), F(e, 1), F(e, 2), F(e, 3), F(e, 4), F(e, 5), (uint32_t)I(e, 6), F(e, 7));
        break;
    case 8: GR_3D_Vertex_N_Texture(F(e, 0), F(e, 1), F(e, 2), F(e, 3), F(e, 4), F(e, 5), F(e, 6), F(e, 7)); break;
    case 9:
        GR_3D_Vertex_N_Texture_Color(F(e, 0), F(e, 1), F(e, 2), F(e, 3), F(e, 4), F(e, 5), F(e, 6), F(e, 7),
                                     (uint32_t)I(e, 8), F(e, 9));
        break;
    case 10: GR_3D_Draw_Block(F(e, 0), F(e, 1), F(e, 2), F(e, 3), F(e, 4), F(e, 5), t, F(e, 6), F(e, 7)); break;
    case 11:
        // Only the low byte of the closed field counts: 1 is closed, 0 and 256 are open.
        GR_3D_Draw_Cylinder(F(e, 0), F(e, 1), F(e, 2), F(e, 3), F(e, 4), F(e, 5), t, F(e, 6), F(e, 7),
                            (I(e, 8) & 0xFF) != 0, I(e, 9));
        break;
    case 12:
        GR_3D_Draw_Cone(F(e, 0), F(e, 1), F(e, 2), F(e, 3), F(e, 4), F(e, 5), t, F(e, 6), F(e, 7),
                        (I(e, 8) & 0xFF) != 0, I(e, 9));
        break;
    case 13: GR_3D_Draw_Ellipsoid(F(e, 0), F(e, 1), F(e, 2), F(e, 3), F(e, 4), F(e, 5), t, F(e, 6), F(e, 7), I(e, 8)); break;
    case 14: GR_3D_Draw_Wall(F(e, 0), F(e, 1), F(e, 2), F(e, 3), F(e, 4), F(e, 5), t, F(e, 6), F(e, 7)); break;
    case 15: GR_3D_Draw_Floor(F(e, 0), F(e, 1), F(e, 2), F(e, 3), F(e, 4), F(e, 5), t, F(e, 6), F(e, 7)); break;
    default: break;
    }
}

// The texture a handle draws with now: null for -1 and for a handle that names nothing.
Texture* TextureOf(int32_t key)
{
    STextureArg arg;
    if (key == -1 || !GR_Texture_Resolve(key, arg))
        return nullptr;
    // Without a page entry the handle stands for a whole texture, found by id; with one, the
    // texture is that of the entry's page, which may be absent.
    if (!arg.entry)
        return GR_Texture_Get_Surface(arg.id);
    const STextureEntry* page = TPageEntry_Page(arg.entry);
    return page ? page->texture : nullptr;
}

// An entry of a kind with the given floats in N1, N2, ...
SModelEntry Entry(int kind, std::initializer_list<float> numbers)
{
    // Zeroed first, so fields beyond the given numbers are 0. The longest list, for kind 9, has
    // ten numbers and ends at n[9], the last field Replay reads.
    SModelEntry e = {};
    e.kind = kind;
    int i = 0;
    for (float f : numbers)
        e.n[i++].f = f;
    return e;
}

void Add(int id, const SModelEntry& e)
{
    if (C3D_Model* model = GR_3DM_Get(id))
        model->AddEntry(e);
}

} // namespace

// True for the fields Replay reads as integers: colours, the closed flag and step counts. For kind
// 9, field 8 is the colour, while field 9 is the alpha and a float.
bool Model_IsIntField(int kind, int field)
{
    switch (kind) {
    case 3: return field == 3;
    case 5: return field == 5;
    case 7: return field == 6;
    case 9: return field == 8;
    case 11:
    case 12: return field == 8 || field == 9;
    case 13: return field == 8;
    default: return false;
    }
}

void C3D_Model::Clear()
{
    // The recordings must go with the entries, because a draw reuses a recording without comparing
    // it with the list. With the capacity back at 0, the next AddEntry starts a new array.
    KZ_FREE(m_pEntries);
    m_pEntries = nullptr;
    m_Count = m_Capacity = 0;
    m_Recorders.Clear();
}

bool C3D_Model::AddEntry(const SModelEntry& entry)
{
    if (m_Count >= m_Capacity) {
        // Growth from empty goes 32, 64, 128 and so on. A full array of 16,777,216 entries may
        // still double, to 1,476,395,008 bytes; the next doubling is refused.
        if (m_Count > (1 << 24))
            return false; // 44 bytes each: the doubled size must stay inside an int
        const int capacity = m_Count == 0 ? 32 : 2 * m_Count;
        auto* entries = (SModelEntry*)KZ_REALLOC(m_pEntries, sizeof(SModelEntry) * (size_t)capacity);
        // The member pointer is replaced only after success, so a failed growth keeps the existing
        // entries and count.
        if (!entries)
            return false;
        m_pEntries = entries;
        m_Capacity = capacity;
    }
    m_pEntries[m_Count++] = entry;
    return true;
}

GraphicsRecorder* C3D_Model::FindRecording(int32_t key)
{
    GraphicsRecorder* r = m_Recorders.m_pFirst;
    while (r && r->m_TextureKey != key)
        r = r->m_pNext;
    // Handle -1 means no texture, so its recording cannot go stale and is returned unchecked.
    if (!r || key == -1)
        return r;
    // Every other handle is looked up again: a texture id freed or refilled, or a page entry
    // released, makes the recording stale.
    if (r->m_pTexture && r->m_pTexture == TextureOf(key))
        return r;
    // Also reached when the recording holds no texture: a handle that resolved to nothing is
    // recorded afresh on every draw. The recording is unlinked before deletion because the list
    // links are inside it.
    m_Recorders.Remove(r);
    delete r;
    return nullptr;
}

GraphicsRecorder* C3D_Model::Record(int32_t key)
{
    // Bit 0 is cleared so that a real draw colour never equals the marker kNoDrawColour, which is
    // 1: 0xFFFFFF is recorded as 0xFFFFFE.
    auto* r = new GraphicsRecorder(Draw_Color & ~1u, key, TextureOf(key));
    m_Recorders.AddTail(r);
    bool drawColour = false;
    g_pRecorder = r;
    for (int i = 0; i < m_Count; ++i) {
        Replay(m_pEntries[i], key);
        drawColour = drawColour || TakesDrawColour(m_pEntries[i].kind);
    }
    // Reset once the replay ends, so that later drawing is not taken for part of this model.
    g_pRecorder = nullptr;
    // The marker stops later recolouring. Without it, a vertex with a fixed colour equal to the
    // recorded draw colour would change along with the draw colour.
    if (!drawColour)
        r->m_Colour = GraphicsRecorder::kNoDrawColour;
    return r;
}

void C3D_Model::Draw(float x, float y, float z, intptr_t texture)
{
    // A value beyond 32 bits names no texture: it shares the recording without one.
    const int32_t key = texture == (int32_t)texture ? (int32_t)texture : -1;
    GraphicsRecorder* r = FindRecording(key);
    if (r) {
        // Both sides have bit 0 cleared, so going from 0xFFFFFE to 0xFFFFFF changes nothing. Any
        // other change rewrites the matching vertices in place and saves a replay.
        if (r->m_Colour != GraphicsRecorder::kNoDrawColour && r->m_Colour != (Draw_Color & ~1u))
            r->ChangeColour(Draw_Color);
    } else {
        r = Record(key);
    }
    r->Draw(x, y, z);
}

C3D_Model* GR_3DM_Get(int id)
{
    // An id below g_ModelNumb can still give null, since destroyed models leave empty slots
    // behind.
    return id >= 0 && id < g_ModelNumb && id < g_TheModels.m_Capacity ? g_TheModels.m_ppSlots[id] : nullptr;
}

int GR_3DM_Create()
{
    // The lowest empty slot is taken first: with models in 0 and 2 only, the new id is 1. An id
    // kept after its model was destroyed can therefore come to name a newer model.
    int id = 0;
    while (id < g_ModelNumb && g_TheModels.m_ppSlots[id])
        ++id;
    if (id == g_ModelNumb) {
        if (g_ModelNumb >= g_TheModels.m_Capacity) {
            const int capacity = g_ModelNumb + 16;
            auto* slots = (C3D_Model**)KZ_REALLOC(g_TheModels.m_ppSlots, sizeof(C3D_Model*) * (size_t)capacity);
            // On failure the table is still as it was, and -1 is an id that GR_3DM_Get answers
            // with null.
            if (!slots)
                return -1;
            // Null marks a free slot, both for the search above and for GR_3DM_Get, so the added
            // slots must be cleared.
            for (int i = g_TheModels.m_Capacity; i < capacity; ++i)
                slots[i] = nullptr;
            g_TheModels.m_ppSlots = slots;
            g_TheModels.m_Capacity = capacity;
        }
        ++g_ModelNumb;
    }
    g_TheModels.m_ppSlots[id] = new C3D_Model();
    return id;
}

void GR_3DM_Destroy(int id)
{
    if (C3D_Model* model = GR_3DM_Get(id)) {
        delete model;
        // Empties the slot for reuse; g_ModelNumb does not shrink.
        g_TheModels.m_ppSlots[id] = nullptr;
    }
}

void GR_3DM_Clear(int id)
{
    if (C3D_Model* model = GR_3DM_Get(id))
        model->Clear();
}

bool GR_3DM_LoadFromFile(int id, const char* name)
{
    // An id without a model gives false before any loading starts; the other load and save
    // functions work the same way.
    C3D_Model* model = GR_3DM_Get(id);
    return model && model->LoadFromFile(name);
}

bool GR_3DM_LoadFromBuffer(int id, int buffer)
{
    C3D_Model* model = GR_3DM_Get(id);
    return model && model->LoadFromBuffer(buffer);
}

bool GR_3DM_SaveToFile(int id, const char* name)
{
    C3D_Model* model = GR_3DM_Get(id);
    return model && model->SaveToFile(name);
}

bool GR_3DM_SaveToBuffer(int id, int buffer)
{
    C3D_Model* model = GR_3DM_Get(id);
    return model && model->SaveToBuffer(buffer);
}

void GR_3DM_Draw(int id, float x, float y, float z, intptr_t texture)
{
    if (C3D_Model* model = GR_3DM_Get(id))
        model->Draw(x, y, z, texture);
}

void GR_3DM_Primitive_Begin(int id, int kind) { Add(id, Entry(0, {(float)kind})); }

void GR_3DM_Primitive_End(int id) { Add(id, Entry(1, {})); }

void GR_3DM_Vertex(int id, float x, float y, float z) { Add(id, Entry(2, {x, y, z})); }

void GR_3DM_Vertex_Color(int id, float x, float y, float z, int colour, float alpha)
{
    // The 0 only holds the colour's place. The colour is then stored as an integer, because as a
    // float 255 would be read back by Replay as the bits 0x437F0000.
    SModelEntry e = Entry(3, {x, y, z, 0, alpha});
    e.n[3].i = colour;
    Add(id, e);
}

void GR_3DM_Vertex_Texture(int id, float x, float y, float z, float u, float v) { Add(id, Entry(4, {x, y, z, u, v})); }

void GR_3DM_Vertex_Texture_Color(int id, float x, float y, float z, float u, float v, int colour, float alpha)
{
    SModelEntry e = Entry(5, {x, y, z, u, v, 0, alpha});
    e.n[5].i = colour;
    Add(id, e);
}

void GR_3DM_Vertex_N(int id, float x, float y, float z, float nx, float ny, float nz)
{
    Add(id, Entry(6, {x, y, z, nx, ny, nz}));
}

void GR_3DM_Vertex_N_Color(int id, float x, float y, float z, float nx, float ny, float nz, int colour, float alpha)
{
    // The normal comes before the colour here, which moves the colour to field 6 and the alpha to
    // field 7.
    SModelEntry e = Entry(7, {x, y, z, nx, ny, nz, 0, alpha});
    e.n[6].i = colour;
    Add(id, e);
}

void GR_3DM_Vertex_N_Texture(int id, float x, float y, float z, float nx, float ny, float nz, float u, float v)
{
    Add(id, Entry(8, {x, y, z, nx, ny, nz, u, v}));
}

void GR_3DM_Vertex_N_Texture_Color(int id, float x, float y, float z, float nx, float ny, float nz, float u, float v,
                                   int colour, float alpha)
{
    SModelEntry e = Entry(9, {x, y, z, nx, ny, nz, u, v, 0, alpha});
    e.n[8].i = colour;
    Add(id, e);
}

void GR_3DM_Block(int id, float x1, float y1, float z1, float x2, float y2, float z2, float hrepeat, float vrepeat)
{
    // No texture is stored: Replay inserts the one given at the draw, so one model can be drawn
    // with several textures.
    Add(id, Entry(10, {x1, y1, z1, x2, y2, z2, hrepeat, vrepeat}));
}

namespace {

void AddRound(int id, int kind, float x1, float y1, float z1, float x2, float y2, float z2, float hrepeat,
              float vrepeat, int closed, int steps)
{
    SModelEntry e = Entry(kind, {x1, y1, z1, x2, y2, z2, hrepeat, vrepeat});
    // An ellipsoid has no closed flag, so its step count takes field 8; cylinders and cones keep
    // the flag there and the steps in field 9.
    if (kind == 13) {
        e.n[8].i = steps;
    } else {
        e.n[8].i = closed;
        e.n[9].i = steps;
    }
    Add(id, e);
}

} // namespace

void GR_3DM_Cylinder(int id, float x1, float y1, float z1, float x2, float y2, float z2, float hrepeat, float vrepeat,
                     bool closed, int steps)
{
    AddRound(id, 11, x1, y1, z1, x2, y2, z2, hrepeat, vrepeat, closed ? 1 : 0, steps);
}

void GR_3DM_Cone(int id, float x1, float y1, float z1, float x2, float y2, float z2, float hrepeat, float vrepeat,
                 bool closed, int steps)
{
    AddRound(id, 12, x1, y1, z1, x2, y2, z2, hrepeat, vrepeat, closed ? 1 : 0, steps);
}

void GR_3DM_Ellipsoid(int id, float x1, float y1, float z1, float x2, float y2, float z2, float hrepeat, float vrepeat,
                      int steps)
{
    // The 0 for closed is never stored for kind 13.
    AddRound(id, 13, x1, y1, z1, x2, y2, z2, hrepeat, vrepeat, 0, steps);
}

void GR_3DM_Wall(int id, float x1, float y1, float z1, float x2, float y2, float z2, float hrepeat, float vrepeat)
{
    Add(id, Entry(14, {x1, y1, z1, x2, y2, z2, hrepeat, vrepeat}));
}

void GR_3DM_Floor(int id, float x1, float y1, float z1, float x2, float y2, float z2, float hrepeat, float vrepeat)
{
    // Same eight floats as a wall; only the kind tells Replay which shape to build.
    Add(id, Entry(15, {x1, y1, z1, x2, y2, z2, hrepeat, vrepeat}));
}
