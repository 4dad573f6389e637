// The facade game code is written against: the parts that are not inline.
#include "game/api/Game_Api.h"

#include "engine/Code/Code_Call.h"
#include "engine/Code/Code_Error.h"
#include "engine/Code/Code_Function.h"
#include "engine/Script/Script_Main.h"
#include "engine/Variable/Variable_Access.h"
#include "engine/Variable/Variable_Names.h"
#include "game/api/Game_Registry.h"

ScriptFrame* ScriptFrameHead = nullptr;

namespace game {

std::vector<CodeTableEntry>& Game_Functions()
{
    static std::vector<CodeTableEntry> functions;
    return functions;
}

std::vector<VariableRef*>& Game_VariableRefs()
{
    static std::vector<VariableRef*> refs;
    return refs;
}

std::vector<FunctionRef*>& Game_FunctionRefs()
{
    static std::vector<FunctionRef*> refs;
    return refs;
}

std::vector<ScriptRef*>& Game_ScriptRefs()
{
    static std::vector<ScriptRef*> refs;
    return refs;
}

GameFunction::GameFunction(const char* name, CompiledFunction function)
{
    Game_Functions().push_back({name, function});
}

GameVar::GameVar(const char* name) : m_ref{name, -1}
{
    Game_VariableRefs().push_back(&m_ref);
}

ScriptRef::ScriptRef(const char* name) : m_name(name), m_index(-1)
{
    Game_ScriptRefs().push_back(this);
}

Builtin::Builtin(const char* name) : m_ref{name, -1}
{
    Game_FunctionRefs().push_back(&m_ref);
}

namespace {

// The argument pointers of a call: most calls take a few, some many.
class ArgumentPointers {
public:
    ArgumentPointers(int32_t argc, Value* args)
        : m_pointers(argc <= kInline ? m_inline : new DynValue*[size_t(argc)])
    {
        for (int32_t i = 0; i < argc; ++i)
            m_pointers[i] = &args[i].v;
    }
    ~ArgumentPointers()
    {
        if (m_pointers != m_inline)
            delete[] m_pointers;
    }
    ArgumentPointers(const ArgumentPointers&) = delete;
    ArgumentPointers& operator=(const ArgumentPointers&) = delete;
    DynValue** get() { return m_pointers; }

private:
    static constexpr int32_t kInline = 16;
    DynValue* m_inline[kInline];
    DynValue** m_pointers;
};

CGameInstance* RunningSelf()
{
    const GameFrame* f = GameFrame::Current();
    return f ? f->self.p : nullptr;
}

CGameInstance* RunningOther()
{
    const GameFrame* f = GameFrame::Current();
    return f ? f->other.p : nullptr;
}

} // namespace

Value Builtin::Call(int32_t argc, Value* args) const
{
    ArgumentPointers pointers(argc, args);
    Value result;
    // Extension functions resolve to indices above the built-ins' and have their own way in.
    if (m_ref.index >= CODE_EXTENSION_BASE)
        VM_CallExtension(RunningSelf(), RunningOther(), &result.v, argc, m_ref.index, pointers.get());
    else
        VM_CallBuiltin(RunningSelf(), RunningOther(), &result.v, argc, m_ref.index, pointers.get());
    return result;
}

Value Game_CallCompiled(CompiledFunction function, int32_t argc, Value* args)
{
    ArgumentPointers pointers(argc, args);
    Value result(0.0);
    function(RunningSelf(), RunningOther(), &result.v, argc, pointers.get());
    return result;
}

Value ScriptRef::Call(int32_t argc, Value* args) const
{
    ArgumentPointers pointers(argc, args);
    Value result(0.0);
    Code_Link_Call(Code_Link_Entry(m_index), RunningSelf(), RunningOther(), &result.v, argc, pointers.get());
    return result;
}

Value script_execute(const Value& index, int32_t argc, const Value* args)
{
    // The engine frees the arguments it is handed.
    std::vector<DynValue> copies(size_t(argc > 0 ? argc : 0));
    for (int32_t i = 0; i < argc; ++i)
        copies[size_t(i)].InitCopy(args[i].v);
    ScriptArguments arguments{argc, copies.data()};
    Value result(0.0);
    Script_Perform(index.i32(), RunningSelf(), RunningOther(), argc, &result.v, &arguments);
    for (DynValue& c : copies)
        c.Destroy();
    return result;
}

Value Game_MissingArgument(int32_t n)
{
    Error_Fatal("referencing argument index out of range %d", n);
    // Only reached while errors are probed: the game reads argument 0 in its place.
    const GameFrame* f = GameFrame::Current();
    if (f && f->argc > 0)
        return Value(*f->args[0]);
    return Value();
}

Value Value::operator[](const Value& index) const
{
    DynValue* element = const_cast<DynValue&>(v).ArrayElement(index.i32());
    if (!element || element == &v)
        return Value();
    return Value(*element);
}

void Value::Set(const Value& index, const Value& value)
{
    DynValue::SetIndexed(v, value.v, index.i32());
}

Value Slot::GetBuiltin() const
{
    Value value;
    Variable_GetValue(m_object, m_id, ARRAY_NO_INDEX, value.v);
    return value;
}

void Slot::SetBuiltin(const Value& value)
{
    Variable_SetValue(m_object, m_id, ARRAY_NO_INDEX, value.v);
}

void Slot::Set(const Value& index, const Value& value)
{
    if (m_slot) {
        DynValue::SetIndexed(*m_slot, value.v, index.i32());
        return;
    }
    Variable_SetValue(m_object, m_id, index.i32(), value.v);
}

Slot GlobalScope::operator[](const GameVar& var) const
{
    if (!Variable_GlobalObject)
        Variable_CreateGlobalObject();
    return Slot(Variable_GlobalObject, var.id());
}

Value TargetSlot::get() const
{
    Value value;
    if (m_checked)
        Variable_GetOfTargetOrError(m_target, m_id, ARRAY_NO_INDEX, &value.v);
    else
        Variable_GetOfTarget(m_target, m_id, ARRAY_NO_INDEX, value.v);
    return value;
}

TargetSlot& TargetSlot::operator=(const Value& value)
{
    if (m_checked)
        Variable_SetOfTargetChecked(m_target, m_id, ARRAY_NO_INDEX, value.v);
    else
        Variable_SetOfTarget(m_target, m_id, ARRAY_NO_INDEX, value.v);
    return *this;
}

} // namespace game
