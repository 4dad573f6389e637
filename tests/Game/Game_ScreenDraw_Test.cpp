// The controller's draw passes: the frame's surfaces and their sizes, the balance of the target stack,
// the gamma of the presentation, and the standard HUD (visibility, health pips, touch buttons, battery
// and kits), seen through the recorded draw calls.
#include "tests/Game/Game_World.h"

#include "engine/Run/Run_Room.h"
#include "engine/Sprite/Sprite_Main.h"
#include "engine/Variable/Variable_Names.h"
#include "game/scripts/Hud.h"
#include "standin/Standin_Resources.h"
#include "standin/generator/Standin_Manifest.h"
#include "tests/Game/Game_StandIns.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace game {
namespace {

QXS_BUILTIN(ds_list_create);
QXS_BUILTIN(ds_list_add);

double RealOf(const DynValue* v)
{
    return v->kind == KIND_REAL ? v->real : 0;
}

std::vector<std::vector<double>> g_Holograms;   // DrawHologram's arguments, in order
int32_t g_TouchLayouts = 0;                     // touch_initialize calls
std::map<double, double> g_Shots;               // GetWeaponShots by type

DynValue* RecordHologram(CGameInstance*, CGameInstance*, DynValue* result, int32_t argc, DynValue** args)
{
    std::vector<double> a;
    for (int32_t i = 0; i < argc; ++i)
        a.push_back(RealOf(args[i]));
    g_Holograms.push_back(a);
    result->Assign(DynValue_Real(0));
    return result;
}

DynValue* CountLayout(CGameInstance*, CGameInstance*, DynValue* result, int32_t, DynValue**)
{
    ++g_TouchLayouts;
    result->Assign(DynValue_Real(0));
    return result;
}

DynValue* Shots(CGameInstance*, CGameInstance*, DynValue* result, int32_t, DynValue** args)
{
    const auto found = g_Shots.find(RealOf(args[0]));
    result->Assign(DynValue_Real(found == g_Shots.end() ? -1 : found->second));
    return result;
}

// A hundred units of battery a gun; a shot costs the battery over the shots, less a hundredth.
DynValue* EnergyUse(CGameInstance*, CGameInstance*, DynValue* result, int32_t, DynValue** args)
{
    const auto found = g_Shots.find(RealOf(args[0]));
    const double shots = found == g_Shots.end() ? -1 : found->second;
    result->Assign(DynValue_Real(100 / shots - 0.01));
    return result;
}

double g_StashMax = 3;                          // GetHealthStashMax

DynValue* StashMax(CGameInstance*, CGameInstance*, DynValue* result, int32_t, DynValue**)
{
    result->Assign(DynValue_Real(g_StashMax));
    return result;
}

// The stand-in sprites up to the index, at their manifest sizes, origins and frame counts.
void StandinSprites(int32_t last)
{
    static StandinManifest manifest;
    if (manifest.sprites.empty()) {
        std::string error;
        ASSERT_TRUE(Standin_ReadManifest(ORRERY_STANDIN_MANIFEST, manifest, error)) << error;
    }
    while (Sprite_Count() <= last) {
        const StandinSprite& s = manifest.sprites[size_t(Sprite_Count())];
        auto* sprite = new CSprite;
        sprite->width = s.width;
        sprite->height = s.height;
        sprite->xorigin = s.originX;
        sprite->yorigin = s.originY;
        sprite->frameCount = s.frames;
        Sprite_Register(sprite);
    }
}

Value Array(std::initializer_list<double> values)
{
    Value a;
    int32_t i = 0;
    for (double v : values)
        a.Set(i++, v);
    return a;
}

class ScreenDrawTest : public GameWorld {
protected:
    void SetUp() override
    {
        GameWorld::SetUp();
        g_Holograms.clear();
        g_TouchLayouts = 0;
        g_Shots = {{1, 6}, {7, 5}, {8, 3}, {99, 8}};
        g_StashMax = 3;
        StandinSprites(spr_WhiteBlock);
        ReplaceScript("touch_initialize", CountLayout);
        ReplaceScript("GetWeaponShots", Shots);
        ReplaceScript("GetEnergyUse", EnergyUse);
        ReplaceScript("GetHealthStashMax", StashMax);
        calls().windowWidth = 480;
        calls().windowHeight = 270;
        for (const auto& [name, value] :
             std::initializer_list<std::pair<const char*, double>>{
                 {"vw", 480}, {"vh", 270}, {"maxvscale", 1}, {"vscale", 1}, {"XView_0", 0}, {"YView_0", 0},
                 {"WView_0", 480}, {"HView_0", 270}, {"surface_set_cnt", 0}, {"roomT", 20}, {"canEdit", 0},
                 {"room_is_elevator", 0}, {"maxBatteryEnergy", 100}, {"interactActivated", 0},
                 {"interactActivated_old", 0}, {"developerMode", 0}, {"brkDeveloperMode", 0},
                 {"bezel_editor_enabled", 0}, {"globalphase", 1}, {"video_started", 0}, {"damagePatinaAlpha", 0},
                 {"screenFlashT", 0}, {"hudSavingT", 0}, {"hudSavingHoardeT", 0}, {"hudSavingPrefT", 0},
                 {"hudSavingCounter", -1}, {"os_fake", 3}, {"screenBrightness", 5}, {"showDebug", 0},
                 {"debugShowFPS", 0}, {"PlayTestMode", 0}, {"brackwaterDemoVersion", 0}, {"roomPrinting", 0},
                 {"overlayBrightness", 1}, {"textureTexCacheMode", 0}, {"pixelPerfectGame", 0}, {"touchFX_time", 20},
                 {"roomWid", 480}, {"roomHei", 270}}) {
            SetGlobal(name, value);
        }
        SetGlobal("touch_X", Array({400, 350, 440, 380, 40, 300, 440, 360, 450, 0}));
        SetGlobal("touch_Y", Array({230, 240, 180, 200, 30, 30, 130, 30, 30, 0}));
        SetGlobal("touchFX", Array({0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
        SetGlobal("hpShowEnemy", Array({5, 5}));
        SetGlobal("guiRatio", 1);
        SetGlobal("appPos", Array({0, 0, 480, 270}));
        SetGlobal("h_Luma", 71);
        SetGlobal("h_Bright", 72);
        SetGlobal("h_Luma_val", -999999);
        SetGlobal("h_Bright_val", -999999);
        screen = Create(obj_SCREEN, 0, 0);
        for (const auto& [name, value] : std::initializer_list<std::pair<const char*, double>>{
                 {"inventoryShowCounter", 0}, {"pauseMenuShowCounter", 0}, {"inventoryPage", 1},
                 {"inventoryLoadoutMode", 0}, {"enemiesOnscreen", 0}, {"letterboxCounter", 0}, {"letterboxT", 0},
                 {"patinaAlpha", 0.2}, {"almostDeadPatinaAlpha", 0}, {"tutPhrase", 0},
                 {"tutTextState", 0}, {"TT_HIDE", 0}, {"t", 20}, {"redFade", 0}, {"fade", 0}, {"wasCrossfading", 0},
                 {"touch_flash_time", 0}, {"touchPulseT", 0}, {"backgroundColor", 0}, {"brklogoAlpha", 0},
                 {"drawWallsOnTop", 1}, {"wallSketchOffset", 0}, {"bgFade", 0}}) {
            Set(screen, name, value);
        }
        Set(screen, "debugString", "");
        // Both players under touch control.
        Set(screen, "controlMode", Array({104, 104}));
    }

    static GameStandInCalls& calls() { return GameStandIns_Calls(); }

    // A player at 3 of 8 hp with nothing changing.
    CGameInstance* Player()
    {
        CGameInstance* c = Create(obj_char, 100, 100);
        for (const auto& [name, value] : std::initializer_list<std::pair<const char*, double>>{
                 {"hp", 3}, {"maxhp", 8}, {"lastHP", 3}, {"healthStash", 0}, {"lastHealthStash", 0},
                 {"specialAmmo", 0}, {"lastSpecialAmmo", 0}, {"batteryEnergy", 0}, {"lastBatteryEnergy", 0},
                 {"scnd", -999999}, {"lastScnd", -999999}, {"stamina", 100}, {"oldStamina", 100},
                 {"staminaFlash", 0}, {"staminaMax", 100}, {"staminaLerp", 100}, {"oldStaminaLerp", 100},
                 {"charState", 0}, {"animwait", 0}, {"noControl", 0}, {"p", 0}, {"twoHpMod", 0}, {"hpFlash", 0},
                 {"drawX", 100}, {"drawY", 100}, {"drawZ", 0}, {"xs", 1}, {"drawToShadowSurf", 0}, {"drawShadow", 0}}) {
            Set(c, name, value);
        }
        return c;
    }

    // The progress object with its lists, made as the game makes it.
    CGameInstance* Data()
    {
        StandinSprites(spr_NPCOtterColors);
        CGameInstance* d = Create(obj_DATA, 0, 0);
        GameFrame frame("test", d, d, 0, nullptr);
        Set(d, "skillsUnlocked", ds_list_create());
        Set(d, "playerHasMap", 0);
        Set(d, "specialUpgrades", 0);
        Set(d, "companionShell", 0);
        Set(d, "noviceMode", 0);
        return d;
    }

    void Pass(int32_t event)
    {
        Call(("qxs_Object_SCREEN_Draw_" + std::to_string(event)).c_str(), screen);
    }

    // The element code on the player with the controller as other.
    template <typename F>
    void OnPlayer(CGameInstance* player, F&& f)
    {
        GameFrame frame("test", player, screen, 0, nullptr);
        f();
    }

    double SurfaceWidth(const char* name)
    {
        return calls().surfaces.at(Global(name).i32()).first;
    }

    CGameInstance* screen = nullptr;
};

TEST_F(ScreenDrawTest, BackBufferFactorFollowsTheWindow)
{
    // {window width, height, factor}
    const double cases[][3] = {{480, 270, 1}, {2160, 1215, 4}, {1920, 540, 2}, {960, 1080, 2}, {200, 100, 1},
                               {481, 270, 1}, {481, 271, 2}};
    for (const auto& c : cases) {
        calls().windowWidth = c[0];
        calls().windowHeight = c[1];
        Pass(72);
        EXPECT_EQ(Global("app_back_buffer_w").real(), 480 * c[2]) << c[0] << "x" << c[1];
        EXPECT_EQ(Global("app_back_buffer_h").real(), 270 * c[2]) << c[0] << "x" << c[1];
        EXPECT_EQ(calls().surfaces.at(Global("app_back_surface").i32()),
                  (std::pair<int32_t, int32_t>{int32_t(480 * c[2]), int32_t(270 * c[2])}));
        EXPECT_EQ(Global("viewRatio").real(), c[0] / c[1]);
    }
    EXPECT_EQ(g_TouchLayouts, 7);
    // Surfaces never made (the menu-effect pair here) are never freed: no other surface stands in.
    for (const std::string& line : calls().renders)
        EXPECT_FALSE(line.rfind("surface_free ", 0) == 0 && std::stod(line.substr(13)) < 10) << line;

    // 4x to 2x: a new back surface in the same draw begin; the game and overlay surfaces stay.
    calls().windowWidth = 1920;
    calls().windowHeight = 1080;
    Pass(72);
    const int32_t back = Global("app_back_surface").i32(), game = Global("app_game_surface").i32();
    const int32_t overlay = Global("app_game_surface_overlay").i32();
    EXPECT_EQ(SurfaceWidth("app_back_surface"), 1920);
    Pass(72);
    EXPECT_EQ(Global("app_back_surface").i32(), back);
    EXPECT_EQ(g_TouchLayouts, 8);
    calls().windowWidth = 960;
    calls().windowHeight = 540;
    Pass(72);
    EXPECT_NE(Global("app_back_surface").i32(), back);
    EXPECT_EQ(calls().surfaces.count(back), 0u);
    EXPECT_EQ(SurfaceWidth("app_back_surface"), 960);
    EXPECT_EQ(Global("app_game_surface").i32(), game);
    EXPECT_EQ(Global("app_game_surface_overlay").i32(), overlay);
    EXPECT_EQ(SurfaceWidth("app_game_surface"), 480);
    EXPECT_EQ(g_TouchLayouts, 9);
}


TEST_F(ScreenDrawTest, EveryPassLeavesTheTargetStackAsItFoundIt)
{
    Data();
    CGameInstance* player = Player();
    calls().surfaces[5] = {480, 270};
    SetGlobal("charSurface", 5);
    // Every section that moves the target: letterbox, death darkening (back surface and back), red
    // fade, fade, the saving icon on the overlay surface in a front-end room, the flash and tints.
    Set(screen, "letterboxT", 10);
    Set(screen, "letterboxCounter", 12);
    SetGlobal("screenFlashT", 4);
    SetGlobal("screenFlashColor", 255);
    SetGlobal("screenFlashAlpha", 0.5);
    SetGlobal("damagePatinaAlpha", 1);
    SetGlobal("globalphase", 4);
    Set(screen, "t", 5);
    Set(screen, "redFade", 0.5);
    Set(screen, "fade", 0.3);
    SetGlobal("hudSavingT", 30);
    SetGlobal("overlayBrightness", 0.5);
    Set(player, "hp", 1);
    const auto frame = [&](const char* what) {
        const double start = Global("surface_set_cnt").real();
        for (const auto& [event, pushed] : std::initializer_list<std::pair<int32_t, double>>{
                 {76, 0}, {72, 0}, {0, 0}, {77, 0}, {74, 1}, {64, 1}, {75, 0}}) {
            Pass(event);
            EXPECT_EQ(Global("surface_set_cnt").real(), start + pushed) << what << ", event " << event;
        }
        EXPECT_TRUE(calls().targets.empty()) << what;
        EXPECT_EQ(calls().unbalancedResets, 0) << what;
    };
    frame("death darkening");
    Set(screen, "t", 1);
    frame("death flash");
    Set(screen, "t", 50);
    SetGlobal("globalphase", 1);
    frame("red fade alone");

    // The graphics context is lost: every surface the frame made is gone; the next frame makes them again.
    const int32_t back = Global("app_back_surface").i32();
    calls().surfaces.clear();
    calls().surfaces[5] = {480, 270};
    frame("after the loss");
    EXPECT_NE(Global("app_back_surface").i32(), back);
    for (const char* s : {"app_back_surface", "app_game_surface", "app_game_surface_overlay"})
        EXPECT_EQ(calls().surfaces.count(Global(s).i32()), 1u) << s;
}

TEST_F(ScreenDrawTest, PresentationGammaFollowsTheBrightnessOption)
{
    for (const auto& [brightness, power] : {std::pair{5.0, 1.0}, std::pair{10.0, 0.5}, std::pair{2.0, 2.5}}) {
        SetGlobal("screenBrightness", brightness);
        Pass(72);
        Pass(74);
        calls().uniforms.clear();
        Pass(75);
        EXPECT_EQ(Global("GammaValue").real(), power) << brightness;
        EXPECT_EQ(calls().uniforms, (std::vector<std::pair<double, double>>{{90, power}})) << brightness;
        EXPECT_EQ(calls().shader, -1);   // the default shader again after the presentation
    }
}

TEST_F(ScreenDrawTest, WholeHudShowsAndClosesByTheRules)
{
    CGameInstance* data = Data();
    CGameInstance* player = Player();
    const auto visibility = [&](bool tactile) {
        GuiPass pass;
        pass.tactile = tactile;
        OnPlayer(player, [&] { Hud_Visibility(pass); });
        return pass;
    };
    const auto timer = [&](const char* name) { return Real(player, name); };

    // The first ten steps of a room close everything, the enemy health pings with it.
    SetGlobal("roomT", 9);
    GuiPass pass = visibility(true);
    EXPECT_EQ(pass.hudShown.real(), 0);
    for (const char* t : {"hudHPT", "hudDashT", "hudTactileT", "screenUIShow"})
        EXPECT_EQ(timer(t), 0) << t;
    EXPECT_EQ(Global("hpShowEnemy")[0].real(), 0);
    // After them, touch control keeps the whole HUD up (90, then run down by one this pass).
    SetGlobal("roomT", 10);
    pass = visibility(true);
    EXPECT_EQ(pass.hudShown.real(), 1);
    EXPECT_EQ(timer("screenUIShow"), 89);
    for (const char* t : {"hudHPT", "hudKitsT", "hudWeaponT", "hudStaminaT"})
        EXPECT_EQ(timer(t), t == std::string("hudStaminaT") ? 0 : 90) << t;
    for (const char* t : {"hudTactileT", "hudDashT", "hudAttackT", "hudInteractT"})
        EXPECT_EQ(timer(t), 89) << t;   // the touch elements run their timers here
    // ... except in an elevator room, and without touch control nothing raises them but changes.
    for (const char* t : {"hudHPT", "hudKitsT", "screenUIShow"})
        Set(player, t, 0);
    SetGlobal("room_is_elevator", 1);
    visibility(true);
    EXPECT_EQ(timer("hudHPT"), 0);
    SetGlobal("room_is_elevator", 0);
    visibility(false);
    EXPECT_EQ(timer("hudHPT"), 0);

    // Damage shows the health bar and caps its counter at 2; healing shows it without the cap.
    Set(player, "hudHPCounter", 30);
    Set(player, "hp", 2);
    visibility(false);
    EXPECT_EQ(timer("hudHPT"), 90);
    EXPECT_EQ(timer("hudHPCounter"), 2);
    EXPECT_EQ(timer("hpFlash"), 4);
    Set(player, "lastHP", 2);
    Set(player, "hudHPCounter", 30);
    Set(player, "hp", 3);
    visibility(false);
    EXPECT_EQ(timer("hudHPCounter"), 30);

    // The stamina bar stays hidden until a skill is unlocked.
    Set(player, "stamina", 50);
    visibility(false);
    EXPECT_EQ(timer("hudStaminaT"), 0);
    {
        GameFrame frame("test", data, data, 0, nullptr);
        ds_list_add(Get(data, "skillsUnlocked"), 3);
    }
    Set(player, "stamina", 40);
    visibility(false);
    EXPECT_EQ(timer("hudStaminaT"), 90);

    // A menu hides it; the inventory's own loadout page keeps it up but hides the touch buttons.
    Set(screen, "pauseMenuShowCounter", 3);
    pass = visibility(true);
    EXPECT_EQ(pass.menuHidesHUD.real(), 1);
    EXPECT_EQ(timer("hudHPT"), 0);
    Set(screen, "pauseMenuShowCounter", 0);
    Set(screen, "inventoryShowCounter", 4);
    Set(screen, "inventoryPage", 0);
    pass = visibility(true);
    EXPECT_EQ(pass.menuHidesHUD.real(), 0);
    EXPECT_EQ(pass.inventoryShowsHUD.real(), 1);
    EXPECT_EQ(timer("hudHPT"), 90);
    EXPECT_EQ(timer("hudDashT"), 0);
}

TEST_F(ScreenDrawTest, HealthPipsByMaxhpAndHp)
{
    Data();
    CGameInstance* player = Player();
    ReplaceScript("DrawHologram", RecordHologram);
    SetGlobal("guiRatio", 1);
    const auto bar = [&](bool tactile) {
        g_Holograms.clear();
        GuiPass pass;
        pass.tactile = tactile;
        Set(player, "hudHPT", 50);
        Set(player, "hudHPCounter", 6);   // 7 after this pass's fading step
        OnPlayer(player, [&] { Hud_Health(pass); });
        return g_Holograms;
    };
    // {maxhp, full sprite, empty sprite} without touch; the pips are frames 0 to maxhp - 1.
    const int32_t cases[][3] = {
        {5, spr_HudHealthPip_iOS_5_Small, spr_HudHealthPip_iOS_5_Small_Empty},
        {6, spr_HudHealthPip_iOS_6_Small, spr_HudHealthPip_iOS_6_Small_Empty},
        {8, spr_HudHealthPip_iOS_8_Small, spr_HudHealthPip_iOS_8_Small_Empty},
        {10, spr_HudHealthPip_iOS_10_Small, spr_HudHealthPip_iOS_10_Small_Empty},
        {12, spr_HudHealthPip_iOS_12_Small, spr_HudHealthPip_iOS_12_Small_Empty},
        {3, spr_HudHealthPip_iOS_3_Small, spr_HudHealthPip_iOS_3_Small_Empty},
        {4, spr_HudHealthPip_iOS_3_Small, spr_HudHealthPip_iOS_3_Small_Empty},
        {7, spr_HudHealthPip_iOS_3_Small, spr_HudHealthPip_iOS_3_Small_Empty},
        {20, spr_HudHealthPip_iOS_3_Small, spr_HudHealthPip_iOS_3_Small_Empty}};
    for (const auto& c : cases) {
        Set(player, "maxhp", c[0]);
        for (const double hp : {-1.0, 2.0, 99.0}) {
            Set(player, "hp", hp);
            Set(player, "lastHP", hp);
            const auto drawn = bar(false);
            ASSERT_EQ(drawn.size(), size_t(c[0]) + 1) << c[0];
            EXPECT_EQ(drawn[0][0], spr_WhitePixel);
            EXPECT_EQ(drawn[0][6], 40);   // the backing: 40 x 8
            EXPECT_EQ(drawn[0][7], 8);
            for (int32_t i = 1; i <= c[0]; ++i) {
                const bool full = i <= hp;
                EXPECT_EQ(drawn[size_t(i)][0], full ? c[1] : c[2]) << c[0] << " hp " << hp << " pip " << i;
                EXPECT_EQ(drawn[size_t(i)][1], i - 1);
                EXPECT_EQ(drawn[size_t(i)][5], 6);   // one behind the backing
                EXPECT_EQ(drawn[size_t(i)][8], full ? 2 : 0.32);
            }
        }
    }

    // Only the pips lost this frame flash: empty sprite at full alpha, black on an even flash.
    Set(player, "maxhp", 8);
    Set(player, "lastHP", 6);
    Set(player, "hp", 4);
    Set(player, "hpFlash", 4);
    auto drawn = bar(true);
    EXPECT_EQ(drawn[0][2], 40 + 28);   // beside the kit button
    EXPECT_EQ(drawn[0][3], 30 - 9);
    EXPECT_EQ(drawn[0][6], 60);
    for (int32_t i = 1; i <= 8; ++i) {
        const auto& pip = drawn[size_t(i)];
        EXPECT_EQ(pip[0], i <= 4 ? spr_HudHealthPip_iOS_8 : spr_HudHealthPip_iOS_8_Empty) << i;
        EXPECT_EQ(pip[8], i <= 6 ? 2 : 0.32) << i;
        EXPECT_EQ(pip[4], i == 5 || i == 6 ? 0 : 16777215) << i;
    }
    EXPECT_EQ(Real(player, "lastHP"), 4);
    Set(player, "lastHP", 6);
    Set(player, "hpFlash", 3);
    drawn = bar(true);
    EXPECT_EQ(drawn[5][4], 16777215);   // odd: white
}

TEST_F(ScreenDrawTest, TouchButtonsAreVisibleExactlyWhenDrawn)
{
    CGameInstance* data = Data();
    CGameInstance* player = Player();
    ReplaceScript("DrawHologram", RecordHologram);
    const auto visible = [&] {
        std::vector<double> v;
        for (int32_t i = 0; i < 10; ++i)
            v.push_back(Global("touch_Visible")[i].real());
        return v;
    };
    const auto frame = [&] {
        g_Holograms.clear();
        Pass(72);
        Pass(74);
        Pass(64);
        Pass(75);
    };
    frame();
    // The touch HUD's counters build up from 0: nothing in the first pass.
    frame();
    EXPECT_EQ(visible(), (std::vector<double>{1, 1, 1, 0, 1, 0, 0, 0, 1, 0}));
    std::vector<double> bases;
    for (const auto& h : g_Holograms)
        bases.push_back(h[0]);
    for (const int32_t base : {spr_ButtonDash, spr_ButtonSpecial, spr_ButtonSword, spr_ButtonPause})
        EXPECT_EQ(std::count(bases.begin(), bases.end(), base), 1) << base;
    EXPECT_EQ(std::count(bases.begin(), bases.end(), spr_HudMap), 0);
    Set(data, "playerHasMap", 1);
    frame();
    EXPECT_EQ(visible()[7], 1);
    // Without touch control none is drawn or present.
    Set(screen, "controlMode", Array({100, 104}));
    frame();
    EXPECT_EQ(visible(), std::vector<double>(10, 0));
    (void)player;
}

TEST_F(ScreenDrawTest, BatteryPipsAndKitPips)
{
    CGameInstance* data = Data();
    CGameInstance* player = Player();
    CGameInstance* gun = Create(obj_Secondary, 0, 0);
    Set(gun, "type", 99);   // eight shots
    Set(player, "scnd", gun->id);
    Set(player, "lastScnd", gun->id);
    ReplaceScript("DrawHologram", RecordHologram);
    SetGlobal("guiRatio", 1);
    const auto battery = [&](bool tactile) {
        g_Holograms.clear();
        GuiPass pass;
        pass.tactile = tactile;
        pass.hudX = 12;
        pass.hudY = 12;
        Set(player, "hudBatteryT", 50);
        Set(player, "hudBatteryCounter", 9);
        OnPlayer(player, [&] { Hud_Battery(pass); });
        return g_Holograms;
    };
    // 8 shots: stretched pixel pips floor(38 / 8) - 1 = 3 wide (58 under touch: 6).
    Set(player, "batteryEnergy", 100);
    Set(player, "lastScndPellets", 8);
    Set(player, "scndPelletFxT", 0);
    auto drawn = battery(false);
    ASSERT_EQ(drawn.size(), 9u);
    EXPECT_EQ(drawn[1][0], spr_WhitePixel);
    EXPECT_EQ(drawn[1][6], 3);
    EXPECT_EQ(drawn[2][2] - drawn[1][2], 4);
    drawn = battery(true);
    EXPECT_EQ(drawn[1][6], 6);
    // A type with no shots draws the backing only.
    Set(gun, "type", 50);
    EXPECT_EQ(battery(false).size(), 1u);
    // Two shots spent in one frame: only pip n + 1 splits.
    Set(gun, "type", 1);   // six shots of 16.66 each
    Set(player, "lastScndPellets", 6);
    Set(player, "scndPelletFxT", 0);
    Set(player, "batteryEnergy", 100 - 2 * (100.0 / 6 - 0.01) - 0.001);
    drawn = battery(false);
    // The pips are drawn at time 9; the split copies of a spent pip at the counter itself, 10.
    std::vector<double> copies;
    for (size_t k = 1; k < drawn.size(); ++k)
        if (drawn[k][4] == 255 + 37 * 256 + 176 * 65536 && drawn[k][5] == 10)
            copies.push_back(drawn[k][1] + 1);
    EXPECT_EQ(copies, (std::vector<double>{5, 5}));

    // Kits: the stash's capacity draws that many pips, the first player only.
    Set(player, "healthStash", 2);
    for (const double capacity : {3.0, 4.0, 5.0}) {
        g_StashMax = capacity;
        g_Holograms.clear();
        GuiPass pass;
        Set(player, "hudKitsT", 50);
        Set(player, "hudKitsCounter", 20);
        OnPlayer(player, [&] { Hud_Kits(pass); });
        EXPECT_EQ(g_Holograms.size(), 2 + size_t(capacity)) << capacity;   // backing, icon, pips
    }
    Set(player, "p", 1);
    g_Holograms.clear();
    {
        GuiPass pass;
        OnPlayer(player, [&] { Hud_Kits(pass); });
    }
    EXPECT_TRUE(g_Holograms.empty());
    Set(player, "p", 0);

    // Special 2.5 with 3 upgrades: pips 1 and 2 full, gauge frame 15 (18 under touch); none at 0 upgrades.
    Set(player, "specialAmmo", 2.5);
    Set(player, "hudSpecialFlicker", 0);
    const auto special = [&](bool tactile) {
        g_Holograms.clear();
        GuiPass pass;
        pass.tactile = tactile;
        Set(player, "hudSpecialT", 50);
        Set(player, "hudSpecialCounter", 20);
        OnPlayer(player, [&] { Hud_Special(pass); });
        return g_Holograms;
    };
    Set(data, "specialUpgrades", 0);
    EXPECT_TRUE(special(false).empty());
    Set(data, "specialUpgrades", 3);
    drawn = special(false);
    ASSERT_EQ(drawn.size(), 5u);   // gauge, icon, three pips
    EXPECT_EQ(drawn[0][0], spr_HudSpecialBG);
    EXPECT_EQ(drawn[0][1], 15);
    EXPECT_EQ(drawn[2][8], 2);
    EXPECT_EQ(drawn[3][8], 2);
    EXPECT_EQ(drawn[4][8], 0.32);
    drawn = special(true);
    EXPECT_EQ(drawn[2][0], spr_HudSpecialFG_iOS);
    EXPECT_EQ(drawn[2][1], 18);
}

TEST_F(ScreenDrawTest, ClosingOverlaysScoreDeathFadesAndTint)
{
    Data();
    CGameInstance* player = Player();
    const auto gui = [&] {
        calls().renders.clear();
        calls().texts.clear();
        Pass(72);
        Pass(74);
        Pass(64);
        Pass(75);
    };
    // The high score stands right of the centre by the width of as many eights as the score has digits.
    CGameInstance* board = Create(obj_ChainDashScoreBoard, 0, 0);
    Set(board, "holoT", 20);
    Set(board, "highScore", 7);
    for (const auto& [score, x] : {std::pair{9.0, 240.0 + (4 + 16) * 2}, std::pair{10.0, 240.0 + (8 + 16) * 2},
                                   std::pair{12345.0, 240.0 + (20 + 16) * 2}}) {
        Set(board, "currentScore", score);
        gui();
        ASSERT_EQ(calls().texts.size(), 2u) << score << ::testing::PrintToString(calls().renders);
        EXPECT_EQ(calls().texts[1].text, "- 7 -");
        EXPECT_EQ(calls().texts[1].x, x) << score;
    }
    Set(board, "holoT", 0);

    const auto has = [&](const std::string& line) {
        return std::find(calls().renders.begin(), calls().renders.end(), line) != calls().renders.end();
    };
    const std::string full = "draw_sprite_ext " + std::to_string(spr_WhitePixel) + " 0 0 0 480 270 0 ";
    // The player's death: white at t 1, red at 3, the darkening from 4 with a = 1/30.
    SetGlobal("globalphase", 4);
    Set(screen, "t", 3);
    gui();
    EXPECT_TRUE(has(full + "255 1"));
    Set(screen, "t", 4);
    gui();
    char darkening[64];
    std::snprintf(darkening, sizeof darkening, "%g %g", 16776960.0 + std::floor((255 - 0) * 4 / 120.0) * 1, 4 / 120.0);
    EXPECT_TRUE(has("gpu_set_blendmode 3"));
    EXPECT_TRUE(has(full + darkening)) << ::testing::PrintToString(calls().renders);
    SetGlobal("globalphase", 1);

    // The cross-fade draws only with a snapshot that exists.
    SetGlobal("globalphase", 6);
    Set(screen, "fade", 0.5);
    const int32_t snapshot = Sprite(480, 270);
    const std::string crossfade = "draw_sprite_ext " + std::to_string(snapshot) + " 0 0 0 1 1 0 1.67772e+07 0.5";
    SetGlobal("fadeSprite", -1);
    gui();
    EXPECT_FALSE(has(crossfade));
    SetGlobal("fadeSprite", snapshot);
    gui();
    EXPECT_TRUE(has(crossfade));
    Set(screen, "fade", 0);
    SetGlobal("globalphase", 1);

    // The low-health tint's target: 0.8 at 1 hp; 0.6 at 2 hp unless the two-hp modifier is on.
    for (const auto& [hp, mod, target] : {std::tuple{1.0, 1.0, 0.8}, std::tuple{2.0, 0.0, 0.6}, std::tuple{2.0, 1.0, 0.0},
                                          std::tuple{3.0, 0.0, 0.0}}) {
        Set(player, "hp", hp);
        Set(player, "lastHP", hp);
        Set(player, "twoHpMod", mod);
        Set(screen, "patinaAlpha", target == 0 ? 0.01 : target - 0.01);
        gui();
        EXPECT_NEAR(Real(screen, "patinaAlpha"), target, 1e-9) << hp << " " << mod;
    }
}

TEST_F(ScreenDrawTest, EnemyBarsByPingDamageAndSize)
{
    Data();
    CGameInstance* player = Player();
    ReplaceScript("DrawHologram", RecordHologram);
    StandInScript("WorldToWindowX", [](CGameInstance*, CGameInstance*, DynValue* result, int32_t, DynValue** args) {
        result->Assign(DynValue_Real(RealOf(args[0])));
        return result;
    });
    StandInScript("WorldToWindowY", [](CGameInstance*, CGameInstance*, DynValue* result, int32_t, DynValue** args) {
        result->Assign(DynValue_Real(RealOf(args[0])));
        return result;
    });
    CGameInstance* ghost = Create(obj_ghost, 100, 100);
    Set(ghost, "parent", player->id);
    Set(ghost, "z", 0);
    const auto enemy = [&](double x, double hp, double maxhp, double isBoss) {
        CGameInstance* e = Create(obj_enemy, x, 100);
        for (const auto& [name, value] : std::initializer_list<std::pair<const char*, double>>{
                 {"hp", hp}, {"maxhp", maxhp}, {"boss", isBoss}, {"z", 0}, {"showHp", 1}, {"hpUIPinged", 0},
                 {"hpUIPingedCounter", 0}, {"enemyState", 0}, {"deactivateInstance", 0}, {"type", 0},
                 {"drawToShadowSurf", 0}, {"sunkPixels", 0}}) {
            Set(e, name, value);
        }
        return e;
    };
    // All within the ping's first reach (16 pixels) of the companion.
    CGameInstance* small = enemy(110, 5, 5, 0);
    CGameInstance* big = enemy(108, 150, 150, 0);
    CGameInstance* boss = enemy(112, 20, 20, 1);
    const auto frame = [&] {
        g_Holograms.clear();
        Pass(72);
        Pass(74);
        Pass(64);
        Pass(75);
    };
    const auto bars = [&] {
        size_t n = 0;
        for (const auto& h : g_Holograms)
            n += h[0] == spr_WhitePixel && h[4] == 8259839 && h[8] == 0.3 ? 1 : 0;
        return n;
    };
    frame();
    EXPECT_EQ(bars(), 0u);   // nobody damaged, nobody pinged
    // A ping from the companion reaches the small enemy and the boss's place; the boss is never pinged.
    SetGlobal("hpShowEnemy", Array({60, 0}));
    SetGlobal("hpShowEnemyCounter", 0);
    frame();
    EXPECT_EQ(Real(small, "hpUIPinged"), 59);
    EXPECT_EQ(Real(boss, "hpUIPinged"), 0);
    EXPECT_EQ(Real(big, "hpUIPinged"), 59);   // pinged, but a bar above 100 only shows when damaged
    EXPECT_EQ(bars(), 1u);
    // Damage shows the big enemy's bar at the bottom centre of the picture (4 higher on the phone).
    Set(big, "hp", 100);
    frame();
    bool bottom = false;
    for (const auto& h : g_Holograms)
        bottom = bottom || (h[4] == 8259839 && h[8] == 0.3 && h[3] == 270 - 10 - 4 - 2 && h[6] == 450 + 3);
    EXPECT_TRUE(bottom);
}

TEST_F(ScreenDrawTest, InventoryClosesFromSeventeenAndTheWorldMapShowsTheTower)
{
    Data();
    Player();
    ReplaceScript("DrawHologram", RecordHologram);
    for (const auto& [name, value] : std::initializer_list<std::pair<const char*, double>>{
             {"inventoryShow", 1}, {"inventoryShowCounter", 0}, {"inventoryPage", 1}, {"inventoryLoadoutSlot", -1},
             {"inventoryLoadoutCenter", 0}, {"loadoutGearbitShowCounter", 0}, {"loadoutPreviewT", 0},
             {"inventoryMapSurface", -4}, {"mapFocusX", 800}, {"mapFocusY", 600}, {"mapWindowWid", 320},
             {"mapWindowHei", 240}, {"fullWorldMap", 1}, {"mapLabMap", 0}, {"canControlMap", 1}, {"canMapWarp", 1},
             {"mapLongPressT", 0}, {"mapModuleType", -999999}, {"mapModuleShowCounter", 0}}) {
        Set(screen, name, value);
    }
    SetGlobal("gameT", 1);
    SetGlobal("currentWorldRegion", 7);
    const auto frame = [&] {
        g_Holograms.clear();
        Pass(72);
        Pass(74);
        Pass(64);
        Pass(75);
        EXPECT_TRUE(calls().targets.empty());
    };
    for (int32_t k = 0; k < 30; ++k)
        frame();
    EXPECT_EQ(Real(screen, "inventoryShowCounter"), 30);
    // The whole-world map: the tower at (157, 127) and the player at the region's point, no module markers.
    bool tower = false, rover = false;
    for (const auto& h : g_Holograms) {
        tower = tower || (h[0] == spr_MapAbyssBase && h[2] == 157 && h[3] == 127);
        rover = rover || (h[0] == spr_MapRover && h[2] == 157 && h[3] == 127);
        EXPECT_NE(h[0], spr_MapModuleMarker);
    }
    EXPECT_TRUE(tower);
    EXPECT_TRUE(rover);
    // Closing starts from 17 however long it was open.
    Set(screen, "inventoryShow", 0);
    frame();
    EXPECT_EQ(Real(screen, "inventoryShowCounter"), 16);
}

TEST_F(ScreenDrawTest, DeveloperDrawingStaysOffWithItsSwitches)
{
    Data();
    Player();
    Set(screen, "surveryWalls", 0);
    Set(screen, "showPathfindingGrid", 0);
    SetGlobal("showTimer", 0);
    SetGlobal("pathFindingGrid", 3);
    const auto world = [&] {
        calls().renders.clear();
        Pass(0);
        return calls().renders;
    };
    const auto count = [](const std::vector<std::string>& lines, const std::string& start) {
        return std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(start, 0) == 0; });
    };
    auto drawn = world();
    EXPECT_EQ(count(drawn, "draw_rectangle"), 0);
    // The path-finding grid at a fifth of full alpha; the editor's room outline, white then black.
    Set(screen, "showPathfindingGrid", 1);
    SetGlobal("canEdit", 1);
    drawn = world();
    EXPECT_EQ(count(drawn, "draw_set_alpha 0.2"), 1);
    EXPECT_EQ(count(drawn, "draw_rectangle 0 0 480 270 1"), 1);
    EXPECT_EQ(count(drawn, "draw_rectangle -1 -1 482 272 1"), 1);
}

// The weapon of a type among the Secondary instances, or -999999.
DynValue* SecondaryOfType(CGameInstance*, CGameInstance*, DynValue* result, int32_t, DynValue** args)
{
    double found = -999999;
    for (CGameInstance* i = Run_CurrentRoom->firstActive; i; i = i->next)
        if (i->object && i->object->objectIndex == obj_Secondary && Slot(i, Code_Variable_AddInstanceName("type")).real() == RealOf(args[0]))
            found = i->id;
    result->Assign(DynValue_Real(found));
    return result;
}

DynValue* Nothing(CGameInstance*, CGameInstance*, DynValue* result, int32_t, DynValue**)
{
    result->Assign(DynValue_Real(0));
    return result;
}

TEST_F(ScreenDrawTest, PackWheelListsOwnedWeaponsAndEquipsTheConfirmedOne)
{
    CGameInstance* data = Data();
    CGameInstance* player = Player();
    ReplaceScript("DrawHologram", RecordHologram);
    StandInScript("FindSecondaryByType", SecondaryOfType);
    StandInScript("Char_SEquip", Nothing);
    StandInScript("Char_SUnequip", Nothing);
    std::map<double, int32_t> guns;
    for (const double type : {1.0, 7.0, 8.0}) {
        CGameInstance* gun = Create(obj_Secondary, 0, 0);
        Set(gun, "type", type);
        guns[type] = gun->id;
    }
    Set(data, "scndSlot", Array({double(guns[1]), -999999}));
    SetGlobal("cheats", 1);
    for (const auto& [name, value] : std::initializer_list<std::pair<const char*, double>>{
             {"packshow", 5}, {"packshowCounter", 0}, {"packWheel", 1}, {"packSelection", 1}, {"ltrigger", 0},
             {"rtrigger", 0}, {"buttonY", 0}, {"buttonB", 0}, {"buttonA", 0}}) {
        Set(player, name, value);
    }
    Pass(0);
    // Three weapons on a wheel of four: top, right, bottom; the left place stays empty.
    std::vector<std::pair<double, double>> places;
    for (const auto& h : g_Holograms)
        if (h[0] == spr_WepWheel_BG || h[0] == spr_WepWheel_Rollover)
            places.emplace_back(h[2] - 100, h[3] - 88);
    ASSERT_EQ(places.size(), 3u);
    const double r = 20 * std::sqrt(2.0) * 4 / 6.28318530717959;
    EXPECT_NEAR(places[0].first, 0, 1e-5);
    EXPECT_NEAR(places[0].second, -r, 1e-5);
    EXPECT_NEAR(places[1].first, r, 1e-5);
    EXPECT_NEAR(places[2].second, r, 1e-5);
    // Triangle on the highlighted second weapon equips it on slot 0.
    Set(player, "buttonY", 1);
    Pass(0);
    EXPECT_EQ(Get(data, "scndSlot")[0].real(), guns[7]);
    EXPECT_EQ(Get(data, "scndSlot")[1].real(), -999999);
    // With cheats off the wheel is not drawn.
    SetGlobal("cheats", 0);
    g_Holograms.clear();
    Pass(0);
    for (const auto& h : g_Holograms)
        EXPECT_NE(h[0], spr_WepWheel_BG);
}

// A 960 x 540 window, the player at 3 of 8 hp under touch control: twenty frames from the room's
// start, the last GUI pass draws the 8-pip bar with 5 empty and the dash, attack, interact and pause
// buttons, no map button; every frame presents the back surface, twice the view's size.
TEST_F(ScreenDrawTest, TwentyFramesOfTheStartRoomUnderTouchControl)
{
    Data();
    Player();
    ReplaceScript("DrawHologram", RecordHologram);
    calls().windowWidth = 960;
    calls().windowHeight = 540;
    for (int32_t frame = 0; frame < 20; ++frame) {
        SetGlobal("roomT", frame);
        g_Holograms.clear();
        calls().renders.clear();
        for (int32_t event : {76, 72, 0, 77, 74, 64, 75})
            Pass(event);
    }
    EXPECT_EQ(Global("app_back_buffer_w").real(), 960);
    size_t full = 0, empty = 0;
    for (const auto& h : g_Holograms) {
        full += h[0] == spr_HudHealthPip_iOS_8 ? 1 : 0;
        empty += h[0] == spr_HudHealthPip_iOS_8_Empty ? 1 : 0;
    }
    EXPECT_EQ(full, 3u);
    EXPECT_EQ(empty, 5u);
    const Value visible = Global("touch_Visible");
    for (const int32_t button : {0, 1, 2, 8})
        EXPECT_EQ(visible[button].real(), 1) << button;
    EXPECT_EQ(visible[7].real(), 0);
    const std::string present = "draw_surface_stretched " + std::to_string(Global("app_back_surface").i32());
    EXPECT_EQ(std::count_if(calls().renders.begin(), calls().renders.end(),
                            [&](const std::string& l) { return l.rfind(present, 0) == 0; }),
              1);
}

} // namespace
} // namespace game
