// Instance serialisation: the saved form of one instance inside a saved game, and its text dump
// for diagnostics. The record is 64 typed little-endian values (256 bytes in a buffer of
// alignment 1) in a fixed order, then the property list (object mode) and the variable slots.
//
// NOTE: the box is stored as left, right, top, bottom, not in its in-memory order.

#include "gameloop/Instance.h"


#include "assets/Sprite.h"
#include "containers/Buffer.h"
#include "core/Console.h"
#include "core/GameFlags.h"
#include "core/VariableList.h"
#include "core/VariableNames.h"
#include "gameloop/CollisionTree.h"
#include "gameloop/SavedFields.h"
#include "rooms/LayerDraw.h"

// Writes the record in the order in which DeSerialise reads it. No field names are stored, so a
// field added, moved or given another width must change in both methods, and records saved before
// that no longer line up.
void CInstance::Serialise(IBuffer* b)
{
    Settle();
    // The reader takes the stored box as current and does not recompute it, so a dirty box has to
    // be refreshed before it is written.
    if (i_bboxdirty)
        Compute_BoundingBox(true);
    SavedField_Put(b, eBuffer_S32, i_id);
    // This stands ahead of the object index because the reader must know it before it decides
    // whether to add the instance to its object.
    SavedField_Put(b, eBuffer_S32, i_deactivated);
    SavedField_Put(b, eBuffer_S32, i_objindex);
    SavedField_Put(b, eBuffer_S32, i_spriteindex);
    SavedField_Put(b, eBuffer_F32, i_imageindex);
    SavedField_Put(b, eBuffer_F32, i_imagespeed);
    SavedField_Put(b, eBuffer_F32, i_imagescalex);
    SavedField_Put(b, eBuffer_F32, i_imagescaley);
    SavedField_Put(b, eBuffer_F32, i_imageangle);
    SavedField_Put(b, eBuffer_F32, i_imagealpha);
    SavedField_Put(b, eBuffer_U32, i_imageblend);
    SavedField_Put(b, eBuffer_S32, i_maskindex);
    SavedField_Put(b, eBuffer_F32, i_depth);
    SavedField_Put(b, eBuffer_S32, i_precise);
    SavedField_Put(b, eBuffer_F32, i_x);
    SavedField_Put(b, eBuffer_F32, i_y);
    SavedField_Put(b, eBuffer_F32, i_xstart);
    SavedField_Put(b, eBuffer_F32, i_ystart);
    SavedField_Put(b, eBuffer_F32, i_xprevious);
    SavedField_Put(b, eBuffer_F32, i_yprevious);
    SavedField_Put(b, eBuffer_F32, i_direction);
    SavedField_Put(b, eBuffer_F32, i_speed);
    SavedField_Put(b, eBuffer_F32, i_friction);
    SavedField_Put(b, eBuffer_F32, i_gravitydir);
    SavedField_Put(b, eBuffer_F32, i_gravity);
    SavedField_Put(b, eBuffer_F32, i_hspeed);
    SavedField_Put(b, eBuffer_F32, i_vspeed);
    SavedField_Put(b, eBuffer_S32, i_bbox.left);
    SavedField_Put(b, eBuffer_S32, i_bbox.right);
    SavedField_Put(b, eBuffer_S32, i_bbox.top);
    SavedField_Put(b, eBuffer_S32, i_bbox.bottom);
    SavedField_Put(b, eBuffer_S32, i_visible);
    SavedField_Put(b, eBuffer_S32, i_solid);
    SavedField_Put(b, eBuffer_S32, i_persistent);
    // The alarms sit in the middle of the record. The reader takes INSTANCE_ALARM_COUNT values
    // here, so a different number would shift every later field.
    for (int32_t t : i_timer)
        SavedField_Put(b, eBuffer_S32, t);
    SavedField_Put(b, eBuffer_S32, i_marked);
    SavedField_Put(b, eBuffer_S32, i_pathindex);
    SavedField_Put(b, eBuffer_F32, i_pathposition);
    SavedField_Put(b, eBuffer_F32, i_pathpositionprevious);
    SavedField_Put(b, eBuffer_F32, i_pathspeed);
    SavedField_Put(b, eBuffer_F32, i_pathscale);
    SavedField_Put(b, eBuffer_F32, i_pathorientation);
    SavedField_Put(b, eBuffer_S32, i_pathend);
    SavedField_Put(b, eBuffer_F32, i_pathxstart);
    SavedField_Put(b, eBuffer_F32, i_pathystart);
    SavedField_Put(b, eBuffer_S32, i_timelineindex);
    SavedField_Put(b, eBuffer_F32, i_timelineprevposition);
    SavedField_Put(b, eBuffer_F32, i_timelineposition);
    SavedField_Put(b, eBuffer_F32, i_timelinespeed);
    SavedField_Put(b, eBuffer_S32, i_timelinerunning);
    SavedField_Put(b, eBuffer_S32, i_timelineloop);
    SavedField_Put(b, eBuffer_S32, i_outside);
    SavedField_Put(b, eBuffer_S32, i_layerid);

    // Nothing in the record tells whether a property list follows. The reader applies the same
    // test to its own state, so the flag and the presence of a list must agree on both sides.
    if (g_fJSGarbageCollection && m_pProperties)
        m_pProperties->Serialise(b);
    // An instance without slots writes not even a count, and the reader likewise stops early when
    // its own instance has none.
    if (m_numSlots != 0) {
        // The count is the global number of instance variables, not this instance's slot count; a
        // negative number is saved as 0.
        const int32_t count = g_nInstanceVariables > 0 ? g_nInstanceVariables : 0;
        SavedField_Put(b, eBuffer_S32, count);
        // A slot never set holds what a fresh slot holds: unset.
        const RValue unset = {{0}, 0, KIND_UNSET};
        for (int32_t i = 0; i < count; ++i) {
            // A slot without a cell still takes its place in the record, so the value at position
            // i belongs to slot i.
            const RValue* cell = PeekSlotCell(i);
            (cell ? cell : &unset)->Serialise(b);
        }
    }
}

// Loads a record into this instance. On false the instance is left partly loaded, because fields
// are overwritten as they are read, so the caller should not go on using it as a restored one.
bool CInstance::DeSerialise(IBuffer* b, bool addToObject)
{
    // The fields read replace the settled ones.
    Settle();
    // The reader remembers a failed read in ok, which lets a long run of reads be checked once at
    // the end of the run.
    SSavedFieldReader r{b};
    i_id = r.Int();
    i_deactivated = r.Bool();
    // The index waits in a local until the reads so far are known to be good, since applying it
    // affects more than one field of this instance.
    const int32_t objIndex = r.Int();
    if (!r.ok)
        return false;
    // A deactivated instance is not added to its object even when the caller asks for it. The call
    // comes before the remaining reads, so saved values such as the sprite replace whatever the
    // object change put there.
    SetObjectIndex(objIndex, addToObject && !i_deactivated);
    i_spriteindex = r.Int();
    i_imageindex = r.Float();
    i_imagespeed = r.Float();
    i_imagescalex = r.Float();
    i_imagescaley = r.Float();
    i_imageangle = r.Float();
    i_imagealpha = r.Float();
    i_imageblend = r.UInt();
    i_maskindex = r.Int();
    i_depth = r.Float();
    i_precise = r.Bool();
    i_x = r.Float();
    i_y = r.Float();
    i_xstart = r.Float();
    i_ystart = r.Float();
    i_xprevious = r.Float();
    i_yprevious = r.Float();
    i_direction = r.Float();
    i_speed = r.Float();
    i_friction = r.Float();
    i_gravitydir = r.Float();
    i_gravity = r.Float();
    i_hspeed = r.Float();
    i_vspeed = r.Float();
    i_bbox.left = r.Int();
    i_bbox.right = r.Int();
    i_bbox.top = r.Int();
    i_bbox.bottom = r.Int();
    // The stored box is the current box: it is not recomputed, even if the sprite changed.
    // NOTE: the object change above queued the instance for a box refresh and a collision
    // test, which would replace the box and put an instance of a room that is not running
    // into the tree; whoever runs the room enters it.
    i_bboxdirty = false;
    CollisionRemove(this);
    i_visible = r.Bool();
    i_solid = r.Bool();
    i_persistent = r.Bool();
    for (int i = 0; i < INSTANCE_ALARM_COUNT; ++i)
        StoreTimer(i, r.Int());
    const bool marked = r.Bool();
    // The shared count rises only when the instance was not marked before, so loading a marked
    // record over a marked instance does not count it twice.
    if (marked && !i_marked)
        ++ms_markedCount;
    i_marked = marked;
    i_pathindex = r.Int();
    i_pathposition = r.Float();
    i_pathpositionprevious = r.Float();
    i_pathspeed = r.Float();
    i_pathscale = r.Float();
    i_pathorientation = r.Float();
    i_pathend = r.Int();
    i_pathxstart = r.Float();
    i_pathystart = r.Float();
    i_timelineindex = r.Int();
    i_timelineprevposition = r.Float();
    i_timelineposition = r.Float();
    i_timelinespeed = r.Float();
    i_timelinerunning = r.Bool();
    i_timelineloop = r.Bool();
    i_outside = r.Bool();
    i_layerid = r.Int();
    // A record cut short anywhere in the fixed part ends here, before the instance joins any list
    // on the strength of incomplete fields.
    if (!r.ok)
        return false;
    // The fields were written directly, past the setters that normally do this, so the room's
    // mover and animated lists are caught up now.
    NoteMotion();
    NoteAnimated();
    Instance_RefreshDrawn(this);

    if (g_fJSGarbageCollection && m_pProperties && !m_pProperties->DeSerialise(b))
        return false;
    if (m_numSlots == 0)
        return true;
    // Past the end of the data this read clears ok, and the value is then not used.
    const int32_t count = r.Int();
    // Every saved value takes at least its 4-byte kind.
    if (!r.ok || count < 0 || count > b->Remaining() / 4)
        return false;
    // A different count only draws a warning. Values are matched by slot number, not by name, so
    // they may land in other variables than they were saved from.
    if (count != g_nInstanceVariables)
        dbg_csol->Output("WARNING! game_load variable mismatch - unpredictable results!\n");
    for (int32_t i = 0; i < count; ++i) {
        // A fresh value for each pass, cleared first so that freeing it is valid even when reading
        // it fails.
        RValue v;
        RV_Clear(&v);
        bool ok = v.DeSerialise(b);
        // NOTE: values past the instance's own slots are read to stay in step and dropped.
        if (ok && i < m_numSlots) {
            RValue* cell = PeekSlotCell(i);
            // An unset value creates no cell where there is none, but it does overwrite an
            // existing cell, so an old value does not survive the load.
            if (cell || (v.kind & KIND_MASK) != KIND_UNSET)
                ASSIGN_RValue(cell ? cell : InternalGetKZVar(i), &v);
        }
        // Freed before the result is tested, so a failed read releases its value too.
        FREE_RValue(&v);
        if (!ok)
            return false;
    }
    return true;
}

// Prints the fields in nearly the record's order, but not exactly: the object index comes after
// the persistent flag, and the previous timeline position, the outside flag and the layer id are
// left out. Unlike Serialise it requests no recomputation of a dirty box.
void CInstance::Dump(tagIConsole& c)
{
    Settle();
    // The name may be null, for which an empty string is printed, as %s needs a valid pointer.
    const char* sprite = Sprite_Name(i_spriteindex);
    c.Output("i_id                   = %d\n", i_id);
    c.Output("i_spriteindex          = %d(%s)\n", i_spriteindex, sprite ? sprite : "");
    c.Output("i_imageindex           = %f\n", i_imageindex);
    c.Output("i_imagespeed           = %f\n", i_imagespeed);
    c.Output("i_imagescalex          = %f\n", i_imagescalex);
    c.Output("i_imagescaley          = %f\n", i_imagescaley);
    c.Output("i_imageangle           = %f\n", i_imageangle);
    c.Output("i_imagealpha           = %f\n", i_imagealpha);
    // Printed as a signed decimal, so a blend value with its top bit set shows as negative.
    c.Output("i_imageblend           = %d\n", (int)i_imageblend);
    c.Output("i_maskindex            = %d\n", i_maskindex);
    c.Output("i_depth                = %f\n", i_depth);
    c.Output("i_precise              = %d\n", i_precise);
    c.Output("i_x                    = %f\n", i_x);
    c.Output("i_y                    = %f\n", i_y);
    c.Output("i_xstart               = %f\n", i_xstart);
    c.Output("i_ystart               = %f\n", i_ystart);
    c.Output("i_xprevious            = %f\n", i_xprevious);
    c.Output("i_yprevious            = %f\n", i_yprevious);
    c.Output("i_direction            = %f\n", i_direction);
    c.Output("i_speed                = %f\n", i_speed);
    c.Output("i_friction             = %f\n", i_friction);
    c.Output("i_gravitydir           = %f\n", i_gravitydir);
    c.Output("i_gravity              = %f\n", i_gravity);
    c.Output("i_hspeed               = %f\n", i_hspeed);
    c.Output("i_vspeed               = %f\n", i_vspeed);
    c.Output("i_bbox.left            = %d\n", i_bbox.left);
    c.Output("i_bbox.right           = %d\n", i_bbox.right);
    c.Output("i_bbox.top             = %d\n", i_bbox.top);
    c.Output("i_bbox.bottom          = %d\n", i_bbox.bottom);
    c.Output("i_visible              = %d\n", i_visible);
    c.Output("i_solid                = %d\n", i_solid);
    c.Output("i_persistent           = %d\n", i_persistent);
    c.Output("i_objindex             = %d\n", i_objindex);
    for (int i = 0; i < INSTANCE_ALARM_COUNT; ++i)
        c.Output("i_timer[%d]           = %d\n", i, i_timer[i]);
    c.Output("i_marked               = %d\n", i_marked);
    c.Output("i_deactivated          = %d\n", i_deactivated);
    c.Output("i_pathindex            = %d\n", i_pathindex);
    c.Output("i_pathposition         = %f\n", i_pathposition);
    c.Output("i_pathpositionprevious = %f\n", i_pathpositionprevious);
    c.Output("i_pathspeed            = %f\n", i_pathspeed);
    c.Output("i_pathscale            = %f\n", i_pathscale);
    c.Output("i_pathorientation      = %f\n", i_pathorientation);
    c.Output("i_pathend              = %d\n", i_pathend);
    c.Output("i_pathxstart           = %f\n", i_pathxstart);
    c.Output("i_pathystart           = %f\n", i_pathystart);
    c.Output("i_timelineindex        = %d\n", i_timelineindex);
    c.Output("i_timelineposition     = %f\n", i_timelineposition);
    c.Output("i_timelinespeed        = %f\n", i_timelinespeed);
    c.Output("i_timelinerunning\t     = %d\n", i_timelinerunning);
    c.Output("i_timelineloop         = %d\n", i_timelineloop);
    if (g_fJSGarbageCollection && m_pProperties)
        m_pProperties->Dump(&c);
    for (auto [slot, cell] : VarCellsBySlot()) {
        // Unset cells are passed over, so the list shows only variables that hold a value.
        if ((cell->kind & KIND_MASK) == KIND_UNSET)
            continue;
        // Names are looked up by variable id, which is the slot number offset by VARIABLE_ID_USER;
        // slot 0 has the id VARIABLE_ID_USER itself.
        const char* name = Code_Variable_Find_Name(nullptr, VARIABLE_SCOPE_SELF, slot + VARIABLE_ID_USER);
        c.Output("%s = ", name ? name : "<unknown>");
        OutputValue(&c, cell);
        c.Output("\n");
    }
}
