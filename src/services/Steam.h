// The Steam services layer.
// TODO: placeholder until Steam services exist: only the workshop flag.
#pragma once

// Set by the Steam layer for workshop builds; the calling-convention constants are left out
// while it is set.
extern bool g_SteamWorkshop;
