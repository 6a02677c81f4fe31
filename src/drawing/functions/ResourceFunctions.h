// The resource family of built-in functions: sprites, backgrounds, sounds and fonts with their
// prefetch and cache names, scripts, paths, timelines, objects, rooms and the asset lookups,
// registered in that order by InitResourceFunctions (gameloop/QSLFunctions.h).
#pragma once

#include "core/Functions.h"

// The groups of the family, in registration order.
void InitSpriteResourceFunctions();      // sprite queries, setters, loads, copies, prefetch, speed
void InitBackgroundResourceFunctions();  // background queries, creation, copies, prefetch
void InitSoundResourceFunctions();       // sound queries, ending with sound_delete and audio_delete
void InitFontResourceFunctions();        // fonts
void InitScriptResourceFunctions();      // scripts and script_execute
void InitPathResourceFunctions();        // paths
void InitTimelineResourceFunctions();    // timelines
void InitObjectResourceFunctions();      // objects
void InitRoomResourceFunctions();        // room templates
void InitAssetResourceFunctions();       // asset_get_index, asset_get_type

// script_execute(script, arguments...): calls the script with counted copies of the arguments.
void F_ScriptExecute(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
