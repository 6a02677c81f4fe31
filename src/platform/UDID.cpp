// The machine identifier on Linux. The hardware address of a network interface is what the
// identifier has always been built from; interfaces are taken in name order so the choice does
// not depend on the order the kernel lists them in, and loopback and all-zero addresses are
// skipped because they are the same on every machine. A machine without such an interface
// falls back to the systemd machine id. The raw bytes are hashed so the identifier never shows
// the address itself.
#include "platform/UDID.h"

#include "core/MemoryManager.h"
#include "core/SHA1.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int ARPHRD_LOOPBACK_TYPE = 772;

std::string ReadFirstLine(const std::string& path)
{
    std::ifstream in(path);
    std::string line;
    if (in)
        std::getline(in, line);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r' || line.back() == ' '))
        line.pop_back();
    return line;
}

// The bytes of a "aa:bb:..." address; empty when it is malformed or all zero.
std::vector<unsigned char> ParseAddress(const std::string& text)
{
    std::vector<unsigned char> bytes;
    bool nonZero = false;
    size_t i = 0;
    while (i + 2 <= text.size()) {
        unsigned value = 0;
        if (sscanf(text.c_str() + i, "%2x", &value) != 1)
            return {};
        bytes.push_back((unsigned char)value);
        nonZero = nonZero || value != 0;
        i += 2;
        if (i < text.size() && text[i] != ':')
            return {};
        ++i;
    }
    if (!nonZero)
        bytes.clear();
    return bytes;
}

std::vector<unsigned char> FirstHardwareAddress()
{
    std::vector<std::string> names;
    if (DIR* dir = opendir("/sys/class/net")) {
        while (dirent* e = readdir(dir)) {
            if (e->d_name[0] != '.')
                names.emplace_back(e->d_name);
        }
        closedir(dir);
    }
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        const std::string base = "/sys/class/net/" + name + "/";
        if (name == "lo" || ReadFirstLine(base + "type") == std::to_string(ARPHRD_LOOPBACK_TYPE))
            continue;
        std::vector<unsigned char> bytes = ParseAddress(ReadFirstLine(base + "address"));
        if (!bytes.empty())
            return bytes;
    }
    return {};
}

std::string Sha1Hex(const unsigned char* bytes, size_t count)
{
    SHA1Context ctx;
    SHA1Reset(&ctx);
    SHA1Input(&ctx, bytes, (unsigned)count);
    SHA1Result(&ctx);
    char text[41];
    for (int i = 0; i < 5; ++i)
        snprintf(text + i * 8, 9, "%08x", ctx.Intermediate_Hash[i]);
    return text;
}

std::string ComputeUDID()
{
    std::vector<unsigned char> source = FirstHardwareAddress();
    if (source.empty()) {
        const std::string id = ReadFirstLine("/etc/machine-id");
        source.assign(id.begin(), id.end());
    }
    return Sha1Hex(source.data(), source.size());
}

} // namespace

const char* GetUDID()
{
    static const std::string s_udid = ComputeUDID();
    return s_udid.c_str();
}

void KZUDID(char** out)
{
    if (out)
        *out = KZStrDup(GetUDID());
}
