// One table drives every built-in variable through the by-id access: what a write answers and what
// the read gives afterwards, on one instance in one room. The variables whose behaviour needs more
// than a write and a read have tests of their own (BuiltInGlobal_Test, BuiltInInstance_Test and
// the physics tests); the table checks that every registered name is covered somewhere.
#include "tests/Instance/Instance_World.h"

#include <cmath>
#include <limits>
#include <set>

namespace {

enum class Op { Write, Read, ReadOnly };

struct Row {
    Op op;
    const char* name;
    int32_t index;
    double writeReal;
    const char* writeText;   // a string value is written when set
    uint32_t kind;           // of the read afterwards
    double real;             // expected when the kind is real (NaN: expects NaN)
    const char* text;        // expected when the kind is string (null: any text)
};

constexpr double kAny = std::numeric_limits<double>::quiet_NaN();

Row W(const char* name, double value, double read, int32_t index = ARRAY_NO_INDEX)
{
    return {Op::Write, name, index, value, nullptr, KIND_REAL, read, nullptr};
}
Row WText(const char* name, const char* value, const char* read)
{
    return {Op::Write, name, ARRAY_NO_INDEX, 0, value, KIND_STRING, 0, read};
}
Row R(const char* name, double read, int32_t index = ARRAY_NO_INDEX)
{
    return {Op::Read, name, index, 0, nullptr, KIND_REAL, read, nullptr};
}
Row RO(const char* name, double read)
{
    return {Op::ReadOnly, name, ARRAY_NO_INDEX, 0, nullptr, KIND_REAL, read, nullptr};
}
Row ROKind(const char* name, uint32_t kind, const char* text = nullptr)
{
    return {Op::ReadOnly, name, ARRAY_NO_INDEX, 0, nullptr, kind, 0, text};
}

// Covered by the focused tests.
const std::set<std::string> kElsewhere = {
    "argument", "argument0", "argument1", "argument2", "argument3", "argument4", "argument5", "argument6",
    "argument7", "argument8", "argument9", "argument10", "argument11", "argument12", "argument13", "argument14",
    "argument15", "argument_count", "room", "lives", "health", "room_speed", "instance_id", "current_time",
    "font_texture_page_size", "id", "phy_rotation", "phy_position_x", "phy_position_y", "phy_angular_velocity",
    "phy_linear_velocity_x", "phy_linear_velocity_y", "phy_speed_x", "phy_speed_y", "phy_angular_damping",
    "phy_linear_damping", "phy_bullet", "phy_fixed_rotation", "phy_active", "phy_mass", "phy_inertia", "phy_com_x",
    "phy_com_y", "phy_speed", "phy_dynamic", "phy_kinematic", "phy_sleeping", "phy_position_xprevious",
    "phy_position_yprevious", "phy_collision_points", "phy_collision_x", "phy_collision_y", "phy_col_normal_x",
    "phy_col_normal_y"};

class BuiltInTableTest : public InstanceWorld {};

TEST_F(BuiltInTableTest, EveryVariableWritesAndReads)
{
    Load();
    auto* sprite = iworld::MakeSprite(0, 3);
    const int32_t spriteIndex = Sprite_Register(sprite);
    Background_Register(new CBackground(32, 8));
    CGameInstance* self = Make(iworld::Hero);

    const std::vector<Row> rows = {
        // instance: position and motion
        W("sprite_index", spriteIndex, spriteIndex),
        W("x", 12.5, 12.5),
        W("y", -4, -4),
        W("xprevious", 1, 1),
        W("yprevious", 2, 2),
        W("xstart", 3, 3),
        W("ystart", 4, 4),
        W("hspeed", 3, 3),
        W("vspeed", -4, -4),
        R("speed", 5),
        W("direction", 450, 90),
        R("vspeed", -5),
        W("speed", 2, 2),
        W("friction", 0.5, 0.5),
        W("gravity", 0.25, 0.25),
        W("gravity_direction", 180, 180),
        RO("in_collision_tree", 0),
        RO("object_index", iworld::Hero),
        W("alarm", 5.7, 5, 12),
        R("alarm", 5, 0),
        R("alarm", 5),
        W("alarm", -3, -3, 11),
        W("solid", 1, 1),
        W("visible", 0, 0),
        W("persistent", 1, 1),
        W("depth", -3, -3),
        // the box of the 16-pixel sprite at (12.5, -4): 12.5 rounds to 12
        RO("bbox_left", 12),
        RO("bbox_right", 27),
        RO("bbox_top", -4),
        RO("bbox_bottom", 11),
        // sprite and image
        W("image_index", 2, 2),
        W("image_single", -1, -1),
        R("image_speed", 1),
        R("image_index", 2),
        W("image_single", 1, 1),
        R("image_speed", 0),
        RO("image_number", 3),
        W("image_xscale", 2, 2),
        RO("sprite_width", 32),
        RO("sprite_height", 16),
        RO("sprite_xoffset", 0),
        RO("sprite_yoffset", 0),
        W("image_yscale", 1, 1),
        W("image_angle", 0, 0),
        W("image_alpha", 0.5, 0.5),
        W("image_blend", 255, 255),
        W("image_speed", 0.5, 0.5),
        W("mask_index", 2.5, 2),
        // path and timeline: path_index reads -1 while there is no record
        RO("path_index", -1),
        R("path_position", 0),
        W("path_position", 0.5, 0.5),
        W("path_positionprevious", 2, 1),
        W("path_speed", 4, 4),
        W("path_scale", 2, 2),
        W("path_orientation", 90, 90),
        W("path_endaction", 2.5, 2),
        W("timeline_index", 3.5, 4),
        W("timeline_position", 7, 7),
        W("timeline_speed", 2, 2),
        W("timeline_running", 1, 1),
        W("timeline_loop", 0.4, 0),
        RO("async_load", -1),
        RO("event_data", -1),
        RO("display_aa", 0),
        RO("delta_time", 0),
        RO("webgl_enabled", 1),
        W("layer", 5, -1),

        // global: arguments and constants outside any call
        RO("argument_relative", 0),
        RO("debug_mode", 0),
        ROKind("pointer_invalid", KIND_PTR),
        ROKind("pointer_null", KIND_PTR),
        ROKind("undefined", KIND_UNDEFINED),
        RO("NaN", kAny),
        RO("infinity", std::numeric_limits<double>::infinity()),
        RO("secure_mode", 0),
        RO("room_first", -1),
        RO("room_last", -1),
        W("transition_kind", 5, 0),
        W("transition_steps", 3, 0),
        W("score", 2.5, 2),
        RO("game_id", 0),
        ROKind("game_guid", KIND_STRING, ""),
        ROKind("game_display_name", KIND_STRING, "Made with Orrery: Atelier"),
        ROKind("game_project_name", KIND_STRING, "Game"),
        ROKind("game_save_id", KIND_STRING),
        ROKind("working_directory", KIND_STRING, "/"),
        ROKind("temp_directory", KIND_STRING),
        ROKind("program_directory", KIND_STRING),
        // the room
        RO("instance_count", 1),
        W("room_width", 640.5, 640),
        W("room_height", 481.5, 482),
        WText("room_caption", "Hall", "Hall"),
        W("room_persistent", 1, 1),
        W("background_color", 0xFF0000, 0xFF0000),
        R("background_colour", 0xFF0000),
        W("background_colour", 4294967295.0, 4294967295.0),
        W("background_showcolor", 0, 0),
        W("background_showcolour", 1, 1),
        R("background_showcolor", 1),
        W("background_visible", 1, 1, 9),
        R("background_visible", 1, 0),
        W("background_foreground", 1, 1),
        W("background_index", 0, 0),
        RO("background_width", 32),
        RO("background_height", 8),
        W("background_x", 1.5, 1.5),
        W("background_y", -2, -2),
        W("background_htiled", 1, 1),
        W("background_vtiled", 0.4, 0),
        W("background_xscale", 2, 2),
        W("background_yscale", 3, 3),
        W("background_hspeed", 1, 1),
        W("background_vspeed", -1, -1),
        W("background_blend", 255.5, 256),
        W("background_alpha", 0.25, 0.25),
        W("view_enabled", 1, 1),
        RO("view_current", 0),
        W("view_visible", 1, 1, 3),
        W("view_xview", 10.5, 10.5),
        W("view_yview", 20, 20),
        W("view_wview", 320, 320),
        W("view_hview", 240, 240),
        W("view_xport", 7, 7, -1),
        R("view_xport", 7, 0),
        W("view_yport", 8.5, 8),
        W("view_wport", 640, 640),
        W("view_hport", 480, 480),
        W("view_angle", 15, 15),
        W("view_hborder", 32, 32),
        W("view_vborder", 16, 16),
        W("view_hspeed", -1, -1),
        W("view_vspeed", 2, 2),
        W("view_object", iworld::Hero, iworld::Hero),
        W("view_surface_id", 3, 3),
        W("view_camera", 1, 1),
        // input
        RO("mouse_x", 0),
        RO("mouse_y", 0),
        W("mouse_button", 2, 2),
        W("mouse_button", 4, 2),
        W("mouse_lastbutton", 3, 3),
        W("keyboard_key", 65, 65),
        W("keyboard_key", 300, 65),
        W("keyboard_lastkey", 66, 66),
        WText("keyboard_lastchar", "Zed", "Z"),
        WText("keyboard_string", "abc", "abc"),
        {Op::Write, "keyboard_string", ARRAY_NO_INDEX, 5, nullptr, KIND_STRING, 0, ""},
        // game state
        W("cursor_sprite", 4.5, 4),
        W("show_score", 0, 0),
        W("show_lives", 1, 1),
        W("show_health", 1, 1),
        WText("caption_score", "Points: ", "Points: "),
        WText("caption_lives", "Ships: ", "Ships: "),
        WText("caption_health", "Shield: ", "Shield: "),
        RO("fps", 0),
        RO("fps_real", 0),
        RO("current_year", kAny),
        RO("current_month", kAny),
        RO("current_day", kAny),
        RO("current_weekday", kAny),
        RO("current_hour", kAny),
        RO("current_minute", kAny),
        RO("current_second", kAny),
        RO("event_type", 0),
        RO("event_number", 0),
        RO("event_object", -1),
        RO("event_action", 0),
        W("error_occurred", 1, 1),
        W("error_occurred", 0.4, 0),
        WText("error_last", "oops", "oops"),
        RO("application_surface", -17899859),
        RO("os_type", 3),
        RO("os_device", 18),
        RO("os_version", 13 * 16777216),
        RO("os_browser", -1),
        RO("browser_width", 0),
        RO("browser_height", 0),
    };

    std::set<std::string> covered = kElsewhere;
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.name) + (row.index == ARRAY_NO_INDEX ? "" : "[" + std::to_string(row.index) + "]"));
        covered.insert(row.name);
        const int32_t id = Id(row.name);
        ASSERT_GE(id, 0);
        if (row.op == Op::ReadOnly) {
            EXPECT_FALSE(Variable_BuiltIns[id].settable);
            EXPECT_EQ(SetReal(self, row.name, 1), 0);
        }
        if (row.op == Op::Write) {
            DynValue value = DynValue_Real(row.writeReal);
            if (row.writeText)
                Value_SetString(value, row.writeText);
            EXPECT_EQ(Set(self, row.name, value, row.index), 1);
            value.Destroy();
        }
        DynValue read = Get(self, row.name, row.index);
        EXPECT_EQ(read.Kind(), row.kind);
        if (row.kind == KIND_REAL && read.Kind() == KIND_REAL && !std::isnan(row.real))
            EXPECT_EQ(read.real, row.real);
        if (row.kind == KIND_REAL && std::string(row.name) == "NaN")
            EXPECT_TRUE(std::isnan(read.real));
        if (row.kind == KIND_STRING && read.Kind() == KIND_STRING && row.text)
            EXPECT_STREQ(read.str && read.str->text ? read.str->text : "", row.text);
        read.Destroy();
    }

    for (int32_t id = 0; id < Variable_BuiltInCount; ++id)
        EXPECT_TRUE(covered.count(Variable_BuiltIn_GetName(id))) << Variable_BuiltIn_GetName(id) << " has no row";
}

} // namespace
