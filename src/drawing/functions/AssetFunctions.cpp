// The asset lookups: asset_get_index finds a resource (or else a project constant) by name,
// asset_get_type tells the kind of the resource a name belongs to. They search the tables in
// different orders, so a name held by both an object and a sprite has the object's kind but
// the sprite's index.

#include "drawing/functions/ResourceFunctions.h"

#include "assets/Background.h"
#include "assets/Font.h"
#include "assets/Sprite.h"
#include "audio/Audio.h"
#include "audio/Sound.h"
#include "containers/functions/FunctionFamily.h"
#include "core/ArgReaders.h"
#include "core/Constants.h"
#include "core/Script.h"
#include "gameloop/Object.h"
#include "gameloop/TimeLine.h"
#include "gameplay/Path.h"
#include "render/Shader.h"
#include "rooms/RoomTable.h"

#include <iterator>

namespace {

// The kind codes of asset_get_type.
enum EAssetKind {
    ASSET_NONE = -1,
    ASSET_OBJECT = 0,
    ASSET_SPRITE = 1,
    ASSET_SOUND = 2,
    ASSET_ROOM = 3,
    ASSET_BACKGROUND = 4,
    ASSET_PATH = 5,
    ASSET_SCRIPT = 6,
    ASSET_FONT = 7,
    ASSET_TIMELINE = 8,
    ASSET_SHADER = 10,
};

// The tables in the order asset_get_type searches them, with the kind each gives.
struct SAssetTable {
    int (*find)(const char* name);
    EAssetKind kind;
};
const SAssetTable s_typeOrder[] = {
    {Object_Find, ASSET_OBJECT},     {Sprite_Find, ASSET_SPRITE}, {Sound_Find, ASSET_SOUND},
    {Audio_Find, ASSET_SOUND},       {Background_Find, ASSET_BACKGROUND}, {Path_Find, ASSET_PATH},
    {Font_Find, ASSET_FONT},         {TimeLine_Find, ASSET_TIMELINE}, {Script_Find, ASSET_SCRIPT},
    {Room_Find, ASSET_ROOM},         {Shader_Find, ASSET_SHADER},
};

// asset_get_index(name): the resource's index (sprites, sounds, objects, ... first), else the
// newest project constant of that name with its value, else -1.
void F_ResourceGetIndex(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    Code_Constant_Find(KZGetString(args, 0), &result);
}

void F_ResourceGetType(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    const char* name = KZGetString(args, 0);
    EAssetKind kind = ASSET_NONE;
    if (name) {
        for (const SAssetTable& table : s_typeOrder) {
            if (table.find(name) >= 0) {
                kind = table.kind;
                break;
            }
        }
    }
    Result_SetReal(result, kind);
}

const SFunctionEntry s_assetFunctions[] = {
    {"asset_get_index", F_ResourceGetIndex, 1, true},
    {"asset_get_type", F_ResourceGetType, 1, true},
};

} // namespace

void InitAssetResourceFunctions() { Family_Register(s_assetFunctions, std::size(s_assetFunctions)); }
