// Built-in variables of instance state: position, motion, alarms, flags, depth, the image, the
// path and timeline settings and the layer. Each reads or writes a field of self; setters
// with side effects (coupled motion components, a dirty bounding box, the depth-change list)
// go through the instance's setters. An accessor given no instance (the variable was read on
// an object that is not an instance) does nothing and fails.

#include "gameloop/BuiltinVariablesAccess.h"

#include "assets/Sprite.h"
#include "gameloop/Instance.h"
#include "gameloop/Run.h"
#include "render/Graphics.h"
#include "rooms/LayerManager.h"

// The accessors of one instance variable: without an instance they do nothing and fail. A
// getter stores expr (which reads self) as a number; a setter runs statement (which reads
// value).
#define INSTANCE_GET(name, expr)   \
    BUILTIN_GET(name)              \
    {                              \
        if (!self)                 \
            return false;          \
        BV_SetNumber(out, (expr)); \
        return true;               \
    }
#define INSTANCE_SET(name, statement) \
    BUILTIN_SET(name)                 \
    {                                 \
        if (!self)                    \
            return false;             \
        statement;                    \
        return true;                  \
    }

// A float field: read as a number; a setter stores the value narrowed to float.
#define FLOAT_FIELD(name, field)    \
    INSTANCE_GET(name, self->field) \
    INSTANCE_SET(name, self->field = (float)BV_Real(value))

// A float field whose setter is an instance operation taking the value as a float.
#define FLOAT_SETTER(name, field, setter) \
    INSTANCE_GET(name, self->field)       \
    INSTANCE_SET(name, self->setter((float)BV_Real(value)))

// A read-only field.
#define READ_FIELD(name, field) INSTANCE_GET(name, self->field)

// A flag read as 1 or 0; a setter sets it by the rule given (BV_FlagAbove0 or BV_FlagNonZero).
#define FLAG_FIELD(name, field, rule)           \
    INSTANCE_GET(name, self->field ? 1.0 : 0.0) \
    INSTANCE_SET(name, self->field = rule(value))

namespace {

constexpr int ALARMS = 12;

// The sprite's dimension scaled by the instance's scale; 0 without a sprite.
double SpriteMeasure(const CInstance* self, int32_t CSprite::*measure, float CInstance::*scale)
{
    const CSprite* s = Sprite_Data(self->i_spriteindex);
    return s ? (double)(s->*measure * (self->*scale)) : 0.0;
}

// The bounding box, recomputed first when it is dirty.
const tagKZRECT& Box(CInstance* self)
{
    if (self->i_bboxdirty)
        self->Compute_BoundingBox(true);
    return self->i_bbox;
}

} // namespace

INSTANCE_GET(X, self->i_x)
INSTANCE_SET(X, self->SetPosition((float)BV_Real(value), self->i_y))

INSTANCE_GET(Y, self->i_y)
INSTANCE_SET(Y, self->SetPosition(self->i_x, (float)BV_Real(value)))

INSTANCE_GET(Xprevious, self->XPrevious())
INSTANCE_SET(Xprevious, self->SetXPrevious((float)BV_Real(value)))
INSTANCE_GET(Yprevious, self->YPrevious())
INSTANCE_SET(Yprevious, self->SetYPrevious((float)BV_Real(value)))
FLOAT_FIELD(Xstart, i_xstart)
FLOAT_FIELD(Ystart, i_ystart)
FLOAT_SETTER(Hspeed, i_hspeed, SetHspeed)
FLOAT_SETTER(Vspeed, i_vspeed, SetVspeed)
FLOAT_SETTER(Direction, i_direction, SetDirection)
FLOAT_SETTER(Speed, i_speed, SetSpeed)
FLOAT_FIELD(Friction, i_friction)
FLOAT_SETTER(Gravity, i_gravity, SetGravity)
FLOAT_FIELD(GravityDirection, i_gravitydir)

INSTANCE_GET(Alarm, self->GetTimer(SlotIndex(arrayIndex, ALARMS)))
INSTANCE_SET(Alarm, self->SetTimer(SlotIndex(arrayIndex, ALARMS), BV_RoundedAsFloat(value)))

FLAG_FIELD(Solid, i_solid, BV_FlagNonZero)
FLAG_FIELD(Visible, i_visible, BV_FlagNonZero)
FLAG_FIELD(Persistent, i_persistent, BV_FlagNonZero)

INSTANCE_GET(Depth, self->i_depth)

// A new depth moves the instance to a layer of that depth and lists it (once per step) for
// the frame to re-sort the room's instance list.
BUILTIN_SET(Depth)
{
    if (!self)
        return false;
    float depth = (float)BV_Real(value);
    if (depth == self->i_depth)
        return true;
    self->i_depth = depth;
    if (Run_Room)
        CLayerManager::ChangeInstanceDepth(Run_Room, self);
    g_InstanceChangeDepth.Add(self);
    return true;
}

INSTANCE_GET(SpriteIndex, self->i_spriteindex)
INSTANCE_SET(SpriteIndex, self->SetSpriteIndex(INT32_RValue(value)))

INSTANCE_GET(ImageIndex, self->ImageIndex())
INSTANCE_SET(ImageIndex, self->SetImageIndex((float)BV_Real(value)))

// -1 while the image animates, else the frame shown.
INSTANCE_GET(ImageSingle, self->i_imagespeed != 0.0f ? -1.0 : (double)self->ImageIndex())

// A frame (0 or more) stops the animation on it; a negative value restarts the animation.
BUILTIN_SET(ImageSingle)
{
    if (!self)
        return false;
    double frame = BV_Real(value);
    self->Settle();
    if (frame >= 0) {
        self->i_imageindex = (float)frame;
        self->i_imagespeed = 0.0f;
    } else {
        self->i_imagespeed = 1.0f;
    }
    return true;
}

FLOAT_SETTER(ImageXscale, i_imagescalex, SetImageScaleX)
FLOAT_SETTER(ImageYscale, i_imagescaley, SetImageScaleY)
FLOAT_SETTER(ImageAngle, i_imageangle, SetImageAngle)
FLOAT_FIELD(ImageAlpha, i_imagealpha)

INSTANCE_GET(ImageBlend, self->i_imageblend)
INSTANCE_SET(ImageBlend, self->i_imageblend = (uint32_t)BV_RoundedAsFloat(value))

INSTANCE_GET(ImageSpeed, self->i_imagespeed)
INSTANCE_SET(ImageSpeed, self->SetImageSpeed((float)BV_Real(value)))

INSTANCE_GET(MaskIndex, self->i_maskindex)
INSTANCE_SET(MaskIndex, self->Set_MaskIndex(BV_RoundedAsFloat(value)))

FLOAT_SETTER(PathPosition, i_pathposition, SetPathPosition)
INSTANCE_GET(PathPositionprevious, self->PathPositionPrevious())
INSTANCE_SET(PathPositionprevious, self->SetPathPositionPrevious((float)BV_Real(value)))
FLOAT_SETTER(PathSpeed, i_pathspeed, SetPathSpeed)
FLOAT_FIELD(PathScale, i_pathscale)
FLOAT_FIELD(PathOrientation, i_pathorientation)

INSTANCE_GET(PathEndaction, self->i_pathend)
INSTANCE_SET(PathEndaction, self->i_pathend = BV_RoundedAsFloat(value))

INSTANCE_GET(TimelineIndex, self->i_timelineindex)
INSTANCE_SET(TimelineIndex, self->i_timelineindex = BV_RoundedAsFloat(value))

FLOAT_FIELD(TimelinePosition, i_timelineposition)
FLOAT_FIELD(TimelineSpeed, i_timelinespeed)
INSTANCE_GET(TimelineRunning, self->i_timelinerunning ? 1.0 : 0.0)
INSTANCE_SET(TimelineRunning, self->SetTimelineRunning(BV_FlagAbove0(value)))
FLAG_FIELD(TimelineLoop, i_timelineloop, BV_FlagAbove0)

// The layer's id, or -1 off a layer and on a layer the manager made for a depth.
BUILTIN_GET(Layer)
{
    if (!self)
        return false;
    double id = -1.0;
    if (self->i_onlayer && Run_Room) {
        const CLayer* layer = CLayerManager::GetLayerFromID(Run_Room, self->i_layerid);
        if (layer && !layer->m_dynamic)
            id = layer->m_id;
    }
    BV_SetNumber(out, id);
    return true;
}

BUILTIN_SET(Layer)
{
    if (!self)
        return false;
    if (Run_Room)
        CLayerManager::RemoveInstance(Run_Room, self);
    self->i_layerid = BV_Truncated(value);
    if (Run_Room) {
        if (CLayer* layer = CLayerManager::GetLayerFromID(Run_Room, self->i_layerid))
            CLayerManager::AddInstanceToLayer(Run_Room, layer, self);
    }
    return true;
}

READ_FIELD(ObjectIndex, i_objindex)
READ_FIELD(Id, i_id)

INSTANCE_GET(BboxLeft, Box(self).left)
INSTANCE_GET(BboxRight, Box(self).right)
INSTANCE_GET(BboxTop, Box(self).top)
INSTANCE_GET(BboxBottom, Box(self).bottom)
INSTANCE_GET(ImageNumber, self->GetImageNumber())
INSTANCE_GET(SpriteWidth, SpriteMeasure(self, &CSprite::m_width, &CInstance::i_imagescalex))
INSTANCE_GET(SpriteHeight, SpriteMeasure(self, &CSprite::m_height, &CInstance::i_imagescaley))
INSTANCE_GET(SpriteXoffset, SpriteMeasure(self, &CSprite::m_xOrigin, &CInstance::i_imagescalex))
INSTANCE_GET(SpriteYoffset, SpriteMeasure(self, &CSprite::m_yOrigin, &CInstance::i_imagescaley))

READ_FIELD(PathIndex, i_pathindex)

// The remaining ones read game-wide state and need no instance.
#define GAME_GET(name, expr)       \
    BUILTIN_GET(name)              \
    {                              \
        BV_SetNumber(out, (expr)); \
        return true;               \
    }

GAME_GET(AsyncLoad, g_HTTP_AsyncLoad)
GAME_GET(EventData, g_Generic_EventData)
GAME_GET(DisplayAa, Graphics::m_MultisampleAvail)
GAME_GET(DeltaTime, (double)g_QSL_DeltaTime)
GAME_GET(WebglEnabled, 1.0)
