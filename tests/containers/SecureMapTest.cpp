// Secure map files: the file's bytes, the machine tag, round trips through files and buffers,
// and every way a load or a save can be refused.
#include "DsCall.h"
#include "containers/BufferTable.h"
#include "containers/SecureMap.h"
#include "core/Base64.h"
#include "core/Errors.h"
#include "platform/LoadSave.h"
#include "support/TestSaveArea.h"

#include <cctype>
#include <string>

namespace {

// The tag of the identifier below, worked out by hand from the recipe: q = '7' mod 40 = 15, the
// digits "090" ('f' XOR the odd mixing value), then the two digests' words interleaved.
const char* const TAG_FOR_TEST = "23013ad49379fd7acacd59033869b86a021c894f13bc0d23698216a100351093e12fe7e68df296c0";

// Adds a test save area to the data structure fixture. The base SetUp runs first because the tests
// call the script functions it prepares.
class SecureMap : public DsFamily {
protected:
    void SetUp() override
    {
        DsFamily::SetUp();
        UseTestSaveArea("secure_");
    }
};

// Builds the string from the reported length, so zero bytes in the file survive. The returned
// block belongs to the caller and is freed only after it has been copied. A missing file gives a
// marker text, which makes a failed comparison easy to read.
std::string ReadFile(const char* name)
{
    int length = 0;
    char* data = LoadSave::ReadSaveFile(name, &length);
    std::string s = data ? std::string(data, (size_t)length) : "<missing>";
    KZ_FREE(data);
    return s;
}

// A failed ASSERT leaves only this helper, not the calling test, though the test is still marked
// as failed.
void WriteFile(const char* name, const std::string& bytes)
{
    ASSERT_TRUE(LoadSave::WriteFile(name, bytes.data(), (int)bytes.size()));
}

// The tag of the machine running the test, copied into a string so that callers have nothing to
// free. It is empty if no tag could be made.
std::string MyTag()
{
    char* tag = EncryptUDID();
    std::string s = tag ? tag : "";
    KZ_FREE(tag);
    return s;
}

// Loads through the script function; a result of 0 or more is the new map's index, and -1 means
// the load was refused.
double Load(const char* name) { return NumberOf(Call("ds_map_secure_load", {Str(name)})); }

} // namespace

TEST_F(SecureMap, AnEmptyMapIsAn88ByteFile)
{
    const double map = NumberOf(Call("ds_map_create", {}));
    EXPECT_EQ(NumberOf(Call("ds_map_secure_save", {Num(map), Str("empty.dat")})), 0.0);
    const std::string bytes = ReadFile("empty.dat");
    // 80 characters of tag followed by 8 characters of Base64 make the 88.
    ASSERT_EQ(bytes.size(), 88u);
    EXPECT_EQ(bytes.substr(0, 80), MyTag());
    EXPECT_EQ(bytes.substr(80), "eyB9AA==");
    for (char c : bytes.substr(0, 80))
        EXPECT_TRUE(isdigit((unsigned char)c) || (c >= 'a' && c <= 'f')) << c;
}

TEST_F(SecureMap, TheTagRecipeIsFixed)
{
    // Files written by any build on a machine must load in every other build on it.
    char* tag = EncryptUDIDFor("0123456789abcdef0123456789abcdef01234567");
    EXPECT_STREQ(tag, TAG_FOR_TEST);
    KZ_FREE(tag);
    EXPECT_EQ(EncryptUDIDFor(""), nullptr);
    char* other = EncryptUDIDFor("fedcba9876543210fedcba9876543210fedcba98");
    EXPECT_STRNE(other, MyTag().c_str());
    // The check compares with this machine's own tag, so a well-formed tag made from another
    // identifier must fail.
    EXPECT_FALSE(CheckEncryptedUDID(other));
    EXPECT_TRUE(CheckEncryptedUDID(MyTag().c_str()));
    KZ_FREE(other);
}

TEST_F(SecureMap, ARoundTripGivesANewMapWithTheSameContent)
{
    const double map = NumberOf(Call("ds_map_create", {}));
    const double list = NumberOf(Call("ds_list_create", {}));
    const double inner = NumberOf(Call("ds_map_create", {}));
    Call("ds_map_add", {Num(inner), Str("Color"), Num(16777215)});
    // The quotes and the line break must be escaped in the saved text and restored on loading.
    Call("ds_list_add", {Num(list), Num(1.5), Str("shape \"one\"\n"), Num(inner)});
    // Without the mark, item 2 is only a number that happens to be a map's index; the mark makes
    // the save write the map's content.
    Call("ds_list_mark_as_map", {Num(list), Num(2)});
    Call("ds_map_add", {Num(map), Str("X Dif"), Num(-12.25)});
    Call("ds_map_add", {Num(map), Str("Sprite Index"), Num(3)});
    Call("ds_map_add", {Num(map), Str("Name"), Str("obj_Buzzer")});
    Call("ds_map_add", {Num(map), Str("Animating"), Bool(1)});
    // This is 2^32 + 5, so keeping only the low 32 bits leaves the 5 expected after loading.
    Call("ds_map_add", {Num(map), Str("Big"), Int64(4294967301LL)});
    Call("ds_map_add_list", {Num(map), Str("Frames"), Num(list)});
    Call("ds_map_secure_save", {Num(map), Str("frames/shape.dat")});

    const double loaded = Load("frames/shape.dat");
    ASSERT_GE(loaded, 0.0);
    // The original map is still alive, so its index cannot be reused and the loaded map must get
    // another.
    EXPECT_NE(loaded, map);
    EXPECT_NE(Load("frames/shape.dat"), loaded) << "each load makes a new map";
    EXPECT_EQ(NumberOf(Call("ds_map_size", {Num(loaded)})), 6.0);
    EXPECT_EQ(NumberOf(Call("ds_map_find_value", {Num(loaded), Str("X Dif")})), -12.25);
    EXPECT_EQ(NumberOf(Call("ds_map_find_value", {Num(loaded), Str("Sprite Index")})), 3.0);
    EXPECT_EQ(TextResult(Call("ds_map_find_value", {Num(loaded), Str("Name")})), "obj_Buzzer");
    EXPECT_EQ(NumberOf(Call("ds_map_find_value", {Num(loaded), Str("Animating")})), 1.0);
    EXPECT_EQ(NumberOf(Call("ds_map_find_value", {Num(loaded), Str("Big")})), 5.0) << "cut to 32 bits";
    const double frames = NumberOf(Call("ds_map_find_value", {Num(loaded), Str("Frames")}));
    // Nested structures are rebuilt as well, so the loaded list has its own index rather than the
    // saved one.
    EXPECT_NE(frames, list);
    EXPECT_EQ(NumberOf(Call("ds_list_find_value", {Num(frames), Num(0)})), 1.5);
    EXPECT_EQ(TextResult(Call("ds_list_find_value", {Num(frames), Num(1)})), "shape \"one\"\n");
    const double shape = NumberOf(Call("ds_list_find_value", {Num(frames), Num(2)}));
    EXPECT_EQ(NumberOf(Call("ds_map_find_value", {Num(shape), Str("Color")})), 16777215.0);
    // The loaded map owns what it holds.
    Call("ds_map_destroy", {Num(loaded)});
    EXPECT_FALSE(DS_Exists((int)frames, DS_TYPE_LIST));
    EXPECT_FALSE(DS_Exists((int)shape, DS_TYPE_MAP));
}

TEST_F(SecureMap, LoadsAreRefusedWithMinusOne)
{
    const double map = NumberOf(Call("ds_map_create", {}));
    Call("ds_map_add", {Num(map), Str("k"), Num(1)});
    Call("ds_map_secure_save", {Num(map), Str("good.dat")});
    const std::string good = ReadFile("good.dat");
    // Taken after the setup, so the comparison further down counts only maps left behind by
    // refused loads.
    const int mapsBefore = mapnumb;

    // Any one altered tag byte.
    for (size_t i = 0; i < 80; ++i) {
        std::string bad = good;
        // Swapping to '0', or to '1' where a '0' already stands, guarantees a change and keeps the
        // byte a valid hex digit. The tag is therefore refused for its value, not for a bad
        // character.
        bad[i] = bad[i] == '0' ? '1' : '0';
        EXPECT_EQ(SecureMap_Decode(bad.data(), (int)bad.size()), -1) << i;
    }
    std::string bad = good;
    // Repeats one alteration through a file, since the loop above calls the decoder directly on
    // memory.
    bad[5] ^= 1;
    WriteFile("bad.dat", bad);
    EXPECT_EQ(Load("bad.dat"), -1.0);

    // Another machine's tag, a short file, a missing file, text that is not a JSON object.
    char* other = EncryptUDIDFor("another machine 00000000000000000000000");
    WriteFile("other.dat", std::string(other) + good.substr(80));
    KZ_FREE(other);
    // 40 bytes is half a tag, so the length has to be checked before the tag is compared.
    WriteFile("short.dat", good.substr(0, 40));
    char encoded[64];
    // The length 7 counts the six characters and the terminator. With a valid tag in front, only
    // the content, an array instead of an object, can cause the refusal.
    base64_encode("[1, 2]", 7, encoded);
    WriteFile("array.dat", good.substr(0, 80) + encoded);
    KZErrorCapture errors;
    // The last name points outside the save area and is refused as quietly as the others.
    for (const char* name : {"other.dat", "short.dat", "missing.dat", "array.dat", "../escape.dat"})
        EXPECT_EQ(Load(name), -1.0) << name;
    EXPECT_EQ(errors.Count(), 0) << "no messages";
    EXPECT_EQ(mapnumb, mapsBefore) << "no map created";

    // Base64 stops at a character outside the alphabet; the JSON before it decides.
    WriteFile("tail.dat", good + "\n!garbage");
    EXPECT_GE(Load("tail.dat"), 0.0);
}

TEST_F(SecureMap, SavesOfNoMapAreRefusedAndFailedWritesReported)
{
    const double map = NumberOf(Call("ds_map_create", {}));
    Call("ds_map_secure_save", {Num(map), Str("keep.dat")});
    const std::string kept = ReadFile("keep.dat");

    KZErrorCapture errors;
    Call("ds_map_destroy", {Num(map)});
    // The result is 0 here just as for a successful save, so a script cannot tell them apart by
    // it; the report and the unchanged file show the refusal.
    EXPECT_EQ(NumberOf(Call("ds_map_secure_save", {Num(map), Str("keep.dat")})), 0.0);
    EXPECT_TRUE(Reported(errors, "Data structure with index does not exist."));
    EXPECT_EQ(ReadFile("keep.dat"), kept) << "the file is not overwritten";

    const double live = NumberOf(Call("ds_map_create", {}));
    // A failed write is printed to the console instead of being reported as an error, so standard
    // output is captured around the call.
    testing::internal::CaptureStdout();
    Call("ds_map_secure_save", {Num(live), Str("../outside.dat")});
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "ds_map_secure_save: could not write the file \"../outside.dat\"\n");
}

TEST_F(SecureMap, BuffersHoldTheSameText)
{
    const double map = NumberOf(Call("ds_map_create", {}));
    Call("ds_map_add", {Num(map), Str("k"), Str("v")});
    const int32_t buffer = CreateBuffer(1, 1, 1);
    EXPECT_EQ(NumberOf(Call("ds_map_secure_save_buffer", {Num(map), Num(buffer)})), 0.0);
    Call("ds_map_secure_save", {Num(map), Str("same.dat")});
    const std::string file = ReadFile("same.dat");
    // Comparing the used size as well as the bytes shows that the buffer holds the file's text
    // with nothing after it.
    EXPECT_EQ(std::string((const char*)GetIBuffer(buffer)->m_pData, (size_t)GetIBuffer(buffer)->m_UsedSize), file);

    // Loading reads from the current position, which saving left after the text.
    GetIBuffer(buffer)->Seek(0, 0);
    const double loaded = NumberOf(Call("ds_map_secure_load_buffer", {Num(buffer)}));
    ASSERT_GE(loaded, 0.0);
    EXPECT_EQ(TextResult(Call("ds_map_find_value", {Num(loaded), Str("k")})), "v");

    KZErrorCapture errors;
    // The next index has no buffer. Loading from it fails silently, while saving to it gives the
    // same -1 but also reports an error.
    EXPECT_EQ(NumberOf(Call("ds_map_secure_load_buffer", {Num(buffer + 1)})), -1.0);
    EXPECT_EQ(errors.Count(), 0);
    EXPECT_EQ(NumberOf(Call("ds_map_secure_save_buffer", {Num(map), Num(buffer + 1)})), -1.0);
    EXPECT_TRUE(Reported(errors, "Illegal Buffer Index"));
    FreeIBuffer(buffer);
}
