// The collectible notice: every player's notice timers, and the first player's notice drawn beside
// its companion (or beside the door it tests) as a pop-in followed by the page of what was collected;
// a blocking notice keeps the letterbox up and the game paused while its content shows.
#include "game/objects/SCREEN/SCREEN_Draw.h"
#include "game/objects/SCREEN/SCREEN_DrawGui.h"
#include "game/scripts/FrameHelpers.h"
#include "game/scripts/Platform.h"
#include "standin/Standin_Resources.h"

namespace game {
namespace {

using namespace screen_draw;

QXS_VAR(dt_factor);
QXS_VAR(guiRatio);
QXS_VAR(char0);
QXS_VAR(XView_0);
QXS_VAR(YView_0);
QXS_VAR(vw);
QXS_VAR(vh);
QXS_VAR(room);
QXS_VAR(x);
QXS_VAR(y);
QXS_VAR(z);
QXS_VAR(sprite_width);
QXS_VAR(collectibleUIPage);
QXS_VAR(collectibleUIShow);
QXS_VAR(collectibleUIShowCounter);
QXS_VAR(collectibleUIState);
QXS_VAR(ghostid);
QXS_VAR(charTesting);
QXS_VAR(inventoryShowCounter);
QXS_VAR(letterboxT);
QXS_BUILTIN(sprite_get_number);
QXS_BUILTIN(sprite_get_width);
QXS_BUILTIN(sprite_get_height);
QXS_BUILTIN(sprite_get_xoffset);
QXS_BUILTIN(sprite_get_yoffset);
QXS_BUILTIN(instance_exists);
QXS_BUILTIN(floor);
QXS_BUILTIN(min);
QXS_BUILTIN(max);
QXS_SCRIPT_REF(DrawHologram);
QXS_SCRIPT_REF(WorldToWindowX);
QXS_SCRIPT_REF(WorldToWindowY);
QXS_SCRIPT_REF(scr_ios_rateme_countdown);
QXS_SCRIPT_REF(AllPause);
QXS_SCRIPT_REF(DrawInvGearbits);
QXS_SCRIPT_REF(DrawInvRoverKeys);
QXS_SCRIPT_REF(DrawInvModules);
QXS_SCRIPT_REF(DrawInvOutfit);
QXS_SCRIPT_REF(DrawInvWeapon);
QXS_SCRIPT_REF(DrawInvSpecial);
QXS_SCRIPT_REF(FindSecondaryByType);

Instance& Self()
{
    return GameFrame::Current()->self;
}

// What a notice's page makes of it.
struct Notice {
    Value page = 0;
    bool weapon = false, special = false, module = false, outfit = false, modal = false;
    Value popInEnd = 0;
};

Notice Read(Instance& c)
{
    Notice n;
    n.page = Num(c[collectibleUIPage]);
    const Value fraction = n.page - floor(n.page);
    n.weapon = fraction == 0.1;
    n.special = fraction == 0.2;
    n.module = n.page == 6 || n.page == 7 || n.page == 8 || n.page == 9;
    n.outfit = n.page == 10;
    n.popInEnd = n.weapon || n.module || n.outfit ? Value(0) : sprite_get_number(spr_CollectUI_PopIn) - 2;
    const Value state = Num(c[collectibleUIState]);
    n.modal = !(state <= 0 || (n.page == 0 && state != 2));
    return n;
}

Value FrameSprite(const Notice& n)
{
    if (n.weapon)
        return spr_InvWepBox;
    if (n.special)
        return spr_InvSpecialBox;
    if (n.page == 2)
        return spr_InvRoverKeysBox;
    if (n.module)
        return spr_InvModuleBG;
    if (n.outfit)
        return spr_InvOutfitBG;
    return spr_InvGearbitBox;
}

void Timers(Instance& c, const Notice& n)
{
    const Value dt = global[dt_factor];
    if (Num(c[collectibleUIShow]) > 0) {
        c[collectibleUIShowCounter] = Num(c[collectibleUIShowCounter]) + dt;
        c[collectibleUIShow] = approach(c[collectibleUIShow], 0, dt);
    } else if (Num(c[collectibleUIShowCounter]) > n.popInEnd + 5) {
        c[collectibleUIShowCounter] = n.popInEnd + 5;
        if ((n.weapon || n.outfit) && (OnIOS() || OnTvOS()) && c[room] != rm_IN_03_Tut_Combat)
            scr_ios_rateme_countdown(2);
    } else {
        c[collectibleUIShowCounter] = approach(Num(c[collectibleUIShowCounter]), 0, dt);
    }
}

// The page to draw, worked out on the first player; false when nothing is drawn.
struct Page {
    Value x, y, t, show, state;
};

bool Place(Instance& screen, Instance& c, const Notice& n, Page& page)
{
    const Value counter = Num(c[collectibleUIShowCounter]);
    if (counter <= 0) {
        c[collectibleUIState] = 0;
        return false;
    }
    if (instance_exists(obj_Menus))
        return false;
    if (n.modal)
        screen[letterboxT] = 2;
    const Value frame = FrameSprite(n);
    const Value w = sprite_get_width(frame), h = sprite_get_height(frame);
    const Value ghost = c[ghostid];
    Value ax = 0, ay = 0;
    if (!IsMissing(ghost) && instance_exists(ghost)) {
        ax = of(ghost)[x];
        ay = of(ghost)[y] - Num(of(ghost)[z]) - 50;
    }
    WITH (obj_ModuleDoor) {
        Instance& d = Self();
        if (Num(d[charTesting]) > 0) {
            ax = d[x] + d[sprite_width] + w / 2 - 4;
            ay = d[y] - h / 2;
        }
    }
    WITH (obj_RoverVaultDoor) {
        Instance& d = Self();
        if (Num(d[charTesting]) > 0) {
            ax = d[x] + d[sprite_width] + w / 2 + 4;
            ay = d[y] - 4 - h / 2;
        }
    }
    const Value mx = 8 + w / 2, my = 8 + h / 2;
    ax = min(max(ax, global[XView_0] + mx), global[XView_0] + global[vw] - mx);
    ay = min(max(ay, global[YView_0] + my), global[YView_0] + global[vh] - my);
    page.x = WorldToWindowX(ax);
    page.y = WorldToWindowY(ay);
    if (counter < sprite_get_number(spr_CollectUI_PopIn) && !n.weapon && !n.module)
        DrawHologram(spr_CollectUI_PopIn, counter, page.x, page.y, c_white, counter);
    if (!(counter > n.popInEnd))
        return false;
    if (n.modal)
        AllPause(2);
    page.t = counter - n.popInEnd;
    const Value ratio = global[guiRatio];
    page.x -= (w - 2 * sprite_get_xoffset(frame)) / 2 * ratio;
    page.y -= (h - 2 * sprite_get_yoffset(frame)) / 2 * ratio;
    page.show = Num(c[collectibleUIShow]);
    page.state = Num(c[collectibleUIState]);
    return true;
}

// The page script, run with the controller as self (the scripts read its fields).
void DrawPage(const Notice& n, const Page& page)
{
    if (n.weapon) {
        DrawInvWeapon(page.x, page.y, FindSecondaryByType(floor(n.page)), page.t, 0, 1);
    } else if (n.special) {
        DrawInvSpecial(page.x, page.y, page.t);
    } else if (n.page == 0) {
        DrawInvGearbits(page.x, page.y, page.t, page.state);
    } else if (n.page == 2) {
        DrawInvRoverKeys(page.x, page.y, page.t, page.state);
    } else if (n.module) {
        DrawInvModules(page.x, page.y, page.t, n.page, page.show > 0 && page.state < 0 ? 1 : 0,
                       page.show > 0 && page.state == 1 ? 1 : 0);
    } else if (n.outfit) {
        DrawInvOutfit(page.x, page.y, page.t, page.show > 0 && page.state == 1 ? 1 : 0);
    }
}

} // namespace

void Gui_Notices()
{
    Instance& screen = GameFrame::Current()->self;
    Notice last;
    WITH (obj_char) {
        last = Read(Self());
        Timers(Self(), last);
    }
    if (Num(screen[inventoryShowCounter]) != 0)
        return;
    const Value first = global[char0];
    if (IsMissing(first))
        return;
    Page page;
    bool drawn = false;
    WITH (first) {
        drawn = Place(screen, Self(), last, page);
    }
    if (drawn)
        DrawPage(last, page);
}

} // namespace game
