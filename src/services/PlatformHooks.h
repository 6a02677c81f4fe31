// The host system behind the platform-information functions: device and version numbers,
// the user's language and region, the display resolution, the network state and the
// graphics information map; and the desktop's URL opener and the power-save switch.
#pragma once

#include <cstddef>
#include <cstdint>

// device_ios_unknown (-1): this is no handheld device.
int GetDeviceM();
// No CPU details are reported: 0.
int GetCPUDetailsM();
// The device orientation: a desktop has none, 0 (landscape).
int GetOrientation();
// Power saving on a desktop: accepted and ignored.
void KZPowersaveEnable(bool enable);
// Hands the text, as one argument, to the desktop's opener (xdg-open, found on PATH, started
// without a shell); the child is reaped by a thread of its own so the game never waits for it.
// Returns 0.
int OpenURL(const char* text);
// The system version packed as Zumo_PackVersion does, from the kernel release; parts that
// cannot be read count as 0.
double GetVersionM();
// The window's drawable size in pixels, as reals.
double GetBrowserWidthM();
double GetBrowserHeightM();
// A new ds_map with "gl_vendor_string", "gl_renderer_string" and "gl_version_string" (each at
// most 2047 bytes; "" without an OpenGL context); its id, which the caller owns.
int Os_Get_Info();
// The user's language ("en") and region ("GB"): read once from LC_ALL, LC_MESSAGES, then LANG,
// and kept for the rest of the run.
const char* GetLanguageString();
const char* GetRegionString();
// The main window's dots per inch, horizontally and vertically; 0 without a window.
double GetDPIX();
double GetDPIY();
// True when a non-loopback interface is up and running with an IPv4 or IPv6 address.
bool GetIsNetworkConnected();

// (major << 24) | (minor << 12 & 0xFFF000) | (patch & 0xFFF), as a signed 32-bit number.
int32_t Zumo_PackVersion(int major, int minor, int patch);
// Reads the leading "major.minor.patch" numbers of a release text ("6.1.0-18-amd64": 6, 1, 0);
// a number that is not there reads as 0.
void Zumo_ParseVersion(const char* release, int* major, int* minor, int* patch);
// Splits a locale name ("en_GB.UTF-8") into the first two letters of its language ("en") and
// its region ("GB"), cut to fit the buffers; none, "C" or "POSIX" give "en" and "".
void Zumo_ParseLocale(const char* name, char* language, size_t languageSize, char* region, size_t regionSize);
