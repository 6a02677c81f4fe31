// Screenshots: the game takes over the client's screenshot key (the client only tells it when
// the user asked for one; scripts poll the flag) and hands saved images to the user's library.

#include "services/steam/SteamCloud.h"

#include "core/Console.h"
#include "platform/SupportFile.h"
#include "services/steam/SteamCallbacks.h"
#include "services/steam/SteamServices.h"

#include <string>

namespace {

class ScreenshotCallbacks {
public:
    ScreenshotCallbacks() : m_request(this, &ScreenshotCallbacks::OnScreenshotRequest) {}

    void OnScreenshotRequest(ScreenshotRequested_t*) { m_bRequested = true; }

    bool m_bRequested = false;

private:
    CSteamCallback<ScreenshotCallbacks, ScreenshotRequested_t> m_request;
};

ScreenshotCallbacks* s_screenshots = nullptr;

} // namespace

void Steam_Screenshots_Init()
{
    delete s_screenshots;
    s_screenshots = new ScreenshotCallbacks();
    if (ISteamScreenshots* screenshots = g_SteamContext.m_pSteamScreenshots)
        screenshots->HookScreenshots(true);
}

void Steam_Screenshots_Shutdown()
{
    delete s_screenshots;
    s_screenshots = nullptr;
}

bool Steam_Screenshots_IsScreenshotRequested()
{
    if (!s_screenshots || !s_screenshots->m_bRequested)
        return false;
    s_screenshots->m_bRequested = false;
    return true;
}

int64_t Steam_Screenshots_SendScreenshotToSteam(const char* file, int32_t width, int32_t height)
{
    const std::string path = FindLocalFile(file);
    if (path.empty()) {
        dbg_csol->Output("steam_send_screenshot: failed to find file %s\n", file);
        return -1;
    }
    ISteamScreenshots* screenshots = g_SteamContext.m_pSteamScreenshots;
    return screenshots ? (int64_t)screenshots->AddScreenshotToLibrary(path.c_str(), nullptr, width, height) : -1;
}
