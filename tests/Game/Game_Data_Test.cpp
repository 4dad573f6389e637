// The progress object: its defaults and palettes, the save timer, the journal's roll-back and the
// room records.
#include "tests/Game/Game_World.h"

#include "engine/Sprite/Sprite_Main.h"
#include "standin/Standin_Resources.h"
#include "tests/Game/Game_StandIns.h"

namespace game {
namespace {

QXS_VAR(room);
QXS_BUILTIN(ds_map_create);
QXS_BUILTIN(ds_map_size);
QXS_BUILTIN(ds_map_replace);
QXS_BUILTIN(ds_map_find_value);
QXS_BUILTIN(ds_map_exists);
QXS_BUILTIN(ds_list_add);
QXS_BUILTIN(ds_list_size);
QXS_BUILTIN(ds_list_find_index);
QXS_BUILTIN(instance_exists);

// Sprites up to and including index, each w x h with the frame count; earlier ones are fillers.
void SpriteAt(int32_t index, int32_t w, int32_t h, int32_t frames)
{
    while (Sprite_Count() <= index) {
        auto* sprite = new CSprite;
        sprite->width = w;
        sprite->height = h;
        sprite->frameCount = 1;
        Sprite_Register(sprite);
    }
    Sprite_GetSprite(index)->frameCount = frames;
    Sprite_GetSprite(index)->width = w;
    Sprite_GetSprite(index)->height = h;
}

class DataTest : public GameWorld {
protected:
    void SetUp() override
    {
        GameWorld::SetUp();
        screen = Create(obj_SCREEN, 0, 0);
        Set(screen, "introState", 0);
        Set(screen, "INS_BDMAP", 7);
        Set(screen, "enemiesOnscreen", 0);
        SetGlobal("surface_set_cnt", 0);
        SetGlobal("PlayTestMode", 0);
        SpriteAt(spr_uiCapeIcon, 32, 32, 3);
        SpriteAt(spr_UiSwordIcon, 32, 32, 2);
        SpriteAt(spr_RoverPalette, 58, 34, 2);
        SpriteAt(spr_NPCOtterColors, 40, 40, 2);
        data = Create(obj_DATA, 0, 0);
        frame = std::make_unique<GameFrame>("test", data, data, 0, nullptr);
    }
    void TearDown() override
    {
        frame.reset();
        GameWorld::TearDown();
    }
    void Event(const char* name) { Call((std::string("qxs_Object_DATA_") + name).c_str(), data); }
    void Journal(const Value& key, const char* type, const Value& value)
    {
        Script("UnsavedEvent", data, {key, type, value});
    }
    double Room() { return Instance{data}[game::room].real(); }

    CGameInstance* screen = nullptr;
    CGameInstance* data = nullptr;
    std::unique_ptr<GameFrame> frame;
};

TEST_F(DataTest, NewGameDefaults)
{
    EXPECT_STREQ(Get(data, "activeSaveFileName").v.str->text, "Farglow_0.sav");
    EXPECT_STREQ(Get(data, "gameName").v.str->text, "Rover");
    const std::pair<const char*, double> fields[] = {
        {"tutorialHealsLeft", 3}, {"gearbitsPerGear", 4}, {"timeSinceLastSave", -999999},
        {"healthStashMaxUpgrades", 2}, {"specialMaxUpgrades", 2}, {"character", 0}};
    for (const auto& [name, value] : fields)
        EXPECT_EQ(Real(data, name), value) << name;
    const std::pair<const char*, double> globals[] = {
        {"checkpointRoom", -4}, {"checkpointCid", -1}, {"checkpointHP", 8}, {"checkpointBattery", 100},
        {"p2checkpointHP", 8}, {"p2checkpointBattery", 0}, {"maxBatteryEnergy", 100}};
    for (const auto& [name, value] : globals)
        EXPECT_EQ(Global(name).real(), value) << name;
    EXPECT_EQ(Get(data, "scndSlot")[1].real(), -999999);
    EXPECT_EQ(Get(data, "hp")[1].real(), -999999);
    EXPECT_STREQ(Get(data, "bossRushNakedScores")[2].v.str->text, "");
    EXPECT_EQ(Get(data, "beatHoarde")[4].real(), 0);
    // The red dirks' swap: row 4 is (255, 255, 254) to (252, 255, 0).
    EXPECT_EQ(Global("red_dirk_pal_i")[4].real(), 255 + 255 * 256 + 254 * 65536);
    EXPECT_EQ(Global("red_dirk_pal_o")[4].real(), 252 + 255 * 256);
    // The character's own cape and sword colours come from the default cape, not from image 0.
    EXPECT_EQ(Get(data, "swordPaletteColors")[0].real(), 90 + 255 * 256 + 255 * 65536);
}

// The stand-in surfaces answer a pixel's colour as 1000 x + y.
TEST_F(DataTest, PalettesAreSampledFromTheirSprites)
{
    CGameInstance* fresh = data;
    const Value rover = Get(fresh, "roverPaletteColors");
    EXPECT_EQ(rover[at(1, 5)].real(), 1013);
    EXPECT_EQ(rover[at(0, 14)].real(), 49025);
    EXPECT_EQ(rover[at(1, 0)].real(), 1001);
    const Value trans = Get(fresh, "transCapeColors");
    EXPECT_EQ(trans[at(0, 0)].real(), 6003);
    EXPECT_EQ(trans[at(1, 0)].real(), 2003);
    EXPECT_EQ(trans[at(1, 2)].real(), 4012);
    const Value capes = Get(fresh, "capePaletteColors");
    EXPECT_EQ(capes[at(2, 4)].real(), 8005);
    EXPECT_EQ(capes[at(0, 0)].real(), 6003);   // row 0 is the character's cape
    EXPECT_EQ(Get(fresh, "swordPaletteColors")[1].real(), 10010);
    EXPECT_EQ(Get(fresh, "otterPalette")[at(1, 3)].real(), 35026);
    // Playing the other character switches row 0 and sword 0.
    Set(fresh, "character", 1);
    Script("SetDataCharCapeColors", fresh);
    EXPECT_EQ(Get(fresh, "capePaletteColors")[at(0, 0)].real(), 2003);
    EXPECT_EQ(Get(fresh, "swordPaletteColors")[0].real(), 212 + 40 * 256 + 143 * 65536);
}

TEST_F(DataTest, SaveTimerAndHealHint)
{
    Step(2);
    EXPECT_EQ(Real(data, "timeSinceLastSave"), -999999);
    Set(data, "timeSinceLastSave", 0);
    SetGlobal("dt_factor", 0.5);
    Step(2);
    EXPECT_EQ(Real(data, "timeSinceLastSave"), 1);
    CGameInstance* menu = Create(obj_Menus, 0, 0);
    Step();
    EXPECT_EQ(Real(data, "timeSinceLastSave"), 1);
    menu->flags |= INSTANCE_DESTROYED;
    Step();

    CGameInstance* player = Create(obj_char, 0, 0);
    CGameInstance* ghost = Create(obj_ghost, 0, 0);
    SetGlobal("char0", double(player->id));
    Set(player, "hp", 1);
    Set(player, "healthStash", 1);
    Set(player, "ghostid", double(ghost->id));
    SetGlobal("PlayTestMode", 1);
    // Only on room times that are multiples of 90.
    const std::pair<double, double> times[] = {{89, -2}, {180, -1}};
    for (const auto& [t, ping] : times) {
        Set(ghost, "tutorialButtonPingT", -2);
        Set(ghost, "tutorialButton", 0);
        SetGlobal("roomT", t);
        Event("Step_0");
        EXPECT_EQ(Real(ghost, "tutorialButtonPingT"), ping) << t;
        EXPECT_EQ(Real(ghost, "tutorialButton"), ping == -1 ? 4 : 0) << t;
    }
    Set(ghost, "tutorialButtonPingT", -2);
    SetGlobal("PlayTestMode", 0);
    Event("Step_0");
    EXPECT_EQ(Real(ghost, "tutorialButtonPingT"), -2);
}

TEST_F(DataTest, DeathRollsBackToTheSave)
{
    // The cape changes twice: only the first entry is kept.
    Journal("cape", "EqCape", Real(data, "capePalette"));
    Set(data, "capePalette", 2);
    Journal("cape", "EqCape", 2);
    Set(data, "capePalette", 5);
    // A weapon in slot 0 at the save, then a new one takes its slot; slot 1 was empty.
    CGameInstance* saved = Create(obj_Secondary, 0, 0);
    Set(saved, "type", 1);
    CGameInstance* gained = Create(obj_Secondary, 0, 0);
    Set(gained, "type", 2);
    Value slots = Get(data, "scndSlot");
    slots.Set(0, double(gained->id));
    slots.Set(1, double(gained->id));
    Set(data, "scndSlot", slots);
    Journal("Secondary2", "ScndUnlock", 2);
    Journal("equip0", "Equip0", 1);
    Journal("equip1", "Equip1", -999999);
    // Counters, lists and named values.
    Journal("gearbit", "Gearbit", 0);
    Set(data, "gearbitInventory", 3);
    ds_list_add(Get(data, "miscEvents"), 4711);
    Journal(4711, "Event", 0);
    ds_map_replace(Get(data, "miscValues"), "old", 9);
    Journal("old", "Value", 1);
    ds_map_replace(Get(data, "miscValues"), "new", 9);
    Journal("new", "Value", -999999);
    Journal("odd", "NoSuchType", 0);

    Event("Other_21");
    EXPECT_EQ(Real(data, "capePalette"), 0);
    EXPECT_TRUE(gained->flags & INSTANCE_DESTROYED);
    EXPECT_EQ(Get(data, "scndSlot")[0].real(), saved->id);
    EXPECT_EQ(Get(data, "scndSlot")[1].real(), -999999);
    EXPECT_EQ(Real(data, "gearbitInventory"), 0);
    EXPECT_EQ(ds_list_size(Get(data, "miscEvents")).real(), 0);
    EXPECT_EQ(ds_map_find_value(Get(data, "miscValues"), "old").real(), 1);
    EXPECT_FALSE(ds_map_exists(Get(data, "miscValues"), "new"));
    EXPECT_EQ(ds_map_size(Get(data, "unsavedEvents")).real(), 0);

    // Both slots naming one record after the undo: slot 1 empties.
    slots = Get(data, "scndSlot");
    slots.Set(1, double(saved->id));
    Set(data, "scndSlot", slots);
    Event("Other_21");
    EXPECT_EQ(Get(data, "scndSlot")[1].real(), -999999);
}

TEST_F(DataTest, RoomRecords)
{
    const double here = Room();
    Event("Other_4");
    Event("Other_4");
    EXPECT_EQ(ds_list_size(Get(data, "roomsVisited")).real(), 1);
    EXPECT_EQ(ds_map_size(Get(data, "unsavedEvents")).real(), 1);
    Event("Other_21");
    EXPECT_EQ(ds_list_find_index(Get(data, "roomsVisited"), here).real(), -1);
    // The opening sequence's map state records no visit.
    Set(screen, "introState", 7);
    Event("Other_4");
    EXPECT_EQ(ds_list_size(Get(data, "roomsVisited")).real(), 0);

    SetGlobal("playT", 75);
    const Value enemies = Get(data, "deadEnemies");
    Value mine, other;
    mine.Set(0, here);
    mine.Set(1, 10);
    mine.Set(2, 33);   // corpse data stays
    other.Set(0, here + 1);
    other.Set(1, 12);
    ds_map_replace(enemies, "mine", mine);
    ds_map_replace(enemies, "other", other);
    ds_map_replace(enemies, "plain", 5);
    ds_map_replace(Get(data, "deadDestructables"), "crate", 0);
    Event("Other_5");
    const Value m = ds_map_find_value(enemies, "mine");
    EXPECT_EQ(m[1].real(), 75);
    EXPECT_EQ(m[2].real(), 33);
    EXPECT_EQ(mine[1].real(), 10);   // the stored array was copied, not changed
    EXPECT_EQ(ds_map_find_value(enemies, "other")[1].real(), 12);
    const Value plain = ds_map_find_value(enemies, "plain");
    EXPECT_EQ(plain[0].real(), here);
    EXPECT_EQ(plain[1].real(), -999);
    EXPECT_EQ(ds_map_find_value(Get(data, "deadDestructables"), "crate")[1].real(), -999);
}

} // namespace
} // namespace game
