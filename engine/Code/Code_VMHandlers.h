// The instruction handlers of the interpreter, one per operation (see VM_Handlers).
#pragma once

#include "engine/Code/Code_VM.h"

#define VM_DECLARE_HANDLER(name) uint8_t* name(uint32_t word, uint8_t* sp, const uint8_t* operand, VMExecFrame* frame)

VM_DECLARE_HANDLER(DoPush);
VM_DECLARE_HANDLER(DoPushLocal);
VM_DECLARE_HANDLER(DoPushGlobal);
VM_DECLARE_HANDLER(DoPushBuiltin);
VM_DECLARE_HANDLER(DoPushShort);
VM_DECLARE_HANDLER(DoPop);
VM_DECLARE_HANDLER(DoDup);
VM_DECLARE_HANDLER(DoConv);
VM_DECLARE_HANDLER(DoMul);
VM_DECLARE_HANDLER(DoDiv);
VM_DECLARE_HANDLER(DoRem);
VM_DECLARE_HANDLER(DoMod);
VM_DECLARE_HANDLER(DoAdd);
VM_DECLARE_HANDLER(DoSub);
VM_DECLARE_HANDLER(DoAnd);
VM_DECLARE_HANDLER(DoOr);
VM_DECLARE_HANDLER(DoXor);
VM_DECLARE_HANDLER(DoNeg);
VM_DECLARE_HANDLER(DoNot);
VM_DECLARE_HANDLER(DoShl);
VM_DECLARE_HANDLER(DoShr);
VM_DECLARE_HANDLER(DoSet);
VM_DECLARE_HANDLER(DoBranch);
VM_DECLARE_HANDLER(DoBranchTrue);
VM_DECLARE_HANDLER(DoBranchFalse);
VM_DECLARE_HANDLER(DoCall);
VM_DECLARE_HANDLER(DoWithBegin);
VM_DECLARE_HANDLER(DoWithNext);
VM_DECLARE_HANDLER(DoReturn);
VM_DECLARE_HANDLER(DoExit);
VM_DECLARE_HANDLER(DoPopNull);
// The break family (top byte 0xFF): the array-index check and the breakpoint.
VM_DECLARE_HANDLER(DoBreak);
