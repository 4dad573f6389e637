// Bytecode buffers: pre-decoding for dispatch, the load-time check of loaded code, and the line
// information of errors and the debugger.
#include "engine/Code/Code_VM.h"

#include "engine/Code/Code_CodeObject.h"
#include "engine/Code/Code_Function.h"
#include "engine/Extension/Extension_Main.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Runner/Runner_Form.h"
#include "engine/Script/Script_Main.h"
#include "engine/Variable/Variable_BuiltIn.h"
#include "engine/Variable/Variable_Names.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

uint32_t LoadWord(const uint8_t* at)
{
    uint32_t word;
    std::memcpy(&word, at, 4);
    return word;
}

// Operand bytes when preparing a buffer: WatchString (7) carries its index word.
int32_t PrepareOperandBytes(uint32_t word)
{
    if (!(word & VM_OPERAND_FLAG))
        return 0;
    const uint32_t type = VM_TypeA(word);
    return type == VM_TYPE_WATCH_STRING ? 4 : VM_OperandSize(int32_t(type));
}

// The instruction's own word: a patched breakpoint hides it in its slot.
uint32_t InstructionWord(const uint8_t* at)
{
    const uint32_t word = LoadWord(at);
    return word == VM_BREAKPOINT_WORD ? VM_BreakpointSavedWord(at, word) : word;
}

VMHandler HandlerFor(uint32_t word, const uint8_t* operand)
{
    const uint32_t op = VM_Operation(word);
    if (op == VM_OP_POP && (word & 0xFFFFFF) == 0x55FFF9 && (word & VM_OPERAND_FLAG))
        return PopLocalFast;
    if (op == VM_OP_CONV && (word & 0xFF0F00) == 0x520000)
        return ConvIntToVarFast;
    if (op == VM_OP_CALL && VM_TypeA(word) == VM_TYPE_INT32 && (word & VM_OPERAND_FLAG)) {
        const int32_t function = int32_t(LoadWord(operand));
        if (function >= CODE_SCRIPT_BASE && function <= CODE_EXTENSION_BASE && function != CODE_SCRIPT_EXECUTE)
            return VM_CallScriptFast;
        if (function < CODE_SCRIPT_BASE)
            return VM_CallBuiltinFast;
    }
    return VM_Handlers[op];
}

// UTF-8 length of the code point that starts with this byte.
int32_t CodePointBytes(uint8_t lead)
{
    if (lead < 0xC0)
        return 1;
    if (lead < 0xE0)
        return 2;
    if (lead < 0xF0)
        return 3;
    return 4;
}

// The byte length of a code point at p, never past the text's end.
int32_t StepCodePoint(const char* p)
{
    const int32_t n = CodePointBytes(uint8_t(*p));
    for (int32_t i = 1; i < n; ++i) {
        if (!p[i])
            return i;
    }
    return n;
}

int32_t CountCodePoints(const char* text)
{
    int32_t n = 0;
    for (const char* p = text; *p; p += StepCodePoint(p))
        ++n;
    return n;
}

char g_SourceLine[256 + 8];

bool Fail(char* why, int32_t whySize, const char* format, int32_t a, int32_t b)
{
    if (why && whySize > 0)
        std::snprintf(why, size_t(whySize), format, a, b);
    return false;
}

// A variable reference operand: its id must name a built-in or a user or local slot, and an
// immediate scope must be one the instructions know.
bool VariableReferenceOk(uint32_t word, uint32_t operand, const VMCodeLimits& limits)
{
    const int32_t id = int32_t(operand & 0x0FFFFFFF);
    const int32_t scope = int32_t(int16_t(word & 0xFFFF));
    if ((operand & (1u << 29)) && scope < -14)
        return false;
    // Arguments are named by number and depth, not by a variable id.
    if ((operand & (1u << 29)) && scope == -13)
        return true;
    if (id < limits.builtinVariables)
        return true;
    const int32_t slot = id - VARIABLE_USER_BASE;
    return slot >= 0 && slot < std::max(limits.userVariables, limits.localVariables);
}

} // namespace

int32_t VM_OperandSize(int32_t type)
{
    static const int32_t kSizes[] = {8, 4, 4, 8, 4, 4, 4};
    const int32_t t = type & 0xF;
    return t < 7 ? kSizes[t] : 0;
}

int32_t VM_WordOperandBytes(uint32_t word)
{
    return PrepareOperandBytes(word);
}

int32_t VM_ItemSize(uint32_t type)
{
    static const int32_t kSizes[16] = {8, 4, 4, 8, 4, 16, 8, 8, 0, 0, 0, 0, 0, 0, 0, 4};
    return kSizes[type & 0xF];
}

VMBuffer::~VMBuffer()
{
    MEM_FREE(handlers);
    MEM_FREE(offsetMap);
    if (ownsWords && !DataFile_Contains(words))
        MEM_FREE(words);
}

void VMBuffer::PrepareDispatch()
{
    if (handlers)
        return;
    int32_t count = 0;
    for (int32_t pos = 0; pos < size; pos += 4 + PrepareOperandBytes(InstructionWord(words + pos)))
        ++count;
    handlers = static_cast<VMHandler*>(MEM_ALLOC(sizeof(VMHandler) * size_t(size > 0 ? count + 1 : 1)));
    offsetMap = static_cast<int32_t*>(MEM_ALLOC(sizeof(int32_t) * size_t((size > 0 ? size / 4 : 0) + 1)));
    int32_t n = 0;
    for (int32_t pos = 0; pos < size; ++n) {
        const uint32_t word = InstructionWord(words + pos);
        offsetMap[pos / 4] = n;
        handlers[n] = HandlerFor(word, words + pos + 4);
        pos += 4 + PrepareOperandBytes(word);
    }
}

VMCodeLimits VM_CurrentLimits()
{
    VMCodeLimits limits{};
    limits.stringCount = int32_t(g_DataFile.stringCount);
    limits.watchStringCount = VM_WatchStringCount;
    limits.builtinVariables = Variable_BuiltInCount;
    limits.userVariables = std::max(Code_Variable_GlobalCount(), Code_Variable_InstanceCount());
    limits.localVariables = int32_t(g_DataFile.variables.localCount);
    limits.functions = Code_Function_Count();
    limits.scripts = Script_Count();
    limits.extensions = g_ExtensionCallKinds ? g_ExtensionHighestId + 1 : 0;
    return limits;
}

bool VM_VerifyCode(const uint8_t* code, int32_t size, const VMCodeLimits& limits, char* why, int32_t whySize)
{
    if (size < 0 || size % 4 != 0 || (size > 0 && !code))
        return Fail(why, whySize, "code size %d is not a whole number of words%.0d", size, 0);
    // Instruction starts, so that every jump can be checked to land on one.
    std::vector<bool> starts(size_t(size / 4) + 1, false);
    for (int32_t pos = 0; pos < size;) {
        starts[size_t(pos / 4)] = true;
        const uint32_t word = LoadWord(code + pos);
        const int32_t length = 4 + PrepareOperandBytes(word);
        if (length > size - pos)
            return Fail(why, whySize, "instruction at %d runs past the code (%d bytes)", pos, size);
        pos += length;
    }
    starts[size_t(size / 4)] = true;  // a jump to the end ends the code

    for (int32_t pos = 0; pos < size; pos += 4 + PrepareOperandBytes(LoadWord(code + pos))) {
        const uint32_t word = LoadWord(code + pos);
        const bool hasOperand = (word & VM_OPERAND_FLAG) != 0;
        const uint32_t operand = hasOperand && PrepareOperandBytes(word) >= 4 ? LoadWord(code + pos + 4) : 0;
        const uint32_t typeA = VM_TypeA(word);
        if ((word >> 24) == 0xFF)
            continue;  // the break family: index check or breakpoint, no operand
        switch (VM_Operation(word)) {
        case VM_OP_BRANCH:
        case VM_OP_BRANCH_TRUE:
        case VM_OP_BRANCH_FALSE:
        case VM_OP_WITH_BEGIN:
        case VM_OP_WITH_NEXT: {
            if (VM_Operation(word) == VM_OP_WITH_NEXT && ((word >> 16) & 0xFF) == 0xF0)
                break;  // the leave form does not jump
            const int64_t target = int64_t(pos) + int64_t(VM_BranchOffset(word)) * 4;
            if (target < 0 || target > size || !starts[size_t(target / 4)])
                return Fail(why, whySize, "jump at %d to %d is not an instruction of the code", pos, int32_t(target));
            break;
        }
        case VM_OP_PUSH:
            if (typeA <= VM_TYPE_WATCH_STRING && !hasOperand)
                return Fail(why, whySize, "push at %d has no operand (type %d)", pos, int32_t(typeA));
            if (typeA == VM_TYPE_STRING && operand >= uint32_t(limits.stringCount))
                return Fail(why, whySize, "push at %d names string %d outside the table", pos, int32_t(operand));
            if (typeA == VM_TYPE_WATCH_STRING && operand >= uint32_t(limits.watchStringCount))
                return Fail(why, whySize, "push at %d names watch string %d outside the table", pos, int32_t(operand));
            if (typeA == VM_TYPE_VARIABLE && !VariableReferenceOk(word, operand, limits))
                return Fail(why, whySize, "push at %d names variable %d outside the tables", pos, int32_t(operand & 0x0FFFFFFF));
            break;
        case VM_OP_POP:
            if (hasOperand && (typeA == VM_TYPE_INT32 || typeA == VM_TYPE_VARIABLE) &&
                !VariableReferenceOk(word, operand, limits))
                return Fail(why, whySize, "pop at %d names variable %d outside the tables", pos, int32_t(operand & 0x0FFFFFFF));
            break;
        case VM_OP_PUSH_LOCAL:
        case VM_OP_PUSH_GLOBAL: {
            const int32_t slot = int32_t(operand) - VARIABLE_USER_BASE;
            const int32_t limit = VM_Operation(word) == VM_OP_PUSH_LOCAL ? limits.localVariables : limits.userVariables;
            if (PrepareOperandBytes(word) != 4 || slot < 0 || slot >= limit)
                return Fail(why, whySize, "push at %d names slot %d outside the tables", pos, slot);
            break;
        }
        case VM_OP_PUSH_BUILTIN:
            if (PrepareOperandBytes(word) != 4 || (operand & 0x0FFFFFFF) >= uint32_t(limits.builtinVariables))
                return Fail(why, whySize, "push at %d names built-in variable %d outside the table", pos,
                            int32_t(operand & 0x0FFFFFFF));
            break;
        case VM_OP_CALL:
            if (typeA == VM_TYPE_INT32) {
                if (!hasOperand)
                    return Fail(why, whySize, "call at %d has no function%.0d", pos, 0);
                const int32_t f = int32_t(operand);
                bool ok;
                if (f < 0)
                    ok = false;
                else if (f < CODE_SCRIPT_BASE)
                    ok = f < limits.functions;
                else if (f == CODE_SCRIPT_EXECUTE)
                    ok = true;
                else if (f <= CODE_EXTENSION_BASE)
                    ok = f - CODE_SCRIPT_BASE < limits.scripts;
                else
                    ok = f - CODE_EXTENSION_BASE < limits.extensions;
                if (!ok)
                    return Fail(why, whySize, "call at %d names function %d outside the tables", pos, f);
            }
            break;
        case VM_OP_DUP:
            // Copies must fit the margin the loop keeps below the stack pointer.
            if (((word >> 8) & 0xFF) == 0) {
                const uint32_t t = (word >> 16) & 0xFF;
                const int32_t items = (word & 0x8000) ? 1 : int32_t(word & 0x7FFF) + 1;
                if (t <= VM_TYPE_STRING && items * VM_ItemSize(t) > 512)
                    return Fail(why, whySize, "dup at %d copies %d items", pos, items);
            }
            break;
        default:
            break;
        }
    }
    return true;
}

bool VM_CheckLoadedCode(const char* name, const uint8_t* words, int32_t size, const VMCodeLimits& limits)
{
    char why[160] = "";
    if (VM_VerifyCode(words, size, limits, why, int32_t(sizeof why)))
        return true;
    Error_Fatal("Error on load\nBytecode of %s rejected: %s\n", name ? name : "<code>", why);
    return false;
}

bool VM_SetBytecode(CCode* code, const uint8_t* words, int32_t size, int32_t localsCount, const VMCodeLimits& limits)
{
    if (!code || !VM_CheckLoadedCode(code->name, words, size, limits))
        return false;
    auto* buffer = new VMBuffer();
    buffer->size = size;
    buffer->localsCount = localsCount;
    buffer->words = static_cast<uint8_t*>(MEM_ALLOC_UNCLEARED(size_t(size > 0 ? size : 4)));
    if (size > 0)
        std::memcpy(buffer->words, words, size_t(size));
    buffer->ownsWords = true;
    delete code->bytecode;
    code->bytecode = buffer;
    code->localsCount = localsCount;
    return true;
}

const int32_t* DebugInfo_FindLine(const VMBuffer* lineTable, int32_t codeOffset)
{
    if (!lineTable || lineTable->size < 8)
        return nullptr;
    const int32_t pairs = lineTable->size / 8;
    const auto* table = reinterpret_cast<const int32_t*>(lineTable->words);
    if (table[0] > codeOffset)
        return nullptr;
    const int32_t* found = table;
    for (int32_t i = 1; i < pairs && table[i * 2] <= codeOffset; ++i)
        found = table + i * 2;
    return found;
}

const char* DebugInfo_GetSourceLine(const int32_t* pair, const char* source)
{
    if (!pair || !source)
        return "<unknown source line>";
    const int32_t length = CountCodePoints(source);
    const int32_t n = pair[1] > length ? length - 1 : pair[1];
    const char* lineStart = source;
    const char* p = source;
    for (int32_t i = 0; i < n && *p; ++i) {
        const bool lineFeed = *p == '\n';
        p += StepCodePoint(p);
        if (lineFeed)
            lineStart = p;
    }
    int32_t written = 0;
    for (const char* q = lineStart; *q && *q != '\n' && written < 255;) {
        const int32_t bytes = StepCodePoint(q);
        std::memcpy(g_SourceLine + written, q, size_t(bytes));
        written += bytes;
        q += bytes;
    }
    g_SourceLine[written] = 0;
    return g_SourceLine;
}

int32_t DebugInfo_GetLineNumber(const int32_t* pair, const char* source, char** name)
{
    if (!pair || !source)
        return -1;
    const int32_t bytes = int32_t(std::strlen(source));
    const int32_t n = pair[1] > bytes ? bytes - 1 : pair[1];
    if (n < 0)
        return -1;
    if (n == 0)
        return 1;
    int32_t lineFeeds = 0;
    const char* p = source;
    for (int32_t i = 0; i < n && *p; ++i) {
        const bool lineFeed = *p == '\n';
        p += StepCodePoint(p);
        if (!lineFeed)
            continue;
        // The directive's line starts one byte further (the first byte of the line is skipped).
        if (*p && std::strncmp(p + 1, "#line ", 6) == 0) {
            const char* token = p + 7;
            const char* end = token;
            while (*end && !std::isspace(uint8_t(*end)))
                ++end;
            const char* number = end;
            while (*number && std::isspace(uint8_t(*number)))
                ++number;
            if (name) {
                *name = static_cast<char*>(std::malloc(size_t(end - token) + 1));
                std::memcpy(*name, token, size_t(end - token));
                (*name)[end - token] = 0;
            }
            return lineFeeds + std::atoi(number) - 1;
        }
        ++lineFeeds;
    }
    return lineFeeds + 1;
}
