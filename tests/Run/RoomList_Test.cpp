// The room table and the room order: holes, names, rooms added at run time, and the neighbours of
// a room in the order.
#include "tests/Run/Run_World.h"

#include "engine/Runner/Runner_FormRecords.h"

using namespace runworld;

namespace {

class RoomListTest : public testing::Test {
protected:
    void TearDown() override { Room_FreeAll(); }
};

TEST_F(RoomListTest, NeighboursInTheOrder)
{
    struct Case {
        std::vector<int32_t> order;
        int32_t room, next, previous;
    } cases[] = {
        {{4, 7, 9}, 7, 9, 4},  {{4, 7, 9}, 9, -1, 7}, {{4, 7, 9}, 4, 7, -1}, {{4, 7, 9}, 12, -1, -1},
        {{4}, 4, -1, -1},      {{2, 5, 2, 8}, 2, 8, 5}, {{}, 0, -1, -1},
    };
    for (const Case& c : cases) {
        Room_SetOrder(c.order.data(), int32_t(c.order.size()));
        EXPECT_EQ(Room_Next(c.room), c.next);
        EXPECT_EQ(Room_Previous(c.room), c.previous);
    }
    Room_SetOrder(nullptr, 0);
    EXPECT_EQ(Room_First(), -1);
    EXPECT_EQ(Room_Last(), -1);
}

TEST_F(RoomListTest, HolesNamesAndAddedRooms)
{
    DataFileRoom rooms[4] = {};
    const char* names[] = {"alpha", "Alpha", "gamma", nullptr};
    for (int32_t i = 0; i < 3; ++i) {
        rooms[i].present = true;
        rooms[i].name = names[i];
        rooms[i].creationCode = -1;
    }
    Room_LoadChunk(rooms, 4);
    EXPECT_EQ(Room_Count(), 4);
    EXPECT_EQ(Room_CountRooms(), 3);
    EXPECT_FALSE(Room_Exists(3));
    EXPECT_STREQ(Room_GetName(3), "<undefined>");
    EXPECT_EQ(Room_FindByName("Alpha"), 1) << "names compare with their case";
    EXPECT_EQ(Room_FindByName("beta"), -1);
    EXPECT_EQ(Room_Get(-1), nullptr);

    EXPECT_EQ(Room_Add(), 4);
    EXPECT_STREQ(Room_GetName(4), "__newroom4");
    EXPECT_EQ(Room_Get(4)->speed, 30);
    EXPECT_EQ(Room_Duplicate(2), 5);
    EXPECT_STREQ(Room_GetName(5), "__newroom5");
    EXPECT_EQ(Room_Duplicate(3), -1);
    EXPECT_FALSE(Room_Assign(3, 0));
    EXPECT_FALSE(Room_Assign(0, 9));
    EXPECT_TRUE(Room_Assign(4, 0));
    EXPECT_STREQ(Room_GetName(4), "__newroom4") << "the name stays";
}

TEST_F(RoomListTest, LegacyTilesFoundSortedAndDeleted)
{
    CGameRoom room;
    auto tile = [](float x, float depth, float xscale = 1) {
        RoomTile t;
        t.x = x;
        t.y = 0;
        t.width = 32;
        t.height = 32;
        t.depth = depth;
        t.xscale = xscale;
        return t;
    };
    const int32_t first = Run_LastTileId;
    room.AddLegacyTile(tile(0, 10));
    room.AddLegacyTile(tile(100, 20, -1));
    room.AddLegacyTile(tile(64, 10));
    EXPECT_EQ(room.tiles[0].id, first + 1);
    EXPECT_EQ(room.FindTileAt(20, 68, 5), 1) << "x scale -1 covers 68 <= x < 100";
    EXPECT_EQ(room.FindTileAt(20, 100, 5), -1);
    EXPECT_EQ(room.FindTileAt(10, 32, 5), -1) << "the right edge is outside";
    EXPECT_EQ(room.FindTileAt(10, 0, 0), 0) << "the left and top edges are inside";
    EXPECT_EQ(room.FindTile(first + 3), 2);
    room.SortTiles();
    EXPECT_EQ(room.tiles[0].depth, 20);
    EXPECT_EQ(room.tiles[1].id, first + 1) << "equal depths keep their order";
    room.DeleteTileLayer(10);
    EXPECT_EQ(room.tileCount, 1);
    room.DeleteTile(0);
    EXPECT_EQ(room.tiles, nullptr);
    room.AddLegacyTile(tile(0, 0));
    EXPECT_EQ(room.tiles[0].id, first + 4);
    Run_LastTileId = 10000000;
}

} // namespace
