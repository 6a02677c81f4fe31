// Sounds chunk "SOND": per sound slot a record {name, kind, extension, file name, effects,
// volume, pan, group, audio index}; a null entry leaves its slot empty (offset 0). The older
// sound layer reads the group word as its preload flag.
#include "BuildContext.h"
#include "ChunkWriters.h"
#include "JsonReader.h"

#include <string>
#include <vector>

namespace
{
// Gathers the "sounds" section into a vector of these records, then emits one fixed sequence of
// nine fields for each filled slot. Nothing reaches the output buffer until the whole section has
// been read without failure. The vector keeps null entries as default records with present false,
// so positions match the description in both passes.
struct SSound
{
    bool present = false;
    std::string name;
    int32_t kind = 101;
    std::string extension = ".wav";
    std::string file;
    int32_t effects = 0;
    float volume = 1.0f;
    float pan = 0.0f;
    int32_t group = 0;
    int32_t audio = -1;
};
} // namespace

bool DataBuilder_WriteSOND(CBuildContext& ctx, CChunkBuffer& out)
{
    CJsonArray list(ctx, ctx.Section("sounds"), "sounds");
    std::vector<SSound> sounds(static_cast<size_t>(list.Size()));
    for (int i = 0; i < list.Size() && !ctx.Failed(); ++i)
    {
        if (list.IsNull(i))
            continue;
        CJsonObject o = list.ObjectAt(i);
        SSound& sound = sounds[i];
        sound.present = true;
        sound.name = o.RequireString("name");
        // With the newer engine these keys are passed to Unused, but the reads below still run and
        // the record keeps all nine fields, so its layout does not depend on the engine.
        if (ctx.NewAudio())
            for (const char* key : {"extension", "effects", "pan"})
                o.Unused(key, "the newer audio engine (options.newAudio) does not read it");
        // The fallbacks in these reads repeat the member initializers of SSound; a filled slot
        // gets the ones given here, so change both together.
        sound.kind = o.Int("kind", 101);
        sound.extension = o.String("extension", ".wav");
        sound.file = o.String("file", "");
        sound.effects = o.Int("effects", 0);
        sound.volume = o.Float("volume", 1.0f);
        sound.pan = o.Float("pan", 0.0f);
        sound.group = o.Int("group", 0);
        sound.audio = o.Int("audio", -1);
        o.Finish();
    }
    if (ctx.Failed())
        return false;

    std::vector<bool> present;
    for (const auto& item : sounds)
        present.push_back(item.present);
    std::vector<int> records = out.PutOffsetList(present, "SOND");
    for (size_t i = 0; i < sounds.size(); ++i)
    {
        const SSound& sound = sounds[i];
        if (!sound.present)
            continue;
        const std::string field = "SOND[" + std::to_string(i) + "]";
        out.Bind(records[i]);
        out.PutText(sound.name, field + ".name");
        // The order of these puts is the record layout. Swapping volume and pan, both floats,
        // would still compile but exchange their values in the file.
        out.PutS32(sound.kind);
        out.PutText(sound.extension, field + ".extension");
        out.PutText(sound.file, field + ".file");
        out.PutS32(sound.effects);
        out.PutF32(sound.volume);
        out.PutF32(sound.pan);
        out.PutS32(sound.group);
        out.PutIndex(sound.audio, field + ".audio");
    }
    return true;
}
