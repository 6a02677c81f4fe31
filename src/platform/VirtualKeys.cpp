// Virtual keys: the table and its saved-game block.
// TODO: placeholder until input exists.

#include "platform/VirtualKeys.h"

#include "containers/Buffer.h"

#include <cstring>
#include <initializer_list>

SVirtualKey g_VirtualKeys[VIRTUAL_KEY_MAX];
int32_t g_NumSoftwareKeys = 0;

namespace {

constexpr int32_t BLOCK_VERSION = 851;
// Bytes of one record in the block.
constexpr int32_t RECORD_SIZE = 44;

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
    bool ok = b->Read(type, &v) == 0;
    *out = ok ? (int32_t)v.val : 0;
    return ok;
}

} // namespace

void VirtualKeys_Serialise(IBuffer* b)
{
    Put(b, eBuffer_S32, BLOCK_VERSION);
    const int32_t count = g_NumSoftwareKeys < 0 ? 0 : g_NumSoftwareKeys;
    Put(b, eBuffer_S32, count);
    for (int32_t i = 0; i < count && i < VIRTUAL_KEY_MAX; ++i) {
        const SVirtualKey& k = g_VirtualKeys[i];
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
    const int32_t left = b->Remaining();
    if (count > left / RECORD_SIZE)
        return false;
    g_NumSoftwareKeys = count < 0 ? 0 : (count < VIRTUAL_KEY_MAX ? count : VIRTUAL_KEY_MAX);
    for (int32_t i = 0; i < count; ++i) {
        SVirtualKey k;
        int32_t flags, index;
        bool ok = Get(b, eBuffer_S16, &flags) && Get(b, eBuffer_S16, &index);
        for (int32_t* f : {&k.x, &k.y, &k.right, &k.bottom, &k.w, &k.h, &k.u, &k.v, &k.key, &k.button})
            ok = ok && Get(b, eBuffer_S32, f);
        if (!ok)
            return false;
        k.flags = (int16_t)flags;
        k.index = (int16_t)index;
        // NOTE: records past the table are read to stay in step and dropped.
        if (i < VIRTUAL_KEY_MAX)
            g_VirtualKeys[i] = k;
    }
    return true;
}

void DeleteAllVirtualKeys()
{
    memset(g_VirtualKeys, 0, sizeof g_VirtualKeys);
    g_NumSoftwareKeys = 0;
}
