// The legacy tile built-ins on the current room's tiles: adding, reading and editing by id, the
// id lists and the tile layers.
#include "engine/Background/Background_Main.h"
#include "engine/Function/Function_Graphics.h"
#include "engine/Room/Room_Class.h"
#include "engine/Run/Run_Room.h"
#include "tests/support/Test_Builtins.h"

namespace {

class TileTest : public BuiltinCallTest {
protected:
    void SetUp() override
    {
        BuiltinCallTest::SetUp();
        g_ErrorHeadless = true;
        Graphics_RegisterTiles();
        background = Background_Register(new CBackground(64, 64));
        Run_CurrentRoom = &room;
    }
    void TearDown() override
    {
        Run_CurrentRoom = nullptr;
        room = CGameRoom{};
        Background_FreeAll();
        g_ErrorHeadless = false;
        BuiltinCallTest::TearDown();
    }
    int32_t Add(double x, double y, double depth)
    {
        return int32_t(Real("tile_add", {background, 0, 0, 16, 8, x, y, depth}));
    }
    CGameRoom room;
    int32_t background = -1;
};

TEST_F(TileTest, AnAddedTileIsWhiteOpaqueAndVisibleAndGoesAwayWhenDeleted)
{
    EXPECT_EQ(Call("tile_get_ids").kind(), uint32_t(KIND_UNDEFINED)) << "a room without tiles";
    EXPECT_EQ(Real("tile_add", {background + 3, 0, 0, 16, 8, 0, 0, 10}), -1);
    EXPECT_EQ(TakeReports(), std::vector<std::string>{"Background does not exist."});
    const int32_t id = Add(5, 6, 10);
    EXPECT_EQ(Real("tile_exists", {id}), 1);
    EXPECT_EQ(Real("tile_get_visible", {id}), 1);
    EXPECT_EQ(Real("tile_get_blend", {id}), 0xFFFFFF);
    EXPECT_EQ(Real("tile_get_alpha", {id}), 1);
    EXPECT_EQ(Real("tile_get_xscale", {id}), 1);
    EXPECT_EQ(Real("tile_get_y", {id}), 6);
    EXPECT_EQ(Real("tile_get_width", {id}), 16);
    Call("tile_set_scale", {id, 2, 3});
    Call("tile_set_region", {id, 1, 2, 3, 4});
    EXPECT_EQ(Real("tile_get_yscale", {id}), 3);
    EXPECT_EQ(Real("tile_get_top", {id}), 2);
    EXPECT_EQ(Real("tile_get_count"), 1);
    EXPECT_EQ(Real("tile_get_id", {0}), id);
    EXPECT_EQ(Real("tile_get_id", {-1}), -1);
    EXPECT_EQ(Real("tile_get_id", {1}), -1);
    Call("tile_delete", {id});
    EXPECT_EQ(Real("tile_get_x", {id}), 0);
    EXPECT_EQ(TakeReports(), std::vector<std::string>{"Tile does not exist."});
    EXPECT_EQ(Real("tile_exists", {id}), 0);
}

TEST_F(TileTest, IdListsAndTileLayers)
{
    const int32_t a = Add(0, 0, 10), b = Add(100, 0, 20), c = Add(40, 0, 10);
    const Value all = Call("tile_get_ids");
    ASSERT_EQ(all.length(), 3);
    EXPECT_EQ(all.at(2), c);
    const Value atDepth = Call("tile_get_ids_at_depth", {10});
    ASSERT_EQ(atDepth.length(), 2);
    EXPECT_EQ(atDepth.at(0), a);
    EXPECT_EQ(atDepth.at(1), c);
    const Value none = Call("tile_get_ids_at_depth", {30});
    ASSERT_EQ(none.length(), 1);
    EXPECT_EQ(none.at(0), 0);
    Call("tile_get_ids", {1});
    EXPECT_EQ(TakeReports(), std::vector<std::string>{"Incorrect argument count"});

    EXPECT_EQ(Real("tile_layer_find", {10, 44, 4}), c);
    EXPECT_EQ(Real("tile_layer_find", {10, 16, 4}), -1) << "the right edge is outside";
    EXPECT_EQ(Real("tile_layer_find", {20, 44, 4}), -1);
    Call("tile_layer_shift", {10, 0, 50});
    EXPECT_EQ(Real("tile_get_y", {a}), 50);
    EXPECT_EQ(Real("tile_get_y", {b}), 0);
    Call("tile_layer_hide", {10});
    EXPECT_EQ(Real("tile_get_visible", {c}), 0);
    Call("tile_layer_depth", {10, 5});
    EXPECT_EQ(Real("tile_get_depth", {a}), 5);
    Call("tile_layer_delete", {5});
    EXPECT_EQ(Real("tile_get_count"), 1);
    EXPECT_EQ(Real("tile_get_id", {0}), b);
}

} // namespace
