// Prefetch and flush of sprite and background textures through the function table: the lines
// the single and multi forms print for missing ids, wrong entries and vector sprites, a flush
// that really releases the page texture, the speed settings of new-format games and the
// cache-size names.
#include "SpriteBackgroundFontGame.h"

#include "assets/Background.h"
#include "assets/Sprite.h"
#include "core/ValueArray.h"
#include "drawing/functions/ArrayResult.h"
#include "drawing/functions/PrefetchFunctions.h"
#include "render/TextureTable.h"
#include "support/ErrorLines.h"
#include "support/TestSprites.h"

#include <gtest/gtest.h>

namespace {

// Only the inside of a description, without the outer braces. The sprite has two frames of 4 by 4
// and a speed of its own for the speed test; the background is a third image of that size.
const std::string kGame = R"("sprites": [{"name": "pair", "speed": 12.5, "speedType": 1, "frames": [)" +
                          SolidImage(4, 4, "ff0000ff") + ", " + SolidImage(4, 4, "00ff00ff") +
                          R"(]}], "backgrounds": [{"name": "bg", "image": )" + SolidImage(4, 4, "0000ffff") + "}]";

// Each test starts with this game loaded, in which sprite 0 and background 0 exist. Higher ids
// such as 3, 5, 7 and 9 serve as missing ones.
class Prefetch : public ResourceGame {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        Load(kGame);
    }
    // A one-row array of the reals and texts given ({real, null} or {0, text}).
    static KZRValue Row(std::initializer_list<std::pair<double, const char*>> items)
    {
        // CreateArrayValOrString takes its pairs as separate arguments after a count, so each
        // length needs a call of its own. The list must hold two or three items: the default case
        // reads exactly two.
        KZRValue v;
        std::vector<std::pair<double, const char*>> list(items);
        switch (list.size()) {
        case 3:
            CreateArrayValOrString(v, 3, list[0].first, list[0].second, list[1].first, list[1].second,
                                   list[2].first, list[2].second);
            break;
        default:
            CreateArrayValOrString(v, 2, list[0].first, list[0].second, list[1].first, list[1].second);
        }
        return v;
    }
    // The page texture of sprite 0's first frame.
    static Texture* PageOfSprite()
    {
        STextureArg arg;
        // EXPECT and not ASSERT, because the fatal form returns without a value and can't be used
        // in a function that returns one. A failure here leads to a null page, which the caller
        // must check.
        EXPECT_TRUE(GR_Texture_Resolve(Sprite_Data(0)->GetTexture(0), arg));
        STextureEntry* page = arg.entry ? TPageEntry_Page(arg.entry) : nullptr;
        return page ? page->texture : nullptr;
    }
};

TEST_F(Prefetch, AMultiCallStopsAtTheFirstVectorSprite)
{
    const int vector = TestSprite_Box(4, 4);
    // An ordinary box sprite is turned into a vector sprite by its kind alone, which is what the
    // functions look at.
    Sprite_Data(vector)->m_kind = SPRITE_KIND_VECTOR;
    for (const char* name : {"sprite_prefetch_multi", "sprite_flush_multi"}) {
        ErrorLines lines(dbg_csol);
        // Sprite 0 is accepted, the text at entry 1 is reported and passed over, and the vector
        // sprite at entry 2 ends the call with -1. A wrong entry therefore doesn't stop the walk,
        // but a vector sprite does.
        EXPECT_EQ(Number(name, {Row({{0, nullptr}, {0, "x"}, {(double)vector, nullptr}})}), -1.0);
        EXPECT_EQ(lines.Text(), std::string(name) + ": array entry 1 has wrong type\n" + name +
                                    ": not supported for vector sprites (sprite id " + std::to_string(vector) + ")\n");
    }
    // A vector sprite first: nothing after it is looked at.
    ErrorLines lines(dbg_csol);
    EXPECT_EQ(Number("sprite_prefetch_multi", {Row({{(double)vector, nullptr}, {0, "x"}})}), -1.0);
    EXPECT_EQ(lines.Text(), "sprite_prefetch_multi: not supported for vector sprites (sprite id " +
                                std::to_string(vector) + ")\n");
}

TEST_F(Prefetch, BadArraysAndMissingIdsArePrinted)
{
    ErrorLines lines(dbg_csol);
    EXPECT_EQ(Number("sprite_prefetch_multi", {Num(0)}), -1.0);
    EXPECT_EQ(lines.Text(), "sprite_prefetch_multi: parameter should be array of sprite indices\n");

    KZRValue grid;
    CreateArray(grid, 1, 0.0);
    // Writing a cell at ARRAY_INDEX_ROW gives the array a second row. The multi calls take one row
    // only and refuse this with a message different from the one for a value that is no array.
    RValue* cell = ARRAY_LVAL_RValue(&grid, ARRAY_INDEX_ROW);
    ASSERT_NE(cell, nullptr);
    cell->val = 0.0;
    cell->kind = KIND_NUMBER;
    for (const char* name : {"sprite_flush_multi", "background_prefetch_multi"}) {
        // One capture serves the whole test, so each check compares only the text printed after
        // this mark.
        const size_t before = lines.Text().size();
        EXPECT_EQ(Number(name, {grid}), -1.0) << name;
        EXPECT_EQ(lines.Text().substr(before), std::string(name) + ": array parameter invalid\n");
    }
    const size_t before = lines.Text().size();
    // A missing id costs a printed line but not the result: the call still answers 0, where an
    // unusable array answers -1.
    EXPECT_EQ(Number("background_flush_multi", {Row({{7, nullptr}, {0, nullptr}})}), 0.0);
    EXPECT_EQ(Number("sprite_prefetch_multi", {Row({{9, nullptr}, {0, nullptr}})}), 0.0);
    EXPECT_EQ(lines.Text().substr(before),
              "background_flush_multi: Background id 7 not found\nsprite_prefetch_multi: Sprite id 9 not found\n");
}

TEST_F(Prefetch, SingleCallsAnswerZeroForMissingIdsAndMinusOneForVectors)
{
    ErrorLines lines(dbg_csol);
    // The answer for a missing id is the same 0 as for the successful calls at the end of this
    // test, so only the printed line tells the two apart.
    EXPECT_EQ(Number("sprite_prefetch", {Num(5)}), 0.0);
    EXPECT_EQ(Number("background_flush", {Num(5)}), 0.0);
    const int vector = TestSprite_Box(4, 4);
    Sprite_Data(vector)->m_kind = SPRITE_KIND_VECTOR;
    EXPECT_EQ(Number("sprite_flush", {Num(vector)}), -1.0);
    EXPECT_EQ(lines.Text(), "sprite_prefetch: Sprite id 5 not found\nbackground_flush: Background id 5 not "
                            "found\nsprite_flush: not supported for vector sprites (sprite id " +
                                std::to_string(vector) + ")\n");
    EXPECT_EQ(Number("sprite_prefetch", {Num(0)}), 0.0);
    EXPECT_EQ(Number("background_prefetch", {Num(0)}), 0.0);
}

TEST_F(Prefetch, AFlushReleasesThePageTextureUntilItIsDrawnAgain)
{
    Texture* page = PageOfSprite();
    ASSERT_NE(page, nullptr);
    Sprite_Data(0)->Draw(0, 0, 0, 1, 1, 0, 0xFFFFFF, 1);
    // Drawing only fills the batch; the flush makes the draw happen, and with it the upload that
    // gives the page a GL texture. A negative m_GLTexture means there is none.
    Graphics::Flush();
    ASSERT_GE(page->m_GLTexture, 0) << "uploaded by the draw";
    EXPECT_EQ(Number("sprite_flush", {Num(0)}), 0.0);
    EXPECT_LT(page->m_GLTexture, 0);

    // Sprite and background are packed on the same page, so drawing either one brings the released
    // texture back.
    Background_Data(0)->DrawSimple(0, 0);
    Graphics::Flush();
    ASSERT_GE(page->m_GLTexture, 0) << "the background shares the page";
    // The same id twice: the second entry finds the page already released, and the call still
    // answers 0.
    EXPECT_EQ(Number("background_flush_multi", {Row({{0, nullptr}, {0, nullptr}})}), 0.0);
    EXPECT_LT(page->m_GLTexture, 0);
}

TEST_F(Prefetch, SpeedSettingsAndCacheNames)
{
    EXPECT_EQ(Number("sprite_get_speed", {Num(0)}), 12.5);
    EXPECT_EQ(Number("sprite_get_speed_type", {Num(0)}), 1.0);
    // The last two arguments are the speed and its type, and both replace what the description
    // gave.
    Call("sprite_set_speed", {Num(0), Num(0.25), Num(0)});
    EXPECT_EQ(Number("sprite_get_speed", {Num(0)}), 0.25);
    EXPECT_EQ(Number("sprite_get_speed_type", {Num(0)}), 0.0);
    ErrorLines lines(dbg_csol);
    EXPECT_EQ(Number("sprite_get_speed", {Num(3)}), -1.0);
    Call("sprite_set_speed", {Num(-1), Num(1), Num(1)});
    // These lines carry no function name in front, unlike those of the prefetch and flush calls.
    EXPECT_EQ(lines.Text(), "Sprite id 3 not found\nSprite id -1 not found\n");

    // These names must be registered and answer 0 when called with two arguments; nothing else
    // about them is checked.
    for (const char* name : {"sprite_set_cache_size", "sprite_set_cache_size_ext", "font_set_cache_size",
                             "sprite_get_tpe"})
        EXPECT_EQ(Number(name, {Num(0), Num(1)}), 0.0) << name;
    KZQSL_sprite_set_cache_size(0, 64);
}

} // namespace
