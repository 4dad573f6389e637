// Which HUD elements show: every element has a show timer that changes of its value, enemies on
// screen and touch controls raise, and a fade counter that follows it; the whole HUD closes at a
// room's start, in menus, cut-scenes and some player states. Also the chooser prompt drawn before
// the players and the order of the elements.
#include "game/scripts/Hud.h"
#include "game/scripts/ScreenSurfaces.h"

#include "game/scripts/FrameHelpers.h"
#include "game/scripts/OnScreen.h"
#include "standin/Standin_Resources.h"

namespace game {
namespace {

QXS_VAR(dt_factor);
QXS_VAR(roomT);
QXS_VAR(gamePause);
QXS_VAR(canEdit);
QXS_VAR(room_is_elevator);
QXS_VAR(maxBatteryEnergy);
QXS_VAR(hpShowEnemy);
QXS_VAR(guiRatio);
QXS_VAR(appPos);
QXS_VAR(room);
QXS_VAR(x);
QXS_VAR(y);
QXS_VAR(p);
QXS_VAR(sprite_index);
QXS_VAR(hp);
QXS_VAR(maxhp);
QXS_VAR(healthStash);
QXS_VAR(specialAmmo);
QXS_VAR(batteryEnergy);
QXS_VAR(scnd);
QXS_VAR(stamina);
QXS_VAR(oldStamina);
QXS_VAR(staminaFlash);
QXS_VAR(charState);
QXS_VAR(animwait);
QXS_VAR(noControl);
QXS_VAR(CHAR_HALBLACKWAIT);
QXS_VAR(CHAR_HALCUTSCENE);
QXS_VAR(standardHUDTime);
QXS_VAR(lastScnd);
QXS_VAR(lastHP);
QXS_VAR(lastHealthStash);
QXS_VAR(lastSpecialAmmo);
QXS_VAR(lastBatteryEnergy);
QXS_VAR(hpFlash);
QXS_VAR(hudSpecialFlicker);
QXS_VAR(hudSpecialBeeps);
QXS_VAR(packshow);
QXS_VAR(screenUIShow);
QXS_VAR(screenUIShowCounter);
QXS_VAR(hudWeaponT);
QXS_VAR(hudWeaponCounter);
QXS_VAR(hudWeaponButtonT);
QXS_VAR(hudWeaponButtonCounter);
QXS_VAR(hudKitsT);
QXS_VAR(hudKitsCounter);
QXS_VAR(hudSpecialT);
QXS_VAR(hudSpecialCounter);
QXS_VAR(hudHPT);
QXS_VAR(hudHPCounter);
QXS_VAR(hudBatteryT);
QXS_VAR(hudBatteryCounter);
QXS_VAR(hudStaminaT);
QXS_VAR(hudStaminaCounter);
QXS_VAR(hudTactileT);
QXS_VAR(hudTactileCounter);
QXS_VAR(hudInteractT);
QXS_VAR(hudInteractCounter);
QXS_VAR(hudDashT);
QXS_VAR(hudDashCounter);
QXS_VAR(hudAttackT);
QXS_VAR(hudAttackCounter);
QXS_VAR(inventoryShowCounter);
QXS_VAR(pauseMenuShowCounter);
QXS_VAR(inventoryPage);
QXS_VAR(inventoryLoadoutMode);
QXS_VAR(enemiesOnscreen);
QXS_VAR(letterboxCounter);
QXS_VAR(skillsUnlocked);
QXS_VAR(menuOn);
QXS_VAR(menuOnT);
QXS_VAR(state);
QXS_VAR(ON);
QXS_VAR(firstStartState);
QXS_VAR(onT);
QXS_BUILTIN(floor);
QXS_BUILTIN(abs);
QXS_BUILTIN(max);
QXS_BUILTIN(min);
QXS_BUILTIN(instance_nearest);
QXS_BUILTIN(instance_exists);
QXS_BUILTIN(ds_list_size);
QXS_BUILTIN(ds_exists);
QXS_SCRIPT_REF(S2d_);
QXS_SCRIPT_REF(Char_SetSprite);
QXS_SCRIPT_REF(UpdateUICounter);
QXS_SCRIPT_REF(HologramModT);
QXS_SCRIPT_REF(DrawInvCancelSelect);

constexpr double ds_type_list = 2;

Instance& Self()
{
    return GameFrame::Current()->self;
}

const GameVar* const kTimers[] = {&hudWeaponT, &hudWeaponButtonT, &hudKitsT,     &hudSpecialT,
                                  &hudHPT,     &hudBatteryT,      &hudStaminaT,  &hudTactileT,
                                  &hudInteractT, &hudAttackT,     &hudDashT};
const GameVar* const kCounters[] = {&hudWeaponCounter, &hudWeaponButtonCounter, &hudKitsCounter,
                                    &hudSpecialCounter, &hudHPCounter, &hudBatteryCounter,
                                    &hudStaminaCounter, &hudTactileCounter, &hudInteractCounter,
                                    &hudAttackCounter, &hudDashCounter, &screenUIShow,
                                    &screenUIShowCounter, &hpFlash, &hudSpecialFlicker, &hudSpecialBeeps};

// Timers and counters start at 0, the last values at the current ones, for a player whose own
// events have not set them.
void StartFields(Instance& c)
{
    for (const GameVar* v : kTimers)
        if (IsMissing(c[*v].get()))
            c[*v] = 0;
    for (const GameVar* v : kCounters)
        if (IsMissing(c[*v].get()))
            c[*v] = 0;
    const std::pair<const GameVar*, const GameVar*> lasts[] = {{&lastHP, &hp}, {&lastHealthStash, &healthStash},
                                                              {&lastSpecialAmmo, &specialAmmo},
                                                              {&lastBatteryEnergy, &batteryEnergy}};
    for (const auto& [last, now] : lasts)
        if (IsMissing(c[*last].get()))
            c[*last] = Num(c[*now]);
    if (IsMissing(c[lastScnd].get()))
        c[lastScnd] = IsMissing(c[scnd].get()) ? Value(-999999) : c[scnd].get();
}

bool SkillsUnlocked()
{
    Value list = of_silent(obj_DATA)[skillsUnlocked];
    return !IsMissing(list) && ds_exists(list, ds_type_list) && ds_list_size(list) > 0;
}

} // namespace

// All eleven element timers, the whole HUD's and the pack display's.
QXS_SCRIPT(Char_CloseHUD)
{
    for (const GameVar* v : kTimers) {
        QXS_LINE(); self[*v] = 0;
    }
    QXS_LINE(); self[screenUIShow] = 0;
    QXS_LINE(); self[packshow] = 0;
    return 0;
}

// No inventory and no pause menu open or closing.
QXS_SCRIPT(AreMenusClosed)
{
    QXS_LINE(); Value inv = Num(of_silent(obj_SCREEN)[inventoryShowCounter]);
    QXS_LINE(); Value pause = Num(of_silent(obj_SCREEN)[pauseMenuShowCounter]);
    QXS_LINE(); return inv > 0 || pause > 0 ? 0 : 1;
}

void Hud_Fade(const GameVar& timer, const GameVar& counter, const Value& step)
{
    Instance& c = Self();
    c[timer] = approach(c[timer], 0, step);
    c[counter] = UpdateUICounter(c[timer], c[counter]);
}

void Hud_ChooserPrompt(GuiPass& pass)
{
    // The outfit choosers of every kind (children of CapeChooser); the last one visited sets the time.
    WITH (obj_CapeChooser) {
        Instance& c = Self();
        if (c[menuOn]) {
            pass.cancelSelectT = HologramModT(c[menuOnT], -6);
            if (pass.tactile)
                pass.chooserTouchMenu = 1;
        }
    }
    WITH (obj_ApartmentDiagram) {
        Instance& d = Self();
        if (d[state] == d[ON] || d[firstStartState] == 2) {
            pass.cancelSelectT = d[onT] - 6;
            pass.diagram = 1;
        }
    }
    if (pass.cancelSelectT > 0 && pass.chooserTouchMenu == 0) {
        Value pos = global[appPos];
        Value px = pos[2] - 56 * global[guiRatio];
        Value py;
        if (pass.tactile) {
            py = pos[1] + 30;
            px += 10;
        } else {
            py = pos[3] - 40 * global[guiRatio];
        }
        DrawInvCancelSelect(px, py, pass.cancelSelectT);
    }
}

void Hud_Visibility(GuiPass& pass)
{
    Instance& c = Self();
    Instance& screen = GameFrame::Current()->other;
    StartFields(c);
    const Value dt = global[dt_factor];
    c[standardHUDTime] = 90;
    const Value hudTime = c[standardHUDTime];

    if (c[lastScnd] != c[scnd] && c[scnd] != -999999) {
        c[hudWeaponT] = 60;
        c[hudWeaponCounter] = 0;
        c[hudWeaponButtonT] = 60;
        c[hudWeaponButtonCounter] = 60;
    }
    if (c[healthStash] != c[lastHealthStash]) {
        c[hudKitsT] = hudTime;
        c[hudKitsCounter] = 0;
        c[hudHPT] = hudTime;
        c[hudHPCounter] = 0;
    }
    c[lastHealthStash] = c[healthStash];
    if (floor(Num(c[specialAmmo])) != floor(c[lastSpecialAmmo])) {
        c[hudSpecialT] = hudTime;
        if (c[specialAmmo] > c[lastSpecialAmmo]) {
            c[hudSpecialCounter] = 0;
            c[hudSpecialFlicker] = 1;
            c[hudSpecialBeeps] = floor(c[specialAmmo]);
        }
    }
    c[lastSpecialAmmo] = c[specialAmmo];
    c[hudSpecialFlicker] = approach(c[hudSpecialFlicker], 0, dt / 50);
    if (c[hudSpecialBeeps] > 0 && abs(global[roomT] % 6) == 0) {
        c[hudSpecialBeeps] = approach(c[hudSpecialBeeps], 0, dt);
        S2d_(snd_RollyPollyRenewed, 50, 0, 1.2, 0.42);
    }
    c[hpFlash] = approach(c[hpFlash], 0, dt);
    if (c[lastHP] != c[hp]) {
        c[hpFlash] = 4;
        c[hudHPT] = hudTime;
        if (c[hp] < c[lastHP])
            c[hudHPCounter] = min(c[hudHPCounter], 2);
    }
    if (c[batteryEnergy] != c[lastBatteryEnergy]) {
        c[hudBatteryT] = hudTime;
        if (c[batteryEnergy] == 0 || c[batteryEnergy] == global[maxBatteryEnergy])
            c[hudBatteryCounter] = 0;
    }
    c[lastBatteryEnergy] = c[batteryEnergy];
    c[hudBatteryT] = max(c[hudBatteryT], c[hudWeaponT]);
    if (c[oldStamina] != c[stamina] || Num(c[staminaFlash]) > 0)
        c[hudStaminaT] = hudTime;

    pass.inventoryShowsHUD = 0;
    const Value inventoryCounter = Num(screen[inventoryShowCounter]);
    if (inventoryCounter > 0 && screen[inventoryPage] == 0 && screen[inventoryLoadoutMode] == 0) {
        c[screenUIShow] = 10;
        pass.inventoryShowsHUD = 1;
    }

    if (pass.tactile) {
        if (!Num(global[room_is_elevator]))
            c[screenUIShow] = hudTime;
    } else {
        const Value seen = Num(screen[enemiesOnscreen]);
        if (seen == 0) {
            Value e = instance_nearest(c[x], c[y], obj_enemy);
            if (e != noone && onscreen(of(e)[x], of(e)[y], 32))
                c[screenUIShow] = hudTime;
        }
        if (seen == 1)
            c[screenUIShow] = hudTime;
    }
    for (const GameVar* v : kTimers)
        c[*v] = max(c[*v], c[screenUIShow]);
    if (c[screenUIShow] > 0 && c[screenUIShowCounter] < 5) {
        for (const GameVar* v : {&hudWeaponCounter, &hudKitsCounter, &hudSpecialCounter, &hudHPCounter,
                                 &hudBatteryCounter, &hudStaminaCounter, &hudTactileCounter})
            c[*v] = min(c[*v], c[screenUIShowCounter]);
    }

    pass.hudShown = 1;
    pass.menuHidesHUD = (Num(global[gamePause]) || Num(global[canEdit]) || (!AreMenusClosed() && pass.inventoryShowsHUD == 0) ||
                         instance_exists(obj_Menus))
                            ? 1
                            : 0;
    if (c[room] == rm_A_DownwardDeadRevisit && pass.menuHidesHUD == 0) {
        for (const GameVar* v : {&hudWeaponT, &hudWeaponButtonT, &hudKitsT, &hudSpecialT, &hudHPT, &hudBatteryT,
                                 &hudInteractT, &hudDashT, &hudAttackT})
            c[*v] = 0;
        pass.hudShown = 0;
    } else {
        const Value cs = c[charState];
        const bool close = cs == 9 || pass.diagram || pass.menuHidesHUD || global[roomT] < 10 ||
                           Num(screen[letterboxCounter]) > 0 ||
                           (c[animwait] && c[sprite_index] == Char_SetSprite(spr_CharStartledAwake)) || cs == 19 ||
                           cs == c[CHAR_HALBLACKWAIT] || cs == c[CHAR_HALCUTSCENE] || c[noControl] == 1;
        if (close) {
            Char_CloseHUD();
            global[hpShowEnemy].Set(0, 0);
            global[hpShowEnemy].Set(1, 0);
            pass.hudShown = 0;
        }
    }
    if (inventoryCounter != 0) {
        for (const GameVar* v : {&hudTactileT, &hudSpecialT, &hudInteractT, &hudDashT, &hudAttackT, &hudWeaponButtonT})
            c[*v] = 0;
    }
    if (pass.chooserTouchMenu == 1) {
        for (const GameVar* v : {&hudSpecialT, &hudInteractT, &hudAttackT, &hudWeaponButtonT, &hudDashT})
            c[*v] = 0;
    }
    if (!SkillsUnlocked())
        c[hudStaminaT] = 0;
    c[screenUIShow] = approach(c[screenUIShow], 0, dt);
    c[screenUIShowCounter] = UpdateUICounter(c[screenUIShow], c[screenUIShowCounter]);

    const Value ratio = global[guiRatio];
    const Value pos = global[appPos];
    pass.hudX = pos[0] + 12 * ratio;
    if (c[p] == 1)
        pass.hudX = pos[2] - 128 * ratio + 44 * ratio;
    pass.hudY = pos[1] + 12 * ratio;
    pass.hudJitter = ratio / 2;
    pass.hudFullAlpha = 2;
    pass.hudBarAlpha = 0.64;
    pass.hudEmptyAlpha = 0.32;
    pass.hudButtonAlpha = 0.5;
    pass.hudIconAlpha = 0.75;

    Hud_Fade(hudTactileT, hudTactileCounter, dt);
    Hud_Fade(hudInteractT, hudInteractCounter, dt);
    Hud_Fade(hudDashT, hudDashCounter, dt);
    Hud_Fade(hudAttackT, hudAttackCounter, dt);
}

void Hud_Player(GuiPass& pass)
{
    // A player its own events have not given health yet has no HUD to show.
    if (IsMissing(Self()[hp]) || IsMissing(Self()[maxhp]))
        return;
    Hud_Visibility(pass);
    Hud_TouchButtons(pass);
    Hud_Stamina(pass);
    Hud_Health(pass);
    Hud_Weapon(pass);
    Hud_Kits(pass);
    Hud_Special(pass);
    Hud_Battery(pass);
    Self()[lastScnd] = Self()[scnd];
}

} // namespace game
