// The facade game code is written against: the whole boundary between the game and the engine.
// Game sources include this header and the resource constants ("standin/Standin_Resources.h":
// obj_block, spr_WhitePixel ...) and nothing deeper.
//
//   QXS_VAR(xspd);                       a variable the file uses, resolved by name at load
//   QXS_BUILTIN(lengthdir_x);            a built-in the file calls, resolved by name at load
//   QXS_SCRIPT(AddMotion) { ... }        a script: registers qxs_Script_AddMotion
//   QXS_EVENT(MasterClass, Create, 0)    an object event: registers qxs_Object_MasterClass_Create_0
//
// Inside a body `self` and `other` are the running instances, `arg(n)` reads argument n with the
// engine's range check, `self[xspd]` is a variable of self, `global[ENUM]` a global one, `of(id)[x]`
// a variable of another target, and `WITH (target) { ... }` visits instances. Values follow the
// engine's rules: reals compare within the math epsilon and count as true above 0.5.
#pragma once

#include "engine/Code/Code_CallStack.h"
#include "engine/Code/Code_Link.h"
#include "engine/Code/Code_Operators.h"
#include "engine/Code/Code_Value.h"
#include "engine/Code/Code_With.h"
#include "engine/Object/Object_Instance.h"
#include "engine/Support/Support_Convert.h"

#include <cmath>
#include <concepts>
#include <cstdint>

// The head of the debug call stack; the link record hands its address to the engine.
extern ScriptFrame* ScriptFrameHead;

// Compiled functions of hand-written engine tests mark their frames with these; game functions get
// their frame from QXS_SCRIPT / QXS_EVENT and mark lines with QXS_LINE() alike.
#define QXS_FRAME(name) ScriptFrameScope qxsFrame(ScriptFrameHead, name)
#define QXS_LINE() qxsFrame.SetLine(__LINE__)

namespace game {

class Value;
class Slot;

// The engine's constants for no instance and every instance.
constexpr int32_t noone = -4;
constexpr int32_t all = -3;

// ---- values

// An owned DynValue: a temporary or a local of game code, freed on every way out.
class Value {
public:
    DynValue v;

    Value() : v(DynValue_Undefined()) {}
    Value(double x) : v(DynValue_Real(x)) {}
    Value(int x) : v(DynValue_Real(x)) {}
    Value(const char* text) : v(DynValue_Undefined()) { Value_MakeString(v, text); }
    // A copy of an engine value.
    explicit Value(const DynValue& d) { Copy(d); }
    Value(const Value& other) { Copy(other.v); }
    Value(Value&& other) noexcept
    {
        if (other.v.IsReferenceKind())
            v.MoveFrom(other.v);
        else
            v.CopyBits(other.v);
    }
    ~Value() { v.Destroy(); }
    Value& operator=(const Value& other)
    {
        if (!v.IsReferenceKind() && !other.v.IsReferenceKind())
            v.CopyBits(other.v);
        else
            v.Assign(other.v);
        return *this;
    }
    Value& operator=(Value&& other) noexcept
    {
        if (this != &other) {
            v.Destroy();
            v.MoveFrom(other.v);
        }
        return *this;
    }

    // Takes over an engine value that the caller owned (a result of the engine's operators).
    static Value Take(DynValue d)
    {
        Value taken;
        taken.v.MoveFrom(d);
        return taken;
    }
    static Value Int64(int64_t x) { return Take(DynValue_Int64(x)); }
    static Value Bool(bool b) { return Take(DynValue_Bool(b)); }

    bool IsReal() const { return v.kind == KIND_REAL; }
    bool IsUndefined() const { return v.Kind() == KIND_UNDEFINED; }
    // Native forms, with the engine's conversion errors for a wrong kind.
    double real() const { return IsReal() ? v.real : DynValue_ToReal(v); }
    int32_t i32() const { return IsReal() ? Real_ToInt32(v.real) : DynValue_ToInt32(v); }
    explicit operator bool() const { return IsReal() ? v.real > 0.5 : DynValue_ToBool(v); }

    // Element i of an array value (a copy), with the engine's index errors; [row][column] is
    // element at(row, column).
    Value operator[](const Value& index) const;
    // Writes element i (making this an array when it is none).
    void Set(const Value& index, const Value& value);

    Value& operator+=(const Value& r);
    Value& operator-=(const Value& r);
    Value& operator*=(const Value& r);
    Value& operator/=(const Value& r);

private:
    // A value that holds no reference is copied bit for bit, as the engine's copy does, in two
    // halves: slots and temporaries are written a field at a time, and one 16-byte load of a value
    // just written so waits for the stores to drain.
    void Copy(const DynValue& d)
    {
        if (d.IsReferenceKind())
            v.InitCopy(d);
        else
            v.CopyBits(d);
    }
};

// The element index of [row][column].
inline int32_t at(const Value& row, const Value& column)
{
    return row.i32() * ARRAY_ROW_STRIDE + column.i32();
}

// Both operands plain reals: the engine's operators give exactly the native result there. The
// real kind word is 0, so one test covers both.
static_assert(KIND_REAL == 0);
inline bool Game_BothReal(const DynValue& a, const DynValue& b)
{
    return (a.kind | b.kind) == KIND_REAL;
}

inline Value operator+(const Value& a, const Value& b)
{
    return Game_BothReal(a.v, b.v) ? Value(a.v.real + b.v.real) : Value::Take(DynValue_Add(a.v, b.v));
}
inline Value operator-(const Value& a, const Value& b)
{
    return Game_BothReal(a.v, b.v) ? Value(a.v.real - b.v.real) : Value::Take(DynValue_Sub(a.v, b.v));
}
inline Value operator*(const Value& a, const Value& b)
{
    return Game_BothReal(a.v, b.v) ? Value(a.v.real * b.v.real) : Value::Take(DynValue_Mul(a.v, b.v));
}
inline Value operator/(const Value& a, const Value& b)
{
    return Game_BothReal(a.v, b.v) ? Value(a.v.real / b.v.real) : Value::Take(DynValue_Div(a.v, b.v));
}
// `mod`: the remainder with the sign of the dividend; 0 stops the game with "unable to mod by 0".
inline Value operator%(const Value& a, const Value& b)
{
    if (Game_BothReal(a.v, b.v) && b.v.real != 0)
        return Value(std::fmod(a.v.real, b.v.real));
    return Value::Take(DynValue_Mod(a.v, b.v));
}
inline Value operator-(const Value& a)
{
    return a.IsReal() ? Value(-a.v.real) : Value::Take(DynValue_Negate(a.v));
}
// `div`: both sides truncated to whole numbers, the quotient truncated.
inline Value div(const Value& a, const Value& b)
{
    return Value::Take(DynValue_IntDiv(a.v, b.v));
}

inline Value& Value::operator+=(const Value& r)
{
    if (Game_BothReal(v, r.v))
        v.real += r.v.real;
    else
        v.AddAssign(r.v);
    return *this;
}
inline Value& Value::operator-=(const Value& r)
{
    if (Game_BothReal(v, r.v))
        v.real -= r.v.real;
    else
        v.SubAssign(r.v);
    return *this;
}
inline Value& Value::operator*=(const Value& r)
{
    if (Game_BothReal(v, r.v))
        v.real *= r.v.real;
    else
        v.MulAssign(r.v);
    return *this;
}
inline Value& Value::operator/=(const Value& r)
{
    if (Game_BothReal(v, r.v))
        v.real /= r.v.real;
    else
        v.DivAssign(r.v);
    return *this;
}

// The three-way comparison of compiled code: equality never raises conversion errors, ordering
// does. Two numbers differing by no more than the math epsilon are equal; a NaN difference too.
inline bool Game_IsNumber(const DynValue& a)
{
    return a.Kind() == KIND_REAL || a.Kind() == KIND_BOOL;
}
inline int32_t Game_CompareNumbers(double a, double b)
{
    const double d = a - b;
    if (d != d || std::fabs(d) <= MathEpsilon)
        return 0;
    return d < 0 ? -1 : 1;
}
inline int32_t Game_Compare(const DynValue& a, const DynValue& b, bool raise)
{
    if (Game_IsNumber(a) && Game_IsNumber(b))
        return Game_CompareNumbers(a.real, b.real);
    return DynValue_Compare(a, b, raise, MathEpsilon);
}

inline bool operator==(const Value& a, const Value& b) { return Game_Compare(a.v, b.v, false) == 0; }
inline bool operator!=(const Value& a, const Value& b) { return Game_Compare(a.v, b.v, false) != 0; }
inline bool operator<(const Value& a, const Value& b) { return Game_Compare(a.v, b.v, true) < 0; }
inline bool operator<=(const Value& a, const Value& b) { return Game_Compare(a.v, b.v, true) <= 0; }
inline bool operator>(const Value& a, const Value& b) { return Game_Compare(a.v, b.v, true) > 0; }
inline bool operator>=(const Value& a, const Value& b) { return Game_Compare(a.v, b.v, true) >= 0; }

// ---- variables

// A variable name the game code uses, declared in its own source file (QXS_VAR) and given its id
// by the loader: a built-in variable's index, or 100000 + the slot of a user variable.
class GameVar {
public:
    explicit GameVar(const char* name);
    GameVar(const GameVar&) = delete;
    GameVar& operator=(const GameVar&) = delete;
    int32_t id() const { return m_ref.id; }
    const char* name() const { return m_ref.name; }

private:
    VariableRef m_ref;
};

// One variable of one object: a user variable is its slot; a built-in one goes through the
// engine's getter and setter. Assigning to a Slot writes the variable.
class Slot {
public:
    Slot(CScriptObject* object, int32_t id) : m_object(object), m_id(id), m_slot(nullptr)
    {
        const int32_t n = id - 100000;
        if (n >= 0) {
            // Instances keep their variables in the slot map; the global object may hold an array.
            m_slot = (object->slots && n < object->slotCapacity) ? &object->slots[n] : object->GetSlot(n);
        }
    }
    // An instance never has the array, only the map and its own values. A built-in variable's
    // number is negative, which no instance holds among its own values.
    Slot(CGameInstance* instance, int32_t id) : m_object(instance), m_id(id)
    {
        const int32_t n = id - 100000;
        m_slot = instance->CachedSlot(n);
        if (!m_slot && n >= 0)
            m_slot = instance->GetSlot(n);
    }

    Value get() const
    {
        if (m_slot)
            return Value(*m_slot);
        return GetBuiltin();
    }
    operator Value() const { return get(); }
    double real() const { return (m_slot && m_slot->kind == KIND_REAL) ? m_slot->real : get().real(); }
    explicit operator bool() const { return (m_slot && m_slot->kind == KIND_REAL) ? m_slot->real > 0.5 : bool(get()); }
    Value operator[](const Value& index) const { return get()[index]; }

    Slot& operator=(const Value& value)
    {
        if (!m_slot)
            SetBuiltin(value);
        else if (!m_slot->IsReferenceKind() && !value.v.IsReferenceKind())
            m_slot->CopyBits(value.v);
        else
            m_slot->Assign(value.v);
        return *this;
    }
    Slot& operator=(const Slot& other) { return *this = other.get(); }
    // A number goes straight into a user variable that holds no reference.
    Slot& operator=(double x)
    {
        if (m_slot && !m_slot->IsReferenceKind()) {
            m_slot->real = x;
            m_slot->flags = 0;
            m_slot->kind = KIND_REAL;
            return *this;
        }
        return *this = Value(x);
    }
    // The user variable's value where it lies; null for a built-in variable.
    const DynValue* InPlace() const { return m_slot; }
    // Writes element index of the variable (making it an array when it is none).
    void Set(const Value& index, const Value& value);

    Slot& operator+=(const Value& r)
    {
        if (m_slot && Game_BothReal(*m_slot, r.v))
            m_slot->real += r.v.real;
        else if (m_slot)
            m_slot->AddAssign(r.v);
        else
            SetBuiltin(get() + r);
        return *this;
    }
    Slot& operator-=(const Value& r)
    {
        if (m_slot && Game_BothReal(*m_slot, r.v))
            m_slot->real -= r.v.real;
        else if (m_slot)
            m_slot->SubAssign(r.v);
        else
            SetBuiltin(get() - r);
        return *this;
    }
    Slot& operator*=(const Value& r)
    {
        if (m_slot && Game_BothReal(*m_slot, r.v))
            m_slot->real *= r.v.real;
        else if (m_slot)
            m_slot->MulAssign(r.v);
        else
            SetBuiltin(get() * r);
        return *this;
    }
    Slot& operator/=(const Value& r)
    {
        if (m_slot && Game_BothReal(*m_slot, r.v))
            m_slot->real /= r.v.real;
        else if (m_slot)
            m_slot->DivAssign(r.v);
        else
            SetBuiltin(get() / r);
        return *this;
    }
    // A number on the right: a real variable takes it in place.
    Slot& operator+=(double r)
    {
        if (m_slot && m_slot->kind == KIND_REAL)
            m_slot->real += r;
        else
            *this += Value(r);
        return *this;
    }
    Slot& operator-=(double r)
    {
        if (m_slot && m_slot->kind == KIND_REAL)
            m_slot->real -= r;
        else
            *this -= Value(r);
        return *this;
    }
    Slot& operator*=(double r)
    {
        if (m_slot && m_slot->kind == KIND_REAL)
            m_slot->real *= r;
        else
            *this *= Value(r);
        return *this;
    }
    Slot& operator/=(double r)
    {
        if (m_slot && m_slot->kind == KIND_REAL)
            m_slot->real /= r;
        else
            *this /= Value(r);
        return *this;
    }
    // Another variable on the right: two real slots meet without a copy of the right one.
    Slot& operator+=(const Slot& r)
    {
        if (m_slot && r.m_slot && Game_BothReal(*m_slot, *r.m_slot))
            m_slot->real += r.m_slot->real;
        else
            *this += r.get();
        return *this;
    }
    Slot& operator-=(const Slot& r)
    {
        if (m_slot && r.m_slot && Game_BothReal(*m_slot, *r.m_slot))
            m_slot->real -= r.m_slot->real;
        else
            *this -= r.get();
        return *this;
    }
    Slot& operator*=(const Slot& r)
    {
        if (m_slot && r.m_slot && Game_BothReal(*m_slot, *r.m_slot))
            m_slot->real *= r.m_slot->real;
        else
            *this *= r.get();
        return *this;
    }
    Slot& operator/=(const Slot& r)
    {
        if (m_slot && r.m_slot && Game_BothReal(*m_slot, *r.m_slot))
            m_slot->real /= r.m_slot->real;
        else
            *this /= r.get();
        return *this;
    }

private:
    Value GetBuiltin() const;
    void SetBuiltin(const Value& value);

    CScriptObject* m_object;
    int32_t m_id;
    DynValue* m_slot;   // the user variable's slot, null for a built-in variable
};

// Arithmetic and comparisons with a variable on either side read the variable where it lies; a
// number beside it is a real. Anything but two numbers meets the engine's operators as values.
template <typename T>
concept GameNumber = std::same_as<T, int> || std::same_as<T, double>;
template <typename T>
concept GameOperand = GameNumber<T> || std::same_as<T, Value> || std::same_as<T, Slot>;
template <typename A, typename B>
concept GameSlotOperands = GameOperand<A> && GameOperand<B> && (std::same_as<A, Slot> || std::same_as<B, Slot>);

// The operand as a native number when it is a real (or, with boolToo, a bool).
template <typename T>
inline bool Game_NumberOf(const T& x, double& out, bool boolToo)
{
    if constexpr (GameNumber<T>) {
        out = double(x);
        return true;
    } else {
        const DynValue* d;
        if constexpr (std::same_as<T, Slot>)
            d = x.InPlace();
        else
            d = &x.v;
        if (!d || !(boolToo ? Game_IsNumber(*d) : d->kind == KIND_REAL))
            return false;
        out = d->real;
        return true;
    }
}

#define QXS_SLOT_ARITHMETIC(op)                                                   \
    template <typename A, typename B>                                             \
        requires GameSlotOperands<A, B>                                           \
    inline Value operator op(const A& a, const B& b)                              \
    {                                                                             \
        double x, y;                                                              \
        if (Game_NumberOf(a, x, false) && Game_NumberOf(b, y, false))             \
            return Value(x op y);                                                 \
        return Value(a) op Value(b);                                              \
    }
QXS_SLOT_ARITHMETIC(+)
QXS_SLOT_ARITHMETIC(-)
QXS_SLOT_ARITHMETIC(*)
QXS_SLOT_ARITHMETIC(/)
#undef QXS_SLOT_ARITHMETIC

template <typename A, typename B>
    requires GameSlotOperands<A, B>
inline int32_t Game_CompareOperands(const A& a, const B& b, bool raise)
{
    double x, y;
    if (Game_NumberOf(a, x, true) && Game_NumberOf(b, y, true))
        return Game_CompareNumbers(x, y);
    return Game_Compare(Value(a).v, Value(b).v, raise);
}

#define QXS_SLOT_COMPARISON(op, raise)                                            \
    template <typename A, typename B>                                             \
        requires GameSlotOperands<A, B>                                           \
    inline bool operator op(const A& a, const B& b)                               \
    {                                                                             \
        return Game_CompareOperands(a, b, raise) op 0;                            \
    }
QXS_SLOT_COMPARISON(==, false)
QXS_SLOT_COMPARISON(!=, false)
QXS_SLOT_COMPARISON(<, true)
QXS_SLOT_COMPARISON(<=, true)
QXS_SLOT_COMPARISON(>, true)
QXS_SLOT_COMPARISON(>=, true)
#undef QXS_SLOT_COMPARISON

// An instance game code holds: self, other, or one a `with` visits.
class Instance {
public:
    CGameInstance* p;
    Slot operator[](const GameVar& var) const { return Slot(p, var.id()); }
};

// The global variables (`global.<name>`).
struct GlobalScope {
    Slot operator[](const GameVar& var) const;
};
inline constexpr GlobalScope global{};

// A variable of another target (an instance id, an object index or `all`). The checked form stops
// the game with "Unable to find any instance for object index ..." when no instance is selected;
// the silent form reads nothing (undefined) and writes nothing.
class TargetSlot {
public:
    TargetSlot(int32_t target, int32_t id, bool checked) : m_target(target), m_id(id), m_checked(checked) {}
    Value get() const;
    operator Value() const { return get(); }
    double real() const { return get().real(); }
    explicit operator bool() const { return bool(get()); }
    TargetSlot& operator=(const Value& value);
    TargetSlot& operator=(const TargetSlot& other) { return *this = other.get(); }
    TargetSlot& operator+=(const Value& r) { return *this = get() + r; }
    TargetSlot& operator-=(const Value& r) { return *this = get() - r; }

private:
    int32_t m_target;
    int32_t m_id;
    bool m_checked;
};

class Target {
public:
    Target(int32_t target, bool checked) : m_target(target), m_checked(checked) {}
    TargetSlot operator[](const GameVar& var) const { return TargetSlot(m_target, var.id(), m_checked); }

private:
    int32_t m_target;
    bool m_checked;
};

// `target.name` in its checked and its silent form.
inline Target of(const Value& target) { return Target(target.i32(), true); }
inline Target of_silent(const Value& target) { return Target(target.i32(), false); }

// ---- frames and arguments

// The running game function: its call-stack frame, its self and other (which `with` changes) and
// its arguments. Pushed on every way in, popped on every way out.
class GameFrame {
public:
    GameFrame(const char* name, CGameInstance* s, CGameInstance* o, int32_t n, DynValue** a)
        : self{s}, other{o}, argc(n), args(a), m_previous(s_Current)
    {
        m_frame.previous = ScriptFrameHead;
        m_frame.name = name;
        m_frame.line = 0;
        ScriptFrameHead = &m_frame;
        s_Current = this;
    }
    ~GameFrame()
    {
        ScriptFrameHead = m_frame.previous;
        s_Current = m_previous;
    }
    GameFrame(const GameFrame&) = delete;
    GameFrame& operator=(const GameFrame&) = delete;

    void SetLine(int32_t line) { m_frame.line = line; }
    static GameFrame* Current() { return s_Current; }

    Instance self;
    Instance other;
    int32_t argc;
    DynValue** args;

private:
    ScriptFrame m_frame;
    GameFrame* m_previous;
    static inline GameFrame* s_Current = nullptr;
};

// "referencing argument index out of range %d"; when errors are only probed, argument 0 in its place.
Value Game_MissingArgument(int32_t n);

// Argument n of the running function.
inline Value arg(int32_t n)
{
    const GameFrame* f = GameFrame::Current();
    if (n >= 0 && n < f->argc)
        return Value(*f->args[n]);
    return Game_MissingArgument(n);
}
inline int32_t argument_count()
{
    return GameFrame::Current()->argc;
}

// ---- calls

// Calls `call(argc, args)` with copies of the arguments as values (no array when there are none).
template <typename F, typename... A>
Value CallWithCopies(const F& call, const A&... a)
{
    if constexpr (sizeof...(A) == 0) {
        return call(int32_t(0), static_cast<Value*>(nullptr));
    } else {
        Value args[] = {Value(a)...};
        return call(int32_t(sizeof...(A)), args);
    }
}

// A built-in function the game code calls, declared in its own source file (QXS_BUILTIN) and
// resolved by name at load; a name that names no built-in stops the start.
class Builtin {
public:
    explicit Builtin(const char* name);
    Builtin(const Builtin&) = delete;
    Builtin& operator=(const Builtin&) = delete;

    // Calls it with copies of the arguments on the running self and other, into a fresh result.
    template <typename... A>
    Value operator()(const A&... a) const
    {
        return CallWithCopies([this](int32_t argc, Value* args) { return Call(argc, args); }, a...);
    }
    Value Call(int32_t argc, Value* args) const;
    int32_t index() const { return m_ref.index; }

private:
    FunctionRef m_ref;
};

Value Game_CallCompiled(CompiledFunction function, int32_t argc, Value* args);

// A direct call of another game function with copies of the arguments, on the running self and other.
template <typename... A>
Value CallScript(CompiledFunction function, const A&... a)
{
    return CallWithCopies([function](int32_t argc, Value* args) { return Game_CallCompiled(function, argc, args); },
                          a...);
}

// `script_execute`: the script with that index, run on the running self and other through the
// engine's call by index, with copies of the arguments; nothing happens for an index that names no
// script (the result is then 0).
Value script_execute(const Value& index, int32_t argc, const Value* args);

// A script of the data file that game code calls by name without its body being ours to call
// directly (one another part of the game writes): resolved to its code index at load, called
// through the engine's entry, so that one not written yet logs its name once. A name the data
// file has no script of stops the start.
class ScriptRef {
public:
    explicit ScriptRef(const char* name);
    ScriptRef(const ScriptRef&) = delete;
    ScriptRef& operator=(const ScriptRef&) = delete;

    template <typename... A>
    Value operator()(const A&... a) const
    {
        return CallWithCopies([this](int32_t argc, Value* args) { return Call(argc, args); }, a...);
    }
    Value Call(int32_t argc, Value* args) const;
    const char* name() const { return m_name; }
    // The code index, -1 until the code table is laid out.
    int32_t index() const { return m_index; }
    void Resolve(int32_t index) { m_index = index; }

private:
    const char* m_name;
    int32_t m_index;
};

// ---- with

// `with (target)`: each selected instance becomes self in turn and the old self other; both are
// restored when the loop ends by any way (break, return, an error passing through).
class WithLoop {
public:
    // Begin sets every field of the iterator it reads later; clearing the whole snapshot first would
    // cost more than the loop over a few instances.
    explicit WithLoop(const Value& target) : m_frame(GameFrame::Current())
    {
        m_more = WithIterator_Begin(&m_iterator, &m_frame->self.p, &m_frame->other.p, target.i32()) >= 1;
    }
    ~WithLoop() { WithIterator_End(&m_iterator, &m_frame->self.p, &m_frame->other.p); }
    WithLoop(const WithLoop&) = delete;
    WithLoop& operator=(const WithLoop&) = delete;

    struct Cursor {
        WithLoop* loop;
        bool operator!=(const Cursor&) const { return loop->m_more; }
        void operator++() { loop->Next(); }
        int operator*() const { return 0; }
    };
    Cursor begin() { return Cursor{this}; }
    Cursor end() { return Cursor{this}; }

private:
    void Next() { m_more = WithIterator_Next(&m_iterator, &m_frame->self.p); }

    GameFrame* m_frame;
    WithIterator m_iterator;
    bool m_more;
};

#define WITH(target) for ([[maybe_unused]] int qxsWith : ::game::WithLoop(target))

// ---- registration

// Every game function registers itself by its name; the link record is built from these.
struct GameFunction {
    GameFunction(const char* name, CompiledFunction function);
};

} // namespace game

// Declarations of a game source file: the variables and built-ins it uses.
#define QXS_VAR(name) static ::game::GameVar name{#name}
#define QXS_BUILTIN(name) static ::game::Builtin name{#name}
#define QXS_SCRIPT_REF(name) static ::game::ScriptRef name{#name}

#define QXS_COMPILED_SIGNATURE(fn) \
    DynValue* fn(CGameInstance* qxsSelf, CGameInstance* qxsOther, DynValue* qxsResult, int32_t qxsArgc, DynValue** qxsArgs)

// A script: its compiled entry, its registration, and the body that follows the macro.
#define QXS_SCRIPT(name) QXS_FUNCTION_RETURNING(qxs_Script_##name)
// An object event: QXS_EVENT(MasterClass, Create, 0), QXS_EVENT(MasterClass, Other, 40).
#define QXS_EVENT(object, event, number) QXS_FUNCTION_VOID(qxs_Object_##object##_##event##_##number)
// The creation code of a room.
#define QXS_ROOM(room) QXS_FUNCTION_VOID(qxs_Room_##room##_Create)

// A declaration of a script of another source file, callable as Name(arguments...).
#define QXS_DECLARE_SCRIPT(name)                                               \
    QXS_COMPILED_SIGNATURE(qxs_Script_##name);                                 \
    template <typename... A>                                                   \
    inline ::game::Value name(const A&... a)                                   \
    {                                                                          \
        return ::game::CallScript(qxs_Script_##name, a...);                    \
    }

#define QXS_FUNCTION_RETURNING(fn)                                                                       \
    static ::game::Value fn##_Body(::game::GameFrame& qxsFrame, ::game::Instance& self,                  \
                                   ::game::Instance& other);                                             \
    QXS_COMPILED_SIGNATURE(fn)                                                                           \
    {                                                                                                    \
        ::game::GameFrame qxsFrame(#fn, qxsSelf, qxsOther, qxsArgc, qxsArgs);                          \
        ::game::Value qxsReturned = fn##_Body(qxsFrame, qxsFrame.self, qxsFrame.other);                  \
        qxsResult->Assign(qxsReturned.v);                                                                \
        return qxsResult;                                                                                \
    }                                                                                                    \
    static ::game::GameFunction fn##_Registered(#fn, fn);                                                \
    static ::game::Value fn##_Body([[maybe_unused]] ::game::GameFrame& qxsFrame,                        \
                                   [[maybe_unused]] ::game::Instance& self,                              \
                                   [[maybe_unused]] ::game::Instance& other)

#define QXS_FUNCTION_VOID(fn)                                                                            \
    static void fn##_Body(::game::GameFrame& qxsFrame, ::game::Instance& self, ::game::Instance& other); \
    QXS_COMPILED_SIGNATURE(fn)                                                                           \
    {                                                                                                    \
        ::game::GameFrame qxsFrame(#fn, qxsSelf, qxsOther, qxsArgc, qxsArgs);                          \
        fn##_Body(qxsFrame, qxsFrame.self, qxsFrame.other);                                              \
        return qxsResult;                                                                                \
    }                                                                                                    \
    static ::game::GameFunction fn##_Registered(#fn, fn);                                                \
    static void fn##_Body([[maybe_unused]] ::game::GameFrame& qxsFrame,                                 \
                          [[maybe_unused]] ::game::Instance& self, [[maybe_unused]] ::game::Instance& other)
