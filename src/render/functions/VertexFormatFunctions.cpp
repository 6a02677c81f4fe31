// The vertex_format_* script functions: a script opens a format, appends elements one by one
// (each gets the next element bit) and closes it, which registers it under a new id that
// vertex buffers name. Misuse is reported as a non-fatal error and changes nothing.
#include "containers/functions/FunctionFamily.h"
#include "core/ArgReaders.h"
#include "core/Errors.h"
#include "render/VertexBatcher.h"
#include "render/VertexFormat.h"

#include <cstdio>

namespace {

// The highest usage code a custom element may have.
constexpr int kMaxUsage = 14;

// Adds an element to the format under construction, with the next element bit; the report
// names the function when no format is open or 32 elements are already there.
void AddFixed(const char* function, int type, int usage)
{
    char text[128];
    if (!g_NewFormat) {
        snprintf(text, sizeof text, "%s(): haven't started a new format.", function);
        Error_Show_Action(text, false);
        return;
    }
    if (g_FormatBit == 0) {
        snprintf(text, sizeof text, "%s(): Too many elements", function);
        Error_Show_Action(text, false);
        return;
    }
    g_NewFormat->Add(type, usage, g_FormatBit);
    g_FormatBit <<= 1;
}

void F_VertexFormatBegin(RValue& result, CInstance*, CInstance*, int argc, RValue*)
{
    Result_SetReal(result, -1.0);
    if (argc != 0) {
        Error_Show_Action("vertex_format_begin(): Illegal argument count", false);
        return;
    }
    if (g_NewFormat) {
        Error_Show_Action("vertex_format_begin(): Can't start a new format, still creating another one.", false);
        return;
    }
    g_NewFormat = new VertexFormat;
    g_FormatBit = 1;
}

void F_VertexFormatAddPosition(RValue&, CInstance*, CInstance*, int, RValue*)
{
    AddFixed("vertex_format_add_position", kzVertexType_Float2, kzVertexUsage_Position);
}

void F_VertexFormatAddPosition3D(RValue&, CInstance*, CInstance*, int, RValue*)
{
    AddFixed("vertex_format_add_position_3d", kzVertexType_Float3, kzVertexUsage_Position);
}

void F_VertexFormatAddColour(RValue&, CInstance*, CInstance*, int, RValue*)
{
    AddFixed("vertex_format_add_colour", kzVertexType_Colour, kzVertexUsage_Colour);
}

void F_VertexFormatAddNormal(RValue&, CInstance*, CInstance*, int, RValue*)
{
    AddFixed("vertex_format_add_normal", kzVertexType_Float3, kzVertexUsage_Normal);
}

void F_VertexFormatAddTexCoord(RValue&, CInstance*, CInstance*, int, RValue*)
{
    AddFixed("vertex_format_add_textcoord", kzVertexType_Float2, kzVertexUsage_TextureCoord);
}

// Past the 32nd element a custom element is still added, with element bit 0.
void F_VertexFormatAddCustom(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    const int type = KZGetInt32(args, 0);
    if (type < kzVertexType_Float1 || type > kzVertexType_UByte4) {
        Error_Show_Action("vertex_format_add_custom(): illegal types", false);
        return;
    }
    const int usage = KZGetInt32(args, 1);
    if (usage < kzVertexUsage_Position || usage > kMaxUsage) {
        Error_Show_Action("vertex_format_add_custom(): illegal usage", false);
        return;
    }
    if (!g_NewFormat) {
        Error_Show_Action("vertex_format_add_custom(): haven't started a new format.", false);
        return;
    }
    g_NewFormat->Add(type, usage, g_FormatBit);
    g_FormatBit <<= 1;
}

void F_VertexFormatEnd(RValue& result, CInstance*, CInstance*, int, RValue*)
{
    if (!g_NewFormat) {
        Error_Show_Action("vertex_format_end(): Can't end format, you haven't started one yet.", false);
        return;
    }
    VertexFormat* format = AddVertexFormat(g_NewFormat);
    CreateNativeVertexFormat(format);
    Result_SetReal(result, format->m_ID);
    g_NewFormat = nullptr;
    g_FormatBit = 0;
}

// Vertices still in the batch may use the format: they are drawn first.
void F_VertexFormatDelete(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    const int id = (int)KZGetUint32(args, 0);
    Graphics::Flush();
    DeleteVertexFormat(GetVertexFormat(id));
}

const SFunctionEntry s_functions[] = {
    {"vertex_format_begin", F_VertexFormatBegin, 0, true},
    {"vertex_format_add_position", F_VertexFormatAddPosition, 0, true},
    {"vertex_format_add_position_3d", F_VertexFormatAddPosition3D, 0, true},
    {"vertex_format_add_colour", F_VertexFormatAddColour, 0, true},
    {"vertex_format_add_color", F_VertexFormatAddColour, 0, true},
    {"vertex_format_add_normal", F_VertexFormatAddNormal, 0, true},
    {"vertex_format_add_textcoord", F_VertexFormatAddTexCoord, 0, true},
    {"vertex_format_add_texcoord", F_VertexFormatAddTexCoord, 0, true},
    {"vertex_format_add_custom", F_VertexFormatAddCustom, 2, true},
    {"vertex_format_end", F_VertexFormatEnd, 0, true},
    {"vertex_format_delete", F_VertexFormatDelete, 1, true},
};

} // namespace

void InitVertexFormats() { Family_Register(s_functions, sizeof s_functions / sizeof s_functions[0]); }
