/*
 * Checks the shader manager at two levels. The Programs tests compile and link real programs
 * through GLTest and look at the records kept for them, while the ShaderChoice tests run on a fake
 * GL whose recorded calls show which program was picked and in what order uniforms and draws were
 * sent. Both work on global state, such as the program in use, its dirty flag and the light
 * variables, so tests that write the light globals by hand clear them again at their end.
 */
#include "render/BuiltinShaders.h"
#include "render/ShaderManager.h"

#include "core/MemoryManager.h"
#include "render/Draw3D.h"
#include "render/RenderStateApi.h"
#include "render/RenderStateManager.h"
#include "render/VertexBatcher.h"
#include "render/VertexFormat.h"

#include "render/FakeGLTest.h"
#include "support/GLTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Every attribute and uniform here feeds an output, because GLSL may drop unused ones and report
// location -1 for them. Reading u_weights[3], the last element, also keeps the reported array
// length at 4.
const char* const kVertex = R"(#version 120
attribute vec3 in_Position;
attribute vec2 in_TextureCoord;
attribute vec4 in_Colour;
attribute vec4 in_Colour1;
attribute vec4 myAttrib;
varying vec4 v_colour;
varying vec2 v_uv;
uniform mat3 u_rotation;
uniform float u_weights[4];
void main()
{
    v_colour = in_Colour + in_Colour1 + myAttrib * u_weights[3];
    v_uv = in_TextureCoord;
    gl_Position = vec4(u_rotation * in_Position, 1.0);
}
)";

// wz_BaseTexture stands between the other two samplers, so stage 0 for it cannot come merely from
// being declared first or last.
const char* const kFragmentThreeSamplers = R"(#version 120
uniform sampler2D u_first;
uniform sampler2D wz_BaseTexture;
uniform sampler2D u_second;
varying vec4 v_colour;
varying vec2 v_uv;
void main()
{
    gl_FragColor = v_colour * texture2D(u_first, v_uv) * texture2D(wz_BaseTexture, v_uv) * texture2D(u_second, v_uv);
}
)";

// Without wz_BaseTexture, stage 0 is free for an ordinary sampler.
const char* const kFragmentTwoSamplers = R"(#version 120
uniform sampler2D u_first;
uniform sampler2D u_second;
varying vec4 v_colour;
varying vec2 v_uv;
void main()
{
    gl_FragColor = v_colour * texture2D(u_first, v_uv) * texture2D(u_second, v_uv);
}
)";

// The order counts: the expected kinds, indices and locations in the tests are listed by position
// here, with myAttrib as entry 4.
const char* const kDeclared[] = {"in_Position", "in_TextureCoord", "in_Colour", "in_Colour1", "myAttrib"};

// Three sets of 4 and one lit set of 16 give the 28 ids: 3 * 4 + 16.
std::vector<int> AllBuiltinPrograms()
{
    std::vector<int> ids;
    for (const int* set : {SV_Shader, SVN_Shader, SVS_Shader})
        for (int k = 0; k < 4; ++k)
            ids.push_back(set[k]);
    for (int k = 0; k < 16; ++k)
        ids.push_back(SVN_Lit_Shader[k]);
    return ids;
}

// The name must match exactly. A sampler that is missing gives -1, which no expected stage equals,
// so the comparison in the test fails.
int StageOf(const GLSLShader* s, const char* name)
{
    for (int i = 0; i < s->m_NumSamplers; ++i)
        if (std::string(s->m_pSamplers[i].m_pName) == name)
            return s->m_pSamplers[i].m_Stage;
    return -1;
}

// Matches by prefix, since GL may report an array under the name of its first element, as
// "u_weights[0]". A longer name with the same start would match too, and the first hit wins. The
// pointer returned points into the shader's own uniform table.
const GLSLUniform* UniformOf(const GLSLShader* s, const char* name)
{
    for (int i = 0; i < s->m_NumUniforms; ++i)
        if (std::string(s->m_pUniforms[i].m_pName).rfind(name, 0) == 0)
            return &s->m_pUniforms[i];
    return nullptr;
}

} // namespace

using Programs = GLTest;

TEST_F(Programs, AllTwentyEightBuiltinVariantsLink)
{
    const std::vector<int> ids = AllBuiltinPrograms();
    ASSERT_EQ(ids.size(), 28u);
    for (size_t i = 0; i < ids.size(); ++i) {
        const GLSLShader* s = Shader_Get(ids[i]);
        ASSERT_NE(s, nullptr) << "variant " << i;
        EXPECT_GT(s->m_Program, 0) << "variant " << i;
        // GL answers -1 for a uniform that is not active, so this also proves that the matrices
        // are really used in the variant.
        EXPECT_NE(s->m_UniformLocations[eUniform_Matrices], -1) << "variant " << i;
    }
    // The lit set holds 1, 2, 4 and 8 lights.
    EXPECT_NE(Shader_Get(SVN_Lit_Shader[12])->m_UniformLocations[eUniform_DirLightsDir], -1);
    // The groups are four entries each, so entry 12 above is the first with 8 lights and entry 0
    // the first with 1 light. Normals are needed even there.
    EXPECT_NE(Shader_Get(SVN_Lit_Shader[0])->m_AttribLocations[eAttrib_Normal], -1);
}

TEST_F(Programs, SamplersGetStagesAndDeclaredAttributesGetUsages)
{
    const int program = Shader_Add(kVertex, kFragmentThreeSamplers, nullptr, nullptr, 5, kDeclared);
    const GLSLShader* s = Shader_Get(program);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(StageOf(s, "wz_BaseTexture"), 0);
    // GL does not promise an order for active uniforms, so the two ordinary samplers may take
    // stages 1 and 2 either way round.
    const int first = StageOf(s, "u_first"), second = StageOf(s, "u_second");
    EXPECT_TRUE((first == 1 && second == 2) || (first == 2 && second == 1)) << first << " " << second;

    ASSERT_EQ(s->m_NumDeclared, 5);
    // in_Colour and in_Colour1 share kind 2 with indices 0 and 1. The unknown name myAttrib gets
    // kind 4 like in_TextureCoord, and since that one holds index 0 it gets index 1.
    EXPECT_EQ(std::vector<int>(s->m_pUsageKinds, s->m_pUsageKinds + 5), (std::vector<int>{1, 4, 2, 2, 4}));
    EXPECT_EQ(std::vector<int>(s->m_pUsageIndices, s->m_pUsageIndices + 5), (std::vector<int>{0, 0, 0, 1, 1}));
    for (int i = 0; i < 5; ++i)
        EXPECT_NE(s->m_pDeclaredLocations[i], -1) << kDeclared[i];

    const GLSLUniform* rotation = UniformOf(s, "u_rotation");
    ASSERT_NE(rotation, nullptr);
    EXPECT_EQ(rotation->m_Columns, 3);
    EXPECT_EQ(rotation->m_Rows, 3);
    // The size counts the floats of one element: 3 columns * 3 rows = 9. The length of an array is
    // kept apart, in m_Count.
    EXPECT_EQ(rotation->m_Size, 9);
    const GLSLUniform* weights = UniformOf(s, "u_weights");
    ASSERT_NE(weights, nullptr);
    EXPECT_EQ(weights->m_Columns, 1);
    EXPECT_EQ(weights->m_Rows, 1);
    EXPECT_EQ(weights->m_Count, 4);

    const GLSLShader* plain = Shader_Get(Shader_Add(kVertex, kFragmentTwoSamplers, nullptr, nullptr, 0, nullptr));
    ASSERT_NE(plain, nullptr);
    const int a = StageOf(plain, "u_first"), b = StageOf(plain, "u_second");
    EXPECT_TRUE((a == 0 && b == 1) || (a == 1 && b == 0)) << a << " " << b;
}

TEST_F(Programs, ACompileErrorIsReportedAndAddsNothing)
{
    const int before = g_Shaders.m_count;
    struct Case {
        const char* vertex;
        const char* fragment;
        bool fragmentFailed;
    } cases[] = {
        {"#version 120\nvoid main() { gl_Position = nonsense; }\n", kFragmentTwoSamplers, false},
        {kVertex, "#version 120\nvoid main() { gl_FragColor = nonsense; }\n", true},
    };
    for (const Case& c : cases) {
        char* error = nullptr;
        // Starts as the opposite of the expected value, so the check below passes only if
        // Shader_Add writes the flag.
        bool fragmentFailed = !c.fragmentFailed;
        testing::internal::CaptureStdout();
        EXPECT_EQ(Shader_Add(c.vertex, c.fragment, &error, &fragmentFailed, 0, nullptr), -1);
        const std::string log = testing::internal::GetCapturedStdout();
        EXPECT_EQ(fragmentFailed, c.fragmentFailed);
        // An assertion rather than an expectation, because building a std::string from a null
        // pointer below is undefined. The caller owns the text and gives it back with KZ_FREE.
        ASSERT_NE(error, nullptr);
        EXPECT_NE(std::string(error).find("nonsense"), std::string::npos) << error;
        EXPECT_EQ(log.rfind("Error compiling shader:\n", 0), 0u) << log;
        KZ_FREE(error);
    }
    EXPECT_EQ(g_Shaders.m_count, before);
}

TEST_F(Programs, ARebuildAfterAContextLossRestoresTheProgramInUse)
{
    const int program = Shader_Add(kVertex, kFragmentThreeSamplers, nullptr, nullptr, 5, kDeclared);
    // Shader_SetM records the request and the commit puts it into effect, so there is a program in
    // use for the rebuild to restore.
    Shader_SetM(program);
    Shader_Commit();
    FreeShaderManagerResources();
    // Freeing the resources keeps the table entry and marks its GL program as gone, which is why
    // the same id still works after the rebuild.
    EXPECT_EQ(Shader_Get(program)->m_Program, -1);
    InitShaderManagerResources();
    const GLSLShader* s = Shader_Get(program);
    EXPECT_GT(s->m_Program, 0);
    EXPECT_EQ(s->m_NumDeclared, 5) << "the declared attributes survive the rebuild";
    EXPECT_NE(s->m_pDeclaredLocations[4], -1);
    // Asks GL itself, as the manager's own variables could name the right program while another
    // one is bound.
    GLint inUse = 0;
    g_GL.GetIntegerv(GL_CURRENT_PROGRAM, &inUse);
    EXPECT_EQ(inUse, s->m_Program);
    EXPECT_EQ(g_ActiveUserShaderM, program);
    EXPECT_FALSE(g_ShaderDirtyM);
}

using ShaderChoice = FakeGLTest;

// Within a set of four, fog adds 1 and alpha test adds 2, so both give entry 3. For lit draws the
// light count is rounded up to 1, 2, 4 or 8, each step adding 4: 3 lights use the group for 4
// lights at offset 8, and 8 lights with alpha test give 12 + 2.
TEST_F(ShaderChoice, TheVariantFollowsFormatFogAlphaTestAndLights)
{
    struct Case {
        const char* name;
        int format;
        bool fog, alphaTest, lighting;
        int lights;
        int expected;
    } cases[] = {
        {"format 24 with fog", 24, true, false, false, 0, SV_Shader[1]},
        {"format 16 with fog and alpha test", 16, true, true, false, 0, SVS_Shader[3]},
        {"format 36 unlit", 36, false, false, false, 0, SVN_Shader[0]},
        {"format 36 lit, 3 lights", 36, false, false, true, 3, SVN_Lit_Shader[0 + 8]},
        {"format 36 lit, 8 lights, alpha test", 36, false, true, true, 8, SVN_Lit_Shader[2 + 12]},
    };
    for (const Case& c : cases) {
        GR_D3D_Set_Fog(c.fog, 0xFFFFFF, 0, 100);
        g_States.SetRenderState(eRS_AlphaTestEnable, c.alphaTest);
        GR_D3D_Set_Lighting(c.lighting);
        g_MaxUsedLights = c.lights;
        g_States.Flush();
        gl.Clear();
        EXPECT_EQ(StartShaderBlock(c.format), Shader_Get(c.expected)) << c.name;
        EndShaderBlock();
    }
    g_MaxUsedLights = 0;
}

TEST_F(ShaderChoice, ALitDrawSendsTheLightArraysOfItsVariant)
{
    GR_D3D_Set_Lighting(true);
    g_States.Flush();
    // The highest light is number 2, so three lights count as used although light 1 is off. That
    // selects the variant for 4 lights, hence the element count 4 in each upload below.
    g_LightFlags = 0b101; // light 0 directional, light 2 point
    g_LightTypes[2] = 1;
    g_MaxUsedLights = 3;
    gl.Clear();
    ASSERT_NE(StartShaderBlock(36), nullptr);
    EndShaderBlock();
    for (const char* name : {"u_LightEnv.m_dirLights_dir", "u_LightEnv.m_dirLights_diffusecol",
                             "u_LightEnv.m_pointLights_posrange", "u_LightEnv.m_pointLights_diffusecol"})
        EXPECT_EQ(gl.Count("Uniform4fv(" + std::to_string(gl.uniformLocations[name]) + ",4,"), 1) << name;
    g_LightFlags = 0;
    g_LightTypes[2] = 0;
    g_MaxUsedLights = 0;
}

TEST_F(ShaderChoice, UsagesWithoutABuiltinProgramDrawNothing)
{
    VertexFormat* format = new VertexFormat;
    format->Add(kzVertexType_Float2, kzVertexUsage_Position, 1);
    format->Add(kzVertexType_Float2, kzVertexUsage_TextureCoord, 2);
    AddVertexFormat(format);
    // The format is registered first so that it can be looked up by its id. Having no fitting
    // program is answered with null, not with some other program.
    EXPECT_EQ(StartShaderBlock(format->m_ID), nullptr);
    EXPECT_EQ(StartShaderBlock(20), nullptr);
    DeleteVertexFormat(format);
}

TEST_F(ShaderChoice, RequestingTheProgramInUseAgainSwitchesNothing)
{
    Shader_SetM(SV_Shader[0]);
    Graphics::Flush();
    ASSERT_EQ(g_ActiveUserShaderM, SV_Shader[0]);
    Shader_SetM(SV_Shader[1]);
    EXPECT_TRUE(g_ShaderDirtyM);
    // Asking for the program that is already active cancels the pending switch to SV_Shader[1], so
    // the flush has no UseProgram to send.
    Shader_SetM(SV_Shader[0]);
    EXPECT_FALSE(g_ShaderDirtyM);
    gl.Clear();
    Graphics::Flush();
    EXPECT_EQ(gl.Count("UseProgram"), 0);
    Shader_SetM(-1);
    Graphics::Flush();
    EXPECT_EQ(g_ActiveUserShaderM, -1);
}

TEST_F(ShaderChoice, UniformSettersDrawThePendingBatchFirst)
{
    // The three vertices stay in the batch, undrawn, until something flushes them. The first
    // uniform setter has to do that, or they would be drawn with values set after them.
    auto* v = (SVertex_NoTex*)Graphics::AllocVerts(ePrim_TriangleList, nullptr, 16, 3);
    ASSERT_NE(v, nullptr);
    const float values[6] = {1, 2, 3, 4, 5, 6};
    const int ints[2] = {7, 8};
    Shader_Set_Uniform_F(5, 3, 2, values);
    Shader_Set_Uniform_I(6, 1, 2, ints);
    Shader_Set_Uniform_Matrix(7, 3, 1, values);
    // This call and the next three must leave no trace in the recorded calls.
    Shader_Set_Uniform_F(-1, 3, 1, values); // no location
    Shader_Set_Uniform_F(5, 5, 1, values);  // no such size
    Shader_Set_Uniform_I(6, 1, 1, nullptr); // no values
    Shader_Set_Uniform_Matrix(7, 1, 1, values);
    std::vector<std::string> order;
    // Keeps draws and uniform uploads and drops the other calls, such as state changes, which do
    // not matter to the order tested.
    for (const std::string& call : gl.calls)
        if (call.rfind("DrawArrays", 0) == 0 || call.rfind("Uniform", 0) == 0)
            order.push_back(call);
    // The matrices go out as part of the draw, so they precede it. There is a single DrawArrays
    // because the later setters find the batch already empty.
    EXPECT_EQ(order, (std::vector<std::string>{
                         FakeGL::Text("UniformMatrix4fv", gl.uniformLocations["wz_Matrices"], 5, GL_FALSE, values),
                         FakeGL::Text("DrawArrays", GL_TRIANGLES, 0, 3),
                         FakeGL::Text("Uniform3fv", 5, 2, values),
                         FakeGL::Text("Uniform1iv", 6, 2, ints),
                         FakeGL::Text("UniformMatrix3fv", 7, 1, GL_FALSE, values),
                     }));
}
