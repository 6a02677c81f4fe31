// Virtual keys. Every step, after the view's input was copied, each live pointer record is
// turned into GUI coordinates and tested against the keys in use; a key is pressed in the
// first step it is hit, held from the next, and released in the step after it is let go, its
// flags OR-ed into the keyboard or mouse arrays. The table and its saved-game block live here.

#include "platform/VirtualKeys.h"

#include "containers/Buffer.h"
#include "core/Constants.h"
#include "core/MemoryManager.h"
#include "platform/IO.h"
#include "platform/IniFile.h"
#include "render/Graphics.h"
#include "render/GraphicsInfo.h"
#include "render/VertexBatcher.h"
#include "render/ViewState.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <utility>

SVirtualKeyDef* g_pVirtualKeys = nullptr;
int32_t g_NumSoftwareKeys = 0;
uint32_t g_LastVirtualKeys = 0;
char* g_VirtualKeyTexture = nullptr;

namespace {

constexpr int32_t BLOCK_VERSION = 851;
// Bytes of one record in the saved block.
constexpr int32_t RECORD_SIZE = 44;
// Keys with a bit in the 32-bit hit mask; the others never register a hit.
constexpr int HIT_MASK_KEYS = 32;
constexpr uint32_t POINTER_LIVE = 0x80000000u;

// Records the table holds (g_NumSoftwareKeys never exceeds it).
int32_t s_capacity = 0;

void Put(IBuffer* b, eBuffer_Type type, double d)
{
    RValue v;
    RV_SetReal(&v, d);
    b->Write(type, &v);
}

bool Get(IBuffer* b, eBuffer_Type type, int32_t* out)
{
    RValue v;
    RV_Clear(&v);
    const bool ok = b->Read(type, &v) == 0;
    *out = ok ? KZDoubleToInt32(REAL_RValue(&v)) : 0;
    return ok;
}

// The point's GUI coordinate from a sum of floats; false when it is no int.
bool ToGui(float v, int32_t* out)
{
    if (!(v > -2147483648.0f && v < 2147483648.0f))
        return false;
    *out = (int32_t)v;
    return true;
}

// The low byte of the number of a built-in constant named text (ignoring case); 0 for none.
int ConstantLowByte(const char* text)
{
    RValue* value = Code_Constant_Find_IgnoreCase(text);
    return value ? KZDoubleToInt32(REAL_RValue(value)) & 0xFF : 0;
}

bool BeginsWith(const char* text, const char* prefix) { return strncmp(text, prefix, strlen(prefix)) == 0; }

} // namespace

void VirtualKeys_Create(int count)
{
    VirtualKeys_Free();
    if (count <= 0)
        return;
    g_pVirtualKeys =
        (SVirtualKeyDef*)MemoryManager::Alloc(sizeof(SVirtualKeyDef) * (size_t)count, __FILE__, __LINE__, true);
    for (int i = 0; i < count; ++i)
        g_pVirtualKeys[i].index = (int16_t)i;
    s_capacity = g_NumSoftwareKeys = count;
}

void VirtualKeys_Free()
{
    MemoryManager::Free(g_pVirtualKeys);
    g_pVirtualKeys = nullptr;
    s_capacity = g_NumSoftwareKeys = 0;
    g_LastVirtualKeys = 0;
}

int ValueToKey(const char* text)
{
    if (!text || BeginsWith(text, "MB_"))
        return 0;
    if (BeginsWith(text, "VK_"))
        return ConstantLowByte(text);
    if (isspace((unsigned char)text[0]))
        return 0;
    return (unsigned char)text[0];
}

int ValueToButton(const char* text) { return text && BeginsWith(text, "MB_") ? ConstantLowByte(text) : 0; }

void IO_Setup(IniFile* ini)
{
    // The game loads before IO_Init runs: the table is made here for the ini's keys.
    if (!g_pVirtualKeys)
        VirtualKeys_Create(VIRTUAL_KEY_MAX);
    const int count = ini->ReadInt("IO_VIRTUAL_BUTTONS", "NUM_BUTTONS", 0);
    MemoryManager::Free(g_VirtualKeyTexture);
    const char* texture = ini->ReadString("IO_VIRTUAL_BUTTONS", "TEXTURE", nullptr);
    g_VirtualKeyTexture = texture ? KZStrDup(texture) : nullptr;
    for (int i = 0; i < count; ++i) {
        // More definitions than free records: the rest are skipped.
        SVirtualKeyDef* key = AllocateVirtualKey();
        if (!key)
            break;
        char section[32];
        snprintf(section, sizeof section, "IO_BUTTON_%d", i);
        key->x = ini->ReadInt(section, "X", 0);
        key->y = ini->ReadInt(section, "Y", 0);
        key->w = ini->ReadInt(section, "W", 0);
        key->h = ini->ReadInt(section, "H", 0);
        key->u = ini->ReadInt(section, "U", 0);
        key->v = ini->ReadInt(section, "V", 0);
        key->right = key->x + key->w;
        key->bottom = key->y + key->h;
        key->key = ValueToKey(ini->ReadString(section, "KEY", nullptr));
        key->button = ValueToButton(ini->ReadString(section, "BUTTON", nullptr));
        // Hidden until a script shows it.
        key->flags = VIRTUAL_KEY_IN_USE;
    }
    IO_SetupM(ini);
}

void ProcessVirtualKeys()
{
    if (!g_pVirtualKeys)
        return;
    const float* m = g_ScreenToGUITransform.m;
    const float a = m[0], b = m[1], c = m[4], d = m[5], e = m[12], f = m[13];
    const int keys = g_NumSoftwareKeys < HIT_MASK_KEYS ? g_NumSoftwareKeys : HIT_MASK_KEYS;
    uint32_t mask = 0;
    for (SInputEvent& pointer : g_InputEvents) {
        if (!(pointer.kind & POINTER_LIVE))
            continue;
        const float x = (float)pointer.x, y = (float)pointer.y;
        for (int j = 0; j < keys; ++j) {
            const SVirtualKeyDef& k = g_pVirtualKeys[j];
            int32_t gx, gy;
            if ((k.flags & VIRTUAL_KEY_IN_USE) && ToGui(a * x + c * y + e, &gx) && k.x <= gx && gx < k.right &&
                ToGui(b * x + d * y + f, &gy) && k.y <= gy && gy < k.bottom)
                mask |= 1u << j;
        }
        // The record is consumed.
        pointer.kind = 0;
    }
    for (int j = 0; j < keys; ++j) {
        const SVirtualKeyDef& k = g_pVirtualKeys[j];
        if (!(k.flags & VIRTUAL_KEY_IN_USE))
            continue;
        const bool now = (mask >> j) & 1, changed = ((mask ^ g_LastVirtualKeys) >> j) & 1;
        const uint8_t pressed = now && changed, held = now && !changed, released = !now && changed;
        if (k.key != 0) {
            if (k.key > 0 && k.key < 256) {
                _IO_KeyPressed[k.key] |= pressed;
                _IO_KeyDown[k.key] |= held;
                _IO_KeyReleased[k.key] |= released;
            }
        } else if (k.button >= 1 && k.button <= IO_MAX_BUTTONS) {
            const int at = k.button - 1;
            _IO_ButtonPressed[at] |= pressed;
            _IO_ButtonDown[at] |= held;
            _IO_ButtonReleased[at] |= released;
        }
    }
    g_LastVirtualKeys = mask;
}

SVirtualKeyDef* AllocateVirtualKey()
{
    for (int i = 0; i < g_NumSoftwareKeys; ++i)
        if (g_pVirtualKeys[i].flags == 0)
            return &g_pVirtualKeys[i];
    return nullptr;
}

void FreeVirtualKey(SVirtualKeyDef* key)
{
    if (key)
        key->flags = 0;
}

void FreeVirtualKey(int index)
{
    if (index >= 0 && index < g_NumSoftwareKeys)
        g_pVirtualKeys[index].flags = 0;
}

void DeleteAllVirtualKeys()
{
    for (int i = 0; i < g_NumSoftwareKeys; ++i)
        g_pVirtualKeys[i].flags = 0;
}

void VirtualKeys_Serialise(IBuffer* b)
{
    Put(b, eBuffer_S32, BLOCK_VERSION);
    Put(b, eBuffer_S32, g_NumSoftwareKeys);
    for (int32_t i = 0; i < g_NumSoftwareKeys; ++i) {
        const SVirtualKeyDef& k = g_pVirtualKeys[i];
        Put(b, eBuffer_S16, k.flags);
        Put(b, eBuffer_S16, k.index);
        for (int32_t f : {k.x, k.y, k.right, k.bottom, k.w, k.h, k.u, k.v, k.key, k.button})
            Put(b, eBuffer_S32, f);
    }
}

bool VirtualKeys_DeSerialise(IBuffer* b)
{
    int32_t version, count;
    if (!Get(b, eBuffer_S32, &version) || version != BLOCK_VERSION || !Get(b, eBuffer_S32, &count))
        return false;
    if (count <= 0) {
        g_NumSoftwareKeys = 0;
        return true;
    }
    // NOTE: the whole block is checked before the table changes.
    if (count > b->Remaining() / RECORD_SIZE)
        return false;
    for (int32_t i = 0; i < count; ++i) {
        SVirtualKeyDef k;
        int32_t flags, index;
        bool ok = Get(b, eBuffer_S16, &flags) && Get(b, eBuffer_S16, &index);
        for (int32_t* f : {&k.x, &k.y, &k.right, &k.bottom, &k.w, &k.h, &k.u, &k.v, &k.key, &k.button})
            ok = ok && Get(b, eBuffer_S32, f);
        if (!ok)
            return false;
        k.flags = (int16_t)flags;
        k.index = (int16_t)index;
        // Records past the table are read to stay in step with the block and dropped.
        if (i < s_capacity)
            g_pVirtualKeys[i] = k;
    }
    g_NumSoftwareKeys = count < s_capacity ? count : s_capacity;
    return true;
}

int VirtualKeys_VisibleCount()
{
    int visible = 0;
    for (int i = 0; i < g_NumSoftwareKeys; ++i)
        visible += (g_pVirtualKeys[i].flags & VIRTUAL_KEY_VISIBLE) != 0;
    return visible;
}

int VirtualKeys_Vertices(SVirtualKeyVertex* out, int maxVertices)
{
    int ox, oy, x1, y1;
    g_ViewHooks.fullScreenOffset(ox, oy, x1, y1);
    const float gw = (float)(g_GUI_Width == -1 ? g_DeviceWidth : g_GUI_Width);
    const float gh = (float)(g_GUI_Height == -1 ? g_DeviceHeight : g_GUI_Height);
    // No GUI size (no window yet): nothing to place.
    if (gw <= 0 || gh <= 0)
        return 0;
    // GUI coordinates to window pixels, inside the picture's offsets.
    auto wx = [&](int x) { return (float)x * (float)(g_DeviceWidth - 2 * ox) / gw + (float)ox; };
    auto wy = [&](int y) { return (float)y * (float)(g_DeviceHeight - 2 * oy) / gh + (float)oy; };
    int n = 0;
    for (int i = 0; i < g_NumSoftwareKeys && n + 6 <= maxVertices; ++i) {
        const SVirtualKeyDef& k = g_pVirtualKeys[i];
        if (!(k.flags & VIRTUAL_KEY_VISIBLE))
            continue;
        const float l = wx(k.x), t = wy(k.y), r = wx(k.right), b = wy(k.bottom);
        for (auto [x, y] : {std::pair{l, t}, {r, t}, {r, b}, {r, b}, {l, b}, {l, t}})
            out[n++] = {x, y, 0.5f, 0xFFFFFFFFu, 0.0f, 0.0f};
    }
    return n;
}

void IO_Render()
{
    const int visible = VirtualKeys_VisibleCount();
    if (visible == 0)
        return;
    GraphicsPerf::BeginDebugDraw();
    const int corners = visible * 6;
    if (void* vertices = Graphics::AllocVerts(ePrim_TriangleList, nullptr, (int)sizeof(SVirtualKeyVertex), corners))
        VirtualKeys_Vertices((SVirtualKeyVertex*)vertices, corners);
    GraphicsPerf::EndDebugDraw();
}
