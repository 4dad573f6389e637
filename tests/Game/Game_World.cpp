// The harness of the game tests.
#include "tests/Game/Game_World.h"

#include "engine/Code/Code_CodeObject.h"
#include "engine/Code/Code_Error.h"
#include "engine/Code/Code_Function.h"
#include "engine/Function/Function_Data_Structures/Ds_Builtins.h"
#include "engine/Function/Function_Data_Structures/Ds_Table.h"
#include "engine/Function/Function_Math.h"
#include "engine/Graphics/Graphics_Camera.h"
#include "engine/Function/Function_Misc.h"
#include "engine/Function/Function_Vertex.h"
#include "engine/Graphics/Graphics_VertexFormat.h"
#include "engine/Object/Object_Event.h"
#include "engine/Object/Object_EventLists.h"
#include "engine/Object/Object_Type.h"
#include "engine/Option/Option_Main.h"
#include "engine/Run/Run_GameState.h"
#include "engine/Run/Run_Room.h"
#include "engine/Run/Run_RoomRequest.h"
#include "engine/Runner/Runner_Form.h"
#include "engine/Script/Script_Main.h"
#include "engine/Sprite/Sprite_Main.h"
#include "engine/Support/Support_Console.h"
#include "engine/Support/Support_Helpers.h"
#include "engine/Variable/Variable_Access.h"
#include "engine/Variable/Variable_BuiltIn.h"
#include "engine/Variable/Variable_Names.h"
#include "game/api/Game_Link.h"
#include "game/api/Game_Registry.h"
#include "standin/Standin_Resources.h"
#include "tests/Game/Game_StandIns.h"
#include "tests/Game/Game_WorldFile.h"
#include "tools/datafile/DataFile_Writer.h"

#include <map>

namespace {

QXS_BUILTIN(event_inherited);

int32_t Id(const char* name)
{
    return Code_Variable_AddInstanceName(name);
}

} // namespace

void GameWorld::SetUp()
{
    Test_ClearErrors();
    g_ErrorHeadless = true;
    Console_SetCaptureHook([](const char*) {});
    GameWorld_StartModules();
    StartWorld(0, nullptr, nullptr);
    bytes = GameWorld_WriteFile();
    ASSERT_TRUE(GameWorld_Load(bytes));
    GameWorld_SetRoomGlobals();
    if (!controllerEvents)
        BareController();
}

// SCREEN's events but its drawing and pre-create pass on to the root's, as if it had none of its own.
void GameWorld::BareController()
{
    const std::string prefix = "qxs_Object_SCREEN_";
    for (int32_t i = 0; i < Code_Link_Count(); ++i) {
        const std::string name = Game_CodeName(i);
        if (name.rfind(prefix, 0) != 0 || name.rfind(prefix + "Draw_", 0) == 0 || name.rfind(prefix + "PreCreate_", 0) == 0)
            continue;
        auto* entry = const_cast<CodeTableEntry*>(Code_Link_Entry(i));
        replaced.emplace_back(entry, entry->function);
        entry->function = PassOn;
    }
}

DynValue* GameWorld::PassOn(CGameInstance* self, CGameInstance* other, DynValue* result, int32_t, DynValue**)
{
    game::GameFrame frame("bare controller", self, other, 0, nullptr);
    event_inherited();
    return result;
}

void GameWorld::TearDown()
{
    for (const auto& [entry, function] : replaced)
        entry->function = function;
    replaced.clear();
    StopWorld();
    Ds_Free();
    g_CameraTable.Free();
    VertexBuffer_FreeAll();
    VertexFormat_FreeAll();
    Game_RemoveLink();
    Code_Function_Clear();
    Sprite_FreeAll();
    Variable_FreeGlobalFlags();
    LayerGameFlag = false;
    ResetErrorState();
    ScriptFrameHead = nullptr;
}

int32_t GameWorld::Sprite(int32_t w, int32_t h)
{
    auto* sprite = new CSprite;
    sprite->width = w;
    sprite->height = h;
    sprite->bboxLeft = sprite->bboxTop = 0;
    sprite->bboxRight = w - 1;
    sprite->bboxBottom = h - 1;
    sprite->frameCount = 1;
    return Sprite_Register(sprite);
}

CGameInstance* GameWorld::Create(int32_t object, double x, double y, int32_t sprite)
{
    return GameStandIns_CreateInRoom(object, x, y, -1, sprite);
}

void GameWorld::Step(int32_t n)
{
    for (int32_t i = 0; i < n; ++i) {
        PerformEvent_All(EVENT_STEP, 0);
        CGameInstance* next = nullptr;
        for (CGameInstance* instance = room.firstActive; instance; instance = next) {
            next = instance->next;
            if (instance->flags & INSTANCE_DESTROYED) {
                room.UnlinkActive(instance);
                InstanceIdTable->Remove(instance->id);
                delete instance;
            }
        }
    }
}

game::Value GameWorld::Get(CScriptObject* object, const char* name)
{
    return game::Slot(object, Id(name)).get();
}

void GameWorld::Set(CScriptObject* object, const char* name, const game::Value& value)
{
    game::Slot(object, Id(name)) = value;
}

game::Value GameWorld::Global(const char* name)
{
    return game::Slot(Variable_GlobalObject, Id(name)).get();
}

void GameWorld::SetGlobal(const char* name, const game::Value& value)
{
    game::Slot(Variable_GlobalObject, Id(name)) = value;
}

game::Value GameWorld::Call(const char* name, CGameInstance* self, const std::vector<game::Value>& args)
{
    for (const CodeTableEntry& f : game::Game_Functions()) {
        if (std::string(f.name) != name)
            continue;
        std::vector<DynValue*> pointers;
        for (const game::Value& a : args)
            pointers.push_back(const_cast<DynValue*>(&a.v));
        game::Value result(0.0);
        f.function(self, self, &result.v, int32_t(pointers.size()), pointers.data());
        return result;
    }
    ADD_FAILURE() << "no game function " << name;
    return game::Value();
}

void GameWorld::StandInScript(const char* script, CompiledFunction function)
{
    const std::string name = std::string("qxs_Script_") + script;
    for (int32_t i = 0; i < Code_Link_Count(); ++i) {
        if (name != Game_CodeName(i))
            continue;
        // The table is the game link's own; only entries without a function are given one.
        auto* entry = const_cast<CodeTableEntry*>(Code_Link_Entry(i));
        if (!entry->function)
            entry->function = function;
        return;
    }
    ADD_FAILURE() << "no script " << script << " in the test world";
}

void GameWorld::ReplaceScript(const char* script, CompiledFunction function)
{
    const std::string name = std::string("qxs_Script_") + script;
    for (int32_t i = 0; i < Code_Link_Count(); ++i) {
        if (name != Game_CodeName(i))
            continue;
        auto* entry = const_cast<CodeTableEntry*>(Code_Link_Entry(i));
        replaced.emplace_back(entry, entry->function);
        entry->function = function;
        return;
    }
    ADD_FAILURE() << "no script " << script << " in the test world";
}
