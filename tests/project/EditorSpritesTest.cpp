// The built file's sprites, loaded with the compiled project: the art table's 46 sprites under
// their names, three sub-images in each shape pair, and the placed shape's mask sprite solid
// on every pixel and nowhere beyond its frame.
#include "EditorGame.h"

#include "assets/Sprite.h"
#include "containers/MathCall.h"

namespace {

TEST_F(EditorGame, CarriesTheArtAsSprites)
{
    Load();
    ASSERT_EQ(Sprite_Number(), 46);
    EXPECT_STREQ(Sprite_Name(10), "spr_circle");
    // The export prints the name as scripts read it.
    KZRValue name = Call("sprite_get_name", {KZRValue(10.0)});
    EXPECT_STREQ(RV_Text(&name), "spr_circle");
    for (int fill : {10, 12, 16, 20, 22, 24, 35, 37, 39}) {
        EXPECT_EQ(Sprite_Data(fill)->m_numb, 3) << Sprite_Name(fill);
        EXPECT_EQ(Sprite_Data(fill + 1)->m_numb, 3) << Sprite_Name(fill + 1);
    }
    // Placed at its origin, unscaled, the mask sprite's cell (x, y) is room pixel (x, y).
    CSprite* mask = Sprite_Data(42);
    ASSERT_TRUE(mask->m_precise);
    const tagKZRECT box = {0, 0, mask->m_width - 1, mask->m_height - 1};
    auto solid = [&](int x, int y) {
        return mask->PreciseCollisionPoint(0, &box, mask->m_xOrigin, mask->m_yOrigin, 1, 1, 0, x, y);
    };
    for (int y = 0; y < mask->m_height; ++y)
        for (int x = 0; x < mask->m_width; ++x)
            ASSERT_TRUE(solid(x, y)) << x << "," << y;
    EXPECT_FALSE(solid(mask->m_width, 0));
    EXPECT_FALSE(solid(0, -1));
}

} // namespace
