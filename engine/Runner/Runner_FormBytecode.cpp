// Records of the bytecode chunks: CODE (bytecode per code index), VARI (variables) and FUNC
// (functions), with every reference chain followed and checked before anything is rewritten.
#include "engine/Code/Code_Error.h"
#include "engine/Code/Code_VM.h"
#include "engine/Code/Code_Function.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Support/Support_Console.h"
#include "engine/Variable/Variable_Names.h"
#include "engine/Runner/Runner_Form.h"
#include "engine/Runner/Runner_FormLayout.h"
#include "engine/Runner/Runner_FormReader.h"
#include "engine/Runner/Runner_FormRecords.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// Bytes of the operand that follows an instruction word, by the word's data type.
uint32_t OperandSize(uint32_t word)
{
    if (!(word & kInstr_HasOperand))
        return 0;
    static const uint32_t kSizes[] = {8, 4, 4, 8, 4, 4, 4};
    const uint32_t type = (word >> kInstr_TypeShift) & kInstr_TypeMask;
    return type < 7 ? kSizes[type] : 0;
}

// Every instruction of an older-layout block must end inside it: the opcodes are renumbered by
// walking them.
bool CheckInstructions(CChunkReader& r, const uint8_t* code, uint32_t length, const char* name)
{
    uint64_t pos = 0;
    while (pos < length) {
        if (length - pos < 4)
            return r.Fail("instruction at offset %llu of %s runs past its code", (unsigned long long)pos, name ? name : "");
        const uint32_t word = Form_LoadU32(code + pos);
        pos += 4 + uint64_t(OperandSize(word));
        if (pos > length)
            return r.Fail("instruction of %s runs past its code", name ? name : "");
    }
    return true;
}

// The references a chunk may rewrite, all in the CODE chunk.
struct ChainContext {
    uint32_t codeStart;
    uint32_t codeEnd;
    uint64_t budget;   // operand words the CODE chunk can hold: chains cannot claim more in all
};

// Follows `count` references from `first`. Each must keep its operand word inside the CODE chunk;
// the distance to the next reference is the operand's low `bits` bits, signed.
bool FollowChain(CChunkReader& r, ChainContext& c, DataFileReference& ref, int bits)
{
    if (ref.count > c.budget)
        return r.Fail("reference count %u does not fit in the code", ref.count);
    c.budget -= ref.count;
    ref.operands = Form_AllocArray<uint32_t>(ref.count);
    int64_t at = ref.first;
    for (uint32_t i = 0; i < ref.count; i++) {
        if (at < int64_t(c.codeStart) || at + kReference_Operand + 4 > int64_t(c.codeEnd))
            return r.Fail("reference at offset %lld of %s lies outside the code", (long long)at, ref.name ? ref.name : "");
        const uint32_t operand = uint32_t(at) + kReference_Operand;
        ref.operands[i] = operand;
        const uint32_t word = Form_LoadU32(r.Image() + operand);
        const int64_t distance = bits == 32 ? int64_t(int32_t(word))
                                            : int64_t(int32_t(word << (32 - bits)) >> (32 - bits));
        at += distance;
    }
    return true;
}

// 12-byte {name, count, first} records from `at` to `end`.
bool ParseRecords(CChunkReader& r, uint64_t at, uint32_t count, ChainContext& c, int bits, DataFileReference*& out)
{
    out = Form_AllocArray<DataFileReference>(count);
    for (uint32_t i = 0; i < count && r.Ok(); i++) {
        const uint64_t record = at + uint64_t(i) * kReference_RecordSize;
        DataFileReference& ref = out[i];
        ref.name = r.String(record);
        ref.count = r.U32(record + 4);
        ref.first = r.U32(record + 8);
        // A record without a name is filler: nothing refers through it.
        if (ref.name && !FollowChain(r, c, ref, bits))
            return false;
    }
    return r.Ok();
}

ChainContext Context(uint32_t codeStart, uint32_t codeEnd)
{
    return ChainContext{codeStart, codeEnd, (codeEnd - codeStart) / 4};
}

} // namespace

bool Form_ParseCode(CChunkReader& r, bool newLayout, DataFileCode& out)
{
    out = DataFileCode{};
    out.present = true;
    out.newLayout = newLayout;
    const uint32_t b = r.Start();
    out.count = r.Count(b, kList_EntrySize);
    out.entries = Form_AllocArray<DataFileCodeEntry>(out.count);
    for (uint32_t i = 0; i < out.count && r.Ok(); i++) {
        const uint32_t at = r.ListOffset(b, i);
        if (at == 0)
            continue;
        DataFileCodeEntry& e = out.entries[i];
        e.name = r.String(at + kCODE_Name);
        e.length = r.U32(at + kCODE_Length);
        int64_t code = int64_t(at) + kCODE_OldBytecode;
        if (newLayout) {
            e.locals = r.U16(at + kCODE_Locals);
            const uint16_t args = r.U16(at + kCODE_Args);
            e.args = args & kCODE_ArgCountMask;
            e.argFlags = uint8_t(args >> 13);
            code = int64_t(at) + kCODE_BytecodeOffset + r.I32(at + kCODE_BytecodeOffset);
            e.extra = r.U32(at + kCODE_Extra);
        }
        if (!r.Ok())
            break;
        if (code < 0 || !r.Holds(uint64_t(code), e.length))
            return r.Fail("bytecode of %s lies outside the chunk", e.name ? e.name : "");
        e.bytecode = const_cast<uint8_t*>(r.Image()) + code;
        if (!newLayout && !CheckInstructions(r, e.bytecode, e.length, e.name))
            return false;
        e.present = true;
    }
    if (!r.Ok())
        out.count = 0;
    return r.Ok();
}

bool Form_ParseVariables(CChunkReader& r, bool newLayout, uint32_t codeStart, uint32_t codeEnd, DataFileVariables& out)
{
    out = DataFileVariables{};
    out.present = true;
    out.newLayout = newLayout;
    const uint32_t b = r.Start();
    if (r.Length() < kVARI_MinimumLength) {
        out.tooShort = true;
        return true;
    }
    ChainContext c = Context(codeStart, codeEnd);
    if (!newLayout) {
        if (r.Length() % kReference_RecordSize != 0)
            return r.Fail("length %u is not a whole number of records", r.Length());
        out.count = r.Length() / kReference_RecordSize;
        if (!ParseRecords(r, b, out.count, c, 29, out.variables))
            return false;
        return true;
    }
    out.globalCount = r.U32(b);
    out.instanceCount = r.U32(b + 4);
    out.localCount = r.U32(b + 8);
    for (uint32_t n : {out.globalCount, out.instanceCount, out.localCount}) {
        if (n > kVARI_MaxCount)
            return r.Fail("variable count %u is out of range", n);
    }
    // Records run until fewer than a record's bytes remain or one has no name.
    const uint32_t first = b + kVARI_HeaderSize;
    uint32_t count = 0;
    while (r.Holds(uint64_t(first) + uint64_t(count) * kVARI_NewRecordSize, kVARI_NewRecordSize) &&
           r.U32(uint64_t(first) + uint64_t(count) * kVARI_NewRecordSize) != 0)
        count++;
    out.count = count;
    out.variables = Form_AllocArray<DataFileReference>(count);
    for (uint32_t i = 0; i < count && r.Ok(); i++) {
        const uint64_t at = first + uint64_t(i) * kVARI_NewRecordSize;
        DataFileReference& ref = out.variables[i];
        ref.name = r.String(at);
        ref.scope = r.I32(at + 4);
        ref.id = r.I32(at + 8);
        ref.count = r.U32(at + 12);
        ref.first = r.U32(at + 16);
        // An id is a slot above the built-ins (the lookup sentinel aside): a negative one would
        // name a built-in variable, and the engine id must stay a 32-bit number.
        if (r.Ok() && ref.id != VARIABLE_SCOPE_ANY && (ref.id < 0 || ref.id > INT32_MAX - VARIABLE_USER_BASE))
            return r.Fail("variable %s has id %d, out of range", ref.name ? ref.name : "", ref.id);
        if (r.Ok() && !FollowChain(r, c, ref, 28))
            return false;
    }
    return r.Ok();
}

bool Form_ParseFunctions(CChunkReader& r, bool newLayout, uint32_t codeStart, uint32_t codeEnd, DataFileFunctions& out)
{
    out = DataFileFunctions{};
    out.present = true;
    out.newLayout = newLayout;
    const uint32_t b = r.Start();
    ChainContext c = Context(codeStart, codeEnd);
    if (!newLayout) {
        if (r.Length() % kReference_RecordSize != 0)
            return r.Fail("length %u is not a whole number of records", r.Length());
        out.count = r.Length() / kReference_RecordSize;
        return ParseRecords(r, b, out.count, c, 32, out.functions);
    }
    out.count = r.Count(b, kReference_RecordSize);
    if (!ParseRecords(r, uint64_t(b) + 4, out.count, c, 32, out.functions))
        return false;
    // The locals table follows the records; a chunk that ends with them has none.
    uint64_t at = uint64_t(b) + 4 + uint64_t(out.count) * kReference_RecordSize;
    if (!r.Holds(at, 4))
        return true;
    out.localsCount = r.Count(at, 8);
    out.locals = Form_AllocArray<DataFileCodeLocals>(out.localsCount);
    at += 4;
    for (uint32_t i = 0; i < out.localsCount && r.Ok(); i++) {
        DataFileCodeLocals& l = out.locals[i];
        l.count = r.U32(at);
        l.codeName = r.String(at + 4);
        if (!r.CheckCount(l.count, at + 8, kFUNC_LocalPairSize))
            return false;
        l.names = Form_AllocArray<const char*>(l.count);
        for (uint32_t j = 0; j < l.count && r.Ok(); j++)
            l.names[j] = r.String(at + 8 + uint64_t(j) * kFUNC_LocalPairSize + 4);
        at += 8 + uint64_t(l.count) * kFUNC_LocalPairSize;
    }
    return r.Ok();
}

// ---- Rewriting the bytecode ------------------------------------------------------------------------

namespace {

// The opcode an older data file's opcode is today.
uint32_t RenumberedOpcode(uint32_t old)
{
    if (old >= 1 && old <= 16)
        return old + 4;
    if (old >= 17 && old <= 22)
        return 21;
    if (old >= 23 && old <= 30)
        return old - 1;
    return old;  // 0 and 31 stay
}

void WriteWord(uint8_t* image, uint32_t at, uint32_t value)
{
    std::memcpy(image + at, &value, 4);
}

// Each operand keeps its flag bits and takes the id below them.
void WriteVariableId(uint8_t* image, const DataFileReference& v, int32_t id)
{
    for (uint32_t n = 0; n < v.count; n++) {
        const uint32_t word = Form_LoadU32(image + v.operands[n]);
        WriteWord(image, v.operands[n], (word & ~kVariableOperand_IdMask) | (uint32_t(id) & kVariableOperand_IdMask));
    }
}

} // namespace

int CODE_PatchOpcodes(DataFileCode& code)
{
    // Newer files need nothing; an image is renumbered once, however often the chunk loop runs.
    if (code.newLayout || code.opcodesPatched)
        return 1;
    for (uint32_t i = 0; i < code.count; i++) {
        const DataFileCodeEntry& e = code.entries[i];
        if (!e.present)
            continue;
        // The walk steps by each instruction's length as it was before the change; the parse made
        // sure every instruction ends inside the block.
        for (uint32_t pos = 0; pos + 4 <= e.length;) {
            uint32_t word = Form_LoadU32(e.bytecode + pos);
            const uint32_t length = 4 + OperandSize(word);
            const uint32_t opcode = RenumberedOpcode((word >> kInstr_OpcodeShift) & kInstr_OpcodeMask);
            uint32_t patched = (word & ~(kInstr_OpcodeMask << kInstr_OpcodeShift)) | (opcode << kInstr_OpcodeShift);
            if (opcode == 21) {
                const uint32_t subKind = ((word >> 24) - 16) & 0xFF;
                patched = (patched & ~(0xFFu << kInstr_SubKindShift)) | (subKind << kInstr_SubKindShift);
            }
            std::memcpy(e.bytecode + pos, &patched, 4);
            pos += length;
        }
    }
    code.opcodesPatched = true;
    return 1;
}

bool CODE_CheckAll(const DataFileCode& code, uint32_t localCount)
{
    VMCodeLimits limits = VM_CurrentLimits();
    // Extension ids are bounded by the extension tables when they are called; those come later.
    limits.extensions = INT32_MAX - CODE_EXTENSION_BASE;
    for (uint32_t i = 0; i < code.count; i++) {
        const DataFileCodeEntry& e = code.entries[i];
        if (!e.present)
            continue;
        limits.localVariables = int32_t(std::max<uint32_t>(localCount, e.locals));
        if (e.length > uint32_t(INT32_MAX) ||
            !VM_CheckLoadedCode(e.name, e.bytecode, int32_t(e.length), limits))
            return false;
    }
    return true;
}

int FUNC_Load(const DataFileFunctions& functions, uint8_t* image)
{
    for (uint32_t i = 0; i < functions.count; i++) {
        const DataFileReference& f = functions.functions[i];
        if (!f.name)
            continue;
        int32_t index = -1;
        if (!Code_Function_Find(f.name, &index)) {
            // Ends the process; a game started from another game ends instead, its calls answering -1.
            Error_Fatal("Error on load\nUnable to find function %s\n", f.name);
            index = -1;
        }
        for (uint32_t n = 0; n < f.count; n++)
            WriteWord(image, f.operands[n], uint32_t(index));
    }
    if (functions.newLayout) {
        CodeLocals* records = static_cast<CodeLocals*>(MEM_ALLOC(sizeof(CodeLocals) * (size_t(functions.localsCount) + 1)));
        for (uint32_t i = 0; i < functions.localsCount; i++) {
            const DataFileCodeLocals& l = functions.locals[i];
            records[i] = CodeLocals{l.codeName, int32_t(l.count), l.names};
        }
        Code_Variable_LoadLocals(records, int32_t(functions.localsCount));
        MEM_FREE(records);
    }
    return 1;
}

int FUNC_LoadOld(const DataFileFunctions& functions, uint8_t* image)
{
    return FUNC_Load(functions, image);
}

bool VARI_Load(const DataFileVariables& variables, uint8_t* image)
{
    if (!variables.present || variables.tooShort)
        return false;
    if (!variables.newLayout) {
        VARI_LoadOld(variables, image);
        return true;
    }
    const int32_t globals = int32_t(variables.globalCount);
    const int32_t instances = variables.instanceCount == 0 ? 2 : int32_t(variables.instanceCount);
    const int32_t locals = int32_t(variables.localCount);
    Code_Variable_InitTables(globals, instances);
    g_ReleaseConsole.Output("got %d global variables\n", globals);
    g_ReleaseConsole.Output("got %d instance variables\n", instances);
    g_ReleaseConsole.Output("got %d local variables\n", locals);
    const bool scriptObjects = g_DataFile.collectorOn;
    if (scriptObjects)
        Code_Variable_SetName("arguments", VARIABLE_SCOPE_INSTANCE, kVariable_ArgumentsId);
    for (uint32_t i = 0; i < variables.count; i++) {
        const DataFileReference& v = variables.variables[i];
        int32_t id;
        if (v.id == VARIABLE_SCOPE_ANY) {
            if (scriptObjects && std::strcmp(v.name, "arguments") == 0)
                id = Code_Variable_SetName("arguments", VARIABLE_SCOPE_INSTANCE, kVariable_ArgumentsId);
            else
                id = Code_Variable_SetName(v.name, VARIABLE_SCOPE_ANY, v.id);
        } else {
            id = Code_Variable_SetName(v.name, v.scope, v.id);
        }
        if (id < 0) {
            Error_Fatal("Error on load\nUnable to find variable %s\n", v.name);
            continue;
        }
        WriteVariableId(image, v, id);
    }
    return true;
}

int VARI_LoadOld(const DataFileVariables& variables, uint8_t* image)
{
    for (uint32_t i = 0; i < variables.count; i++) {
        const DataFileReference& v = variables.variables[i];
        if (v.name)
            WriteVariableId(image, v, Code_Variable_AddInstanceName(v.name));
    }
    return 1;
}
