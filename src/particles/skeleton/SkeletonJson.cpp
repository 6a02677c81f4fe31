// Reading skeleton data from JSON (the format is described in SkeletonRuntime.h). The reader is
// strict: every member must be one it knows, of the right type, naming things that exist, so a
// file that would pose or animate differently from what it says is refused with a text that
// names the offending place. What has been built is registered in the data as soon as it exists,
// so a refusal part way frees it all.
#include "particles/skeleton/SkeletonInternal.h"

#include <json-c/json.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <string>

namespace {

// Parses a JSON text with json-c and builds an spSkeletonData from it, or returns null and leaves
// an error text. spSkeletonJson_readSkeletonData checks the text as a whole, then JsonReader goes
// through it list by list, resolving names against what has been read so far. A refusal inside
// JsonReader goes through Fail, which throws a ReadError; the single catch disposes of the partly
// built data and stores the text in json->error. That works because new objects are put into their
// owner's list before further reading can fail.
struct ReadError {
    std::string text;
};

// The only handler is in spSkeletonJson_readSkeletonData, so nothing that can call Fail may run
// outside its try block. Local strings and vectors clean up as the exception passes; malloc'd
// memory must already hang off the data by then, or it leaks.
[[noreturn]] void Fail(const std::string& text) { throw ReadError{text}; }

std::string Quote(const char* text) { return std::string("\"") + text + "\""; }

// Where a value lies, for error texts: a place, and within it the index of a key when there is
// one. Texts are only put together for a refusal, so reading stays cheap.
struct Where {
    // Keeps a reference to place, so that string has to outlive the Where. A named string does,
    // and so does a temporary made within the same call, but a Where kept beyond that call would
    // dangle.
    Where(const std::string& place, int keyIndex = -1) : base(place), key(keyIndex) {}
    // With the place "slot 3" and no key this gives "slot 3"; with key 2 it gives "slot 3, key 2".
    std::string Text() const { return key < 0 ? base : base + ", key " + std::to_string(key); }
    std::string operator+(const std::string& more) const { return Text() + more; }
    std::string operator+(const char* more) const { return Text() + more; }
    const std::string& base;
    int key;
};

// Every member of o must be one of the allowed names.
void CheckMembers(json_object* o, const Where& where, std::initializer_list<const char*> allowed)
{
    // Only names are compared here, types are checked when a value is read. Without this pass a
    // misspelt optional member would go unnoticed and its default would be used.
    json_object_object_foreach(o, key, value)
    {
        (void)value;
        bool known = false;
        for (const char* name : allowed)
            known = known || strcmp(name, key) == 0;
        if (!known)
            Fail(where + ": unsupported member " + Quote(key));
    }
}

// json-c hands out a JSON null as a null pointer, so a member that is present but null looks the
// same as an absent one to all who read through here.
json_object* Member(json_object* o, const char* key)
{
    json_object* value = nullptr;
    return json_object_object_get_ex(o, key, &value) ? value : nullptr;
}

// json-c keeps 1 and 1.0 as different types, and both count as numbers. The type has to be checked
// first because json_object_get_double would also convert a text such as "1".
bool IsNumber(json_object* v) { return json_object_is_type(v, json_type_double) || json_object_is_type(v, json_type_int); }

// A number that fits a float.
// The name of a member, or of an element of the member when index is 0 or more.
std::string What(const Where& where, const char* key, long index)
{
    return where + ": " + Quote(key) + (index < 0 ? "" : "[" + std::to_string(index) + "]");
}

// The range is tested on the double, before narrowing: 1e39 is a valid double but beyond FLT_MAX,
// so it is refused instead of being cast. A null v, such as a null array element, is refused as
// not a number.
float ToFloat(json_object* v, const Where& where, const char* key, long index = -1)
{
    if (!v || !IsNumber(v))
        Fail(What(where, key, index) + " is not a number");
    const double d = json_object_get_double(v);
    if (!std::isfinite(d) || fabs(d) > FLT_MAX)
        Fail(What(where, key, index) + " is out of range");
    return (float)d;
}

int ToInt(json_object* v, const Where& where, const char* key, long index, int min, int max)
{
    if (!v || !IsNumber(v))
        Fail(What(where, key, index) + " is not a number");
    const double d = json_object_get_double(v);
    // Written as a negated range so that NaN, which fails every comparison, is refused too. A
    // value such as 3.0 passes as 3, while 2.5 differs from its floor and is refused. The cast
    // below is then exact.
    if (!(d >= min && d <= max) || d != floor(d))
        Fail(What(where, key, index) + " is not a whole number in " + std::to_string(min) + ".." +
             std::to_string(max));
    return (int)d;
}

// The fallback covers only an absent or null member; a member of the wrong type is refused and
// does not fall back.
float Num(json_object* o, const char* key, float fallback, const Where& where)
{
    json_object* v = Member(o, key);
    return v ? ToFloat(v, where, key) : fallback;
}

int Int(json_object* o, const char* key, int fallback, const Where& where, int min, int max)
{
    json_object* v = Member(o, key);
    return v ? ToInt(v, where, key, -1, min, max) : fallback;
}

// A text member: null when absent (or null where that is allowed).
const char* Str(json_object* o, const char* key, const Where& where, bool required = false)
{
    json_object* v = Member(o, key);
    if (!v || json_object_is_type(v, json_type_null)) {
        if (required)
            Fail(where + ": " + Quote(key) + " is missing");
        return nullptr;
    }
    if (!json_object_is_type(v, json_type_string))
        Fail(where + ": " + Quote(key) + " is not a text");
    // The text belongs to the JSON object and lasts only as long as it does, so anything kept in
    // the skeleton data has to be copied with SkDup.
    return json_object_get_string(v);
}

// An absent or null member gives null without a refusal, which leaves it to the caller to treat it
// as empty, optional or missing.
json_object* Typed(json_object* o, const char* key, json_type type, const char* typeName, const Where& where)
{
    json_object* v = Member(o, key);
    if (v && !json_object_is_type(v, type))
        Fail(where + ": " + Quote(key) + " is not " + typeName);
    return v;
}

json_object* Obj(json_object* o, const char* key, const Where& where)
{
    return Typed(o, key, json_type_object, "an object", where);
}

json_object* Arr(json_object* o, const char* key, const Where& where)
{
    return Typed(o, key, json_type_array, "an array", where);
}

void RequireObject(json_object* v, const Where& where)
{
    if (!json_object_is_type(v, json_type_object))
        Fail(where + " is not an object");
}

// The caller must have ruled out a null array. Each element goes through ToFloat with its index,
// so a bad fourth number in "uvs" is reported as "uvs"[3].
std::vector<float> Numbers(json_object* array, const Where& where, const char* key)
{
    std::vector<float> values;
    const size_t n = json_object_array_length(array);
    values.reserve(n);
    for (size_t i = 0; i < n; ++i)
        values.push_back(ToFloat(json_object_array_get_idx(array, i), where, key, (long)i));
    return values;
}

// "RRGGBBAA" into r, g, b, a (0..1).
void Color(json_object* o, const char* key, float* rgba, const Where& where)
{
    const char* text = Str(o, key, where);
    // An absent colour leaves rgba untouched, so callers set their default before the call.
    if (!text)
        return;
    if (strlen(text) != 8)
        Fail(where + ": " + Quote(key) + " is not an RRGGBBAA colour");
    for (int i = 0; i < 4; ++i) {
        int value = 0;
        for (int k = 0; k < 2; ++k) {
            const char c = text[i * 2 + k];
            const int digit = c >= '0' && c <= '9' ? c - '0'
                              : c >= 'a' && c <= 'f' ? c - 'a' + 10
                              : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                     : -1;
            if (digit < 0)
                Fail(where + ": " + Quote(key) + " is not an RRGGBBAA colour");
            // Two hex digits make one channel: "80" gives 8 * 16 + 0 = 128, and 128 / 255 is about
            // 0.502. "FF" gives 255 and so exactly 1.
            value = value * 16 + digit;
        }
        rgba[i] = (float)value / 255.0f;
    }
}

// A std::string and not a literal, because Where refers to its place and does not copy it.
const std::string kTop = "skeleton";

// The optional member "color" into four channels (white when absent).
void Tint(json_object* o, const Where& where, float& r, float& g, float& b, float& a)
{
    float rgba[4] = {1, 1, 1, 1};
    Color(o, "color", rgba, where);
    r = rgba[0];
    g = rgba[1];
    b = rgba[2];
    a = rgba[3];
}

class JsonReader {
public:
    // Expects freshly zeroed data: m_capacity starts at 0 and must agree with the empty lists. A
    // reader therefore serves one data object only.
    JsonReader(spSkeletonData* data, spAttachmentLoader* loader) : m_data(data), m_loader(loader) {}

    void Read(json_object* root)
    {
        // The order matters because names are resolved as they are met. Slots look up bones, skins
        // look up slots and check weights against the number of bones, and animations look up
        // bones, slots and events. The order of the members in the JSON text does not matter.
        CheckMembers(root, kTop, {"skeleton", "bones", "slots", "skins", "events", "animations"});
        ReadBones(root);
        ReadSlots(root);
        ReadEvents(root);
        ReadSkins(root);
        ReadAnimations(root);
    }

private:
    spSkeletonData* m_data;
    spAttachmentLoader* m_loader;
    // Room in the data's lists, which store only their counts: bones, slots, events, skins and
    // animations, in that order. Each SkPush must be given the entry of its own list, or it would
    // write past the end of an array.
    int m_capacity[5] = {};

    void ReadBones(json_object* root)
    {
        json_object* bones = Arr(root, "bones", kTop);
        const size_t n = bones ? json_object_array_length(bones) : 0;
        if (n == 0)
            Fail("skeleton: there are no bones");
        for (size_t i = 0; i < n; ++i) {
            json_object* b = json_object_array_get_idx(bones, i);
            // Until the name is known, errors can only give the bone's position; after that they
            // give its name.
            const std::string at = "bone " + std::to_string(i);
            RequireObject(b, at);
            const char* name = Str(b, "name", at, true);
            const std::string where = "bone " + Quote(name);
            CheckMembers(b, where, {"name", "parent", "length", "x", "y", "rotation", "scaleX", "scaleY"});
            if (spSkeletonData_findBone(m_data, name))
                Fail(where + ": the name is used twice");
            spBoneData* bone = (spBoneData*)calloc(1, sizeof(spBoneData));
            bone->index = m_data->bonesCount;
            bone->name = SkDup(name);
            // From here on the data owns the bone, so a later refusal frees it. The members not
            // yet read are zero from calloc, which the disposal relies on.
            SkPush(m_data->bones, m_data->bonesCount, m_capacity[0], bone);
            if (const char* parent = Str(b, "parent", where)) {
                bone->parent = spSkeletonData_findBone(m_data, parent);
                // The bone is already in the list, so its own name would find itself; the second
                // test refuses that. Parents therefore always have a smaller index than their
                // children, and a loop of parents cannot arise.
                if (!bone->parent || bone->parent == bone)
                    Fail(where + ": parent " + Quote(parent) + " is not a bone listed before it");
            }
            bone->length = Num(b, "length", 0, where);
            bone->x = Num(b, "x", 0, where);
            bone->y = Num(b, "y", 0, where);
            bone->rotation = Num(b, "rotation", 0, where);
            // Scale defaults to 1, unlike the other numbers, because 0 would flatten the bone.
            bone->scaleX = Num(b, "scaleX", 1, where);
            bone->scaleY = Num(b, "scaleY", 1, where);
        }
    }

    void ReadSlots(json_object* root)
    {
        json_object* slots = Arr(root, "slots", kTop);
        const size_t n = slots ? json_object_array_length(slots) : 0;
        for (size_t i = 0; i < n; ++i) {
            json_object* s = json_object_array_get_idx(slots, i);
            const std::string at = "slot " + std::to_string(i);
            RequireObject(s, at);
            const char* name = Str(s, "name", at, true);
            const std::string where = "slot " + Quote(name);
            CheckMembers(s, where, {"name", "bone", "color", "attachment"});
            if (spSkeletonData_findSlot(m_data, name))
                Fail(where + ": the name is used twice");
            // A slot cannot be without a bone, so the name is required here, and it must belong to
            // a bone already read.
            const char* boneName = Str(s, "bone", where, true);
            spBoneData* bone = spSkeletonData_findBone(m_data, boneName);
            if (!bone)
                Fail(where + ": bone " + Quote(boneName) + " does not exist");
            spSlotData* slot = (spSlotData*)calloc(1, sizeof(spSlotData));
            slot->index = m_data->slotsCount;
            slot->name = SkDup(name);
            slot->boneData = bone;
            // Registered before the colour and the attachment name are read, as either of those
            // can still be refused.
            SkPush(m_data->slots, m_data->slotsCount, m_capacity[1], slot);
            Tint(s, where, slot->r, slot->g, slot->b, slot->a);
            slot->attachmentName = SkDup(Str(s, "attachment", where));
        }
    }

    void ReadEvents(json_object* root)
    {
        json_object* events = Obj(root, "events", kTop);
        if (!events)
            return;
        json_object_object_foreach(events, name, e)
        {
            const std::string where = "event " + Quote(name);
            RequireObject(e, where);
            CheckMembers(e, where, {"int", "float", "string"});
            spEventData* event = (spEventData*)calloc(1, sizeof(spEventData));
            event->name = SkDup(name);
            SkPush(m_data->events, m_data->eventsCount, m_capacity[2], event);
            // These values are the event's defaults. ReadKeys uses them for each event key that
            // does not give its own, which is why events are read before animations.
            event->intValue = Int(e, "int", 0, where, INT32_MIN + 1, INT32_MAX);
            event->floatValue = Num(e, "float", 0, where);
            event->stringValue = SkDup(Str(e, "string", where));
        }
    }

    void ReadSkins(json_object* root)
    {
        json_object* skins = Obj(root, "skins", kTop);
        if (!skins)
            return;
        json_object_object_foreach(skins, skinName, slots)
        {
            const std::string where = "skin " + Quote(skinName);
            RequireObject(slots, where);
            if (spSkeletonData_findSkin(m_data, skinName))
                Fail(where + ": the name is used twice");
            spSkin* skin = (spSkin*)calloc(1, sizeof(spSkin));
            skin->name = SkDup(skinName);
            SkPush(m_data->skins, m_data->skinsCount, m_capacity[3], skin);
            // The skin called "default" is also kept in defaultSkin. It is a second pointer to an
            // entry of the skins list and owns nothing. If no skin has that name, defaultSkin
            // stays null.
            if (strcmp(skinName, "default") == 0)
                m_data->defaultSkin = skin;
            json_object_object_foreach(slots, slotName, attachments)
            {
                // Skins name slots, while their entries store the slot's index, the key that
                // spSkin_getAttachment searches by.
                const spSlotData* slot = spSkeletonData_findSlot(m_data, slotName);
                if (!slot)
                    Fail(where + ": slot " + Quote(slotName) + " does not exist");
                RequireObject(attachments, where + ", slot " + Quote(slotName));
                json_object_object_foreach(attachments, name, a)
                {
                    ReadAttachment(skin, slot->index, name, a,
                                   where + ", slot " + Quote(slotName) + ", attachment " + Quote(name));
                }
            }
        }
    }

    void ReadAttachment(spSkin* skin, int slotIndex, const char* name, json_object* a, const Where& where)
    {
        RequireObject(a, where);
        const char* typeName = Str(a, "type", where);
        spAttachmentType type = SP_ATTACHMENT_REGION;
        // An attachment without a type is a region. Each type has its own list of allowed members,
        // so "uvs" on a region or "path" on a bounding box is refused.
        if (!typeName || strcmp(typeName, "region") == 0) {
            CheckMembers(a, where, {"type", "path", "x", "y", "rotation", "scaleX", "scaleY", "width", "height",
                                    "color"});
        } else if (strcmp(typeName, "mesh") == 0) {
            type = SP_ATTACHMENT_MESH;
            CheckMembers(a, where, {"type", "path", "color", "width", "height", "uvs", "triangles", "hull",
                                    "vertices"});
        } else if (strcmp(typeName, "boundingbox") == 0) {
            type = SP_ATTACHMENT_BOUNDING_BOX;
            CheckMembers(a, where, {"type", "vertexCount", "vertices"});
        } else {
            Fail(where + ": unsupported type " + Quote(typeName));
        }
        // Checked before anything is made, so there is nothing to free on a refusal. The same name
        // may still be used in another slot or another skin.
        if (spSkin_getAttachment(skin, slotIndex, name))
            Fail(where + ": the name is used twice");
        // The loader makes the attachment for its type. A bounding box has no image, so no path is
        // passed for it.
        spAttachment* attachment =
            spAttachmentLoader_createAttachment(m_loader, skin, type, name, type == SP_ATTACHMENT_BOUNDING_BOX
                                                                                ? nullptr
                                                                                : Str(a, "path", where));
        if (!attachment)
            Fail(where + ": " + (m_loader->error ? m_loader->error : "cannot be made"));
        // The entry takes ownership of the name copy and the attachment. It is added before the
        // members are read, so that a refusal below still frees both through DisposeSkin.
        spSkinEntry entry{slotIndex, SkDup(name), attachment};
        SkPush(skin->entries, skin->entriesCount, skin->capacity, entry);

        switch (type) {
        case SP_ATTACHMENT_REGION: {
            spRegionAttachment* region = (spRegionAttachment*)attachment;
            region->x = Num(a, "x", 0, where);
            region->y = Num(a, "y", 0, where);
            region->rotation = Num(a, "rotation", 0, where);
            region->scaleX = Num(a, "scaleX", 1, where);
            region->scaleY = Num(a, "scaleY", 1, where);
            // The default is the size the region already has from the loader, so a file that gives
            // no size keeps that one.
            region->width = Num(a, "width", region->width, where);
            region->height = Num(a, "height", region->height, where);
            Tint(a, where, region->r, region->g, region->b, region->a);
            // Runs after all the members above are set, so that the offsets are worked out from
            // the final place, size and scale.
            spRegionAttachment_updateOffset(region);
            break;
        }
        case SP_ATTACHMENT_MESH: {
            spMeshAttachment* mesh = (spMeshAttachment*)attachment;
            Tint(a, where, mesh->r, mesh->g, mesh->b, mesh->a);
            mesh->width = Num(a, "width", 0, where);
            mesh->height = Num(a, "height", 0, where);
            json_object* uvsArray = Arr(a, "uvs", where);
            if (!uvsArray)
                Fail(where + ": \"uvs\" is missing");
            const std::vector<float> uvs = Numbers(uvsArray, where, "uvs");
            // The limit follows from the triangles, which store vertices as unsigned short: 65536
            // vertices have the indices 0..65535, the full range of that type.
            if (uvs.size() % 2 != 0 || uvs.size() / 2 > 65536)
                Fail(where + ": \"uvs\" must hold an x, y pair per vertex (at most 65536)");
            const int vertexCount = (int)uvs.size() / 2;
            // Room for at least one float is asked for, as malloc(0) may return null.
            mesh->regionUVs = (float*)malloc(sizeof(float) * (uvs.size() ? uvs.size() : 1));
            if (!uvs.empty())
                memcpy(mesh->regionUVs, uvs.data(), sizeof(float) * uvs.size());
            // The number of vertices comes from the uvs, so they have to be read first.
            // SkMesh_updateUVs follows once regionUVs is filled, since it computes the page
            // coordinates from them.
            ReadVertices(&mesh->super, a, vertexCount, where);
            SkMesh_updateUVs(mesh);
            json_object* triangles = Arr(a, "triangles", where);
            const size_t n = triangles ? json_object_array_length(triangles) : 0;
            if (n % 3 != 0)
                Fail(where + ": \"triangles\" must hold three vertex indices per triangle");
            mesh->triangles = (unsigned short*)malloc(sizeof(unsigned short) * (n ? n : 1));
            mesh->trianglesCount = (int)n;
            // Each index must name an existing vertex, so later reads through the triangles stay
            // within the vertex arrays. In a mesh with no vertices the upper limit is -1, and any
            // index at all is refused.
            for (size_t i = 0; i < n; ++i)
                mesh->triangles[i] = (unsigned short)ToInt(json_object_array_get_idx(triangles, i), where,
                                                           "triangles", (long)i, 0, vertexCount - 1);
            mesh->hullLength = Int(a, "hull", 0, where, 0, vertexCount);
            break;
        }
        case SP_ATTACHMENT_BOUNDING_BOX: {
            // A bounding box has no uvs to count, so it states its number of vertices itself.
            // Without one it has 0 vertices, and then "vertices" must be an empty array.
            const int vertexCount = Int(a, "vertexCount", 0, where, 0, 65536);
            ReadVertices((spVertexAttachment*)attachment, a, vertexCount, where);
            break;
        }
        }
    }

    // Plain x, y pairs, or per vertex a bone count followed by bone index, x, y and weight.
    void ReadVertices(spVertexAttachment* attachment, json_object* a, int vertexCount, const Where& where)
    {
        json_object* array = Arr(a, "vertices", where);
        if (!array)
            Fail(where + ": \"vertices\" is missing");
        const std::vector<float> values = Numbers(array, where, "vertices");
        // This is the number of floats after posing, two per vertex in either form, and
        // spSkeletonBounds_update sizes its polygons by it. verticesCount, set below, is the
        // length of the stored array and differs for weighted vertices.
        attachment->worldVerticesLength = vertexCount * 2;
        const size_t plain = (size_t)vertexCount * 2;
        if (values.size() < plain)
            Fail(where + ": \"vertices\" holds fewer than " + std::to_string(vertexCount) + " vertices");
        // The length alone tells the two forms apart: exactly two numbers per vertex are plain
        // pairs, more are read as weighted. With 4 vertices, 8 numbers are plain.
        if (values.size() == plain) {
            attachment->vertices = (float*)malloc(sizeof(float) * (plain ? plain : 1));
            if (plain)
                memcpy(attachment->vertices, values.data(), sizeof(float) * plain);
            attachment->verticesCount = (int)plain;
            return;
        }
        std::vector<int> bones;
        std::vector<float> weighted;
        size_t at = 0;
        // Reads a count or an index that the array holds as a float. It captures at by reference,
        // so the error names the element being read at that moment.
        const auto whole = [&](float v, int max) {
            if (!(v >= 0 && v <= (float)max) || v != floorf(v))
                Fail(where + ": \"vertices\"[" + std::to_string(at) + "] is not a whole number in 0.." +
                     std::to_string(max));
            return (int)v;
        };
        for (int i = 0; i < vertexCount; ++i) {
            if (at >= values.size())
                Fail(where + ": the weighted \"vertices\" end early");
            // A vertex may list up to as many bones as the skeleton has, while a bone index below
            // must stay one less than that.
            const int count = whole(values[at], m_data->bonesCount);
            ++at;
            bones.push_back(count);
            // The test covers the whole vertex before its numbers are read. at is no larger than
            // values.size() here, so the unsigned subtraction cannot wrap.
            if (values.size() - at < (size_t)count * 4)
                Fail(where + ": the weighted \"vertices\" end early");
            for (int k = 0; k < count; ++k, at += 4) {
                // Splits each group of four: the bone index goes to bones, and x, y and weight go
                // to weighted. One vertex given as 2, 0, 10, 0, 0.5, 1, -10, 0, 0.5 becomes bones
                // 2, 0, 1 and weighted 10, 0, 0.5, -10, 0, 0.5.
                bones.push_back(whole(values[at], m_data->bonesCount - 1));
                weighted.insert(weighted.end(), {values[at + 1], values[at + 2], values[at + 3]});
            }
        }
        // Numbers left over mean that the counts and the data disagree. This also refuses any
        // numbers given for 0 vertices, so bones is never empty below.
        if (at != values.size())
            Fail(where + ": the weighted \"vertices\" hold more than " + std::to_string(vertexCount) + " vertices");
        attachment->bonesCount = (int)bones.size();
        attachment->bones = (int*)malloc(sizeof(int) * bones.size());
        memcpy(attachment->bones, bones.data(), sizeof(int) * bones.size());
        attachment->verticesCount = (int)weighted.size();
        // Can be empty even for valid input, when every vertex lists 0 bones, so here too at least
        // one float is allocated.
        attachment->vertices = (float*)malloc(sizeof(float) * (weighted.size() ? weighted.size() : 1));
        if (!weighted.empty())
            memcpy(attachment->vertices, weighted.data(), sizeof(float) * weighted.size());
    }

    void ReadAnimations(json_object* root)
    {
        json_object* animations = Obj(root, "animations", kTop);
        if (!animations)
            return;
        json_object_object_foreach(animations, name, a)
        {
            const std::string where = "animation " + Quote(name);
            RequireObject(a, where);
            CheckMembers(a, where, {"bones", "slots", "events"});
            if (spSkeletonData_findAnimation(m_data, name))
                Fail(where + ": the name is used twice");
            spAnimation* animation = (spAnimation*)calloc(1, sizeof(spAnimation));
            animation->name = SkDup(name);
            SkPush(m_data->animations, m_data->animationsCount, m_capacity[4], animation);
            // Room in this animation's list of timelines. It is needed only while the animation is
            // read, so it is not stored in the animation.
            int capacity = 0;
            // Adds the timeline to the animation while it is still empty and returns it for
            // ReadKeys to fill. A bad key then leaves the timeline where the disposal of the
            // animation can reach it.
            const auto add = [&](SkTimelineType type, int target) {
                spTimeline* timeline = SkTimeline_create(type, target);
                SkPush(animation->timelines, animation->timelinesCount, capacity, timeline);
                return timeline;
            };
            if (json_object* bones = Obj(a, "bones", where)) {
                json_object_object_foreach(bones, boneName, kinds)
                {
                    const std::string at = where + ", bone " + Quote(boneName);
                    const spBoneData* bone = spSkeletonData_findBone(m_data, boneName);
                    if (!bone)
                        Fail(at + ": the bone does not exist");
                    RequireObject(kinds, at);
                    CheckMembers(kinds, at, {"rotate", "translate", "scale"});
                    // Each kind present gets a timeline of its own, aimed at the bone's index, so
                    // one bone can have up to three in an animation.
                    if (json_object* keys = Arr(kinds, "rotate", at))
                        ReadKeys(add(SK_TIMELINE_ROTATE, bone->index), keys, at + ", rotate", animation);
                    if (json_object* keys = Arr(kinds, "translate", at))
                        ReadKeys(add(SK_TIMELINE_TRANSLATE, bone->index), keys, at + ", translate", animation);
                    if (json_object* keys = Arr(kinds, "scale", at))
                        ReadKeys(add(SK_TIMELINE_SCALE, bone->index), keys, at + ", scale", animation);
                }
            }
            if (json_object* slots = Obj(a, "slots", where)) {
                json_object_object_foreach(slots, slotName, kinds)
                {
                    const std::string at = where + ", slot " + Quote(slotName);
                    const spSlotData* slot = spSkeletonData_findSlot(m_data, slotName);
                    if (!slot)
                        Fail(at + ": the slot does not exist");
                    RequireObject(kinds, at);
                    CheckMembers(kinds, at, {"attachment", "color"});
                    if (json_object* keys = Arr(kinds, "attachment", at))
                        ReadKeys(add(SK_TIMELINE_ATTACHMENT, slot->index), keys, at + ", attachment", animation);
                    if (json_object* keys = Arr(kinds, "color", at))
                        ReadKeys(add(SK_TIMELINE_COLOR, slot->index), keys, at + ", color", animation);
                }
            }
            // Events belong to the whole animation and not to a bone or slot, so this timeline has
            // no target and gets -1.
            if (json_object* events = Arr(a, "events", where))
                ReadKeys(add(SK_TIMELINE_EVENT, -1), events, where + ", events", animation);
        }
    }

    // Without a "curve" the key keeps the linear curve that SkKey starts with. Attachment and
    // event keys never get here, and their member lists refuse "curve".
    void ReadCurve(json_object* k, SkKey& key, const Where& where)
    {
        json_object* curve = Member(k, "curve");
        if (!curve)
            return;
        if (json_object_is_type(curve, json_type_string) && strcmp(json_object_get_string(curve), "stepped") == 0) {
            key.curve.type = SK_CURVE_STEPPED;
            return;
        }
        if (!json_object_is_type(curve, json_type_array) || json_object_array_length(curve) != 4)
            Fail(where + ": \"curve\" is not \"stepped\" or [cx1, cy1, cx2, cy2]");
        const std::vector<float> c = Numbers(curve, where, "curve");
        // With both x values in 0..1 the Bezier never runs backwards in time, so each moment has
        // exactly one eased value. The y values are free, so [0.5, -0.5, 0.5, 1.5] is accepted and
        // can overshoot.
        if (c[0] < 0 || c[0] > 1 || c[2] < 0 || c[2] > 1)
            Fail(where + ": \"curve\" x values must lie in 0..1");
        key.curve = {SK_CURVE_BEZIER, c[0], c[1], c[2], c[3]};
    }

    void ReadKeys(spTimeline* timeline, json_object* keys, const Where& where, spAnimation* animation)
    {
        const size_t n = json_object_array_length(keys);
        for (size_t i = 0; i < n; ++i) {
            json_object* k = json_object_array_get_idx(keys, i);
            // Built from the base of where and not from its text, so that the string is shared by
            // all keys and put together only for an error.
            const Where at(where.base, (int)i);
            RequireObject(k, at);
            // The key is added first and filled in place, so its name or event is owned by the
            // timeline as soon as it is allocated. The reference stays valid because the vector
            // does not grow again until the next pass.
            timeline->keys.emplace_back();
            SkKey& key = timeline->keys.back();
            switch (timeline->type) {
            case SK_TIMELINE_ROTATE:
                CheckMembers(k, at, {"time", "angle", "curve"});
                key.values[0] = Num(k, "angle", 0, at);
                ReadCurve(k, key, at);
                break;
            case SK_TIMELINE_TRANSLATE:
            case SK_TIMELINE_SCALE: {
                CheckMembers(k, at, {"time", "x", "y", "curve"});
                // A missing axis means no change: 1 for a scale, 0 for a move. A scale key with
                // only "x": 2 therefore gives 2, 1.
                const float fallback = timeline->type == SK_TIMELINE_SCALE ? 1.0f : 0.0f;
                key.values[0] = Num(k, "x", fallback, at);
                key.values[1] = Num(k, "y", fallback, at);
                ReadCurve(k, key, at);
                break;
            }
            case SK_TIMELINE_ATTACHMENT:
                CheckMembers(k, at, {"time", "name"});
                // A missing or null name is allowed and stays null, which is how a key empties its
                // slot.
                key.name = SkDup(Str(k, "name", at));
                break;
            case SK_TIMELINE_COLOR: {
                CheckMembers(k, at, {"time", "color", "curve"});
                // White is set first because Color leaves the values alone when the key has no
                // colour.
                key.values[0] = key.values[1] = key.values[2] = key.values[3] = 1;
                Color(k, "color", key.values, at);
                ReadCurve(k, key, at);
                break;
            }
            case SK_TIMELINE_EVENT: {
                CheckMembers(k, at, {"time", "name", "int", "float", "string"});
                const char* name = Str(k, "name", at, true);
                spEventData* data = spSkeletonData_findEvent(m_data, name);
                if (!data)
                    Fail(at + ": event " + Quote(name) + " is not declared");
                key.event = (spEvent*)calloc(1, sizeof(spEvent));
                // The event data is borrowed from the skeleton data, while the spEvent and its
                // string belong to the key.
                key.event->data = data;
                key.event->intValue = Int(k, "int", data->intValue, at, INT32_MIN + 1, INT32_MAX);
                key.event->floatValue = Num(k, "float", data->floatValue, at);
                const char* text = Str(k, "string", at);
                // The string is copied even when it is the declared default, so each key can free
                // its own.
                key.event->stringValue = SkDup(text ? text : data->stringValue);
                break;
            }
            }
            key.time = Num(k, "time", 0, at);
            // The event carries the time of its key as well, so it can be set only after "time"
            // has been read.
            if (key.event)
                key.event->time = key.time;
            // Equal times are allowed, only going back is refused: 0, 0.5, 0.5, 1 passes, but 0.3
            // after 0.5 does not. The i > 0 test keeps the first key from looking at one before
            // it.
            if (key.time < 0 || (i > 0 && key.time < timeline->keys[i - 1].time))
                Fail(at + ": \"time\" is negative or before the key ahead of it");
            // The duration is not read from the file but is the latest key time over all
            // timelines. With a last rotation key at 1.0 and an event at 1.5 it becomes 1.5.
            if (key.time > animation->duration)
                animation->duration = key.time;
        }
    }
};

// Frees the previous text before it stores the new one, so json holds one error at a time. Callers
// must not keep a pointer to json->error across another read.
void SetError(spSkeletonJson* json, const std::string& text)
{
    free(json->error);
    json->error = SkDup(text.c_str());
}

} // namespace

// The result owns its loader and its error text, and both are released by spSkeletonJson_dispose.
spSkeletonJson* spSkeletonJson_create(spAtlas* atlas)
{
    spSkeletonJson* json = (spSkeletonJson*)calloc(1, sizeof(spSkeletonJson));
    json->loader = spAtlasAttachmentLoader_create(atlas);
    return json;
}

void spSkeletonJson_dispose(spSkeletonJson* json)
{
    if (!json)
        return;
    spAttachmentLoader_dispose(json->loader);
    free(json->error);
    free(json);
}

spSkeletonData* spSkeletonJson_readSkeletonData(spSkeletonJson* json, const char* text)
{
    if (!json)
        return nullptr;
    // Clears the error of an earlier read, so after a success json->error is null and the caller
    // can tell the two outcomes apart. The returned data belongs to the caller and is freed with
    // spSkeletonData_dispose.
    free(json->error);
    json->error = nullptr;
    if (!text) {
        SetError(json, "no JSON text");
        return nullptr;
    }
    const size_t length = strlen(text);
    // json-c takes the length as an int, so a longer text has to be refused before the cast below.
    if (length > 0x7FFFFFF0u) {
        SetError(json, "the JSON text is too long");
        return nullptr;
    }
    json_tokener* tokener = json_tokener_new();
    json_object* root = json_tokener_parse_ex(tokener, text, (int)length);
    // The status and the end position are taken before the tokener is freed, as both are read from
    // it.
    const json_tokener_error status = json_tokener_get_error(tokener);
    size_t end = json_tokener_get_parse_end(tokener);
    json_tokener_free(tokener);
    std::string problem;
    // A text that stops inside the object leaves the tokener waiting for more input, which it
    // reports as json_tokener_continue and not as an error of its own.
    if (status == json_tokener_continue || (!root && status == json_tokener_success))
        problem = "the JSON text ends early";
    else if (status != json_tokener_success)
        problem = std::string("bad JSON at byte ") + std::to_string(end) + ": " + json_tokener_error_desc(status);
    else if (!json_object_is_type(root, json_type_object))
        problem = "the JSON text is not an object";
    // json-c stops after the first value, so anything behind it has to be looked for here; only
    // white space may follow. For "{} x" the report names byte 3. The bound also keeps the closing
    // zero byte out, which strchr would match.
    for (; problem.empty() && end < length; ++end)
        if (!strchr(" \t\r\n", text[end]))
            problem = "text follows the JSON object at byte " + std::to_string(end);
    if (!problem.empty()) {
        // Also reached with a null root after a failed parse, which json_object_put accepts.
        json_object_put(root);
        SetError(json, problem);
        return nullptr;
    }
    spSkeletonData* data = (spSkeletonData*)calloc(1, sizeof(spSkeletonData));
    try {
        JsonReader(data, json->loader).Read(root);
    } catch (const ReadError& e) {
        // Frees everything built up to the refusal. data is then set to null, so both outcomes
        // share the release of root and the return below.
        spSkeletonData_dispose(data);
        data = nullptr;
        SetError(json, e.text);
    }
    // Only now may the JSON object go, since the names and texts used while reading point into it.
    // The finished data holds its own copies.
    json_object_put(root);
    return data;
}

// Reads the whole file and passes its text on, so the errors for its content are the same as for a
// text. A null path is reported like a file that cannot be read.
spSkeletonData* spSkeletonJson_readSkeletonDataFile(spSkeletonJson* json, const char* path)
{
    if (!json)
        return nullptr;
    int length = 0;
    char* bytes = path ? _spUtil_readFile(path, &length) : nullptr;
    if (!bytes) {
        SetError(json, std::string("cannot read the skeleton file \"") + (path ? path : "") + "\"");
        return nullptr;
    }
    // The hook's block need not end with a zero byte.
    char* text = SkDupN(bytes, (size_t)(length > 0 ? length : 0));
    free(bytes);
    // The text can be freed straight after this call, because the skeleton data keeps no pointers
    // into it.
    spSkeletonData* data = spSkeletonJson_readSkeletonData(json, text);
    free(text);
    return data;
}
