// The orientation lock and power-save script functions. A desktop has neither: the requests
// are passed to the platform hooks, which accept and ignore them.

#include "services/PlatformHooks.h"
#include "services/ZumoFamilies.h"

#include "containers/functions/FunctionFamily.h"
#include "core/ArgReaders.h"
#include "gameloop/Options.h"
#include "platform/Shell.h"

// A flag above 0 locks the display to its current orientation; otherwise the orientations
// allowed at start-up apply again.
void F_Zumo_LockOrientation(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    Result_SetReal(result, 0.0);
    if (KZGetInt32(args, 0) > 0) {
        const int o = GetOrientation();
        RestrictOrientation(o == 0, o == 1, o == 2, o == 3);
    } else {
        RestrictOrientation(g_DefaultOrient_landscape, g_DefaultOrient_portrait, g_DefaultOrient_landscapeFlipped,
                            g_DefaultOrient_portraitFlipped);
    }
}

void F_Zumo_PowersaveEnable(RValue&, CInstance*, CInstance*, int, RValue* args) { KZPowersaveEnable(KZGetBool(args, 0)); }
