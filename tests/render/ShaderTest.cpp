// The project's shaders: the "SHDR" chunk written by the builder and read into the table
// (compiled on the headless context), its bad entries refused, and the shader script
// functions: selection, uniforms drawn into pixels, samplers, texture stages and texel sizes.
#include "render/Shader.h"

#include "core/GameFlags.h"
#include "core/ValueArray.h"
#include "render/Light3D.h"
#include "drawing/functions/ArrayResult.h"
#include "gameloop/QSLFunctions.h"
#include "gameloop/GameLoader.h"
#include "render/RenderCalls.h"
#include "render/TestShaders.h"
#include "render/TextureTable.h"
#include "support/ErrorLines.h"
#include "support/GLTest.h"

#include "platform/Platform.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

// The first row of a fresh array holding the values.
KZRValue Row(const std::vector<double>& values)
{
    KZRValue row;
    // The array starts without elements and grows as the values are written, so an empty list
    // gives an empty array, which the refusal tests rely on.
    CreateArray(row, 0);
    for (size_t i = 0; i < values.size(); ++i)
        RV_SetReal(ARRAY_LVAL_RValue(&row, (int32_t)i), values[i]);
    return row;
}

// Wraps the entries in the smallest project description these tests need. The caller joins them
// with commas, and a null among them stands for an empty slot.
std::string Description(const std::string& shaders)
{
    return R"({"header": {"projectName": "Shaders"}, "shaders": [)" + shaders + "]}";
}

// Fragment shaders of the uniform tests.
const char* const kPairFragment = "#version 120\nuniform vec2 u_pair;\nvoid main() { gl_FragColor = vec4(u_pair, 0.0, 1.0); }\n";
// Reads just the second row and the first column of the second matrix, so the pixel shows whether
// elements after the first arrived.
const char* const kArraysFragment = "#version 120\n"
                                    "uniform vec3 u_rows[2];\n"
                                    "uniform mat4 u_m[2];\n"
                                    "void main() { gl_FragColor = vec4(u_rows[1], 1.0) + u_m[1][0]; }\n";
// u_extra is declared first, yet the base texture must still end up on stage 0.
const char* const kSamplersFragment = "#version 120\n"
                                      "uniform sampler2D u_extra;\n"
                                      "uniform sampler2D wz_BaseTexture;\n"
                                      "varying vec4 v_colour;\n"
                                      "void main() { gl_FragColor = v_colour * texture2D(wz_BaseTexture, vec2(0.5))"
                                      " * texture2D(u_extra, vec2(0.5)); }\n";

// Every engine light uniform, each element in use so that none is dropped by the compiler.
const char* const kLightsFragment = "#version 120\n"
                                    "uniform vec4 wz_Lights_Direction[8];\n"
                                    "uniform vec4 wz_Lights_PosRange[8];\n"
                                    "uniform vec4 wz_Lights_Colour[8];\n"
                                    "uniform vec4 wz_AmbientColour;\n"
                                    "uniform bool wz_LightingEnabled;\n"
                                    "void main()\n"
                                    "{\n"
                                    "    vec4 sum = wz_AmbientColour;\n"
                                    "    for (int i = 0; i < 8; ++i)\n"
                                    "        sum += wz_Lights_Direction[i] + wz_Lights_PosRange[i] + wz_Lights_Colour[i];\n"
                                    "    gl_FragColor = wz_LightingEnabled ? sum : -sum;\n"
                                    "}\n";

// Both copies of the lights (the built-in shaders' and the scripts'), put back when it goes.
class LightsKept {
public:
    // Has to be constructed before a test touches the lights, since what it saves is the state at
    // that moment. The test body's end restores it, before the fixture's TearDown runs.
    LightsKept()
    {
        Keep(g_LightAmbient, g_LightColour, g_LightPos, g_LightRange, g_LightTypes, g_LightFlags, g_HighestUsedLight,
             g_NumUsedDirectionalLights, g_NumUsedPointLights, g_MaxUsedLights, g_Light_Direction, g_Light_Point,
             g_Light_Colours, g_Light_Enable, g_Light_Type, g_AmbientColour, g_LightingEnabled);
    }
    ~LightsKept()
    {
        // Copies raw bytes back to the addresses they came from, which fits these globals because
        // they outlive the object and are plain data.
        for (const auto& [at, bytes] : m_kept)
            memcpy(at, bytes.data(), bytes.size());
    }

private:
    // Taking the values by reference keeps array types whole, so sizeof covers the complete array
    // and not a pointer. The fold runs emplace_back once for each argument.
    template <class... T>
    void Keep(T&... values)
    {
        (m_kept.emplace_back(&values, std::vector<uint8_t>((const uint8_t*)&values, (const uint8_t*)&values + sizeof values)), ...);
    }
    std::vector<std::pair<void*, std::vector<uint8_t>>> m_kept;
};

// Reads a built shader chunk straight into the shader table, without loading a whole game, then
// calls the script functions by name and checks the results in pixels or in the table. Read must
// come first in a test, as it fills the table that the ids refer to.
class Shaders : public GLTest {
protected:
    // The base fixture goes first, as drawing and the compiling of shaders need its context.
    void SetUp() override
    {
        GLTest::SetUp();
        StartPixelDrawing();
        InitShaderFunctions();
    }
    // Shaders and textures are released while the GL context still exists, so the base TearDown
    // comes last. The file pointer is cleared as well, since m_image goes away with the fixture.
    void TearDown() override
    {
        Shader_Quit();
        WAD_SetFile(nullptr, 0);
        FINALIZE_Code_Function();
        FreeTextureResources();
        GLTest::TearDown();
    }
    // Builds the description and reads its shader chunk as the loader does; the reader's result.
    bool Read(const std::string& shaders)
    {
        SDataBuilderLayout layout;
        m_image = BuildGame(Description(shaders), &layout);
        const SDataBuilderChunk* chunk = DataBuilder_FindChunk(layout, "SHDR");
        if (!chunk) {
            // ASSERT macros return without a value and so do not compile in a function returning
            // bool. The failure is recorded by hand instead.
            ADD_FAILURE() << "no SHDR chunk";
            return false;
        }
        WAD_SetFile(m_image.data(), (int)m_image.size());
        // The reader gets the chunk's data, which starts 8 bytes after the chunk's offset, then
        // its size and the start of the file, against which the offsets in the entries are
        // resolved.
        return Shader_Load(m_image.data() + chunk->offset + 8, (int)chunk->size, m_image.data());
    }
    // A 32 x 32 quad at the top-left in opaque red, drawn and flushed.
    static void DrawQuad()
    {
        // The colour word holds alpha, blue, green and red from the top byte down, so 0xFF0000FF
        // is opaque red. Without the flush the quad could still be waiting in the batch when a
        // pixel is read.
        Graphics::DrawQuad(nullptr, 0, 0, 32, 32, 0, 0, 1, 1, 0xFF0000FF);
        Graphics::Flush();
    }

    // A member and not a local of Read, because the file pointer set there has to stay valid after
    // Read returns.
    std::vector<uint8_t> m_image;
    // The compile logs of failing shaders are expected.
    ErrorLines m_errors;
    ErrorLines m_debugLines{dbg_csol};
};

TEST_F(Shaders, EntriesTakeIdsInOrderAndFailedShadersStay)
{
    // Four entries, of which the second is empty and the third does not compile. The three real
    // ones get ids 0, 1 and 2, and the load as a whole still succeeds.
    ASSERT_TRUE(Read(ShaderEntry("sh_pair", kPairFragment) + ", null, " + ShaderEntry("sh_broken", kBrokenFragment) +
                     ", " + ShaderEntry("sh_samplers", kSamplersFragment)));
    ASSERT_EQ(g_ShaderTotal, 3);
    EXPECT_EQ(Shader_Find("sh_pair"), 0);
    EXPECT_EQ(Shader_Find("sh_broken"), 1) << "the empty slot takes no id";
    EXPECT_EQ(Shader_Find("sh_none"), -1);

    const Shader* broken = GetShader(1);
    EXPECT_FALSE(Call("shader_is_compiled", {Num(1)}).val);
    // A shader that fails keeps its id and its record, with the failing stage noted and no
    // program, so scripts can ask about it by the same id.
    EXPECT_TRUE(broken->m_FragmentFailed);
    EXPECT_EQ(broken->m_Program, -1);
    EXPECT_TRUE(g_ShaderVorP);
    EXPECT_STREQ(g_ShaderErrorName, "sh_broken");
    EXPECT_TRUE(Says(m_errors.Text(), "Error compiling shader"));

    const Shader* pair = GetShader(0);
    EXPECT_TRUE(Call("shader_is_compiled", {Num(0)}).val);
    // The pair shader uses the matrices but neither the base texture nor the ambient colour, so
    // those two handles stay at -1.
    EXPECT_GE(pair->m_MatricesHandle, 0);
    EXPECT_EQ(pair->m_BaseTextureStage, -1);
    EXPECT_EQ(pair->m_AmbientColourHandle, -1);
    EXPECT_EQ(Call("shader_get_sampler_index", {Num(2), Str("wz_BaseTexture")}).val, 0);
    EXPECT_EQ(Call("shader_get_sampler_index", {Num(2), Str("u_extra")}).val, 1);
    EXPECT_EQ(Call("shader_get_sampler_index", {Num(2), Str("u_missing")}).val, -1);
    EXPECT_EQ(GetShader(2)->m_BaseTextureStage, 0);
    // With three shaders, 3 is the first id past the table, and -1 lies before it. Both ends of
    // the range are refused.
    EXPECT_TRUE(Says(Refusal("shader_is_compiled", {Num(3)}), "Illegal shader handle"));
    EXPECT_TRUE(Says(Refusal("shader_get_uniform", {Num(-1), Str("u_pair")}), "Illegal shader handle"));
}

TEST_F(Shaders, AnEntryWithoutItsSourceIsAnInvalidShader)
{
    SDataBuilderLayout layout;
    m_image = BuildGame(Description(ShaderEntry("sh_half", kPairFragment)), &layout);
    // A zero offset means that the entry has no fragment source. It is patched into the built
    // image because the builder gets a complete entry.
    SetImageWord(m_image, FieldAt(layout, "SHDR[0].fragment"), 0);
    const SDataBuilderChunk* chunk = DataBuilder_FindChunk(layout, "SHDR");
    ASSERT_NE(chunk, nullptr);
    WAD_SetFile(m_image.data(), (int)m_image.size());
    // A missing source spoils one entry, not the load: the result is true and the shader still
    // counts. An offset outside the file, by contrast, stops the load.
    ASSERT_TRUE(Shader_Load(m_image.data() + chunk->offset + 8, (int)chunk->size, m_image.data()));
    ASSERT_EQ(g_ShaderTotal, 1);
    EXPECT_STREQ(GetShader(0)->m_pError, "Invalid shader");
    EXPECT_EQ(m_debugLines.Text(), "Invalid shader (is it marked as incompatible type for this target?) \"sh_half\":\n");
}

TEST_F(Shaders, SelectionTakesEffectAtOnceAndUniformsReachTheSelectedShader)
{
    ASSERT_TRUE(Read(ShaderEntry("sh_pair", kPairFragment) + ", " + ShaderEntry("sh_colour", kUniformColourFragment)));
    EXPECT_EQ(Call("shader_current", {}).val, -1);
    Call("shader_set", {Num(0)});
    // The selection is visible to scripts at once, without waiting for a draw to commit it.
    EXPECT_EQ(Call("shader_current", {}).val, 0) << "before anything is drawn";
    EXPECT_EQ(g_ActiveUserShader, GetShader(0));
    EXPECT_TRUE(Says(Refusal("shader_set", {Num(2)}), "Illegal shader handle"));
    EXPECT_TRUE(Says(Refusal("shader_reset", {Num(0)}), "shader_set: Illegal argument count"));
    EXPECT_EQ(Call("shader_current", {}).val, 0) << "refused calls change nothing";

    // Three values into a vec2: the first two are set.
    const double pair = Call("shader_get_uniform", {Num(0), Str("u_pair")}).val;
    EXPECT_GE(pair, 0);
    EXPECT_EQ(Call("shader_get_uniform", {Num(0), Str("u_missing")}).val, -1);
    Call("shader_set_uniform_f", {Num(pair), Num(0.2), Num(0.6), Num(1.0)});
    Call("shader_set_uniform_f", {Num(pair)}); // no value: nothing is set
    DrawQuad();
    // The values 0.2 and 0.6 become 0.2 * 255 = 51 and 0.6 * 255 = 153. The third value is
    // dropped, and blue stays at the shader's constant 0.
    EXPECT_EQ(ReadPixel(16, 16), (std::array<uint8_t, 4>{51, 153, 0, 255}));

    // A uniform set right after a selection goes to the selected shader.
    Shader_Set(GetShader(1));
    const double colour = Call("shader_get_uniform", {Num(1), Str("u_colour")}).val;
    Call("shader_set_uniform_f", {Num(colour), Num(0), Num(0), Num(1), Num(1)});
    DrawQuad();
    EXPECT_EQ(ReadPixel(16, 16), (std::array<uint8_t, 4>{0, 0, 255, 255}));

    // Refusal returns the error text of a call, so an empty string means that the call was
    // accepted.
    EXPECT_EQ(Refusal("shader_reset"), "");
    EXPECT_EQ(Call("shader_current", {}).val, -1);
    DrawQuad();
    EXPECT_EQ(ReadPixel(16, 16), (std::array<uint8_t, 4>{255, 0, 0, 255})) << "the built-in shader's vertex colour";
}

// The light uniforms come from the scripts' copy of the lights: a directional light points
// towards the light and has no position, a point light has no direction, a light's colour counts
// only while it is enabled, the ambient colour starts white.
TEST_F(Shaders, EngineLightUniformsFollowTheScriptsLights)
{
    // Declared before anything else, because the script calls below change both copies of the
    // lights, which other tests share.
    LightsKept kept;
    ASSERT_TRUE(Read(ShaderEntry("sh_lights", kLightsFragment)));
    g_isTolvar = false;
    Init3DFunctions();
    // The shader record holds an id in the program table, not a GL name. The GL name is the
    // m_Program of the record that Shader_Get returns, and the queries below need that one.
    const GLSLShader* program = Shader_Get(GetShader(0)->m_Program);
    ASSERT_NE(program, nullptr);
    using GetUniformfv = void (*)(GLuint, GLint, GLfloat*);
    const auto getUniformfv = (GetUniformfv)Platform_GLGetProcAddress("glGetUniformfv");
    ASSERT_NE(getUniformfv, nullptr);
    // The four floats of a uniform (a bool reads as 0 or 1 in the first).
    auto uniform = [&](const std::string& name) {
        // The filler -7 is not an expected value, so a float that was never written cannot pass
        // for a correct zero.
        std::vector<float> v(4, -7.0f);
        const GLint location = g_GL.GetUniformLocation((GLuint)program->m_Program, name.c_str());
        EXPECT_GE(location, 0) << name;
        if (location >= 0)
            getUniformfv((GLuint)program->m_Program, location, v.data());
        return v;
    };
    const std::vector<float> zero = {0, 0, 0, 0};
    // The rows run in order on one shared light state, and a row without calls looks at what the
    // earlier rows left. Moving a row, or adding calls in the middle, changes what the later rows
    // see.
    const struct {
        const char* what;
        std::vector<std::vector<KZRValue>> calls; // script name first, then its arguments
        const char* uniform;
        // The direction (0, 0, 2) is turned round and brought to length 1, giving (0, 0, -1).
        // Colour words have red in the low byte: 0x00FF00 gives (0, 1, 0), and 0x80FF0000 gives
        // full blue with alpha 128 / 255.
        std::vector<float> expected;
    } cases[] = {
        {"ambient at start", {}, "wz_AmbientColour", {1, 1, 1, 1}},
        {"lighting at start", {}, "wz_LightingEnabled", {0}},
        {"directional: direction",
         {{Str("d3d_light_define_direction"), Num(0), Num(0), Num(0), Num(2), Num(0x00FF00)}},
         "wz_Lights_Direction[0]", {0, 0, -1, 1}},
        {"directional: no position", {}, "wz_Lights_PosRange[0]", zero},
        {"directional: no colour while off", {}, "wz_Lights_Colour[0]", zero},
        {"directional: colour once on", {{Str("d3d_light_enable"), Num(0), Num(1)}}, "wz_Lights_Colour[0]", {0, 1, 0, 1}},
        {"point: position and range",
         {{Str("d3d_light_define_point"), Num(1), Num(10), Num(20), Num(30), Num(50), Num(0x0000FF)},
          {Str("d3d_light_enable"), Num(1), Num(1)}},
         "wz_Lights_PosRange[1]", {10, 20, 30, 50}},
        {"point: no direction", {}, "wz_Lights_Direction[1]", zero},
        {"point: colour", {}, "wz_Lights_Colour[1]", {1, 0, 0, 1}},
        {"a directional light redefined as a point light loses its direction",
         {{Str("d3d_light_define_point"), Num(0), Num(1), Num(2), Num(3), Num(4), Num(0x00FF00)}},
         "wz_Lights_Direction[0]", zero},
        {"ambient colour word with its alpha byte", {{Str("d3d_light_define_ambient"), Num((double)0x80FF0000u)}},
         "wz_AmbientColour", {0, 0, 1, 128.0f / 255}},
        {"lighting on", {{Str("d3d_set_lighting"), Num(1)}}, "wz_LightingEnabled", {1}},
        {"lighting off", {{Str("d3d_set_lighting"), Num(0)}}, "wz_LightingEnabled", {0}},
    };
    for (const auto& c : cases) {
        for (const std::vector<KZRValue>& call : c.calls)
            EXPECT_EQ(Refusal(RV_Text(&call[0]), std::vector<KZRValue>(call.begin() + 1, call.end())), "") << c.what;
        // The engine's uniforms reach a shader when it is put in effect.
        EXPECT_EQ(Refusal("shader_set", {Num(0)}), "") << c.what;
        const std::vector<float> got = uniform(c.uniform);
        // Compares as many floats as the row lists. The bool rows list one, since a query for a
        // bool writes a single value and leaves the filler in the rest.
        for (size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_NEAR(got[i], c.expected[i], 1e-6) << c.what << " [" << i << "]";
        // Deselects the shader so that the next row's shader_set puts it into effect afresh and
        // sends the lights again.
        EXPECT_EQ(Refusal("shader_reset"), "");
    }
}

TEST_F(Shaders, ArrayUniformsTakeWholeElements)
{
    ASSERT_TRUE(Read(ShaderEntry("sh_arrays", kArraysFragment)));
    Call("shader_set", {Num(0)});
    const double rows = Call("shader_get_uniform", {Num(0), Str("u_rows")}).val;
    const double matrices = Call("shader_get_uniform", {Num(0), Str("u_m")}).val;
    ASSERT_GE(rows, 0);
    ASSERT_GE(matrices, 0);
    // Two 4 x 4 matrices take 32 floats, so the last 8 of these 40 are left over and must be
    // ignored.
    std::vector<double> values(40, 0.0);
    // Matrices are stored by column: 16 skips the first matrix, and 2 more reaches the third row
    // of the first column.
    values[18] = 1.0; // the first column of the second matrix: (0, 0, 1, 0)
    // Seven values make two whole vec3 elements, (0, 0, 0) and (0, 1, 0), and the trailing 9 fills
    // none.
    EXPECT_EQ(Refusal("shader_set_uniform_f_array", {Num(rows), Row({0, 0, 0, 0, 1, 0, 9})}), "");
    EXPECT_EQ(Refusal("shader_set_uniform_matrix_array", {Num(matrices), Row(values)}), "");
    DrawQuad();
    // The sum is (0, 1, 0, 1) from the second row plus (0, 0, 1, 0) from the matrix column, which
    // is (0, 1, 1, 1), or opaque cyan.
    EXPECT_EQ(ReadPixel(16, 16), (std::array<uint8_t, 4>{0, 255, 255, 255}));

    // Covers a number in place of an array, an array without elements, and 15 values where one
    // matrix needs 16.
    struct Case {
        const char* function;
        KZRValue array;
        const char* message;
    } cases[] = {
        {"shader_set_uniform_f_array", Num(3), "Illegal argument type"},
        {"shader_set_uniform_i_array", Row({}), "Illegal array count"},
        {"shader_set_uniform_matrix_array", Row(std::vector<double>(15, 1.0)), "Illegal array count"},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(Says(Refusal(c.function, {Num(rows), c.array}), c.message)) << c.function;
}

TEST_F(Shaders, TextureStagesAndTexelSizesFollowTheAllocatedTexture)
{
    const int id = GR_Texture_Create_Empty(100, 50, false, false, 0);
    ASSERT_GE(id, 0);
    Texture* texture = GR_Texture_Get_Surface(id);
    // The 100 x 50 texture is allocated as 128 x 64, the next powers of two, and the texel size is
    // one over the allocated size, not over the size asked for.
    EXPECT_DOUBLE_EQ(Call("texture_get_texel_width", {Num(id)}).val, 1.0 / 128);
    EXPECT_DOUBLE_EQ(Call("texture_get_texel_height", {Num(id)}).val, 1.0 / 64);
    EXPECT_DOUBLE_EQ(Call("texture_get_texel_width", {Num(-1)}).val, 1.0);
    Call("texture_set_stage", {Num(1), Num(id)});
    // -1 and an id that names nothing differ: the first takes the texture off the stage, the
    // second leaves the stage as it was.
    EXPECT_EQ(Graphics::GetStageTexture(1), texture);
    Call("texture_set_stage", {Num(1), Num(-1)});
    EXPECT_EQ(Graphics::GetStageTexture(1), nullptr) << "no texture: the blank one";
    Call("texture_set_stage", {Num(1), Num(id)});
    Call("texture_set_stage", {Num(1), Num(0x7FFF0000)}); // names nothing: nothing is bound
    EXPECT_EQ(Graphics::GetStageTexture(1), texture);
    // A stage below zero has no slot to look at afterwards, so what counts is that the call
    // returns.
    Call("texture_set_stage", {Num(-1), Num(id)});
    GR_Texture_Free(id);
}

// Every offset of an entry is checked against the file; the load stops at a bad one.
TEST(ShaderChunk, AnOffsetOutsideTheFileStopsTheLoad)
{
    SDataBuilderLayout layout;
    // The image is built once and stays const. Each case loads it with a single field changed, so
    // the cases do not affect one another.
    const std::vector<uint8_t> bytes =
        BuildGame(Description(ShaderEntry("sh_a", kSwapFragment) + ", " + ShaderEntry("sh_b", kSwapFragment)), &layout);
    // 0x7FFFFFF0 lies far past the end yet is still positive as a signed number, and 0x80000000 is
    // the lowest negative one. The count 0x40000000 times four is 2^32, which would wrap to 0 in
    // 32-bit arithmetic and look small.
    struct Case {
        const char* field;
        uint32_t value;
        const char* message;
    } cases[] = {
        {"SHDR[1]", 0x7FFFFFF0, "ERROR: data file chunk SHDR: shader 1 entry"},
        {"SHDR[0].name", 0x7FFFFFF0, "ERROR: data file chunk SHDR: shader 0 name"},
        {"SHDR[0].fragment", 0x7FFFFFF0, "ERROR: data file chunk SHDR: shader 0 source 4"},
        {"SHDR[1].attributes.count", 0x40000000, "ERROR: data file chunk SHDR: shader 1 entry of 1073741824 attributes"},
        {"SHDR[0].attributes.count", 0x80000000, "ERROR: data file chunk SHDR: shader 0 attribute count -2147483648 is negative"},
        {"SHDR.count", 0x10000, "ERROR: data file chunk SHDR: shader offsets"},
    };
    for (const Case& c : cases) {
        ExpectPatchedLoadFails(bytes, layout, c.field, c.value, c.message);
        // The table is empty even when entry 1 is the bad one, so no shader read before the fault
        // is left behind.
        EXPECT_EQ(g_ShaderTotal, 0) << c.field;
        UnloadGame();
    }
}

} // namespace
