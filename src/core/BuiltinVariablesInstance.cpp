// Built-in variables of instance state: position, motion, alarms, flags, depth, the image, the
// path and timeline settings and the layer. Each reads or writes a field of self; setters
// with side effects (coupled motion components, a dirty bounding box, the depth-change list)
// go through the instance's setters. An accessor given no instance (the variable was read on
// an object that is not an instance) does nothing and fails.

#include "core/BuiltinVariablesAccess.h"

#include "assets/Sprite.h"
#include "gameloop/Instance.h"
#include "gameloop/Run.h"
#include "render/Graphics.h"
#include "rooms/LayerManager.h"

// A float field: read as a number; a setter stores the value narrowed to float.
#define FLOAT_FIELD(name, field)             \
    BUILTIN_GET(name)                        \
    {                                        \
        if (!self)                           \
            return false;                    \
        BV_SetNumber(out, self->field);      \
        return true;                         \
    }                                        \
    BUILTIN_SET(name)                        \
    {                                        \
        if (!self)                           \
            return false;                    \
        self->field = (float)BV_Real(value); \
        return true;                         \
    }

// A float field whose setter is an instance operation taking the value as a float.
#define FLOAT_SETTER(name, field, setter)    \
    BUILTIN_GET(name)                        \
    {                                        \
        if (!self)                           \
            return false;                    \
        BV_SetNumber(out, self->field);      \
        return true;                         \
    }                                        \
    BUILTIN_SET(name)                        \
    {                                        \
        if (!self)                           \
            return false;                    \
        self->setter((float)BV_Real(value)); \
        return true;                         \
    }

// A read-only field.
#define READ_FIELD(name, field)         \
    BUILTIN_GET(name)                   \
    {                                   \
        if (!self)                      \
            return false;               \
        BV_SetNumber(out, self->field); \
        return true;                    \
    }

// A flag read as 1 or 0; a setter sets it by the rule given (BV_FlagAbove0 or BV_FlagNonZero).
#define FLAG_FIELD(name, field, rule)               \
    BUILTIN_GET(name)                               \
    {                                               \
        if (!self)                                  \
            return false;                           \
        BV_SetNumber(out, self->field ? 1.0 : 0.0); \
        return true;                                \
    }                                               \
    BUILTIN_SET(name)                               \
    {                                               \
        if (!self)                                  \
            return false;                           \
        self->field = rule(value);                  \
        return true;                                \
    }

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

BUILTIN_GET(X)
{
    if (!self)
        return false;
    BV_SetNumber(out, self->i_x);
    return true;
}

BUILTIN_SET(X)
{
    if (!self)
        return false;
    self->SetPosition((float)BV_Real(value), self->i_y);
    return true;
}

BUILTIN_GET(Y)
{
    if (!self)
        return false;
    BV_SetNumber(out, self->i_y);
    return true;
}

BUILTIN_SET(Y)
{
    if (!self)
        return false;
    self->SetPosition(self->i_x, (float)BV_Real(value));
    return true;
}

FLOAT_FIELD(Xprevious, i_xprevious)
FLOAT_FIELD(Yprevious, i_yprevious)
FLOAT_FIELD(Xstart, i_xstart)
FLOAT_FIELD(Ystart, i_ystart)
FLOAT_SETTER(Hspeed, i_hspeed, SetHspeed)
FLOAT_SETTER(Vspeed, i_vspeed, SetVspeed)
FLOAT_SETTER(Direction, i_direction, SetDirection)
FLOAT_SETTER(Speed, i_speed, SetSpeed)
FLOAT_FIELD(Friction, i_friction)
FLOAT_FIELD(Gravity, i_gravity)
FLOAT_FIELD(GravityDirection, i_gravitydir)

BUILTIN_GET(Alarm)
{
    if (!self)
        return false;
    BV_SetNumber(out, self->GetTimer(SlotIndex(arrayIndex, ALARMS)));
    return true;
}

BUILTIN_SET(Alarm)
{
    if (!self)
        return false;
    self->SetTimer(SlotIndex(arrayIndex, ALARMS), BV_RoundedAsFloat(value));
    return true;
}

FLAG_FIELD(Solid, i_solid, BV_FlagNonZero)
FLAG_FIELD(Visible, i_visible, BV_FlagNonZero)
FLAG_FIELD(Persistent, i_persistent, BV_FlagNonZero)

BUILTIN_GET(Depth)
{
    if (!self)
        return false;
    BV_SetNumber(out, self->i_depth);
    return true;
}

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

BUILTIN_GET(SpriteIndex)
{
    if (!self)
        return false;
    BV_SetNumber(out, self->i_spriteindex);
    return true;
}

BUILTIN_SET(SpriteIndex)
{
    if (!self)
        return false;
    self->SetSpriteIndex(INT32_RValue(value));
    return true;
}

FLOAT_FIELD(ImageIndex, i_imageindex)

// -1 while the image animates, else the frame shown.
BUILTIN_GET(ImageSingle)
{
    if (!self)
        return false;
    BV_SetNumber(out, self->i_imagespeed != 0.0f ? -1.0 : (double)self->i_imageindex);
    return true;
}

// A frame (0 or more) stops the animation on it; a negative value restarts the animation.
BUILTIN_SET(ImageSingle)
{
    if (!self)
        return false;
    double frame = BV_Real(value);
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

BUILTIN_GET(ImageBlend)
{
    if (!self)
        return false;
    BV_SetNumber(out, self->i_imageblend);
    return true;
}

BUILTIN_SET(ImageBlend)
{
    if (!self)
        return false;
    self->i_imageblend = (uint32_t)BV_RoundedAsFloat(value);
    return true;
}

FLOAT_FIELD(ImageSpeed, i_imagespeed)

BUILTIN_GET(MaskIndex)
{
    if (!self)
        return false;
    BV_SetNumber(out, self->i_maskindex);
    return true;
}

BUILTIN_SET(MaskIndex)
{
    if (!self)
        return false;
    self->Set_MaskIndex(BV_RoundedAsFloat(value));
    return true;
}

FLOAT_SETTER(PathPosition, i_pathposition, SetPathPosition)
FLOAT_SETTER(PathPositionprevious, i_pathpositionprevious, SetPathPositionPrevious)
FLOAT_SETTER(PathSpeed, i_pathspeed, SetPathSpeed)
FLOAT_FIELD(PathScale, i_pathscale)
FLOAT_FIELD(PathOrientation, i_pathorientation)

BUILTIN_GET(PathEndaction)
{
    if (!self)
        return false;
    BV_SetNumber(out, self->i_pathend);
    return true;
}

BUILTIN_SET(PathEndaction)
{
    if (!self)
        return false;
    self->i_pathend = BV_RoundedAsFloat(value);
    return true;
}

BUILTIN_GET(TimelineIndex)
{
    if (!self)
        return false;
    BV_SetNumber(out, self->i_timelineindex);
    return true;
}

BUILTIN_SET(TimelineIndex)
{
    if (!self)
        return false;
    self->i_timelineindex = BV_RoundedAsFloat(value);
    return true;
}

FLOAT_FIELD(TimelinePosition, i_timelineposition)
FLOAT_FIELD(TimelineSpeed, i_timelinespeed)
FLAG_FIELD(TimelineRunning, i_timelinerunning, BV_FlagAbove0)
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

BUILTIN_GET(BboxLeft)
{
    if (!self)
        return false;
    BV_SetNumber(out, Box(self).left);
    return true;
}

BUILTIN_GET(BboxRight)
{
    if (!self)
        return false;
    BV_SetNumber(out, Box(self).right);
    return true;
}

BUILTIN_GET(BboxTop)
{
    if (!self)
        return false;
    BV_SetNumber(out, Box(self).top);
    return true;
}

BUILTIN_GET(BboxBottom)
{
    if (!self)
        return false;
    BV_SetNumber(out, Box(self).bottom);
    return true;
}

BUILTIN_GET(ImageNumber)
{
    if (!self)
        return false;
    BV_SetNumber(out, self->GetImageNumber());
    return true;
}

BUILTIN_GET(SpriteWidth)
{
    if (!self)
        return false;
    BV_SetNumber(out, SpriteMeasure(self, &CSprite::m_width, &CInstance::i_imagescalex));
    return true;
}

BUILTIN_GET(SpriteHeight)
{
    if (!self)
        return false;
    BV_SetNumber(out, SpriteMeasure(self, &CSprite::m_height, &CInstance::i_imagescaley));
    return true;
}

BUILTIN_GET(SpriteXoffset)
{
    if (!self)
        return false;
    BV_SetNumber(out, SpriteMeasure(self, &CSprite::m_xOrigin, &CInstance::i_imagescalex));
    return true;
}

BUILTIN_GET(SpriteYoffset)
{
    if (!self)
        return false;
    BV_SetNumber(out, SpriteMeasure(self, &CSprite::m_yOrigin, &CInstance::i_imagescaley));
    return true;
}

READ_FIELD(PathIndex, i_pathindex)

// The remaining ones read game-wide state and need no instance.

BUILTIN_GET(AsyncLoad)
{
    BV_SetNumber(out, g_HTTP_AsyncLoad);
    return true;
}

BUILTIN_GET(EventData)
{
    BV_SetNumber(out, g_Generic_EventData);
    return true;
}

BUILTIN_GET(DisplayAa)
{
    BV_SetNumber(out, Graphics::m_MultisampleAvail);
    return true;
}

BUILTIN_GET(DeltaTime)
{
    BV_SetNumber(out, (double)g_QSL_DeltaTime);
    return true;
}

BUILTIN_GET(WebglEnabled)
{
    BV_SetNumber(out, 1.0);
    return true;
}
