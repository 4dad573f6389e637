// The inventory's panels and notice pages in their plain form: each draws its box as a hologram piece
// at the page's time, so the pages lay out, appear and vanish in step before their contents are drawn.
#include "game/api/Game_Api.h"
#include "standin/Standin_Resources.h"

namespace game {
namespace {

QXS_VAR(guiRatio);
QXS_SCRIPT_REF(DrawHologram);

constexpr double c_white = 16777215;

// The box at (x, y) with the time the page gives.
Value Box(int32_t sprite, const Value& x, const Value& y, const Value& time)
{
    const Value r = global[guiRatio];
    DrawHologram(sprite, 0, x, y, c_white, time, r, r, 1, r);
    return 0;
}

} // namespace

// (x, y, time, [state])
QXS_SCRIPT(DrawInvGearbits)
{
    QXS_LINE(); return Box(spr_InvGearbitBox, arg(0), arg(1), arg(2));
}

// (x, y, time, [state])
QXS_SCRIPT(DrawInvRoverKeys)
{
    QXS_LINE(); return Box(spr_InvRoverKeysBox, arg(0), arg(1), arg(2));
}

// (x, y, time, page, [flagA], [flagB])
QXS_SCRIPT(DrawInvModules)
{
    QXS_LINE(); return Box(spr_InvModuleBG, arg(0), arg(1), arg(2));
}

// (x, y, time, flag)
QXS_SCRIPT(DrawInvOutfit)
{
    QXS_LINE(); return Box(spr_InvOutfitBG, arg(0), arg(1), arg(2));
}

// (x, y, weapon, time, [highlight = 0], [notice = 0])
QXS_SCRIPT(DrawInvWeapon)
{
    QXS_LINE(); return Box(spr_InvWepBox, arg(0), arg(1), arg(3));
}

// (x, y, time)
QXS_SCRIPT(DrawInvSpecial)
{
    QXS_LINE(); return Box(spr_InvSpecialBox, arg(0), arg(1), arg(2));
}

// (x, y, time)
QXS_SCRIPT(DrawInvSkill)
{
    QXS_LINE(); return Box(spr_InvSkillBox, arg(0), arg(1), arg(2));
}

// (x, y, time)
QXS_SCRIPT(DrawInvHealthPacks)
{
    QXS_LINE(); return Box(spr_InvHealthPackBox, arg(0), arg(1), arg(2));
}

// (sprite, x, y, time, scale)
QXS_SCRIPT(DrawInvPreviewGIF)
{
    QXS_LINE(); return Box(spr_InvPreviewBoxWeapons, arg(1), arg(2), arg(3));
}

// (sprite, image, x, y, scale): nothing until a purchase's flourish is drawn.
QXS_SCRIPT(DrawInvPurchaseFlourish)
{
    return 0;
}

} // namespace game
