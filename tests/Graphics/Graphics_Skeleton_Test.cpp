// Skeletal sprites without an animation kit: the skeleton data a sprite block carries, the
// instance state the skeleton built-ins work on, and their preset answers without a skeleton.
#include "engine/Animation/Animation_Skeleton.h"
#include "engine/Function/Function_Data_Structures/Ds_AsyncMap.h"
#include "engine/Function/Function_Data_Structures/Ds_List.h"
#include "engine/Function/Function_Data_Structures/Ds_Map.h"
#include "engine/Function/Function_Data_Structures/Ds_Table.h"
#include "engine/Function/Function_Graphics.h"
#include "engine/Object/Object_Instance.h"
#include "engine/Room/Room_Class.h"
#include "engine/Run/Run_Room.h"
#include "engine/Sprite/Sprite_Class.h"
#include "engine/Sprite/Sprite_Main.h"
#include "tests/Graphics/Graphics_GpuFixture.h"
#include "tests/support/Test_Builtins.h"

#include <cstring>

namespace {

const char* const kSkeleton = R"({
  "bones": [{"name": "root"}, {"name": "arm", "parent": "root", "x": 10, "rotation": 90, "length": 5}],
  "slots": [{"name": "body", "bone": "root", "attachment": "torso"},
            {"name": "hand", "bone": "arm", "color": "ff000080"}],
  "skins": {"default": {"body": {"torso": {}}, "hand": {"fist": {}, "open": {}}}, "gold": {"body": {"torso": {}}}},
  "animations": {"walk": {"bones": {"arm": {"rotate": [{"time": 0}, {"time": 1.5}]}}},
                 "idle": {"slots": {"hand": {"color": [{"time": 0.5}]}}}}
})";
const char* const kAtlas = "page1.png\nsize: 1,1\ntorso\n  xy: 0, 0\n\npage2.png\nsize: 1,1\nfist\n  xy: 0, 0\n";

// A version-2 data block after its words: the scrambled texts, then two 1 x 1 pages of raw pixels.
std::vector<uint8_t> Block(const std::string& skeleton, const std::string& atlas)
{
    std::vector<uint8_t> bytes(skeleton.begin(), skeleton.end());
    Skeleton_Scramble(bytes.data(), bytes.size(), true);
    std::vector<uint8_t> scrambledAtlas(atlas.begin(), atlas.end());
    Skeleton_Scramble(scrambledAtlas.data(), scrambledAtlas.size(), true);
    bytes.insert(bytes.end(), scrambledAtlas.begin(), scrambledAtlas.end());
    for (uint8_t colour : {0x11, 0x22}) {
        for (uint32_t word : {1u, 1u, 4u})
            for (int i = 0; i < 4; ++i)
                bytes.push_back(uint8_t(word >> (8 * i)));
        bytes.insert(bytes.end(), 4, colour);
    }
    return bytes;
}

class SkeletonTest : public BuiltinCallTest {
protected:
    void SetUp() override
    {
        BuiltinCallTest::SetUp();
        FakeGL_Install();
        Gpu_ResetRenderer();
        Sprite_Init();
        Instance_StaticInit();
        Run_CurrentRoom = nullptr;
        Graphics_RegisterSkeleton();
    }
    void TearDown() override
    {
        delete instance;
        Instance_FreeAll();
        Ds_DestroyAll();
        Sprite_Init();
        Gpu_FreeRenderer();
        FakeGL_Uninstall();
        BuiltinCallTest::TearDown();
    }
    // A skeletal sprite from the block, and an instance showing it.
    int32_t SkeletalSprite()
    {
        block = Block(kSkeleton, kAtlas);
        auto* sprite = new CSprite();
        sprite->type = SPRITE_TYPE_SKELETAL;
        sprite->skeletonAsset = new CSkeletonAsset;
        const uint32_t words[3] = {2, 0, 0};
        EXPECT_TRUE(sprite->skeletonAsset->LoadFromSpriteData(2, words, block.data(), uint32_t(std::strlen(kSkeleton)),
                                                              uint32_t(std::strlen(kAtlas)), uint32_t(block.size())));
        return Sprite_Register(sprite);
    }
    CGameInstance* Showing(int32_t sprite)
    {
        instance = new CGameInstance(100001, -100, false, 0, 0);
        instance->sprite_index = sprite;
        return instance;
    }
    Value Self(const char* name, std::initializer_list<Value> args = {})
    {
        return Test_CallBuiltin(name, args.begin(), args.size(), instance);
    }
    static int32_t NewList()
    {
        const int32_t handle = DsList_AllocIndex();
        g_DsListTable.slots[handle] = new CDsList;
        return handle;
    }
    static std::vector<std::string> Texts(int32_t handle)
    {
        std::vector<std::string> out;
        CDsList* list = DsList_GetList(handle);
        for (int32_t i = 0; list && i < list->Size(); ++i)
            out.push_back(list->GetItem(i)->Kind() == KIND_STRING ? list->GetItem(i)->str->text : "?");
        return out;
    }

    std::vector<uint8_t> block;
    CGameInstance* instance = nullptr;
};

TEST_F(SkeletonTest, WithoutASkeletonEveryBuiltinGivesItsPreset)
{
    auto* bitmap = new CSprite();
    Showing(Sprite_Register(bitmap));
    const struct {
        const char* name;
        std::vector<Value> args;
        double preset;
    } reals[] = {
        {"skeleton_animation_set", {"walk"}, 0},        {"skeleton_animation_set_ext", {"walk", 1}, -1},
        {"skeleton_animation_mix", {"a", "b", 1}, -1},  {"skeleton_animation_clear", {0}, 0},
        {"skeleton_animation_get_frame", {0}, -1},      {"skeleton_animation_set_frame", {0, 3}, 0},
        {"skeleton_animation_get_duration", {"a"}, 0},  {"skeleton_animation_get_frames", {"a"}, 0},
        {"skeleton_skin_set", {"gold"}, -1},            {"skeleton_attachment_set", {"hand", "open"}, -1},
        {"skeleton_attachment_create", {"x", 0, 0, 0, 0, 1, 1, 0}, -1},
        {"skeleton_collision_draw_set", {1}, -1},       {"skeleton_bone_data_get", {"arm", 0}, -1},
        {"skeleton_bone_state_set", {"arm", 0}, -1},    {"skeleton_slot_colour_set", {"hand", 255, 1}, -1},
        {"skeleton_slot_color_get", {"hand"}, -1},      {"skeleton_slot_alpha_get", {"hand"}, -1},
        {"skeleton_slot_data_instance", {0}, -1},       {"skeleton_get_num_bounds", {}, 0},
        {"draw_skeleton", {0, "walk", "", 0, 0, 0, 1, 1, 0, 0, 1}, -1},
        {"draw_get_enable_skeleton_blendmodes", {}, 0},
    };
    for (const auto& r : reals)
        EXPECT_EQ(Test_CallBuiltin(r.name, r.args.data(), r.args.size(), instance).real(), r.preset) << r.name;
    for (const char* name : {"skeleton_animation_get", "skeleton_skin_get", "skeleton_attachment_get"})
        EXPECT_EQ(Self(name, {"hand"}).text(), "") << name;
    const Value minmax = Self("skeleton_get_minmax");
    ASSERT_EQ(minmax.length(), 4);
    EXPECT_EQ(minmax.at(3), 0);
    const Value bounds = Self("skeleton_get_bounds", {0});
    ASSERT_EQ(bounds.length(), 2);
    EXPECT_EQ(bounds.at(0), 0);
    EXPECT_EQ(TakeReports(), std::vector<std::string>{});

    // The list built-ins want a skeletal sprite, then a list.
    Self("skeleton_animation_list", {0, NewList()});
    Self("skeleton_slot_data", {0, NewList()});
    const int32_t skeletal = SkeletalSprite();
    Self("skeleton_skin_list", {skeletal, 999});
    const std::vector<std::string> expected = {"skeleton_animation_list: Sprite is not a Skeleton",
                                               "skeleton_slot_map: Sprite is not a Skeleton",
                                               "Data structure with index does not exist."};
    EXPECT_EQ(TakeReports(), expected);
}

TEST_F(SkeletonTest, ASpriteBlockGivesNamesDurationsAndPages)
{
    const int32_t sprite = SkeletalSprite();
    const CSkeletonAsset* asset = Skeleton_ForSprite(Sprite_GetSprite(sprite));
    ASSERT_NE(asset, nullptr);
    EXPECT_EQ(asset->GetAtlasPageCount(), 2);
    const int32_t first = asset->GetAtlasPageTexture(0);
    EXPECT_GE(first, 0);
    EXPECT_NE(asset->GetAtlasPageTexture(1), first);
    EXPECT_EQ(asset->GetAtlasPageTexture(-1), first);
    EXPECT_EQ(asset->GetAtlasPageTexture(2), first);

    const struct {
        const char* name;
        std::vector<std::string> names;
    } lists[] = {{"skeleton_animation_list", {"walk", "idle"}},
                 {"skeleton_skin_list", {"default", "gold"}},
                 {"skeleton_bone_list", {"root", "arm"}},
                 {"skeleton_slot_list", {"body", "hand"}}};
    for (const auto& l : lists) {
        const int32_t list = NewList();
        Call(l.name, {sprite, list});
        EXPECT_EQ(Texts(list), l.names) << l.name;
    }
    EXPECT_EQ(asset->GetAnimationFrames("walk"), 45);
    EXPECT_FLOAT_EQ(asset->GetAnimationDuration("idle"), 0.5f);
    EXPECT_EQ(asset->GetAnimationFrames("run"), 0);
    EXPECT_TRUE(Logged("WARNING: Could not find animation \"run\""));

    // Lengths beyond the data and broken texts leave no usable skeleton.
    CSkeletonAsset broken;
    const uint32_t words[3] = {5, 0, 0};
    EXPECT_FALSE(broken.LoadFromSpriteData(2, words, block.data(), uint32_t(std::strlen(kSkeleton)),
                                           uint32_t(std::strlen(kAtlas)), uint32_t(block.size())));
    EXPECT_FALSE(broken.LoadFromSpriteData(2, words, block.data(), 0xFFFFFFF0u, 0x20u, uint32_t(block.size())));
    EXPECT_FALSE(broken.LoadFromTexts("{\"bones\": [", ""));
    EXPECT_FALSE(broken.IsValid());
}

TEST_F(SkeletonTest, TheInstanceStateFollowsTracksMixesSkinsSlotsAndBones)
{
    Showing(SkeletalSprite());
    EXPECT_EQ(Self("skeleton_animation_get").text(), "walk");
    Self("skeleton_animation_set_frame", {0, 50});
    EXPECT_NEAR(Self("skeleton_animation_get_frame", {0}).real(), 5, 1e-9) << "45 frames wrap";

    instance->image_index = 3;
    EXPECT_EQ(Self("skeleton_animation_set", {"idle"}).real(), 1);
    EXPECT_EQ(instance->image_index, 0) << "no mix: the animation starts over";
    Self("skeleton_animation_mix", {"idle", "walk", 0.25});
    instance->image_index = 3;
    Self("skeleton_animation_set", {"walk"});
    EXPECT_EQ(instance->image_index, 3) << "a mix keeps the frame";
    EXPECT_EQ(Self("skeleton_animation_set", {"run"}).real(), 1);
    EXPECT_EQ(instance->image_index, 0);
    EXPECT_EQ(Self("skeleton_animation_get").text(), "walk");
    EXPECT_EQ(Self("skeleton_animation_get_ext", {3}).text(), "");

    Self("skeleton_skin_set", {"gold"});
    Self("skeleton_skin_set", {"none"});
    EXPECT_EQ(Self("skeleton_skin_get").text(), "gold");

    EXPECT_EQ(Self("skeleton_slot_colour_get", {"body"}).real(), double(0xFFFFFFFFu));
    EXPECT_EQ(Self("skeleton_slot_colour_get", {"hand"}).real(), double(0xFF0000FFu));
    EXPECT_FLOAT_EQ(float(Self("skeleton_slot_alpha_get", {"hand"}).real()), 128.0f / 255.0f);
    EXPECT_EQ(Self("skeleton_slot_colour_get", {"foot"}).real(), -1);
    Self("skeleton_slot_colour_set", {"body", 0x00FF00, 0.5});
    EXPECT_EQ(Self("skeleton_slot_colour_get", {"body"}).real(), double(0xFF00FF00u));

    Self("skeleton_attachment_set", {"hand", "open"});
    Self("skeleton_attachment_set", {"hand", "nothing"});
    EXPECT_EQ(Self("skeleton_attachment_get", {"hand"}).text(), "open");
    Self("skeleton_attachment_set", {"hand", 999});
    EXPECT_EQ(Self("skeleton_attachment_get", {"hand"}).text(), "");

    const int32_t map = DsMap_NewEmpty();
    EXPECT_EQ(Self("skeleton_bone_data_get", {"arm", map}).real(), 1);
    EXPECT_EQ(Self("skeleton_bone_data_get", {"leg", map}).real(), 0);
    EXPECT_EQ(Self("skeleton_bone_state_get", {"arm", map}).real(), 1);
    DynValue key = DynValue_Undefined();
    for (const auto& [name, expected] : std::vector<std::pair<const char*, double>>{{"x", 10}, {"worldX", 10},
                                                                                    {"angle", 90}}) {
        Value_SetString(key, name);
        const DsMapEntry* entry = DsMap_GetMap(map)->Find(key);
        ASSERT_NE(entry, nullptr) << name;
        EXPECT_NEAR(DynValue_ToReal(entry->value), expected, 1e-4) << name;
    }
    key.Destroy();

    // A new sprite drops the state.
    instance->SetSpriteIndex(-1);
    EXPECT_EQ(instance->skeleton, nullptr);
}

} // namespace
