// Paths chunk "PATH": per path slot a record {name, kind, closed, precision, point count,
// points {x, y, speed}}; a null entry in the description leaves its slot empty (offset 0).
// Kind and precision are written as given, so fixtures can hold what the runner must cope
// with (another kind, a precision beyond 8).
#include "BuildContext.h"
#include "ChunkWriters.h"
#include "JsonReader.h"

#include <string>
#include <vector>

namespace
{
struct SPath
{
    bool present = false;
    std::string name;
    int32_t kind = 0;
    bool closed = true;
    int32_t precision = 4;
    std::vector<float> points; // x, y, speed triples
};

constexpr float kDefaultSpeed = 100.0f;
} // namespace

bool DataBuilder_WritePATH(CBuildContext& ctx, CChunkBuffer& out)
{
    CJsonArray list(ctx, ctx.Section("paths"), "paths");
    std::vector<SPath> paths(static_cast<size_t>(list.Size()));
    for (int i = 0; i < list.Size() && !ctx.Failed(); ++i)
    {
        if (list.IsNull(i))
            continue;
        CJsonObject p = list.ObjectAt(i);
        SPath& path = paths[i];
        path.present = true;
        path.name = p.RequireString("name");
        path.kind = p.Int("kind", 0);
        path.closed = p.Bool("closed", true);
        path.precision = p.Int("precision", 4);
        CJsonArray points = p.Array("points", false);
        for (int k = 0; k < points.Size() && !ctx.Failed(); ++k)
        {
            CJsonArray point(ctx, points.At(k), points.ItemPath(k));
            if (point.Size() != 2 && point.Size() != 3)
            {
                ctx.Fail(points.ItemPath(k), "expected a point [x, y] or [x, y, speed]");
                break;
            }
            path.points.push_back(point.FloatAt(0));
            path.points.push_back(point.FloatAt(1));
            path.points.push_back(point.Size() == 3 ? point.FloatAt(2) : kDefaultSpeed);
        }
        p.Finish();
    }
    if (ctx.Failed())
        return false;

    std::vector<bool> present;
    for (const auto& item : paths)
        present.push_back(item.present);
    std::vector<int> records = out.PutOffsetList(present, "PATH");
    for (size_t i = 0; i < paths.size(); ++i)
    {
        const SPath& path = paths[i];
        if (!path.present)
            continue;
        std::string field = "PATH[" + std::to_string(i) + "]";
        out.Bind(records[i]);
        out.PutText(path.name, field + ".name");
        out.PutS32(path.kind);
        out.PutS32(path.closed ? 1 : 0);
        out.PutS32(path.precision);
        out.PutCount(static_cast<uint32_t>(path.points.size() / 3), field + ".points.count");
        for (float v : path.points)
            out.PutF32(v);
    }
    return true;
}
