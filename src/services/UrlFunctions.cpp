// The URL script functions: a web or mail address is handed to the desktop's opener; a name
// without a protocol (or with a drive letter) opens the file of that name from the save area
// or the bundle as a "file:/" URL. Only http, https and mailto addresses and those file URLs
// reach the opener; a "file:" URL given by the script is refused.

#include "services/ArgChecks.h"
#include "services/PlatformHooks.h"
#include "services/ZumoFamilies.h"

#include "containers/functions/FunctionFamily.h"
#include "core/Errors.h"
#include "platform/LoadSave.h"

#include <cstring>
#include <initializer_list>
#include <strings.h>

namespace {

// True when the text's protocol (before its first ':') is http, https or mailto, in any case.
bool ProtocolAllowed(const char* url, const char* colon)
{
    const size_t n = (size_t)(colon - url);
    for (const char* p : {"http", "https", "mailto"})
        if (n == strlen(p) && strncasecmp(url, p, n) == 0)
            return true;
    return false;
}

// The file branch: "file:/" and the save-area (else bundle) path of name in out. False after
// the protocol message when the file is in neither place.
bool FileURL(const char* name, char* out, size_t size)
{
    static const char PREFIX[] = "file:/";
    strcpy(out, PREFIX);
    char* path = out + sizeof PREFIX - 1;
    const int room = (int)(size - (sizeof PREFIX - 1));
    if (LoadSave::SaveFileExists(name)) {
        LoadSave::_GetSaveFileName(path, room, name);
    } else if (LoadSave::BundleFileExists(name)) {
        LoadSave::_GetBundleFileName(path, room, name);
    } else {
        Error_Show_Action("Protocol missing from URL. Should start with http, https, mailto etc or reference a "
                          "saved or included file.",
                          false);
        return false;
    }
    return true;
}

void OpenURLArgs(RValue& result, int argc, const RValue* args)
{
    if (!Zumo_CheckArgs(result, argc, args, "s"))
        return;
    const char* url = Arg_Text(args, 0);
    const char* colon = strchr(url, ':');
    if (!colon || colon - url == 1) {
        char buffer[1024];
        if (!FileURL(url, buffer, sizeof buffer))
            return;
        if (buffer[strlen("file:/")] != 0) {
            OpenURL(buffer);
            return;
        }
        // The path did not fit: the text itself is looked at as an address.
    }
    if (strncasecmp(url, "file:/", 6) == 0) {
        Error_Show_Action("file URI protocol not support.", false);
        return;
    }
    if (!colon || !ProtocolAllowed(url, colon)) {
        Error_Show_Action("url_open: unsupported protocol", false);
        return;
    }
    OpenURL(url);
}

} // namespace

void F_Zumo_OpenURL(RValue& result, CInstance*, CInstance*, int argc, RValue* args) { OpenURLArgs(result, argc, args); }

// The other arguments are ignored.
void F_Zumo_OpenURL_ext(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    OpenURLArgs(result, argc > 0 ? 1 : 0, args);
}

void F_Zumo_GetDomain(RValue& result, CInstance*, CInstance*, int, RValue*) { KZCreateString(&result, "localhost"); }

void F_Zumo_OpenURL_full(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    OpenURLArgs(result, argc > 0 ? 1 : 0, args);
}
