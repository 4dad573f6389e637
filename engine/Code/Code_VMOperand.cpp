// Reading, classifying and converting operator operands of the interpreter, and placing results.
#include "engine/Code/Code_VMOperand.h"

#include "engine/Javascript/Javascript_Convert.h"
#include "engine/Javascript/Javascript_Exception.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <strings.h>

VMOperand VMOperand_Read(const uint8_t* at, uint32_t type)
{
    VMOperand o;
    o.size = VM_ItemSize(type);
    switch (type) {
    case VM_TYPE_REAL:
        o.cls = VM_CLASS_REAL;
        o.r = VMStack_Read<double>(at);
        break;
    case VM_TYPE_INT32:
        o.cls = VM_CLASS_INT32;
        o.i = VMStack_Read<int32_t>(at);
        break;
    case VM_TYPE_INT64:
        o.cls = VM_CLASS_INT64;
        o.l = VMStack_Read<int64_t>(at);
        break;
    case VM_TYPE_BOOL:
        o.cls = VM_CLASS_BOOL;
        o.i = VMStack_Read<int32_t>(at);
        break;
    case VM_TYPE_STRING:
        o.cls = VM_CLASS_STRING;
        o.s = VMStack_Read<SharedString*>(at);
        break;
    case VM_TYPE_FLOAT:
        o.r = VMStack_Read<float>(at);
        break;
    case VM_TYPE_VARIABLE: {
        o.variable = true;
        const DynValue v = VMStack_TakeValue(at);
        o.value = v;
        o.kind = v.Kind();
        switch (v.Kind()) {
        case KIND_REAL:
        case KIND_BOOL:
            o.cls = VM_CLASS_REAL;
            o.r = v.real;
            break;
        case KIND_STRING:
            o.cls = VM_CLASS_STRING;
            o.s = v.str;
            break;
        case KIND_INT32:
            o.cls = VM_CLASS_INT32;
            o.i = v.i32;
            break;
        case KIND_INT64:
            o.cls = VM_CLASS_INT64;
            o.l = v.i64;
            break;
        default:
            break;
        }
        break;
    }
    default:
        break;
    }
    return o;
}

void VMOperand_Release(VMOperand& operand)
{
    if (operand.variable) {
        operand.value.Destroy();
        operand.value = DynValue_Undefined();
    } else if (operand.s) {
        SharedString::Release(operand.s);
    }
    operand.s = nullptr;
}

const char* VMOperand_Text(const VMOperand& operand)
{
    return operand.s && operand.s->text ? operand.s->text : "";
}

int64_t VM_TruncInt64(double x)
{
    if (std::isnan(x))
        return 0;
    if (x >= 9223372036854775807.0)
        return INT64_MAX;
    if (x <= -9223372036854775808.0)
        return INT64_MIN;
    return int64_t(x);
}

int32_t VM_TruncInt32(double x)
{
    if (std::isnan(x))
        return 0;
    if (x >= 2147483647.0)
        return INT32_MAX;
    if (x <= -2147483648.0)
        return INT32_MIN;
    return int32_t(x);
}

bool VM_ParseReal(const char* text, double* out)
{
    char* end = nullptr;
    *out = text ? std::strtod(text, &end) : 0.0;
    return text && end != text;
}

bool VM_ParseInt64(const char* text, int64_t* out)
{
    char* end = nullptr;
    errno = 0;
    *out = text ? std::strtoll(text, &end, 10) : 0;
    return text && end != text;
}

bool VM_ParseBool(const char* text, bool* out)
{
    double x;
    if (VM_ParseReal(text, &x)) {
        *out = x > 0.5;
        return true;
    }
    *out = false;
    if (!text)
        return false;
    if (strcasecmp(text, "true") == 0) {
        *out = true;
        return true;
    }
    return strcasecmp(text, "false") == 0;
}

uint8_t* VMResult_Place(uint8_t* base, const VMResult& result, bool asVariable)
{
    if (asVariable) {
        DynValue v;
        v.flags = 0;
        v.i64 = 0;
        switch (result.cls) {
        case VM_CLASS_INT32:
            v.i32 = result.i;
            v.kind = KIND_INT32;
            break;
        case VM_CLASS_INT64:
            v.i64 = result.l;
            v.kind = KIND_INT64;
            break;
        case VM_CLASS_STRING:
            v.str = result.s;
            v.kind = KIND_STRING;
            break;
        case VM_CLASS_BOOL:
            v.real = result.b ? 1.0 : 0.0;
            v.kind = KIND_BOOL;
            break;
        default:
            v.real = result.r;
            v.kind = KIND_REAL;
            break;
        }
        return VMStack_PushValue(base, v);
    }
    switch (result.cls) {
    case VM_CLASS_INT32:
        VMStack_Write(base - 4, result.i);
        return base - 4;
    case VM_CLASS_INT64:
        VMStack_Write(base - 8, result.l);
        return base - 8;
    case VM_CLASS_STRING:
        VMStack_Write(base - 8, result.s);
        return base - 8;
    case VM_CLASS_BOOL:
        VMStack_Write(base - 4, int32_t(result.b ? 1 : 0));
        return base - 4;
    default:
        VMStack_Write(base - 8, result.r);
        return base - 8;
    }
}

DynValue VMOperand_ScriptValue(const uint8_t* at, uint32_t type, int32_t* size)
{
    *size = VM_ItemSize(type);
    switch (type) {
    case VM_TYPE_REAL: return DynValue_Real(VMStack_Read<double>(at));
    case VM_TYPE_FLOAT: return DynValue_Real(VMStack_Read<float>(at));
    case VM_TYPE_INT32: return DynValue_Real(VMStack_Read<int32_t>(at));
    case VM_TYPE_INT64: return DynValue_Real(double(VMStack_Read<int64_t>(at)));
    case VM_TYPE_BOOL: return DynValue_Bool(VMStack_Read<int32_t>(at) != 0);
    case VM_TYPE_STRING: {
        DynValue v = DynValue_Undefined();
        v.str = VMStack_Read<SharedString*>(at);
        v.kind = KIND_STRING;
        return v;
    }
    case VM_TYPE_VARIABLE: return VMStack_TakeValue(at);
    default: return DynValue_Undefined();
    }
}

bool VM_ScriptConverted(int status, const char* typeErrorText)
{
    if (status == JS_FAILED)
        JS_ThrowTypeError(typeErrorText);
    return status == JS_OK;
}
