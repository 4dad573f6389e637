// Built-ins the game scripts call that the engine does not have yet (instance commands, collision
// queries, the room change): registered for the game tests only where the engine has no entry of
// that name, so that the engine's own take over as they arrive.
#pragma once

#include <cstdint>
#include "engine/Room/Room_Class.h"

#include <array>
#include <map>
#include <string>
#include <vector>

void GameStandIns_Register();
class CGameInstance;
// A new instance of the object in the current room, on the layer and with the sprite (or its
// object's), its pre-create and create events run at once (the engine's instance creation, until it
// lands).
CGameInstance* GameStandIns_CreateInRoom(int32_t object, double x, double y, int32_t layer, int32_t sprite = -1);
// The rooms room_goto was asked for, in order.
std::vector<int32_t>& GameStandIns_RoomRequests();
// What the platform answers about focus and the pause event.
struct GameStandInFocus {
    bool focused = true;
    bool paused = false;
};
GameStandInFocus& GameStandIns_Focus();
// The view records of the two stand-in rooms, 0 and 1, that room_set_camera and room_set_viewport write.
std::array<std::array<RoomViewRecord, 8>, 2>& GameStandIns_RoomViews();
// What the stand-ins of the engine's side effects were asked to do.
struct GameStandInCalls {
    int32_t restarts = 0;                // game_restart
    std::vector<double> stoppedSounds;   // audio_stop_sound, in order
    std::vector<int32_t> targets;        // the render-target stack (surfaces 0 to 3 exist)
    int32_t unbalancedResets = 0;        // surface_reset_target with no target set
    double windowWidth = 960;            // what window_get_width answers
    double drawColour = -1, halign = -1; // draw_set_colour, draw_set_halign
    struct Text {
        double x = 0, y = 0, xscale = 0, yscale = 0;
        std::string text;
    };
    std::vector<Text> texts;             // draw_text_transformed
    int32_t shader = -1;                 // shader_set / shader_reset / shader_current
    std::vector<std::pair<double, double>> uniforms;   // shader_set_uniform_f (handle, value)
    int32_t selfDraws = 0;               // draw_self
    int32_t spriteDraws = 0;             // draw_sprite
    std::vector<std::pair<double, double>> clears;     // draw_clear_alpha (colour, alpha)
    std::map<std::string, double> buttonValues;          // gamepad_button_value by "slot:button"
    int32_t texfilter = -1;                              // gpu_set_texfilter
    std::vector<std::vector<double>> prefetches;         // sprite_prefetch (one sprite), sprite_prefetch_multi
    std::vector<uint32_t> surfacePixels;                 // what every surface holds (0xAARRGGBB) ...
    int32_t surfaceWidth = 0;                            // ... in rows of this width, for sprite_create_from_surface
    double drawAlpha = 1;                                // draw_get_alpha
    double texrepeat = 0;                                // gpu_set_texrepeat, gpu_get_texrepeat
    std::vector<double> texrepeats;                      // gpu_set_texrepeat, in order
    std::map<double, std::array<double, 4>> uvs;         // texture_get_uvs (left, top, right, bottom) by texture
    struct Submit {
        double kind = 0, texture = 0;
        std::vector<uint8_t> bytes;                      // the vertex buffer's vertices
    };
    std::vector<Submit> submits;                         // vertex_submit
    std::vector<std::string> renders;                    // gpu_set_blendmode(_ext), draw_sprite_ext, texture_set_stage
    std::vector<double> sounds;                          // audio_play_sound
    std::vector<std::pair<std::string, double>> savedSprites;   // sprite_save (file name, sprite)
    std::vector<std::pair<std::string, double>> savedSurfaces;  // surface_save (file name, surface)
    std::map<int32_t, std::pair<int32_t, int32_t>> surfaces;   // surface_create's surfaces (width, height) ...
    int32_t nextSurface = 10;                                    // ... numbered from 10 on
    double windowHeight = 0;                                     // window_get_height
};
GameStandInCalls& GameStandIns_Calls();
