// The Base64 and digest script functions against published test vectors, the 16-bit "unicode"
// digests, and the file digests' choice between the save area and the bundle.
#include "ServicesCall.h"
#include "platform/FileLayer.h"

#include "support/Values.h"

namespace {

class DigestFunctions : public FileLayer {
protected:
    void SetUp() override
    {
        FileLayer::SetUp();
        RegisterServiceFamilies();
    }
    void TearDown() override
    {
        FINALIZE_Code_Function();
        FileLayer::TearDown();
    }
};

std::string Text(const char* name, const char* argument) { return TextResult(CallBuiltin(name, {Str(argument)})); }

} // namespace

TEST_F(DigestFunctions, StringDigestsGiveThePublishedValues)
{
    const struct {
        const char* name;
        const char* text;
        const char* digest;
    } cases[] = {
        {"md5_string_utf8", "", "d41d8cd98f00b204e9800998ecf8427e"},
        {"md5_string_utf8", "abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"md5_string_utf8", "message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"sha1_string_utf8", "", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {"sha1_string_utf8", "abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"sha1_string_utf8", "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
        // Two bytes a character, low byte first: UTF-16LE for these texts.
        {"md5_string_unicode", "a", "4144e195f46de78a3623da7364d04f11"},
        {"md5_string_unicode", "caf\xc3\xa9", "e6761f8efad3c44c6cc0fab0029757f9"},
        {"md5_string_unicode", "", "d41d8cd98f00b204e9800998ecf8427e"},
        {"sha1_string_unicode", "abc", "9f04f41a848514162050e3d68c1a7abb441dc2b5"},
        // A character above 0xFFFF keeps its low 16 bits: U+1F600 hashes as bytes 00 f6.
        {"md5_string_unicode", "\xf0\x9f\x98\x80", "5d7de98e4983ae257b57d9bd29e28f48"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Text(c.name, c.text), c.digest) << c.name << " \"" << c.text << "\"";

    // Not a string: the argument reader's error.
    KZErrorCapture errors;
    CallBuiltin("md5_string_utf8", {Num(1)});
    EXPECT_NE(std::string(errors.Text()).find("md5_string_utf8 argument 1 incorrect type"), std::string::npos)
        << errors.Text();
}

TEST_F(DigestFunctions, FileDigestsPreferTheSaveAreaCopy)
{
    Put(m_bundle + "both.txt", "bundle");
    Put(m_save + "both.txt", "abc");
    Put(m_bundle + "shipped.txt", "");
    std::filesystem::create_directories(m_save + "folder");
    const struct {
        const char* name;
        const char* md5;
        const char* sha1;
    } cases[] = {
        {"both.txt", "900150983cd24fb0d6963f7d28e17f72", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"shipped.txt", "d41d8cd98f00b204e9800998ecf8427e", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {"missing.txt", "", ""},
        {"folder", "", ""}, // there, but no file to read
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Text("md5_file", c.name), c.md5) << c.name;
        EXPECT_EQ(Text("sha1_file", c.name), c.sha1) << c.name;
    }
    // Longer than one read: 1,000,000 'a's, the published vector.
    Put(m_save + "million.txt", std::string(1000000, 'a'));
    EXPECT_EQ(Text("md5_file", "million.txt"), "7707d6ae4e027c70eea2a935c2296f21");
    EXPECT_EQ(Text("sha1_file", "million.txt"), "34aa973cd4c4daa4f61eeb2bdbad27316534016f");
}

TEST_F(DigestFunctions, Base64OfStrings)
{
    const struct {
        const char* name;
        const char* in;
        const char* out;
    } cases[] = {
        {"base64_encode", "hello", "aGVsbG8="},
        {"base64_encode", "", ""},
        {"base64_encode", "f", "Zg=="},
        {"base64_encode", "foobar", "Zm9vYmFy"},
        {"base64_decode", "aGVsbG8=", "hello"},
        {"base64_decode", "Zm9vYg", "foob"},
        {"base64_decode", "AGFi", ""},         // the first decoded byte is zero
        {"base64_decode", "YQBi", "a"},        // cut at the zero byte
        {"base64_decode", "Zm9v!YmFy", "foo"}, // stops outside the alphabet
    };
    for (const auto& c : cases)
        EXPECT_EQ(Text(c.name, c.in), c.out) << c.name << " " << c.in;
}
