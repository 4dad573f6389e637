// A small assembler for interpreter tests: instruction words by name, labels for jumps, and a world
// that runs the assembled code on instances of the object test world.
#pragma once

#include "tests/Object/Object_World.h"

#include "engine/Code/Code_VM.h"

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vmasm {

enum : uint32_t { R = VM_TYPE_REAL, F = VM_TYPE_FLOAT, I = VM_TYPE_INT32, L = VM_TYPE_INT64, B = VM_TYPE_BOOL,
                  V = VM_TYPE_VARIABLE, S = VM_TYPE_STRING, U = VM_TYPE_UNDEFINED, SHORT = VM_TYPE_SHORT };

// Variable reference operand bits.
constexpr uint32_t kScopeImmediate = 1u << 29;
constexpr uint32_t kNoIndex = 0x80000000u;

inline uint32_t Word(uint32_t op, uint32_t typeA = 0, uint32_t typeB = 0, uint32_t immediate = 0, bool operand = false)
{
    return (op << 24) | (typeB << 20) | (typeA << 16) | (immediate & 0xFFFF) | (operand ? VM_OPERAND_FLAG : 0);
}

struct Asm {
    std::vector<uint32_t> words;

    int32_t Here() const { return int32_t(words.size() * 4); }
    Asm& Raw(uint32_t word)
    {
        words.push_back(word);
        return *this;
    }
    Asm& Op(uint32_t op, uint32_t typeA = 0, uint32_t typeB = 0, uint32_t immediate = 0) { return Raw(Word(op, typeA, typeB, immediate)); }
    Asm& With(uint32_t word, uint32_t operand)
    {
        words.push_back(word);
        words.push_back(operand);
        return *this;
    }
    Asm& Real(double x)
    {
        uint32_t halves[2];
        std::memcpy(halves, &x, 8);
        words.push_back(Word(VM_OP_PUSH, R, 0, 0, true));
        words.push_back(halves[0]);
        words.push_back(halves[1]);
        return *this;
    }
    Asm& Int64(int64_t x)
    {
        words.push_back(Word(VM_OP_PUSH, L, 0, 0, true));
        words.push_back(uint32_t(uint64_t(x)));
        words.push_back(uint32_t(uint64_t(x) >> 32));
        return *this;
    }
    Asm& Float(float x)
    {
        uint32_t bits;
        std::memcpy(&bits, &x, 4);
        return With(Word(VM_OP_PUSH, F, 0, 0, true), bits);
    }
    Asm& Int(int32_t x) { return With(Word(VM_OP_PUSH, I, 0, 0, true), uint32_t(x)); }
    Asm& Bool(bool x) { return With(Word(VM_OP_PUSH, B, 0, 0, true), x ? 1u : 0u); }
    Asm& String(uint32_t index) { return With(Word(VM_OP_PUSH, S, 0, 0, true), index); }
    // Pushes a constant of any item type given as (type, bits) through the helpers above.
    Asm& PushVar(int32_t scope, int32_t id)
    {
        return With(Word(VM_OP_PUSH, V, 0, uint32_t(scope), true), uint32_t(id) | kScopeImmediate | kNoIndex);
    }
    // The index is popped from the stack (pushed as an Int32 before).
    Asm& PushVarIndexed(int32_t scope, int32_t id)
    {
        return With(Word(VM_OP_PUSH, V, 0, uint32_t(scope), true), uint32_t(id) | kScopeImmediate);
    }
    Asm& PopVar(int32_t scope, int32_t id, uint32_t valueType = V)
    {
        return With(Word(VM_OP_POP, V, valueType, uint32_t(scope), true), uint32_t(id) | kScopeImmediate | kNoIndex);
    }
    Asm& PushLocal(int32_t id) { return With(Word(VM_OP_PUSH_LOCAL, V, 0, 0, true), uint32_t(id)); }
    Asm& PushGlobal(int32_t id) { return With(Word(VM_OP_PUSH_GLOBAL, V, 0, 0, true), uint32_t(id)); }
    Asm& Conv(uint32_t from, uint32_t to) { return Op(VM_OP_CONV, from, to); }
    // left is type B (pushed first), right type A.
    Asm& Binary(uint32_t op, uint32_t left, uint32_t right, uint32_t immediate = 0) { return Op(op, right, left, immediate); }
    Asm& Cmp(int32_t k, uint32_t left, uint32_t right) { return Op(VM_OP_CMP, right, left, uint32_t(k) << 8); }
    Asm& Call(int32_t function, int32_t argc) { return With(Word(VM_OP_CALL, I, 0, uint32_t(argc), true), uint32_t(function)); }
    Asm& PopNull(uint32_t type) { return Op(VM_OP_POP_NULL, type); }
    // A jump whose target is set later by Land; answers the word's position.
    int32_t Jump(uint32_t op, uint32_t typeByte = 0)
    {
        words.push_back((op << 24) | (typeByte << 16));
        return Here() - 4;
    }
    // Points the jump at `at` to the byte offset `target` (Here() by default).
    void Land(int32_t at, int32_t target = -1)
    {
        if (target < 0)
            target = Here();
        const int32_t offset = (target - at) / 4;
        uint32_t& w = words[size_t(at / 4)];
        w = (w & 0xFF800000u) | (uint32_t(offset) & 0x7FFFFF);
    }
    // A jump back to `target`.
    Asm& JumpTo(uint32_t op, int32_t target, uint32_t typeByte = 0)
    {
        const int32_t at = Jump(op, typeByte);
        Land(at, target);
        return *this;
    }
};

} // namespace vmasm

// The object test world with a few built-ins and strings, running assembled code.
class InterpreterWorld : public ObjectWorld {
protected:
    void SetUp() override
    {
        ObjectWorld::SetUp();
        Test_SetThrowOnFatal(false);
        VM_Init();
    }

    void TearDown() override
    {
        code.reset();
        if (locals)
            CScriptObject::Dispose(locals, false);
        locals = nullptr;
        VM_DebuggerLinked = false;
        VM_BreakpointPause = nullptr;
        VM_ClearBreakpoints();
        Code_Function_Clear();
        ObjectWorld::TearDown();
    }

    // The world's objects and the given strings; answers nothing, strings are found by text.
    void LoadWith(const std::vector<std::string>& strings)
    {
        CDataFileWriter writer;
        writer.WriteGeneral(DFGeneral{});
        writer.WriteObjects(world::Objects());
        for (const std::string& s : strings)
            writer.AddString(s);
        writer.WriteStrings();
        bytes = writer.Finish();
        ASSERT_TRUE(Code_Load(bytes.data(), uint32_t(bytes.size())));
        ASSERT_TRUE(LoadGameData());
    }

    static uint32_t StringIndex(const char* text)
    {
        for (uint32_t i = 0; i < g_DataFile.stringCount; ++i) {
            const char* s = DataFile_String(i);
            if (s && std::strcmp(s, text) == 0)
                return i;
        }
        ADD_FAILURE() << "no string " << text;
        return 0;
    }

    VMCodeLimits Limits() const
    {
        VMCodeLimits limits = VM_CurrentLimits();
        limits.localVariables = kLocals;
        return limits;
    }

    // Loads the code into a fresh code object (false when the check refuses it).
    bool Prepare(const vmasm::Asm& a)
    {
        code = std::make_unique<CCode>();
        code->name = "gml_Test";
        return VM_SetBytecode(code.get(), reinterpret_cast<const uint8_t*>(a.words.data()), int32_t(a.words.size() * 4),
                              kLocals, Limits());
    }

    // Runs assembled code with self and other; the value left on the stack comes back.
    DynValue Run(const vmasm::Asm& a, CGameInstance* self = nullptr, CGameInstance* other = nullptr)
    {
        DynValue result = DynValue_Undefined();
        if (!Prepare(a))
            return result;
        if (!locals)
            locals = VM_NewLocalsObject(kLocals);
        VM_ExecCode(code.get(), self, other, &result, locals, 0, nullptr, nullptr);
        return result;
    }

    static constexpr int32_t kLocals = 4;
    std::unique_ptr<CCode> code;
    CScriptObject* locals = nullptr;
};
