// Room creation code, the elevator's choice of transition, and sprite prefetching by object.
#include "tests/Game/Game_World.h"

#include "engine/Object/Object_Instance.h"
#include "engine/Room/Room_List.h"
#include "engine/Run/Run_RoomSwitch.h"
#include "standin/Standin_Resources.h"
#include "tests/Game/Game_StandIns.h"


namespace game {
namespace {

QXS_VAR(levelBlock);
QXS_BUILTIN(instance_create_depth);

// What the level reader does at room start, after the room's creation code: it adds a block.
QXS_EVENT(Watcher, Other, 4)
{
    QXS_LINE(); global[levelBlock] = instance_create_depth(0, 0, 0, obj_block);
}

// The rooms the stand-in FindRoomIsLab knows: 10 a lab, 11 not; any other has no level file.
std::vector<double> g_LabLookups;

DynValue* Record_FindRoomIsLab(CGameInstance*, CGameInstance*, DynValue* result, int32_t, DynValue** args)
{
    const double room = args[0]->real;
    g_LabLookups.push_back(room);
    result->Assign(DynValue_Real(room == 10 ? 1 : 0));
    return result;
}

class RoomsTest : public GameWorld {
protected:
    void SetUp() override
    {
        GameWorld::SetUp();
        g_LabLookups.clear();
        ReplaceScript("FindRoomIsLab", Record_FindRoomIsLab);
        self = Create(gworld::Mover, 0, 0);
    }
    CGameInstance* self = nullptr;
};

TEST_F(RoomsTest, CreationCodeShowsBlocksOrSetsShadows)
{
    const std::pair<const char*, bool> rooms[] = {
        {"rm_0VasksPlayground", true},  {"rm_0OrbinsPlayground", false}, {"rm_0TuleoPlayground", false},
        {"rm_BattleRoom02", false},     {"rm_StagingArea02", false},     {"rm_CH_GauntletOpening", true},
        {"rm_CH_GauntletEnd", true},    {"rm_CH_BFinal", true},          {"rm_CH_BDirkDemolition", true},
        {"rm_CH_BMadDash", true},       {"rm_S_BulletBaker", true},      {"rm_S_CountAculard", true},
        {"rm_CH_BGunDirkDash", true},   {"rm_S_MarkScythe", true},       {"rm_CH_BLeaperFall", true},
        {"rm_BossSouth", true},
    };
    for (const auto& [room, blocks] : rooms) {
        CGameInstance* block = Create(obj_block, 0, 0);
        CGameInstance* moving = Create(obj_MovingBlock, 0, 0);   // a block by descent
        CGameInstance* other = Create(gworld::Mover, 0, 0);
        for (CGameInstance* i : {block, moving, other})
            Set(i, "visible", 0);
        // Whatever an earlier room left is overridden on every entry.
        for (int entry = 0; entry < 2; ++entry) {
            SetGlobal("shadowAlpha", 1);
            SetGlobal("shadowAngle", 90);
            Call(("qxs_Room_" + std::string(room) + "_Create").c_str(), self);
            EXPECT_EQ(Real(block, "visible"), blocks ? 1 : 0) << room;
            EXPECT_EQ(Real(moving, "visible"), blocks ? 1 : 0) << room;
            EXPECT_EQ(Real(other, "visible"), 0) << room;
            EXPECT_DOUBLE_EQ(Global("shadowAlpha").real(), blocks ? 1 : 0.4) << room;
            EXPECT_EQ(Global("shadowAngle").real(), blocks ? 90 : 225) << room;
        }
    }
}

TEST_F(RoomsTest, ARoomShowsTheBlocksItPlacesButNotThoseOfTheLevel)
{
    const std::pair<const char*, double> rooms[] = {{"rm_0VasksPlayground", 1}, {"rm_BattleRoom02", 0}};
    for (const auto& [name, shown] : rooms) {
        const int32_t index = Room_FindByName(name);
        ASSERT_GE(index, 0) << name;
        SetGlobal("levelBlock", noone);
        Run_StartRoom(index, false);
        const int32_t placed = 190001 + 2 * index;   // the world numbers them by room
        ASSERT_NE(Instance_Find(placed), nullptr) << name;
        EXPECT_EQ(Real(Instance_Find(placed), "visible"), shown) << name;
        CGameInstance* added = Instance_Find(Global("levelBlock").i32());
        ASSERT_NE(added, nullptr) << name;
        EXPECT_EQ(Real(added, "visible"), 0) << name;
        Run_FreeRunningRooms();
        Run_CurrentRoom = &room;
    }
}

TEST_F(RoomsTest, ElevatorTransitionFollowsTheModeOrTheRooms)
{
    const struct {
        double mode, hereLab, target, expected;
        bool readsFile;
    } cases[] = {
        {0, 1, 10, 1, true},   // lab to lab
        {0, 1, 11, 2, true},   // lab to non-lab
        {0, 0, 11, 1, true},   // neither a lab
        {0, 0, 10, 2, true},
        {0, 1, 99, 2, true},   // no level file counts as no lab
        {0, 0, 99, 1, true},
        {1, 1, 11, 1, false},
        {2, 0, 11, 2, false},
        {2, 1, 10, 2, false},
        {3, 1, 10, 1, false},  // no valid mode: the short way
    };
    CGameInstance* elevator = Create(obj_Televator, 0, 0);
    EXPECT_EQ(Real(elevator, "transitionMode"), 0);
    for (const auto& c : cases) {
        g_LabLookups.clear();
        Set(elevator, "transitionMode", c.mode);
        Set(elevator, "roomgoto", c.target);
        SetGlobal("roomIsLab", c.hereLab);
        EXPECT_EQ(Script("TelevatorTransitionMode", self, {elevator->id}).real(), c.expected) << c.mode << " " << c.target;
        EXPECT_EQ(g_LabLookups, c.readsFile ? std::vector<double>{c.target} : std::vector<double>{}) << c.mode;
    }
    // By object: the first instance with a valid mode decides.
    Set(elevator, "transitionMode", 3);
    CGameInstance* second = Create(obj_Televator, 0, 0);
    Set(second, "transitionMode", 2);
    EXPECT_EQ(Script("TelevatorTransitionMode", self, {obj_Televator}).real(), 2);
    EXPECT_EQ(Script("TelevatorTransitionMode", self, {noone}).real(), 1);
}

TEST_F(RoomsTest, PrefetchAsksForTheOwnSpriteAndTheObjectsList)
{
    const int32_t own = Sprite(8, 8);
    CGameInstance* caller = Create(gworld::Mover, 0, 0, own);
    std::vector<std::vector<double>>& requests = GameStandIns_Calls().prefetches;
    const std::vector<double> bomb = {spr_DirkBomb};
    const struct {
        double mode;
        int32_t object;
        std::vector<std::vector<double>> expected;
    } cases[] = {
        {1, obj_dirk, {}},                         // pages load when drawn: nothing is asked
        {0, obj_char, {}},
        {2, obj_enemy, {{double(own)}}},           // no list: the own sprite alone
        {2, obj_Dirkommander, {{double(own)}, bomb}},
        {2, obj_JarFrog, {{double(own)}, bomb}},
        {2, obj_SpiralBombFrog, {{double(own)}, bomb}},
        {2, obj_Monolyth, {{double(own)}, {spr_HalEventMonolyth}}},
    };
    for (const auto& c : cases) {
        requests.clear();
        SetGlobal("textureTexCacheMode", c.mode);
        Script("PreFetchObjectSprites", caller, {c.object});
        EXPECT_EQ(requests, c.expected) << c.object;
    }
    requests.clear();
    Script("PreFetchObjectSprites", caller, {obj_char});
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].size(), 89u);
    EXPECT_EQ(requests[1].front(), spr_CharHitMaskChest);
    EXPECT_EQ(requests[1].back(), spr_point);
    requests.clear();
    Script("PreFetchObjectSprites", caller, {obj_dirk});
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].size(), 14u);
    // A spawner passes the object it spawns; a sprite that does not exist is not asked for.
    Set(caller, "sprite_index", -1);
    requests.clear();
    Script("PreFetchObjectSprites", caller, {obj_Dirkommander});
    EXPECT_EQ(requests, std::vector<std::vector<double>>{bomb});
}

} // namespace
} // namespace game
