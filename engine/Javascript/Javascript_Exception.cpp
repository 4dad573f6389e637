// Exceptions of the object runtime: throw, the handler search along the interpreter's frames and
// their try records, catch and finally completion, and the error throwers.
#include "engine/Javascript/Javascript_Exception.h"

#include "engine/Code/Code_Arguments.h"
#include "engine/Code/Code_Error.h"
#include "engine/Code/Code_VM.h"
#include "engine/Javascript/Javascript_Convert.h"
#include "engine/Javascript/Javascript_Helpers.h"
#include "engine/Javascript/Javascript_MathNumber.h"
#include "engine/Javascript/Javascript_Object.h"
#include "engine/Object/Object_Collector.h"

#include <string>

JSExceptionState JS_Exception = {DynValue_Undefined(), false, false, nullptr, 0, 0};

namespace {

// The text of the current exception for the report of one without a handler; false when it has none.
bool ExceptionText(std::string* text)
{
    DynValue out = JS_UnsetValue();
    JS_ToString(&out, &JS_Exception.current);
    const bool ok = out.Kind() == KIND_STRING && out.str && out.str->text;
    if (ok)
        *text = out.str->text;
    out.Destroy();
    return ok;
}

std::string StackText()
{
    const DynValue& e = JS_Exception.current;
    if (e.Kind() == KIND_OBJECT && e.obj) {
        DynValue callstack;
        JS_GetProperty(e.obj, &callstack, "callstack");
        if (callstack.Kind() == KIND_STRING && callstack.str && callstack.str->text)
            return callstack.str->text;
    }
    return "NO CALLSTACK";
}

// A new error object of the kind (its index among the error prototypes) with the message, thrown.
void ThrowError(const char* name, int32_t kind, const char* message)
{
    DynValue text = DynValue_Undefined();
    Value_MakeString(text, message ? message : "");
    DynValue error = DynValue_Undefined();
    JS_NewErrorObject(name, JS_ErrorPrototypes[kind], &error, 1, &text);
    JS_Throw(nullptr, nullptr, nullptr, 1, &error);
    error.Destroy();
    text.Destroy();
}

} // namespace

void JS_ResetExceptions()
{
    JS_Exception.current.Destroy();
    JS_Exception = {DynValue_Undefined(), false, false, nullptr, 0, 0};
}

void JS_Throw(DynValue*, CGameInstance*, CGameInstance*, int32_t argc, DynValue* args)
{
    JS_Exception.current.Destroy();
    JS_Exception.current = DynValue_Undefined();
    if (argc > 0) {
        JS_Exception.current.InitCopy(args[0]);
        if (args[0].Kind() == KIND_OBJECT && args[0].obj)
            GC_RecordOwnedReference(args[0].obj);
    }
    JS_Exception.pending = true;
    JS_FindHandler();
}

void JS_FindHandler()
{
    // The search only looks: the levels it passes are left by the runs themselves once the
    // exception reaches them (the handler's run pops down to the handler's level, every newer run
    // pops all of its levels and ends), so a search that finds nothing leaves every frame intact.
    for (VMExecFrame* frame = VM_CurrentFrame; frame; frame = frame->older) {
        int32_t below = 0;
        const TryRecord* head = VM_TryList(frame, 0);
        while (!head && below < frame->callDepth)
            head = VM_TryList(frame, ++below);
        // Only the head record of that level is considered.
        if (!head)
            continue;
        const int32_t offset = head->catchOffset != -1 ? head->catchOffset : head->finallyOffset;
        if (offset == -1)
            continue;
        JS_Exception.resumeFrame = frame;
        JS_Exception.resumeLevels = below;
        JS_Exception.resumeOffset = offset;
        JS_Exception.propagating = true;
        return;
    }
    JS_Exception.propagating = false;
    std::string text;
    if (!ExceptionText(&text))
        return;
    Error_Fatal("Unable to find a handler for exception %s\n%s\n", text.c_str(), StackText().c_str());
}

void JS_TryHook(DynValue*, CGameInstance*, CGameInstance*, int32_t, DynValue* args)
{
    VMExecFrame* frame = VM_CurrentFrame;
    if (!frame || !frame->callRecord)
        return;
    // Offsets come from the code as values: one that is no instruction of this level's code is no
    // handler, rather than a jump into an operand or past the end.
    auto handler = [frame](int32_t offset) { return VM_IsInstructionStart(frame, offset) ? offset : -1; };
    auto* record = new TryRecord{VM_TryList(frame, 0), handler(QVGI32(args, 0)), handler(QVGI32(args, 1))};
    VM_SetTryList(frame, record);
}

void JS_TryUnhook(DynValue*, CGameInstance*, CGameInstance*, int32_t, DynValue*)
{
    VMExecFrame* frame = VM_CurrentFrame;
    TryRecord* head = VM_TryList(frame, 0);
    if (!head)
        return;
    VM_SetTryList(frame, head->next);
    delete head;
}

void JS_FinishCatch(DynValue*, CGameInstance*, CGameInstance*, int32_t, DynValue*)
{
    JS_Exception.pending = false;
    JS_Exception.resumeFrame = nullptr;
}

void JS_FinishFinally(DynValue* result, CGameInstance*, CGameInstance*, int32_t, DynValue*)
{
    if (!JS_Exception.pending)
        return;
    JS_FindHandler();
    // A copy with its own reference: the call's result is released like any other.
    DynValue copy = DynValue_Undefined();
    copy.InitCopy(JS_Exception.current);
    JS_SetResult(result, copy);
}

void JS_ThrowTypeError(const char* message)
{
    ThrowError("TypeError", 5, message);
}

void JS_ThrowRangeError(const char* message)
{
    ThrowError("RangeError", 2, message);
}

void JS_ThrowReferenceError(const char* message)
{
    ThrowError("ReferenceError", 3, message);
}

void JS_ThrowSyntaxError(const char* message)
{
    ThrowError("SyntaxError", 4, message);
}
