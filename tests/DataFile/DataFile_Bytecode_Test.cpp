// The bytecode chunks: CODE entries in both layouts, the older opcodes renumbered once, function
// call sites given their registry index, and chains or blocks that leave the code refused.
#include "tests/DataFile/DataFile_Fixture.h"

#include "engine/Code/Code_Function.h"
#include "engine/Runner/Runner_FormReader.h"
#include "engine/Variable/Variable_BuiltIn.h"
#include "engine/Variable/Variable_Names.h"
#include "engine/Runner/Runner_FormLayout.h"

#include <functional>

namespace {

constexpr uint32_t Instr(uint32_t opcode, uint32_t type = 0, bool operand = false, uint32_t flags = 0)
{
    return flags << 29 | opcode << 24 | type << 16 | (operand ? kInstr_HasOperand : 0);
}

uint32_t CodeWord(uint32_t entry, uint32_t word)
{
    return Form_LoadU32(g_DataFile.code.entries[entry].bytecode + word * 4);
}

void Nothing(DynValue*, CGameInstance*, CGameInstance*, int32_t, DynValue*) {}

// Bytecode with a call site at word 0 (opcode 1 with a 4-byte operand) and word 4.
std::vector<uint32_t> Calls()
{
    return {Instr(1, 2, true), 0xAB000000u, Instr(2), Instr(3), Instr(1, 2, true), 0xCD000000u};
}

struct BytecodeFile {
    CDataFileWriter w;
    std::vector<uint8_t> bytes;

    BytecodeFile(uint8_t version, std::vector<DFCodeEntry> code, DFVariables variables, DFFunctions functions)
    {
        DFGeneral g;
        g.version = version;
        w.WriteGeneral(g);
        for (const DFCodeEntry& e : code)
            w.AddString(e.name);
        for (const DFVariable& v : variables.variables)
            if (v.name)
                w.AddString(*v.name);
        for (const DFFunction& f : functions.functions)
            w.AddString(f.name);
        for (const DFCodeLocals& l : functions.locals) {
            w.AddString(l.codeName);
            for (const std::string& n : l.names)
                w.AddString(n);
        }
        w.WriteStrings();
        w.WriteCode(code);
        w.WriteVariables(variables);
        w.WriteFunctions(functions);
        bytes = w.Finish();
    }
};

class BytecodeTest : public DataFileTest {
protected:
    void TearDown() override
    {
        Code_Function_Clear();
        Code_Variable_Reset();
        Variable_BuiltIn_Free();
        DataFileTest::TearDown();
    }
};

} // namespace

TEST_F(BytecodeTest, OlderOpcodesAreRenumberedOnce)
{
    // Old opcode -> new opcode; 17 to 22 become 21 with a sub-kind. Operands are stepped over, not read.
    const uint32_t olds[] = {0, 1, 16, 17, 22, 23, 30, 31};
    const uint32_t news[] = {0, 5, 20, 21, 21, 22, 29, 31};
    std::vector<uint32_t> code;
    for (uint32_t old : olds)
        code.push_back(Instr(old, 6));
    code.push_back(Instr(2, 0, true, 1));  // an 8-byte operand follows, whose words look like opcodes
    code.push_back(Instr(1));
    code.push_back(Instr(1));
    code.push_back(Instr(3, 9, true));     // a type above 6 has no operand
    code.push_back(Instr(4, 1, true));
    code.push_back(Instr(1));
    BytecodeFile f(14, {{false, "gml_Object_a", code}}, {}, {});
    ASSERT_TRUE(Load(f.bytes));
    EXPECT_FALSE(g_DataFile.code.newLayout);
    ASSERT_TRUE(LoadGameData());
    for (size_t i = 0; i < 8; i++) {
        EXPECT_EQ((CodeWord(0, uint32_t(i)) >> 24) & 0x1F, news[i]) << olds[i];
        EXPECT_EQ((CodeWord(0, uint32_t(i)) >> 16) & 0xF, 6u) << olds[i];
    }
    EXPECT_EQ((CodeWord(0, 3) >> 8) & 0xFF, 1u);
    EXPECT_EQ((CodeWord(0, 4) >> 8) & 0xFF, 6u);
    EXPECT_EQ(CodeWord(0, 8), Instr(6, 0, true, 1));  // flags kept
    EXPECT_EQ(CodeWord(0, 9), Instr(1));               // operand words untouched
    EXPECT_EQ(CodeWord(0, 10), Instr(1));
    EXPECT_EQ(CodeWord(0, 11), Instr(7, 9, true));
    EXPECT_EQ(CodeWord(0, 12), Instr(8, 1, true));
    EXPECT_EQ(CodeWord(0, 13), Instr(1));
    // The loop can run again over the same image without renumbering twice.
    ASSERT_TRUE(LoadGameData());
    EXPECT_EQ((CodeWord(0, 1) >> 24) & 0x1F, 5u);
}

TEST_F(BytecodeTest, NewerCodeEntriesAreReadAndLeftAlone)
{
    std::vector<uint32_t> words = {Instr(1), Instr(17), 0xFFFFFFFFu};
    DFCodeEntry hole;
    hole.hole = true;
    BytecodeFile f(17, {{false, "first", words, 3, 0xE002, 77}, hole, {false, "second", {Instr(9)}}}, {}, {});
    ASSERT_TRUE(Load(f.bytes));
    const DataFileCode& c = g_DataFile.code;
    ASSERT_TRUE(c.present && c.newLayout);
    ASSERT_EQ(c.count, 3u);
    EXPECT_STREQ(c.entries[0].name, "first");
    EXPECT_EQ(c.entries[0].length, 12u);
    EXPECT_EQ(c.entries[0].locals, 3);
    EXPECT_EQ(c.entries[0].args, 2);
    EXPECT_EQ(c.entries[0].argFlags, 7);
    EXPECT_EQ(c.entries[0].extra, 77u);
    EXPECT_EQ(c.entries[0].bytecode - g_DataFile.data, int64_t(f.w.CodePosition(0)));
    EXPECT_FALSE(c.entries[1].present);
    EXPECT_EQ(c.entries[2].bytecode - g_DataFile.data, int64_t(f.w.CodePosition(2)));
    ASSERT_TRUE(LoadGameData());
    EXPECT_EQ(std::memcmp(g_DataFile.data, f.bytes.data(), f.bytes.size()), 0);
}

TEST_F(BytecodeTest, FunctionCallSitesTakeTheirRegistryIndex)
{
    Code_Function_Add("first_builtin", Nothing, 0);
    Code_Function_Add("show_message", Nothing, 1);
    for (uint8_t version : {uint8_t(14), uint8_t(17)}) {
        DFFunctions functions;
        functions.functions = {
            {"show_message", {{0, 0}, {1, 16}, {0, 16}}}, {"first_builtin", {{1, 0}}}, {"first_builtin", {}}};
        if (version > 14)
            functions.locals = {{"gml_Script_a", {"i", "j"}}, {"gml_Script_b", {}}};
        BytecodeFile f(version, {{false, "gml_Script_a", Calls()}, {false, "gml_Script_b", Calls()}}, {}, functions);
        ASSERT_TRUE(Load(f.bytes)) << int(version);
        const DataFileFunctions& r = g_DataFile.functions;
        ASSERT_EQ(r.count, version > 14 ? 3u : 6u) << int(version);  // older: padded with empty records
        EXPECT_EQ(r.functions[0].count, 3u);
        ASSERT_TRUE(LoadGameData());
        EXPECT_EQ(CodeWord(0, 1), 1u) << int(version);
        EXPECT_EQ(CodeWord(0, 5), 1u);
        EXPECT_EQ(CodeWord(1, 5), 1u);
        EXPECT_EQ(CodeWord(1, 1), 0u);
        if (version > 14) {
            ASSERT_EQ(r.localsCount, 2u);
            EXPECT_STREQ(r.locals[0].codeName, "gml_Script_a");
            ASSERT_EQ(r.locals[0].count, 2u);
            EXPECT_STREQ(r.locals[0].names[1], "j");
            EXPECT_EQ(r.locals[1].count, 0u);
        }
    }
    // A name that is no function ends the load.
    BytecodeFile unknown(17, {{false, "c", Calls()}}, {}, DFFunctions{{{"no_such_function", {{0, 0}}}}, {}});
    ASSERT_TRUE(Load(unknown.bytes));
    try {
        LoadGameData();
        ADD_FAILURE() << "no error";
    } catch (const FatalError& e) {
        EXPECT_STREQ(e.what(), "Error on load\nUnable to find function no_such_function\n");
    }
}

TEST_F(BytecodeTest, VariableSitesTakeTheirIds)
{
    Variable_BuiltIn_Add("x", nullptr, nullptr);
    const int32_t x = Variable_BuiltIn_Find("x");
    ASSERT_GE(x, 0);
    DFVariables v{2, 0, 1, {}};
    v.variables = {{"score", -5, 1, {{0, 0}}},
                   {"hp", -1, 1, {{1, 0}, {0, 16}}},
                   {"x", -1, -6, {{1, 16}}},
                   {"score", -1, -6, {}}};
    BytecodeFile f(17, {{false, "a", Calls()}, {false, "b", Calls()}}, v, {});
    ASSERT_TRUE(Load(f.bytes));
    // The operands keep their top bits and take the ids below them.
    EXPECT_EQ(CodeWord(0, 1), 0xA0000000u | uint32_t(VARIABLE_USER_BASE + 1));
    EXPECT_EQ(CodeWord(1, 1), 0xA0000000u | uint32_t(VARIABLE_USER_BASE + 1));
    EXPECT_EQ(CodeWord(0, 5), 0xC0000000u | uint32_t(VARIABLE_USER_BASE + 1));
    EXPECT_EQ(CodeWord(1, 5), 0xC0000000u | uint32_t(x));
    // An instance count of 0 makes room for two.
    EXPECT_STREQ(Variable_GetName(nullptr, VARIABLE_SCOPE_INSTANCE, VARIABLE_USER_BASE + 1), "hp");
    EXPECT_STREQ(Variable_GetName(nullptr, VARIABLE_SCOPE_GLOBAL, VARIABLE_USER_BASE + 1), "score");

    // Older files name every variable as an instance variable.
    DFVariables old;
    old.variables = {{"x", 0, 0, {{0, 0}}}, {"speed", 0, 0, {{0, 16}, {1, 0}}}, {"angle", 0, 0, {}}};
    BytecodeFile g(14, {{false, "a", Calls()}, {false, "b", Calls()}}, old, {});
    ASSERT_TRUE(Load(g.bytes));
    EXPECT_EQ(g_DataFile.variables.count, 6u);  // padded with empty records
    EXPECT_EQ(CodeWord(0, 1), 0xA0000000u | uint32_t(x));
    const int32_t speed = Code_Variable_AddInstanceName("speed");
    EXPECT_GE(speed, VARIABLE_USER_BASE);
    EXPECT_EQ(CodeWord(0, 5), 0xC0000000u | uint32_t(speed));
    EXPECT_EQ(CodeWord(1, 1), 0xA0000000u | uint32_t(speed));

    // A name that the lookup cannot find ends the load.
    DFVariables unknown{1, 1, 0, {{"nowhere", -1, -6, {}}}};
    BytecodeFile h(17, {{false, "a", Calls()}}, unknown, {});
    EXPECT_EQ(Refusal(h.bytes), "Error on load\nUnable to find variable nowhere\n");
}

TEST_F(BytecodeTest, ShortVariableChunksAreNotRead)
{
    BytecodeFile f(17, {{false, "c", Calls()}}, DFVariables{0, 0, 0, {}}, {});
    ASSERT_TRUE(Load(f.bytes));
    EXPECT_TRUE(g_DataFile.variables.tooShort);
    EXPECT_FALSE(VARI_Load(g_DataFile.variables, g_DataFile.data));
}

TEST_F(BytecodeTest, DamagedBytecodeIsRefused)
{
    struct Case {
        const char* what;
        uint8_t version;
        std::function<std::string(const BytecodeFile&, std::vector<uint8_t>&)> damage;
    };
    const auto entry = [](const BytecodeFile& f, const std::vector<uint8_t>& b) {
        return Get32(b, f.w.ChunkBody("CODE") + 4);
    };
    const std::vector<Case> cases = {
        {"bytecode length past the chunk", 14,
         [&](const BytecodeFile& f, std::vector<uint8_t>& b) {
             Put32(b, entry(f, b) + kCODE_Length, 4000);
             return std::string("Data file corrupt: chunk CODE: bytecode of c lies outside the chunk");
         }},
        {"bytecode offset before the chunk", 17,
         [&](const BytecodeFile& f, std::vector<uint8_t>& b) {
             Put32(b, entry(f, b) + kCODE_BytecodeOffset, uint32_t(-int32_t(entry(f, b))));
             return std::string("Data file corrupt: chunk CODE: bytecode of c lies outside the chunk");
         }},
        {"an instruction's operand past its block", 14,
         [&](const BytecodeFile& f, std::vector<uint8_t>& b) {
             Put32(b, f.w.CodePosition(0) + 16, Instr(1, 0, true));  // wants 8 operand bytes, 4 remain
             return std::string("Data file corrupt: chunk CODE: instruction of c runs past its code");
         }},
        {"a chain that leaves the code", 17,
         [&](const BytecodeFile& f, std::vector<uint8_t>& b) {
             Put32(b, f.w.CodePosition(0) + 4, 0x10000);  // the distance to the second call site
             return "Data file corrupt: chunk FUNC: reference at offset " +
                    std::to_string(f.w.CodePosition(0) + 0x10000) + " of show_message lies outside the code";
         }},
        {"a first reference outside the code", 17,
         [&](const BytecodeFile& f, std::vector<uint8_t>& b) {
             Put32(b, f.w.ChunkBody("FUNC") + 12, 8);
             return std::string("Data file corrupt: chunk FUNC: reference at offset 8 of show_message lies outside the code");
         }},
        {"a lying reference count", 17,
         [&](const BytecodeFile& f, std::vector<uint8_t>& b) {
             Put32(b, f.w.ChunkBody("FUNC") + 8, 1000000);
             return std::string("Data file corrupt: chunk FUNC: reference count 1000000 does not fit in the code");
         }},
        {"a variable count the tables cannot take", 17,
         [&](const BytecodeFile& f, std::vector<uint8_t>& b) {
             Put32(b, f.w.ChunkBody("VARI"), 0x7FFFFFFF);
             return std::string("Data file corrupt: chunk VARI: variable count 2147483647 is out of range");
         }},
        {"a variable chain that leaves the code", 17,
         [&](const BytecodeFile& f, std::vector<uint8_t>& b) {
             Put32(b, f.w.ChunkBody("VARI") + kVARI_HeaderSize + 16, f.w.ChunkBody("VARI"));
             return "Data file corrupt: chunk VARI: reference at offset " + std::to_string(f.w.ChunkBody("VARI")) +
                    " of hp lies outside the code";
         }},
        {"a variable id that would name a built-in", 17,
         [&](const BytecodeFile& f, std::vector<uint8_t>& b) {
             Put32(b, f.w.ChunkBody("VARI") + kVARI_HeaderSize + 8, uint32_t(-1));
             return std::string("Data file corrupt: chunk VARI: variable hp has id -1, out of range");
         }},
        {"a variable id past the engine's ids", 17,
         [&](const BytecodeFile& f, std::vector<uint8_t>& b) {
             Put32(b, f.w.ChunkBody("VARI") + kVARI_HeaderSize + 8, 2147383648u);
             return std::string("Data file corrupt: chunk VARI: variable hp has id 2147383648, out of range");
         }},
        {"a lying function count", 17,
         [&](const BytecodeFile& f, std::vector<uint8_t>& b) {
             Put32(b, f.w.ChunkBody("FUNC"), 5000);
             return std::string("Data file corrupt: chunk FUNC: count 5000 does not fit in the chunk");
         }},
        {"a lying local count", 17,
         [&](const BytecodeFile& f, std::vector<uint8_t>& b) {
             Put32(b, f.w.ChunkBody("FUNC") + 4 + 12 + 4, 7000);
             return std::string("Data file corrupt: chunk FUNC: count 7000 does not fit in the chunk");
         }},
        {"older records that are not whole", 14,
         [&](const BytecodeFile& f, std::vector<uint8_t>& b) {
             const uint32_t at = f.w.ChunkBody("FUNC") - 4;
             Put32(b, at, Get32(b, at) - 4);
             Put32(b, uint32_t(b.size()) - 4, 0);
             b.resize(b.size() - 4);
             Put32(b, 4, uint32_t(b.size()) - 8);
             return "Data file corrupt: chunk FUNC: length " + std::to_string(Get32(b, at)) +
                    " is not a whole number of records";
         }},
    };
    for (const Case& c : cases) {
        DFFunctions functions;
        functions.functions = {{"show_message", {{0, 0}, {0, 16}}}};
        if (c.version > 14)
            functions.locals = {{"c", {"i"}}};
        DFVariables variables{1, 1, 0, {{"hp", -1, 0, {{0, 0}}}}};
        BytecodeFile f(c.version, {{false, "c", Calls()}}, variables, functions);
        std::vector<uint8_t> bytes = f.bytes;
        std::string expected = c.damage(f, bytes);
        EXPECT_EQ(Refusal(bytes), expected) << c.what;
        EXPECT_EQ(g_DataFile.data, nullptr) << c.what;
    }
}
