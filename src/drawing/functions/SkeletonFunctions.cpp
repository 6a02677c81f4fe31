// The skeleton animation script functions: the animations, tracks, frames, skins, attachments,
// bones and bounds of the calling instance's skeleton, drawing skeleton sprites directly, and
// listing a skeleton sprite's animations, skins and slots into ds lists. Thin adapters over the
// skeleton state of an instance and the skeleton data of a sprite; an instance without a
// skeleton only gets the function's default result.

#include "assets/Sprite.h"
#include "containers/DsTables.h"
#include "containers/functions/FunctionFamily.h"
#include "core/ArgReaders.h"
#include "core/Console.h"
#include "core/Errors.h"
#include "core/ValueArray.h"
#include "drawing/functions/ArrayResult.h"
#include "drawing/functions/GraphicFunctions.h"
#include "gameloop/Instance.h"
#include "particles/Skeleton.h"

#include <vector>

namespace {

// The calling instance's skeleton; null without one.
CSkeletonInstance* Skeleton(CInstance* self) { return self ? self->SkeletonAnimation() : nullptr; }

// The skeleton data of a sprite of the skeleton kind; null for any other sprite or none.
CSkeletonSprite* SkeletonSprite(int index)
{
    // The kind is tested before the pointer is taken, so a sprite of another kind answers null
    // whatever its field holds. One null test in the callers then covers a missing sprite, a wrong
    // kind and absent data.
    const CSprite* sprite = Sprite_Data(index);
    return sprite && sprite->m_kind == SPRITE_KIND_SKELETON ? sprite->m_pSkeletonSprite : nullptr;
}

// Argument i when it was passed, else 0: for the functions that read more than registered.
float PassedFloat(int argc, RValue* args, int i) { return i < argc ? KZGetFloat(args, i) : 0.0f; }
int PassedInt(int argc, RValue* args, int i) { return i < argc ? KZGetInt32(args, i) : 0; }
// An omitted text is null rather than empty, so the receiving skeleton call can tell the two
// apart.
const char* PassedString(int argc, RValue* args, int i) { return i < argc ? KZGetString(args, i) : nullptr; }

// The string getters' result: a string without text until the name is known.
void PresetNoText(RValue& result) { KZCreateString(&result, (const char*)nullptr); }

// ---- Animations and frames ----

void F_SkeletonSetAnimation(RValue& result, CInstance* self, CInstance*, int, RValue* args)
{
    // Without a skeleton this setter answers 0, while F_SkeletonSetAnimationExt answers -1; a
    // script testing the result has to know which one it called.
    Result_SetReal(result, 0.0);
    if (CSkeletonInstance* skeleton = Skeleton(self)) {
        skeleton->SelectAnimation(KZGetString(args, 0));
        // The instance's own frame position goes back to 0, so the new animation does not start at
        // the frame the previous one had reached.
        self->SetImageIndex(0.0f);
        Result_SetReal(result, 1.0);
    }
}

void F_SkeletonSetAnimationExt(RValue& result, CInstance* self, CInstance*, int, RValue* args)
{
    Result_SetReal(result, -1.0);
    if (CSkeletonInstance* skeleton = Skeleton(self)) {
        const char* name = KZGetString(args, 0);
        const int track = KZGetInt32(args, 1);
        skeleton->SelectAnimationExt(name, track);
        // Only track 0 is tied to the instance's image index. Changing the animation on track 2,
        // for example, leaves the frame of the instance where it was.
        if (track == 0)
            self->SetImageIndex(0.0f);
        Result_SetReal(result, 1.0);
    }
}

// skeleton_animation_get and skeleton_animation_get_ext: the track is read only when exactly one
// argument was passed.
void F_SkeletonGetAnimation(RValue& result, CInstance* self, CInstance*, int argc, RValue* args)
{
    // The preset separates two cases: no skeleton leaves a string without text, while a skeleton
    // with no animation name on the track gives the empty text.
    PresetNoText(result);
    if (CSkeletonInstance* skeleton = Skeleton(self)) {
        // The same routine serves both table rows. With no argument, args must not be read, so
        // argc is tested first and track 0 is used.
        const char* name = skeleton->GetAnimation(argc == 1 ? KZGetInt32(args, 0) : 0);
        KZCreateString(&result, name ? name : "");
    }
}

void F_SkeletonAnimationMix(RValue& result, CInstance* self, CInstance*, int, RValue* args)
{
    // The three arguments are read whether or not there is a skeleton; only the mix itself depends
    // on one.
    const char* from = KZGetString(args, 0);
    const char* to = KZGetString(args, 1);
    const float duration = KZGetFloat(args, 2);
    Result_SetReal(result, -1.0);
    if (CSkeletonInstance* skeleton = Skeleton(self)) {
        skeleton->SetAnimationMix(from, to, duration);
        Result_SetReal(result, 1.0);
    }
}

void F_SkeletonGetDuration(RValue& result, CInstance* self, CInstance*, int, RValue* args)
{
    // 0 stands for no skeleton here; with one, the answer of GetDuration replaces it unchanged.
    Result_SetReal(result, 0.0);
    if (CSkeletonInstance* skeleton = Skeleton(self))
        Result_SetReal(result, skeleton->GetDuration(KZGetString(args, 0)));
}

void F_SkeletonGetFrames(RValue& result, CInstance* self, CInstance*, int, RValue* args)
{
    // A caller dividing by the frame count has to allow for 0, which is the answer without a
    // skeleton.
    Result_SetReal(result, 0.0);
    if (CSkeletonInstance* skeleton = Skeleton(self))
        Result_SetReal(result, skeleton->GetFrames(KZGetString(args, 0)));
}

void F_SkeletonClearAnimation(RValue& result, CInstance* self, CInstance*, int, RValue* args)
{
    // The result is 0 whether or not a track was cleared, so it carries no information.
    Result_SetReal(result, 0.0);
    if (CSkeletonInstance* skeleton = Skeleton(self))
        skeleton->ClearAnimation(KZGetInt32(args, 0));
}

void F_SkeletonAnimationGetFrame(RValue& result, CInstance* self, CInstance*, int, RValue* args)
{
    // 0 is also a valid frame, so a script cannot tell the first frame from a missing skeleton by
    // this result.
    Result_SetReal(result, 0.0);
    if (CSkeletonInstance* skeleton = Skeleton(self))
        Result_SetReal(result, skeleton->ImageIndex(KZGetInt32(args, 0)));
}

void F_SkeletonAnimationSetFrame(RValue& result, CInstance* self, CInstance*, int, RValue* args)
{
    Result_SetReal(result, 0.0);
    if (CSkeletonInstance* skeleton = Skeleton(self)) {
        // C++ leaves the order in which call arguments are evaluated open. Reading the track into
        // a local first makes sure argument 0 is read before argument 1.
        const int track = KZGetInt32(args, 0);
        skeleton->SetImageIndex(track, KZGetInt32(args, 1));
    }
}

// ---- Skins, attachments, bones and bounds ----

void F_SkeletonSetSkin(RValue& result, CInstance* self, CInstance*, int, RValue* args)
{
    Result_SetReal(result, -1.0);
    if (CSkeletonInstance* skeleton = Skeleton(self)) {
        skeleton->SelectSkin(KZGetString(args, 0));
        // The 1 says that a skeleton took the request. SelectSkin returns nothing that is looked
        // at here, so it does not confirm that the skin exists.
        Result_SetReal(result, 1.0);
    }
}

void F_SkeletonGetSkin(RValue& result, CInstance* self, CInstance*, int, RValue*)
{
    PresetNoText(result);
    if (CSkeletonInstance* skeleton = Skeleton(self)) {
        const char* name = skeleton->GetSkin();
        KZCreateString(&result, name ? name : "");
    }
}

// Argument 1 has two forms: a string names an attachment directly, and any other kind is read as a
// sprite index. The sprite form makes sure that an attachment named after the sprite exists before
// the common SetAttachment call at the end puts that name into the slot.
void F_SkeletonSetAttachment(RValue& result, CInstance* self, CInstance*, int, RValue* args)
{
    Result_SetReal(result, -1.0);
    CSkeletonInstance* skeleton = Skeleton(self);
    const char* slot = KZGetString(args, 0);
    if (!skeleton)
        return;
    const char* name = nullptr;
    // The kind is masked because the field can carry other bits beside the type; comparing it
    // whole could miss a string.
    if ((args[1].kind & KIND_MASK) == KIND_STRING) {
        name = KZGetString(args, 1);
    } else if (CSprite* sprite = Sprite_Data(KZGetInt32(args, 1))) {
        // A sprite shows under its own name; its attachment is made on first use.
        name = sprite->m_pName;
        // The lookup keeps repeated calls with one sprite from creating its attachment again.
        // Frame 0, the sprite's origin and the factors of 1 apply only to a new attachment; one
        // that is found is used as it stands.
        if (!skeleton->FindAttachment(slot, name))
            skeleton->CreateAttachment(name, sprite, 0, (float)sprite->m_xOrigin, (float)sprite->m_yOrigin, 1.0f,
                                       1.0f, 0.0f);
    }
    // A sprite that does not exist leaves the name null, which empties the slot.
    skeleton->SetAttachment(slot, name, false);
    // Emptying the slot counts as success too, so a sprite index that does not exist also answers
    // 1.
    Result_SetReal(result, 1.0);
}

void F_SkeletonGetAttachment(RValue& result, CInstance* self, CInstance*, int, RValue* args)
{
    PresetNoText(result);
    if (CSkeletonInstance* skeleton = Skeleton(self)) {
        const char* name = skeleton->GetAttachment(KZGetString(args, 0));
        KZCreateString(&result, name ? name : "");
    }
}

void F_SkeletonCreateAttachment(RValue& result, CInstance* self, CInstance*, int argc, RValue* args)
{
    Result_SetReal(result, -1.0);
    CSkeletonInstance* skeleton = Skeleton(self);
    if (!skeleton)
        return;
    // Registered with one argument, it reads up to eight: only those passed.
    const char* name = PassedString(argc, args, 0);
    CSprite* sprite = Sprite_Data(PassedInt(argc, args, 1));
    const int frame = PassedInt(argc, args, 2);
    // A missing sprite or a negative frame creates nothing and leaves the result at -1.
    if (!sprite || frame < 0)
        return;
    // Omitted trailing arguments arrive as 0. With five arguments passed, the places where
    // F_SkeletonSetAttachment gives 1.0 receive 0, so a script wanting the normal size has to pass
    // both.
    skeleton->CreateAttachment(name, sprite, frame, PassedFloat(argc, args, 3), PassedFloat(argc, args, 4),
                               PassedFloat(argc, args, 5), PassedFloat(argc, args, 6), PassedFloat(argc, args, 7));
    Result_SetReal(result, 1.0);
}

void F_SkeletonSetDrawCollision(RValue& result, CInstance* self, CInstance*, int, RValue* args)
{
    Result_SetReal(result, -1.0);
    if (CSkeletonInstance* skeleton = Skeleton(self)) {
        // The flag is kept in this instance's skeleton, so other instances showing the same sprite
        // are not affected.
        skeleton->m_drawCollision = KZGetBool(args, 0);
        Result_SetReal(result, 1.0);
    }
}

// The bone functions: real 1 or 0 from the skeleton, -1 without one.
template <bool (CSkeletonInstance::*Operation)(const char*, int)>
void F_SkeletonBone(RValue& result, CInstance* self, CInstance*, int, RValue* args)
{
    // The operation is a template argument, so each instantiation is a plain function that fits
    // the function table. The result has three values: -1 for no skeleton, 0 when the operation
    // returned false and 1 when it returned true.
    Result_SetReal(result, -1.0);
    if (CSkeletonInstance* skeleton = Skeleton(self)) {
        const char* bone = KZGetString(args, 0);
        Result_SetReal(result, (skeleton->*Operation)(bone, KZGetInt32(args, 1)) ? 1.0 : 0.0);
    }
}

// These constants give the four instantiations names for the table. A member must match bool(const
// char*, int) exactly; making one of them const would stop it from fitting the template parameter.
constexpr TRoutine F_SkeletonGetBoneData = F_SkeletonBone<&CSkeletonInstance::GetBoneData>;
constexpr TRoutine F_SkeletonSetBoneData = F_SkeletonBone<&CSkeletonInstance::SetBoneData>;
constexpr TRoutine F_SkeletonGetBoneState = F_SkeletonBone<&CSkeletonInstance::GetBoneState>;
constexpr TRoutine F_SkeletonSetBoneState = F_SkeletonBone<&CSkeletonInstance::SetBoneState>;

void F_SkeletonGetMinmax(RValue& result, CInstance* self, CInstance*, int, RValue*)
{
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    CSkeletonInstance* skeleton = Skeleton(self);
    // The zeros are assigned again because a failed GetBoundingBox may already have written some
    // of the four values. A script gets either a whole box or four zeros.
    if (!skeleton || !skeleton->GetBoundingBox(&minX, &minY, &maxX, &maxY))
        minX = minY = maxX = maxY = 0;
    CreateArray(result, 4, (double)minX, (double)minY, (double)maxX, (double)maxY);
}

void F_SkeletonGetNumBounds(RValue& result, CInstance* self, CInstance*, int, RValue*)
{
    CSkeletonInstance* skeleton = Skeleton(self);
    // 0 without a skeleton lets a script loop over the bounds run no times, with no separate
    // check.
    Result_SetReal(result, skeleton ? skeleton->GetNumBoundingBoxAttachments() : 0);
}

// Stores v in cell column of the result's one-row array.
void SetCell(RValue& result, int column, const RValue& v)
{
    // The old content of the cell is released before it is overwritten, otherwise a string or
    // array held there would leak. If no cell can be had, the value is dropped.
    if (RValue* cell = ARRAY_LVAL_RValue(&result, column)) {
        FREE_RValue(cell);
        COPY_RValue(cell, &v);
    }
}

void F_SkeletonGetBounds(RValue& result, CInstance* self, CInstance*, int, RValue* args)
{
    CSkeletonInstance* skeleton = Skeleton(self);
    const int index = KZGetInt32(args, 0);
    const char* name = nullptr;
    int count = 0;
    std::vector<float> points;
    // The first of two calls passes no buffer and only asks for the name and the point count. A
    // negative count is refused because the cast to size_t below would turn it into an enormous
    // size.
    bool found = skeleton && skeleton->GetBoundingBoxAttachment(index, &name, &count, nullptr) && count >= 0;
    if (found) {
        // Each point takes two floats, x then y: a box of 4 points needs 8. The second call fills
        // the buffer, and its failure is treated like a failed first call.
        points.resize((size_t)count * 2);
        found = skeleton->GetBoundingBoxAttachment(index, &name, &count, points.data());
    }
    if (!found) {
        // A failed lookup answers [0, ""], the same first two cells as a found box, so a script
        // can read the count before anything else.
        CreateArrayValOrString(result, 2, 0.0, (const char*)nullptr, 0.0, "");
        return;
    }
    // The point count, the name, then x and y of every point.
    CreateArrayValOrString(result, 2, (double)count, (const char*)nullptr, 0.0, name ? name : "");
    RValue v;
    // Point p goes to cells 2 + 2p and 3 + 2p. With 3 points, the 6 floats fill cells 2 to 7 and
    // the array ends up 8 long. It starts with two cells, so each write here extends it.
    for (int i = 0; i < count * 2; ++i) {
        RV_SetReal(&v, points[(size_t)i]);
        SetCell(result, 2 + i, v);
    }
}

// ---- Drawing skeleton sprites ----

void F_SkeletonDraw(RValue& result, CInstance* self, CInstance*, int, RValue* args)
{
    // The result stays -1 after a successful draw as well, so it does not tell whether anything
    // was drawn.
    Result_SetReal(result, -1.0);
    CSkeletonSprite* sprite = SkeletonSprite(KZGetInt32(args, 0));
    if (!sprite)
        return;
    const char* animation = KZGetString(args, 1);
    const char* skin = KZGetString(args, 2);
    const int frame = KZGetInt32(args, 3);
    // The colour is read as a signed integer and cast, which keeps its bits: -1 becomes
    // 0xFFFFFFFF. The calling instance is handed on to Draw, although the sprite comes from
    // argument 0 and not from that instance.
    sprite->Draw(animation, skin, frame, KZGetFloat(args, 4), KZGetFloat(args, 5), KZGetFloat(args, 6),
                 KZGetFloat(args, 7), KZGetFloat(args, 8), (uint32_t)KZGetInt32(args, 9), KZGetFloat(args, 10), self);
}

void F_SkeletonDrawTime(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    Result_SetReal(result, -1.0);
    CSkeletonSprite* sprite = SkeletonSprite(KZGetInt32(args, 0));
    if (!sprite)
        return;
    const char* animation = KZGetString(args, 1);
    const char* skin = KZGetString(args, 2);
    // Argument 3 is a time with its fraction kept, where F_SkeletonDraw takes a whole frame in the
    // same place. The other arguments keep their positions, but no instance is passed on.
    const float time = KZGetFloat(args, 3);
    sprite->DrawTime(animation, skin, time, KZGetFloat(args, 4), KZGetFloat(args, 5), KZGetFloat(args, 6),
                     KZGetFloat(args, 7), KZGetFloat(args, 8), (uint32_t)KZGetInt32(args, 9), KZGetFloat(args, 10));
}

void F_SkeletonDrawInstance(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    Result_SetReal(result, -1.0);
    const int id = PassedInt(argc, args, 0);
    // Negative ids are never looked up; they go straight to the message below. A call without
    // arguments looks for instance 0.
    CInstance* inst = id >= 0 ? Instance_Find(id) : nullptr;
    if (!inst) {
        dbg_csol->Output("skeleton_draw_instance: could not find specified instance %d\n", id);
        return;
    }
    // The skeleton belongs to the instance named by argument 0, not to the caller, so the Skeleton
    // helper is not used.
    CSkeletonInstance* skeleton = inst->SkeletonAnimation();
    if (!skeleton) {
        dbg_csol->Output("skeleton_draw_instance: specified instance %d does not have skeleton data\n", id);
        return;
    }
    // Drawing needs two parts: the state from the instance and the skeleton data from the sprite
    // it currently shows. If that sprite is not a skeleton sprite, the function ends without a
    // message.
    CSkeletonSprite* sprite = SkeletonSprite(inst->i_spriteindex);
    if (!sprite)
        return;
    // Registered with four arguments, it reads up to eleven: only those passed.
    const char* animation = PassedString(argc, args, 1);
    const char* skin = PassedString(argc, args, 2);
    // The frame stays a float, so DrawFrame gets its fraction. A call with just the four
    // registered arguments passes 0 for everything from x onwards, both scales included.
    const float frame = PassedFloat(argc, args, 3), x = PassedFloat(argc, args, 4), y = PassedFloat(argc, args, 5);
    const float xscale = PassedFloat(argc, args, 6), yscale = PassedFloat(argc, args, 7);
    const float angle = PassedFloat(argc, args, 8);
    const uint32_t colour = (uint32_t)PassedInt(argc, args, 9);
    sprite->DrawFrame(skeleton, animation, skin, frame, x, y, xscale, yscale, angle, colour,
                      PassedFloat(argc, args, 10));
}

void F_SkeletonDrawCollision(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    Result_SetReal(result, -1.0);
    CSkeletonSprite* sprite = SkeletonSprite(KZGetInt32(args, 0));
    if (!sprite)
        return;
    const char* animation = KZGetString(args, 1);
    // There is no skin argument, so the frame and what follows it sit one position lower than in
    // F_SkeletonDraw: x is argument 3 and the colour argument 8.
    const int frame = KZGetInt32(args, 2);
    sprite->DrawCollision(animation, frame, KZGetFloat(args, 3), KZGetFloat(args, 4), KZGetFloat(args, 5),
                          KZGetFloat(args, 6), KZGetFloat(args, 7), (uint32_t)KZGetInt32(args, 8));
}

// ---- Listing into ds lists ----

// The three list functions: the sprite is checked first (message names the function), then the
// list; real -1 in every case.
template <void (CSkeletonSprite::*List)(int)>
void ListInto(RValue& result, RValue* args, const char* notSkeleton)
{
    // Set before the checks, so both error paths and the successful one return the same value.
    Result_SetReal(result, -1.0);
    CSkeletonSprite* sprite = SkeletonSprite(KZGetInt32(args, 0));
    if (!sprite) {
        Error_Show_Action(notSkeleton, false);
        return;
    }
    const int list = KZGetInt32(args, 1);
    // The pointer is only tested; the member function receives the id, which by then is known to
    // name a list. Nothing here empties the list beforehand.
    if (!DS_GetList(list)) {
        DS_ReportInvalidId();
        return;
    }
    (sprite->*List)(list);
}

void F_SkeletonAnimationList(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    // The text is passed in because the template knows only which member to call, not the script
    // function it serves.
    ListInto<&CSkeletonSprite::GetAnimationList>(result, args, "skeleton_animation_list: Sprite is not a Skeleton");
}

void F_SkeletonSkinList(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    ListInto<&CSkeletonSprite::GetSkinList>(result, args, "skeleton_skin_list: Sprite is not a Skeleton");
}

void F_SkeletonSlotData(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    ListInto<&CSkeletonSprite::GetSlotData>(result, args, "skeleton_slot_map: Sprite is not a Skeleton");
}

// Each row holds the script name, the routine, the argument count and a flag. A routine that reads
// args[i] directly needs a count above i, as skeleton_animation_mix reads 0 to 2 and has 3.
// Routines reading beyond their count must go through the Passed helpers.
const SFunctionEntry s_functions[] = {
    {"skeleton_animation_set", F_SkeletonSetAnimation, 1, true},
    {"skeleton_animation_set_ext", F_SkeletonSetAnimationExt, 2, true},
    {"skeleton_animation_get", F_SkeletonGetAnimation, 0, true},
    {"skeleton_animation_get_ext", F_SkeletonGetAnimation, 1, true},
    {"skeleton_animation_mix", F_SkeletonAnimationMix, 3, true},
    {"skeleton_animation_get_duration", F_SkeletonGetDuration, 1, true},
    {"skeleton_animation_get_frames", F_SkeletonGetFrames, 1, true},
    {"skeleton_animation_clear", F_SkeletonClearAnimation, 1, true},
    {"skeleton_animation_get_frame", F_SkeletonAnimationGetFrame, 1, true},
    {"skeleton_animation_set_frame", F_SkeletonAnimationSetFrame, 2, true},
    {"skeleton_skin_set", F_SkeletonSetSkin, 2, true},
    {"skeleton_skin_get", F_SkeletonGetSkin, 2, true},
    {"skeleton_attachment_set", F_SkeletonSetAttachment, 2, true},
    {"skeleton_attachment_get", F_SkeletonGetAttachment, 2, true},
    {"skeleton_attachment_create", F_SkeletonCreateAttachment, 1, true},
    {"skeleton_collision_draw_set", F_SkeletonSetDrawCollision, 1, true},
    {"skeleton_bone_data_get", F_SkeletonGetBoneData, 2, true},
    {"skeleton_bone_data_set", F_SkeletonSetBoneData, 2, true},
    {"skeleton_bone_state_get", F_SkeletonGetBoneState, 2, true},
    {"skeleton_bone_state_set", F_SkeletonSetBoneState, 2, true},
    {"skeleton_get_minmax", F_SkeletonGetMinmax, 0, true},
    {"skeleton_get_num_bounds", F_SkeletonGetNumBounds, 0, true},
    {"skeleton_get_bounds", F_SkeletonGetBounds, 1, true},
    {"draw_skeleton", F_SkeletonDraw, 11, true},
    {"draw_skeleton_time", F_SkeletonDrawTime, 11, true},
    {"draw_skeleton_instance", F_SkeletonDrawInstance, 4, true},
    {"draw_skeleton_collision", F_SkeletonDrawCollision, 9, true},
    {"skeleton_animation_list", F_SkeletonAnimationList, 2, true},
    {"skeleton_skin_list", F_SkeletonSkinList, 2, true},
    {"skeleton_slot_data", F_SkeletonSlotData, 2, true},
};

} // namespace

// The row count is computed from the array, so adding a function takes only a new row in the
// table.
void InitSkeletonFunctions() { Family_Register(s_functions, sizeof s_functions / sizeof s_functions[0]); }
