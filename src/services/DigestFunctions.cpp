// The Base64, MD5 and SHA-1 script functions: digests of a string's UTF-8 bytes, of the string
// as 16-bit characters, and of a file of the save area or the bundle, as lowercase hex.

#include "services/ZumoFamilies.h"

#include "containers/functions/FunctionFamily.h"
#include "core/Base64.h"
#include "core/MD5.h"
#include "core/MemoryManager.h"
#include "core/SHA1.h"
#include "core/Utf8.h"
#include "platform/LoadSave.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

// One digest kind behind a common face: start, feed, finish as hex.
class CDigest {
public:
    explicit CDigest(bool sha1) : m_sha1(sha1)
    {
        if (m_sha1)
            SHA1Reset(&m_sha);
        else
            MD5Init(&m_md5);
    }
    CDigest(const CDigest&) = delete;
    CDigest& operator=(const CDigest&) = delete;
    // Every digest is finished, so the library's context is always released.
    ~CDigest()
    {
        if (!m_done)
            Hex();
    }

    void Feed(const void* bytes, size_t n)
    {
        // Fed in pieces the 32-bit count can hold.
        const auto* p = (const unsigned char*)bytes;
        while (n > 0) {
            const unsigned piece = n > 0x40000000u ? 0x40000000u : (unsigned)n;
            if (m_sha1)
                SHA1Input(&m_sha, p, piece);
            else
                MD5Update(&m_md5, p, piece);
            p += piece;
            n -= piece;
        }
    }

    // MD5: the 16 bytes as "%02x"; SHA-1: the five words as "%08x".
    std::string Hex()
    {
        m_done = true;
        char text[41];
        if (m_sha1) {
            SHA1Result(&m_sha);
            for (int i = 0; i < 5; ++i)
                snprintf(text + 8 * i, 9, "%08x", m_sha.Intermediate_Hash[i]);
        } else {
            MD5Final(&m_md5);
            for (int i = 0; i < 16; ++i)
                snprintf(text + 2 * i, 3, "%02x", m_md5.digest[i]);
        }
        return text;
    }

private:
    bool m_sha1;
    bool m_done = false;
    MD5_CTX m_md5;
    SHA1Context m_sha;
};

// The UTF-8 bytes of string argument 0.
void DigestUtf8(RValue& result, const RValue* args, bool sha1)
{
    const char* text = Arg_Text(args, 0);
    CDigest digest(sha1);
    digest.Feed(text, strlen(text));
    KZCreateString(&result, digest.Hex().c_str());
}

// String argument 0 as 16-bit units, low byte first; a character above 0xFFFF keeps its low
// 16 bits (no surrogate pairs).
void DigestUnicode(RValue& result, const RValue* args, bool sha1)
{
    const char* cursor = Arg_Text(args, 0);
    std::vector<unsigned char> units;
    for (uint32_t c; (c = utf8_extract_char(&cursor)) != 0;) {
        units.push_back((unsigned char)(c & 0xFF));
        units.push_back((unsigned char)((c >> 8) & 0xFF));
    }
    CDigest digest(sha1);
    digest.Feed(units.data(), units.size());
    KZCreateString(&result, digest.Hex().c_str());
}

// Feeds the whole file at a real path; false when it cannot be opened or read (a folder,
// say). Read in 64 KiB pieces: the digest does not depend on the piece size.
bool FeedFile(CDigest& digest, const char* path)
{
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    std::vector<unsigned char> chunk(1 << 16);
    ssize_t n;
    while ((n = read(fd, chunk.data(), chunk.size())) != 0) {
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            break;
        digest.Feed(chunk.data(), (size_t)n);
    }
    close(fd);
    return n == 0;
}

// The file named by argument 0: the save-area copy when there is one, else the bundle's;
// "" when neither can be read.
void DigestFile(RValue& result, const RValue* args, bool sha1)
{
    const char* name = Arg_Text(args, 0);
    char path[2048];
    bool found = false;
    CDigest digest(sha1);
    if (LoadSave::SaveFileExists(name))
        found = LoadSave::_GetSaveFileName(path, sizeof path, name) && FeedFile(digest, path);
    else if (LoadSave::BundleFileExists(name))
        found = LoadSave::_GetBundleFileName(path, sizeof path, name) && FeedFile(digest, path);
    const std::string hex = digest.Hex();
    KZCreateString(&result, found ? hex.c_str() : "");
}

} // namespace

void F_Zumo_Base64Encode(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    const char* text = Arg_Text(args, 0);
    const size_t n = strlen(text);
    std::vector<char> out(4 * ((n + 2) / 3) + 1);
    base64_encode(text, n, out.data());
    KZCreateString(&result, out.data());
}

// The decoded bytes up to the first zero byte.
void F_Zumo_Base64Decode(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    const char* text = Arg_Text(args, 0);
    std::vector<unsigned char> out(3 * strlen(text) / 4 + 4);
    base64_decode(text, out.size(), out.data(), true);
    out.back() = 0;
    KZCreateString(&result, (const char*)out.data());
}

void F_Zumo_MD5Utf8(RValue& result, CInstance*, CInstance*, int, RValue* args) { DigestUtf8(result, args, false); }

void F_Zumo_MD5Unicode(RValue& result, CInstance*, CInstance*, int, RValue* args) { DigestUnicode(result, args, false); }

void F_Zumo_MD5File(RValue& result, CInstance*, CInstance*, int, RValue* args) { DigestFile(result, args, false); }

void F_Zumo_SHA1Utf8(RValue& result, CInstance*, CInstance*, int, RValue* args) { DigestUtf8(result, args, true); }

void F_Zumo_SHA1Unicode(RValue& result, CInstance*, CInstance*, int, RValue* args) { DigestUnicode(result, args, true); }

void F_Zumo_SHA1File(RValue& result, CInstance*, CInstance*, int, RValue* args) { DigestFile(result, args, true); }
