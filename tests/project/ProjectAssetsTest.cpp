// The object, sprite and font numbers the compiled code uses are those of the built data file,
// checked by name.
#include "EditorGame.h"

#include "ProjectAssets.h"

#include "assets/Font.h"
#include "assets/Sprite.h"

namespace {

// Builds one table row from a bare identifier: # turns it into the text and Asset:: picks the
// constant, so ASSET(obj_Crush) gives {"obj_Crush", Asset::obj_Crush}. The two can't drift apart,
// and a name that Asset lacks doesn't compile.
#define ASSET(name) {#name, Asset::name}

struct SNamed {
    const char* name;
    int number;
};

// Order is free, since each row is looked up by its name, but the row count is compared with the
// data file's. An object added there needs a row here, or the test stops at the count.
const SNamed kObjects[] = {
    ASSET(obj_Reserved), ASSET(obj_MiddleCrossHair), ASSET(obj_ShapeSelector), ASSET(con_Canvas),
    ASSET(obj_ColorSelector), ASSET(obj_Canvas_Object), ASSET(con_ObjectList), ASSET(obj_List_Object),
    ASSET(con_ObjectPreview), ASSET(obj_ObjectRotator), ASSET(obj_ObjectResizer), ASSET(obj_Export),
    ASSET(obj_test_export_1_1_1), ASSET(obj_List_Up), ASSET(obj_List_Down), ASSET(obj_List_Bottom),
    ASSET(obj_List_Top), ASSET(obj_DeleteAll), ASSET(obj_FramePreview), ASSET(obj_SaveData),
    ASSET(con_Frames), ASSET(obj_Frame), ASSET(obj_Canvas_FramePreview), ASSET(obj_Play_Frames),
    ASSET(obj_Frame_Delete), ASSET(obj_Object_Properties), ASSET(obj_AnimateCheckbox), ASSET(obj_textbox),
    ASSET(object_30), ASSET(obj_Crush), ASSET(obj_Honey), ASSET(obj_Buzzer),
    ASSET(obj_SeaDaddy), ASSET(obj_Crush_1), ASSET(obj_test_export_1_1_1_1), ASSET(obj_Frame_R),
    ASSET(obj_Frame_L), ASSET(con_Music),
};

// The same rule holds for sprites: one row for each sprite in the data file, 46 at present.
const SNamed kSprites[] = {
    ASSET(spr_crosshair), ASSET(spr_editor_bg), ASSET(spr_placeholder), ASSET(spr_swatch),
    ASSET(spr_swatch_active), ASSET(spr_entry_hover), ASSET(spr_entry_active), ASSET(spr_entry_mask),
    ASSET(spr_handle_rotate), ASSET(spr_selection), ASSET(spr_circle), ASSET(spr_circle_outline),
    ASSET(spr_drop), ASSET(spr_drop_outline), ASSET(spr_handle_scale), ASSET(spr_btn_export),
    ASSET(spr_square), ASSET(spr_square_outline), ASSET(spr_btn_arrow), ASSET(spr_btn_arrow_end),
    ASSET(spr_wing), ASSET(spr_wing_outline), ASSET(spr_eye), ASSET(spr_eye_outline),
    ASSET(spr_hexagon), ASSET(spr_hexagon_outline), ASSET(spr_btn_delete_all), ASSET(spr_frame_slot),
    ASSET(spr_btn_save), ASSET(spr_frame_box), ASSET(spr_frame_strip), ASSET(spr_frame_well),
    ASSET(spr_btn_play), ASSET(spr_btn_frame_delete), ASSET(spr_panel_props), ASSET(spr_spike),
    ASSET(spr_spike_outline), ASSET(spr_star), ASSET(spr_star_outline), ASSET(spr_crescent),
    ASSET(spr_crescent_outline), ASSET(spr_field), ASSET(spr_shape_mask), ASSET(spr_btn_frame_arrow),
    ASSET(spr_checkbox), ASSET(spr_checkbox_hover),
};

TEST_F(EditorGame, AssetNumbersMatchTheDataFile)
{
    Load(false);
    // Name lookups alone would miss an object that has no row; the equal count catches it. ASSERT
    // ends the test here, while the EXPECT in the loop goes on and reports each wrong number by
    // name.
    ASSERT_EQ(g_ObjectNumber, (int)std::size(kObjects));
    for (const SNamed& o : kObjects)
        EXPECT_EQ(Object_Find(o.name), o.number) << o.name;
    ASSERT_EQ(Sprite_Number(), (int)std::size(kSprites));
    for (const SNamed& s : kSprites)
        EXPECT_EQ(Sprite_Find(s.name), s.number) << s.name;
    // Fonts have no table or count, so an additional font in the data file goes unnoticed here.
    EXPECT_EQ(Font_Find("fnt_main"), Asset::fnt_main);
}

} // namespace
