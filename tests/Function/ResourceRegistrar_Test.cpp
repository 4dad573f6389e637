// The resource registrar: its exact name and argument-count sequence for both data-file
// generations and both settings of the layer-game flag (the indices bind the compiled game).
#include "engine/Function/Function_Resource.h"
#include "engine/Runner/Runner_Form.h"
#include "engine/Support/Support_Helpers.h"
#include "tests/support/Test_Builtins.h"

#include <string>

namespace {

// The registry as "name/count" words separated by single spaces.
std::string RegisteredSequence()
{
    std::string text;
    for (int32_t i = 0; i < Code_Function_Count(); ++i) {
        const BuiltinEntry* entry = Code_Function_Entry(i);
        if (!text.empty())
            text += ' ';
        text += std::string(entry->name) + "/" + std::to_string(entry->argCount);
    }
    return text;
}

// This game: generation 800 with layers.
const char* const kNewerWithLayers =
    "sprite_exists/1 sprite_get_name/1 sprite_name/1 sprite_get_number/1 sprite_get_width/1 sprite_get_height/1 "
    "sprite_get_transparent/1 sprite_get_smooth/1 sprite_get_preload/1 sprite_get_xoffset/1 sprite_get_yoffset/1 "
    "sprite_get_bbox_mode/1 sprite_get_bbox_left/1 sprite_get_bbox_right/1 sprite_get_bbox_top/1 "
    "sprite_get_bbox_bottom/1 sprite_get_precise/1 sprite_collision_mask/9 sprite_set_offset/3 "
    "sprite_set_bbox_mode/2 sprite_set_bbox/5 sprite_set_precise/2 sprite_set_alpha_from_sprite/2 sprite_add/6 "
    "sprite_create_from_screen/8 sprite_add_from_screen/7 sprite_create_from_surface/9 sprite_add_from_surface/8 "
    "sprite_replace/7 sprite_add_sprite/1 sprite_replace_sprite/2 sprite_save_strip/2 sprite_delete/1 "
    "sprite_duplicate/1 sprite_assign/2 sprite_merge/2 sprite_save/3 sprite_set_cache_size/2 "
    "sprite_set_cache_size_ext/3 sprite_get_tpe/2 sprite_prefetch/1 sprite_prefetch_multi/1 sprite_flush/1 "
    "sprite_flush_multi/1 sprite_set_speed/3 sprite_get_speed_type/1 sprite_get_speed/1 background_exists/1 "
    "background_get_name/1 background_name/1 background_get_width/1 background_get_height/1 "
    "background_get_transparent/1 background_get_smooth/1 background_get_preload/1 "
    "background_set_alpha_from_background/2 background_create_color/3 background_create_colour/3 "
    "background_replace/4 background_create_from_screen/6 background_create_from_surface/7 "
    "background_create_gradient/5 background_add/3 background_add_background/1 background_replace_background/2 "
    "background_delete/1 background_duplicate/1 background_assign/2 background_save/2 background_prefetch/1 "
    "background_prefetch_multi/1 background_flush/1 background_flush_multi/1 texture_is_ready/1 texture_prefetch/1 "
    "texture_flush/1 texturegroup_get_textures/1 texturegroup_get_sprites/1 texturegroup_get_fonts/1 "
    "texturegroup_get_tilesets/1 texture_debug_messages/1 sound_name/1 sound_exists/1 sound_get_name/1 "
    "sound_get_kind/1 sound_get_preload/1 sound_discard/1 sound_restore/1 sound_add/3 sound_replace/4 sound_delete/1 "
    "audio_delete/1 font_name/1 font_exists/1 font_get_name/1 font_get_fontname/1 font_get_size/1 font_get_bold/1 "
    "font_get_italic/1 font_get_first/1 font_get_last/1 font_add_enable_aa/1 font_add_get_enable_aa/0 font_add/6 "
    "font_add_sprite/4 font_add_sprite_ext/4 font_replace_sprite/5 font_replace_sprite_ext/5 font_delete/1 "
    "font_set_dynamic_texture_size/1 font_get_dynamic_texture_size/0 font_set_cache_size/2 script_exists/1 "
    "script_get_name/1 script_get_text/1 script_execute/-1 path_name/1 path_exists/1 path_get_name/1 "
    "path_get_length/1 path_get_kind/1 path_get_closed/1 path_get_precision/1 path_get_number/1 path_get_time/2 "
    "path_get_point_x/2 path_get_point_y/2 path_get_point_speed/2 path_get_x/2 path_get_y/2 path_get_speed/2 "
    "path_set_kind/2 path_set_closed/2 path_set_precision/2 path_add/0 path_duplicate/1 path_delete/1 "
    "path_clear_points/1 path_reverse/1 path_mirror/1 path_flip/1 path_assign/2 path_append/2 path_add_point/4 "
    "path_insert_point/5 path_change_point/5 path_delete_point/2 path_rotate/2 path_rescale/3 path_shift/3 "
    "timeline_name/1 timeline_exists/1 timeline_get_name/1 timeline_delete/1 timeline_clear/1 timeline_size/1 "
    "timeline_max_moment/1 timeline_add/0 timeline_moment_clear/2 timeline_moment_add/3 timeline_moment_add_script/3 "
    "object_name/1 object_exists/1 object_get_name/1 object_get_sprite/1 object_get_solid/1 object_get_visible/1 "
    "object_get_persistent/1 object_get_mask/1 object_get_parent/1 object_get_physics/1 object_is_ancestor/2 "
    "object_set_sprite/2 object_set_solid/2 object_set_visible/2 object_set_persistent/2 object_set_mask/2 "
    "object_set_parent/2 object_set_collisions/2 object_add/0 object_delete/1 object_event_clear/3 "
    "object_event_add/4 room_name/1 room_exists/1 room_get_name/1 room_set_width/2 room_set_height/2 "
    "room_set_caption/2 room_set_persistent/2 room_set_code/2 room_set_background_color/3 "
    "room_set_background_colour/3 room_set_background/12 room_set_viewport/7 room_get_viewport/2 "
    "room_set_view_enabled/2 room_add/0 room_duplicate/1 room_assign/2 room_instance_add/4 room_instance_clear/1 "
    "room_tile_clear/1 room_tile_add/9 room_tile_add_ext/12 room_get_camera/2 room_set_camera/3 asset_get_index/1 "
    "asset_get_type/1";

// An older file without layers: the 700 creation forms, the depth and view setters.
const char* const kOlderWithoutLayers =
    "sprite_exists/1 sprite_get_name/1 sprite_name/1 sprite_get_number/1 sprite_get_width/1 sprite_get_height/1 "
    "sprite_get_transparent/1 sprite_get_smooth/1 sprite_get_preload/1 sprite_get_xoffset/1 sprite_get_yoffset/1 "
    "sprite_get_bbox_mode/1 sprite_get_bbox_left/1 sprite_get_bbox_right/1 sprite_get_bbox_top/1 "
    "sprite_get_bbox_bottom/1 sprite_get_precise/1 sprite_collision_mask/9 sprite_set_offset/3 "
    "sprite_set_bbox_mode/2 sprite_set_bbox/5 sprite_set_precise/2 sprite_set_alpha_from_sprite/2 sprite_add/8 "
    "sprite_create_from_screen/10 sprite_add_from_screen/5 sprite_create_from_surface/11 sprite_add_from_surface/6 "
    "sprite_replace/9 sprite_add_alpha/6 sprite_replace_alpha/7 sprite_delete/1 sprite_duplicate/1 sprite_assign/2 "
    "sprite_merge/2 sprite_save/3 sprite_set_cache_size/2 sprite_set_cache_size_ext/3 sprite_get_tpe/2 "
    "sprite_prefetch/1 sprite_prefetch_multi/1 sprite_flush/1 sprite_flush_multi/1 background_exists/1 "
    "background_get_name/1 background_name/1 background_get_width/1 background_get_height/1 "
    "background_get_transparent/1 background_get_smooth/1 background_get_preload/1 "
    "background_set_alpha_from_background/2 background_create_color/4 background_create_colour/4 "
    "background_replace/5 background_create_from_screen/7 background_create_from_surface/8 "
    "background_create_gradient/6 background_add/4 background_add_alpha/2 background_replace_alpha/3 "
    "background_delete/1 background_duplicate/1 background_assign/2 background_save/2 background_prefetch/1 "
    "background_prefetch_multi/1 background_flush/1 background_flush_multi/1 sound_name/1 sound_exists/1 "
    "sound_get_name/1 sound_get_kind/1 sound_get_preload/1 sound_discard/1 sound_restore/1 sound_add/3 "
    "sound_replace/4 sound_delete/1 audio_delete/1 font_name/1 font_exists/1 font_get_name/1 font_get_fontname/1 "
    "font_get_size/1 font_get_bold/1 font_get_italic/1 font_get_first/1 font_get_last/1 font_add_enable_aa/1 "
    "font_add_get_enable_aa/0 font_add/6 font_add_sprite/4 font_add_sprite_ext/4 font_replace_sprite/5 "
    "font_replace_sprite_ext/5 font_delete/1 font_set_dynamic_texture_size/1 font_get_dynamic_texture_size/0 "
    "font_set_cache_size/2 script_exists/1 script_get_name/1 script_get_text/1 script_execute/-1 path_name/1 "
    "path_exists/1 path_get_name/1 path_get_length/1 path_get_kind/1 path_get_closed/1 path_get_precision/1 "
    "path_get_number/1 path_get_time/2 path_get_point_x/2 path_get_point_y/2 path_get_point_speed/2 path_get_x/2 "
    "path_get_y/2 path_get_speed/2 path_set_kind/2 path_set_closed/2 path_set_precision/2 path_add/0 "
    "path_duplicate/1 path_delete/1 path_clear_points/1 path_reverse/1 path_mirror/1 path_flip/1 path_assign/2 "
    "path_append/2 path_add_point/4 path_insert_point/5 path_change_point/5 path_delete_point/2 path_rotate/2 "
    "path_rescale/3 path_shift/3 timeline_name/1 timeline_exists/1 timeline_get_name/1 timeline_delete/1 "
    "timeline_clear/1 timeline_size/1 timeline_max_moment/1 timeline_add/0 timeline_moment_clear/2 "
    "timeline_moment_add/3 timeline_moment_add_script/3 object_name/1 object_exists/1 object_get_name/1 "
    "object_get_sprite/1 object_get_solid/1 object_get_visible/1 object_get_persistent/1 object_get_mask/1 "
    "object_get_parent/1 object_get_physics/1 object_get_depth/1 object_set_depth/2 object_is_ancestor/2 "
    "object_set_sprite/2 object_set_solid/2 object_set_visible/2 object_set_persistent/2 object_set_mask/2 "
    "object_set_parent/2 object_set_collisions/2 object_add/0 object_delete/1 object_event_clear/3 "
    "object_event_add/4 room_name/1 room_exists/1 room_get_name/1 room_set_width/2 room_set_height/2 "
    "room_set_caption/2 room_set_persistent/2 room_set_code/2 room_set_background_color/3 "
    "room_set_background_colour/3 room_set_background/12 room_set_view/16 room_set_view_enabled/2 room_add/0 "
    "room_duplicate/1 room_assign/2 room_instance_add/4 room_instance_clear/1 room_tile_clear/1 room_tile_add/9 "
    "room_tile_add_ext/12 asset_get_index/1 asset_get_type/1";

class ResourceRegistrarTest : public BuiltinCallTest {
protected:
    void TearDown() override
    {
        LayerGameFlag = false;
        g_DataFile.headerGeneration = 0;
        BuiltinCallTest::TearDown();
    }
    static std::string Register(uint32_t generation, bool layers)
    {
        Code_Function_Clear();
        g_DataFile.headerGeneration = generation;
        LayerGameFlag = layers;
        Resource_RegisterFunctions();
        for (int32_t i = 0; i < Code_Function_Count(); ++i)
            EXPECT_NE(Code_Function_Entry(i)->function, nullptr) << Code_Function_Entry(i)->name;
        return RegisteredSequence();
    }
};

TEST_F(ResourceRegistrarTest, RegistersTheExactSequenceOfEachGenerationAndLayerSetting)
{
    EXPECT_EQ(Register(800, true), kNewerWithLayers);
    EXPECT_EQ(Register(700, false), kOlderWithoutLayers);
    EXPECT_EQ(Code_Function_Count(), 196);
    // Without a header seen yet the newer generation is registered.
    Register(0, true);
    EXPECT_EQ(Code_Function_Count(), 209);
}

} // namespace
