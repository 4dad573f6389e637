// The debugger's data requests and their answers: status, instances, globals and the paused frame,
// buffers, and the batch of several requests.
#include "engine/Buffer/Buffer_Table.h"
#include "engine/Code/Code_CallStack.h"
#include "engine/Code/Code_CodeObject.h"
#include "engine/Code/Code_VM.h"
#include "engine/Debug/Debug_Link.h"
#include "engine/Debug/Debug_Packet.h"
#include "engine/Debug/Debug_Profiler.h"
#include "engine/Function/Function_Data_Structures/Ds_Table.h"
#include "engine/Object/Object_Instance.h"
#include "engine/Object/Object_ScriptObject.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Room/Room_Class.h"
#include "engine/Run/Run_Frame.h"
#include "engine/Run/Run_Room.h"
#include "engine/Support/Support_Console.h"
#include "engine/Support/Support_Helpers.h"
#include "engine/Variable/Variable_BuiltIn.h"
#include "engine/Variable/Variable_Names.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr int32_t kBatchMax = 64;
constexpr int32_t kListMax = 65536;
constexpr int32_t kBufferBlock = 1024;
constexpr int32_t kNoIndex = int32_t(0x80000000u);

// Memory in use as the status reports it: the reply buffer is not the game's.
uint32_t MemoryInUse(const IBuffer* reply)
{
    const int64_t used = MemoryManager_Total() - (reply ? reply->size : 0);
    return uint32_t(std::max<int64_t>(used, 0));
}

// A built-in instance variable's value on an instance (undefined when there is no such variable).
DynValue Builtin(CGameInstance* instance, const char* name, int32_t index = kNoIndex)
{
    DynValue value = DynValue_Real(0);
    const int32_t id = Variable_BuiltIn_Find(name);
    if (id >= 0 && id < Variable_BuiltInCount && Variable_BuiltIns[id].getter)
        Variable_BuiltIns[id].getter(instance, index, &value);
    return value;
}

double Number(const DynValue& v)
{
    switch (v.Kind()) {
    case KIND_REAL:
    case KIND_BOOL:
        return v.real;
    case KIND_INT32:
        return double(v.i32);
    case KIND_INT64:
        return double(v.i64);
    default:
        return 0.0;
    }
}

struct Field {
    const char* name;
    char type;   // 'u' uint32, 'i' int32, 'f' float32
};

// The instance record's fields before the alarms, between the alarms and the physics fields, and
// the physics fields, each read as its built-in variable reads it.
const Field kHead[] = {{"id", 'u'},           {"object_index", 'u'}, {"x", 'f'},
                       {"y", 'f'},            {"direction", 'f'},    {"friction", 'f'},
                       {"gravity", 'f'},      {"gravity_direction", 'f'}, {"hspeed", 'f'},
                       {"vspeed", 'f'},       {"speed", 'f'},        {"xprevious", 'f'},
                       {"yprevious", 'f'},    {"sprite_index", 'u'}, {"image_alpha", 'f'},
                       {"image_angle", 'f'},  {"image_blend", 'u'},  {"image_index", 'f'},
                       {"image_number", 'u'}, {"image_speed", 'f'},  {"image_xscale", 'f'},
                       {"image_yscale", 'f'}};
const Field kPath[] = {{"path_index", 'u'},       {"path_position", 'f'}, {"path_positionprevious", 'f'},
                       {"path_endaction", 'u'},   {"path_scale", 'f'},    {"path_speed", 'f'},
                       {"path_orientation", 'f'}, {"xstart", 'f'},        {"ystart", 'f'},
                       {"persistent", 'u'},       {"depth", 'f'},         {"visible", 'u'},
                       {"mask_index", 'i'},       {"solid", 'u'},         {"bbox_top", 'i'},
                       {"bbox_bottom", 'i'},      {"bbox_left", 'i'},     {"bbox_right", 'i'},
                       {"sprite_width", 'f'},     {"sprite_height", 'f'}, {"sprite_xoffset", 'f'},
                       {"sprite_yoffset", 'f'}};
const Field kPhysics[] = {{"phy_active", 'u'},          {"phy_fixed_rotation", 'u'},   {"phy_angular_velocity", 'f'},
                          {"phy_linear_velocity_x", 'f'}, {"phy_linear_velocity_y", 'f'}, {"phy_speed_x", 'f'},
                          {"phy_speed_y", 'f'},         {"phy_position_x", 'f'},       {"phy_position_y", 'f'},
                          {"phy_rotation", 'f'},        {"phy_bullet", 'u'},           {"phy_com_x", 'f'},
                          {"phy_com_y", 'f'},           {"phy_dynamic", 'u'},          {"phy_kinematic", 'u'},
                          {"phy_inertia", 'f'},         {"phy_mass", 'f'},             {"phy_sleeping", 'u'}};
const Field kTimeline[] = {{"timeline_index", 'u'}, {"timeline_running", 'u'}, {"timeline_speed", 'f'},
                           {"timeline_position", 'f'}, {"timeline_loop", 'u'}};

void WriteField(DebugWriter& w, CGameInstance* instance, const Field& f, int32_t index = kNoIndex)
{
    DynValue v = Builtin(instance, f.name, index);
    const double x = Number(v);
    v.Destroy();
    if (f.type == 'f')
        w.F32(float(x));
    else if (f.type == 'i')
        w.S32(int32_t(x));
    else
        w.U32(uint32_t(int64_t(x)));
}

template <size_t N>
void WriteFields(DebugWriter& w, CGameInstance* instance, const Field (&fields)[N])
{
    for (const Field& f : fields)
        WriteField(w, instance, f);
}

// Counted (slot key + base, value) pairs of the object's set variables.
void WriteSlotMap(DebugWriter& w, const CScriptObject* object, int32_t base)
{
    const int32_t at = w.Reserve();
    uint32_t n = 0;
    if (object && object->slotMap) {
        const SlotMap* map = object->slotMap;
        for (int32_t i = 0; i < map->Capacity(); ++i) {
            const SlotMap::Entry& e = map->Entries()[i];
            if (int32_t(e.hash) <= 0 || !e.value || e.value->Kind() == KIND_UNSET)
                continue;
            w.S32(e.key + base);
            Debug_WriteValue(w, *e.value);
            ++n;
        }
    }
    w.Patch(at, n);
}

void WriteInstance(DebugWriter& w, CGameInstance* instance)
{
    if (instance->flags & INSTANCE_BBOX_DIRTY)
        Compute_BoundingBox(instance, false);
    WriteFields(w, instance, kHead);
    for (int32_t a = 0; a < INSTANCE_ALARM_COUNT; ++a)
        WriteField(w, instance, {"alarm", 'u'}, a);
    WriteFields(w, instance, kPath);
    if (instance->physicsObject) {
        WriteFields(w, instance, kPhysics);
    } else {
        for (size_t i = 0; i < std::size(kPhysics); ++i)
            w.U32(0);
    }
    WriteFields(w, instance, kTimeline);
    if (LayerGameFlag)
        w.F32(float(instance->layer));
    WriteSlotMap(w, instance, VARIABLE_USER_BASE);
}

void WriteDsCounts(DebugWriter& w)
{
    w.U32(uint32_t(DsList_CountDefined()));
    w.U32(uint32_t(DsStack_CountDefined()));
    w.U32(uint32_t(DsMap_CountDefined()));
    w.U32(uint32_t(DsQueue_CountDefined()));
    w.U32(uint32_t(DsPriority_CountDefined()));
    w.U32(uint32_t(DsGrid_CountDefined()));
}

void WriteInstanceIds(DebugWriter& w, bool asked)
{
    const int32_t at = w.Reserve();
    uint32_t n = 0;
    if (asked && Run_CurrentRoom) {
        for (CGameInstance* i = Run_CurrentRoom->firstActive; i; i = i->next, ++n) {
            w.U32(uint32_t(i->id));
            w.U32(uint32_t(i->object_index));
        }
    }
    w.Patch(at, n);
}

void WriteGlobalVars(DebugWriter& w, bool asked)
{
    if (!asked || !Variable_GlobalObject) {
        w.U32(0);
        return;
    }
    // The global names are known to the debugger from the game structure: no name is sent.
    const int32_t at = w.Reserve();
    uint32_t n = 0;
    if (const SlotMap* map = Variable_GlobalObject->slotMap) {
        for (int32_t i = 0; i < map->Capacity(); ++i) {
            const SlotMap::Entry& e = map->Entries()[i];
            if (int32_t(e.hash) <= 0 || !e.value || e.value->Kind() == KIND_UNSET)
                continue;
            w.S32(e.key);
            if (LayerGameFlag)
                w.U32(0);
            Debug_WriteValue(w, *e.value);
            ++n;
        }
    }
    w.Patch(at, n);
}

uint64_t HandleOfBuffer(const VMBuffer* buffer)
{
    for (const CCode* c = Code_ListHead(); buffer && c; c = c->next)
        if (c->bytecode == buffer)
            return Debug_CodeHandle(c);
    return 0;
}

void WriteArguments(DebugWriter& w, const DynValue* arguments, int32_t count)
{
    count = arguments ? std::max(count, 0) : 0;
    w.U32(uint32_t(count));
    for (int32_t i = 0; i < count; ++i)
        Debug_WriteValue(w, arguments[i]);
}

void WriteCallEntry(DebugWriter& w, const VMBuffer* buffer, int32_t pc, const CGameInstance* self,
                    const CGameInstance* other, const DynValue* arguments, int32_t argCount,
                    const CScriptObject* locals)
{
    w.U64(HandleOfBuffer(buffer));
    w.U32(uint32_t(pc));
    w.U32(self ? uint32_t(self->id) : 0);
    w.U32(other ? uint32_t(other->id) : 0);
    WriteArguments(w, arguments, argCount);
    WriteSlotMap(w, locals, 0);
}

// The bytecode calls under the current frame: each older frame's own state, and per frame the
// state each of its calls saved, newest first (at most 100 a frame).
void WriteCallFrames(DebugWriter& w, const VMExecFrame* frame, bool asked, bool withLocals)
{
    if (!asked) {
        w.U32(0xFFFFFFFFu);
        return;
    }
    WriteArguments(w, frame->arguments, frame->argCount);
    const int32_t at = w.Reserve();
    uint32_t n = 0;
    for (const VMExecFrame* f = frame; f; f = f->older) {
        if (f != frame) {
            WriteCallEntry(w, f->buffer, f->currentOffset, f->self, f->other, f->arguments, f->argCount,
                           withLocals ? f->locals : nullptr);
            ++n;
        }
        const uint8_t* record = f->callRecord;
        for (int32_t k = 0; record && k < std::min(f->callDepth, 100); ++k) {
            VMCallRecord r;
            std::memcpy(&r, record, sizeof r);
            if (!r.buffer)
                break;
            const uint8_t* top = f->StackTop();
            WriteCallEntry(w, r.buffer, r.savedPc, r.self, r.other,
                           reinterpret_cast<const DynValue*>(top - r.argumentsDistance), r.savedArgCount,
                           withLocals ? r.locals : nullptr);
            ++n;
            record = r.previousRecord < 0 ? nullptr : top - r.previousRecord;
        }
    }
    w.Patch(at, n);
}

// The paused state: the running bytecode frame, globals, data structures and instances, the call
// stack of compiled code and the last error.
void WriteFrame(DebugWriter& w, int32_t flags)
{
    if (const VMExecFrame* frame = VM_CurrentFrame) {
        w.U64(HandleOfBuffer(frame->buffer));
        w.U32(uint32_t(frame->currentOffset));
        w.U32(frame->self ? uint32_t(frame->self->id) : 0);
        w.U32(frame->other ? uint32_t(frame->other->id) : 0);
        WriteSlotMap(w, (flags & 16) ? frame->locals : nullptr, 0);
        if ((flags & 32) && frame->self) {
            w.U32(1);
            WriteInstance(w, frame->self);
        } else {
            w.U32(0);
        }
        WriteCallFrames(w, frame, (flags & 64) != 0, (flags & 16) != 0);
    } else {
        w.U64(0xFFFFFFFFFFFFFFFFull);
    }
    WriteGlobalVars(w, (flags & 8) != 0);
    w.String("");   // no console capture
    WriteDsCounts(w);
    WriteInstanceIds(w, (flags & 1) != 0);
    w.U32(0);       // no render states
    // The compiled code's call stack, newest first.
    if (flags & 4) {
        const int32_t at = w.Reserve();
        uint32_t n = 0;
        for (const ScriptFrame* f = *Code_ScriptFrameHead; f && n < 100; f = f->previous, ++n) {
            w.String(f->name ? f->name : "");
            w.S32(int32_t(f->line));
        }
        w.Patch(at, n);
    }
    w.String("");   // no last error
}

void WriteStatus(DebugWriter& w, DebugReader& r, const IBuffer* reply)
{
    const uint32_t a = r.U32();
    const int32_t flags = r.S32();
    if (!r.ok)
        return;
    g_Profiler.SetEnabled((flags & 1) != 0);
    w.U32(Run_FrameState.pausedByDebugger ? 1 : 0);
    w.U32(a);
    Debug_WriteFrameTimes(w);
    w.U32(MemoryInUse(reply));
    w.U64(0);
    if (LayerGameFlag)
        Debug_WriteMessages(w);
    w.String("");   // no console capture
    g_Profiler.WriteToBuffer(w.b);
}

void WriteInstances(DebugWriter& w, DebugReader& r)
{
    const int32_t n = r.Count(kListMax, 4);
    w.U32(uint32_t(n));
    for (int32_t i = 0; i < n; ++i) {
        const int32_t id = r.S32();
        w.U32(uint32_t(id));
        CGameInstance* instance = Instance_Find(id);
        if (instance) {
            w.U32(1);
            WriteInstance(w, instance);
        } else {
            w.U32(0);
        }
    }
}

void WriteBuffers(DebugWriter& w, DebugReader& r)
{
    const int32_t n = r.Count(kListMax, 8);
    w.U32(uint32_t(n));
    for (int32_t i = 0; i < n; ++i) {
        const int32_t index = r.S32();
        const uint32_t block = r.U32();
        w.U32(uint32_t(index));
        IBuffer* buffer = Buffer_Get(index);
        if (!buffer || buffer == w.b || buffer->size < 0) {
            w.U32(0xFFFFFFFFu);
            continue;
        }
        const int64_t size = buffer->size;
        int64_t offset = int64_t(block) * kBufferBlock;
        if (offset >= size)
            offset = size > 0 ? ((size - 1) / kBufferBlock) * kBufferBlock : 0;
        const int32_t count = int32_t(std::min<int64_t>(size - offset, kBufferBlock));
        w.U32(uint32_t(size));
        w.U32(uint32_t(buffer->kind));
        w.U32(uint32_t(buffer->alignment));
        w.U32(uint32_t(buffer->cursor));
        w.U32(uint32_t(offset));
        w.U32(uint32_t(count));
        if (count > 0)
            w.Bytes(buffer->data + offset, count);
    }
}

void WriteDataStructures(DebugWriter& w, DebugReader& r)
{
    const int32_t n = r.Count(kListMax, 12);
    w.U32(uint32_t(n));
    for (int32_t i = 0; i < n; ++i) {
        const int32_t kind = r.S32();
        const int32_t handle = r.S32();
        const int32_t start = r.S32();
        w.U32(uint32_t(kind));
        w.U32(uint32_t(handle));
        w.U32(uint32_t(std::max(start, 0)));
        Debug_WriteDsWindow(w, kind, handle, start);
    }
}

void SetDsItem(DebugWriter& w, DebugReader& r)
{
    const int32_t kind = r.S32();
    const int32_t handle = r.S32();
    const int32_t item = r.S32();
    const int32_t row = r.S32();
    const uint32_t form = r.U32();
    DynValue value = DynValue_Undefined();
    if (form == 1) {
        const int32_t length = r.S32();
        const uint8_t* bytes = length >= 0 ? r.Take(length) : nullptr;
        if (!bytes)
            r.ok = false;
        else
            Value_SetString(value, std::string(reinterpret_cast<const char*>(bytes), size_t(length)).c_str());
    } else {
        value = DynValue_Real(r.F64());
    }
    if (r.ok)
        w.U32(Debug_SetDsItem(kind, handle, item, row, value) ? 1 : 0);
    value.Destroy();
}

// Requests whose subjects this link cannot name (arrays, script objects, watch code, images) are
// answered with their "nothing there" forms.
void WriteUnavailable(DebugWriter& w, uint32_t command, DebugReader& r)
{
    switch (command) {
    case 8: {
        const int32_t n = r.Count(kListMax, 8);
        w.U32(uint32_t(n));
        for (int32_t i = 0; i < n; ++i) {
            w.U64(r.U64());
            w.U32(0);
        }
        break;
    }
    case 12: {
        const int32_t n = r.Count(kListMax, 12);
        w.U32(uint32_t(n));
        for (int32_t i = 0; i < n; ++i) {
            w.U64(r.U64());
            r.S32();
            w.U32(0);
            w.U32(0);
            w.U32(0);
        }
        break;
    }
    case 18: {
        const int32_t n = r.Count(kListMax, 8);
        w.U32(uint32_t(n));
        for (int32_t i = 0; i < n; ++i) {
            r.U32();
            r.U32();
            w.S32(-1);
        }
        break;
    }
    default:
        break;
    }
}

// The watch request: every watch is parsed and bounded, none is run.
void WriteWatches(DebugWriter& w, DebugReader& r)
{
    const int32_t n = r.Count(kListMax, 8);
    w.U32(uint32_t(n));
    auto skipString = [&] {
        const int32_t length = r.S32();
        if (length < 0 || !r.Take(length))
            r.ok = false;
    };
    for (int32_t i = 0; i < n && r.ok; ++i) {
        const uint32_t id = r.U32();
        skipString();
        const int32_t codeSize = r.S32();
        if (codeSize < 0 || !r.Take(codeSize))
            r.ok = false;
        for (int32_t group = 0; group < 2 && r.ok; ++group) {
            const int32_t names = r.Count(kListMax, 4);
            for (int32_t k = 0; k < names && r.ok; ++k) {
                skipString();
                const int32_t uses = r.Count(kListMax, group == 0 ? 8 : 4);
                r.Take(uses * (group == 0 ? 8 : 4));
            }
        }
        const int32_t strings = r.Count(kListMax, 4);
        for (int32_t k = 0; k < strings && r.ok; ++k)
            skipString();
        const int32_t stringUses = r.Count(kListMax, 4);
        r.Take(stringUses * 4);
        w.U32(id);
        DynValue text = DynValue_Undefined();
        Value_SetString(text, "Unable to evaluate");
        Debug_WriteValue(w, text);
        text.Destroy();
    }
}

// One request's answer; false when the request could not be read.
bool WriteRequest(DebugWriter& w, uint32_t command, DebugReader& r, const IBuffer* reply, bool inBatch)
{
    switch (command) {
    case 1:
        WriteStatus(w, r, reply);
        break;
    case 7:
        WriteInstances(w, r);
        break;
    case 10:
        WriteWatches(w, r);
        break;
    case 11: {
        const int32_t flags = r.S32();
        if (!r.ok)
            break;
        const bool paused = Run_FrameState.pausedByDebugger;
        w.U32(paused ? 1 : 0);
        if (!paused) {
            WriteGlobalVars(w, (flags & 8) != 0);
            WriteDsCounts(w);
            WriteInstanceIds(w, (flags & 1) != 0);
        } else {
            w.U32(MemoryInUse(reply));
            w.U64(0);
            WriteFrame(w, flags);
        }
        break;
    }
    case 15:
        w.U32(0xFFFFFFFFu);
        break;
    case 16:
        WriteBuffers(w, r);
        break;
    case 13:
        WriteDataStructures(w, r);
        break;
    case 17:
        SetDsItem(w, r);
        break;
    case 8:
    case 12:
    case 18:
        WriteUnavailable(w, command, r);
        break;
    case 19: {
        if (inBatch) {
            r.ok = false;
            break;
        }
        const int32_t n = r.Count(kBatchMax, 4);
        w.U32(uint32_t(n));
        for (int32_t i = 0; i < n && r.ok; ++i) {
            const uint32_t request = r.U32();
            w.U32(request);
            if (!WriteRequest(w, request, r, reply, true))
                break;
        }
        break;
    }
    default:
        g_DebugConsole.Output("Debug_ReadCommand: unknown command %d\n", int(command));
        break;
    }
    return r.ok;
}

} // namespace

uint64_t Debug_CodeHandle(const CCode* code)
{
    return code && code->codeIndex >= 0 ? (uint64_t(uint32_t(code->codeIndex)) + 1) << 32 : 0;
}

CCode* Debug_CodeFromHandle(uint64_t handle, int32_t* offset)
{
    const uint64_t index = (handle >> 32) - 1;
    const uint32_t at = uint32_t(handle);
    for (CCode* code = Code_ListHead(); code; code = code->next) {
        if (uint64_t(code->codeIndex) != index || !code->bytecode)
            continue;
        const VMBuffer* b = code->bytecode;
        // Only the start of an instruction can hold a breakpoint.
        for (int32_t pc = 0; pc < b->size;) {
            if (uint32_t(pc) == at) {
                *offset = pc;
                return code;
            }
            if (pc + 4 > b->size)
                break;
            uint32_t word;
            std::memcpy(&word, b->words + pc, 4);
            word = VM_BreakpointSavedWord(b->words + pc, word);
            pc += 4 + VM_WordOperandBytes(word);
        }
        return nullptr;
    }
    return nullptr;
}

void Debug_WriteValue(DebugWriter& w, const DynValue& value)
{
    w.U32(value.kind);
    switch (value.Kind()) {
    case KIND_REAL:
    case KIND_BOOL:
        w.F64(value.real);
        break;
    case KIND_STRING:
        w.String(value.str && value.str->text ? value.str->text : nullptr);
        break;
    case KIND_ARRAY:
    case KIND_PTR:
    case KIND_OBJECT:
        // Never an address: these are not browsable through this link.
        w.U64(0);
        break;
    case KIND_INT64:
        w.U64(uint64_t(value.i64));
        break;
    case KIND_INT32:
        w.S32(value.i32);
        break;
    default:
        break;
    }
}

int32_t Debug_AnswerRequest(IBuffer* reply, uint32_t command, DebugReader& request)
{
    DebugWriter w{reply};
    w.Begin(command);
    if (!WriteRequest(w, command, request, reply, false)) {
        DebugOutput("Debug_ReadCommand: malformed request %d\n", int(command));
        return 0;
    }
    return w.Finish();
}
