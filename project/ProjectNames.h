// The names the compiled project binds, as lists for the binding tables and the compiled code:
// its instance variables with their slots (the slot is the variable's position), the built-in
// variables it reads or writes, and the built-in functions it calls through their call index.
// Each list is applied to a macro X of one entry; the order of every list is the tables' order.
#pragma once

// The project's own instance variables: X(name, slot), slots 0 to 80.
#define QSL_PROJECT_VARIABLES(X) \
    X(color, 0) \
    X(spriteIndex, 1) \
    X(outlineIndex, 2) \
    X(xDif, 3) \
    X(yDif, 4) \
    X(xScale, 5) \
    X(yScale, 6) \
    X(rot, 7) \
    X(animate, 8) \
    X(alpha, 9) \
    X(id_number, 10) \
    X(object, 11) \
    X(list_id, 12) \
    X(frame_number, 13) \
    X(active, 14) \
    X(current_frame, 15) \
    X(frame_num, 16) \
    X(preview_id, 17) \
    X(frames, 18) \
    X(subImage, 19) \
    X(mouseCollision, 20) \
    X(buttonPressed, 21) \
    X(sprite_to_draw, 22) \
    X(outline_to_draw, 23) \
    X(object_to_draw, 24) \
    X(red, 25) \
    X(green, 26) \
    X(blue, 27) \
    X(inst_depth, 28) \
    X(max_objects, 29) \
    X(has_color, 30) \
    X(selected, 31) \
    X(moveObject, 32) \
    X(deleteButton, 33) \
    X(rotator, 34) \
    X(resizer, 35) \
    X(animationSpeed, 36) \
    X(frame_inst_created, 37) \
    X(create, 38) \
    X(buttonReleased, 39) \
    X(obj_id, 40) \
    X(object_list, 41) \
    X(gap, 42) \
    X(selectedObject, 43) \
    X(rotateObject, 44) \
    X(resizeObject, 45) \
    X(initXScale, 46) \
    X(initYScale, 47) \
    X(output_string, 48) \
    X(frame, 49) \
    X(swap_inst, 50) \
    X(next_frame, 51) \
    X(frame1_map, 52) \
    X(map_to_save, 53) \
    X(file_name, 54) \
    X(animating, 55) \
    X(animation_frame, 56) \
    X(xStart, 57) \
    X(yStart, 58) \
    X(spacing, 59) \
    X(preview_inst, 60) \
    X(scale_dif, 61) \
    X(delete_button_created, 62) \
    X(delete_inst, 63) \
    X(position, 64) \
    X(id_pos, 65) \
    X(objected_selected, 66) \
    X(has_active_object, 67) \
    X(max_width, 68) \
    X(blink, 69) \
    X(txt, 70) \
    X(can_click, 71) \
    X(obj_value, 72) \
    X(type, 73) \
    X(key_pressed, 74) \
    X(enter_pressed, 75) \
    X(frameSpeed, 76) \
    X(rotSpeed, 77) \
    X(stall, 78) \
    X(xSpeed, 79) \
    X(ySpeed, 80)

// The built-in variables, resolved by name at load: X(name).
#define QSL_BUILTIN_VARIABLES(X) \
    X(working_directory) \
    X(x) \
    X(y) \
    X(room_width) \
    X(id) \
    X(depth) \
    X(mouse_x) \
    X(mouse_y) \
    X(mask_index) \
    X(room_height) \
    X(sprite_index) \
    X(image_angle) \
    X(os_type) \
    X(visible) \
    X(keyboard_string) \
    X(room_speed) \
    X(alarm)

// The built-in functions called through their call index, resolved by name at load: X(name).
#define QSL_LEGACY_FUNCTIONS(X) \
    X(file_exists) \
    X(ds_map_secure_load) \
    X(ds_map_size) \
    X(ds_map_find_first) \
    X(string_pos) \
    X(string) \
    X(ds_map_find_value) \
    X(ds_map_find_next) \
    X(instance_create_depth) \
    X(instance_find) \
    X(ds_list_add) \
    X(file_delete) \
    X(mouse_check_button_pressed) \
    X(window_set_cursor) \
    X(draw_text) \
    X(sprite_get_number) \
    X(mouse_check_button_released) \
    X(keyboard_check_pressed) \
    X(ds_list_size) \
    X(ds_list_find_value) \
    X(ds_map_create) \
    X(ds_map_add) \
    X(round) \
    X(ds_list_create) \
    X(ds_list_find_index) \
    X(ds_list_delete) \
    X(draw_text_color) \
    X(sprite_get_name) \
    X(show_message) \
    X(clipboard_set_text) \
    X(floor) \
    X(ds_list_replace) \
    X(ds_map_secure_save) \
    X(ds_map_replace) \
    X(ds_list_insert) \
    X(string_length) \
    X(real) \
    X(string_upper) \
    X(draw_set_colour)
