// The script functions on background elements (one sprite over the whole layer, tiled,
// stretched or blended) and sprite elements (one sprite at a position with its own frame,
// scale, angle, colour and alpha): finding, making, changing, reading and removing them.
// Missing elements are never reported: setters do nothing and getters give their defaults.

#include "rooms/functions/LayerFunctions.h"

#include "gameloop/Run.h"
#include "rooms/Room.h"
#include "rooms/functions/LayerFunctionFrame.h"

namespace {

// The background record of the background element argument 0 names, or null.
CBackWZ2* BackgroundArg(const RValue* args)
{
    // Three cases come back as one null: no element of that id, an element of another kind, and a
    // background element whose record pointer is null. The kind test sits in LayerFn_ElementOf, so
    // the id of a sprite element counts as missing here.
    CLayerBackgroundElement* e = LayerFn_ElementOf<CLayerBackgroundElement>(LayerFn_Room(), args, 0);
    return e ? e->m_pBackground : nullptr;
}

// A sprite element holds its fields itself, so the element is the record and no second step is
// needed. This and BackgroundArg are the Find parameters of the shared F_ElementSet and
// F_ElementGet templates.
CLayerSpriteElement* SpriteArg(const RValue* args)
{
    return LayerFn_ElementOf<CLayerSpriteElement>(LayerFn_Room(), args, 0);
}

// Colours are stored as the 32-bit word of the integer read.
uint32_t ReadColour(const RValue* args, int i) { return (uint32_t)KZGetInt32(args, i); }

// ---- Background elements ----

void F_LayerBackgroundGetID(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    // The one argument is the layer; no element name is taken, unlike layer_sprite_get_id. A
    // missing layer leaves the -1 set here.
    if (!LayerFn_Begin(result, -1.0, argc, 1, "layer_background_get_id"))
        return;
    // The name searched for is the layer's own, so a background is found when its element is named
    // like its layer. The first match decides: if that is a sprite element, the result stays -1
    // even when a background of the same name follows. A layer without a name also gives -1.
    if (CLayer* layer = LayerFn_Layer(LayerFn_Room(), args, 0))
        Result_SetReal(result, LayerFn_NamedElementID<CLayerBackgroundElement>(layer, layer->m_pName));
}

void F_LayerBackgroundExists(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    if (!LayerFn_Begin(result, 0.0, argc, 2, "layer_background_exists"))
        return;
    // The search stays inside the given layer: the id of a background that sits on another layer
    // gives 0, although the setters and getters below, which take no layer, would find it.
    if (CLayer* layer = LayerFn_Layer(LayerFn_Room(), args, 0))
        Result_SetReal(result, LayerFn_HasElement<CLayerBackgroundElement>(layer, KZGetInt32(args, 1)));
}

// Takes the layer and a sprite index. Two objects are made, the element and the background record
// it points to, and both must exist before anything is put on the layer.
void F_LayerBackgroundCreate(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    if (!LayerFn_Begin(result, -1.0, argc, 2, "layer_background_create"))
        return;
    // Fetched once, so that the layer lookup, the insertion and the comparison with Run_Room all
    // speak of the same room.
    CRoom* room = LayerFn_Room();
    CLayer* layer =
        LayerFn_LayerOrSay(room, args, 0, "layer_background_create() - could not find specified layer in current room");
    if (!layer)
        return;
    CBackWZ2* b = CBackWZ2::Create();
    // The element is requested only once the record exists, so a null e stands for a failure of
    // either step.
    CLayerBackgroundElement* e = b ? CLayerManager::GetNewBackgroundElement() : nullptr;
    if (!e) {
        // The record is not attached to an element yet, so nothing else would release it on this
        // path.
        MemoryManager::Free(b);
        return;
    }
    // The record gets its starting state before it is attached: shown once at normal scale, not
    // tiled, opaque, on frame 0. The index is the caller's and is stored without a check that such
    // a sprite exists.
    b->m_visible = true;
    b->m_foreground = false;
    b->m_index = KZGetInt32(args, 1);
    b->m_htiled = b->m_vtiled = false;
    b->m_xscale = b->m_yscale = 1.0f;
    // All 32 bits set, which layer_background_get_blend reads back as -1 until a script changes
    // the blend.
    b->m_colour = 0xFFFFFFFF;
    b->m_alpha = 1.0f;
    b->m_imageIndex = 0.0f;
    b->m_imageSpeed = 1.0f;
    b->m_speedType = 0;
    // Attached before AddNewElement, so the layer manager receives an element that already has its
    // record.
    e->m_pBackground = b;
    // The last argument is true only when the layer belongs to the running room; with another
    // target room set through layer_set_target_room it is false. The script gets the number
    // AddNewElement returns.
    Result_SetReal(result, CLayerManager::AddNewElement(room, layer, e, room == Run_Room));
}

// Written out instead of made from F_ElementGet, because that template casts the field straight to
// double and the unsigned colour word would come out as 4294967295 for white.
void F_LayerBackgroundGetBlend(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    if (!LayerFn_Begin(result, -1.0, argc, 1, "layer_background_get_blend"))
        return;
    // Replaces the -1 of LayerFn_Begin once the count is right, so a missing element reads as 0,
    // the same number as a colour word of 0. A -1 stands for white or for a wrong argument count.
    Result_SetReal(result, 0.0);
    // Read back as a signed word: white is -1.
    if (const CBackWZ2* b = BackgroundArg(args))
        Result_SetReal(result, (int32_t)b->m_colour);
}

// BackgroundArg plays no part here, so the kind is not tested: given the id of a sprite element,
// layer_background_destroy removes that sprite element.
constexpr TRoutine F_LayerBackgroundDestroy = F_ElementDestroy<"layer_background_destroy">;
// The template arguments of a setter are the script name for the wrong-count message, the lookup,
// the field written and the reader for argument 1. The reader runs only after the record is found,
// so for a missing element the value is not even converted.
constexpr TRoutine F_LayerBackgroundVisible =
    F_ElementSet<"layer_background_visible", BackgroundArg, &CBackWZ2::m_visible, KZGetBool>;
// Changes which sprite is drawn and nothing else: the frame and speed keep their values. Not to be
// confused with layer_background_index below, which writes the frame within the sprite.
constexpr TRoutine F_LayerBackgroundChange =
    F_ElementSet<"layer_background_change", BackgroundArg, &CBackWZ2::m_index, KZGetInt32>;
// The two tiling flags are independent, so a background can repeat along one axis alone.
constexpr TRoutine F_LayerBackgroundHtiled =
    F_ElementSet<"layer_background_htiled", BackgroundArg, &CBackWZ2::m_htiled, KZGetBool>;
constexpr TRoutine F_LayerBackgroundVtiled =
    F_ElementSet<"layer_background_vtiled", BackgroundArg, &CBackWZ2::m_vtiled, KZGetBool>;
// Scales are stored as read, with no limit: zero and negative values reach the record unchanged.
constexpr TRoutine F_LayerBackgroundXscale =
    F_ElementSet<"layer_background_xscale", BackgroundArg, &CBackWZ2::m_xscale, KZGetFloat>;
constexpr TRoutine F_LayerBackgroundYscale =
    F_ElementSet<"layer_background_yscale", BackgroundArg, &CBackWZ2::m_yscale, KZGetFloat>;
// ReadColour keeps the bit pattern, so a value from layer_background_get_blend can be written back
// unchanged: -1 becomes 0xFFFFFFFF again, and 255 becomes 0x000000FF.
constexpr TRoutine F_LayerBackgroundBlend =
    F_ElementSet<"layer_background_blend", BackgroundArg, &CBackWZ2::m_colour, ReadColour>;
// Not clamped to the range 0 to 1 at this point; whatever number the script passes is stored.
constexpr TRoutine F_LayerBackgroundAlpha =
    F_ElementSet<"layer_background_alpha", BackgroundArg, &CBackWZ2::m_alpha, KZGetFloat>;
// Read as a floating-point number, so a position between two frames such as 2.5 is kept and not
// rounded. It is not compared with the sprite's frame count here.
constexpr TRoutine F_LayerBackgroundIndex =
    F_ElementSet<"layer_background_index", BackgroundArg, &CBackWZ2::m_imageIndex, KZGetFloat>;
// Writes the speed alone. The m_speedType field beside it, set to 0 on creation, is not touched by
// the functions here.
constexpr TRoutine F_LayerBackgroundSpeed =
    F_ElementSet<"layer_background_speed", BackgroundArg, &CBackWZ2::m_imageSpeed, KZGetFloat>;
// A getter's last template argument is the answer for a missing element, while a wrong count gives
// -1. A missing background therefore reads as visible, and this function cannot serve as an
// existence test.
constexpr TRoutine F_LayerBackgroundGetVisible =
    F_ElementGet<"layer_background_get_visible", BackgroundArg, &CBackWZ2::m_visible, 1.0>;
// Gives the sprite index that layer_background_create or layer_background_change stored; -1 for a
// missing element.
constexpr TRoutine F_LayerBackgroundGetSprite =
    F_ElementGet<"layer_background_get_sprite", BackgroundArg, &CBackWZ2::m_index, -1.0>;
// The flag is cast to double, so scripts receive 1 or 0.
constexpr TRoutine F_LayerBackgroundGetHtiled =
    F_ElementGet<"layer_background_get_htiled", BackgroundArg, &CBackWZ2::m_htiled, 0.0>;
constexpr TRoutine F_LayerBackgroundGetVtiled =
    F_ElementGet<"layer_background_get_vtiled", BackgroundArg, &CBackWZ2::m_vtiled, 0.0>;
// The missing-element answer of both scale getters, 1, equals the scale a new background starts
// with, so the two cases look alike to a script.
constexpr TRoutine F_LayerBackgroundGetXscale =
    F_ElementGet<"layer_background_get_xscale", BackgroundArg, &CBackWZ2::m_xscale, 1.0>;
constexpr TRoutine F_LayerBackgroundGetYscale =
    F_ElementGet<"layer_background_get_yscale", BackgroundArg, &CBackWZ2::m_yscale, 1.0>;
// Here the answer for a missing element, 0, differs from the alpha of 1 that a new background has.
constexpr TRoutine F_LayerBackgroundGetAlpha =
    F_ElementGet<"layer_background_get_alpha", BackgroundArg, &CBackWZ2::m_alpha, 0.0>;
// With -1 as the default, a missing element can be told from a background standing on its first
// frame, which reads as 0.
constexpr TRoutine F_LayerBackgroundGetIndex =
    F_ElementGet<"layer_background_get_index", BackgroundArg, &CBackWZ2::m_imageIndex, -1.0>;
// A missing element reads as 0, like a background whose animation is stopped; a new one reads as
// 1.
constexpr TRoutine F_LayerBackgroundGetSpeed =
    F_ElementGet<"layer_background_get_speed", BackgroundArg, &CBackWZ2::m_imageSpeed, 0.0>;

// ---- Sprite elements ----

void F_LayerSpriteGetID(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    // Takes a layer and an element name. The -1 set here covers a missing layer, an unknown name
    // and a name that belongs to another kind of element.
    if (!LayerFn_Begin(result, -1.0, argc, 2, "layer_sprite_get_id"))
        return;
    // A null or empty name is turned down before the search, so elements without a name cannot be
    // found by passing an empty string.
    if (CLayer* layer = LayerFn_Layer(LayerFn_Room(), args, 0))
        Result_SetReal(result, LayerFn_NamedElementID<CLayerSpriteElement>(layer, KZGetString(args, 1)));
}

void F_LayerSpriteExists(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    if (!LayerFn_Begin(result, 0.0, argc, 2, "layer_sprite_exists"))
        return;
    // Argument 1 is an element id, not a sprite index or a name, and it must belong to this very
    // layer for the answer to be 1.
    if (CLayer* layer = LayerFn_Layer(LayerFn_Room(), args, 0))
        Result_SetReal(result, LayerFn_HasElement<CLayerSpriteElement>(layer, KZGetInt32(args, 1)));
}

// The script order is layer, x, y, sprite, so the sprite index is argument 3 although it is stored
// first below.
void F_LayerSpriteCreate(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    if (!LayerFn_Begin(result, -1.0, argc, 4, "layer_sprite_create"))
        return;
    CRoom* room = LayerFn_Room();
    CLayer* layer =
        LayerFn_LayerOrSay(room, args, 0, "layer_sprite_create() - could not find specified layer in current room\n");
    if (!layer)
        return;
    // The sprite element has no separate record, so when none can be had there is nothing to
    // release and the preset -1 is the answer.
    CLayerSpriteElement* e = CLayerManager::GetNewSpriteElement();
    if (!e)
        return;
    // Three fields are set here; scale, angle, colour, alpha and frame keep what
    // GetNewSpriteElement gave them. They are filled in before the element joins the layer.
    e->m_spriteIndex = KZGetInt32(args, 3);
    e->m_x = KZGetFloat(args, 1);
    e->m_y = KZGetFloat(args, 2);
    // As for backgrounds, the manager is told whether the room is the running one, since the
    // target room may be another.
    Result_SetReal(result, CLayerManager::AddNewElement(room, layer, e, room == Run_Room));
}

using Sprite = CLayerSpriteElement;

// Goes by the id alone, like layer_background_destroy: SpriteArg is not used and the kind is not
// tested.
constexpr TRoutine F_LayerSpriteDestroy = F_ElementDestroy<"layer_sprite_destroy">;
// Replaces the sprite index and leaves the frame position as it was, even if the new sprite has
// fewer frames.
constexpr TRoutine F_LayerSpriteChange =
    F_ElementSet<"layer_sprite_change", SpriteArg, &Sprite::m_spriteIndex, KZGetInt32>;
// Sets the frame within the current sprite, fractions included; the sprite itself is argument 1 of
// layer_sprite_change.
constexpr TRoutine F_LayerSpriteIndex =
    F_ElementSet<"layer_sprite_index", SpriteArg, &Sprite::m_imageIndex, KZGetFloat>;
constexpr TRoutine F_LayerSpriteSpeed =
    F_ElementSet<"layer_sprite_speed", SpriteArg, &Sprite::m_imageSpeed, KZGetFloat>;
constexpr TRoutine F_LayerSpriteXScale = F_ElementSet<"layer_sprite_xscale", SpriteArg, &Sprite::m_xscale, KZGetFloat>;
constexpr TRoutine F_LayerSpriteYScale = F_ElementSet<"layer_sprite_yscale", SpriteArg, &Sprite::m_yscale, KZGetFloat>;
// Stored as given, without wrapping into one turn: 450 stays 450 and reads back as 450.
constexpr TRoutine F_LayerSpriteAngle = F_ElementSet<"layer_sprite_angle", SpriteArg, &Sprite::m_angle, KZGetFloat>;
// Shares ReadColour with the background setter, so both kinds store the same word for the same
// argument; they differ when it is read back.
constexpr TRoutine F_LayerSpriteBlend = F_ElementSet<"layer_sprite_blend", SpriteArg, &Sprite::m_colour, ReadColour>;
constexpr TRoutine F_LayerSpriteAlpha = F_ElementSet<"layer_sprite_alpha", SpriteArg, &Sprite::m_alpha, KZGetFloat>;
// Each call moves one axis, so a script that changes both coordinates makes two calls. The numbers
// are stored as read, without adding the layer's own offset.
constexpr TRoutine F_LayerSpriteX = F_ElementSet<"layer_sprite_x", SpriteArg, &Sprite::m_x, KZGetFloat>;
constexpr TRoutine F_LayerSpriteY = F_ElementSet<"layer_sprite_y", SpriteArg, &Sprite::m_y, KZGetFloat>;
// Of the sprite getters, this one and the frame getter below use -1 for a missing element, because
// 0 is a usable sprite index and frame.
constexpr TRoutine F_LayerSpriteGetSprite =
    F_ElementGet<"layer_sprite_get_sprite", SpriteArg, &Sprite::m_spriteIndex, -1.0>;
constexpr TRoutine F_LayerSpriteGetIndex =
    F_ElementGet<"layer_sprite_get_index", SpriteArg, &Sprite::m_imageIndex, -1.0>;
constexpr TRoutine F_LayerSpriteGetSpeed =
    F_ElementGet<"layer_sprite_get_speed", SpriteArg, &Sprite::m_imageSpeed, 0.0>;
// A missing element reads as scale 1, as with backgrounds, and a wrong argument count as -1.
constexpr TRoutine F_LayerSpriteGetXScale = F_ElementGet<"layer_sprite_get_xscale", SpriteArg, &Sprite::m_xscale, 1.0>;
constexpr TRoutine F_LayerSpriteGetYScale = F_ElementGet<"layer_sprite_get_yscale", SpriteArg, &Sprite::m_yscale, 1.0>;
constexpr TRoutine F_LayerSpriteGetAngle = F_ElementGet<"layer_sprite_get_angle", SpriteArg, &Sprite::m_angle, 0.0>;
// Read back unsigned: white is 4294967295.
constexpr TRoutine F_LayerSpriteGetBlend = F_ElementGet<"layer_sprite_get_blend", SpriteArg, &Sprite::m_colour, 0.0>;
constexpr TRoutine F_LayerSpriteGetAlpha = F_ElementGet<"layer_sprite_get_alpha", SpriteArg, &Sprite::m_alpha, 0.0>;
// A missing element reads as position 0, which a real sprite may also have; layer_sprite_exists
// tells the two apart.
constexpr TRoutine F_LayerSpriteGetX = F_ElementGet<"layer_sprite_get_x", SpriteArg, &Sprite::m_x, 0.0>;
constexpr TRoutine F_LayerSpriteGetY = F_ElementGet<"layer_sprite_get_y", SpriteArg, &Sprite::m_y, 0.0>;

// Each row gives the script name, the routine, its argument count and a flag. The count repeats
// the one the routine checks itself: 2 for setters, 1 for getters. The name is also repeated in
// the routine, where it serves the error message, so a rename has to be made in both places.
const SFunctionEntry s_backgroundFunctions[] = {
    {"layer_background_get_id", F_LayerBackgroundGetID, 1, true},
    {"layer_background_exists", F_LayerBackgroundExists, 2, true},
    {"layer_background_create", F_LayerBackgroundCreate, 2, true},
    {"layer_background_destroy", F_LayerBackgroundDestroy, 1, true},
    {"layer_background_visible", F_LayerBackgroundVisible, 2, true},
    {"layer_background_change", F_LayerBackgroundChange, 2, true},
    {"layer_background_htiled", F_LayerBackgroundHtiled, 2, true},
    {"layer_background_vtiled", F_LayerBackgroundVtiled, 2, true},
    {"layer_background_xscale", F_LayerBackgroundXscale, 2, true},
    {"layer_background_yscale", F_LayerBackgroundYscale, 2, true},
    {"layer_background_blend", F_LayerBackgroundBlend, 2, true},
    {"layer_background_alpha", F_LayerBackgroundAlpha, 2, true},
    {"layer_background_index", F_LayerBackgroundIndex, 2, true},
    {"layer_background_speed", F_LayerBackgroundSpeed, 2, true},
    {"layer_background_get_visible", F_LayerBackgroundGetVisible, 1, true},
    {"layer_background_get_sprite", F_LayerBackgroundGetSprite, 1, true},
    {"layer_background_get_htiled", F_LayerBackgroundGetHtiled, 1, true},
    {"layer_background_get_vtiled", F_LayerBackgroundGetVtiled, 1, true},
    {"layer_background_get_xscale", F_LayerBackgroundGetXscale, 1, true},
    {"layer_background_get_yscale", F_LayerBackgroundGetYscale, 1, true},
    {"layer_background_get_blend", F_LayerBackgroundGetBlend, 1, true},
    {"layer_background_get_alpha", F_LayerBackgroundGetAlpha, 1, true},
    {"layer_background_get_index", F_LayerBackgroundGetIndex, 1, true},
    {"layer_background_get_speed", F_LayerBackgroundGetSpeed, 1, true},
};

// Laid out like the table above. The row for layer_sprite_get_id has a count of 2 where the
// background one has 1, because the element name is an argument here.
const SFunctionEntry s_spriteFunctions[] = {
    {"layer_sprite_get_id", F_LayerSpriteGetID, 2, true},
    {"layer_sprite_exists", F_LayerSpriteExists, 2, true},
    {"layer_sprite_create", F_LayerSpriteCreate, 4, true},
    {"layer_sprite_destroy", F_LayerSpriteDestroy, 1, true},
    {"layer_sprite_change", F_LayerSpriteChange, 2, true},
    {"layer_sprite_index", F_LayerSpriteIndex, 2, true},
    {"layer_sprite_speed", F_LayerSpriteSpeed, 2, true},
    {"layer_sprite_xscale", F_LayerSpriteXScale, 2, true},
    {"layer_sprite_yscale", F_LayerSpriteYScale, 2, true},
    {"layer_sprite_angle", F_LayerSpriteAngle, 2, true},
    {"layer_sprite_blend", F_LayerSpriteBlend, 2, true},
    {"layer_sprite_alpha", F_LayerSpriteAlpha, 2, true},
    {"layer_sprite_x", F_LayerSpriteX, 2, true},
    {"layer_sprite_y", F_LayerSpriteY, 2, true},
    {"layer_sprite_get_sprite", F_LayerSpriteGetSprite, 1, true},
    {"layer_sprite_get_index", F_LayerSpriteGetIndex, 1, true},
    {"layer_sprite_get_speed", F_LayerSpriteGetSpeed, 1, true},
    {"layer_sprite_get_xscale", F_LayerSpriteGetXScale, 1, true},
    {"layer_sprite_get_yscale", F_LayerSpriteGetYScale, 1, true},
    {"layer_sprite_get_angle", F_LayerSpriteGetAngle, 1, true},
    {"layer_sprite_get_blend", F_LayerSpriteGetBlend, 1, true},
    {"layer_sprite_get_alpha", F_LayerSpriteGetAlpha, 1, true},
    {"layer_sprite_get_x", F_LayerSpriteGetX, 1, true},
    {"layer_sprite_get_y", F_LayerSpriteGetY, 1, true},
};

} // namespace

// std::size takes the length from the table, so a new row needs no count changed here.
void InitLayerBackgroundFunctions() { Family_Register(s_backgroundFunctions, std::size(s_backgroundFunctions)); }

void InitLayerSpriteFunctions() { Family_Register(s_spriteFunctions, std::size(s_spriteFunctions)); }
