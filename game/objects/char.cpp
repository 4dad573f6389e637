// The player character: for now the fields the controller and the other objects read from it (which
// player it is, its health and kits, its state, its companion, its invulnerability after a hit or a
// respawn, and what the camera follows).
#include "game/api/Game_Api.h"
#include "standin/Standin_Resources.h"

namespace game {
namespace {

QXS_VAR(p);
QXS_VAR(hp);
QXS_VAR(charState);
QXS_VAR(invincible);
QXS_VAR(healthStash);
QXS_VAR(ghostid);
QXS_VAR(noControl);
QXS_VAR(nowalk);
QXS_VAR(noact);
QXS_VAR(destroyedFinalBossAlt);
QXS_VAR(jh);
QXS_VAR(noface);
QXS_VAR(interactiveObj);
QXS_VAR(joystick);
QXS_VAR(gunphase);
QXS_VAR(gunFiring);
QXS_VAR(camLeanDir);
QXS_VAR(brkAnimwait);
QXS_VAR(nearestInteractiveObj);
QXS_VAR(batteryEnergy);
QXS_VAR(buttonWeaponSwap);
QXS_VAR(buttonInteract);
QXS_BUILTIN(event_inherited);

} // namespace

QXS_EVENT(char, Create, 0)
{
    QXS_LINE(); event_inherited();
    QXS_LINE(); self[p] = 0;
    QXS_LINE(); self[hp] = 1;
    QXS_LINE(); self[charState] = 0;
    QXS_LINE(); self[invincible] = 0;
    QXS_LINE(); self[healthStash] = 0;
    QXS_LINE(); self[ghostid] = noone;
    // What the inventory reads: whether the player may act and has ended the game's last fight.
    QXS_LINE(); self[noControl] = 0;
    QXS_LINE(); self[nowalk] = 0;
    QXS_LINE(); self[noact] = 0;
    QXS_LINE(); self[destroyedFinalBossAlt] = 0;
    // What the camera reads: the jump height, the facing and aiming state.
    QXS_LINE(); self[jh] = 0;
    QXS_LINE(); self[noface] = 0;
    QXS_LINE(); self[interactiveObj] = noone;
    QXS_LINE(); self[joystick] = 0;
    QXS_LINE(); self[gunphase] = "";
    QXS_LINE(); self[gunFiring] = 0;
    QXS_LINE(); self[camLeanDir] = 0;
    // What the tutorial prompts and the touch controls read: an animation hold, the usable object
    // in reach, the gun's energy and the swap and interact buttons.
    QXS_LINE(); self[brkAnimwait] = 0;
    QXS_LINE(); self[nearestInteractiveObj] = noone;
    QXS_LINE(); self[batteryEnergy] = 0;
    QXS_LINE(); self[buttonWeaponSwap] = 0;
    QXS_LINE(); self[buttonInteract] = 0;
}

} // namespace game
