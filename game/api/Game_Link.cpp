// The game's side of the compiled-code link: its record and the layout of its code table.
#include "game/api/Game_Link.h"

#include "engine/Code/Code_Error.h"
#include "engine/Object/Object_Event.h"
#include "engine/Runner/Runner_Form.h"
#include "engine/Variable/Variable_BuiltIn.h"
#include "game/api/Game_Api.h"
#include "game/api/Game_Registry.h"

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

CodeLinkRecord g_Record{};
std::vector<VariableRef*> g_VariableList;
std::vector<FunctionRef*> g_FunctionList;
std::vector<std::string> g_Names;            // by code index
std::vector<CodeTableEntry> g_Table;         // by code index, then the empty entry

const char* EventName(uint32_t type)
{
    switch (type) {
    case EVENT_CREATE: return "Create";
    case EVENT_DESTROY: return "Destroy";
    case EVENT_ALARM: return "Alarm";
    case EVENT_STEP: return "Step";
    case EVENT_COLLISION: return "Collision";
    case EVENT_KEYBOARD: return "Keyboard";
    case EVENT_MOUSE: return "Mouse";
    case EVENT_OTHER: return "Other";
    case EVENT_DRAW: return "Draw";
    case EVENT_KEYPRESS: return "KeyPress";
    case EVENT_KEYRELEASE: return "KeyRelease";
    case 11: return "Trigger";
    case EVENT_CLEANUP: return "CleanUp";
    case EVENT_GESTURE: return "Gesture";
    case EVENT_PRECREATE: return "PreCreate";
    default: return "Unknown";
    }
}

void Name(int32_t index, std::string name)
{
    if (index < 0)
        return;
    if (size_t(index) >= g_Names.size())
        g_Names.resize(size_t(index) + 1);
    g_Names[size_t(index)] = std::move(name);
}

// Every code index the data file's scripts, object events and rooms name.
void NameCodeIndices()
{
    g_Names.clear();
    const DataFileState& s = g_DataFile;
    for (uint32_t i = 0; i < s.scriptCount; ++i) {
        if (s.scripts[i].present && s.scripts[i].name)
            Name(s.scripts[i].code, std::string("qxs_Script_") + s.scripts[i].name);
    }
    for (uint32_t i = 0; i < s.objectCount; ++i) {
        const DataFileObject& o = s.objects[i];
        if (!o.present || !o.name)
            continue;
        for (uint32_t e = 0; e < o.eventCount; ++e) {
            const DataFileEvent& event = o.events[e];
            std::string name = std::string("qxs_Object_") + o.name + "_" + EventName(event.type) + "_";
            // A collision names its other object.
            if (event.type == EVENT_COLLISION && event.number < s.objectCount && s.objects[event.number].present &&
                s.objects[event.number].name)
                name += s.objects[event.number].name;
            else
                name += std::to_string(event.number);
            Name(event.codeIndex, std::move(name));
        }
    }
    for (uint32_t i = 0; i < s.roomCount; ++i) {
        if (s.rooms[i].present && s.rooms[i].name)
            Name(s.rooms[i].creationCode, std::string("qxs_Room_") + s.rooms[i].name + "_Create");
    }
}

// The variable references with one of each user variable name first, declared in that order (its
// slot is its position); every other reference, built-in names among them, resolves by name.
uint32_t OrderVariableRefs()
{
    std::vector<VariableRef*> declared, rest;
    std::unordered_set<std::string> seen;
    for (VariableRef* ref : game::Game_VariableRefs()) {
        if (Variable_BuiltIn_Find(ref->name) < 0 && seen.insert(ref->name).second) {
            ref->id = int32_t(declared.size());
            declared.push_back(ref);
        } else {
            ref->id = -1;
            rest.push_back(ref);
        }
    }
    g_VariableList = declared;
    g_VariableList.insert(g_VariableList.end(), rest.begin(), rest.end());
    g_VariableList.push_back(nullptr);
    return uint32_t(declared.size());
}

template <typename T>
T** NullTerminated(std::vector<T*>& list, const std::vector<T*>& from)
{
    list = from;
    list.push_back(nullptr);
    return list.data();
}

} // namespace

void Code_FillLinkRecord(CodeLinkRecord* record)
{
    *record = {};
    record->dataFile = nullptr;
    record->dataSize = 0;
    // The variable names are declared when the code table is laid out: built-in names are known then.
    record->declaredVariableCount = 0;
    record->instanceVariableCount = 0;
    record->variableRefs = NullTerminated(g_VariableList, game::Game_VariableRefs());
    record->functionRefs = NullTerminated(g_FunctionList, game::Game_FunctionRefs());
    g_Table.assign(1, CodeTableEntry{nullptr, nullptr});
    record->codeCount = 0;
    record->codeTable = g_Table.data();
    record->callStackHead = &ScriptFrameHead;
}

void Game_InstallLink()
{
    Code_FillLinkRecord(&g_Record);
    Code_Link_SetLayout(Game_LayOutCodeTable);
    Code_Link_Set(&g_Record);
}

void Game_RemoveLink()
{
    Code_Link_SetLayout(nullptr);
    Code_Link_Set(nullptr);
    g_Record = {};
    g_Table.clear();
    g_Names.clear();
}

bool Game_LayOutCodeTable()
{
    NameCodeIndices();
    std::unordered_map<std::string, size_t> byName;
    for (size_t i = 0; i < g_Names.size(); ++i) {
        if (!g_Names[i].empty())
            byName.emplace(g_Names[i], i);
    }
    g_Table.assign(g_Names.size() + 1, CodeTableEntry{nullptr, nullptr});
    for (size_t i = 0; i < g_Names.size(); ++i)
        g_Table[i].name = g_Names[i].empty() ? nullptr : g_Names[i].c_str();

    for (const CodeTableEntry& function : game::Game_Functions()) {
        auto found = byName.find(function.name);
        if (found == byName.end()) {
            Error_Fatal("Compiled function %s has no code entry in the game data", function.name);
            return false;
        }
        CodeTableEntry& entry = g_Table[found->second];
        if (entry.function) {
            Error_Fatal("Compiled function %s is registered twice", function.name);
            return false;
        }
        entry.function = function.function;
    }
    for (game::ScriptRef* ref : game::Game_ScriptRefs()) {
        auto found = byName.find(std::string("qxs_Script_") + ref->name());
        if (found == byName.end()) {
            Error_Fatal("Script %s has no code entry in the game data", ref->name());
            return false;
        }
        ref->Resolve(int32_t(found->second));
    }
    const uint32_t declared = OrderVariableRefs();
    g_Record.declaredVariableCount = declared;
    g_Record.instanceVariableCount = declared;
    g_Record.variableRefs = g_VariableList.data();
    g_Record.codeCount = uint32_t(g_Names.size());
    g_Record.codeTable = g_Table.data();
    // Handing the record over again sizes the engine's per-entry state to the new table.
    Code_Link_Set(&g_Record);
    return true;
}

const char* Game_CodeName(int32_t codeIndex)
{
    if (codeIndex < 0 || size_t(codeIndex) >= g_Names.size())
        return "";
    return g_Names[size_t(codeIndex)].c_str();
}
