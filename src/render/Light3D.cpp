// The light tables of the built-in lit shaders and their bookkeeping. The back end reads them
// when it starts a lit draw of the 36-byte format; the light script functions write them after
// their own copies for user shaders.
#include "render/Light3D.h"

#include "render/ShaderManager.h"

// Keeps eight light slots in global arrays indexed by light number, which the define calls fill
// and GR_3D_Light_Enable switches on or off. The counts are worked out only in GR_3D_Light_Enable,
// from the types stored at that moment, so a light has to be defined before it is enabled. Types,
// flags and counts change only while g_UsingGL2 is 1.
float g_LightAmbient[4] = {0.0f, 0.0f, 0.0f, 1.0f};
float g_LightColour[8][4] = {{1.0f, 0.0f, 0.0f, 0.0f}};
float g_LightPos[8][4] = {};
float g_LightRange[8] = {};
int g_LightTypes[8] = {};
uint32_t g_LightFlags = 0;
int g_HighestUsedLight = 0;
int g_NumUsedDirectionalLights = 0;
int g_NumUsedPointLights = 0;
int g_MaxUsedLights = 0;
float g_Light_Direction[8][4] = {};
float g_Light_Point[8][4] = {};
float g_Light_Colours[8][4] = {};
float g_Light_Enable[8] = {};
int g_Light_Type[8] = {};
uint32_t g_AmbientColour = 0xFFFFFFFF;
bool g_LightingEnabled = false;

namespace {

const float kByteToUnit = 0.003921569f;
const float kDirectionalRange = 1000000.0f;

// The lowest byte goes to the first component and the top byte is ignored: 0x0080FF gives about
// 1.0, 0.502 and 0.0, with the fourth fixed at 1.
void SetColour(float* out, uint32_t colour)
{
    out[0] = (float)(colour & 0xFF) * kByteToUnit;
    out[1] = (float)((colour >> 8) & 0xFF) * kByteToUnit;
    out[2] = (float)((colour >> 16) & 0xFF) * kByteToUnit;
    out[3] = 1.0f;
}

void SetVector(float* out, float x, float y, float z, float w)
{
    out[0] = x;
    out[1] = y;
    out[2] = z;
    out[3] = w;
}

} // namespace

void GR_3D_Set_Ambient(uint32_t colour) { SetColour(g_LightAmbient, colour); }

void GR_3D_Light_Define_Direction(int light, float x, float y, float z, uint32_t colour)
{
    // Wraps any number into the eight slots, so 9 writes slot 1 and the index stays inside the
    // arrays.
    light &= 7;
    SetColour(g_LightColour[light], colour);
    if (g_UsingGL2 != 1)
        return;
    SetVector(g_LightPos[light], x, y, z, 0.0f);
    g_LightRange[light] = kDirectionalRange;
    g_LightTypes[light] = 0;
}

void GR_3D_Light_Define_Point(int light, float x, float y, float z, float range, uint32_t colour)
{
    light &= 7;
    SetColour(g_LightColour[light], colour);
    SetVector(g_LightPos[light], x, y, z, 1.0f);
    // Zero, negative and NaN ranges all become 0.001, so the stored range stays above 0.
    g_LightRange[light] = range > 0.0f ? range : 0.001f;
    if (g_UsingGL2 == 1)
        g_LightTypes[light] = 1;
}

void GR_3D_Light_Enable(int light, bool on)
{
    if (g_UsingGL2 != 1)
        return;
    light &= 7;
    if (on)
        g_LightFlags |= 1u << light;
    else
        g_LightFlags &= ~(1u << light);
    // Everything is recounted from the flags. With light 0 directional and lights 2 and 3 point,
    // all on, the highest is 3, the counts are 1 and 2, and the maximum is 2. The highest is 0
    // both with no light on and with light 0 alone.
    g_HighestUsedLight = g_NumUsedDirectionalLights = g_NumUsedPointLights = 0;
    for (int i = 0; i < 8; ++i) {
        if (!(g_LightFlags & (1u << i)))
            continue;
        g_HighestUsedLight = i;
        if (g_LightTypes[i] == 0)
            ++g_NumUsedDirectionalLights;
        else if (g_LightTypes[i] == 1)
            ++g_NumUsedPointLights;
    }
    g_MaxUsedLights = g_NumUsedDirectionalLights > g_NumUsedPointLights ? g_NumUsedDirectionalLights
                                                                       : g_NumUsedPointLights;
}

void GR_3D_Light_Process() {}
