// The three painted layers of the level editor (0 notes, 1 floor, 2 walls): SketchInit draws each
// layer's sprite into a fresh room-sized canvas; SketchBakeToMasks turns the canvases back into
// layer sprites with per-pixel masks on the invisible layer objects.
#include "game/scripts/Sketch.h"

#include "game/scripts/Platform.h"
#include "game/scripts/Shaders.h"
#include "game/scripts/Surfaces.h"

namespace game {
namespace {

QXS_VAR(maskLayers);
QXS_VAR(roomWid);
QXS_VAR(roomHei);
QXS_VAR(levelCanvas);
QXS_VAR(sketchSprite);
QXS_VAR(floorSprite);
QXS_VAR(wallSprite);
QXS_VAR(sketchSprObj);
QXS_VAR(floorSketchObj);
QXS_VAR(wallSketchObj);
QXS_VAR(sketchCol);
QXS_VAR(sketchEdited);
QXS_VAR(sketchLayerSprite);
QXS_VAR(sprite_index);
QXS_VAR(visible);
QXS_BUILTIN(string);
QXS_BUILTIN(abs);
QXS_BUILTIN(draw_sprite);
QXS_BUILTIN(sprite_exists);
QXS_BUILTIN(sprite_get_bbox_left);
QXS_BUILTIN(sprite_get_bbox_right);
QXS_BUILTIN(surface_exists);
QXS_BUILTIN(sprite_create_from_surface);
QXS_BUILTIN(sprite_collision_mask);
QXS_BUILTIN(sprite_add);
QXS_BUILTIN(get_open_filename);
QXS_BUILTIN(window_set_fullscreen);
QXS_SCRIPT_REF(SurfaceCreate);
QXS_SCRIPT_REF(SurfaceFree);
QXS_SCRIPT_REF(SpriteDelete);
QXS_SCRIPT_REF(draw_clear_alt);
QXS_SCRIPT_REF(draw_set_blend_mode_FGR);
QXS_SCRIPT_REF(CreateInverseFloor);

// A layer's sprite variable, layer object variable and word in the log.
struct Layer {
    const GameVar& sprite;
    const GameVar& object;
    const char* word;
};

const Layer& LayerOf(int32_t n)
{
    static const Layer layers[] = {
        {sketchSprite, sketchSprObj, "notes"}, {floorSprite, floorSketchObj, "floor"}, {wallSprite, wallSketchObj, "wall"}};
    return layers[n];
}

} // namespace

// (): a canvas per layer below maskLayers from the layer's sprite; a layer without one is marked
// edited on the calling editor.
QXS_SCRIPT(SketchInit)
{
    QXS_LINE(); shader_reset_default();
    QXS_LINE(); for (Value i = 0; i < global[maskLayers]; i += 1) {
        QXS_LINE(); Value surface = SurfaceCreate(global[roomWid], global[roomHei]);
        QXS_LINE(); surface_set_target_dbg(surface);
        QXS_LINE(); draw_clear_alt(0, 0);
        QXS_LINE(); Value source = global[sketchSprite];
        QXS_LINE(); if (i == 1) source = global[floorSprite];
        QXS_LINE(); if (i == 2) source = global[wallSprite];
        QXS_LINE(); if (sprite_exists(source)) {
            QXS_LINE(); draw_sprite(source, 0, 0, 0);
            // A floor sprite under 4 pixels across stands for floor everywhere.
            QXS_LINE(); if (i == 1 && abs(sprite_get_bbox_left(source) - sprite_get_bbox_right(source)) < 4)
                draw_clear_alt(255, 1);
        } else {
            QXS_LINE(); self[sketchEdited].Set(i, 1);
        }
        QXS_LINE(); surface_reset_target_dbg();
        QXS_LINE(); SurfaceFree(global[levelCanvas][i]);
        QXS_LINE(); global[levelCanvas].Set(i, surface);
    }
    QXS_LINE(); draw_set_blend_mode_FGR();
    QXS_LINE(); shader_reset_FGR();
    return 0;
}

// (): layers 0 to 2 whose canvas exists get a new sprite of roomWid x roomHei from it, with a
// precise mask (any alpha above 0 is solid), shown on no layer object; then the inverse floor.
QXS_SCRIPT(SketchBakeToMasks)
{
    QXS_LINE(); for (int32_t n = 0; n < 3; ++n) {
        QXS_LINE(); const Layer& layer = LayerOf(n);
        QXS_LINE(); Value canvas = global[levelCanvas][n];
        QXS_LINE(); if (!surface_exists(canvas)) continue;
        QXS_LINE(); Log(Value("surface ") + string(n) + " exists, id " + string(canvas) + ", baking " + layer.word + " layer");
        QXS_LINE(); SpriteDelete(global[layer.sprite]);
        QXS_LINE(); global[layer.sprite] =
            sprite_create_from_surface(canvas, 0, 0, global[roomWid], global[roomHei], 0, 0, 0, 0);
        // The built-in reads the tolerance as a whole number: 0.
        QXS_LINE(); sprite_collision_mask(global[layer.sprite], 0, 0, 0, 0, 0, 0, 0, 0.9);
        QXS_LINE(); of(global[layer.object])[sprite_index] = global[layer.sprite];
        QXS_LINE(); of(global[layer.object])[visible] = 0;
    }
    QXS_LINE(); CreateInverseFloor();
    return 0;
}

// (layer): the paint colour; undefined for a layer that is none of 0, 1 and 2.
QXS_SCRIPT(SketchGetLayerColor)
{
    QXS_LINE(); Value layer = arg(0);
    QXS_LINE(); if (layer == 0) return global[sketchCol];
    QXS_LINE(); if (layer == 1) return 8421504;
    QXS_LINE(); if (layer == 2) return global[sketchCol];
    QXS_LINE(); return Value();
}

// (layer, [restoreFullscreen]): a PNG the user picks drawn into the layer's canvas, then baked; the
// imported sprite stays in sketchLayerSprite. No file dialog (the phone's answers "") imports nothing.
QXS_SCRIPT(SketchLoadFromFile)
{
    QXS_LINE(); Value layer = arg(0);
    QXS_LINE(); bool restoreFullscreen = argument_count() > 1 && bool(arg(1));
    QXS_LINE(); Value name = get_open_filename("*.png", "");
    QXS_LINE(); if (name != "") {
        QXS_LINE(); Log(Value("Trying to import ") + name);
        // The last import of this layer goes before its handle is overwritten.
        QXS_LINE(); SpriteDelete(global[sketchLayerSprite][layer]);
        QXS_LINE(); Value imported = sprite_add(name, 0, 0, 0, 0, 0);
        QXS_LINE(); global[sketchLayerSprite].Set(layer, imported);
        QXS_LINE(); if (sprite_exists(imported)) {
            QXS_LINE(); Log(Value("loaded ") + name + " as sprite");
            QXS_LINE(); surface_set_target_dbg(global[levelCanvas][layer]);
            QXS_LINE(); draw_clear_alt(0, 0);
            QXS_LINE(); draw_sprite(imported, 0, 0, 0);
            QXS_LINE(); surface_reset_target_dbg();
            QXS_LINE(); SketchBakeToMasks();
            QXS_LINE(); draw_set_blend_mode_FGR();
        } else {
            QXS_LINE(); Log(Value("== FAILED to load ") + name + " as sprite ==");
            QXS_LINE(); global[sketchLayerSprite].Set(layer, -999999);
        }
    }
    QXS_LINE(); if (restoreFullscreen) window_set_fullscreen(1);
    return 0;
}

// (): bakes, then frees every canvas (their ids stay in levelCanvas).
QXS_SCRIPT(SketchClose)
{
    QXS_LINE(); SketchBakeToMasks();
    QXS_LINE(); for (Value i = 0; i < global[maskLayers]; i += 1)
        SurfaceFree(global[levelCanvas][i]);
    return 0;
}

} // namespace game
