// The 3D script functions through the function table: the registration of both formats, the
// matrix builders and their fatal refusals (which leave every matrix and the frustum as they
// were), frustum culling, the legacy transform stack, lights and model files, the scripts'
// matrix stack and the gpu state with its ds_map copy.
#include "render/FakeGLTest.h"

#include "containers/DsHelpers.h"
#include "containers/DsMap.h"
#include "containers/DsTables.h"
#include "core/GameFlags.h"
#include "core/ValueArray.h"
#include "render/Draw3D.h"
#include "render/Light3D.h"
#include "drawing/Model3D.h"
#include "drawing/functions/Functions3D.h"
#include "gameloop/QSLFunctions.h"
#include "render/RenderCalls.h"
#include "render/RenderStateManager.h"
#include "support/ErrorLines.h"
#include "support/TestSaveArea.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// An array value holding the values in row 0.
KZRValue ArrayOf(const std::vector<KZRValue>& values)
{
    // An empty list leaves the value as it was constructed, since only SET_RValue below turns it
    // into an array.
    KZRValue a;
    for (size_t i = 0; i < values.size(); ++i)
        SET_RValue(&a, const_cast<KZRValue*>(&values[i]), (int32_t)i);
    return a;
}

// Lets a matrix argument be written as a plain list of 16 doubles, and the wrong lengths that must
// be refused just as briefly.
KZRValue Numbers(const std::vector<double>& numbers)
{
    std::vector<KZRValue> values;
    for (double d : numbers)
        values.push_back(Num(d));
    return ArrayOf(values);
}

// Row 0 of an array result as numbers (empty for anything else).
std::vector<double> Row0(const KZRValue& a)
{
    std::vector<double> out;
    // A result that is no array gives an empty list, so the size check in ExpectNear reports it
    // instead of a null array being read here.
    if (RV_Kind(&a) != KIND_ARRAY || !a.pRefArray || a.pRefArray->m_rowCount == 0)
        return out;
    const DynamicArrayOfRValue& row = a.pRefArray->m_pRows[0];
    for (int i = 0; i < row.length; ++i)
        out.push_back(REAL_RValue(&row.items[i]));
    return out;
}

// Four values to a row, with the translation in elements 12 to 14, as the multiplication case
// below shows with its 5, 6, 7.
const std::vector<double> kIdentity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

void ExpectNear(const std::vector<double>& got, const std::vector<double>& want, const std::string& what)
{
    // A size mismatch leaves this helper before want is read past its end. It does not stop the
    // calling test, which goes on to its next check.
    ASSERT_EQ(got.size(), want.size()) << what;
    // The tolerance is relative above 1 and absolute below it: a wanted 300 may be off by 0.0003,
    // a wanted 0 by 0.000001.
    for (size_t i = 0; i < got.size(); ++i)
        EXPECT_NEAR(got[i], want[i], 1e-6 * std::max(1.0, std::fabs(want[i]))) << what << ", element " << i;
}

// Fixture for the functions called by name. The function table, the format flag, the transform
// stack and the models are globals that outlive a test, so TearDown puts them back by hand.
class Functions3D : public FakeGLTest {
protected:
    void Register(bool newFormat)
    {
        // Empties the table first, so that the_numb and the indices checked below count the 3D
        // functions alone.
        FINALIZE_Code_Function();
        // The flag has to be set before Init3DFunctions, which picks the set of names by it.
        g_isTolvar = newFormat;
        Init3DFunctions();
    }
    void TearDown() override
    {
        GR_3D_Set_Mode(false);
        GR_3D_Transform_Stack_Clear();
        // Runs over the whole model table, so a test may create models without destroying them.
        for (int id = 0; id < g_ModelNumb; ++id)
            GR_3DM_Destroy(id);
        FINALIZE_Code_Function();
        g_isTolvar = false;
        // The base fixture goes last, once the models and the 3D mode have been dealt with.
        FakeGLTest::TearDown();
    }
    // The three matrices and the frustum, to show that a refusal changed none of them.
    static std::vector<float> Snapshot()
    {
        std::vector<float> s;
        for (int type = 0; type < 3; ++type) {
            float m[16];
            Graphics::GetMatrix((eMatrix)type, m);
            s.insert(s.end(), m, m + 16);
        }
        for (const float* p : g_Frustrum)
            s.insert(s.end(), p, p + 4);
        // The top is an index, not a count, so a stack holding just its base still adds one
        // matrix. An extra push or pop changes the length of the snapshot and so shows up as a
        // difference too.
        for (int i = 0; i <= g_matstacktop; ++i)
            s.insert(s.end(), g_matstack[i].m, g_matstack[i].m + 16);
        return s;
    }
};

TRoutine FunctionOf(const char* name)
{
    int index = -1;
    // An unregistered name gives null, which lets a test check presence and the function behind a
    // name with one call.
    if (!Code_Function_Find(name, &index))
        return nullptr;
    return the_functions[index].function;
}

TEST_F(Functions3D, EachFormatRegistersItsNames)
{
    // The lighting function has a different name in each format but must be the same routine
    // behind both. The absent prefixes are tried against every registered name.
    const struct {
        bool newFormat;
        int count;
        const char* present;
        const char* lighting;
        std::vector<const char*> absentPrefixes;
    } cases[] = {
        {false, 103, "d3d_set_projection", "d3d_set_lighting", {"gpu_", "matrix_stack_", "draw_light"}},
        {true, 72, "matrix_stack_push", "draw_set_lighting", {"d3d_"}},
    };
    for (const auto& c : cases) {
        Register(c.newFormat);
        EXPECT_EQ(the_numb, c.count) << c.newFormat;
        EXPECT_NE(FunctionOf(c.present), nullptr) << c.present;
        EXPECT_EQ(FunctionOf(c.lighting), F_D3DSetLighting) << c.lighting;
        for (int i = 0; i < the_numb; ++i)
            for (const char* prefix : c.absentPrefixes)
                EXPECT_NE(strncmp(the_functions[i].name, prefix, strlen(prefix)), 0) << the_functions[i].name;
        // Both formats share a closing run of names from matrix_get to draw_flush, 13 places
        // apart: 0 to 13 in the new format, 89 to 102 in the legacy one. With 103 legacy names,
        // 102 is the last entry.
        EXPECT_STREQ(the_functions[c.newFormat ? 0 : 89].name, "matrix_get");
        EXPECT_STREQ(the_functions[c.newFormat ? 13 : 102].name, "draw_flush");
    }
    // The loop ended with the new format, so the legacy names have to be registered again before
    // their places are checked.
    Register(false);
    EXPECT_STREQ(the_functions[85].name, "d3d_light_enable");
    EXPECT_STREQ(the_functions[86].name, "d3d_set_lighting") << "once, after the lights";
}

TEST_F(Functions3D, MatricesAreBuiltAndRefused)
{
    Register(true);
    // A pure translation by (5, 6, 7), used as an argument by several cases. It moves the point
    // (1, 2, 3) to (6, 8, 10).
    const KZRValue build = Call("matrix_build", {Num(5), Num(6), Num(7), Num(0), Num(0), Num(0), Num(1), Num(1), Num(1)});
    const std::vector<double> scaled = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 3, 4.5, 5, 1};
    std::vector<KZRValue> strings;
    // to_string writes six decimals, so 4.5 becomes "4.500000" and no value of this matrix loses
    // anything on its way through text.
    for (double d : scaled)
        strings.push_back(Str(std::to_string(d).c_str()));
    // Empty results without a fatal text mean that only the absence of errors is checked in the
    // loop. Equal near and far planes are no refusal but give the identity, whereas a height or
    // fov of zero is fatal. The case with 16 strings is the last to set matrix 2, which the check
    // after the loop relies on.
    const struct {
        const char* what;
        const char* name;
        std::vector<KZRValue> args;
        std::vector<double> result; // when no refusal
        const char* fatal;          // the refusal, or null
    } cases[] = {
        {"rotation z 90", "matrix_build", {Num(0), Num(0), Num(0), Num(0), Num(0), Num(90), Num(1), Num(1), Num(1)},
         {0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, nullptr},
        {"translation", "matrix_transform_vertex", {build, Num(1), Num(2), Num(3)}, {6, 8, 10}, nullptr},
        {"type 3", "matrix_get", {Num(3)}, {}, "Illegal matrix type"},
        {"type -1", "matrix_get", {Num(-1)}, {}, "Illegal matrix type"},
        {"15 values", "matrix_set", {Num(2), Numbers(std::vector<double>(15, 1))}, {}, "Illegal matrix"},
        {"16 numeric strings", "matrix_set", {Num(2), ArrayOf(strings)}, {}, nullptr},
        {"height 0", "matrix_build_projection_perspective", {Num(10), Num(0), Num(1), Num(100)}, {},
         "matrix_build_projection_perspective() - can't have width or height of zero"},
        {"zn = zf", "matrix_build_projection_perspective", {Num(10), Num(10), Num(5), Num(5)}, kIdentity, nullptr},
        {"fov 0", "matrix_build_projection_perspective_fov", {Num(0), Num(1), Num(1), Num(100)}, {},
         "matrix_build_projection_perspective_fov() - can't have fov or aspect of zero"},
        {"short row transformed", "matrix_transform_vertex", {Numbers({1, 2, 3}), Num(1), Num(2), Num(3)}, {},
         "Illegal matrix"},
        {"a number multiplied", "matrix_multiply", {Num(1), build}, {}, "Illegal argument type"},
        {"one argument multiplied", "matrix_multiply", {build}, {}, "Illegal argument count"},
        {"eight build arguments", "matrix_build", {Num(0), Num(0), Num(0), Num(0), Num(0), Num(0), Num(1), Num(1)}, {},
         "Illegal argument count or type"},
        {"multiplied by the identity", "matrix_multiply", {build, Call("matrix_build_identity", {})},
         {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 6, 7, 1}, nullptr},
    };
    for (const auto& c : cases) {
        // Taken for each case anew, because the case with the strings changes a matrix on purpose.
        const std::vector<float> before = Snapshot();
        // A new capture for each case keeps the error count from adding up over the table.
        KZErrorCapture errors;
        const KZRValue result = Call(c.name, c.args);
        if (c.fatal) {
            // Exactly one error: a refusal must end the function, not carry on into a second
            // report.
            ASSERT_EQ(errors.Count(), 1) << c.what;
            EXPECT_TRUE(Says(errors.Text(), "FATAL")) << c.what;
            EXPECT_TRUE(Says(errors.Text(), c.fatal)) << c.what << ": " << errors.Text();
            EXPECT_EQ(Snapshot(), before) << c.what << ": nothing changed";
        } else {
            EXPECT_EQ(errors.Count(), 0) << c.what << ": " << errors.Text();
            if (!c.result.empty())
                ExpectNear(Row0(result), c.result, c.what);
        }
    }
    // Read back after the loop, which also shows that none of the later cases touched matrix 2.
    ExpectNear(Row0(Call("matrix_get", {Num(2)})), scaled, "the strings were read as numbers");
}

TEST_F(Functions3D, SpheresAreCulledByTheFrustumOfTheLastBuild)
{
    Register(true);
    // Matrices 0 and 1 must both be in place before frustum_build, since the sphere tests use the
    // planes of that build and not the current matrices.
    Call("matrix_set", {Num(0), Call("matrix_build_identity", {})});
    Call("matrix_set", {Num(1), Call("matrix_build_projection_ortho", {Num(2), Num(2), Num(0), Num(1)})});
    EXPECT_EQ(Call("frustum_build", {}).val, 0);
    // The 2 by 2 projection sees x and y from -1 to 1 and z from 0 to 1. A sphere at x = 2 is 1
    // outside, so radius 0 misses and radius 1, just touching, counts as inside. At y = -1.5 the
    // gap of 0.5 exceeds the radius 0.4; at z = 1.2 the gap of 0.2 is within 0.3. A NaN coordinate
    // must come out as outside, although every ordering comparison with it is false.
    const struct {
        float x, y, z, r;
        double inside;
    } cases[] = {{0, 0, 0.5f, 0, 1}, {2, 0, 0.5f, 0, 0}, {2, 0, 0.5f, 1, 1}, {0, -1.5f, 0.5f, 0.4f, 0},
                 {0, 0, 1.2f, 0.3f, 1}, {0, 0, NAN, 0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(Call("frustum_test_sphere", {Num(c.x), Num(c.y), Num(c.z), Num(c.r)}).val, c.inside)
            << c.x << " " << c.y << " " << c.z << " " << c.r;
}

TEST_F(Functions3D, LegacyStackLightsAndModelFiles)
{
    Register(false);
    // The stack takes 51 pushes. The one after that returns 0 as an ordinary result, unlike
    // matrix_stack_push, which ends in a fatal error when full.
    for (int i = 0; i < 51; ++i)
        EXPECT_EQ(Call("d3d_transform_stack_push", {}).val, 1) << i;
    EXPECT_EQ(Call("d3d_transform_stack_push", {}).val, 0);
    Call("d3d_transform_set_rotation_z", {Num(90)});
    // The point (1, 0, 0) picks out the first row of the rotation, the same 0, -1, 0 as in the
    // matrix_build case for z 90.
    ExpectNear(Row0(Call("d3d_transform_vertex", {Num(1), Num(0), Num(0)})), {0, -1, 0}, "d3d_transform_vertex");

    Call("d3d_light_define_direction", {Num(0), Num(0), Num(0), Num(2), Num(0x00FF00)});
    // The direction (0, 0, 2) is brought to length 1 and stored twice: reversed in
    // g_Light_Direction, as given in g_LightPos.
    EXPECT_EQ(std::vector<float>(g_Light_Direction[0], g_Light_Direction[0] + 4), (std::vector<float>{0, 0, -1, 1}));
    EXPECT_EQ(std::vector<float>(g_LightPos[0], g_LightPos[0] + 3), (std::vector<float>{0, 0, 1}));
    EXPECT_FLOAT_EQ(g_Light_Colours[0][1], 1);
    // Dividing by the length 0 would fill the table with NaN, and NaN fails this comparison
    // because it equals nothing.
    Call("d3d_light_define_direction", {Num(1), Num(0), Num(0), Num(0), Num(0)});
    EXPECT_EQ(std::vector<float>(g_Light_Direction[1], g_Light_Direction[1] + 4), (std::vector<float>{0, 0, 0, 1}))
        << "a zero vector stays zero";
    // The two numbers just outside the range 0 to 7.
    for (double light : {8.0, -1.0}) {
        // The light module cuts light numbers to three bits, so an 8 passed on to it would land on
        // light 0 and overwrite this range with 50.
        const float before = g_LightRange[0];
        EXPECT_TRUE(Says(Refusal("d3d_light_define_point", {Num(light), Num(1), Num(2), Num(3), Num(50), Num(0)}), "Light index out of range - must be between 0 and 7 (inclusive)"));
        EXPECT_EQ(g_LightRange[0], before);
    }

    const std::string root = UseTestSaveArea("fn3d_");
    // The bundle is a folder of its own beside the save area, so each file below exists in just
    // one of the two places.
    const std::string bundle = EmptyFolderBeside(root, "_bundle");
    std::ofstream(bundle + "bundled.txt") << "100\n1\n2 1 2 3 0 0 0 0 0 0 0\n";
    std::ofstream(root + "bad.txt") << "101\n1\n2 1 2 3 0 0 0 0 0 0 0\n";
    LoadSave::SetBundleRoot(bundle.c_str());
    const int id = (int)Call("d3d_model_create", {}).val;
    // The order matters, as all loads go into the same model. bundled.txt is found in the bundle
    // and leaves one entry; bad.txt then brings the count back to 0, which shows that a refused
    // text still clears the model. Its result is 1 all the same, because the file was found.
    const struct {
        const char* file;
        double result;
        int count;
        const char* line;
    } loads[] = {
        {"missing.txt", 0, 0, "d3d_model_load - unable to find file missing.txt\n"},
        {"bundled.txt", 1, 1, ""},
        {"bad.txt", 1, 0, ""},
        {"../outside.txt", 0, 0, "d3d_model_load - unable to find file ../outside.txt\n"},
    };
    for (const auto& l : loads) {
        // A capture for each file, so that the text compared is what this one load printed, and a
        // load that should be silent is seen to be.
        ErrorLines debug(dbg_csol);
        EXPECT_EQ(Call("d3d_model_load", {Num(id), Str(l.file)}).val, l.result) << l.file;
        EXPECT_EQ(GR_3DM_Get(id)->m_Count, l.count) << l.file;
        EXPECT_EQ(debug.Text(), l.line) << l.file;
    }
    // Saving into a folder that does not exist yet.
    Call("d3d_model_vertex", {Num(id), Num(1), Num(2), Num(3)});
    Call("d3d_model_save", {Num(id), Str("models/saved.txt")});
    // The file is looked for under the save root, which shows that saving does not go to the
    // bundle.
    EXPECT_TRUE(std::filesystem::exists(root + "models/saved.txt"));
    // The bundle root is global, so it is set back to the assets folder beside the running
    // program, found through Linux's link to the executable. The path keeps its closing slash, as
    // the bundle path above has one.
    LoadSave::SetBundleRoot((std::filesystem::read_symlink("/proc/self/exe").parent_path().string() + "/assets/").c_str());
}

TEST_F(Functions3D, ScriptMatrixStack)
{
    Register(true);
    EXPECT_TRUE(Says(Refusal("matrix_stack_push", {Num(5)}), "matrix_stack_push() - argument must be matrix"));
    // The refused push must not have added a level.
    EXPECT_EQ(Call("matrix_stack_is_empty", {}).val, 1);

    const KZRValue t = Call("matrix_build", {Num(10), Num(0), Num(0), Num(0), Num(0), Num(0), Num(1), Num(1), Num(1)});
    const KZRValue s = Call("matrix_build", {Num(0), Num(0), Num(0), Num(0), Num(0), Num(0), Num(2), Num(2), Num(2)});
    // Set replaces the top matrix, here the base, without adding a level, so the push that follows
    // makes level 1.
    Call("matrix_stack_set", {t});
    Call("matrix_stack_push", {s});
    EXPECT_EQ(Call("matrix_stack_is_empty", {}).val, 0);
    const KZRValue top = Call("matrix_stack_top", {});
    // The pushed matrix applies before the one beneath it: 1 * 2 + 10 = 12. The other order would
    // give (1 + 10) * 2 = 22.
    ExpectNear(Row0(Call("matrix_transform_vertex", {top, Num(1), Num(0), Num(0)})), {12, 0, 0},
               "scaled first, then translated");
    EXPECT_TRUE(Says(Refusal("matrix_stack_set", {t, t}), "matrix_stack_set() - expects matrix"));
    // Counts from the current top so that the loop ends with index 50 on top however many levels
    // exist already; from 1 that takes 49 pushes. A push without an argument is allowed.
    for (int i = g_matstacktop; i < 50; ++i)
        Call("matrix_stack_push", {});
    EXPECT_TRUE(Says(Refusal("matrix_stack_push", {}), "FATAL"));
    // The refused push leaves the index where it was, within the stack.
    EXPECT_EQ(g_matstacktop, 50);
    Call("matrix_stack_clear", {});
    // Puts a translation at the base first, since otherwise the base would be the identity before
    // the pop and the check would show nothing.
    Call("matrix_stack_set", {t});
    Call("matrix_stack_pop", {});
    ExpectNear(Row0(Call("matrix_stack_top", {})), kIdentity, "a pop at the base resets it");
}

TEST_F(Functions3D, GpuStateSettersGettersAndTheStateMap)
{
    Register(true);
    Call("gpu_set_blendmode_ext_sepalpha", {Num(5), Num(6), Num(2), Num(2)});
    // The separate alpha factors match none of the simple modes, so the mode reads as -1, while
    // the ext getter still returns the colour pair.
    EXPECT_EQ(Call("gpu_get_blendmode", {}).val, -1);
    ExpectNear(Row0(Call("gpu_get_blendmode_ext", {})), {5, 6}, "blendmode_ext");
    EXPECT_EQ(Call("gpu_set_blendmode_ext", {Numbers({5, 2})}).val, -1);
    // The pair 5, 2 is what mode 1 stands for, so the getter finds its way back from the factors
    // to the mode.
    EXPECT_EQ(Call("gpu_get_blendmode", {}).val, 1) << "an array through the bridge";
    EXPECT_TRUE(Says(Refusal("gpu_set_blendmode_ext", {Numbers({5, 2, 1})}), "gpu_set_blendmode_ext() - invalid array (must be 2 values)"));
    Call("gpu_set_blendmode", {Num(7)});
    // An unknown mode falls back to 0 and does not leave the 1 set before.
    EXPECT_EQ(Call("gpu_get_blendmode", {}).val, 0);
    // The start 10.25 has an exact float value. The colour 0x0000FF comes back with full alpha
    // added, as 0xFF0000FF.
    Call("gpu_set_fog", {Num(1), Num(0x0000FF), Num(10.25), Num(300)});
    // Different colour and distances are passed along with the off switch, so that the check can
    // tell ignored values from stored ones.
    Call("gpu_set_fog", {Num(0), Num(0x00FF00), Num(1), Num(2)});
    ExpectNear(Row0(Call("gpu_get_fog", {})), {0, 0xFF0000FF, 10.25, 300}, "fog off keeps the rest");
    EXPECT_TRUE(Says(Refusal("gpu_get_zfunc", {Num(1)}), "gpu_get_zfunc() - shouldn't take any arguments"));
    // Stage 8 is the first beyond the eight stages, and its getter answers 0.
    Call("gpu_set_texfilter_ext", {Num(8), Num(0)});
    EXPECT_EQ(Call("gpu_get_texfilter_ext", {Num(8)}).val, 0);

    // The map holds every state and gives it back unchanged.
    const int map = (int)Call("gpu_get_state", {}).val;
    // A negative id would name no map, and the next line reads through the pointer without a
    // check.
    ASSERT_GE(map, 0);
    EXPECT_EQ(GetDsMap(map)->Size(), 50);
    std::vector<uint32_t> before;
    for (int i = 0; i < eRS_Count; ++i)
        before.push_back(g_States.GetRenderState(i));
    // Changes some states after the copy, so that giving the map back has something to undo.
    Call("gpu_set_fog", {Num(1), Num(0), Num(0), Num(0)});
    Call("gpu_set_blendmode", {Num(3)});
    EXPECT_EQ(Call("gpu_set_state", {Num(map)}).val, -1);
    for (int i = 0; i < eRS_Count; ++i)
        EXPECT_EQ(g_States.GetRenderState(i), before[i]) << "state " << i;
    // Applying the map does not use it up; whoever asked for it destroys it.
    DestroyDsMap(map);

    // One sampler key reaches its stage only; a stage beyond 7 nothing.
    const int keys = CreateDsMap(2, "magfilter3", 1.0, nullptr, "magfilter12", 1.0, nullptr);
    // Filtering is switched on just before the map is applied, yet the loop wants 0 on every stage
    // but 3. A stage without a key in the map must therefore not end up filtered.
    Call("gpu_set_texfilter", {Num(1)});
    Call("gpu_set_state", {Num(keys)});
    for (int stage = 0; stage < 8; ++stage)
        EXPECT_EQ(g_States.GetSamplerState(stage, eSS_MagFilter), stage == 3 ? 1u : 0u) << stage;
    DestroyDsMap(keys);

    // Created this late so that it holds the message of the pop alone. A pop without a push is
    // reported on the debug console and is not fatal.
    ErrorLines debug(dbg_csol);
    Call("gpu_pop_state", {});
    EXPECT_EQ(debug.Text(), "Attempting to drop below bottom of GPU state stack\n");
}

} // namespace
