// The machine identifier on Linux. The primary interface is the first by name that is not a
// loopback and has a non-zero hardware address (names carry no meaning here, so the order of
// names keeps the choice stable); a machine without one falls back to the systemd machine id.
// The identifier is computed once per run.
#include "platform/UDID.h"

#include "core/MemoryManager.h"
#include "core/SHA1.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <string>

namespace {

constexpr int ADDRESS_BYTES = 6;

bool NonZero(const unsigned char* bytes)
{
    for (int i = 0; i < ADDRESS_BYTES; ++i) {
        if (bytes[i])
            return true;
    }
    return false;
}

std::string MachineIdText()
{
    std::ifstream in("/etc/machine-id");
    std::string line;
    std::getline(in, line);
    return line;
}

std::string ComputeUDID()
{
    char address[18];
    const std::string source = UDID_MacAddressForInterface(nullptr, address) ? std::string(address) : MachineIdText();
    char digest[41];
    UDID_Sha1(source.c_str(), digest);
    return digest;
}

} // namespace

bool UDID_MacAddressForInterface(const char* name, char out[18])
{
    out[0] = '\0';
    if (name && if_nametoindex(name) == 0) {
        printf("Error: if_nametoindex error\n");
        return false;
    }
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return false;
    const unsigned char* best = nullptr;
    const char* bestName = nullptr;
    for (const ifaddrs* a = list; a; a = a->ifa_next) {
        if (!a->ifa_addr || a->ifa_addr->sa_family != AF_PACKET || !a->ifa_name)
            continue;
        const auto* link = (const sockaddr_ll*)a->ifa_addr;
        if (link->sll_halen != ADDRESS_BYTES)
            continue;
        const bool wanted = name ? strcmp(a->ifa_name, name) == 0
                                 : !(a->ifa_flags & IFF_LOOPBACK) && NonZero(link->sll_addr) &&
                                       (!bestName || strcmp(a->ifa_name, bestName) < 0);
        if (wanted) {
            best = link->sll_addr;
            bestName = a->ifa_name;
        }
    }
    if (best) {
        snprintf(out, 18, "%02X:%02X:%02X:%02X:%02X:%02X", best[0], best[1], best[2], best[3], best[4], best[5]);
    }
    freeifaddrs(list);
    return best != nullptr;
}

void UDID_Sha1(const char* text, char out[41])
{
    SHA1Context ctx;
    SHA1Reset(&ctx);
    SHA1Input(&ctx, (const unsigned char*)text, (unsigned)strlen(text));
    SHA1Result(&ctx);
    for (int i = 0; i < 5; ++i)
        snprintf(out + i * 8, 9, "%08x", ctx.Intermediate_Hash[i]);
}

char* GetUDID()
{
    static const std::string s_udid = ComputeUDID();
    return strdup(s_udid.c_str());
}

void KZUDID(char** out)
{
    if (!out)
        return;
    char* id = GetUDID();
    *out = KZStrDup(id ? id : "");
    free(id);
}
