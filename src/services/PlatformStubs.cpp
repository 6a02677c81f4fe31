// The script functions of services this platform does not have: advertising, clickable
// buttons, store rating, the social network, analytics, phone tiles, haptics, the online save
// service, permissions, extension stubs and the functions of other platforms. Each keeps its
// name, argument count and argument reading (so a wrong argument kind raises the reader's
// error, while an argument the call did not pass is not read) and gives a fixed result.

#include "services/ZumoFamilies.h"

#include "containers/functions/FunctionFamily.h"
#include "core/ArgReaders.h"
#include "core/Console.h"
#include "core/Errors.h"

namespace {

// Reads the arguments a pattern names, one letter per position: 'i' an integer, 's' a text.
void ReadArgs(int argc, const RValue* args, const char* pattern)
{
    for (int i = 0; pattern[i] && i < argc; ++i) {
        if (pattern[i] == 's')
            (void)KZGetString(args, i);
        else
            (void)KZGetInt32(args, i);
    }
}

// The social network's answer to every request it would send: 0, once the arguments are read.
void ZeroAfterReading(RValue& result, int argc, const RValue* args, const char* pattern)
{
    ReadArgs(argc, args, pattern);
    Result_SetReal(result, 0.0);
}

// Advertising slots are 0 to 4, tested unsigned so a negative slot is refused too.
bool AdSlotValid(int32_t slot)
{
    if ((uint32_t)slot <= 4)
        return true;
    Error_Show_Action("Illegal advertising slot number", false);
    return false;
}

// Integer argument i, or 0 when the call did not pass it.
int32_t IntArg(int argc, const RValue* args, int i) { return i < argc ? KZGetInt32(args, i) : 0; }

const char* const WINPHONE_NOT_SUPPORTED = "Windows Phone functionality not supported on this platform\n";

// A phone tile setter that wants exactly one text: the not-supported line for such a call,
// else its usage line.
void TileText(RValue& result, int argc, const RValue* args, const char* usage)
{
    Result_SetReal(result, 0.0);
    if (argc == 1 && RV_Kind(&args[0]) == KIND_STRING)
        dbg_csol->Output("%s", WINPHONE_NOT_SUPPORTED);
    else
        dbg_csol->Output("incorrect arguments to %s\n", usage);
}

} // namespace

// ---- Shared results ----

void F_Stub_Undefined(RValue&, CInstance*, CInstance*, int, RValue*) {}

void F_Stub_Zero(RValue& result, CInstance*, CInstance*, int, RValue*) { Result_SetReal(result, 0.0); }

void F_Stub_EmptyString(RValue& result, CInstance*, CInstance*, int, RValue*) { KZCreateString(&result, ""); }

void F_Platform_Function_Not_Supported(RValue& result, CInstance*, CInstance*, int, RValue*)
{
    Result_SetReal(result, -1.0);
}

// ---- Advertising and rating ----

void F_Zumo_EnableAds(RValue&, CInstance*, CInstance*, int argc, RValue* args) { ReadArgs(argc, args, "ii"); }

void F_Ads_Enable(RValue&, CInstance*, CInstance*, int argc, RValue* args) { ReadArgs(argc, args, "iii"); }

// "Zumo_DisableAds" is registered without arguments: a call without one disables slot 0.
void F_Zumo_DisableAds(RValue&, CInstance*, CInstance*, int argc, RValue* args)
{
    (void)AdSlotValid(IntArg(argc, args, 0));
}

void F_Ads_Move(RValue&, CInstance*, CInstance*, int argc, RValue* args)
{
    if (AdSlotValid(IntArg(argc, args, 2)))
        ReadArgs(argc, args, "ii");
}

void F_Ads_GetDisplaySize(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    (void)AdSlotValid(IntArg(argc, args, 0));
    Result_SetReal(result, 0.0);
}

void F_Ads_Event(RValue&, CInstance*, CInstance*, int argc, RValue* args) { ReadArgs(argc, args, "s"); }

void F_Zumo_LeaveRating(RValue&, CInstance*, CInstance*, int argc, RValue* args) { ReadArgs(argc, args, "ssss"); }

// ---- Social network ----

void F_Facebook_Login(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    ZeroAfterReading(result, argc, args, "ii");
}

void F_Facebook_Status(RValue& result, CInstance*, CInstance*, int, RValue*) { KZCreateString(&result, "IDLE"); }

void F_Facebook_GraphRequest(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    ZeroAfterReading(result, argc, args, "ssii");
}

void F_Facebook_Dialog(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    ZeroAfterReading(result, argc, args, "sii");
}

void F_Facebook_PostMessage(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    ZeroAfterReading(result, argc, args, "sssssss");
}

void F_Facebook_SendInvite(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    ZeroAfterReading(result, argc, args, "ssssi");
}

// ---- Analytics, haptics, the online save service ----

void F_Analytics_Event(RValue&, CInstance*, CInstance*, int argc, RValue* args) { ReadArgs(argc, args, "s"); }

// (name, then key and number pairs; a single argument left over is ignored). This platform has
// no analytics service, so a well-formed event goes nowhere.
void F_Analytics_EventExt(RValue&, CInstance*, CInstance*, int argc, RValue* args)
{
    ReadArgs(argc, args, "s");
    bool malformed = false;
    for (int i = 1; i + 1 < argc; i += 2)
        malformed |= RV_Kind(&args[i]) != KIND_STRING || RV_Kind(&args[i + 1]) != KIND_NUMBER;
    if (malformed)
        Error_Show("malformed analytics parameter must be string, number pair", false);
}

void F_Immersion_PlayEffect(RValue&, CInstance*, CInstance*, int argc, RValue* args) { ReadArgs(argc, args, "i"); }

// A string value without text: it reads as the empty string.
void F_Tombforge(RValue& result, CInstance*, CInstance*, int, RValue*)
{
    KZCreateString(&result, (const char*)nullptr);
}

// ---- Phone tiles ----

void F_WinPhone_TileTitle(RValue& r, CInstance*, CInstance*, int argc, RValue* args)
{
    TileText(r, argc, args, "winphone_tile_title( title )");
}
void F_WinPhone_TileBackTitle(RValue& r, CInstance*, CInstance*, int argc, RValue* args)
{
    TileText(r, argc, args, "winphone_tile_back_title( title )");
}
void F_WinPhone_TileBackContent(RValue& r, CInstance*, CInstance*, int argc, RValue* args)
{
    TileText(r, argc, args, "winphone_tile_back_content( content )");
}
void F_WinPhone_TileBackContentWide(RValue& r, CInstance*, CInstance*, int argc, RValue* args)
{
    TileText(r, argc, args, "winphone_tile_back_content_wide( content )");
}
void F_WinPhone_TileFrontImage(RValue& r, CInstance*, CInstance*, int argc, RValue* args)
{
    TileText(r, argc, args, "winphone_tile_front_image( filename )");
}
void F_WinPhone_TileFrontImageSmall(RValue& r, CInstance*, CInstance*, int argc, RValue* args)
{
    TileText(r, argc, args, "winphone_tile_front_image_small( filename )");
}
void F_WinPhone_TileFrontImageWide(RValue& r, CInstance*, CInstance*, int argc, RValue* args)
{
    TileText(r, argc, args, "winphone_tile_front_image_wide( filename )");
}
void F_WinPhone_TileBackImage(RValue& r, CInstance*, CInstance*, int argc, RValue* args)
{
    TileText(r, argc, args, "winphone_tile_back_image( filename )");
}
void F_WinPhone_TileBackImageWide(RValue& r, CInstance*, CInstance*, int argc, RValue* args)
{
    TileText(r, argc, args, "winphone_tile_back_image_wide( filename )");
}
void F_WinPhone_TileIconImage(RValue& r, CInstance*, CInstance*, int argc, RValue* args)
{
    TileText(r, argc, args, "winphone_tile_icon_image( filename )");
}
void F_WinPhone_TileSmallIconImage(RValue& r, CInstance*, CInstance*, int argc, RValue* args)
{
    TileText(r, argc, args, "winphone_tile_small_icon_image( filename )");
}
void F_WinPhone_TileSmallBackgroundImage(RValue& r, CInstance*, CInstance*, int argc, RValue* args)
{
    TileText(r, argc, args, "winphone_tile_small_background_image( filename )");
}

// The count and the background colour: no check, the result left undefined.
void F_WinPhone_TileUnchecked(RValue&, CInstance*, CInstance*, int, RValue*)
{
    dbg_csol->Output("%s", WINPHONE_NOT_SUPPORTED);
}

void F_WinPhone_TileWideContent(RValue& result, CInstance*, CInstance*, int, RValue*)
{
    dbg_csol->Output("%s", WINPHONE_NOT_SUPPORTED);
    Result_SetReal(result, 0.0);
}

// One to nine file names, the first a text.
void F_WinPhone_TileCycleImages(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    Result_SetReal(result, 0.0);
    if (argc < 1 || argc > 9 || RV_Kind(&args[0]) != KIND_STRING) {
        dbg_csol->Output("incorrect arguments to winphone_tile_cycle_images( filename1, filename2, ... up to "
                         "filename9 )\n");
        Error_Show_Action("Illegal argument count", false);
        return;
    }
    dbg_csol->Output("%s", WINPHONE_NOT_SUPPORTED);
}
