// The EXTN chunk as the builder writes it: packages, include files and functions load with
// their texts and numbers; empty slots stay empty; a corrupt chunk is refused naming EXTN and
// the field, and leaves no package behind.
#include "containers/Stream.h"
#include "core/Console.h"
#include "core/Random.h"
#include "platform/DataFile.h"
#include "services/Extension.h"
#include "services/ExtensionRecords.h"
#include "tools/DataFileView.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using testing::HasSubstr;

namespace {

// A JSON game description is built into a data file, and its EXTN chunk is read back by
// Extension_Load into the global package list, which the tests inspect or expect to be empty after
// damage. The description has an empty slot at each level: package, file and function. The wide
// function has 20 argument types, fifteen 2s and then five 1s, so the change falls on the 16th.
// The older stream format is tested separately, by writing a CStream by hand and reading it into a
// single file record.
const char* const kGame = R"({"header": {"projectName": "ext"}, "extensions": [
  {"folder": "pkgA", "name": "Alpha", "className": "AlphaClass", "files": [
    {"name": "libalpha.so", "final": "alpha_final", "init": "alpha_init", "kind": 1, "functions": [
      {"name": "alpha_add", "id": 3, "kind": 12, "returnType": 2, "externalName": "ext_add", "args": [2, 2]},
      null,
      {"name": "alpha_wide", "id": 7, "kind": 0, "returnType": 1, "externalName": "ext_wide",
       "args": [2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 1, 1, 1, 1, 1]}]},
    null,
    {"name": "other.js", "kind": 5}]},
  null,
  {"folder": "pkgC", "name": "Gamma"},
  {"folder": "pkgD"}]})";

// Builds the data file anew for each test, along with a layout that maps chunk and field names to
// their offsets. Extension_Init runs at both ends because the package list is global.
class ExtensionLoad : public testing::Test {
protected:
    void SetUp() override
    {
        Extension_Init();
        m_good = BuildOrFail(kGame, &m_layout);
    }
    void TearDown() override
    {
        Extension_Init();
        // LoadChunk registers a pointer into a test's vector, which would dangle once that vector
        // is destroyed.
        WAD_SetFile(nullptr, 0);
    }
    // Runs the EXTN reader over the file (the chunk cut to size bytes when size >= 0); its
    // report goes to out.
    bool LoadChunk(std::vector<uint8_t>& file, std::string& out, int size = -1)
    {
        const SDataBuilderChunk* c = DataBuilder_FindChunk(m_layout, "EXTN");
        WAD_SetFile(file.data(), (int)file.size());
        TErrStreamConsole errors;
        // The loader reports through the global console, so a capturing one takes its place during
        // the call. It is a local object, and the saved pointer must be put back before this
        // method returns.
        tagIConsole* saved = rel_csol;
        rel_csol = &errors;
        // The chunk's contents begin 8 bytes in, after its header, and the size counts from there.
        // The start of the file is passed as well because record offsets are relative to it.
        const bool ok = Extension_Load(file.data() + c->offset + 8, size >= 0 ? size : (int)c->size, file.data());
        rel_csol = saved;
        out = errors.m_pText ? errors.m_pText : "";
        return ok;
    }
    // An unknown name records a failure and returns 0. EXPECT is used because a fatal ASSERT
    // cannot appear in a function that returns a value.
    uint32_t Field(const std::string& name)
    {
        const SDataBuilderField* f = DataBuilder_FindField(m_layout, name);
        EXPECT_NE(f, nullptr) << name;
        return f ? f->offset : 0;
    }

    SDataBuilderLayout m_layout;
    std::vector<uint8_t> m_good;
};

TEST_F(ExtensionLoad, RecordsKeepTheirTextsNumbersAndEmptySlots)
{
    std::string out;
    ASSERT_TRUE(LoadChunk(m_good, out)) << out;
    // The empty slot counts towards the four, so later packages keep their index.
    ASSERT_EQ(g_ExtensionPackages.size(), 4u);
    EXPECT_EQ(g_ExtensionPackages[1], nullptr) << "a package offset of 0 leaves the entry empty";

    const CExtensionPackage& alpha = *g_ExtensionPackages[0];
    EXPECT_STREQ(alpha.GetFolder(), "pkgA");
    EXPECT_STREQ(alpha.GetName(), "Alpha");
    EXPECT_STREQ(alpha.GetClassName(), "AlphaClass");
    ASSERT_EQ(alpha.GetIncludesCount(), 3);

    const CExtensionFile* lib = alpha.GetIncludes(0);
    EXPECT_STREQ(lib->GetFileName(), "libalpha.so");
    EXPECT_STREQ(lib->GetFunction_Final(), "alpha_final") << "the word at offset 4";
    EXPECT_STREQ(lib->GetFunction_Init(), "alpha_init") << "the word at offset 8";
    EXPECT_EQ(lib->GetKind(), 1);
    ASSERT_EQ(lib->GetFunctionsCount(), 3);

    const CExtensionFunction* add = lib->GetFunction(0);
    EXPECT_STREQ(add->GetName(), "alpha_add");
    EXPECT_STREQ(add->GetExternalName(), "ext_add");
    EXPECT_EQ(add->GetId(), 3);
    EXPECT_EQ(add->GetKind(), 12);
    EXPECT_EQ(add->GetArgCount(), 2);
    EXPECT_EQ(add->GetReturnType(), 2);

    // An empty function slot is a record with default values, unlike an empty package slot, which
    // is a null pointer. Its argument count of -1 distinguishes it from a function that takes no
    // arguments.
    const CExtensionFunction* unset = lib->GetFunction(1);
    EXPECT_EQ(unset->GetName(), nullptr);
    EXPECT_EQ(unset->GetArgCount(), -1);
    EXPECT_EQ(unset->GetArgType(0), 2);

    // Index 15 is the last type kept. Index 16 was written as 1 but reads as 2, the default,
    // although the count still says 20.
    const CExtensionFunction* wide = lib->GetFunction(2);
    EXPECT_EQ(wide->GetArgCount(), 20) << "the full count stays";
    EXPECT_EQ(wide->GetArgType(14), 2);
    EXPECT_EQ(wide->GetArgType(15), 1);
    EXPECT_EQ(wide->GetArgType(16), 2) << "types past the 16th are not kept";
    EXPECT_EQ(wide->GetReturnType(), 1);
    // Both searches must get past the unset record at index 1, whose name is null, and return the
    // stored record itself.
    EXPECT_EQ(alpha.FunctionFindId(7), wide);
    EXPECT_EQ(alpha.FunctionFindName("alpha_wide"), wide);

    const CExtensionFile* empty = alpha.GetIncludes(1);
    EXPECT_EQ(empty->GetFileName(), nullptr);
    EXPECT_EQ(empty->GetKind(), 0);
    EXPECT_EQ(empty->GetFunctionsCount(), 0);

    const CExtensionFile* js = alpha.GetIncludes(2);
    EXPECT_EQ(js->GetFunction_Init(), nullptr) << "an absent text is null";
    EXPECT_EQ(js->GetKind(), 5);

    EXPECT_EQ(g_ExtensionPackages[2]->GetClassName(), nullptr);
    EXPECT_EQ(g_ExtensionPackages[2]->GetIncludesCount(), 0);
}

TEST_F(ExtensionLoad, EachPackageDrawsOneNumberFromTheSharedGenerator)
{
    // Loading draws from the generator, so the number after it must be the fourth from this seed.
    // The null package draws nothing. A different number of draws would shift the later random
    // numbers from the same seed.
    InitRandom(77);
    std::string out;
    ASSERT_TRUE(LoadChunk(m_good, out)) << out;
    const uint32_t next = KZRandom();
    InitRandom(77);
    for (int i = 0; i < 3; ++i)
        KZRandom();
    EXPECT_EQ(KZRandom(), next) << "three packages take three numbers";
}

TEST_F(ExtensionLoad, CorruptChunksAreRefusedByName)
{
    // This is the first offset past the file. A record at end - 8 starts inside the file but does
    // not fit in what remains. The count 0x40000000 times 4 bytes is 2 to the power 32, which
    // wraps to 0 in 32 bits, so a bounds check on the wrapped product would let it through.
    const uint32_t end = (uint32_t)m_good.size();
    struct Case {
        std::string field;
        uint32_t value;
        const char* message;
    } cases[] = {
        {"EXTN[0]", end, "package[0] record lies outside"},
        {"EXTN[0].files[0]", end - 8, "package[0].files[0] record lies outside"},
        {"EXTN[0].name", end + 100, "package[0].name text lies outside"},
        {"EXTN[0].files.count", 0x40000000, "package[0].files count runs past"},
        {"EXTN[0].files[0].functions[0].id", 0xffffffff, "functions[0].id out of range: -1"},
        {"EXTN[0].files[0].functions[2].id", 65536, "functions[2].id out of range: 65536"},
        {"EXTN[0].files[0].functions[0].args.count", 0x7fffffff, "functions[0].args count runs past"},
        {"EXTN.count", 0x10000000, "bad package count 268435456"},
    };
    for (const Case& c : cases) {
        // Each case damages a fresh copy, so a refusal can only come from its own field.
        std::vector<uint8_t> file = m_good;
        memcpy(&file[Field(c.field)], &c.value, 4);
        std::string out;
        EXPECT_FALSE(LoadChunk(file, out)) << c.field;
        EXPECT_THAT(out, HasSubstr("EXTN chunk:")) << c.field;
        EXPECT_THAT(out, HasSubstr(c.message)) << c.field;
        // The list must be empty even when the bad field comes late, as with functions[2], after
        // earlier records were already read.
        EXPECT_TRUE(g_ExtensionPackages.empty()) << c.field;
    }
    std::string out;
    // The count and four offsets need 4 + 4 * 4 = 20 bytes, and the chunk is given 19. The data is
    // still intact in memory, so only the size passed in can cause the refusal.
    EXPECT_FALSE(LoadChunk(m_good, out, 4 + 4 * 4 - 1)) << "a chunk cut short of its package table";
    EXPECT_THAT(out, HasSubstr("EXTN chunk: bad package count 4"));
}

} // namespace

namespace {

// The older stream format: a file record with its functions and constants; a nested record of
// another version is one word and stays new; a file record of another version is refused.
TEST(ExtensionStream, FileRecordsReadWithTheirNestedRecords)
{
    // The order of these writes is the format: version, name, kind, init, final, functions,
    // constants. Init comes before final here, the reverse of the chunk's record.
    CStream out;
    out.WriteInteger(700);
    out.WriteString("lib.so");
    out.WriteInteger(1);
    out.WriteString("on_init");
    out.WriteString("");
    out.WriteInteger(2); // functions
    out.WriteInteger(700);
    out.WriteString("fn");
    out.WriteString("fn_ext");
    out.WriteInteger(12);
    out.WriteInteger(4);
    // All 17 types must be consumed though only 16 are kept. A reader stopping at 16 would take
    // the 9 as the return type and the 5 as the next function's version, and everything after
    // would be out of step.
    out.WriteInteger(17);
    for (int i = 0; i < 17; ++i)
        out.WriteInteger(i == 16 ? 9 : 1);
    out.WriteInteger(5); // not a type: read as real
    // The count of 2 includes this function. Reading more than its version word would swallow the
    // constant count that follows, so finding K below also proves that the stream stayed in step.
    out.WriteInteger(600); // a function of another version: this word only
    out.WriteInteger(1); // constants
    out.WriteInteger(700);
    out.WriteString("K");
    out.WriteString("42");
    // Writing leaves the position at the end, so the stream is rewound before it is read.
    out.SetPosition(0);

    CExtensionFile file;
    ASSERT_TRUE(file.LoadFromExeStream(&out));
    EXPECT_STREQ(file.GetFileName(), "lib.so");
    EXPECT_EQ(file.GetKind(), 1);
    EXPECT_STREQ(file.GetFunction_Init(), "on_init");
    EXPECT_EQ(file.GetFunction_Final(), nullptr) << "length 0 gives no text";
    ASSERT_EQ(file.GetFunctionsCount(), 2);
    const CExtensionFunction* fn = file.GetFunction(0);
    EXPECT_STREQ(fn->GetExternalName(), "fn_ext");
    EXPECT_EQ(fn->GetId(), 4);
    EXPECT_EQ(fn->GetArgCount(), 17);
    EXPECT_EQ(fn->GetArgType(15), 1);
    EXPECT_EQ(fn->GetReturnType(), 2);
    EXPECT_EQ(file.GetFunction(1)->GetName(), nullptr);
    EXPECT_EQ(file.GetFunction(1)->GetArgCount(), -1);
    ASSERT_EQ(file.GetConstantsCount(), 1);
    EXPECT_STREQ(file.ConstantFindName("K")->GetValue(), "42");

    // The same object is reused while it still holds two functions, so a count of 0 after the
    // refused load shows that the old contents are gone.
    CStream other;
    other.WriteInteger(701);
    other.SetPosition(0);
    EXPECT_FALSE(file.LoadFromExeStream(&other));
    EXPECT_EQ(file.GetFunctionsCount(), 0) << "the file was cleared first";
}

} // namespace
