// The common frame of the layer script functions: presets, count checks, the room acted on and
// how a layer and an element are named. Naming an element goes through the layer manager's
// lookup, which tries the room's last element first, so a run of calls on one element costs one
// comparison.

#include "rooms/functions/LayerFunctionFrame.h"

#include "core/ArgReaders.h"
#include "core/Console.h"
#include "core/Errors.h"
#include "drawing/functions/ArrayResult.h"
#include "rooms/Room.h"

#include <string>

bool LayerFn_Begin(RValue& result, double preset, int argc, int count, const char* name)
{
    Result_SetReal(result, preset);
    if (argc == count)
        return true;
    Error_Show((std::string(name) + "() - wrong number of arguments").c_str(), false);
    return false;
}

bool LayerFn_BeginWith(RValue& result, double preset, int argc, int count, const char* message)
{
    Result_SetReal(result, preset);
    if (argc == count)
        return true;
    Error_Show(message, false);
    return false;
}

CRoom* LayerFn_Room() { return CLayerManager::GetTargetRoomObj(); }

CLayer* LayerFn_Layer(CRoom* room, const RValue* args, int i)
{
    if (RV_Kind(&args[i]) == KIND_STRING) {
        const char* name = KZGetString(args, i);
        return name && *name ? CLayerManager::GetLayerFromName(room, name) : nullptr;
    }
    const int id = KZGetInt32(args, i);
    return CLayerManager::GetLayerFromID(room, id);
}

CLayer* LayerFn_LayerOrSay(CRoom* room, const RValue* args, int i, const char* notFound)
{
    CLayer* layer = LayerFn_Layer(room, args, i);
    if (!layer)
        LayerFn_Message(notFound);
    return layer;
}

CLayerElementBase* LayerFn_Element(CRoom* room, const RValue* args, int i)
{
    const int id = KZGetInt32(args, i);
    return CLayerManager::GetElementFromID(room, id, nullptr);
}

void LayerFn_Message(const char* text) { dbg_csol->Output("%s", text); }

void LayerFn_SetArray(RValue& result, const std::vector<double>& values)
{
    CreateArrayOf(result, values.data(), (int)values.size());
}
