// Particle types: the shared description of a family of particles (look, birth ranges, change
// per step, spawning), kept in one global table named by index, and the particle record with
// its creation from a type and its colour rule. Every operation ignores an index that names no
// type.
#pragma once

#include <cstdint>

// Built-in shapes, in texture order.
constexpr int kParticleShapeCount = 14;

struct RParticleType {
    int32_t sprite = -1; // sprite index, -1 for a built-in shape
    bool animate = true;
    bool stretch = false;
    bool random = false;
    int32_t shape = 0;
    float sizemin = 1.0f, sizemax = 1.0f, sizeincr = 0.0f, sizerand = 0.0f;
    float xscale = 1.0f, yscale = 1.0f;
    int32_t lifemin = 100, lifemax = 100;
    int32_t deathtype = 0, deathnumber = 0;
    int32_t steptype = 0, stepnumber = 0;
    float spmin = 0.0f, spmax = 0.0f, spincr = 0.0f, sprand = 0.0f;
    float dirmin = 0.0f, dirmax = 0.0f, dirincr = 0.0f, dirrand = 0.0f;
    float grav = 0.0f, gravdir = 270.0f;
    float angmin = 0.0f, angmax = 0.0f, angincr = 0.0f, angrand = 0.0f;
    bool angdir = false; // the drawn angle adds the particle's direction
    int32_t colmode = 0;
    uint32_t colpar[6] = {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0, 0, 0};
    float alphastart = 1.0f, alphamiddle = 1.0f, alphaend = 1.0f;
    bool additiveblend = false;
};

struct RParticle {
    bool alive;
    int32_t type;
    int32_t age;
    int32_t lifetime;
    float x, y;         // relative to the system's position
    float xprev, yprev; // before the last motion step
    float speed;
    float dir;   // degrees
    float ang;   // degrees
    uint32_t color; // 0x00BBGGRR
    float alpha;
    float size;
    int32_t spritestart;
    int32_t ran; // wiggle phase 0..99999
};

// The table: slot count and slots (null: empty).
extern int ptcount;
extern RParticleType** parttypes;
// Whether the effect presets have made their types.
extern bool types_created;

// The type of an index, or null when it names none.
RParticleType* ParticleType_Get(int index);

// A new type with the creation values, in the first empty slot (the table grows when none);
// its index, or -1 when memory ran out.
int ParticleType_Create();
bool ParticleType_Exists(int index);
// Back to the creation values, keeping the additive flag and colour words 4..6.
void ParticleType_Clear(int index);
// Frees the type; its slot is reused by the next creation.
void ParticleType_Destroy(int index);
// Frees every type and the table; clears types_created.
void ParticleType_DestroyAll();

// The setters of a type's groups of fields.
void ParticleType_Shape(int index, int shape); // also sets the sprite to -1
void ParticleType_Sprite(int index, int sprite, bool animate, bool stretch, bool random);
void ParticleType_Size(int index, float min, float max, float incr, float wiggle);
void ParticleType_Scale(int index, float xscale, float yscale);
void ParticleType_Life(int index, int min, int max);
void ParticleType_Step(int index, int number, int type);
void ParticleType_Death(int index, int number, int type);
void ParticleType_Speed(int index, float min, float max, float incr, float wiggle);
void ParticleType_Direction(int index, float min, float max, float incr, float wiggle);
void ParticleType_Orientation(int index, float min, float max, float incr, float wiggle, bool relative);
void ParticleType_Gravity(int index, float amount, float direction);
// Colour modes 0..5 with the words each names; the other words keep their values.
void ParticleType_Color1(int index, uint32_t c);
void ParticleType_Color2(int index, uint32_t c1, uint32_t c2);
void ParticleType_Color3(int index, uint32_t c1, uint32_t c2, uint32_t c3);
void ParticleType_Color_RGB(int index, int rmin, int rmax, int gmin, int gmax, int bmin, int bmax);
void ParticleType_Color_HSV(int index, int hmin, int hmax, int smin, int smax, int vmin, int vmax);
void ParticleType_Color_Mix(int index, uint32_t c1, uint32_t c2);
// Alpha at birth, half life and death.
void ParticleType_Alpha1(int index, float a);
void ParticleType_Alpha2(int index, float a, float b);
void ParticleType_Alpha3(int index, float a, float b, float c);
void ParticleType_Blend(int index, bool additive);

// A value from [min, max]: min + (max - min) * r with a fresh generator draw when max - min > 0,
// else min without a draw.
float Particle_Range(float min, float max);
// Fills a particle of type at (x, y); nothing is written when the type does not exist.
void CreateParticle(float x, float y, int type, RParticle* particle);
// Sets the particle's colour from its type: the birth rule below age 1 or life 1, else the
// fades of modes 1 and 2.
void Compute_Color(RParticle* particle);
// The same with the particle's type at hand (nothing for null).
void Compute_Color(RParticle* particle, const RParticleType* type);
