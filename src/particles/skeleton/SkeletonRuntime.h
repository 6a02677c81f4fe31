// The skeleton runtime: texture atlases, skeleton data read from JSON, posable skeletons,
// animation tracks with mixes and events, attachment geometry and bounding polygons with hit
// tests. Skeleton sprites and instances are built on it. It is a small C-style library: plain
// structs whose fields callers read, and functions named by module (spAtlas_, spSkeleton_, ...).
// Everything a create function returns is freed by the matching dispose function, which accepts
// null. No function takes ownership of what it is given unless it says so.
//
// Atlas text. Pages are separated by blank lines. A page is a line with the image file's name,
// then "key: value" lines: size (w, h), format, filter (min, mag), repeat (none, x, y or xy).
// Each region that follows is a line with its name, then "key: value" lines: rotate (true or
// false; a rotated region is stored on the page turned 90 degrees counter-clockwise), xy (x, y
// of its top-left corner on the page), size (w, h before the turn), orig (the untrimmed size),
// offset (the trimmed part's offset from the untrimmed bottom-left), index (-1 when none).
// Texture coordinates are page positions divided by the page size.
//
// Skeleton JSON (y up, angles in degrees counter-clockwise). Top-level members:
//   "skeleton": { ... }   free-form metadata, ignored
//   "bones":  [{name, parent, length, x, y, rotation, scaleX, scaleY}]  parents first
//   "slots":  [{name, bone, color "RRGGBBAA", attachment}]             in draw order
//   "skins":  {skin: {slot: {attachment name: attachment}}}; the skin "default" is the default
//             skin. An attachment is {type, path, x, y, rotation, scaleX, scaleY, width, height,
//             color} for "region" (the default type), {type, path, color, width, height, uvs,
//             triangles, hull, vertices} for "mesh", {type, vertexCount, vertices} for
//             "boundingbox". Vertices are x, y pairs in the slot's bone's space; an array longer
//             than two numbers a vertex is weighted: per vertex a bone count, then for each bone
//             its index, x, y and weight.
//   "events": {name: {int, float, string}}   the declared values
//   "animations": {name: {bones: {bone: {rotate: [{time, angle, curve}], translate: [{time, x,
//             y, curve}], scale: [{time, x, y, curve}]}}, slots: {slot: {attachment: [{time,
//             name}], color: [{time, color, curve}]}}, events: [{time, name, int, float,
//             string}]}}
// Keys are in time order; rotate and translate keys add to the bone's setup values and scale
// keys multiply them. A curve is absent (linear), "stepped" or [cx1, cy1, cx2, cy2] (a cubic
// Bezier from (0, 0) to (1, 1)) and shapes the way to the next key. An animation lasts until
// its last key. Anything else (constraints, other timelines, other attachment kinds, unknown
// members), a name that refers to nothing, or a value of the wrong type is refused.
//
// Posing. world = parent × translate(x, y) × rotate(rotation) × scale(scaleX, scaleY); a bone
// without a parent sits at the skeleton's position with its flips. With spBone_setYDown(1) the
// world's y axis points down (as in rooms): a bone above its parent is drawn above it on screen.
#pragma once

// ---------------------------------------------------------------------------------------------
// Hooks the engine supplies. Tests may replace them; the defaults make no texture and read
// files with spUtil_readPlainFile.

struct spAtlasPage;

// Gives a page its texture: sets page->rendererObject and may set page->width and height;
// path is the atlas's directory followed by the page's file name.
extern void (*_spAtlasPage_createTexture)(spAtlasPage* page, const char* path);
// Frees what _spAtlasPage_createTexture gave the page; runs for every page an atlas disposes,
// also one that was given nothing.
extern void (*_spAtlasPage_disposeTexture)(spAtlasPage* page);
// The whole file in a malloc'd block (freed by the runtime with free), its length through
// length; null when it cannot be read.
extern char* (*_spUtil_readFile)(const char* path, int* length);

// The plain file reader behind the default read hook.
char* spUtil_readPlainFile(const char* path, int* length);

// ---------------------------------------------------------------------------------------------
// Atlas

enum spAtlasFilter { SP_ATLAS_NEAREST, SP_ATLAS_LINEAR, SP_ATLAS_MIPMAP };
enum spAtlasWrap { SP_ATLAS_CLAMP, SP_ATLAS_REPEAT };

struct spAtlas;

struct spAtlasPage {
    spAtlas* atlas;
    char* name;   // the image file's name
    char* format; // as written, e.g. "RGBA8888"
    spAtlasFilter minFilter, magFilter;
    spAtlasWrap uWrap, vWrap;
    void* rendererObject; // the engine's texture
    int width, height;
};

struct spAtlasRegion {
    char* name;
    spAtlasPage* page;
    int x, y, width, height;          // on the page; the size before the turn
    int originalWidth, originalHeight; // untrimmed
    int offsetX, offsetY;              // of the trimmed part, from the untrimmed bottom-left
    int index;
    int rotate;                        // stored turned 90 degrees counter-clockwise
    float u, v, u2, v2;                // the corners (x, y) and (x + w, y + h) on the page (w, h
                                       // swapped when rotated), as texture coordinates
};

struct spAtlas {
    int pagesCount;
    spAtlasPage** pages;
    int regionsCount;
    spAtlasRegion** regions;
    void* rendererObject; // as given at creation
    int capacityPages, capacityRegions;
};

// An atlas read from length bytes of text; dir is prepended to page file names for the page
// hook, which runs once per page. Null, with spAtlas_getError set, when the text is malformed.
// An empty text gives an empty atlas.
spAtlas* spAtlas_create(const char* text, int length, const char* dir, void* rendererObject);
// An atlas read from a file with the read hook; its pages are looked for in the file's directory.
spAtlas* spAtlas_createFromFile(const char* path, void* rendererObject);
// The reason the last atlas creation failed.
const char* spAtlas_getError();
// Frees the atlas, its pages (through the texture-dispose hook) and its regions.
void spAtlas_dispose(spAtlas* atlas);
// The first region of that name, or null.
spAtlasRegion* spAtlas_findRegion(const spAtlas* atlas, const char* name);
// A new empty page / region (the region on the given page) appended to the atlas, which owns it.
// No hook runs; the caller fills in the fields (a region's u, v, u2, v2 included).
spAtlasPage* spAtlasPage_create(spAtlas* atlas, const char* name);
spAtlasRegion* spAtlasRegion_create(spAtlas* atlas, spAtlasPage* page, const char* name);

// ---------------------------------------------------------------------------------------------
// Attachments

enum spAttachmentType { SP_ATTACHMENT_REGION, SP_ATTACHMENT_BOUNDING_BOX, SP_ATTACHMENT_MESH };

struct spAttachment {
    char* name;
    spAttachmentType type;
};

struct spBone;
struct spSlot;
struct spSkin;

// Corners of a region attachment, in vertex and texture coordinate arrays (x, y pairs).
enum { SP_VERTEX_BL = 0, SP_VERTEX_TL = 2, SP_VERTEX_TR = 4, SP_VERTEX_BR = 6 };

struct spRegionAttachment {
    spAttachment super;
    char* path;
    float x, y, rotation, scaleX, scaleY, width, height;
    float r, g, b, a;
    spAtlasRegion* region; // null when made without an atlas
    // The region's trim: the kept part's offset and size within the untrimmed size.
    float regionOffsetX, regionOffsetY, regionWidth, regionHeight, regionOriginalWidth, regionOriginalHeight;
    float offset[8]; // corners in the bone's space (spRegionAttachment_updateOffset)
    float uvs[8];    // texture coordinates of the corners bottom-left, top-left, top-right, bottom-right
};

// Geometry shared by meshes and bounding boxes.
struct spVertexAttachment {
    spAttachment super;
    int bonesCount;      // length of bones; 0 for vertices in the slot's bone's space
    int* bones;          // per vertex: a count n, then n bone indices
    int verticesCount;   // length of vertices
    float* vertices;     // x, y per vertex, or x, y, weight per bone of each weighted vertex
    int worldVerticesLength; // floats written by the world-vertex functions: 2 per vertex
};

struct spMeshAttachment {
    spVertexAttachment super;
    char* path;
    float r, g, b, a;
    float width, height;
    spAtlasRegion* region;
    float* regionUVs;     // 0..1 within the region, x, y per vertex
    float* uvs;           // on the page, x, y per vertex
    int trianglesCount;   // length of triangles
    unsigned short* triangles;
    int hullLength;
};

struct spBoundingBoxAttachment {
    spVertexAttachment super;
};

// Frees an attachment of any kind.
void spAttachment_dispose(spAttachment* attachment);
// Sets the corners in the bone's space from x, y, rotation, scales, width, height and the trim.
void spRegionAttachment_updateOffset(spRegionAttachment* region);
// The four world corners (bottom-left, top-left, top-right, bottom-right) under the bone.
void spRegionAttachment_computeWorldVertices(const spRegionAttachment* region, const spBone* bone, float* vertices);
// The mesh's world vertices (worldVerticesLength floats) for the slot.
void spMeshAttachment_computeWorldVertices(const spMeshAttachment* mesh, const spSlot* slot, float* vertices);
// The box's world polygon (worldVerticesLength floats) for the slot.
void spBoundingBoxAttachment_computeWorldVertices(const spBoundingBoxAttachment* box, const spSlot* slot,
                                                  float* vertices);

// Makes attachments whose pictures are regions of an atlas.
struct spAttachmentLoader {
    spAtlas* atlas; // not owned
    char* error;    // why the last creation failed, or null
};

// A loader over an atlas (which may be null: then only bounding boxes can be made).
spAttachmentLoader* spAtlasAttachmentLoader_create(spAtlas* atlas);
void spAttachmentLoader_dispose(spAttachmentLoader* loader);
// A new attachment of a kind, its region found in the atlas by path (by name when path is null);
// null, with loader->error set, when the region is missing. The skin is not changed.
spAttachment* spAttachmentLoader_createAttachment(spAttachmentLoader* loader, spSkin* skin, spAttachmentType type,
                                                  const char* name, const char* path);

// ---------------------------------------------------------------------------------------------
// Skeleton data

struct spBoneData {
    int index;
    char* name;
    spBoneData* parent;
    float length, x, y, rotation, scaleX, scaleY; // setup pose
};

struct spSlotData {
    int index;
    char* name;
    spBoneData* boneData;
    float r, g, b, a;
    char* attachmentName; // setup attachment, or null
};

struct spEventData {
    char* name;
    int intValue;
    float floatValue;
    char* stringValue; // or null
};

struct spSkinEntry {
    int slotIndex;
    char* name;
    spAttachment* attachment;
};

struct spSkin {
    char* name;
    int entriesCount;
    spSkinEntry* entries; // the skin owns the attachments
    int capacity;
};

struct spTimeline;

struct spAnimation {
    char* name;
    float duration; // seconds: the time of the last key
    int timelinesCount;
    spTimeline** timelines;
};

struct spSkeletonData {
    int bonesCount;
    spBoneData** bones;
    int slotsCount;
    spSlotData** slots;
    int skinsCount;
    spSkin** skins;
    spSkin* defaultSkin; // the skin named "default", or null
    int eventsCount;
    spEventData** events;
    int animationsCount;
    spAnimation** animations;
};

// The attachment a skin holds for a slot under a name, or null.
spAttachment* spSkin_getAttachment(const spSkin* skin, int slotIndex, const char* name);
spAnimation* spSkeletonData_findAnimation(const spSkeletonData* data, const char* name);
spBoneData* spSkeletonData_findBone(const spSkeletonData* data, const char* name);
spSlotData* spSkeletonData_findSlot(const spSkeletonData* data, const char* name);
spSkin* spSkeletonData_findSkin(const spSkeletonData* data, const char* name);
spEventData* spSkeletonData_findEvent(const spSkeletonData* data, const char* name);
void spSkeletonData_dispose(spSkeletonData* data);

// Reads skeleton data from JSON, taking region attachments' pictures from an atlas.
struct spSkeletonJson {
    spAttachmentLoader* loader; // owned
    char* error;                // why the last read failed, or null
};

spSkeletonJson* spSkeletonJson_create(spAtlas* atlas);
void spSkeletonJson_dispose(spSkeletonJson* json);
// Skeleton data from zero-terminated JSON text; null, with json->error set, when it is refused.
spSkeletonData* spSkeletonJson_readSkeletonData(spSkeletonJson* json, const char* text);
// The same from a file read with the read hook.
spSkeletonData* spSkeletonJson_readSkeletonDataFile(spSkeletonJson* json, const char* path);

// ---------------------------------------------------------------------------------------------
// Skeleton

struct spSkeleton;

struct spBone {
    spBoneData* data;
    spSkeleton* skeleton;
    spBone* parent;
    float x, y, rotation, scaleX, scaleY; // current local values
    float appliedRotation;                // the rotation of the last world transform
    float a, b, worldX;                   // world transform: x' = a x + b y + worldX
    float c, d, worldY;                   //                  y' = c x + d y + worldY
    float worldSignX, worldSignY;         // sign of the accumulated scale along each axis
};

struct spSlot {
    spSlotData* data;
    spBone* bone;
    float r, g, b, a;
    spAttachment* attachment; // or null; not owned
};

struct spSkeleton {
    spSkeletonData* data; // not owned
    int bonesCount;
    spBone** bones;
    spBone* root;
    int slotsCount;
    spSlot** slots;
    spSlot** drawOrder;
    spSkin* skin; // or null
    float r, g, b, a;
    float x, y;
    int flipX, flipY;
};

// Whether world y points down; for all skeletons.
void spBone_setYDown(int yDown);
int spBone_isYDown();
void spBone_setToSetupPose(spBone* bone);

// A skeleton in the setup pose (no skin; slots with their setup attachments from the default
// skin); null without data.
spSkeleton* spSkeleton_create(spSkeletonData* data);
void spSkeleton_dispose(spSkeleton* skeleton);
void spSkeleton_updateWorldTransform(spSkeleton* skeleton);
void spSkeleton_setBonesToSetupPose(spSkeleton* skeleton);
// Draw order, slot tints and attachments back to the setup pose.
void spSkeleton_setSlotsToSetupPose(spSkeleton* skeleton);
// The skin of that name; 0 and no change when the data has none of that name.
int spSkeleton_setSkinByName(spSkeleton* skeleton, const char* name);
void spSkeleton_setSkin(spSkeleton* skeleton, spSkin* skin);
spBone* spSkeleton_findBone(const spSkeleton* skeleton, const char* name);
spSlot* spSkeleton_findSlot(const spSkeleton* skeleton, const char* name);
int spSkeleton_findSlotIndex(const spSkeleton* skeleton, const char* name); // -1 when none
// The attachment of that name for a slot: from the skeleton's skin, else the default skin.
spAttachment* spSkeleton_getAttachmentForSlotIndex(const spSkeleton* skeleton, int slotIndex, const char* name);
void spSlot_setAttachment(spSlot* slot, spAttachment* attachment);

// ---------------------------------------------------------------------------------------------
// Animation

struct spEvent {
    spEventData* data;
    float time;
    int intValue;      // the key's values (the declared ones where the key gives none)
    float floatValue;
    char* stringValue; // or null
};

enum spEventType { SP_ANIMATION_START, SP_ANIMATION_END, SP_ANIMATION_COMPLETE, SP_ANIMATION_EVENT };

struct spMixEntry {
    spAnimation* from;
    spAnimation* to;
    float duration;
};

struct spAnimationStateData {
    spSkeletonData* skeletonData;
    float defaultMix;
    int mixesCount;
    spMixEntry* mixes;
    int capacity;
};

struct spAnimationState;

struct spTrackEntry {
    spAnimation* animation;
    int loop;
    float time;        // seconds played; may run past the duration or below 0
    float lastTime;    // time at the last apply (events fire between the two)
    float mixTime, mixDuration;
    spTrackEntry* mixingFrom; // the entry this one replaced, while the mix runs
    int started;
};

typedef void (*spAnimationStateListener)(spAnimationState* state, int trackIndex, spEventType type, spEvent* event,
                                         int loopCount);

struct spAnimationState {
    spAnimationStateData* data; // not owned
    int tracksCount;
    spTrackEntry** tracks; // null where a track is empty
    spAnimationStateListener listener;
    void* rendererObject; // the caller's
    // Entries dropped while an apply runs (the listener may change tracks), freed when it ends.
    int applying;
    spTrackEntry** dropped;
    int droppedCount, droppedCapacity;
};

spAnimationStateData* spAnimationStateData_create(spSkeletonData* data);
void spAnimationStateData_dispose(spAnimationStateData* data);
// The mix time from one animation to another by name; unknown names change nothing.
void spAnimationStateData_setMixByName(spAnimationStateData* data, const char* from, const char* to, float duration);
void spAnimationStateData_setMix(spAnimationStateData* data, spAnimation* from, spAnimation* to, float duration);
float spAnimationStateData_getMix(const spAnimationStateData* data, const spAnimation* from, const spAnimation* to);

spAnimationState* spAnimationState_create(spAnimationStateData* data);
void spAnimationState_dispose(spAnimationState* state);
// Plays an animation on a track (0 .. 1023), mixing from what was there; null for a bad track
// or no animation.
spTrackEntry* spAnimationState_setAnimation(spAnimationState* state, int trackIndex, spAnimation* animation,
                                            int loop);
spTrackEntry* spAnimationState_setAnimationByName(spAnimationState* state, int trackIndex, const char* name,
                                                  int loop);
void spAnimationState_clearTrack(spAnimationState* state, int trackIndex);
void spAnimationState_clearTracks(spAnimationState* state);
spTrackEntry* spAnimationState_getCurrent(const spAnimationState* state, int trackIndex);
// Moves every track's time by seconds (backwards when negative); mixes progress either way.
void spAnimationState_update(spAnimationState* state, float seconds);
// Poses the skeleton's bones and slots from the tracks, in track order, and raises the events
// passed since the last apply.
void spAnimationState_apply(spAnimationState* state, spSkeleton* skeleton);

// ---------------------------------------------------------------------------------------------
// Bounds

struct spPolygon {
    float* vertices;
    int count; // floats: two per point
    int capacity;
};

struct spSkeletonBounds {
    int count;
    spBoundingBoxAttachment** boundingBoxes;
    spPolygon** polygons;
    float minX, minY, maxX, maxY; // round all polygons (zero when there are none)
    int capacity;
};

spSkeletonBounds* spSkeletonBounds_create();
void spSkeletonBounds_dispose(spSkeletonBounds* bounds);
// The world polygons of the bounding boxes shown in the skeleton's slots, in slot order, and
// (when updateAabb) their box.
void spSkeletonBounds_update(spSkeletonBounds* bounds, const spSkeleton* skeleton, int updateAabb);
// The first polygon holding the point (even-odd rule), or null.
spBoundingBoxAttachment* spSkeletonBounds_containsPoint(const spSkeletonBounds* bounds, float x, float y);
// The first polygon with an edge the segment crosses or touches, or null.
spBoundingBoxAttachment* spSkeletonBounds_intersectsSegment(const spSkeletonBounds* bounds, float x1, float y1,
                                                            float x2, float y2);
int spPolygon_containsPoint(const spPolygon* polygon, float x, float y);
int spPolygon_intersectsSegment(const spPolygon* polygon, float x1, float y1, float x2, float y2);
