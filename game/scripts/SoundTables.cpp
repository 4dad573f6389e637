// Per-sound mixing tables, built once at start-up before any sound plays: the volume of each listed
// sound in percent (0, never written, means unlisted) and the pitch and random spread of the
// sounds that have one.
#include "game/scripts/SoundTables.h"

#include "standin/Standin_Resources.h"

#include <cmath>

namespace game {
namespace {

QXS_VAR(globalSoundVolumes);
QXS_VAR(globalSoundPitchList);
QXS_VAR(globalSoundPitches);
QXS_VAR(globalSoundPitchRange);
QXS_BUILTIN(ds_list_create);
QXS_BUILTIN(ds_list_add);
QXS_BUILTIN(array_length_1d);

struct SoundVolume {
    int32_t sound;
    double percent;
};

const SoundVolume kSoundVolumes[] = {
    {snd_HalFireBall, 200}, {snd_ModuleWindowPip, 125}, {snd_Dash_v4, 90}, {snd_ArrowFire, 85}, {snd_DirkDeath, 75},
    {snd_InteractDoor, 70}, {snd_InteractPlatform, 70}, {snd_InteractTerminal, 70}, {snd_MarkScytheIntro, 70},
    {snd_FootstepSouth1, 65}, {snd_FootstepSouth2, 65}, {snd_FootstepSouth3, 65}, {snd_SwordHitWall, 60},
    {snd_FootstepForest1, 55}, {snd_FootstepForest2, 55}, {snd_FootstepForest3, 55}, {snd_FootstepForest4, 55},
    {snd_CharGetHitOLD, 50}, {snd_SocketBlockGoDown, 50}, {snd_FootstepLab1, 48}, {snd_FootstepLab2, 48},
    {snd_FootstepLab3, 48}, {snd_CharGetHit, 45}, {snd_Footstep1_v3, 45}, {snd_Footstep2_v3, 45},
    {snd_Footstep3_v3, 45}, {snd_Footstep4_v3, 45}, {snd_FootstepEast1, 45}, {snd_FootstepEast2, 45},
    {snd_FootstepEast3, 45}, {snd_HalBullet, 45}, {snd_CompanionPing, 40}, {snd_RollyPollyBounce1, 40},
    {snd_RollyPollyBounce2, 40}, {snd_RollyPollyBounce3, 40}, {snd_RollyPollyBounce4, 40}, {snd_GeneralInteract, 30},
    {snd_FootstepNorth1, 29}, {snd_FootstepNorth2, 29}, {snd_FootstepNorth3, 29}, {snd_FootstepCentral1, 25},
    {snd_FootstepCentral2, 25}, {snd_FootstepCentral3, 25}, {snd_HalMusic, 25}, {snd_Heartbeat_v2, 25},
    {snd_FootstepWest1, 20}, {snd_FootstepWest2, 20}, {snd_FootstepWest3, 20}, {snd_FootstepSnow1, 10},
    {snd_FootstepSnow2, 10}, {snd_FootstepSnow3, 10}, {snd_FireFlyBuzz, 9}, {snd_AbsorbDash, 100},
    {snd_AbyssDoorOpening, 100}, {snd_AbyssDoorStop, 100}, {snd_AlucardDash, 100}, {snd_AlucardDeath, 100},
    {snd_AlucardDroneDeath, 100}, {snd_AlucardIntro, 100}, {snd_AlucardShoot, 100}, {snd_ArrowLand, 100},
    {snd_Autosave, 100}, {snd_badass_jingle, 100}, {snd_BatteryPickup, 100}, {snd_BennyArrowIntro, 100},
    {snd_BirdAttackScreech, 100}, {snd_BirdBossHit2, 100}, {snd_BirdBossHit3, 100}, {snd_BirdDeath, 100},
    {snd_BirdFlyAway, 100}, {snd_BirdTeleport, 100}, {snd_BishopBirdLaser, 100}, {snd_BladeBotSpawn, 100},
    {snd_BladePiercesFlesh1, 100}, {snd_BladePiercesFlesh2, 100}, {snd_BladePiercesFlesh3, 100},
    {snd_BlunderbussFire1, 100}, {snd_BlunderbussFire2, 100}, {snd_BoneSmash, 100}, {snd_BossDefeatedTone, 100},
    {snd_BreakDash, 100}, {snd_Buffalo1Mumble, 100}, {snd_Buffalo2Exhale, 100}, {snd_Buffalo3Gruff, 100},
    {snd_Buffalo4Shrug, 100}, {snd_BuffaloSmoke1, 100}, {snd_BuffaloSmoke2, 100}, {snd_BuffaloTriTone, 100},
    {snd_BulletBakerDeath, 100}, {snd_BulletBakerFire, 100}, {snd_BulletBakerIntro, 100},
    {snd_BulletBakerSummon, 100}, {snd_BulletHitEnemy, 100}, {snd_BulletHitWall, 100}, {snd_CannonCharge, 100},
    {snd_CannonLoop, 100}, {snd_CheckpointAmbientLoop, 100}, {snd_CheckpointSave, 100}, {snd_CollectGearbit, 100},
    {snd_CollectLibrarianTablet, 100}, {snd_CollectMajor, 100}, {snd_CollectMinor, 100}, {snd_CollectModule, 100},
    {snd_CollectModule_V2, 100}, {snd_CollectRoverKey, 100}, {snd_CollectTower, 100}, {snd_CollectWeapon, 100},
    {snd_CompanionError, 100}, {snd_CritStrike, 100}, {snd_CritStrikeOLD, 100}, {snd_CrystalCatch, 100},
    {snd_CrystalCrackZod, 100}, {snd_CrystalEnemyHit1, 100}, {snd_CrystalEnemyHit2, 100},
    {snd_CrystalGolemDeath, 100}, {snd_CrystalLanceExplode, 100}, {snd_CrystalLanceImpact, 100},
    {snd_CrystalLanceThrow, 100}, {snd_CrystalSpiderAttack, 100}, {snd_CrystalSpiderDeath, 100},
    {snd_CrystalSpiderWalk, 100}, {snd_CultBirdSpear, 100}, {snd_Cut, 100}, {snd_CutShrub, 100}, {snd_Dash, 100},
    {snd_DashChain, 100}, {snd_Death, 100}, {snd_DebugBeep, 100}, {snd_Deflect, 100},
    {snd_DiamondsChangeDirection, 100}, {snd_DiamondsConverge, 100}, {snd_DiamondShotgun1, 100},
    {snd_DiamondShotgun2, 100}, {snd_DirkAttack, 100}, {snd_DirkClaw, 100}, {snd_DirkCommanderFire, 100},
    {snd_DirkommanderRoar, 100}, {snd_DirkRoar, 100}, {snd_DiveBirdAttack, 100}, {snd_DiveBomberAttack, 100},
    {snd_Dodge, 100}, {snd_DogBark1, 100}, {snd_DogBark2, 100}, {snd_DoorLabLatchDown, 100},
    {snd_DoorLabLatchUp, 100}, {snd_DoorOpen_v2, 100}, {snd_EarthQuake, 100}, {snd_EnemyDeath1_v2, 100},
    {snd_EnemyDeath2_v2, 100}, {snd_EnemyDeath3_v2, 100}, {snd_EnemyFallSplat, 100}, {snd_EnteredNewRegion, 100},
    {snd_Explosion_v2, 100}, {snd_ExplosiveRailgunCharging, 100}, {snd_ExplosiveRailgunFire1, 100},
    {snd_ExplosiveRailgunFire2, 100}, {snd_ExplosiveRailgunFullyCharged, 100}, {snd_FarglowWeaponSlash, 100},
    {snd_FastTravelArrive, 100}, {snd_FastTravelDepart, 100}, {snd_FastTravelPanel, 100}, {snd_FlameJarExplode, 100},
    {snd_FlameLoop, 100}, {snd_FlameOff, 100}, {snd_FlameOn, 100}, {snd_Flicker, 100}, {snd_FloorSwitch, 100},
    {snd_FrogBossBomb, 100}, {snd_FrogBossBombExplode, 100}, {snd_FrogBossHit1, 100}, {snd_FrogBossHit2, 100},
    {snd_FrogBossHit3, 100}, {snd_FrogBossJump, 100}, {snd_FrogBossPuke, 100}, {snd_FrogBossRoar, 100},
    {snd_FrogBossSmash, 100}, {snd_FrogDeath, 100}, {snd_GenericCollectable, 100}, {snd_GenericCollectableOLD, 100},
    {snd_GenericCollectible2, 100}, {snd_GenericError, 100}, {snd_GlassShatter, 100}, {snd_GolemFootstep1, 100},
    {snd_GolemFootstep2, 100}, {snd_GrenadeThrown_V2, 100}, {snd_hal_door_music, 100}, {snd_HalArmLunge, 100},
    {snd_HalArmReelBack, 100}, {snd_HalDash, 100}, {snd_HalHurt, 100}, {snd_HalLoop, 100}, {snd_HalPurpleBeam, 100},
    {snd_HalScream, 100}, {snd_HalWarpIn, 100}, {snd_HealPip, 100}, {snd_HealthPickup, 100}, {snd_HealthUSE, 100},
    {snd_HeavyFootstep1, 100}, {snd_HeavyFootstep2, 100}, {snd_HeavyFootstep3, 100}, {snd_HeavyFootstep4, 100},
    {snd_InstaShotRailgun1, 100}, {snd_InstaShotRailgun2, 100}, {snd_InvisiblePlatformFootstep, 100},
    {snd_InvisiblePlatformScan, 100}, {snd_JerkPopeDeath, 100}, {snd_JerkPopeIntro, 100},
    {snd_JerkPopeSlamStaff, 100}, {snd_JerkPopeSummon, 100}, {snd_JerkPopeTeleport, 100}, {snd_LastShot, 100},
    {snd_LeaperJump, 100}, {snd_leaperLand, 100}, {snd_LeaperLandNoRoar, 100}, {snd_LevelUp, 100},
    {snd_LimitBreakGunFire1, 100}, {snd_LimitBreakGunFire2, 100}, {snd_LimitBreakGunFire3, 100},
    {snd_LimitBreakGunFire4, 100}, {snd_MarkScytheRun, 100}, {snd_MenuAction, 100}, {snd_MenuCascade, 100},
    {snd_MenuClose, 100}, {snd_MenuLoadComplete, 100}, {snd_MenuLoading, 100}, {snd_MenuMove, 100},
    {snd_MenuOpen, 100}, {snd_MenuOpenAlt, 100}, {snd_MenuScroll, 100}, {snd_MetalDestroy, 100}, {snd_MineBeep, 100},
    {snd_MissileCut_v2, 100}, {snd_MissileLauncher, 100}, {snd_MissileLoop, 100}, {snd_ModuleCapsuleOpen, 100},
    {snd_ModulePing, 100}, {snd_MovingPlatform, 100}, {snd_NPCBadass1, 100}, {snd_NPCBadass2, 100},
    {snd_NPCBird_Female1, 100}, {snd_NPCBird_Female2, 100}, {snd_NPCBird_Male1, 100}, {snd_NPCBird_Male2, 100},
    {snd_NPCBot1, 100}, {snd_NPCBot2, 100}, {snd_NPCFrog_Female1, 100}, {snd_NPCFrog_Female2, 100},
    {snd_NPCFrog_Male1, 100}, {snd_NPCFrog_Male2, 100}, {snd_NPCGeneric_Female1, 100}, {snd_NPCGeneric_Female2, 100},
    {snd_NPCGeneric_Male1, 100}, {snd_NPCGeneric_Male2, 100}, {snd_NPCLizard_Female1, 100},
    {snd_NPCLizard_Female2, 100}, {snd_NPCLizard_Male1, 100}, {snd_NPCLizard_Male2, 100},
    {snd_NPCOtter_Female1, 100}, {snd_NPCOtter_Female2, 100}, {snd_NPCOtter_Male1, 100}, {snd_NPCOtter_Male2, 100},
    {snd_NPCTanooki_Female1, 100}, {snd_NPCTanooki_Female2, 100}, {snd_NPCTanooki_Male1, 100},
    {snd_NPCTanooki_Male2, 100}, {snd_Parry, 100}, {snd_PickupEnergy_v2, 100}, {snd_PickupItem, 100},
    {snd_PillarSwitchPing, 100}, {snd_Pistol1, 100}, {snd_Pistol2, 100}, {snd_Pistol3, 100}, {snd_PistolEquip, 100},
    {snd_PlantyGrowl, 100}, {snd_PuddleFootstep1, 100}, {snd_PuddleFootstep2, 100}, {snd_PuddleFootstep3, 100},
    {snd_RailgunCharge, 100}, {snd_RailgunDraw, 100}, {snd_RailgunEquip, 100}, {snd_RailgunFire, 100},
    {snd_RailgunFullChargeLoop, 100}, {snd_RailgunFullyCharged, 100}, {snd_ReflectHeavy, 100},
    {snd_ReflectLight, 100}, {snd_Rifle1, 100}, {snd_Rifle2, 100}, {snd_RifleDirkShot, 100},
    {snd_RisingPlatformDeactivate, 100}, {snd_RobotDeath, 100}, {snd_RobotHit1, 100}, {snd_RobotHit2, 100},
    {snd_RobotHit3, 100}, {snd_RockDestroy, 100}, {snd_RollyPollyBounce, 100}, {snd_RollyPollyEngine, 100},
    {snd_RollyPollyThrow1, 100}, {snd_RollyPolyExplode, 100}, {snd_RoverCaughtInCrystal, 100},
    {snd_RoverCough1, 100}, {snd_RoverCough2, 100}, {snd_RoverCough3, 100}, {snd_RoverHurt1Dmg, 100},
    {snd_RoverHurt2Dmg, 100}, {snd_RoverHurt3Dmg, 100}, {snd_RoverJumpDown, 100}, {snd_RoverJumpDownLand, 100},
    {snd_RoverSavedAtNight, 100}, {snd_ScytheSpin, 100}, {snd_ScytheThrow, 100}, {snd_ShackJack, 100},
    {snd_Shield, 100}, {snd_ShieldActivated_v2, 100}, {snd_ShieldActivated_v3, 100}, {snd_ShieldHit_v2, 100},
    {snd_ShotgunEquip, 100}, {snd_ShrubGurgle, 100}, {snd_Silence, 100}, {snd_SmashCrate, 100},
    {snd_SocketBlockHitTop, 100}, {snd_SocketBlockRise, 100}, {snd_SpecialAmmoPickup, 100}, {snd_SpiderAttack, 100},
    {snd_SpiderDeath, 100}, {snd_SpiderDrops, 100}, {snd_Splash, 100}, {snd_StoryBubble, 100},
    {snd_SwitchWeapons, 100}, {snd_SwordCharge, 100}, {snd_SwordCombo, 100}, {snd_SwordComboMiss, 100},
    {snd_SwordHeavy_v5, 100}, {snd_SwordHitEnemy1_v2, 100}, {snd_SwordHitEnemy2_v2, 100}, {snd_SwordLight_v4, 100},
    {snd_SwordMedium_v4, 100}, {snd_TanukiBossHit1, 100}, {snd_TanukiBossHit2, 100}, {snd_TanukiBossHit3, 100},
    {snd_TanukiCrystalBreak, 100}, {snd_TanukiDeath, 100}, {snd_TanukiGeneralDie, 100}, {snd_TanukiGeneralRoar, 100},
    {snd_TanukiGeneralShoot, 100}, {snd_TanukiGeneralSwordSwing, 100}, {snd_TanukiShoot, 100},
    {snd_TanukiShootHitWall, 100}, {snd_TanukiShootTravel, 100}, {snd_TanukiSlash, 100}, {snd_TeleportIn, 100},
    {snd_TelevatorMove, 100}, {snd_TelevatorSocket, 100}, {snd_ThrowGrenade, 100}, {snd_thunder1, 100},
    {snd_thunder2, 100}, {snd_thunder3, 100}, {snd_TitanHeartBeat, 100}, {snd_ToneTowerCorruptedLoop, 100},
    {snd_ToneTowerLaser, 100}, {snd_ToneTowerLoop, 100}, {snd_ToneTowerStruck, 100},
    {snd_ToneTowerStruckCorrupted, 100}, {snd_TripleShotFire1, 100}, {snd_TripleShotFire2, 100},
    {snd_TripleShotFire3, 100}, {snd_TurretActivate, 100}, {snd_TurretLaserFire, 100}, {snd_TurretOrbFire, 100},
    {snd_TwinShotConverge, 100}, {snd_TwinShotFire1, 100}, {snd_TwinShotFire2, 100}, {snd_WallDash, 100},
    {snd_WarpBlock, 100}, {snd_WaterSplash, 100}, {snd_WeaponSwap, 100}, {snd_WolfAttack, 100}, {snd_WolfHowl, 100},
    {snd_WolfMove, 100}, {snd_XP, 100}, {snd_DedirerCock, 100}, {snd_DedirerFire1, 100}, {snd_DedirerFire2, 100},
    {snd_DedirerFire3, 100}, {snd_DedirerHitWall, 100},
};

} // namespace

QXS_SCRIPT(SetSoundVolumes)
{
    QXS_LINE(); for (const SoundVolume& s : kSoundVolumes) global[globalSoundVolumes].Set(s.sound, s.percent);
    return 0;
}

QXS_SCRIPT(SetSoundPitches)
{
    QXS_LINE(); global[globalSoundPitchList] = ds_list_create();
    QXS_LINE(); ds_list_add(global[globalSoundPitchList], snd_HalDiamondSummon);
    QXS_LINE(); global[globalSoundPitches].Set(snd_HalDiamondSummon, 3);
    QXS_LINE(); global[globalSoundPitchRange].Set(snd_HalDiamondSummon, 0.1);
    return 0;
}

// (sound): the factor its gain is scaled by; 1 for a sound the table does not list.
QXS_SCRIPT(GetSoundVolume)
{
    QXS_LINE(); Value sound = arg(0);
    QXS_LINE(); Value volumes = global[globalSoundVolumes];
    QXS_LINE(); if (sound >= 0 && sound < array_length_1d(volumes)) {
        QXS_LINE(); Value percent = volumes[std::trunc(sound.real())];
        QXS_LINE(); if (percent != 0) return percent / 100;
    }
    return 1;
}

} // namespace game
