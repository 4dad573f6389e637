// Views as cameras: the property kinds over the engine's cameras and views, the room-view setter
// and the cached rectangle of view 0.
#include "tests/Game/Game_World.h"

#include "engine/Graphics/Graphics_Camera.h"
#include "tests/Game/Game_StandIns.h"

namespace game {
namespace {

class ViewsTest : public GameWorld {
protected:
    void SetUp() override
    {
        GameWorld::SetUp();
        self = Create(gworld::Mover, 0, 0);
        // View 0 shows (10.5, 20.75) 480 x 270 through a camera of its own.
        camera = g_CameraTable.CreateCamera();
        camera->viewX = 10.5f;
        camera->viewY = 20.75f;
        camera->viewWidth = 480;
        camera->viewHeight = 270;
        room.views[0].camera = camera->id;
        room.views[1].camera = g_CameraTable.CreateCamera()->id;
    }
    double S(const char* script, const std::vector<Value>& args) { return Script(script, self, args).real(); }
    CGameInstance* self = nullptr;
    CViewCamera* camera = nullptr;
};

TEST_F(ViewsTest, KindsReadAndWriteTheCameraAndTheView)
{
    EXPECT_EQ(S("__view_get", {0, 0}), 10);
    EXPECT_EQ(S("__view_get", {1, 0}), 20);
    for (const Value& kind : {Value(17), Value(-1), Value(2.5)})
        EXPECT_EQ(S("__view_get", {kind, 0}), -1);
    EXPECT_EQ(S("__view_set", {20, 0, 5}), -1);
    EXPECT_EQ(S("__view_get", {2.000001, 0}), 480);   // a kind within the epsilon of 2

    // A write to one member of a camera pair floors both.
    EXPECT_EQ(S("__view_set", {0, 0, 100.9}), 100);
    EXPECT_EQ(camera->viewX, 100);
    EXPECT_EQ(camera->viewY, 20);
    S("__view_set", {0, 0, 3.9});
    EXPECT_EQ(camera->viewX, 3);
    EXPECT_EQ(S("__view_set", {4, 0, 12.5}), 12.5);
    EXPECT_EQ(camera->angle, 12.5f);
    S("__view_set", {5, 0, 7.5});
    EXPECT_EQ(camera->borderX, 7.5f);
    S("__view_set", {8, 0, 2.25});
    EXPECT_EQ(camera->speedY, 2.25f);
    EXPECT_EQ(S("__view_set", {13, 0, 479.6}), 479);
    EXPECT_EQ(room.views[0].wport, 479);
    EXPECT_EQ(S("__view_set", {10, 1, 0}), 0);
    EXPECT_FALSE(room.views[1].visible);
    EXPECT_EQ(S("__view_get", {15, 0}), camera->id);

    // __init_view sizes view 0; the cache is not its business.
    SetGlobal("WView_0", 777);
    S("__init_view", {320.5, 200});
    EXPECT_EQ(camera->viewWidth, 320);
    EXPECT_EQ(camera->viewHeight, 200);
    EXPECT_EQ(Global("WView_0").real(), 777);
}

TEST_F(ViewsTest, TheCacheOfViewZeroFollowsTheCameraNotTheArgument)
{
    SetGlobal("deactBounds", 64);
    SetGlobal("deactBoundsExt", 0);
    SetGlobal("YView_0", 50);
    SetGlobal("WView_0", 480);
    SetGlobal("HView_0", 270);
    EXPECT_EQ(S("FGR_view_set", {0, 0, 100.7}), 100);
    const std::pair<const char*, double> cache[] = {{"XView_0", 100},       {"XView_0_bounds", 36},
                                                    {"YView_0_bounds", -14}, {"WView_0_bounds", 644},
                                                    {"HView_0_bounds", 384}, {"YView_0", 50}};
    for (const auto& [name, value] : cache)
        EXPECT_EQ(Global(name).real(), value) << name;
    // Another view, or another kind, leaves the cache alone.
    S("FGR_view_set", {0, 1, 50});
    S("FGR_view_set", {10, 0, 0});
    S("FGR_view_set", {16, 0, 3});
    for (const auto& [name, value] : cache)
        EXPECT_EQ(Global(name).real(), value) << name;
    EXPECT_FALSE(room.views[0].visible);
    // Without a camera the rectangle reads -1, and the cache takes it.
    room.views[0].camera = -1;
    EXPECT_EQ(S("FGR_view_set", {2, 0, 640}), -1);
    EXPECT_EQ(Global("WView_0").real(), -1);
}

TEST_F(ViewsTest, RoomSetViewReplacesTheRoomsCamera)
{
    const auto setView = [&](double room, double view) {
        return S("room_set_view", {room, view, 1, 5, 6, 300, 200, 1, 2, 600, 400, 32, 16, 4, 3, gworld::Mover});
    };
    EXPECT_EQ(setView(1, 2), -1);
    RoomViewRecord& record = GameStandIns_RoomViews()[1][2];
    CViewCamera* made = g_CameraTable.Find(record.camera);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->viewX, 5);
    EXPECT_EQ(made->viewWidth, 300);
    EXPECT_EQ(made->speedX, 4);    // the speeds go before the borders
    EXPECT_EQ(made->borderX, 32);
    EXPECT_EQ(made->borderY, 16);
    EXPECT_EQ(made->target, gworld::Mover);
    EXPECT_TRUE(record.visible);
    EXPECT_EQ(record.wport, 600);
    const int32_t first = record.camera;
    EXPECT_EQ(setView(1, 2), -1);
    EXPECT_NE(record.camera, first);
    EXPECT_NE(g_CameraTable.Find(record.camera), nullptr);
    EXPECT_EQ(g_CameraTable.Find(first), nullptr);   // the old one was destroyed
    // A room that does not exist, or a view outside 0-7: no camera is made.
    const auto cameras = [] {
        int32_t n = 0;
        for (int32_t id = 0; id < g_CameraTable.Capacity(); ++id)
            n += g_CameraTable.Find(id) ? 1 : 0;
        return n;
    };
    const int32_t before = cameras();
    EXPECT_EQ(setView(9999, 0), -1);
    EXPECT_EQ(setView(1, 8), -1);
    EXPECT_EQ(cameras(), before);
    EXPECT_TRUE(Test_Errors().empty());
}

} // namespace
} // namespace game
