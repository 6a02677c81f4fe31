// The "resource" object of object mode: every resource name of the loaded game mapped to its
// index, kind after kind. Two resources of one name share a property, which keeps the index of
// the one added last.

#include "js/GlobalObject.h"

#include "assets/Background.h"
#include "assets/Font.h"
#include "assets/Sprite.h"
#include "audio/AudioSound.h"
#include "audio/Sound.h"
#include "core/ObjectBase.h"
#include "core/Script.h"
#include "gameloop/Object.h"
#include "gameplay/Path.h"
#include "gameloop/TimeLine.h"
#include "render/Shader.h"
#include "rooms/RoomTable.h"
#include "js/StartUp.h"

namespace {

int ObjectCount() { return g_ObjectNumber; }
int ShaderCount() { return g_ShaderTotal; }
const char* ShaderName(int index)
{
    Shader* s = GetShader(index);
    return s ? s->m_pName : nullptr;
}

// One kind of resource: its slot count, existence test and name.
const struct {
    int (*count)();
    bool (*exists)(int);
    const char* (*name)(int);
} s_kinds[] = {
    {ObjectCount, Object_Exists, Object_Name},
    {Sprite_Number, Sprite_Exists, Sprite_Name},
    {Sound_Number, Sound_Exists, Sound_Name},
    {Audio_Number, Audio_Exists, Audio_Name},
    {Background_Number, Background_Exists, Background_Name},
    {Path_Number, Path_Exists, Path_Name},
    {Font_Number, Font_Exists, Font_Name},
    {TimeLine_Number, TimeLine_Exists, TimeLine_Name},
    {Script_Number, Script_Exists, Script_Name},
    {Room_Number, Room_Exists, Room_Name},
    {ShaderCount, ShaderExists, ShaderName},
};

} // namespace

void JS_ResourceSetup()
{
    if (!g_pGlobal)
        return;
    RValue made;
    RV_Clear(&made);
    KZObjectBase* resources = KZSetInstance(&made);
    JS_StandardObjectStart(resources);
    for (const auto& kind : s_kinds) {
        // The count is read again for each index.
        for (int i = 0; i < kind.count(); ++i) {
            if (!kind.exists(i))
                continue;
            if (const char* name = kind.name(i))
                resources->Add(name, i, ERV_Enumerable);
        }
    }
    g_pGlobal->Add("resource", resources, ERV_Enumerable);
}
