// The game-structure packet (code, objects and their events, scripts, names, room code and time
// lines) and the debug-information packet.
#include "engine/Code/Code_CodeObject.h"
#include "engine/Code/Code_Function.h"
#include "engine/Code/Code_VM.h"
#include "engine/Debug/Debug_Link.h"
#include "engine/Debug/Debug_Packet.h"
#include "engine/Object/Object_Event.h"
#include "engine/Object/Object_Type.h"
#include "engine/Platform/Platform_OsInfo.h"
#include "engine/Room/Room_Class.h"
#include "engine/Room/Room_List.h"
#include "engine/Runner/Runner_Form.h"
#include "engine/Script/Script_Main.h"
#include "engine/Support/Support_Console.h"
#include "engine/Support/Support_Helpers.h"
#include "engine/TimeLine/TimeLine_Main.h"
#include "engine/Variable/Variable_Names.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

constexpr uint32_t kTagVersion = 0x5645525F;   // VER_
constexpr uint32_t kTagCode = 0x434F4445;      // CODE
constexpr uint32_t kTagObjects = 0x4F424A5F;   // OBJ_
constexpr uint32_t kTagScripts = 0x53435254;   // SCRT
constexpr uint32_t kTagNames = 0x46554E43;     // FUNC
constexpr uint32_t kTagRoomCode = 0x43434F44;  // CCOD
constexpr uint32_t kTagTimeLines = 0x544D4C4E; // TMLN
constexpr int32_t kEventTypes = 15;
constexpr int32_t kLocalBase = 200000;

void WriteCodeRef(DebugWriter& w, const CCode* code)
{
    w.U32(code ? uint32_t(code->codeIndex) : 0xFFFFFFFFu);
    w.U64(Debug_CodeHandle(code));
}

void WriteCodeBlocks(DebugWriter& w)
{
    w.U32(kTagCode);
    w.U32(uint32_t(Code_ListCount()));
    for (const CCode* code = Code_ListHead(); code; code = code->next) {
        w.U32(uint32_t(code->codeIndex));
        w.String(code->name);
        const VMBuffer* b = code->compiledEntry ? nullptr : code->bytecode;
        if (!b || b->size <= 0) {
            w.U32(0);
            continue;
        }
        w.U32(uint32_t(b->size));
        // The bytes as loaded: breakpoints show as the words they cover.
        for (int32_t at = 0; at + 4 <= b->size; at += 4) {
            uint32_t word;
            std::memcpy(&word, b->words + at, 4);
            w.U32(VM_BreakpointSavedWord(b->words + at, word));
        }
        for (int32_t at = b->size & ~3; at < b->size; ++at)
            w.U8(b->words[at]);
        for (int32_t pad = b->size; pad % 4 != 0; ++pad)
            w.U8(0);
    }
    g_DebugConsole.Output("%d code buffers added (%d)\n", Code_ListCount(), w.Tell());
}

void WriteObjectTypes(DebugWriter& w)
{
    w.U32(kTagObjects);
    const int32_t countAt = w.Reserve();
    uint32_t count = 0;
    for (int32_t i = 0; i < Object_Count; ++i) {
        const CObjectType* type = Object_GetObject(i);
        if (!type)
            continue;
        ++count;
        w.U32(uint32_t(i));
        w.U32(type->flags);
        w.U32(uint32_t(type->spriteIndex));
        w.U32(uint32_t(type->maskIndex));
        w.U32(uint32_t(type->depth));
        w.U32(uint32_t(type->parentIndex));
        w.String(type->name);
        for (int32_t t = 0; t < kEventTypes; ++t) {
            std::vector<std::pair<int32_t, const CEvent*>> events;
            if (type->eventMap) {
                for (int32_t k = 0; k < type->eventMap->Capacity(); ++k) {
                    const auto& e = type->eventMap->Entries()[k];
                    if (int32_t(e.hash) > 0 && e.value && Event_KeyType(e.key) == t)
                        events.emplace_back(Event_KeyNumber(e.key), e.value);
                }
            }
            std::sort(events.begin(), events.end(),
                      [](const auto& a, const auto& b) { return a.first < b.first; });
            w.U32(uint32_t(events.size()));
            for (const auto& [number, event] : events) {
                w.U32(uint32_t(number));
                WriteCodeRef(w, event->code);
                w.String(event->code ? event->code->name : nullptr);
            }
        }
    }
    w.Patch(countAt, count);
}

void WriteScripts(DebugWriter& w)
{
    w.U32(kTagScripts);
    w.U32(uint32_t(Script_Count()));
    for (int32_t i = 0; i < Script_Count(); ++i) {
        const CScript* script = Script_GetScript(i);
        const int32_t index = script ? script->codeIndex : -1;
        w.S32(index);
        if (index >= 0) {
            const CCode* code = script->code;
            const uint64_t start = Debug_CodeHandle(code);
            w.U64(start);
            w.U64(start + uint64_t(code && code->bytecode ? code->bytecode->size : 0));
        }
        w.String(script ? script->name : nullptr);
    }
}

void WriteNames(DebugWriter& w)
{
    const bool extended = LayerGameFlag;
    w.U32(kTagNames);
    w.U32(uint32_t(Code_Function_Count()));
    for (int32_t i = 0; i < Code_Function_Count(); ++i) {
        const BuiltinEntry* entry = Code_Function_Entry(i);
        w.String(entry ? entry->name : nullptr);
    }
    if (!extended)
        w.U32(0);   // extension functions are reached through their own table, not by name
    auto names = [&](int32_t scope, int32_t count) {
        const int32_t at = w.Reserve();
        for (int32_t i = 0; i < count; ++i) {
            w.U32(uint32_t(VARIABLE_USER_BASE + i));
            w.String(Variable_GetName(nullptr, scope, VARIABLE_USER_BASE + i));
        }
        w.Patch(at, uint32_t(count));
    };
    names(VARIABLE_SCOPE_INSTANCE, Code_Variable_InstanceCount());
    names(VARIABLE_SCOPE_GLOBAL, Code_Variable_GlobalCount());
    w.U32(uint32_t(Code_Variable_LocalsCount()));
    for (int32_t g = 0; g < Code_Variable_LocalsCount(); ++g) {
        CodeLocals locals{};
        Code_Variable_GetLocals(g, &locals);
        w.String(locals.codeName);
        w.U32(uint32_t(locals.count));
        for (int32_t i = 0; i < locals.count; ++i) {
            w.U32(uint32_t(kLocalBase + i));
            w.String(locals.names ? locals.names[i] : nullptr);
        }
    }
    if (!extended) {
        w.U64(0);   // no address of the name table
        w.U32(0);
    }
}

void WriteRoomCode(DebugWriter& w)
{
    w.U32(kTagRoomCode);
    const int32_t rooms = Room_Count();
    w.U32(uint32_t(rooms));
    for (int32_t r = 0; r < rooms; ++r) {
        const CGameRoom* room = Room_Get(r);
        w.String(room ? room->name : nullptr);
        if (room && room->creationCode)
            WriteCodeRef(w, room->creationCode);
        else
            w.U32(0xFFFFFFFFu);
        const int32_t at = w.Reserve();
        uint32_t n = 0;
        if (room && room->definition) {
            for (int32_t i = 0; i < room->definition->instanceCount; ++i) {
                const RoomInstanceDefinition& d = room->definition->instances[i];
                const CCode* code = Code_GetCode(d.creationCode);
                if (d.creationCode < 0 || !code)
                    continue;
                WriteCodeRef(w, code);
                w.String(code->name);
                w.U32(uint32_t(d.id));
                ++n;
            }
        }
        w.Patch(at, n);
    }
}

void WriteTimeLines(DebugWriter& w)
{
    w.U32(kTagTimeLines);
    const int32_t count = TimeLine_Count();
    w.U32(uint32_t(count));
    for (int32_t t = 0; t < count; ++t) {
        const CTimeLine* line = TimeLine_GetTimeLine(t);
        w.String(TimeLine_GetName(t));
        const int32_t moments = line ? line->GetCount() : 0;
        w.U32(uint32_t(moments));
        for (int32_t m = 0; m < moments; ++m) {
            w.U32(uint32_t(line->GetTime(m)));
            const uintptr_t content = line->GetEvent(m);
            const CCode* code = nullptr;
            if (content & 1) {
                const CScript* script = Script_GetScript(int32_t(content >> 1));
                code = script ? script->code : nullptr;
            } else if (content) {
                code = reinterpret_cast<const CEvent*>(content)->code;
            }
            WriteCodeRef(w, code);
        }
    }
}

} // namespace

int32_t Debug_SendGameStructure(IBuffer* reply)
{
    DebugWriter w{reply};
    w.Begin(2);
    w.U32(kTagVersion);
    w.U32(9);
    w.U32(uint32_t(Platform_GetOsType()));
    WriteCodeBlocks(w);
    WriteObjectTypes(w);
    WriteScripts(w);
    WriteNames(w);
    WriteRoomCode(w);
    WriteTimeLines(w);
    const int32_t length = w.Finish();
    g_DebugConsole.Output("Debug_SendGameStructure: packet size %d\n", length);
    return length;
}

int32_t Debug_SendQVDebug(IBuffer* reply)
{
    DebugWriter w{reply};
    reply->Seek(buffer_seek_start, 0);
    w.U32(DEBUG_PACKET_MARKER);
    w.U32(0);
    const DataFileDebugInfo& info = g_DataFile.debug;
    if (info.data && info.length > 0)
        w.Bytes(info.data, int32_t(info.length));
    else
        w.U32(0);
    const int32_t length = w.Finish();
    g_DebugConsole.Output("Debug_SendQVDebug: packet size %d\n", length);
    return length;
}
