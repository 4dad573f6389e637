// Developer tools of the optimisation set: the instance census drawn at the top right of the window
// while global.debugObjs is on, the marks of a room's loading phases, and two empty scripts.
#include "game/scripts/Platform.h"
#include "standin/Standin_Resources.h"

#include <cstdint>

namespace game {
namespace {

QXS_VAR(debugObjs);
QXS_BUILTIN(instance_number);
QXS_BUILTIN(string);
QXS_BUILTIN(window_get_width);
QXS_BUILTIN(draw_set_colour);
QXS_BUILTIN(draw_set_halign);
QXS_BUILTIN(draw_text_transformed);
QXS_SCRIPT_REF(scr_draw_set_font);

struct CensusEntry {
    int32_t object;
    const char* name;
};

// The families the census reports, each counted with its descendants: the children of the root
// object but four, in alphabetical order without regard to case, then DummyObject and ObjPoolBase.
constexpr CensusEntry kCensus[] = {
    {obj_AbyssDoorPillar, "AbyssDoorPillar"}, {obj_AcidParent, "AcidParent"}, {obj_AltCompanion, "AltCompanion"},
    {obj_ANALYTICS, "ANALYTICS"}, {obj_ArrowStrike, "ArrowStrike"}, {obj_attackcol, "attackcol"},
    {obj_BACKGROUND, "BACKGROUND"}, {obj_BatteryCharger, "BatteryCharger"}, {obj_RevuDiziPickup, "RevuDiziPickup"},
    {obj_BG, "BG"}, {obj_BGScenery, "BGScenery"}, {obj_BigBossDoor, "BigBossDoor"},
    {obj_BirdManFlyaway, "BirdManFlyaway"}, {obj_BirdmanTumble, "BirdmanTumble"}, {obj_BlackRain, "BlackRain"},
    {obj_blast, "blast"}, {obj_BlastShockwave, "BlastShockwave"}, {obj_bloodpart, "bloodpart"},
    {obj_BloodPickup, "BloodPickup"}, {obj_bloodspray, "bloodspray"}, {obj_BloodSprayer, "BloodSprayer"},
    {obj_BloodStain, "BloodStain"}, {obj_bomb, "bomb"}, {obj_BossGearbitSpawner, "BossGearbitSpawner"},
    {obj_BossRushLeaderboard, "BossRushLeaderboard"}, {obj_BossRushLeaderboardSaver, "BossRushLeaderboardSaver"},
    {obj_BounceSpark, "BounceSpark"}, {obj_BreakDebri, "BreakDebri"}, {obj_bullet, "bullet"},
    {obj_BurntGround, "BurntGround"}, {obj_Button, "Button"}, {obj_ByuuBlockCollider, "ByuuBlockCollider"},
    {obj_CannonChunk, "CannonChunk"}, {obj_ChainDashScoreBoard, "ChainDashScoreBoard"},
    {obj_ChainDashScoreBoardPro, "ChainDashScoreBoardPro"}, {obj_ChantBird, "ChantBird"}, {obj_char, "char"},
    {obj_charHitMask, "charHitMask"}, {obj_CloudWrap, "CloudWrap"}, {obj_ColorRegion, "ColorRegion"},
    {obj_CompanionSuit, "CompanionSuit"}, {obj_ConfirmWindow, "ConfirmWindow"}, {obj_Credits, "Credits"},
    {obj_CrissCross, "CrissCross"}, {obj_CrystalMaker, "CrystalMaker"}, {obj_CrystalMarker, "CrystalMarker"},
    {obj_CrystalSpikeMaker, "CrystalSpikeMaker"}, {obj_CrystalWallMaker, "CrystalWallMaker"},
    {obj_CultCharge, "CultCharge"}, {obj_Danger, "Danger"}, {obj_DashBlock, "DashBlock"},
    {obj_DashDiamond, "DashDiamond"}, {obj_DATA, "DATA"}, {obj_deadchar, "deadchar"},
    {obj_deadHallucination, "deadHallucination"}, {obj_deadP2, "deadP2"}, {obj_deathdust, "deathdust"},
    {obj_Decor, "Decor"}, {obj_DecorShadow, "DecorShadow"}, {obj_Decoy, "Decoy"}, {obj_Destructor, "Destructor"},
    {obj_DiamondSpiderLeg, "DiamondSpiderLeg"}, {obj_doorbottom, "doorbottom"}, {obj_doorsToVisit, "doorsToVisit"},
    {obj_DrawCircle, "DrawCircle"}, {obj_DrawLine, "DrawLine"}, {obj_DrawOval, "DrawOval"},
    {obj_DrawPoint, "DrawPoint"}, {obj_DrawText, "DrawText"}, {obj_droplet, "droplet"},
    {obj_DropPlatform, "DropPlatform"}, {obj_dustdash, "dustdash"}, {obj_dustpart, "dustpart"},
    {obj_EditorObj, "EditorObj"}, {obj_EmberLaser, "EmberLaser"}, {obj_enemy, "enemy"},
    {obj_EnemyBomb, "EnemyBomb"}, {obj_EnemyHitMask, "EnemyHitMask"}, {obj_EnemyPlopper, "EnemyPlopper"},
    {obj_EnemyShout, "EnemyShout"}, {obj_enemyWeaponCol, "enemyWeaponCol"},
    {obj_ExecuteDelayedObj, "ExecuteDelayedObj"}, {obj_explosionParticle, "explosionParticle"},
    {obj_FadeDebri, "FadeDebri"}, {obj_fire, "fire"}, {obj_fish, "fish"}, {obj_Flag, "Flag"},
    {obj_FlameJet, "FlameJet"}, {obj_FlameVent, "FlameVent"}, {obj_FloorButton, "FloorButton"},
    {obj_footPrint, "footPrint"}, {obj_FOREGROUND, "FOREGROUND"}, {obj_friedgib, "friedgib"},
    {obj_GameExiter, "GameExiter"}, {obj_GearBitSpawner, "GearBitSpawner"}, {obj_ghost, "ghost"},
    {obj_giblet, "giblet"}, {obj_GlowingEyes, "GlowingEyes"}, {obj_GoalBomb, "GoalBomb"},
    {obj_grassclipping, "grassclipping"}, {obj_HalExplosion, "HalExplosion"}, {obj_Hazard, "Hazard"},
    {obj_HighScoreBoard, "HighScoreBoard"}, {obj_HitCollider, "HitCollider"}, {obj_HoloAimer, "HoloAimer"},
    {obj_imageFade, "imageFade"}, {obj_imagePart, "imagePart"}, {obj_imagestay, "imagestay"},
    {obj_InputManager, "InputManager"}, {obj_InteractiveObj, "InteractiveObj"}, {obj_LaserHazard, "LaserHazard"},
    {obj_LeakyRainPart, "LeakyRainPart"}, {obj_LeapFlame, "LeapFlame"}, {obj_LIBRARY, "LIBRARY"},
    {obj_LibraryWall, "LibraryWall"}, {obj_LibraryWallFinal, "LibraryWallFinal"}, {obj_Light, "Light"},
    {obj_Lightning, "Lightning"}, {obj_LizardFamily, "LizardFamily"}, {obj_Mantleable, "Mantleable"},
    {obj_masterMuffler, "masterMuffler"}, {obj_MeatBlast, "MeatBlast"}, {obj_Menus, "Menus"}, {obj_Mine, "Mine"},
    {obj_MissileHalf, "MissileHalf"}, {obj_missilesmoke, "missilesmoke"}, {obj_ModuleDoor, "ModuleDoor"},
    {obj_MUSIC, "MUSIC"}, {obj_muzzleflash, "muzzleflash"}, {obj_Note, "Note"}, {obj_npc, "npc"},
    {obj_NPCCustomBase, "NPCCustomBase"}, {obj_NPCGeneric, "NPCGeneric"}, {obj_ObjWindow, "ObjWindow"},
    {obj_OtherCompanion, "OtherCompanion"}, {obj_OtterBody, "OtterBody"}, {obj_OverTrigger, "OverTrigger"},
    {obj_OverWall, "OverWall"}, {obj_ParallaxObj, "ParallaxObj"}, {obj_parryflash, "parryflash"},
    {obj_Particle, "Particle"}, {obj_PathFindObstacle, "PathFindObstacle"}, {obj_PauseDelayObj, "PauseDelayObj"},
    {obj_ZEZChallengeResults, "ZEZChallengeResults"}, {obj_PhantomSlash, "PhantomSlash"},
    {obj_PhaseCrystalMaker, "PhaseCrystalMaker"}, {obj_PhaseMine, "PhaseMine"}, {obj_Powerup, "Powerup"},
    {obj_ProjectileBlockCollider, "ProjectileBlockCollider"}, {obj_puddle, "puddle"}, {obj_RailLaser, "RailLaser"},
    {obj_RailLaserFade, "RailLaserFade"}, {obj_rain, "rain"}, {obj_RisingPlatform, "RisingPlatform"},
    {obj_rocketsplit, "rocketsplit"}, {obj_rollyPolly, "rollyPolly"}, {obj_rollyRocket, "rollyRocket"},
    {obj_RoomMapData, "RoomMapData"}, {obj_RoverVaultDoor, "RoverVaultDoor"}, {obj_rundust, "rundust"},
    {obj_SafePlatform, "SafePlatform"}, {obj_SCREEN, "SCREEN"}, {obj_Secondary, "Secondary"},
    {obj_shatter, "shatter"}, {obj_shielddust, "shielddust"}, {obj_SickArea, "SickArea"},
    {obj_SimpleEffect, "SimpleEffect"}, {obj_slimePart, "slimePart"}, {obj_slimeTrail, "slimeTrail"},
    {obj_SlowSwitch, "SlowSwitch"}, {obj_SmallHighScoreBoard, "SmallHighScoreBoard"}, {obj_smoke, "smoke"},
    {obj_smokesmall, "smokesmall"}, {obj_SmokeSpawn, "SmokeSpawn"}, {obj_SnapFX, "SnapFX"}, {obj_snow, "snow"},
    {obj_SnowFloor, "SnowFloor"}, {obj_SoccerBall, "SoccerBall"}, {obj_SoccerScoreBoard, "SoccerScoreBoard"},
    {obj_SoftBlock, "SoftBlock"}, {obj_sparkflash, "sparkflash"}, {obj_sparkshower, "sparkshower"},
    {obj_Spawner, "Spawner"}, {obj_SpecialWayPoint, "SpecialWayPoint"}, {obj_SpinDebri, "SpinDebri"},
    {obj_splash, "splash"}, {obj_StaminaRecharger, "StaminaRecharger"}, {obj_StuckBox, "StuckBox"},
    {obj_SwitchParent, "SwitchParent"}, {obj_teleporterfx, "teleporterfx"}, {obj_teleportfx, "teleportfx"},
    {obj_ThankYouScreen, "ThankYouScreen"}, {obj_TimeLimit, "TimeLimit"}, {obj_TimeSlower, "TimeSlower"},
    {obj_titleFGR, "titleFGR"}, {obj_titlescreen, "titlescreen"}, {obj_Tower, "Tower"},
    {obj_TwoFrameDeath, "TwoFrameDeath"}, {obj_UnderTrigger, "UnderTrigger"}, {obj_UnderWall, "UnderWall"},
    {obj_VineBottom, "VineBottom"}, {obj_VirusStain, "VirusStain"}, {obj_Waiter, "Waiter"},
    {obj_WarpBlockTrap, "WarpBlockTrap"}, {obj_WarpHammer, "WarpHammer"}, {obj_WarpTraveler, "WarpTraveler"},
    {obj_WaterFallRegion, "WaterFallRegion"}, {obj_WaterFloor, "WaterFloor"}, {obj_WayPoint, "WayPoint"},
    {obj_weatherobj, "weatherobj"}, {obj_WildLife, "WildLife"}, {obj_xpSound, "xpSound"},
    {obj_DedirerEmmitter, "DedirerEmmitter"}, {obj_DummyObject, "DummyObject"}, {obj_ObjPoolBase, "ObjPoolBase"}
};
static_assert(sizeof(kCensus) / sizeof(kCensus[0]) == 215);

} // namespace

QXS_SCRIPT(op_debug_log_instances)
{
    QXS_LINE(); if (!global[debugObjs]) return 0;
    QXS_LINE(); Value t = instance_number(all);
    QXS_LINE(); Value text = Value("Total=") + string(t);
    QXS_LINE(); Value rest = t;
    QXS_LINE(); for (const CensusEntry& o : kCensus) {
        QXS_LINE(); Value n = instance_number(o.object);
        QXS_LINE(); if (n >= 5) {
            QXS_LINE(); text += Value("\n") + o.name + "=" + string(n);
            QXS_LINE(); rest -= n;
        }
    }
    QXS_LINE(); text += Value("\nUnknown=") + string(rest);
    QXS_LINE(); Value r = instance_number(obj_RecessingScenery);
    QXS_LINE(); Value s = instance_number(obj_Scenery) - r;
    QXS_LINE(); text += Value("\n\nScenery=") + string(s) + "\nRecessingScenery=" + string(r);
    QXS_LINE(); Value k = window_get_width() / 960;
    QXS_LINE(); draw_set_colour(16777215);
    QXS_LINE(); scr_draw_set_font(f_editor);
    QXS_LINE(); draw_set_halign(0);
    QXS_LINE(); draw_text_transformed(window_get_width() - k * 155, k * 15, text, k, k, 0);
    return 0;
}

QXS_SCRIPT(op_debug_log_create_inst)
{
    return 0;
}

QXS_SCRIPT(op_debug_draw_bounds)
{
    return 0;
}

// (phase, label): 0 opens a loading phase, 1 closes it; the mark goes to the optional log.
QXS_SCRIPT(op_log_time)
{
    QXS_LINE(); Value phase = arg(0), label = arg(1);
    QXS_LINE(); LogOpt(string(phase) + "," + string(label));
    return 0;
}

} // namespace game
