// The interpreter's test world with the object runtime started, the reserved built-ins registered
// and bytecode scripts of the test's own: script-object code running as it would in a game.
#pragma once

#include "tests/Interpreter/Interpreter_Assembler.h"
#include "tests/Javascript/ScriptWorld.h"

#include "engine/Code/Code_CodeObject.h"
#include "engine/Javascript/Javascript_Exception.h"
#include "engine/Javascript/Javascript_OperatorHelpers.h"
#include "engine/Script/Script_Main.h"

#include <string>
#include <vector>

class ScriptCodeTest : public InterpreterWorld {
protected:
    // Registers the reserved built-ins, then the test's own, then loads a file with these scripts
    // (without code until Give) and starts the runtime.
    void Start(const std::vector<std::pair<const char*, BuiltinFunction>>& builtins, const std::vector<const char*>& scripts)
    {
        JS_RegisterOperatorHelpers();
        for (const auto& b : builtins)
            Code_Function_Add(b.first, b.second, -1);
        std::vector<DFScript> entries;
        for (const char* name : scripts)
            entries.push_back({false, name, -1});
        CDataFileWriter writer;
        writer.WriteGeneral(DFGeneral{});
        writer.WriteObjects(world::Objects());
        writer.WriteScripts(entries);
        writer.WriteStrings();
        bytes = writer.Finish();
        ASSERT_TRUE(Code_Load(bytes.data(), uint32_t(bytes.size())));
        ASSERT_TRUE(LoadGameData());
        JS_InitRuntime();
    }
    void TearDown() override
    {
        if (locals)
            CScriptObject::Dispose(locals, false);
        locals = nullptr;
        JSTest_StopRuntime(false);
        InterpreterWorld::TearDown();
    }

    static int32_t Builtin(const char* name) { return JSTest_Builtin(name); }
    // Gives a script its bytecode; declared parameters and code flags (bit 0 reads its arguments
    // object, bit 1 keeps its locals) as the compiler would record them.
    void Give(int32_t script, const vmasm::Asm& a, int32_t parameters = 0, uint32_t flags = 0)
    {
        CScript* s = Script_GetScript(script);
        ASSERT_NE(s, nullptr);
        delete s->code;
        s->code = new CCode();
        s->code->name = s->name;
        s->code->argumentsCount = parameters;
        s->code->codeFlags = flags;
        ASSERT_TRUE(VM_SetBytecode(s->code, reinterpret_cast<const uint8_t*>(a.words.data()),
                                   int32_t(a.words.size() * 4), kLocals, Limits()));
    }
    static std::string TextOf(const DynValue& v) { return v.Kind() == KIND_STRING && v.str ? v.str->text : "?"; }
};
