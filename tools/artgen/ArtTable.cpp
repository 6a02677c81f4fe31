// Reading the art table. The reader is strict in the builder's way: every field is read by
// path, nothing is coerced, and a field nobody asked for is an error, so a typo never turns
// into a default. Template frames are read once per frame with that frame's variables, a
// shape pair becomes its fill sprite and its outline sprite here, and a sprite placed in an
// image becomes that sprite frame's operations.
#include "ArtTable.h"

#include <json-c/json.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>

namespace
{
// Thrown by Fail from any depth of the readers and caught in ArtTable_Parse, so the functions
// between them return plain values and need no error checks.
struct SReadError
{
    // The field's path and what is wrong with it, as in "sprites[3].size: must be at least 1 x 1".
    std::string message;
};

// Never returns, so the code after a failed check may rely on that check having passed.
[[noreturn]] void Fail(const std::string& path, const std::string& message)
{
    throw SReadError{path + ": " + message};
}

// Variables of a template frame: "$name" in a text field stands for the value.
using Vars = std::map<std::string, std::string>;

// Reads one JSON object and remembers which of its keys were read, so that Finish can refuse the
// rest. It borrows both the JSON value and the variables: the parsed tree and the Vars must
// outlive it.
class CJson
{
public:
    CJson(json_object* value, std::string path, const Vars* vars = nullptr)
        : m_value(value), m_path(std::move(path)), m_vars(vars)
    {
        // Checked once here, because the lookups by key and the walk in Finish work only on an
        // object. A JSON null is a null pointer in json-c and fails this test too.
        if (!json_object_is_type(value, json_type_object))
            Fail(m_path, "expected an object");
    }
    const std::string& Path() const { return m_path; }
    std::string Field(const char* key) const { return m_path + "." + key; }
    // Only looks and does not mark the key as read. A field that is tested with Has but never
    // fetched is still reported by Finish.
    bool Has(const char* key) const { return json_object_object_get_ex(m_value, key, nullptr); }

    // Every typed reader goes through here, which is what marks a key as read. A field holding
    // null counts as present and is then refused by the type check of the caller.
    json_object* Get(const char* key)
    {
        json_object* v = nullptr;
        if (!json_object_object_get_ex(m_value, key, &v))
            Fail(Field(key), "missing");
        m_used.insert(key);
        return v;
    }
    // A "$name" is replaced only when it starts the text, and the rest of the text is the name, so
    // "a$name" stays as written. The value put in is not looked up again, even if it starts with
    // "$" itself.
    std::string Text(const char* key)
    {
        json_object* v = Get(key);
        if (!json_object_is_type(v, json_type_string))
            Fail(Field(key), "expected a text");
        std::string s = json_object_get_string(v);
        if (!s.empty() && s[0] == '$')
        {
            // Without variables the iterator is a mere placeholder. The next test looks at m_vars
            // first, so the placeholder is never compared.
            const auto it = m_vars != nullptr ? m_vars->find(s.substr(1)) : Vars::const_iterator();
            if (m_vars == nullptr || it == m_vars->end())
                Fail(Field(key), "no variable " + s + " in this frame");
            s = it->second;
        }
        return s;
    }
    // The default stands in for an absent field only; a field that is present with a wrong type
    // still fails.
    std::string Text(const char* key, const std::string& def) { return Has(key) ? Text(key) : def; }
    double Number(const char* key)
    {
        json_object* v = Get(key);
        // json-c keeps 3 and 3.0 as different types. Both are fine here, whereas Int refuses 3.0.
        if (!json_object_is_type(v, json_type_int) && !json_object_is_type(v, json_type_double))
            Fail(Field(key), "expected a number");
        return json_object_get_double(v);
    }
    int Int(const char* key, int min, int max)
    {
        json_object* v = Get(key);
        if (!json_object_is_type(v, json_type_int))
            Fail(Field(key), "expected an integer");
        // Compared as 64 bits before the cast, so a number too large for int is refused instead of
        // wrapping into the range. Both min and max are allowed values.
        const int64_t n = json_object_get_int64(v);
        if (n < min || n > max)
            Fail(Field(key), "out of range " + std::to_string(min) + ".." + std::to_string(max));
        return static_cast<int>(n);
    }
    json_object* Array(const char* key)
    {
        json_object* v = Get(key);
        if (!json_object_is_type(v, json_type_array))
            Fail(Field(key), "expected an array");
        return v;
    }
    // An array of exactly n numbers (any n when n is 0).
    std::vector<double> Numbers(const char* key, size_t n)
    {
        json_object* a = Array(key);
        const size_t len = json_object_array_length(a);
        if (n != 0 && len != n)
            Fail(Field(key), "expected " + std::to_string(n) + " numbers");
        std::vector<double> out;
        for (size_t i = 0; i < len; ++i)
        {
            json_object* v = json_object_array_get_idx(a, i);
            if (!json_object_is_type(v, json_type_int) && !json_object_is_type(v, json_type_double))
                Fail(Field(key) + "[" + std::to_string(i) + "]", "expected a number");
            out.push_back(json_object_get_double(v));
        }
        return out;
    }
    // Every field must have been read.
    void Finish() const
    {
        // Call this after the last read of the object, since whatever has not been fetched by then
        // counts as unknown. This is also how fields that do not fit together are caught, such as
        // a "width" beside a "fill".
        json_object_object_foreach(m_value, key, unused)
        {
            (void)unused;
            if (m_used.count(key) == 0)
                Fail(m_path + "." + key, "unknown field");
        }
    }

private:
    // Borrowed from the tree that ArtTable_Parse releases after reading; no reference is taken
    // here.
    json_object* m_value;
    std::string m_path;
    // Null outside template frames, where a text starting with "$" is therefore an error.
    const Vars* m_vars;
    // The keys fetched through Get so far.
    std::set<std::string> m_used;
};

std::string Item(const std::string& path, size_t i) { return path + "[" + std::to_string(i) + "]"; }

// What the sprite and image readers need from the settings. ReadSettings fills it before the first
// sprite is read, and afterwards it is passed on as const.
struct SReader
{
    // The paint that ReadPaint hands out for the word "grad".
    SArtPaint gradient;
    // State name to its variables, which ReadVars merges into a template frame that names the
    // state.
    std::map<std::string, Vars> states;
    // The pair macro's settings.
    int pairWidth = 0, pairHeight = 0, pairOriginX = 0, pairOriginY = 0;
    // The stroke width of the outline sprite's body, the same for every pair.
    double pairStroke = 0;
    SArtPaint pairOutline;
};

// The text is fetched through Text, so in a template the whole shape can come from a variable. A
// parse error is reported under the field's path.
SArtShape ReadShape(CJson& o, const char* key)
{
    SArtShape shape;
    std::string error;
    if (!ArtShape_Parse(o.Text(key), shape, error))
        Fail(o.Field(key), error);
    return shape;
}

// The word "grad" is tested after variables are replaced, so a frame's variable may choose the
// gradient as well as a plain colour.
SArtPaint ReadPaint(const SReader& r, CJson& o, const char* key)
{
    const std::string text = o.Text(key);
    if (text == "grad")
        return r.gradient;
    SArtPaint paint;
    if (!ArtPaint_ParseColour(text, paint.rgba))
        Fail(o.Field(key), "expected #RRGGBB, #RRGGBBAA or grad, got \"" + text + "\"");
    return paint;
}

// The first of "fill", "stroke" and "text" that is present decides the kind. An operation holding
// two of them is refused, because the second is never read and Finish reports it.
SArtOp ReadOp(const SReader& r, json_object* value, const std::string& path, const Vars* vars)
{
    CJson o(value, path, vars);
    SArtOp op;
    if (o.Has("fill"))
    {
        op.kind = SArtOp::Fill;
        op.shape = ReadShape(o, "fill");
    }
    else if (o.Has("stroke"))
    {
        op.kind = SArtOp::Stroke;
        op.shape = ReadShape(o, "stroke");
        op.width = o.Number("width");
        // Written as a negated range so that a NaN, for which both comparisons are false, is
        // refused as well.
        if (!(op.width > 0 && op.width <= 64))
            Fail(o.Field("width"), "out of range");
    }
    else if (o.Has("text"))
    {
        op.kind = SArtOp::Label;
        op.text.text = o.Text("text");
        op.text.face = o.Text("face");
        op.text.px = o.Int("px", 1, 256);
        const std::vector<double> at = o.Numbers("at", 2);
        op.text.x = at[0];
        op.text.y = at[1];
        const std::string align = o.Text("align", "left"), valign = o.Text("valign", "baseline");
        if (align != "left" && align != "centre")
            Fail(o.Field("align"), "expected left or centre");
        if (valign != "baseline" && valign != "middle")
            Fail(o.Field("valign"), "expected baseline or middle");
        op.text.centre = align == "centre";
        op.text.middle = valign == "middle";
    }
    else
        Fail(path, "expected fill, stroke or text");
    op.paint = ReadPaint(r, o, "paint");
    o.Finish();
    return op;
}

// An empty array is accepted and gives a frame that paints nothing.
std::vector<SArtOp> ReadOps(const SReader& r, json_object* array, const std::string& path, const Vars* vars)
{
    if (!json_object_is_type(array, json_type_array))
        Fail(path, "expected an array of operations");
    std::vector<SArtOp> ops;
    for (size_t i = 0; i < json_object_array_length(array); ++i)
        ops.push_back(ReadOp(r, json_object_array_get_idx(array, i), Item(path, i), vars));
    return ops;
}

// A template frame's variables: its own texts, over those of its "state".
Vars ReadVars(const SReader& r, json_object* value, const std::string& path)
{
    // Built before the loop because its constructor proves that the value is an object. There is
    // no Finish here: the keys are free names, and each one becomes a variable, apart from
    // "state".
    CJson o(value, path);
    Vars vars;
    json_object_object_foreach(value, key, v)
    {
        if (!json_object_is_type(v, json_type_string))
            Fail(path + "." + key, "expected a text");
        if (std::strcmp(key, "state") != 0)
            vars[key] = json_object_get_string(v);
    }
    if (o.Has("state"))
    {
        const std::string state = o.Text("state");
        const auto it = r.states.find(state);
        if (it == r.states.end())
            Fail(o.Field("state"), "unknown state \"" + state + "\"");
        // emplace leaves an existing key alone, which is what lets the frame's own text win. With
        // a state giving ink "#000000" and a frame giving ink "#FF0000", the result keeps
        // "#FF0000".
        for (const auto& [k, v] : it->second)
            vars.emplace(k, v);
    }
    return vars;
}

// Reads a sprite written out in full. The caller creates the sprite and calls Finish on the
// object, as ReadTable does for both kinds of entry.
void ReadSprite(const SReader& r, CJson& o, SArtSprite& s)
{
    s.index = o.Int("index", 0, 65535);
    s.name = o.Text("name");
    const std::vector<double> size = o.Numbers("size", 2), origin = o.Numbers("origin", 2);
    // Makes the casts below exact. The origin may be negative or lie outside the image, as only
    // its magnitude is limited; the size gets its lower bound after the cast.
    for (double v : {size[0], size[1], origin[0], origin[1]})
        if (v != std::floor(v) || std::fabs(v) > 4096)
            Fail(o.Field("size"), "sizes and origins are whole numbers of pixels");
    s.width = static_cast<int>(size[0]);
    s.height = static_cast<int>(size[1]);
    if (s.width < 1 || s.height < 1)
        Fail(o.Field("size"), "must be at least 1 x 1");
    s.originX = static_cast<int>(origin[0]);
    s.originY = static_cast<int>(origin[1]);
    const std::string mask = o.Text("mask");
    if (mask != "box" && mask != "precise")
        Fail(o.Field("mask"), "expected box or precise");
    s.precise = mask == "precise";
    json_object* frames = o.Array("frames");
    // With a template, each entry of "frames" is an object of variables and the operations come
    // from "template"; without one, each entry is itself the array of operations.
    const bool templated = o.Has("template");
    json_object* tmpl = templated ? o.Array("template") : nullptr;
    for (size_t i = 0; i < json_object_array_length(frames); ++i)
    {
        const std::string path = Item(o.Field("frames"), i);
        json_object* frame = json_object_array_get_idx(frames, i);
        if (templated)
        {
            const Vars vars = ReadVars(r, frame, path);
            // The template is read anew for each frame, since the variables are replaced while
            // reading. An error inside it names the template's path, not the frame's.
            s.frames.push_back(ReadOps(r, tmpl, o.Field("template"), &vars));
        }
        else
            s.frames.push_back(ReadOps(r, frame, path, nullptr));
    }
    if (s.frames.empty())
        Fail(o.Field("frames"), "a sprite has one frame or more");
}

// Applies a sub-image's transform to the shapes of operations.
std::vector<SArtOp> Transformed(std::vector<SArtOp> ops, const std::vector<double>& t, const std::vector<double>& pivot)
{
    // Only the shape changes. The stroke width and the rows of the gradient stay, so an outline
    // keeps its thickness at every scale of the animation.
    for (SArtOp& op : ops)
        op.shape = ArtShape_Transformed(op.shape, t[0], t[1], t[2], pivot[0], pivot[1]);
    return ops;
}

// pair: the fill sprite (gradient fill and its extras) and the outline sprite (inner stroke and
// its extras), one frame per entry of "anim".
void ReadPair(const SReader& r, CJson& o, SArtSprite& fill, SArtSprite& outline)
{
    // The limit is one below that of a single sprite because the outline takes the next index: a
    // pair at 4 fills 4 and 5, and 65534 still leaves room for 65535.
    fill.index = o.Int("pair", 0, 65534);
    outline.index = fill.index + 1;
    json_object* names = o.Array("names");
    if (json_object_array_length(names) != 2 || !json_object_is_type(json_object_array_get_idx(names, 0), json_type_string) ||
        !json_object_is_type(json_object_array_get_idx(names, 1), json_type_string))
        Fail(o.Field("names"), "expected the fill's and the outline's names");
    fill.name = json_object_get_string(json_object_array_get_idx(names, 0));
    outline.name = json_object_get_string(json_object_array_get_idx(names, 1));
    for (SArtSprite* s : {&fill, &outline})
    {
        s->width = r.pairWidth;
        s->height = r.pairHeight;
        s->originX = r.pairOriginX;
        s->originY = r.pairOriginY;
        s->precise = false;
    }
    // Holds the shape alone; its kind, paint and width are set per sub-image below, once for the
    // fill and once for the outline.
    SArtOp body;
    body.shape = ReadShape(o, "shape");
    const std::vector<double> pivot = o.Numbers("pivot", 2);
    const std::vector<SArtOp> fillExtras = o.Has("fillExtras") ? ReadOps(r, o.Array("fillExtras"), o.Field("fillExtras"), nullptr)
                                                               : std::vector<SArtOp>();
    const std::vector<SArtOp> outlineExtras =
        o.Has("outlineExtras") ? ReadOps(r, o.Array("outlineExtras"), o.Field("outlineExtras"), nullptr) : std::vector<SArtOp>();
    json_object* anim = o.Array("anim");
    for (size_t i = 0; i < json_object_array_length(anim); ++i)
    {
        const std::string path = Item(o.Field("anim"), i);
        json_object* t = json_object_array_get_idx(anim, i);
        std::vector<double> x;
        // An entry that is no array skips the loop and leaves x empty, so the size check below
        // reports it.
        for (size_t k = 0; json_object_is_type(t, json_type_array) && k < json_object_array_length(t); ++k)
        {
            json_object* v = json_object_array_get_idx(t, k);
            if (!json_object_is_type(v, json_type_int) && !json_object_is_type(v, json_type_double))
                Fail(path, "expected numbers");
            x.push_back(json_object_get_double(v));
        }
        // A scale of 0 would flatten the shape to nothing. Negative scales pass.
        if (x.size() != 3 || x[0] == 0 || x[1] == 0)
            Fail(path, "expected [sx, sy, rot] with scales other than 0");
        // Each sub-image starts from fresh copies of the untransformed body, so the transforms of
        // "anim" do not add up from one entry to the next.
        std::vector<SArtOp> f{body}, l{body};
        f[0].kind = SArtOp::Fill;
        f[0].paint = r.gradient;
        l[0].kind = SArtOp::Stroke;
        l[0].width = r.pairStroke;
        l[0].paint = r.pairOutline;
        // The extras come after the body, so they are painted over it, and they go through the
        // same transform about the same pivot.
        f.insert(f.end(), fillExtras.begin(), fillExtras.end());
        l.insert(l.end(), outlineExtras.begin(), outlineExtras.end());
        fill.frames.push_back(Transformed(f, x, pivot));
        outline.frames.push_back(Transformed(l, x, pivot));
    }
    if (fill.frames.empty())
        Fail(o.Field("anim"), "a pair has one sub-image or more");
}

// Reads what the rest of the table depends on. The order matters inside as well: the gradient must
// be set before pairStyle, whose outline colour may be "grad".
void ReadSettings(SReader& r, CJson& root, SArtTable& out)
{
    CJson faces(root.Get("faces"), "faces");
    // The face names are free, so each key found is read back through Text, which checks its type
    // and marks it for Finish.
    json_object_object_foreach(root.Get("faces"), name, file)
    {
        (void)file;
        out.faces[name] = faces.Text(name);
    }
    faces.Finish();

    CJson grad(root.Get("gradient"), "gradient");
    if (!ArtPaint_ParseColour(grad.Text("top"), r.gradient.rgba) || !ArtPaint_ParseColour(grad.Text("bottom"), r.gradient.to))
        Fail("gradient", "expected colours #RRGGBB[AA]");
    r.gradient.gradient = true;
    r.gradient.y0 = grad.Number("y0");
    r.gradient.y1 = grad.Number("y1");
    // Rows count downwards, so the bottom colour needs the larger y. Equal rows are refused too.
    if (!(r.gradient.y1 > r.gradient.y0))
        Fail("gradient.y1", "must lie below y0");
    grad.Finish();

    CJson pages(root.Get("pages"), "pages");
    out.pageSize = pages.Int("size", 64, 8192);
    out.pagePadding = pages.Int("padding", 0, 64);
    pages.Finish();

    CJson pair(root.Get("pairStyle"), "pairStyle");
    const std::vector<double> size = pair.Numbers("size", 2), origin = pair.Numbers("origin", 2);
    r.pairWidth = static_cast<int>(size[0]);
    r.pairHeight = static_cast<int>(size[1]);
    r.pairOriginX = static_cast<int>(origin[0]);
    r.pairOriginY = static_cast<int>(origin[1]);
    if (r.pairWidth < 1 || r.pairHeight < 1 || r.pairWidth > 4096 || r.pairHeight > 4096)
        Fail("pairStyle.size", "out of range");
    r.pairStroke = pair.Number("stroke");
    r.pairOutline = ReadPaint(r, pair, "outline");
    pair.Finish();

    if (root.Has("states"))
    {
        json_object* states = root.Get("states");
        // Only checks that "states" is an object. The names in it are free, so there is nothing to
        // finish.
        CJson check(states, "states");
        // ReadVars looks in the states gathered so far, so a state may build on one listed before
        // it, while one listed later is unknown.
        json_object_object_foreach(states, name, value)
            r.states[name] = ReadVars(r, value, std::string("states.") + name);
    }
}

void ReadFont(CJson& o, SArtFont& f)
{
    f.name = o.Text("name");
    f.face = o.Text("face");
    f.px = o.Int("px", 1, 256);
    // The lower limit of last is first, so the range holds at least one code and codes.back()
    // below is valid. A range of 32 to 126 gives 95 codes.
    const int first = f.first = o.Int("first", 0, 0x10FFFF), last = f.last = o.Int("last", first, 0x10FFFF);
    for (int c = first; c <= last; ++c)
        f.codes.push_back(c);
    if (o.Has("extra"))
        for (double c : o.Numbers("extra", 0))
        {
            // back() moves on with each code added, so this refuses repeats, codes out of order
            // and codes inside the range. After 32 to 126, an extra 9633 is accepted and a second
            // 9633 is not.
            if (c != std::floor(c) || c <= f.codes.back() || c > 0x10FFFF)
                Fail(o.Field("extra"), "codes must be whole and ascending after last");
            f.codes.push_back(static_cast<int>(c));
        }
    f.cellHeight = o.Int("cellHeight", 1, 256);
    // May equal the cell height, which puts the baseline at the cell's bottom edge.
    f.baseline = o.Int("baseline", 0, f.cellHeight);
    f.sheetWidth = o.Int("sheetWidth", 1, 4096);
}

// A sprite placed in an image: its frame's operations with their shapes scaled by "scale" and
// turned by "rot" about the sprite's origin, which is moved to "at"; strokes widened with the
// scale and paints multiplied by the tint "paint" (a gradient keeps its direction and spans the
// scaled rows). Text inside the sprite is refused: it would not scale with it.
std::vector<SArtOp> ReadPlacedSprite(const SArtTable& table, CJson& o)
{
    const std::string name = o.Text("sprite");
    // Searches the finished list, which is why ReadTable stores the sprites before it reads any
    // image.
    const auto sprite = std::find_if(table.sprites.begin(), table.sprites.end(),
                                     [&](const SArtSprite& s) { return s.name == name; });
    if (sprite == table.sprites.end())
        Fail(o.Field("sprite"), "no sprite \"" + name + "\"");
    // The upper limit is never negative, because ReadSprite and ReadPair both refuse a sprite
    // without frames.
    const int frame = o.Has("frame") ? o.Int("frame", 0, static_cast<int>(sprite->frames.size()) - 1) : 0;
    const std::vector<double> at = o.Numbers("at", 2);
    const double scale = o.Number("scale");
    if (!(scale > 0 && scale <= 64))
        Fail(o.Field("scale"), "out of range");
    const double rot = o.Has("rot") ? o.Number("rot") : 0.0;
    double tint[4];
    // Parsed as a plain colour and not through ReadPaint, so "grad" is no valid tint.
    if (!ArtPaint_ParseColour(o.Text("paint"), tint))
        Fail(o.Field("paint"), "expected a tint #RRGGBB or #RRGGBBAA");
    const double ox = sprite->originX, oy = sprite->originY;
    // A copy, so the sprite in the table stays unchanged and can be placed again with other
    // settings.
    std::vector<SArtOp> ops = sprite->frames[static_cast<size_t>(frame)];
    for (SArtOp& op : ops)
    {
        if (op.kind == SArtOp::Label)
            Fail(o.Field("sprite"), "sprite \"" + name + "\" holds text, which an image cannot place");
        // Scales and turns about the origin, then shifts the origin onto "at". With origin (16,
        // 16), at (100, 40), scale 2 and no turn, the point (20, 16) lands on (108, 40).
        op.shape = ArtShape_Transformed(op.shape, scale, scale, rot, ox, oy, at[0] - ox, at[1] - oy);
        op.width *= scale;
        for (int i = 0; i < 4; ++i)
        {
            // Both ends of a gradient are tinted, alpha included.
            op.paint.rgba[i] *= tint[i];
            op.paint.to[i] *= tint[i];
        }
        // Moves the gradient rows the way the shape moves, apart from the turn. With origin row
        // 16, at row 40 and scale 2, row 4 becomes 40 + (4 - 16) * 2 = 16.
        op.paint.y0 = at[1] + (op.paint.y0 - oy) * scale;
        op.paint.y1 = at[1] + (op.paint.y1 - oy) * scale;
    }
    return ops;
}

// Placed sprites are spliced in where they stand in "ops", so they are composited in the listed
// order with the image's own operations.
void ReadImage(const SReader& r, const SArtTable& table, CJson& o, SArtImageFile& image)
{
    image.name = o.Text("name");
    if (!ArtTable_IsIdentifier(image.name))
        Fail(o.Field("name"), "\"" + image.name + "\" is no identifier");
    const std::vector<double> size = o.Numbers("size", 2);
    if (size[0] != std::floor(size[0]) || size[1] != std::floor(size[1]) || size[0] < 1 || size[1] < 1 ||
        size[0] > 4096 || size[1] > 4096)
        Fail(o.Field("size"), "whole numbers of pixels, 1 to 4096");
    image.width = static_cast<int>(size[0]);
    image.height = static_cast<int>(size[1]);
    json_object* ops = o.Array("ops");
    for (size_t i = 0; i < json_object_array_length(ops); ++i)
    {
        const std::string path = Item(o.Field("ops"), i);
        json_object* value = json_object_array_get_idx(ops, i);
        // For an ordinary operation this only serves to look for "sprite": ReadOp builds its own
        // reader and does its own Finish. A placed sprite is read through this one, so it must be
        // finished here.
        CJson op(value, path);
        if (!op.Has("sprite"))
        {
            image.ops.push_back(ReadOp(r, value, path, nullptr));
            continue;
        }
        const std::vector<SArtOp> placed = ReadPlacedSprite(table, op);
        image.ops.insert(image.ops.end(), placed.begin(), placed.end());
        op.Finish();
    }
}

// Works in a fixed order: settings first, as sprites use the gradient and the states, then
// sprites, then images, which place those sprites. Any failure leaves by way of Fail.
void ReadTable(json_object* rootValue, SArtTable& out)
{
    CJson root(rootValue, "art");
    SReader r;
    ReadSettings(r, root, out);

    json_object* sprites = root.Array("sprites");
    std::vector<SArtSprite> all;
    for (size_t i = 0; i < json_object_array_length(sprites); ++i)
    {
        CJson o(json_object_array_get_idx(sprites, i), Item("sprites", i));
        if (o.Has("pair"))
        {
            // Both sprites are added before either is referred to, because growing the vector may
            // move its elements and leave an earlier reference dangling.
            all.emplace_back();
            all.emplace_back();
            ReadPair(r, o, all[all.size() - 2], all.back());
        }
        else
        {
            all.emplace_back();
            ReadSprite(r, o, all.back());
        }
        o.Finish();
    }
    // The table may list its sprites in any order. Once sorted, a complete set has each index
    // equal to its position, which the loop below checks: indexes 0, 1, 3 fail at position 2.
    std::sort(all.begin(), all.end(), [](const SArtSprite& a, const SArtSprite& b) { return a.index < b.index; });
    std::set<std::string> names;
    for (size_t i = 0; i < all.size(); ++i)
    {
        if (all[i].index != static_cast<int>(i))
            Fail("sprites", "index " + std::to_string(i) + (all[i].index < static_cast<int>(i) ? " given twice" : " missing"));
        // insert reports false for a name already seen. Names must be unique because images find a
        // sprite by its name.
        if (!ArtTable_IsIdentifier(all[i].name) || !names.insert(all[i].name).second)
            Fail("sprites", "sprite " + std::to_string(i) + ": the name \"" + all[i].name + "\" is no unique identifier");
    }
    // Must come before the images are read, since ReadPlacedSprite looks for its sprites in out.
    out.sprites = std::move(all);

    if (root.Has("fonts"))
    {
        json_object* fonts = root.Array("fonts");
        for (size_t i = 0; i < json_object_array_length(fonts); ++i)
        {
            CJson o(json_object_array_get_idx(fonts, i), Item("fonts", i));
            out.fonts.emplace_back();
            ReadFont(o, out.fonts.back());
            o.Finish();
        }
    }

    if (root.Has("images"))
    {
        json_object* images = root.Array("images");
        std::set<std::string> imageNames;
        for (size_t i = 0; i < json_object_array_length(images); ++i)
        {
            CJson o(json_object_array_get_idx(images, i), Item("images", i));
            out.images.emplace_back();
            ReadImage(r, out, o, out.images.back());
            o.Finish();
            // Image names must differ among themselves because each one names a file; they are not
            // compared with the sprite names.
            if (!imageNames.insert(out.images.back().name).second)
                Fail(o.Field("name"), "\"" + out.images.back().name + "\" given twice");
        }
    }
    // Comes last, once the optional sections have had their chance to be read; a misspelt section
    // name is reported here.
    root.Finish();
}
} // namespace

bool ArtTable_IsIdentifier(const std::string& name)
{
    // The empty test comes first, so name[0] is looked at only when there is a character.
    if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0])))
        return false;
    // The cast is needed because isalnum is undefined for negative values, which a plain char can
    // hold for bytes above 127.
    return std::all_of(name.begin(), name.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

// Parses the text into a json-c tree, then lets ReadTable fill out. On failure out is an empty
// table, never a half-filled one.
bool ArtTable_Parse(const std::string& json, SArtTable& out, std::string& error)
{
    out = SArtTable();
    json_tokener* tok = json_tokener_new();
    if (tok == nullptr)
    {
        error = "out of memory";
        return false;
    }
    json_tokener_set_flags(tok, JSON_TOKENER_STRICT);
    json_object* root = json_tokener_parse_ex(tok, json.c_str(), static_cast<int>(json.size()));
    // The error and the end position belong to the tokener, so both are fetched before it is
    // freed.
    json_tokener_error err = json_tokener_get_error(tok);
    size_t end = json_tokener_get_parse_end(tok);
    json_tokener_free(tok);
    // White space may follow the value, such as a final newline. Anything else left over is turned
    // into an error below.
    while (err == json_tokener_success && end < json.size() && std::isspace(static_cast<unsigned char>(json[end])))
        ++end;
    if (err == json_tokener_success && end != json.size())
        err = json_tokener_error_parse_unexpected;
    if (err != json_tokener_success)
    {
        json_object_put(root);
        // json_tokener_continue means the text ended in the middle of a value, which json-c does
        // not count as an error, so it gets a message of its own.
        error = std::string("JSON syntax error: ") + (err == json_tokener_continue ? "unexpected end of text" : json_tokener_error_desc(err));
        return false;
    }
    bool ok = true;
    try
    {
        ReadTable(root, out);
    }
    catch (const SReadError& e)
    {
        error = e.message;
        // Drops whatever was read before the failing field.
        out = SArtTable();
        ok = false;
    }
    // Releases the whole tree, on success as on a refused table. The table holds copies of its
    // texts and numbers, so nothing in it points into the tree.
    json_object_put(root);
    return ok;
}

// If the file cannot be opened, out is left as it was; if its content is refused, out is empty and
// the message starts with the file's path.
bool ArtTable_ReadFile(const std::string& path, SArtTable& out, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        error = "cannot open " + path;
        return false;
    }
    // The extra parentheses keep this from being taken for a function declaration.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!ArtTable_Parse(text, out, error))
    {
        error = path + ": " + error;
        return false;
    }
    return true;
}
