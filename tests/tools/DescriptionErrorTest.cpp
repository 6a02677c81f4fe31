// Bad descriptions: each gives one clear error naming the field at fault, and no
// output. A sweep over every field of the full description, with values of the
// wrong type and odd values, checks that nothing crashes and wrong types are named.
#include "DataFileView.h"
#include "FullDescription.h"

#include <cctype>

namespace
{
// Two tests feed the builder faulty input. The first goes through a table of small descriptions,
// each paired with the exact error it must give, and checks that earlier output is cleared. The
// second takes the full description, finds its keyed scalars by a text scan and rebuilds it once
// for each replacement value. It can't know the exact message for each change, so it asks for
// less: a refused wrong type must mention the key, and an accepted odd value must still give a
// file with a correct length.
struct SBadCase
{
    // The complete description text as handed to the builder, not a fragment, so a case also needs
    // a valid header unless the header is what it tests.
    const char* json;
    // The whole message: a path to the field, a colon and the reason. Array positions count from
    // 0, so a fault in the second object reads "objects[1].depth: given twice". Syntax errors give
    // a line and column instead.
    const char* error;
};

// clang-format off
const SBadCase kBadCases[] = {
    SBadCase{R"({"header": })", "JSON syntax error at line 1, column 12: unexpected character"},
    SBadCase{"{\"header\": {\"projectName\": \"p\"}}\n]", "JSON syntax error at line 2, column 1: unexpected character"},
    SBadCase{R"({"header": {"projectName": "p",}})", "JSON syntax error at line 1, column 32: unexpected character"},
    SBadCase{R"({"header": {"projectName": "p")", "JSON syntax error at line 1, column 31: unexpected end of text"},
    SBadCase{"[]", "description: expected a JSON object"},
    SBadCase{R"({"header": {"projectName": "p"}, "objects": [{"name": "a"}, {"name": "b", "depth": 1, "depth": 2}]})", "objects[1].depth: given twice"},
    SBadCase{R"({"header": {"projectName": "p"}, "header": {"projectName": "q"}})", "header: given twice"},
    SBadCase{R"({})", "header: missing"},
    SBadCase{R"({"header": {}})", "header.projectName: missing"},
    SBadCase{R"({"header": {"projectName": "p"}, "objetcs": []})", "objetcs: unknown section"},
    SBadCase{R"({"header": {"projectName": "p"}, "objects": null})", "objects: must not be null (leave the section out instead)"},
    SBadCase{R"({"header": {"projectName": "p", "windowWidth": "640"}})", "header.windowWidth: expected an integer, got a text"},
    SBadCase{R"({"header": {"projectName": "p", "windowWidth": 640.5}})", "header.windowWidth: expected an integer, got a number with a fraction"},
    SBadCase{R"({"header": {"projectName": "p", "formatVersion": 8}})", "header.formatVersion: must be between 9 and 15, got 8"},
    SBadCase{R"({"header": {"projectName": "p", "formatVersion": 12, "steamAppId": 5}})", "header.steamAppId: the header has a Steam id from format version 13"},
    SBadCase{R"({"header": {"projectName": "p"}, "options": {"layout": "older", "frontTouch": true}})", "options.frontTouch: the older options layout has no such option"},
    SBadCase{R"({"header": {"projectName": "p"}, "options": {"layout": "oldest"}})", "options.layout: expected \"newer\" or \"older\""},
    SBadCase{R"({"header": {"projectName": "p", "gameId": 4294967296}})", "header.gameId: must be between -2147483648 and 4294967295, got 4294967296"},
    SBadCase{R"({"header": {"projectName": "p", "flags": "0x1G"}})", "header.flags: expected an integer or a text \"0x\" and 1 to 8 hex digits"},
    SBadCase{R"({"header": {"projectName": "p", "guid": "0011"}})", "header.guid: expected 32 hex digits"},
    SBadCase{R"({"header": {"projectName": "a\u0000b"}})", "header.projectName: text contains a NUL character"},
    SBadCase{R"({"header": {"projectName": "p", "roomOrder": [0]}})", "header.roomOrder[0]: room 0 is not in \"rooms\""},
    SBadCase{R"({"header": {"projectName": "p", "lastInstanceId": 100000}, "objects": [{"name": "o"}], "rooms": [{"name": "r", "instances": [{"x": 0, "y": 0, "object": 0}]}]})",
             "header.lastInstanceId: must be at least the largest placed instance id 100001"},
    SBadCase{R"({"header": {"projectName": "p"}, "options": {"showcursor": true}})", "options.showcursor: unknown field"},
    SBadCase{R"({"header": {"projectName": "p"}, "options": {"constants": [{"name": "A", "value": 3}]}})", "options.constants[0].value: expected a text, got an integer"},
    SBadCase{R"({"header": {"projectName": "p"}, "languages": {"ids": ["a"], "list": [{"name": "E", "texts": []}]}})", "languages.list[0].texts: expected 1 texts (one per identifier), got 0"},
    SBadCase{R"({"header": {"projectName": "p"}, "scripts": [{"code": 0}]})", "scripts[0].name: missing (use null for none)"},
    SBadCase{R"({"header": {"projectName": "p"}, "objects": [{"name": "o", "dpeth": 3}]})", "objects[0].dpeth: unknown field"},
    SBadCase{R"({"header": {"projectName": "p"}, "objects": [{"name": "o", "visible": 1}]})", "objects[0].visible: expected true or false, got an integer"},
    SBadCase{R"({"header": {"projectName": "p"}, "objects": [{"name": "o", "depth": null}]})", "objects[0].depth: must not be null (leave the field out for the default)"},
    SBadCase{R"({"header": {"projectName": "p"}, "objects": [{"name": "o", "events": [{"type": "craete", "code": 0}]}]})", "objects[0].events[0].type: unknown event type \"craete\""},
    SBadCase{R"({"header": {"projectName": "p"}, "objects": [{"name": "o", "events": [{"type": 11, "code": 0}]}]})", "objects[0].events[0].type: event type 11 is not used"},
    SBadCase{R"({"header": {"projectName": "p"}, "objects": [{"name": "o", "events": [{"type": "step", "sub": 3, "code": 0}]}]})", "objects[0].events[0].sub: sub-type 3 does not exist for event type 3"},
    SBadCase{R"({"header": {"projectName": "p"}, "objects": [{"name": "o", "events": [{"type": "collision", "sub": 4, "code": 0}]}]})", "objects[0].events[0].sub: collision with object 4, which is not in \"objects\""},
    SBadCase{R"({"header": {"projectName": "p"}, "objects": [{"name": "o", "events": [{"type": "draw", "code": 0}, {"type": 8, "code": 1}]}]})", "objects[0].events[1]: event type 8 sub-type 0 is given twice"},
    SBadCase{R"({"header": {"projectName": "p"}, "objects": [{"name": "o", "events": [{"type": "draw", "code": -1}]}]})", "objects[0].events[0].code: must be a code index (0 or more)"},
    SBadCase{R"({"header": {"projectName": "p"}, "objects": [{"name": "a", "parent": 1}, {"name": "b", "parent": 0}]})", "objects[0].parent: the parent chain leads back to this object"},
    SBadCase{R"({"header": {"projectName": "p"}, "objects": [{"name": "a", "parent": 1}]})", "objects[0].parent: object 1 is not in \"objects\""},
    SBadCase{R"({"header": {"projectName": "p"}, "objects": [{"name": "a", "physics": {"points": [[1]]}}]})", "objects[0].physics.points[0]: expected a point [x, y]"},
    SBadCase{R"({"header": {"projectName": "p"}, "paths": [{"name": "a", "points": [[1, 2, 3, 4]]}]})", "paths[0].points[0]: expected a point [x, y] or [x, y, speed]"},
    SBadCase{R"({"header": {"projectName": "p"}, "paths": [{"points": []}]})", "paths[0].name: missing"},
    SBadCase{R"({"header": {"projectName": "p"}, "fonts": [{"name": "f", "glyphs": [{"code": 65, "shift": 1}, {"code": 65, "shift": 2}]}]})", "fonts[0].glyphs[1].code: character 65 given twice"},
    SBadCase{R"({"header": {"projectName": "p"}, "fonts": [{"name": "f", "file": "none.ttf", "characters": [65]}]})", "fonts[0].file: cannot open font file ./none.ttf"},
    SBadCase{R"({"header": {"projectName": "p"}, "fonts": [{"name": "f", "file": "none.ttf", "characters": [[65]]}]})", "fonts[0].characters[0]: expected a code or a range [first, last]"},
    SBadCase{R"({"header": {"projectName": "p"}, "fonts": [{"name": "f", "file": "none.ttf", "glyphs": []}]})", "fonts[0].glyphs: not allowed with \"file\""},
    SBadCase{R"({"header": {"projectName": "p"}, "timelines": [{"name": "t", "moments": [{"step": 5, "code": 0}, {"step": 5, "code": 1}]}]})", "timelines[0].moments[1].step: steps must be ascending without duplicates"},
    SBadCase{R"({"header": {"projectName": "p"}, "rooms": [{"name": "r", "instances": [{"x": 0, "y": 0, "object": 0}]}]})", "rooms[0].instances[0].object: object 0 is not in \"objects\""},
    SBadCase{R"({"header": {"projectName": "p"}, "objects": [{"name": "o"}], "rooms": [{"name": "r", "instances": [{"x": 0, "y": 0, "object": 0, "id": 100005}]}, {"name": "s", "instances": [{"x": 0, "y": 0, "object": 0, "id": 100005}]}]})",
             "rooms[1].instances[0].id: instance id 100005 is used twice"},
    SBadCase{R"({"header": {"projectName": "p"}, "objects": [{"name": "o"}], "rooms": [{"name": "r", "instances": [{"x": 0, "y": 0, "object": 0, "id": 5}]}]})", "rooms[0].instances[0].id: must be between 100000 and 2147483647, got 5"},
    SBadCase{R"({"header": {"projectName": "p"}, "rooms": [{"name": "r", "views": [{}, {}, {}, {}, {}, {}, {}, {}, {}]}]})", "rooms[0].views: at most 8 views"},
    SBadCase{R"({"header": {"projectName": "p"}, "rooms": [{"name": "r", "layers": [{"name": "l", "kind": "instance"}]}]})", "rooms[0].layers[0].kind: expected \"background\", \"instances\", \"assets\", \"tilemap\" or \"empty\""},
    SBadCase{R"({"header": {"projectName": "p"}, "objects": [{"name": "o"}], "rooms": [{"name": "r", "instances": [{"x": 0, "y": 0, "object": 0}], "layers": [{"name": "a", "kind": "instances", "instances": [0]}, {"name": "b", "kind": "instances", "instances": [0]}]}]})",
             "rooms[0].layers[1].instances[0]: instance 0 is already on a layer"},
    SBadCase{R"({"header": {"projectName": "p"}, "rooms": [{"name": "r", "layers": [{"name": "a", "kind": "instances", "instances": [0]}]}]})", "rooms[0].layers[0].instances[0]: the room has no instance 0"},
    SBadCase{R"({"header": {"projectName": "p"}, "rooms": [{"name": "r", "layers": [{"name": "a", "kind": "empty"}, {"name": "b", "kind": "empty", "id": 0}]}]})", "rooms[0].layers[1].id: layer id 0 is used twice in this room"},
    SBadCase{R"({"header": {"projectName": "p"}, "rooms": [{"name": "r", "layers": [{"name": "m", "kind": "tilemap", "tileset": 0, "width": 2, "height": 2, "cells": [1]}]}]})", "rooms[0].layers[0].cells: expected width x height = 4 cells, got 1"},
    SBadCase{R"({"header": {"projectName": "p"}, "rooms": [{"name": "r", "layers": [{"name": "b", "kind": "background", "instances": []}]}]})", "rooms[0].layers[0].background: missing"},
    SBadCase{R"({"header": {"projectName": "p"}, "code": [], "scripts": [{"name": "s", "code": 0}]})", "scripts[0].code: code index 0 is not in \"code\" (0 entries)"},
    SBadCase{R"({"header": {"projectName": "p", "formatVersion": 14}, "code": [{"name": "c", "locals": 1, "bytecode": []}]})", "code[0].locals: not stored at format version 14"},
    SBadCase{R"({"header": {"projectName": "p"}, "code": [{"name": "c", "sharesWith": 0}]})", "code[0].sharesWith: must name an earlier entry with bytecode of its own"},
    SBadCase{R"({"header": {"projectName": "p"}, "code": [{"name": "c", "bytecode": [1, 2]}], "variables": {"entries": [{"name": "v", "scope": -1, "id": 0, "references": [{"code": 0, "at": 4}]}]}})",
             "variables.entries[0].references[0].at: must be the position (a multiple of 4) of an instruction with an operand inside the bytecode of code entry 0"},
    SBadCase{R"({"header": {"projectName": "p"}, "variables": {"entries": [{"name": "v", "scope": -1, "id": 0, "references": [{"code": 0, "at": 0}]}]}})", "variables.entries[0].references[0].code: no code entry 0 in \"code\""},
    SBadCase{R"({"header": {"projectName": "p"}, "variables": {"entries": [{"name": "v"}]}})", "variables.entries[0].scope: missing"},
    SBadCase{R"({"header": {"projectName": "p"}, "code": [{"name": "c", "bytecode": [1, 2]}], "variables": {"entries": [{"name": "v", "scope": -1, "id": 0, "references": [{"code": 0, "at": 0}]}]}, "functions": {"entries": [{"name": "f", "references": [{"code": 0, "at": 0}]}]}})",
             "functions.entries[0].references[0]: this operand is already part of another reference chain"},
    SBadCase{R"({"header": {"projectName": "p", "formatVersion": 14}, "functions": {"entries": [], "locals": []}})", "functions.locals: the local-names block exists from format version 15"},
    SBadCase{R"({"header": {"projectName": "p"}, "strings": ["a", "a"]})", "strings[1]: text \"a\" is given twice"},
    SBadCase{R"({"header": {"projectName": "p"}, "extraChunks": [{"tag": "ZZZ", "after": "GEN8"}]})", "extraChunks[0].tag: expected four printable ASCII characters"},
    SBadCase{R"({"header": {"projectName": "p"}, "extraChunks": [{"tag": "ZZZZ", "after": "SPRT"}]})", "extraChunks[0].after: no chunk \"SPRT\" in the file"},
    SBadCase{R"({"header": {"projectName": "p"}, "extraChunks": [{"tag": "ZZZZ", "after": "GEN8", "hex": "123"}]})", "extraChunks[0].hex: expected an even number of hex digits"},
};
// clang-format on

TEST(DescriptionError, NamesTheFieldAndGivesNoOutput)
{
    for (const SBadCase& c : kBadCases)
    {
        // Adds the description to any failure below, since the checks themselves don't show which
        // table row they belong to.
        SCOPED_TRACE(c.json);
        // Starts with stale bytes, so the empty check below proves that a failed build clears the
        // vector and doesn't merely leave it untouched.
        std::vector<uint8_t> out{1, 2, 3};
        std::string error;
        SDataBuilderLayout layout;
        // A stale chunk for the same purpose: after an error the caller must not find a map that
        // belongs to no file.
        layout.chunks.push_back({"XXXX", 0, 0});
        // "." is the folder for files named in a description, which is why the missing font is
        // reported as ./none.ttf.
        EXPECT_FALSE(DataBuilder_Build(c.json, ".", out, error, &layout));
        // Compared in full, so a change of wording in the builder needs the same change in the
        // table. Columns count from 1: in {"header": }) the key with its quotes fills columns 2 to
        // 9, the colon is 10, the space 11 and the unexpected brace 12.
        EXPECT_EQ(error, c.error);
        EXPECT_TRUE(out.empty());
        EXPECT_TRUE(layout.chunks.empty());
    }
}

// Every scalar value of the full description, with its key and where it lies.
struct SScalar
{
    // The bare key without its path, so equal keys in different records give separate entries with
    // the same text here.
    std::string key;
    // A half-open range in the JSON text. For a text value it includes both quotes, so a
    // replacement has to bring its own quotes if it is a text.
    size_t start, end;
    // Selects which replacement values the sweep tries.
    char kind; // 'n' number, 's' text, 'b' boolean or null
};

// Works from the colons instead of parsing: the key is read backwards from each colon and the
// value forwards. This counts on well-formed JSON with no colon or escaped quote inside a text.
// Bare array elements, such as the numbers in [1, 2], have no key of their own and are not
// collected.
std::vector<SScalar> FindScalars(const std::string& json)
{
    std::vector<SScalar> found;
    for (size_t i = 0; i < json.size(); ++i)
    {
        if (json[i] != ':')
            continue;
        // Searches back from the colon for the key's closing quote, then for its opening one. In
        // "depth": 3 the colon is at 7 and the quotes are at 6 and 0, so the key is the 5
        // characters from 1. The value then spans 9 to 10.
        size_t keyEnd = json.rfind('"', i);
        size_t keyStart = json.rfind('"', keyEnd - 1);
        std::string key = json.substr(keyStart + 1, keyEnd - keyStart - 1);
        size_t v = i + 1;
        // The cast matters because isspace is undefined for negative char values, which bytes
        // outside ASCII can be.
        while (std::isspace(static_cast<unsigned char>(json[v])))
            ++v;
        size_t e = v;
        char kind;
        if (json[v] == '"')
        {
            // One past the closing quote, so the quotes are replaced together with the text.
            e = json.find('"', v + 1) + 1;
            kind = 's';
        }
        else if (json[v] == '-' || std::isdigit(static_cast<unsigned char>(json[v])))
        {
            // Accepting letters, dots and minus signs keeps forms such as -1.5 or 2e-3 in one
            // piece; a comma, bracket or space ends the number.
            while (e < json.size() && (std::isalnum(static_cast<unsigned char>(json[e])) || json[e] == '.' || json[e] == '-'))
                ++e;
            kind = 'n';
        }
        else if (json.compare(v, 4, "true") == 0 || json.compare(v, 4, "null") == 0 || json.compare(v, 5, "false") == 0)
        {
            // Runs to the end of the word, so the three literals need no separate lengths.
            while (e < json.size() && std::isalpha(static_cast<unsigned char>(json[e])))
                ++e;
            kind = 'b';
        }
        else
            continue; // arrays and objects: their scalars are visited on their own
        found.push_back({key, v, e, kind});
    }
    return found;
}

// Each build changes one scalar and leaves the rest of the description alone, so an error can be
// traced to that change. Wrong types and odd values are judged differently: the first should be
// refused by name, while the second may be valid for some fields and not for others. A crash would
// end the whole test program, so reaching the end is itself part of the check.
TEST(DescriptionSweep, WrongTypesAreNamedAndOddValuesNeverCrash)
{
    const std::string full = kFullDescription;
    std::vector<SScalar> scalars = FindScalars(full);
    // Guards the scan: if it found few or no scalars, the loops below would pass without testing
    // much.
    ASSERT_GT(scalars.size(), 100u);
    int refused = 0;
    for (const SScalar& s : scalars)
    {
        std::vector<std::string> wrongTypes, oddValues;
        if (s.kind == 'n')
        {
            // null counts as a wrong type here, as an integer field with a default wants the field
            // left out instead.
            wrongTypes = {"true", "[]", "{}", "null"};
            // Values at and beyond the edges: 2147483647 is the largest signed 32-bit number,
            // -2147483649 is one below the smallest, and the twenty nines don't fit in 64 bits.
            // The fraction and the hex text test the other number forms.
            oddValues = {"-1", "0", "2147483647", "-2147483649", "99999999999999999999", "1.5", "\"0xFFFFFFFF\""};
        }
        else if (s.kind == 's')
        {
            // null is not in this list, because some names accept it to mean none; it is tried as
            // an odd value instead.
            wrongTypes = {"7", "false", "[]"};
            oddValues = {"\"\"", "\"ZZZZ\"", "null"};
        }
        else
        {
            // This kind also covers values that were null, and where a null stood for an absent
            // text, "x" may well be accepted.
            wrongTypes = {"7", "\"x\"", "{}"};
            oddValues = {"null", "false"};
        }
        for (const std::string& value : wrongTypes)
        {
            // Cuts the old value out by its half-open range and puts the new one in its place, so
            // "depth": 3 becomes "depth": true and all other text stays as it was.
            std::string json = full.substr(0, s.start) + value + full.substr(s.end);
            std::vector<uint8_t> out;
            std::string error;
            bool ok = DataBuilder_Build(json.c_str(), ".", out, error);
            // Only a nullable name can take null; hex words accept texts "0x...".
            if (ok)
                continue;
            // Counted after the skip above, so the total shows how many builds really reached the
            // two checks that follow.
            ++refused;
            // Looks for the key anywhere in the message, as the scan doesn't know the full path.
            // For the key depth, an error at objects[0].depth is enough.
            EXPECT_NE(error.find(s.key), std::string::npos) << s.key << " = " << value << " gave: " << error;
            EXPECT_TRUE(out.empty());
        }
        for (const std::string& value : oddValues)
        {
            std::string json = full.substr(0, s.start) + value + full.substr(s.end);
            std::vector<uint8_t> out;
            std::string error;
            // Both outcomes are allowed, because whether a value such as -1 or an empty text is
            // valid depends on the field.
            if (!DataBuilder_Build(json.c_str(), ".", out, error))
            {
                // The key isn't required here, since an odd value can be well formed itself and
                // cause an error reported at another field that depends on it. The colon and space
                // show that a place and a reason were given.
                EXPECT_NE(error.find(": "), std::string::npos) << s.key << " = " << value << " gave: " << error;
            }
            else
            {
                // The length word at byte 4 must match the real size even with extreme values in
                // the records. The temporary view refers to out, which outlives it.
                EXPECT_EQ(out.size() - 8, CDataFileView(out).U32(4));
            }
        }
    }
    // Accepted replacements are skipped above without a check, so this floor makes the test fail
    // if the builder began to let most wrong types through.
    EXPECT_GT(refused, 300);
}
} // namespace
