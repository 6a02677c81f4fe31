// Particle systems: a list of living particles and a list of emitters, in one global table named
// by index. Scripts create particles directly or through emitters (a burst now, a stream every
// step); the game step ages, moves and reshapes them. In the new-format mode each system is also
// a particle element on a layer of the running room, which draws it. Operations ignore an index
// that names no system unless stated.
#pragma once

#include "particles/ParticleTypes.h"

#include <cstdint>

struct RParticleEmitter {
    bool created;
    int32_t number; // stream: per step; negative: one with chance 1/|n|; 0: none
    float xmin, xmax, ymin, ymax;
    int32_t posdistr; // 0 linear, 1 gaussian, 2 inverse gaussian
    int32_t shape;    // 0 rectangle, 1 ellipse, 2 diamond, 3 line
    int32_t parttype; // stream type
};

// A system's particles, one array per field of the particle record (every stored particle is
// alive, so that field has none), oldest first: the step runs the same arithmetic over a field
// of consecutive particles. The arrays share one block, each of the system's capacity.
struct SParticleArrays {
    int32_t* type = nullptr;
    int32_t* age = nullptr;
    int32_t* lifetime = nullptr;
    float* x = nullptr;
    float* y = nullptr;
    float* xprev = nullptr;
    float* yprev = nullptr;
    float* speed = nullptr;
    float* dir = nullptr;
    float* ang = nullptr;
    uint32_t* color = nullptr;
    float* alpha = nullptr;
    float* size = nullptr;
    int32_t* spritestart = nullptr;
    int32_t* ran = nullptr;
};
// The arrays of SParticleArrays, all of 4-byte elements, in its order.
constexpr int kParticleArrayCount = sizeof(SParticleArrays) / sizeof(int32_t*);

// Particle i of the arrays as one record.
inline RParticle ParticleArrays_Get(const SParticleArrays& a, int i)
{
    return RParticle{true,       a.type[i],  a.age[i],   a.lifetime[i], a.x[i],   a.y[i],
                     a.xprev[i], a.yprev[i], a.speed[i], a.dir[i],      a.ang[i], a.color[i],
                     a.alpha[i], a.size[i],  a.spritestart[i], a.ran[i]};
}
// Stores a record as particle i of the arrays.
inline void ParticleArrays_Set(const SParticleArrays& a, int i, const RParticle& p)
{
    a.type[i] = p.type, a.age[i] = p.age, a.lifetime[i] = p.lifetime, a.x[i] = p.x, a.y[i] = p.y;
    a.xprev[i] = p.xprev, a.yprev[i] = p.yprev, a.speed[i] = p.speed, a.dir[i] = p.dir, a.ang[i] = p.ang;
    a.color[i] = p.color, a.alpha[i] = p.alpha, a.size[i] = p.size, a.spritestart[i] = p.spritestart, a.ran[i] = p.ran;
}

struct RParticleSystem {
    int32_t particlesCapacity = 0;
    SParticleArrays particles; // oldest first
    int32_t particlesCount = 0;
    int32_t emitterCount = 0;
    RParticleEmitter* emitters = nullptr;
    bool oldtonew = true;
    float depth = 0.0f;
    float xdraw = 0.0f, ydraw = 0.0f;
    bool automaticUpdate = true;
    bool automaticDraw = true;
    int32_t m_elementID = -1; // the particle element in the running room (new format)
    int32_t m_layerID = -1;   // the layer it belongs to, -1 when placed by depth
    bool m_volatile = false;  // destroyed at room end (new format)
};

// The table: slot count and slots (null: empty).
extern int pscount;
extern RParticleSystem** partsystems;

// The system of an index, or null when it names none.
RParticleSystem* ParticleSystem_Get(int index);

// A new cleared system in the first empty slot (the table grows when none). In the new-format
// mode it gets a particle element: at depth 0 for layer -1, else on that layer of the target
// room (or at depth 0 when the target is another room); -1 when the target room lacks the
// layer. Outside the new-format mode the arguments are ignored.
int ParticleSystem_Create(int layerID, bool persistent);
bool ParticleSystem_Exists(int index);
// Frees particles and emitters and resets every field (and the layer element).
void ParticleSystem_Clear(int index);
void ParticleSystem_Destroy(int index);
void ParticleSystem_DestroyAll();
// The system's layer id; -1 for none or a bad index.
int ParticleSystem_GetLayer(int index);
// Moves the system's element onto a layer (new format).
void ParticleSystem_Layer(int index, int layerID);
// Stores the depth; in the new format the element moves to that depth.
void ParticleSystem_Depth(int index, float depth);
void ParticleSystem_Position(int index, float x, float y);
void ParticleSystem_DrawOrder(int index, bool oldToNew);
void ParticleSystem_AutomaticUpdate(int index, bool on);
void ParticleSystem_AutomaticDraw(int index, bool on);

// Appends number particles of type at (x, y) (with a colour); a bad system or type prints its
// message on the debug console and creates nothing.
void ParticleSystem_Particles_Create(int index, float x, float y, int type, int number);
void ParticleSystem_Particles_Create_Color(int index, float x, float y, int type, uint32_t colour, int number);
void ParticleSystem_Particles_Clear(int index);
// The particle count, 0 for a bad system.
int ParticleSystem_Particles_Count(int index);

// Emitters: ids are indices in the system's list; destroyed ones keep their slot.
int ParticleSystem_Emitter_Create(int index);
bool ParticleSystem_Emitter_Exists(int index, int emitter);
void ParticleSystem_Emitter_Clear(int index, int emitter);
void ParticleSystem_Emitter_Destroy(int index, int emitter);
void ParticleSystem_Emitter_DestroyAll(int index);
void ParticleSystem_Emitter_Region(int index, int emitter, float xmin, float xmax, float ymin, float ymax, int shape,
                                   int distribution);
// Creates particles at points of the emitter's region.
void ParticleSystem_Emitter_Burst(int index, int emitter, int type, int number);
// Sets the stream; prints a message for a bad system or an emitter index beyond the list.
void ParticleSystem_Emitter_Stream(int index, int emitter, int type, int number);

// One step of one system: life, motion, shape, then the emitters' streams.
void ParticleSystem_Update(int index);
// A value in [low, high] by distribution (0 linear, 1 gaussian, 2 inverse gaussian).
float MyRandom(float low, float high, int distribution);

// The most generations of particles born in one life pass that the pass still ages.
constexpr int kParticleGenerationsPerPass = 8;
// The most particles a system holds (those dying in the step being run included): a creation
// that would pass it makes nothing, so that a type that keeps multiplying cannot stall the game.
constexpr int kParticleSystemMaxParticles = 100000;
