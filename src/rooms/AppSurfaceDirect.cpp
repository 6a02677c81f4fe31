// Drawing the room straight into the window (see AppSurfaceDirect.h).
#include "rooms/AppSurfaceDirect.h"

#include "core/CodeTables.h"
#include "gameloop/Object.h"
#include "gameloop/Run.h"
#include "platform/GLHost.h"
#include "render/Surface.h"
#include "rooms/GraphicsWindow.h"
#include "rooms/Layer.h"
#include "rooms/Room.h"
#include "rooms/RoomDraw.h"

#include <cstring>

namespace {

// True when the compiled project may read application_surface: its variable table names it, or
// the game runs as bytecode (whose reads are not known in advance).
bool ProjectNamesTheSurface()
{
    static const SLLVMVars* s_checked = nullptr;
    static bool s_names = false;
    if (g_fCompiledToVM)
        return true;
    if (g_pLLVMVars != s_checked) {
        s_checked = g_pLLVMVars;
        s_names = false;
        for (SKZVar** v = g_pLLVMVars ? g_pLLVMVars->ppVars : nullptr; v && *v && !s_names; ++v)
            s_names = (*v)->pName && strcmp((*v)->pName, "application_surface") == 0;
    }
    return s_names;
}

} // namespace

bool AppSurface_DrawDirect(CRoom* room)
{
    if (!g_bUsingAppSurface || !g_Application_Surface_Autodraw || g_ApplicationSurfaceSeen || StackSP != 0 ||
        ProjectNamesTheSurface())
        return false;
    if (GR_Surface_Get_Width(g_ApplicationSurface) != g_DeviceWidth ||
        GR_Surface_Get_Height(g_ApplicationSurface) != g_DeviceHeight)
        return false;
    constexpr uint32_t kCovered = Object_DrawEventBit(EVENT_DRAW_PRE) | Object_DrawEventBit(EVENT_DRAW_POST);
    if (Object_DrawEventsAny() & kCovered)
        return false;
    // Layer scripts run in every pass, the pre- and post-draw ones included.
    for (const CLayer* layer = room->m_Layers.m_pFirst; layer; layer = layer->m_pNext)
        if (layer->m_beginScript != -1 || layer->m_endScript != -1)
            return false;
    return room->m_enableViews ? room->m_clearViewBackground : room->m_showColour;
}
