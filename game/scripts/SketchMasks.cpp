// Sketch masks: at room start the painted wall, floor and notes images of the level become the
// sprites of invisible collision instances, the walls and floor optionally outlined by shd_Outline;
// then the inverse of the floor becomes an obstacle wherever the room has no floor. A developer
// step renders both floor textures of every level ahead, as files the load takes instead.
#include "game/scripts/Sketch.h"

#include "game/scripts/Bounds.h"
#include "game/scripts/Deactivation.h"
#include "game/scripts/LevelPaths.h"
#include "game/scripts/Layers.h"
#include "game/scripts/Platform.h"
#include "game/scripts/Shaders.h"
#include "game/scripts/Surfaces.h"
#include "standin/Standin_Resources.h"

namespace game {

QXS_DECLARE_SCRIPT(CreateInverseFloor)

namespace {

QXS_VAR(wallSprite);
QXS_VAR(floorSprite);
QXS_VAR(sketchSprite);
QXS_VAR(wallSketchObj);
QXS_VAR(floorSketchObj);
QXS_VAR(sketchSprObj);
QXS_VAR(invertFloorSprite);
QXS_VAR(invertFloorObj);
QXS_VAR(roomWid);
QXS_VAR(roomHei);
QXS_VAR(developerMode);
QXS_VAR(canEdit);
QXS_VAR(drawWallsOnTop);
QXS_VAR(outlineFloor);
QXS_VAR(outlineFloorColor);
QXS_VAR(outlineFloorSprite);
QXS_VAR(outlineLabWall);
QXS_VAR(shdOutlineTextureSize);
QXS_VAR(shdOutlineSpriteSize);
QXS_VAR(shdOutlineSpriteUVs);
QXS_VAR(shdOutlineMode);
QXS_VAR(shdOutlineColor);
QXS_VAR(shdOutlineTexUVs);
QXS_VAR(shdOutlineSampler);
QXS_VAR(sprite_index);
QXS_VAR(object_index);
QXS_VAR(visible);
QXS_VAR(x);
QXS_VAR(y);
QXS_VAR(size);
QXS_VAR(room);
QXS_VAR(doBakeStep);
QXS_VAR(LvlFilePaths);
QXS_VAR(override_room_path);
QXS_VAR(i);
QXS_BUILTIN(asset_get_index);
QXS_BUILTIN(room_get_name);
QXS_BUILTIN(file_exists);
QXS_BUILTIN(is_string);
QXS_BUILTIN(string_length);
QXS_BUILTIN(string_copy);
QXS_BUILTIN(string_pos);
QXS_BUILTIN(sprite_get_name);
QXS_BUILTIN(sprite_add);
QXS_BUILTIN(sprite_collision_mask);
QXS_BUILTIN(sprite_create_from_surface);
QXS_BUILTIN(sprite_exists);
QXS_BUILTIN(sprite_get_width);
QXS_BUILTIN(sprite_get_height);
QXS_BUILTIN(sprite_get_uvs);
QXS_BUILTIN(sprite_get_texture);
QXS_BUILTIN(texture_get_width);
QXS_BUILTIN(texture_get_height);
QXS_BUILTIN(texture_set_stage);
QXS_BUILTIN(gpu_set_blendmode);
QXS_BUILTIN(gpu_set_blendmode_ext);
QXS_BUILTIN(draw_sprite);
QXS_BUILTIN(draw_sprite_ext);
QXS_BUILTIN(shader_set);
QXS_BUILTIN(shader_set_uniform_f);
QXS_BUILTIN(colour_get_red);
QXS_BUILTIN(colour_get_green);
QXS_BUILTIN(colour_get_blue);
QXS_BUILTIN(event_perform);
QXS_BUILTIN(instance_destroy);
QXS_BUILTIN(string);
QXS_BUILTIN(get_timer);
QXS_BUILTIN(surface_save);
QXS_BUILTIN(ds_map_find_first);
QXS_BUILTIN(ds_map_find_next);
QXS_BUILTIN(ds_map_find_value);
QXS_BUILTIN(ds_map_size);
QXS_SCRIPT_REF(SurfaceCreate);
QXS_SCRIPT_REF(SurfaceFree);
QXS_SCRIPT_REF(SpriteDelete);
QXS_SCRIPT_REF(draw_set_blend_mode_FGR);
QXS_SCRIPT_REF(LevelLoad);

// The engine's blend factors and events used here.
constexpr int32_t bm_zero = 1;
constexpr int32_t bm_inv_src_colour = 4;
constexpr int32_t ev_draw = 8;

// One sketch layer: its sprite and instance globals, the object that carries it and its file names.
struct MaskLayer {
    const GameVar& sprite;
    const GameVar& object;
    int32_t carrier;
    const char* suffix;
};

// Deletes a sprite the game made at run time and answers the "none" marker; a sprite of the game
// data (a layer taken from a resource) is never deleted, only let go.
Value LetGo(const Value& sprite)
{
    if (sprite_exists(sprite) && string_pos("__newsprite", sprite_get_name(sprite)) == 1)
        SpriteDelete(sprite);
    return -999999;
}

// The first four values of a sprite's texture coordinates.
void SendUVs(const GameVar& handle, const Value& sprite)
{
    Value uvs = sprite_get_uvs(sprite, 0);
    shader_set_uniform_f(global[handle], uvs[0], uvs[1], uvs[2], uvs[3]);
}

void SendOutlineTexture(const Value& sprite)
{
    SendUVs(shdOutlineTexUVs, sprite);
    texture_set_stage(global[shdOutlineSampler], sprite_get_texture(sprite, 0));
}

// Draws the sprite through the outline shader onto the surface, after clearing the green and alpha
// of the room's rectangle there; mode 3 is the wall outline, any other the floor's by the
// controller's settings.
void DrawOutlined(const Value& surface, const Value& s, bool wall)
{
    surface_set_target_dbg(surface);
    // Green at full alpha under these factors leaves the surface transparent.
    gpu_set_blendmode_ext(bm_zero, bm_inv_src_colour);
    draw_sprite_ext(spr_WhitePixel, 0, 0, 0, global[roomWid], global[roomHei], 0, 65280, 1);
    draw_set_blend_mode_FGR();
    shader_set(shd_Outline);
    Value t = sprite_get_texture(s, 0);
    shader_set_uniform_f(global[shdOutlineTextureSize], texture_get_width(t), texture_get_height(t));
    shader_set_uniform_f(global[shdOutlineSpriteSize], sprite_get_width(s), sprite_get_height(s));
    SendUVs(shdOutlineSpriteUVs, s);
    if (wall) {
        shader_set_uniform_f(global[shdOutlineMode], 3);
        shader_set_uniform_f(global[shdOutlineColor], 22.0 / 255, 32.0 / 255, 45.0 / 255);
        SendOutlineTexture(spr_Outline_LabWall);
    } else {
        Value mode = of(obj_SCREEN)[outlineFloor];
        shader_set_uniform_f(global[shdOutlineMode], mode);
        if (mode == 2) {
            Value c = of(obj_SCREEN)[outlineFloorColor];
            shader_set_uniform_f(global[shdOutlineColor], colour_get_red(c) / 255, colour_get_green(c) / 255,
                                 colour_get_blue(c) / 255);
            Value texture = of(obj_SCREEN)[outlineFloorSprite];
            if (sprite_exists(texture))
                SendOutlineTexture(texture);
        }
    }
    draw_sprite(s, 0, 0, 0);
    shader_reset_default();
    surface_reset_target_dbg();
}

// Replaces the sprite in the global by an outlined copy rendered at room size.
void RenderOutline(const GameVar& holder, bool wall)
{
    Value s = global[holder];
    Value w = SurfaceCreate(global[roomWid], global[roomHei]);
    DrawOutlined(w, s, wall);
    LetGo(s);
    global[holder] = sprite_create_from_surface(w, 0, 0, global[roomWid], global[roomHei], 0, 0, 0, 0);
    SurfaceFree(w);
}

// Cuts the floor sprite and the floor-like instances out of the surface after filling it green,
// 10 pixels past the room each way so that the fill reaches its right and bottom edges. Whatever
// is drawn under these factors leaves each channel times one minus its own value.
void DrawInverseFloor(const Value& surface)
{
    surface_set_target_dbg(surface);
    draw_sprite_ext(spr_WhitePixel, 0, 0, 0, global[roomWid] + 10, global[roomHei] + 10, 0, 65280, 1);
    gpu_set_blendmode_ext(bm_zero, bm_inv_src_colour);
    draw_sprite(global[floorSprite], 0, 0, 0);
    WITH (obj_SafePlatform) {
        Instance& p = GameFrame::Current()->self;
        if (p[object_index] == obj_SafePlatform && p[sprite_index] != global[floorSprite])
            event_perform(ev_draw, 0);
    }
    WITH (obj_InvisiblePlatform) {
        Instance& p = GameFrame::Current()->self;
        draw_sprite_ext(spr_WhitePixel, 0, p[x], p[y], p[size], p[size], 0, 16777215, 1);
    }
    WITH (obj_WaterFloor) {
        Value editing = global[canEdit];
        global[canEdit] = 0;
        event_perform(ev_draw, 0);
        global[canEdit] = editing;
    }
    WITH (obj_Scenery) {
        Value s = GameFrame::Current()->self[sprite_index];
        if (s == spr_E_DocksHoriz_Front || s == spr_E_DocksVert_Front || s == spr_E_DocksVert || s == spr_E_DocksHoriz)
            event_perform(ev_draw, 0);
    }
    surface_reset_target_dbg();
}

// A mask sprite from an image file: one frame, origin 0, one precise mask (tolerance 0).
void LoadMaskImage(const GameVar& holder, const Value& name)
{
    global[holder] = sprite_add(name, 1, 0, 0, 0, 0);
}

void GiveMask(const GameVar& holder, const Value& carrier)
{
    sprite_collision_mask(global[holder], 0, 0, 0, 0, 0, 0, 0, 0.9);
    of(carrier)[sprite_index] = global[holder];
}

// Drops the layer's old sprite and instance and makes its new invisible instance; true when the
// game data has a sprite resource for the layer (then it is the layer's sprite, unchanged).
bool StartLayer(const MaskLayer& layer, const Value& px, const Value& py, const Value& roomName)
{
    global[layer.sprite] = LetGo(global[layer.sprite]);
    if (op_instance_exists(global[layer.object])) {
        WITH (global[layer.object]) {
            instance_destroy();
        }
    }
    Value carrier = instance_create(px, py, layer.carrier);
    WITH (carrier) {
        Instance& inst = GameFrame::Current()->self;
        inst[sprite_index] = spr_none;
        global[layer.object] = carrier;
        inst[visible] = 0;
        layer_set_direct(2251);
    }
    Value resource = asset_get_index(roomName + layer.suffix);
    if (resource >= 0) {
        global[layer.sprite] = resource;
        of(carrier)[sprite_index] = resource;
        return true;
    }
    return false;
}

const MaskLayer kWalls{wallSprite, wallSketchObj, obj_block, "_layer2_sketch"};
const MaskLayer kFloor{floorSprite, floorSketchObj, obj_ProtectionPlatform, "_layer1_sketch"};
const MaskLayer kNotes{sketchSprite, sketchSprObj, obj_SketchBlock, "_layer0_sketch"};

} // namespace

// ([level file name]): the room's three mask layers from its sketch images (from beside the named
// level file instead, when a name is given), then its inverse floor.
QXS_SCRIPT(MaskLoad)
{
    QXS_LINE(); shader_reset_default();
    QXS_LINE(); Value given = argument_count() > 0 ? arg(0) : Value(0);
    QXS_LINE(); Value base = LevelGetFilePath();
    QXS_LINE(); Value stem = is_string(given) ? string_copy(given, 1, string_length(given) - 4) : base;
    QXS_LINE(); Value roomName = room_get_name(self[room]);
    QXS_LINE(); bool outlines = global[developerMode] == 0;

    QXS_LINE(); Value wallY = of(obj_SCREEN)[drawWallsOnTop] ? Value(16) : Value(0);
    QXS_LINE(); if (!StartLayer(kWalls, 0, wallY, roomName)) {
        QXS_LINE(); Value name = stem + "_layer2_sketch.png";
        QXS_LINE(); if (file_exists(name)) {
            QXS_LINE(); LoadMaskImage(wallSprite, name);
            QXS_LINE(); if (outlines && self[outlineLabWall]) RenderOutline(wallSprite, true);
            QXS_LINE(); GiveMask(wallSprite, global[wallSketchObj]);
        }
    }

    QXS_LINE(); if (!StartLayer(kFloor, 0, 0, roomName)) {
        QXS_LINE(); Value baked = base + "_layer1_sketch_baked.png";
        QXS_LINE(); Value name = stem + "_layer1_sketch.png";
        QXS_LINE(); if (file_exists(baked)) {
            QXS_LINE(); LoadMaskImage(floorSprite, baked);
            QXS_LINE(); GiveMask(floorSprite, global[floorSketchObj]);
        } else if (file_exists(name)) {
            QXS_LINE(); LoadMaskImage(floorSprite, name);
            QXS_LINE(); if (outlines && of(obj_SCREEN)[outlineFloor] > 0) RenderOutline(floorSprite, false);
            QXS_LINE(); GiveMask(floorSprite, global[floorSketchObj]);
        }
    }

    QXS_LINE(); if (!StartLayer(kNotes, 0, 0, roomName)) {
        QXS_LINE(); Value name = stem + "_layer0_sketch.png";
        QXS_LINE(); if (file_exists(name)) {
            QXS_LINE(); LoadMaskImage(sketchSprite, name);
            QXS_LINE(); GiveMask(sketchSprite, global[sketchSprObj]);
        }
    }
    QXS_LINE(); shader_reset_FGR();
    QXS_LINE(); CreateInverseFloor();
    return 0;
}

// (): an obstacle sprite solid wherever the floor is not: the pre-baked image, or the floor sprite
// and the floor-like instances cut out of a green room.
QXS_SCRIPT(CreateInverseFloor)
{
    QXS_LINE(); shader_reset_default();
    QXS_LINE(); gpu_set_blendmode(0);
    QXS_LINE(); Value name = LevelGetFilePath() + "_layer1_sketch_invfloor_baked.png";
    QXS_LINE(); Value made = -999999;
    QXS_LINE(); if (file_exists(name)) {
        QXS_LINE(); made = sprite_add(name, 1, 0, 0, 0, 0);
    } else if (sprite_exists(global[floorSprite])) {
        QXS_LINE(); Value w = SurfaceCreate(global[roomWid], global[roomHei]);
        QXS_LINE(); DrawInverseFloor(w);
        QXS_LINE(); made = sprite_create_from_surface(w, 0, 0, global[roomWid], global[roomHei], 0, 0, 0, 0);
        QXS_LINE(); SurfaceFree(w);
    }
    QXS_LINE(); if (sprite_exists(made)) {
        QXS_LINE(); draw_set_blend_mode_FGR();
        QXS_LINE(); sprite_collision_mask(made, 0, 0, 0, 0, 0, 0, 0, 0.9);
        QXS_LINE(); LetGo(global[invertFloorSprite]);
        QXS_LINE(); global[invertFloorSprite] = made;
        QXS_LINE(); DestroyInstance(global[invertFloorObj]);
        QXS_LINE(); global[invertFloorObj] = instance_create(0, 0, obj_PathFindObstacle);
        QXS_LINE(); of(global[invertFloorObj])[sprite_index] = global[invertFloorSprite];
    } else {
        // No floor: the previous room's inverse floor is not left behind.
        QXS_LINE(); DestroyInstance(global[invertFloorObj]);
        QXS_LINE(); global[invertFloorObj] = -999999;
        QXS_LINE(); global[invertFloorSprite] = LetGo(global[invertFloorSprite]);
    }
    QXS_LINE(); shader_reset_FGR();
    return 0;
}

// (): the developer step that writes, beside every level with a floor image, its outlined floor
// and its inverse floor as the level load would render them, so that loads can take the files.
// It loads each such level into the current room and leaves the room so.
QXS_SCRIPT(preBakeOutlineTextures)
{
    QXS_LINE(); self[doBakeStep] = 0;
    QXS_LINE(); Value key = ConvertPath(ds_map_find_first(global[LvlFilePaths]));
    QXS_LINE(); Value n = ds_map_size(global[LvlFilePaths]);
    QXS_LINE(); for (self[i] = 0; self[i] < n; self[i] += 1) {
        QXS_LINE(); Value nextKey = ConvertPath(ds_map_find_next(global[LvlFilePaths], key));
        QXS_LINE(); self[override_room_path] = ConvertPath(ds_map_find_value(global[LvlFilePaths], key));
        QXS_LINE(); Value path = LevelGetFilePath();
        QXS_LINE(); Log(Value("level file path = ") + string(path));
        QXS_LINE(); Value sketchFile = path + "_layer1_sketch.png";
        QXS_LINE(); if (file_exists(sketchFile)) {
            QXS_LINE(); Value bakedFile = path + "_layer1_sketch_baked.png";
            QXS_LINE(); Value invFile = path + "_layer1_sketch_invfloor_baked.png";
            // What the last level left of the kinds the inverse floor is cut from.
            QXS_LINE(); for (int32_t kind : {obj_SafePlatform, obj_InvisiblePlatform, obj_WaterFloor, obj_Scenery}) {
                WITH (kind) {
                    instance_destroy();
                }
            }
            QXS_LINE(); LevelLoad(0);
            QXS_LINE(); Value spr = sprite_add(sketchFile, 1, 0, 0, 0, 0);

            QXS_LINE(); Value t0 = get_timer();
            QXS_LINE(); Value surf = SurfaceCreate(sprite_get_width(spr), sprite_get_height(spr));
            QXS_LINE(); DrawOutlined(surf, spr, false);
            QXS_LINE(); SpriteDelete(spr);
            QXS_LINE(); LetGo(global[floorSprite]);
            QXS_LINE(); global[floorSprite] =
                sprite_create_from_surface(surf, 0, 0, global[roomWid], global[roomHei], 0, 0, 0, 0);
            QXS_LINE(); surface_save(surf, bakedFile);
            QXS_LINE(); Log(Value("Saved file to ") + bakedFile);
            QXS_LINE(); SurfaceFree(surf);
            QXS_LINE(); Log(Value("Spent ") + string(get_timer() - t0) + " in Rendering outline floor");

            QXS_LINE(); t0 = get_timer();
            QXS_LINE(); Value surf2 = SurfaceCreate(global[roomWid], global[roomHei]);
            QXS_LINE(); DrawInverseFloor(surf2);
            QXS_LINE(); surface_save(surf2, invFile);
            QXS_LINE(); Log(Value("Saved file to ") + invFile);
            QXS_LINE(); SurfaceFree(surf2);
            QXS_LINE(); Log(Value("Spent ") + string(get_timer() - t0) + " in Rendering inverse floor");
            // Let go of the handle too, so that no later owner deletes a reused sprite index.
            QXS_LINE(); global[floorSprite] = LetGo(global[floorSprite]);
        }
        QXS_LINE(); key = nextKey;
    }
    QXS_LINE(); self[override_room_path] = "";
    return 0;
}

} // namespace game
