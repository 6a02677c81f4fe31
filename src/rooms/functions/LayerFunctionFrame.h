// The frame every layer, element, tilemap and tile script function runs: the result preset and
// the argument count check, the room acted on, naming a layer (by name or id) and an element
// (by id, of one kind), the messages on the debug console and the array results. The families
// themselves (LayerFunctions.cpp, LayerElementFunctions.cpp, TilemapFunctions.cpp,
// TileElementFunctions.cpp) are thin adapters over the layer manager built on it.
#pragma once

#include "containers/functions/FunctionFamily.h"
#include "core/ArgReaders.h"
#include "rooms/Layer.h"
#include "rooms/LayerManager.h"

#include <algorithm>
#include <cstddef>
#include <vector>

class CRoom;

// A script name as a template argument, so that one template serves many functions.
template <size_t N>
struct SFnName {
    constexpr SFnName(const char (&s)[N]) { std::copy_n(s, N, text); }
    char text[N];
};

// The element kind of each element class.
template <class T>
constexpr eLayerElementType kElementKind = eLayerElementType_Undefined;
template <>
constexpr eLayerElementType kElementKind<CLayerBackgroundElement> = eLayerElementType_Background;
template <>
constexpr eLayerElementType kElementKind<CLayerInstanceElement> = eLayerElementType_Instance;
template <>
constexpr eLayerElementType kElementKind<CLayerSpriteElement> = eLayerElementType_Sprite;
template <>
constexpr eLayerElementType kElementKind<CLayerTilemapElement> = eLayerElementType_Tilemap;
template <>
constexpr eLayerElementType kElementKind<CLayerTileElement> = eLayerElementType_Tile;

// Presets the result to the number preset; when argc differs from count, reports
// "<name>() - wrong number of arguments" (Error_Show, not fatal) and returns false.
bool LayerFn_Begin(RValue& result, double preset, int argc, int count, const char* name);
// The same with a wrong-count message of the function's own.
bool LayerFn_BeginWith(RValue& result, double preset, int argc, int count, const char* message);
// The room the functions act on: the target room when one is set and exists, else the running
// room (null when neither).
CRoom* LayerFn_Room();
// The layer argument i names: by name (ignoring case) for a string, else by id; null when none.
CLayer* LayerFn_Layer(CRoom* room, const RValue* args, int i);
// The same, printing notFound on the debug console when there is no such layer.
CLayer* LayerFn_LayerOrSay(CRoom* room, const RValue* args, int i, const char* notFound);
// The element of the id argument i holds (through the room's last-lookup cache), or null.
CLayerElementBase* LayerFn_Element(CRoom* room, const RValue* args, int i);
// The same when the element has T's kind, else null.
template <class T>
T* LayerFn_ElementOf(CRoom* room, const RValue* args, int i)
{
    CLayerElementBase* e = LayerFn_Element(room, args, i);
    return e && e->m_type == kElementKind<T> ? static_cast<T*>(e) : nullptr;
}
// A line on the debug console (the text says whether it ends with a line feed).
void LayerFn_Message(const char* text);
// Makes result a new one-row array of the numbers.
void LayerFn_SetArray(RValue& result, const std::vector<double>& values);

// The element families' shared shapes. Find(args) gives the record argument 0 names (the
// element, or the background record of a background element) or null.

// A setter (element id, value): writes the field when the record is found, silently otherwise;
// the result stays -1.
template <SFnName Name, auto Find, auto Field, auto Read>
void F_ElementSet(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    if (!LayerFn_Begin(result, -1.0, argc, 2, Name.text))
        return;
    if (auto* record = Find(args))
        record->*Field = Read(args, 1);
}

// A getter (element id): -1 on a wrong count, else the field when the record is found and the
// default when not.
template <SFnName Name, auto Find, auto Field, double Default>
void F_ElementGet(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    if (!LayerFn_Begin(result, -1.0, argc, 1, Name.text))
        return;
    Result_SetReal(result, Default);
    if (const auto* record = Find(args))
        Result_SetReal(result, (double)(record->*Field));
}

// Removes the element of the id argument 0 holds, whatever its kind; a dynamic layer it leaves
// empty goes too, an instance element's instance stays. The result stays -1.
template <SFnName Name>
void F_ElementDestroy(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    if (LayerFn_Begin(result, -1.0, argc, 1, Name.text))
        CLayerManager::RemoveElement(LayerFn_Room(), KZGetInt32(args, 0), true, false);
}

// The id of the first element of the layer (from its newest) named name ignoring case, when
// that element has T's kind; -1 otherwise.
template <class T>
double LayerFn_NamedElementID(CLayer* layer, const char* name)
{
    const CLayerElementBase* e = name && *name ? CLayerManager::GetElementFromName(layer, name) : nullptr;
    return e && e->m_type == kElementKind<T> ? e->m_id : -1.0;
}

// 1 when the layer's own element of that id has T's kind, else 0.
template <class T>
double LayerFn_HasElement(CLayer* layer, int id)
{
    const CLayerElementBase* e = CLayerManager::GetElementFromID(layer, id);
    return e && e->m_type == kElementKind<T> ? 1.0 : 0.0;
}
