// The host queries of the platform-information functions, on a POSIX system: the kernel
// release stands for the system version, the locale variables for the preferred language,
// the interface list for network reachability. The display resolution comes from the platform
// layer and the OpenGL strings from the renderer.

#include "services/PlatformHooks.h"

#include "containers/DsHelpers.h"
#include "containers/DsTables.h"
#include "core/Console.h"
#include "core/MemoryManager.h"
#include "platform/Platform.h"
#include "render/GraphicsInfo.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ifaddrs.h>
#include <net/if.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace {

char* g_pCurrentLanguageName = nullptr;
char* g_pCurrentRegionName = nullptr;

// The locale that messages follow: the first of LC_ALL, LC_MESSAGES and LANG that is set and
// not empty.
const char* UserLocale()
{
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = getenv(name);
        if (value && *value)
            return value;
    }
    return nullptr;
}

void CacheLocale()
{
    if (g_pCurrentLanguageName)
        return;
    char language[3], region[16];
    Zumo_ParseLocale(UserLocale(), language, sizeof language, region, sizeof region);
    g_pCurrentLanguageName = KZStrDup(language);
    g_pCurrentRegionName = KZStrDup(region);
}

// Copies at most n bytes of text into out (size bytes, terminated).
void CopyCut(char* out, size_t size, const char* text, size_t n)
{
    if (n > size - 1)
        n = size - 1;
    memcpy(out, text, n);
    out[n] = 0;
}

// The OpenGL strings are cut as the map's texts are: 2047 bytes at most.
constexpr int GL_STRING_MAX = 2047;

} // namespace

int GetDeviceM() { return -1; }

int GetCPUDetailsM() { return 0; }

int GetOrientation() { return 0; }

void KZPowersaveEnable(bool) {}

int OpenURL(const char* text)
{
    char program[] = "xdg-open";
    char* argv[] = {program, const_cast<char*>(text), nullptr};
    pid_t pid;
    if (posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) != 0) {
        dbg_csol->Output("OpenURL: cannot start %s\n", program);
        return 0;
    }
    // The opener may run until the program it started ends; reap it away from the game.
    std::thread([pid] {
        int status;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return 0;
}

int32_t Zumo_PackVersion(int major, int minor, int patch)
{
    uint32_t packed = ((uint32_t)major << 24) | (((uint32_t)minor << 12) & 0xFFF000u) | ((uint32_t)patch & 0xFFFu);
    return (int32_t)packed;
}

void Zumo_ParseVersion(const char* release, int* major, int* minor, int* patch)
{
    int* parts[] = {major, minor, patch};
    for (int* p : parts)
        *p = 0;
    const char* at = release ? release : "";
    for (int i = 0; i < 3 && isdigit((unsigned char)*at); ++i) {
        // Capped well above what the packing keeps, so a long run of digits cannot overflow.
        long n = 0;
        for (; isdigit((unsigned char)*at); ++at)
            n = std::min(n * 10 + (*at - '0'), 0xFFFFFFL);
        *parts[i] = (int)n;
        if (*at != '.')
            break;
        ++at;
    }
}

double GetVersionM()
{
    int major, minor, patch;
    utsname name;
    Zumo_ParseVersion(uname(&name) == 0 ? name.release : nullptr, &major, &minor, &patch);
    return Zumo_PackVersion(major, minor, patch);
}

double GetBrowserWidthM() { return g_DeviceWidth; }

double GetBrowserHeightM() { return g_DeviceHeight; }

int Os_Get_Info()
{
    DS_AutoMutex lock;
    char vendor[GL_STRING_MAX + 1], renderer[GL_STRING_MAX + 1], version[GL_STRING_MAX + 1];
    snprintf(vendor, sizeof vendor, "%s", GR_GetGLVendor());
    snprintf(renderer, sizeof renderer, "%s", GR_GetGLRenderer());
    snprintf(version, sizeof version, "%s", GR_GetGLVersion());
    return CreateDsMap(3, "gl_vendor_string", 0.0, (const char*)vendor, "gl_renderer_string", 0.0,
                       (const char*)renderer, "gl_version_string", 0.0, (const char*)version);
}

void Zumo_ParseLocale(const char* name, char* language, size_t languageSize, char* region, size_t regionSize)
{
    size_t languageEnd = name ? strcspn(name, "_.@") : 0;
    if (languageEnd == 0 || (languageEnd == 1 && name[0] == 'C') ||
        (languageEnd == 5 && strncmp(name, "POSIX", 5) == 0)) {
        CopyCut(language, languageSize, "en", 2);
        CopyCut(region, regionSize, "", 0);
        return;
    }
    CopyCut(language, languageSize, name, languageEnd < 2 ? languageEnd : 2);
    const char* at = name + languageEnd;
    if (*at == '_') {
        ++at;
        CopyCut(region, regionSize, at, strcspn(at, ".@"));
    } else {
        CopyCut(region, regionSize, "", 0);
    }
}

const char* GetLanguageString()
{
    CacheLocale();
    return g_pCurrentLanguageName;
}

const char* GetRegionString()
{
    CacheLocale();
    return g_pCurrentRegionName;
}

double GetDPIX()
{
    float x, y;
    Platform_GetDisplayDPI(&x, &y);
    return x;
}

double GetDPIY()
{
    float x, y;
    Platform_GetDisplayDPI(&x, &y);
    return y;
}

bool GetIsNetworkConnected()
{
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return false;
    bool connected = false;
    for (ifaddrs* a = list; a && !connected; a = a->ifa_next) {
        const unsigned up = IFF_UP | IFF_RUNNING;
        bool hasAddress = a->ifa_addr && (a->ifa_addr->sa_family == AF_INET || a->ifa_addr->sa_family == AF_INET6);
        connected = hasAddress && (a->ifa_flags & up) == up && !(a->ifa_flags & IFF_LOOPBACK);
    }
    freeifaddrs(list);
    return connected;
}
