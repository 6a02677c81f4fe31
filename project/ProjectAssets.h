// The data file's numbers of the resources that compiled code names: objects and sprites by
// their index in the built file, under their names there, and the one font. A test checks
// every number against the built file by name.
#pragma once

namespace Asset {

// Objects.
constexpr int obj_Reserved = 0;
constexpr int obj_MiddleCrossHair = 1;
constexpr int obj_ShapeSelector = 2;
constexpr int con_Canvas = 3;
constexpr int obj_ColorSelector = 4;
constexpr int obj_Canvas_Object = 5;
constexpr int con_ObjectList = 6;
constexpr int obj_List_Object = 7;
constexpr int con_ObjectPreview = 8;
constexpr int obj_ObjectRotator = 9;
constexpr int obj_ObjectResizer = 10;
constexpr int obj_Export = 11;
constexpr int obj_test_export_1_1_1 = 12;
constexpr int obj_List_Up = 13;
constexpr int obj_List_Down = 14;
constexpr int obj_List_Bottom = 15;
constexpr int obj_List_Top = 16;
constexpr int obj_DeleteAll = 17;
constexpr int obj_FramePreview = 18;
constexpr int obj_SaveData = 19;
constexpr int con_Frames = 20;
constexpr int obj_Frame = 21;
constexpr int obj_Canvas_FramePreview = 22;
constexpr int obj_Play_Frames = 23;
constexpr int obj_Frame_Delete = 24;
constexpr int obj_Object_Properties = 25;
constexpr int obj_AnimateCheckbox = 26;
constexpr int obj_textbox = 27;
constexpr int object_30 = 28;
constexpr int obj_Crush = 29;
constexpr int obj_Honey = 30;
constexpr int obj_Buzzer = 31;
constexpr int obj_SeaDaddy = 32;
constexpr int obj_Crush_1 = 33;
constexpr int obj_test_export_1_1_1_1 = 34;
constexpr int obj_Frame_R = 35;
constexpr int obj_Frame_L = 36;
constexpr int con_Music = 37;

// Sprites (the role in the editor after each).
constexpr int spr_crosshair = 0; // centre marker, default-drawn
constexpr int spr_editor_bg = 1; // room background layer
constexpr int spr_placeholder = 2; // shape-button placeholder
constexpr int spr_swatch = 3; // colour swatch, tinted: 0 normal, 1 hover
constexpr int spr_swatch_active = 4; // ring over the active swatch
constexpr int spr_entry_hover = 5; // list-entry hover overlay
constexpr int spr_entry_active = 6; // active-entry marker at x−22
constexpr int spr_entry_mask = 7; // list-entry mask, never drawn
constexpr int spr_handle_rotate = 8; // rotation handle 0 idle/1 hover/2 drag
constexpr int spr_selection = 9; // selection marker, turned by rot
constexpr int spr_circle = 10; // shape fill of the button with creation code 5
constexpr int spr_circle_outline = 11; // its outline
constexpr int spr_drop = 12; // shape fill of the button with creation code 4
constexpr int spr_drop_outline = 13; // its outline
constexpr int spr_handle_scale = 14; // scale handle 0/1/2
constexpr int spr_btn_export = 15; // export button 0/1
constexpr int spr_square = 16; // shape fill of the button with creation code 8
constexpr int spr_square_outline = 17; // its outline
constexpr int spr_btn_arrow = 18; // list Up/Down 0/1/2
constexpr int spr_btn_arrow_end = 19; // list Top/Bottom 0/1/2
constexpr int spr_wing = 20; // shape fill of the button with creation code 9
constexpr int spr_wing_outline = 21; // its outline
constexpr int spr_eye = 22; // shape fill of the button with creation code 10
constexpr int spr_eye_outline = 23; // its outline
constexpr int spr_hexagon = 24; // shape fill of the button with creation code 11
constexpr int spr_hexagon_outline = 25; // its outline
constexpr int spr_btn_delete_all = 26; // delete-all 0/1
constexpr int spr_frame_slot = 27; // slot 0 normal/1 active/2 enabled/3 enabled+hover
constexpr int spr_btn_save = 28; // save button 0/1
constexpr int spr_frame_box = 29; // frame box 0/1 hover/2 active, open middle
constexpr int spr_frame_strip = 30; // obj_Canvas_FramePreview picture, image 0
constexpr int spr_frame_well = 31; // box behind each occupied slot
constexpr int spr_btn_play = 32; // play 0/1 hover/2 playing
constexpr int spr_btn_frame_delete = 33; // frame delete 0 off/1 normal/2 hover
constexpr int spr_panel_props = 34; // properties panel
constexpr int spr_spike = 35; // shape fill of the button with creation code 12
constexpr int spr_spike_outline = 36; // its outline
constexpr int spr_star = 37; // shape fill of the button with creation code 13
constexpr int spr_star_outline = 38; // its outline
constexpr int spr_crescent = 39; // shape fill of the button with creation code 14
constexpr int spr_crescent_outline = 40; // its outline
constexpr int spr_field = 41; // numeric field 0 focused/1 normal/2 hover
constexpr int spr_shape_mask = 42; // mask of every placed shape, never drawn
constexpr int spr_btn_frame_arrow = 43; // frame L/R arrows 0/1/2
constexpr int spr_checkbox = 44; // 0 unticked, 1 ticked
constexpr int spr_checkbox_hover = 45; // overlay, same sub-image

// Fonts.
constexpr int fnt_main = 0;

} // namespace Asset
