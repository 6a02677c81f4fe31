// Shared helpers of the resource function families: optional arguments, string results and the
// clipped rectangle reads of the screen and of surfaces.

#include "drawing/functions/ResourceSupport.h"

#include "render/Bitmap.h"
#include "containers/functions/FunctionFamily.h"
#include "core/ArgReaders.h"
#include "core/Console.h"
#include "render/ImageCodec.h"
#include "render/Display.h"
#include "render/Surface.h"

#include <algorithm>

int32_t Arg_IntIfPassed(int argc, RValue* args, int i) { return i < argc ? KZGetInt32(args, i) : 0; }

// Zero and negative values are off, so -1 gives false; an argument not passed arrives as 0 and is
// off too.
bool Arg_FlagIfPassed(int argc, RValue* args, int i) { return Arg_IntIfPassed(argc, args, i) > 0; }

bool Arg_BoolIfPassed(int argc, RValue* args, int i, bool fallback)
{
    return i < argc ? KZGetBool(args, i) : fallback;
}

// Takes no argument count, so the caller must know that argument i was passed.
const char* Arg_TextIfString(const RValue* args, int i)
{
    const RValue& v = args[i];
    if ((v.kind & KIND_MASK) != KIND_STRING || !v.pRefString)
        return nullptr;
    // This points into the argument's own string and is not a copy, so it must not be kept beyond
    // the argument's life.
    return v.pRefString->m_thing;
}

void Result_SetString(RValue& result, const char* text)
{
    // The old reference is released before the new string is made, so text must not point into the
    // string result currently holds.
    if (RV_HoldsRef(&result))
        FREE_RValue__Pre(&result);
    KZCreateString(&result, text ? text : "");
}

void Result_Unsupported(RValue& result)
{
    dbg_csol->Output("unsupported function\n");
    Result_SetReal(result, -1.0);
}

void Resource_WritePNG(IBitmap* bitmap, const char* name, int width, int height)
{
    uint8_t* pixels = nullptr;
    int stride = 0;
    void* token = bitmap->LockBits(0, &pixels, &stride);
    // The pixels may be used only while the bitmap is locked, so the file is written before
    // UnlockBits.
    WritePNG32(name, pixels, width, height);
    bitmap->UnlockBits(token);
}

bool Resource_ClipRect(int& x, int& y, int& w, int& h, int64_t width, int64_t height)
{
    const int64_t left = std::max<int64_t>(x, 0), top = std::max<int64_t>(y, 0);
    // The sum is made in 64 bits, so a large x + w cannot overflow. With x = -10, w = 50 and width
    // = 100, left is 0 and right is 40, giving x = 0 and w = 40.
    const int64_t right = std::min<int64_t>((int64_t)x + w, width);
    const int64_t bottom = std::min<int64_t>((int64_t)y + h, height);
    // A zero or negative w or h also ends here, with the caller's values unchanged.
    if (right <= left || bottom <= top)
        return false;
    x = (int)left;
    y = (int)top;
    w = (int)(right - left);
    h = (int)(bottom - top);
    return true;
}

IBitmap* Resource_ReadScreen(int x, int y, int w, int h)
{
    const int64_t width = (int64_t)g_roomExtents.right - g_roomExtents.left;
    const int64_t height = (int64_t)g_roomExtents.bottom - g_roomExtents.top;
    if (!Resource_ClipRect(x, y, w, h, width, height))
        return nullptr;
    return GR_D3D_Screenshot_Part(x, y, w, h);
}

IBitmap* Resource_ReadSurface(int surface, int x, int y, int w, int h)
{
    if (!GR_Surface_Exists(surface))
        return nullptr;
    if (!Resource_ClipRect(x, y, w, h, GR_Surface_Get_Width(surface), GR_Surface_Get_Height(surface)))
        return nullptr;
    return GR_Surface_Screenshot_Part(surface, x, y, w, h);
}
