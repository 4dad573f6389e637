// Sprite prefetching: the texture pages of what an object's instances will show, and of what every
// room of a region shows, asked for ahead of drawing while the texture cache mode keeps pages out
// until asked (a mode above 1).
#include "game/scripts/Prefetch.h"

#include "game/scripts/Platform.h"
#include "standin/Standin_Resources.h"

#include <initializer_list>

namespace game {
namespace {

QXS_VAR(textureTexCacheMode);
QXS_VAR(sprite_index);
QXS_BUILTIN(sprite_exists);
QXS_BUILTIN(sprite_prefetch);
QXS_BUILTIN(sprite_prefetch_multi);
QXS_BUILTIN(array_length_1d);
QXS_BUILTIN(array_create);
QXS_VAR(currentWorldRegion);
QXS_VAR(room);

Value SpriteArray(std::initializer_list<int32_t> sprites)
{
    Value list;
    double i = 0;
    for (int32_t sprite : sprites)
        list.Set(i++, sprite);
    return list;
}

// The sprites an object's instances show, by the objects that have a list; undefined for others.
Value ObjectSprites(const Value& object)
{
    if (object == obj_Birdman)
        return SpriteArray({spr_DirkMask, spr_enemyShadow, spr_BirdmanStun, spr_BirdmanStand, spr_BirdmanWalk,
                            spr_BirdmanFly, spr_BirdmanDive, spr_CubePartSmall, spr_BirdManShadow});
    if (object == obj_dirk)
        return SpriteArray({spr_DirkMask, spr_dirkantNEW, spr_rundust, spr_DirkRun, spr_dirk, spr_dirkafter,
                            spr_DirkDead, spr_DirkDecapTop, spr_DirkDecapBottom, spr_enemyShadow, spr_dirkstun,
                            spr_DirkSitBack, spr_DirkSitFront, spr_DirkIdle});
    if (object == obj_Dirkommander)
        return SpriteArray({spr_DirkBomb});
    if (object == obj_char)
        return SpriteArray({
            spr_CharHitMaskChest, spr_AimPistolSide, spr_AimPistolDown, spr_ShotGunAssembleFlash,
            spr_PistolAim, spr_AimDiamonds, spr_RoverLight, spr_CharWarp, spr_HalBossChargeParticleSmall,
            spr_CharStumbleDead, spr_CharVictory, spr_SwordVanish, spr_chardashside, spr_CrystalCrack,
            spr_CharBasicSwordN, spr_CharWalkBack, spr_CharWalkFront, spr_CharWalkSide, spr_charstandside,
            spr_charstandback, spr_CharPhantomSlashE, spr_CharPhantomBlur, spr_PhantomSwordSlash1,
            spr_chardashfront, spr_chardashback, spr_charWallDash, spr_CharWallSlide, spr_charsideatk,
            spr_chardownatk, spr_charupatk, spr_CrystalShard, spr_charmask, spr_ImpactDust, spr_CharThrown,
            spr_StepDust, spr_charStunned, spr_DashDiamond, spr_splash, spr_charjumpdown, spr_charjumpside,
            spr_CharDroppingSide, spr_CharDroppingDown, spr_CharFallNew, spr_charlandside, spr_charlanddown,
            spr_CharWarpDepart, spr_CharWarpArrive, spr_charstandfront, spr_char, spr_charside, spr_charback,
            spr_CharSit, spr_CharStumble, spr_CharStumbleCough, spr_DeadChar, spr_HalBG, spr_HalStabBGCols,
            spr_HalEventLoom, spr_HalEventSlam, spr_HalEventBeam, spr_HalBossChargeProjectile,
            spr_HalEventStab, spr_HalEventBullet, spr_ReviveChar, spr_CharHeal, spr_CharStartledAwake,
            spr_FlameThrowerFlame, spr_missiletrail, spr_CharComboFront, spr_CharComboSide,
            spr_CharComboBack, spr_SwordMaskComboFront, spr_SwordMaskComboSide, spr_SwordMaskComboBack,
            spr_crystalLarge, spr_CharAimN, spr_CharAimS, spr_CharAimE, spr_HealthPickupFootUI,
            spr_charshadow, spr_ShieldSelf, spr_ShieldReact, spr_GodShadowSunkFront, spr_charshadowSunkFront,
            spr_MechCannonEmitter, spr_GodShadow, spr_WeaponAssemble, spr_CharHitMask, spr_point
        });
    if (object == obj_CultBird)
        return SpriteArray({spr_DirkMask, spr_CultBirdStunned, spr_CultBirdIdle, spr_CultBirdIntro, spr_CultBirdMove,
                            spr_CultBirdSummon, spr_CultBirdSpearTell, spr_CultSummonFx, spr_CubePartMed,
                            spr_CubePartSmall, spr_CultBirdAttack, spr_CultSpear, spr_CultBirdDodge,
                            spr_CultBirdDead, spr_CultBirdDecapHead, spr_CultBirdDecapBody, spr_enemyShadow});
    if (object == obj_ModuleSocket)
        return SpriteArray({spr_HalEventLoom, spr_HalEventBeam, spr_HalEventBullet, spr_HalEventStab, spr_HalEventSlam});
    if (object == obj_Monolyth)
        return SpriteArray({spr_HalEventMonolyth});
    if (object == obj_JarFrog || object == obj_SpiralBombFrog)
        return SpriteArray({spr_DirkBomb});
    return Value();
}

} // namespace

// (sprite): nothing while pages load as they are drawn (cache mode 1 or less).
QXS_SCRIPT(scr_sprite_prefetch)
{
    QXS_LINE(); if (global[textureTexCacheMode] <= 1) return 0;
    QXS_LINE(); if (sprite_exists(arg(0))) sprite_prefetch(arg(0));
    return 0;
}

// (array of sprites): one request for all of them.
QXS_SCRIPT(scr_sprite_prefetch_multi)
{
    QXS_LINE(); if (global[textureTexCacheMode] <= 1) return 0;
    QXS_LINE(); sprite_prefetch_multi(arg(0));
    return 0;
}

// (object): the running instance's own sprite, then the object's list in one request.
QXS_SCRIPT(PreFetchObjectSprites)
{
    QXS_LINE(); Value sprites = ObjectSprites(arg(0));
    QXS_LINE(); scr_sprite_prefetch(self[sprite_index]);
    QXS_LINE(); if (array_length_1d(sprites) > 0) scr_sprite_prefetch_multi(sprites);
    return 0;
}

// (): the sprites every room, the current region, the current room and the platform need, in a
// list of 256 (the rest spr_WhitePixel), handed to the prefetch.
QXS_SCRIPT(PreFetchSprites)
{
    QXS_LINE(); Value list = array_create(256, spr_WhitePixel);
    QXS_LINE(); double n = 0;
    QXS_LINE(); auto add = [&](std::initializer_list<int32_t> sprites) {
        for (int32_t sprite : sprites)
            list.Set(n++, sprite);
    };
    QXS_LINE(); add({spr_ghost, spr_CrateDebri, spr_WhitePixel, spr_PipeDebris, spr_TurretDebri, spr_PlantDebris, spr_ShrubDebris});
    QXS_LINE(); Value region = global[currentWorldRegion];
    QXS_LINE(); if (region == 1) add({spr_snow});
    else if (region == 3) add({spr_SouthDrone});
    else if (region == 0) add({spr_splash});
    else if (region == 2) add({spr_TanukiWalk});
    else if (region == 4) add({spr_SoccerBall});
    else if (region == 7) add({spr_A_EmberDoor, spr_A_Wall_1});
    QXS_LINE(); if (self[room] == rm_IN_HorizonCliff) add({spr_IN_Pink_Hor_BG, spr_IN_SP_HorBG2});
    else if (self[room] == rm_NX_TitanVista) add({spr_N_SP_TitanVista});
    QXS_LINE(); if (OnSwitch())
        add({spr_MEN_Bttn_SW_A, spr_MEN_Bttn_SW_A_Alt, spr_MEN_Bttn_SW_A_Shift, spr_MEN_Bttn_SW_B, spr_MEN_Bttn_SW_B_Alt,
             spr_MEN_Bttn_SW_B_Shift, spr_MEN_Bttn_SW_X, spr_MEN_Bttn_SW_X_Alt, spr_MEN_Bttn_SW_X_Shift, spr_MEN_Bttn_SW_Y,
             spr_MEN_Bttn_SW_Y_Alt, spr_MEN_Bttn_SW_Y_Shift, spr_MEN_Bttn_SW_Minus, spr_MEN_Bttn_SW_Plus,
             spr_MEN_Bttn_SW_Stick_Btn, spr_MEN_Bttn_SW_Stick});
    QXS_LINE(); scr_sprite_prefetch_multi(list);
    return 0;
}

} // namespace game
