// The finale's earthquake: while the hero lies dying the world shakes as hard as the rumble says,
// dust falls from the top of the view, roof debris and crumbs drop in, and the lights of the ember
// room flicker. It runs first under the camera's gate, so it pauses with the game and the menus.
#include "game/objects/SCREEN/SCREEN_Shared.h"

#include "game/scripts/FrameHelpers.h"
#include "game/scripts/Layers.h"
#include "game/scripts/Motion.h"
#include "game/scripts/ObjectPools.h"
#include "standin/Standin_Resources.h"

namespace game {
namespace {

QXS_VAR(charIsDying);
QXS_VAR(rumbleAmount);
QXS_VAR(lightFlickerTimer);
QXS_VAR(overlayBrightnessOverride);
QXS_VAR(XView_0);
QXS_VAR(YView_0);
QXS_VAR(WView_0);
QXS_VAR(HView_0);
QXS_VAR(roomT);
QXS_VAR(char0);
QXS_VAR(charState);
QXS_VAR(pool_FadeDebri);
QXS_VAR(dt_factor);
QXS_VAR(dt_alarm_factor);
QXS_VAR(room);
QXS_VAR(sprite_index);
QXS_VAR(image_index);
QXS_VAR(imgspd);
QXS_VAR(z);
QXS_VAR(zspd);
QXS_VAR(y);
QXS_BUILTIN(random);
QXS_BUILTIN(instance_exists);
QXS_SCRIPT_REF(S2d_);
QXS_SCRIPT_REF(ScreenShake);
QXS_SCRIPT_REF(ScreenOffset);

// A falling piece: drifts off downward, spins, and starts above the ground by its height in the view.
// The random draws are taken left to right, one statement each.
void Falling(GameFrame& qxsFrame, const Value& piece, int32_t sprite, double spinBase, double spinRange, double lift,
             double riseRange)
{
    QXS_LINE(); WITH (piece) {
        Instance& it = qxsFrame.self;
        QXS_LINE(); const Value direction = 270 + mirand(45);
        QXS_LINE(); SetMotion(direction, random(1));
        QXS_LINE(); it[sprite_index] = sprite;
        QXS_LINE(); it[imgspd] = spinBase + random(spinRange);
        QXS_LINE(); it[z] = it[y] - global[YView_0] - lift;
        QXS_LINE(); it[zspd] = -random(riseRange);
    }
}

// A point anywhere in view 0, x drawn before y.
void InView(Value& px, Value& py)
{
    px = global[XView_0] + random(global[WView_0]);
    py = global[YView_0] + random(global[HView_0]);
}

} // namespace

void SCREEN_Earthquake(GameFrame& qxsFrame, Instance& self)
{
    QXS_LINE(); if (!(of(obj_DATA)[charIsDying] > 0 && self[rumbleAmount] > 0)) return;

    QXS_LINE(); if (self[room] == rm_A_EmberRoom) {
        QXS_LINE(); if (dice(80 * global[dt_alarm_factor]) == 0) {
            QXS_LINE(); self[lightFlickerTimer] = 3 + dice(10);
            QXS_LINE(); const Value pitch = 2 + random(0.2);
            QXS_LINE(); S2d_(snd_Flicker, 40, 0, pitch, 0.4 + random(0.2));
        }
        QXS_LINE(); if (self[lightFlickerTimer] > 0) {
            QXS_LINE(); global[overlayBrightnessOverride] = 1 - random(0.6);
            QXS_LINE(); self[lightFlickerTimer] -= global[dt_factor];
        }
    }
    // A weaker quake waits longer between pieces.
    QXS_LINE(); const Value calm = 1 - self[rumbleAmount];
    QXS_LINE(); if (dice(3 * global[dt_alarm_factor]) == 0) {
        QXS_LINE(); const Value amount = random(4 * self[rumbleAmount]);
        QXS_LINE(); ScreenShake(amount, random(360));
    }
    QXS_LINE(); if (dice(7 * global[dt_alarm_factor]) == 0) {
        QXS_LINE(); const Value amount = random(4 * self[rumbleAmount]);
        QXS_LINE(); ScreenOffset(amount, random(360));
    }

    QXS_LINE(); if (global[roomT] % 2 == 0) {
        QXS_LINE(); const Value dust = instance_create(global[XView_0] + random(global[WView_0]), global[YView_0], obj_SimpleEffect);
        QXS_LINE(); WITH (dust) {
            Instance& it = qxsFrame.self;
            QXS_LINE(); it[sprite_index] = spr_EarthquakeDust;
            QXS_LINE(); it[image_index] = random(1);
            QXS_LINE(); layer_set_from_val(layer_get_for_FG(0.8));
            QXS_LINE(); it[imgspd] = 0.2 + random(0.3);
            QXS_LINE(); const Value direction = 270 + mirand(1);
            QXS_LINE(); SetMotion(direction, 3 + random(3));
        }
    }
    QXS_LINE(); if (instance_exists(global[char0]) && of(global[char0])[charState] != 9) {
        QXS_LINE(); if (dice((23 + 10 * calm) * global[dt_alarm_factor]) == 0) {
            QXS_LINE(); Value px, py;
            QXS_LINE(); InView(px, py);
            QXS_LINE(); Falling(qxsFrame, instance_create(px, py, obj_BreakDebri), spr_RoofDebri, 0.2, 0.3, 24, 2);
        }
    }
    QXS_LINE(); if (dice((15 + 10 * calm) * global[dt_alarm_factor]) == 0) {
        QXS_LINE(); Value px, py;
        QXS_LINE(); InView(px, py);
        QXS_LINE(); Falling(qxsFrame, instance_create_pool(px, py, global[pool_FadeDebri]), spr_RoofDebriBreak, 0.5, 0.3, 16, 3);
    }
}

} // namespace game
