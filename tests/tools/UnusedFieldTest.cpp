// Fields the runner will not use: the file is still built, and each such field is named in a
// warning saying what sets the value in its place. The same field where the runner does use it
// (the other format, the other audio engine) gives none.
#include "databuilder/DataBuilder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// One description and the exact list of warnings its build must give. The cases come mostly in
// pairs: a field in a setting where it is ignored, then the same field in the setting where it
// counts, with an empty list. A new warning for a field therefore needs both halves, or a warning
// given in every setting would still pass.
struct SUnusedCase
{
    const char* json;
    // Compared as a whole list, so the number, order and full text of the warnings all matter. The
    // options case shows this: fullScreen comes before helpKey, and showCursor, set in the same
    // object, adds nothing.
    std::vector<std::string> warnings;
};

// clang-format off
const SUnusedCase kCases[] = {
    {R"({"header": {"projectName": "p"}, "rooms": [{"name": "r", "speed": 30}]})",
     {"rooms[0].speed: not used by the runner; in the new format header.gameSpeed sets the game's speed"}},
    {R"({"header": {"projectName": "p", "newFormat": false}, "rooms": [{"name": "r", "speed": 30}]})", {}},
    {R"({"header": {"projectName": "p", "newFormat": false, "gameSpeed": 30}})",
     {"header.gameSpeed: not used by the runner; in the old format each room's speed sets the game's speed"}},
    {R"({"header": {"projectName": "p", "gameSpeed": 30}})", {}},
    {R"({"header": {"projectName": "p", "guid": "000102030405060708090A0B0C0D0E0F"}})",
     {"header.guid: not used by the runner; nothing sets it in its place (game_guid is an empty text)"}},
    {R"({"header": {"projectName": "p"}, "options": {"fullScreen": true, "helpKey": false, "showCursor": false}})",
     {"options.fullScreen: not used by the runner; header.flags 0x1 starts the game in full screen",
      "options.helpKey: not used by the runner; nothing sets it in its place"}},
    {R"({"header": {"projectName": "p"}, "options": {"newAudio": true}, "sounds": [{"name": "s", "pan": 0.5, "volume": 0.5}]})",
     {"sounds[0].pan: not used by the runner; the newer audio engine (options.newAudio) does not read it"}},
    {R"({"header": {"projectName": "p"}, "sounds": [{"name": "s", "pan": 0.5}]})", {}},
    {R"({"header": {"projectName": "p"}, "audioGroups": [{"name": "audiogroup_default"}]})",
     {"audioGroups: not used by the runner; only the newer audio engine (options.newAudio) reads audio groups"}},
    {R"({"header": {"projectName": "p"}, "options": {"newAudio": true}, "audioGroups": [{"name": "audiogroup_default"}]})", {}},
    {R"({"header": {"projectName": "p", "newFormat": false}, "backgrounds": [{"name": "b", "tileSet": {"tileWidth": 1, "tileHeight": 1, "columns": 1, "count": 1, "tiles": [0]}}]})",
     {"backgrounds[0].tileSet: not used by the runner; tile sets are read in the new format only"}},
    {R"({"header": {"projectName": "p"}, "fonts": [{"name": "f", "charset": 1, "antialias": -1, "glyphs": []}]})",
     {"fonts[0].charset: not used by the runner; nothing sets it in its place"}},
    {R"({"header": {"projectName": "p"}, "extensions": [{"folder": "x", "className": "X"}]})",
     {"extensions[0].className: not used by the runner; nothing sets it in its place"}},
};
// clang-format on

TEST(UnusedFields, AreBuiltAndNamedInAWarningSayingWhatSetsTheValue)
{
    // The checks below are EXPECT ones, so a failing description does not hide the results of
    // those after it; each prints its JSON because the loop has no other name for a case.
    for (const SUnusedCase& c : kCases)
    {
        std::vector<uint8_t> out;
        std::string error;
        // Starts with a stale entry to prove that the build replaces the caller's list instead of
        // appending to it. With an empty start, the cases that expect no warnings could not tell
        // the two apart.
        std::vector<std::string> warnings = {"left over"};
        EXPECT_TRUE(DataBuilder_Build(c.json, ".", out, error, nullptr, &warnings)) << c.json << "\n" << error;
        // An unused field is no error: the build has to succeed and also produce bytes, besides
        // giving the warning.
        EXPECT_FALSE(out.empty()) << c.json;
        EXPECT_EQ(warnings, c.warnings) << c.json;
    }
}

} // namespace
