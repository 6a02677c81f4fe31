// Shared by the built-in variable accessors: the accessor signatures, the conversions the
// setters apply and the declarations the registration lists refer to. Not for other modules.
#pragma once

#include "core/RValue.h"

#include <cmath>
#include <cstdint>

class CInstance;

// Accessor definitions and declarations: GV_<Name> reads into out, SV_<Name> stores value.
#define BUILTIN_GET(name) bool GV_##name(CInstance* self, int arrayIndex, RValue* out)
#define BUILTIN_SET(name) bool SV_##name(CInstance* self, int arrayIndex, RValue* value)
#define BUILTIN_RW(name) \
    BUILTIN_GET(name);   \
    BUILTIN_SET(name)
#define BUILTIN_RO(name) BUILTIN_GET(name)

// Legacy background slots and views: index i when 0 <= i < 8, else 0 (unsigned, so the "no
// index" value reads slot 0).
inline int SlotIndex(int arrayIndex, int count) { return (uint32_t)arrayIndex < (uint32_t)count ? arrayIndex : 0; }

// A number into out: what out held is released (a getter's out may hold a string), its flags
// are kept.
inline void BV_SetNumber(RValue* out, double d)
{
    if (RV_HoldsRef(out))
        FREE_RValue__Pre(out);
    out->val = d;
    out->kind = KIND_NUMBER;
}

// A new string holding a copy of text (null reads as the empty string).
inline void BV_SetString(RValue* out, const char* text) { KZCreateString(out, text ? text : ""); }

// Releases what out holds and makes it undefined.
inline void BV_SetUndefined(RValue* out) { FREE_RValue(out); }

// The value as a number.
inline double BV_Real(const RValue* v) { return REAL_RValue(v); }

// Nearest integer, ties to even (lrint), as int32 without undefined behaviour; NaN gives 0.
inline int32_t BV_Rounded(const RValue* v) { return KZDoubleToInt32(std::nearbyint(REAL_RValue(v))); }

// Narrowed to float first, then rounded as BV_Rounded.
inline int32_t BV_RoundedAsFloat(const RValue* v)
{
    return KZDoubleToInt32((double)std::nearbyint((float)REAL_RValue(v)));
}

// Truncated toward zero, as int32 without undefined behaviour; NaN gives 0.
inline int32_t BV_Truncated(const RValue* v) { return KZDoubleToInt32(REAL_RValue(v)); }

// Flags set by a setter: "flag > 0" (rounded value above 0) and "flag != 0" (value rounded as
// float not 0).
inline bool BV_FlagAbove0(const RValue* v) { return BV_Rounded(v) > 0; }
inline bool BV_FlagNonZero(const RValue* v) { return BV_RoundedAsFloat(v) != 0; }

// Instance state (BuiltinVariablesInstance.cpp).
BUILTIN_RW(X); BUILTIN_RW(Y); BUILTIN_RW(Xprevious); BUILTIN_RW(Yprevious); BUILTIN_RW(Xstart);
BUILTIN_RW(Ystart); BUILTIN_RW(Hspeed); BUILTIN_RW(Vspeed); BUILTIN_RW(Direction);
BUILTIN_RW(Speed); BUILTIN_RW(Friction); BUILTIN_RW(Gravity); BUILTIN_RW(GravityDirection);
BUILTIN_RW(Alarm); BUILTIN_RW(Solid); BUILTIN_RW(Visible); BUILTIN_RW(Persistent);
BUILTIN_RW(Depth); BUILTIN_RW(SpriteIndex); BUILTIN_RW(ImageIndex); BUILTIN_RW(ImageSingle);
BUILTIN_RW(ImageXscale); BUILTIN_RW(ImageYscale); BUILTIN_RW(ImageAngle); BUILTIN_RW(ImageAlpha);
BUILTIN_RW(ImageBlend); BUILTIN_RW(ImageSpeed); BUILTIN_RW(MaskIndex); BUILTIN_RW(PathPosition);
BUILTIN_RW(PathPositionprevious); BUILTIN_RW(PathSpeed); BUILTIN_RW(PathScale);
BUILTIN_RW(PathOrientation); BUILTIN_RW(PathEndaction); BUILTIN_RW(TimelineIndex);
BUILTIN_RW(TimelinePosition); BUILTIN_RW(TimelineSpeed); BUILTIN_RW(TimelineRunning);
BUILTIN_RW(TimelineLoop); BUILTIN_RW(Layer); BUILTIN_RO(ObjectIndex); BUILTIN_RO(Id);
BUILTIN_RO(BboxLeft); BUILTIN_RO(BboxRight); BUILTIN_RO(BboxTop); BUILTIN_RO(BboxBottom);
BUILTIN_RO(ImageNumber); BUILTIN_RO(SpriteWidth); BUILTIN_RO(SpriteHeight);
BUILTIN_RO(SpriteXoffset); BUILTIN_RO(SpriteYoffset); BUILTIN_RO(PathIndex); BUILTIN_RO(AsyncLoad);
BUILTIN_RO(EventData); BUILTIN_RO(DisplayAa); BUILTIN_RO(DeltaTime); BUILTIN_RO(WebglEnabled);

// Physics bodies (BuiltinVariablesPhysics.cpp).
BUILTIN_RW(PhyRotation); BUILTIN_RW(PhyPositionX); BUILTIN_RW(PhyPositionY);
BUILTIN_RW(PhyAngularVelocity); BUILTIN_RW(PhyLinearVelocityX); BUILTIN_RW(PhyLinearVelocityY);
BUILTIN_RW(PhySpeedX); BUILTIN_RW(PhySpeedY); BUILTIN_RW(PhyAngularDamping);
BUILTIN_RW(PhyLinearDamping); BUILTIN_RW(PhyBullet); BUILTIN_RW(PhyFixedRotation);
BUILTIN_RW(PhyActive); BUILTIN_RO(PhyMass); BUILTIN_RO(PhyInertia); BUILTIN_RO(PhyComX);
BUILTIN_RO(PhyComY); BUILTIN_RO(PhySpeed); BUILTIN_RO(PhyDynamic); BUILTIN_RO(PhyKinematic);
BUILTIN_RO(PhySleeping); BUILTIN_RO(PhyPositionXprevious); BUILTIN_RO(PhyPositionYprevious);
BUILTIN_RO(PhyCollisionPoints); BUILTIN_RO(PhyCollisionX); BUILTIN_RO(PhyCollisionY);
BUILTIN_RO(PhyColNormalX); BUILTIN_RO(PhyColNormalY);

// Script arguments and game-wide state (BuiltinVariablesGame.cpp).
BUILTIN_RW(Argument); BUILTIN_RW(Argument0); BUILTIN_RW(Argument1); BUILTIN_RW(Argument2);
BUILTIN_RW(Argument3); BUILTIN_RW(Argument4); BUILTIN_RW(Argument5); BUILTIN_RW(Argument6);
BUILTIN_RW(Argument7); BUILTIN_RW(Argument8); BUILTIN_RW(Argument9); BUILTIN_RW(Argument10);
BUILTIN_RW(Argument11); BUILTIN_RW(Argument12); BUILTIN_RW(Argument13); BUILTIN_RW(Argument14);
BUILTIN_RW(Argument15); BUILTIN_RW(Room); BUILTIN_RW(TransitionKind); BUILTIN_RW(TransitionSteps);
BUILTIN_RW(Score); BUILTIN_RW(Lives); BUILTIN_RW(Health); BUILTIN_RW(ShowScore);
BUILTIN_RW(ShowLives); BUILTIN_RW(ShowHealth); BUILTIN_RW(CaptionScore); BUILTIN_RW(CaptionLives);
BUILTIN_RW(CaptionHealth); BUILTIN_RW(ErrorOccurred); BUILTIN_RW(ErrorLast);
BUILTIN_RO(ArgumentRelative); BUILTIN_RO(ArgumentCount); BUILTIN_RO(DebugMode);
BUILTIN_RO(PointerInvalid); BUILTIN_RO(PointerNull); BUILTIN_RO(Undefined); BUILTIN_RO(RoomFirst);
BUILTIN_RO(RoomLast); BUILTIN_RO(GameId); BUILTIN_RO(GameGuid); BUILTIN_RO(GameDisplayName);
BUILTIN_RO(GameProjectName); BUILTIN_RO(GameSaveId); BUILTIN_RO(WorkingDirectory);
BUILTIN_RO(TempDirectory); BUILTIN_RO(ProgramDirectory); BUILTIN_RO(InstanceCount);
BUILTIN_RO(InstanceId); BUILTIN_RO(Fps); BUILTIN_RO(FpsReal); BUILTIN_RO(CurrentTime);
BUILTIN_RO(CurrentYear); BUILTIN_RO(CurrentMonth); BUILTIN_RO(CurrentDay);
BUILTIN_RO(CurrentWeekday); BUILTIN_RO(CurrentHour); BUILTIN_RO(CurrentMinute);
BUILTIN_RO(CurrentSecond); BUILTIN_RO(EventType); BUILTIN_RO(EventNumber); BUILTIN_RO(EventObject);
BUILTIN_RO(EventAction); BUILTIN_RO(SecureMode); BUILTIN_RO(ApplicationSurface);

// The running room, its backgrounds and views (BuiltinVariablesRoom.cpp).
BUILTIN_RW(RoomWidth); BUILTIN_RW(RoomHeight); BUILTIN_RW(RoomCaption); BUILTIN_RW(RoomSpeed);
BUILTIN_RW(RoomPersistent); BUILTIN_RW(BackgroundColor); BUILTIN_RW(BackgroundShowcolor);
BUILTIN_RW(BackgroundVisible); BUILTIN_RW(BackgroundForeground); BUILTIN_RW(BackgroundIndex);
BUILTIN_RW(BackgroundX); BUILTIN_RW(BackgroundY); BUILTIN_RW(BackgroundHtiled);
BUILTIN_RW(BackgroundVtiled); BUILTIN_RW(BackgroundXscale); BUILTIN_RW(BackgroundYscale);
BUILTIN_RW(BackgroundHspeed); BUILTIN_RW(BackgroundVspeed); BUILTIN_RW(BackgroundBlend);
BUILTIN_RW(BackgroundAlpha); BUILTIN_RW(ViewEnabled); BUILTIN_RW(ViewVisible);
BUILTIN_RW(ViewXview); BUILTIN_RW(ViewYview); BUILTIN_RW(ViewWview); BUILTIN_RW(ViewHview);
BUILTIN_RW(ViewXport); BUILTIN_RW(ViewYport); BUILTIN_RW(ViewWport); BUILTIN_RW(ViewHport);
BUILTIN_RW(ViewAngle); BUILTIN_RW(ViewHborder); BUILTIN_RW(ViewVborder); BUILTIN_RW(ViewHspeed);
BUILTIN_RW(ViewVspeed); BUILTIN_RW(ViewObject); BUILTIN_RW(ViewSurfaceID); BUILTIN_RW(ViewCamera);
BUILTIN_RO(BackgroundWidth); BUILTIN_RO(BackgroundHeight); BUILTIN_RO(ViewCurrent);

// Mouse, keyboard and cursor (BuiltinVariablesInput.cpp).
BUILTIN_RW(MouseButton); BUILTIN_RW(MouseLastbutton); BUILTIN_RW(KeyboardKey);
BUILTIN_RW(KeyboardLastkey); BUILTIN_RW(KeyboardLastchar); BUILTIN_RW(KeyboardString);
BUILTIN_RW(CursorSprite); BUILTIN_RO(MouseX); BUILTIN_RO(MouseY);
