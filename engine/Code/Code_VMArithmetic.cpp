// The interpreter's binary operators: Add, Sub, Mul, Div, Rem, Mod, And, Or, Xor, Shl, Shr.
#include "engine/Code/Code_VMHandlers.h"
#include "engine/Code/Code_VMOperand.h"

#include "engine/Code/Code_Error.h"
#include "engine/Javascript/Javascript_Convert.h"
#include "engine/Javascript/Javascript_Exception.h"
#include "engine/Javascript/Javascript_Helpers.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

namespace {

enum BinaryOp { OP_ADD, OP_SUB, OP_MUL, OP_DIV, OP_REM, OP_MOD, OP_AND, OP_OR, OP_XOR, OP_SHL, OP_SHR };

const char* const kNames[] = {"DoAdd", "DoSub", "DoMul", "DoDiv", "DoRem", "DoMod",
                              "DoAnd", "DoOr",  "DoXor", "DoShl", "DoShr"};

// Whether bits 8-11 select the script-object dialect for this operator.
bool ScriptDialect(BinaryOp op, uint32_t word)
{
    const uint32_t dialect = (word >> 8) & 0xF;
    switch (op) {
    case OP_ADD: return dialect == 1 || dialect == 2;
    case OP_SUB:
    case OP_MUL:
    case OP_DIV:
    case OP_MOD: return dialect == 1;
    case OP_REM: return false;
    default: return dialect != 0;
    }
}

// The text of a wrong Variable kind; side 1 is the right-hand operand, 2 the left-hand one.
std::string KindError(BinaryOp op, int side, uint32_t kind)
{
    const char* what = kind == KIND_ARRAY       ? "illegal array use"
                       : kind == KIND_PTR       ? "illegal pointer use"
                       : kind == KIND_UNDEFINED ? "undefined value"
                                                : "Malformed variable";
    if (op == OP_MUL) {
        if (kind == KIND_PTR)
            return "illegal pointer use";
        if (kind == KIND_UNDEFINED)
            return "undefined value";
        if (side == 1 && kind == KIND_ARRAY)
            return "illegal array use";
        return "Variable is malformed";
    }
    if (op == OP_SHL && side == 1)
        return std::string("DoShl :: ") + what;
    return std::string(kNames[op]) + (side == 1 ? " :1: " : " :2: ") + what;
}

std::string NoCase(BinaryOp op)
{
    return op == OP_SUB ? "DoSub:: Execution Error" : std::string(kNames[op]) + " :: Execution Error";
}

bool IsInt(VMClass c)
{
    return c == VM_CLASS_INT32 || c == VM_CLASS_INT64;
}

bool IsNumber(VMClass c)
{
    return c == VM_CLASS_REAL || IsInt(c);
}

double AsReal(const VMOperand& o)
{
    switch (o.cls) {
    case VM_CLASS_INT32: return double(o.i);
    case VM_CLASS_INT64: return double(o.l);
    default: return o.r;
    }
}

int64_t AsInt64(const VMOperand& o)
{
    switch (o.cls) {
    case VM_CLASS_INT32: return o.i;
    case VM_CLASS_INT64: return o.l;
    case VM_CLASS_REAL: return VM_TruncInt64(o.r);
    default: return o.i;
    }
}

// The class of a numeric result: R when either is R, I when both are I, else L.
VMClass NumericClass(const VMOperand& a, const VMOperand& b)
{
    if (a.cls == VM_CLASS_REAL || b.cls == VM_CLASS_REAL)
        return VM_CLASS_REAL;
    if (a.cls == VM_CLASS_INT32 && b.cls == VM_CLASS_INT32)
        return VM_CLASS_INT32;
    return VM_CLASS_INT64;
}

struct Context {
    BinaryOp op;
    uint32_t word;
    VMExecFrame* frame;
    bool failed = false;
    void Error(const std::string& text)
    {
        if (failed)
            return;
        failed = true;
        VM_Error(frame, "%s", text.c_str());
    }
};

// A string operand of an operator that computes on numbers becomes a real (0 when unparsable).
void ParseStringOperand(Context& c, VMOperand& o, int side)
{
    double x = 0;
    if (!VM_ParseReal(o.s ? o.s->text : nullptr, &x)) {
        Error_Fatal("unable to convert string \"%s\" to float", VMOperand_Text(o));
        const bool oneSided = (c.op == OP_DIV || c.op == OP_REM) && side == 1 && o.variable;
        c.Error(std::string(kNames[c.op]) + (oneSided ? " :1: " : " :: ") + "Execution Engine - Cannot operate on string type");
        x = 0;
    }
    o.cls = VM_CLASS_REAL;
    o.r = x;
}

SharedString* Repeat(const char* text, int64_t n)
{
    std::string out;
    for (int64_t k = 0; k < n; ++k)
        out += text;
    return SharedString::Create(out.c_str());
}

int64_t Wrap64(int64_t a, int64_t b, BinaryOp op)
{
    const uint64_t ua = uint64_t(a), ub = uint64_t(b);
    switch (op) {
    case OP_ADD: return int64_t(ua + ub);
    case OP_SUB: return int64_t(ua - ub);
    default: return int64_t(ua * ub);
    }
}

int64_t Quotient64(int64_t a, int64_t b)
{
    if (a == INT64_MIN && b == -1)
        return INT64_MIN;
    return a / b;
}

int64_t Remainder64(int64_t a, int64_t b)
{
    if (b == -1)
        return 0;
    return a % b;
}

// Add, Sub, Mul: sums, differences and products in the result's class.
void Arithmetic(const VMOperand& a, const VMOperand& b, BinaryOp op, VMResult& r)
{
    r.cls = NumericClass(a, b);
    if (r.cls == VM_CLASS_REAL) {
        const double x = AsReal(a), y = AsReal(b);
        r.r = op == OP_ADD ? x + y : op == OP_SUB ? x - y : x * y;
    } else if (r.cls == VM_CLASS_INT32) {
        r.i = int32_t(Wrap64(a.i, b.i, op));
    } else {
        r.l = Wrap64(AsInt64(a), AsInt64(b), op);
    }
}

bool Compute(Context& c, VMOperand& a, VMOperand& b, VMResult& r)
{
    const BinaryOp op = c.op;
    // Strings of the operators that compute on numbers are parsed first, the left one first.
    if (op != OP_ADD && op != OP_MUL) {
        if (a.cls == VM_CLASS_STRING)
            ParseStringOperand(c, a, 2);
        if (b.cls == VM_CLASS_STRING)
            ParseStringOperand(c, b, 1);
    }
    const VMClass A = a.cls, B = b.cls;
    switch (op) {
    case OP_ADD:
        if (IsNumber(A) && IsNumber(B)) {
            Arithmetic(a, b, op, r);
            return true;
        }
        if (A == VM_CLASS_STRING && B == VM_CLASS_STRING) {
            std::string text = VMOperand_Text(a);
            text += VMOperand_Text(b);
            r.cls = VM_CLASS_STRING;
            r.s = SharedString::Create(text.c_str());
            return true;
        }
        if (IsNumber(A) && B == VM_CLASS_STRING) {
            if (A == VM_CLASS_REAL) {
                double x = 0;
                if (!VM_ParseReal(b.s ? b.s->text : nullptr, &x)) {
                    Error_Fatal("unable to convert string \"%s\" to float", VMOperand_Text(b));
                    x = 0;
                }
                r.cls = VM_CLASS_REAL;
                r.r = a.r + double(VM_TruncInt64(x));
                return true;
            }
            int64_t n = 0;
            if (!VM_ParseInt64(b.s ? b.s->text : nullptr, &n)) {
                Error_Fatal("unable to convert string \"%s\" to int64", VMOperand_Text(b));
                n = 0;
            }
            if (A == VM_CLASS_INT32) {
                r.cls = VM_CLASS_INT32;
                r.i = int32_t(uint32_t(a.i) + uint32_t(n));
            } else {
                r.cls = VM_CLASS_INT64;
                r.l = Wrap64(a.l, n, OP_ADD);
            }
            return true;
        }
        return false;
    case OP_SUB:
        if (!IsNumber(A) || !IsNumber(B))
            return false;
        Arithmetic(a, b, op, r);
        return true;
    case OP_MUL:
        if (IsNumber(A) && IsNumber(B)) {
            Arithmetic(a, b, op, r);
            return true;
        }
        if ((A == VM_CLASS_REAL || A == VM_CLASS_INT32) && B == VM_CLASS_STRING) {
            const int64_t n = A == VM_CLASS_INT32 ? a.i : VM_TruncInt64(a.r);
            r.cls = VM_CLASS_STRING;
            r.s = Repeat(VMOperand_Text(b), n);
            return true;
        }
        return false;
    case OP_DIV:
        if (!IsNumber(A) || !IsNumber(B))
            return false;
        r.cls = NumericClass(a, b);
        if (r.cls == VM_CLASS_REAL) {
            r.r = AsReal(a) / AsReal(b);
            return true;
        }
        if (AsInt64(b) == 0) {
            c.Error("DoDiv :: Divide by zero");
            return true;
        }
        if (r.cls == VM_CLASS_INT32)
            r.i = a.i == INT32_MIN && b.i == -1 ? INT32_MIN : a.i / b.i;
        else
            r.l = Quotient64(AsInt64(a), AsInt64(b));
        return true;
    case OP_REM: {
        if (!IsNumber(A) || !IsNumber(B))
            return false;
        const bool realDivisor = B == VM_CLASS_REAL;
        if (A == VM_CLASS_INT32 && B == VM_CLASS_REAL) {
            // Computed in 32 bits.
            const int32_t d = VM_TruncInt32(b.r);
            r.cls = VM_CLASS_REAL;
            if (d == 0) {
                c.Error("DoRem :: Divide by zero");
                return true;
            }
            r.r = double(a.i == INT32_MIN && d == -1 ? INT32_MIN : a.i / d);
            return true;
        }
        const int64_t x = AsInt64(a), y = AsInt64(b);
        const bool zero = realDivisor ? int32_t(uint64_t(y < 0 ? -uint64_t(y) : uint64_t(y))) == 0 : y == 0;
        if (A == VM_CLASS_INT32 && B == VM_CLASS_INT32)
            r.cls = VM_CLASS_INT32;
        else if (B == VM_CLASS_INT64 || (A == VM_CLASS_INT64 && B == VM_CLASS_INT32))
            r.cls = VM_CLASS_INT64;
        else
            r.cls = VM_CLASS_REAL;
        if (zero) {
            c.Error("DoRem :: Divide by zero");
            return true;
        }
        const int64_t q = Quotient64(x, y);
        if (r.cls == VM_CLASS_INT32)
            r.i = int32_t(q);
        else if (r.cls == VM_CLASS_INT64)
            r.l = q;
        else
            r.r = double(q);
        return true;
    }
    case OP_MOD:
        if (!IsNumber(A) || !IsNumber(B))
            return false;
        r.cls = NumericClass(a, b);
        if (r.cls == VM_CLASS_REAL) {
            const bool zero = B == VM_CLASS_REAL ? std::fabs(b.r) < 1e-10 : AsInt64(b) == 0;
            if (zero) {
                c.Error("DoMod :: Divide by zero");
                return true;
            }
            r.r = std::fmod(AsReal(a), AsReal(b));
            return true;
        }
        if (AsInt64(b) == 0) {
            c.Error("DoMod :: Divide by zero");
            return true;
        }
        if (r.cls == VM_CLASS_INT32)
            r.i = int32_t(Remainder64(a.i, b.i));
        else
            r.l = Remainder64(AsInt64(a), AsInt64(b));
        return true;
    case OP_AND:
    case OP_OR:
    case OP_XOR: {
        if (A == VM_CLASS_BOOL && B == VM_CLASS_BOOL) {
            const bool x = a.i != 0, y = b.i != 0;
            r.cls = VM_CLASS_BOOL;
            r.b = op == OP_AND ? (x && y) : op == OP_OR ? (x || y) : (x != y);
            return true;
        }
        if (op != OP_XOR && ((A == VM_CLASS_REAL && B == VM_CLASS_BOOL) || (A == VM_CLASS_BOOL && B == VM_CLASS_REAL))) {
            const VMOperand& real = A == VM_CLASS_REAL ? a : b;
            const VMOperand& flag = A == VM_CLASS_BOOL ? a : b;
            const int64_t bit = op == OP_AND ? (flag.i != 0 ? 1 : 0) : (flag.i == 1 ? 1 : 0);
            const int64_t x = VM_TruncInt64(real.r);
            r.cls = VM_CLASS_REAL;
            r.r = double(op == OP_AND ? (x & bit) : (x | bit));
            return true;
        }
        if (!IsNumber(A) || !IsNumber(B))
            return false;
        r.cls = NumericClass(a, b);
        const int64_t x = AsInt64(a), y = AsInt64(b);
        const int64_t v = op == OP_AND ? (x & y) : op == OP_OR ? (x | y) : (x ^ y);
        if (r.cls == VM_CLASS_REAL)
            r.r = double(v);
        else if (r.cls == VM_CLASS_INT32)
            r.i = int32_t(v);
        else
            r.l = v;
        return true;
    }
    case OP_SHL:
    case OP_SHR: {
        if (!IsNumber(A) || !IsNumber(B))
            return false;
        const bool left = op == OP_SHL;
        const bool clearSign = !left && (c.word & 0x8000) != 0;
        if (A == VM_CLASS_INT32 && (B == VM_CLASS_INT32 || B == VM_CLASS_REAL)) {
            // 32-bit shifts.
            const int32_t count = (B == VM_CLASS_REAL ? VM_TruncInt32(b.r) : b.i) & 31;
            int32_t v = left ? int32_t(uint32_t(a.i) << count) : (a.i >> count);
            if (clearSign)
                v &= 0x7FFFFFFF;
            if (B == VM_CLASS_REAL) {
                r.cls = VM_CLASS_REAL;
                r.r = left ? double(v) : double(uint32_t(v));
            } else {
                r.cls = VM_CLASS_INT32;
                r.i = v;
            }
            return true;
        }
        const int64_t x = AsInt64(a);
        const int32_t count = int32_t(AsInt64(b) & 63);
        int64_t v = left ? int64_t(uint64_t(x) << count) : (x >> count);
        if (clearSign)
            v &= INT64_MAX;
        if (A == VM_CLASS_REAL || B == VM_CLASS_REAL) {
            r.cls = VM_CLASS_REAL;
            r.r = left ? double(v) : double(uint64_t(v));
        } else {
            r.cls = VM_CLASS_INT64;
            r.l = v;
        }
        return true;
    }
    }
    return false;
}

// ---- the script dialect

// The error texts of one operator's script dialect: the ReferenceErrors of an unset operand and the
// TypeErrors of a failed conversion, left-hand side first.
struct ScriptTexts {
    const char* unsetLeft;
    const char* unsetRight;
    const char* failedLeft;
    const char* failedRight;
};

const ScriptTexts kScriptTexts[] = {
    // Add with the primitive rule; its number conversions have texts of their own (kAddNumbers).
    {"could not find variable before '+' operator", "could not find variable after '+' operator",
     "Could not convert left-hand-side of add operator to a primitive",
     "Could not convert right-hand-side of add operator to a primitive"},
    {"could not find variable before '-'", "could not find variable after '-'",
     "Could not convert left-hand-side of subtraction operator to a number",
     "Could not convert right-hand-side of subtraction operator to a number"},
    {"could not find lhs variable on multiply", "could not find lhs variable on multiply",
     "Could not convert left-hand-side of '*' operator to a number",
     "Could not convert right-hand-side of '*' operator to a number"},
    {"could not find lhs variable on div", "could not find lhs variable on div",
     "Could not convert left-hand-side of '/' operator to a number",
     "Could not convert right-hand-side of '/' operator to a number"},
    {nullptr, nullptr, nullptr, nullptr},  // Rem has no script dialect
    {"could not find lhs variable on mod", "could not find lhs variable on mod",
     "Could not convert left-hand-side of '%' operator to a number",
     "Could not convert right-hand-side of '%' operator to a number"},
    {"could not find variable before '&'", "could not find variable after '&'",
     "DoAnd - could not convert lhs expr to a number", "DoAnd - could not convert rhs expr to a number"},
    {"could not find variable before '|'", "could not find variable after '|'",
     "DoOr - could not convert lhs expr to a number", "DoOr - could not convert rhs expr to a number"},
    {"could not find variable before '^'", "could not find variable after '^'",
     "DoXor - could not convert lhs expr to a number", "DoXor - could not convert rhs expr to a number"},
    {"could not find variable before '<<'", "could not find variable after '<<'",
     "DoShl - could not convert lhs expr to a number", "DoShl - could not convert rhs expr to a number"},
    {"could not find variable before '>>'", "could not find variable after '>>'",
     "DoShr - could not convert lhs expr to a number", "DoShr - could not convert rhs expr to a number"},
};

// Add when both sides are taken as numbers at once (bits 8-11 = 2).
const ScriptTexts kAddNumbersOnly = {"could not find variable before '+'", "could not find variable after '+'",
                                     "Could not convert left-hand-side of add operator to a number # 2",
                                     "Could not convert right-hand-side of add operator to a number # 2"};
// Add's number conversions after the primitive rule (bits 8-11 = 1).
const char* const kAddNumbers[] = {"Could not convert left-hand-side of add operator to a number",
                                   "Could not convert right-hand-side of add operator to a number"};

typedef int (*ScriptConversion)(DynValue* out, const DynValue* value);

int ToNumber(DynValue* out, const DynValue* value)
{
    return JS_ToNumber(out, value, false);
}

int ToPrimitive(DynValue* out, const DynValue* value)
{
    return F_JS_ToPrimitive(out, value, KIND_UNDEFINED);
}

// Converts the left value, then the right one; false when either failed (the failure is thrown).
bool ConvertPair(ScriptConversion toLeft, ScriptConversion toRight, const DynValue& left, const DynValue& right,
                 DynValue* leftOut, DynValue* rightOut, const char* failedLeft, const char* failedRight)
{
    return VM_ScriptConverted(toLeft(leftOut, &left), failedLeft) &&
           VM_ScriptConverted(toRight(rightOut, &right), failedRight);
}

// The number a conversion left (they leave reals); NaN when it left none.
double NumberIn(const DynValue& v)
{
    return v.Kind() == KIND_REAL ? v.real : std::numeric_limits<double>::quiet_NaN();
}

// The remainder of the script dialect: fmod, with the language's rules for NaN, infinities and zeros.
double ScriptRemainder(double x, double y)
{
    if (std::isnan(x) || std::isnan(y) || std::isinf(x) || y == 0)
        return std::numeric_limits<double>::quiet_NaN();
    if (std::isinf(y) || x == 0)
        return x;
    return std::fmod(x, y);
}

// The 32-bit operators: and, or, exclusive or and the shifts, on the integers the conversions left.
double ScriptBits(BinaryOp op, uint32_t word, double x, double y)
{
    const uint32_t a = uint32_t(int64_t(x)), count = uint32_t(int64_t(y)) & 31;
    switch (op) {
    case OP_AND: return double(int32_t(a & uint32_t(int64_t(y))));
    case OP_OR: return double(int32_t(a | uint32_t(int64_t(y))));
    case OP_XOR: return double(int32_t(a ^ uint32_t(int64_t(y))));
    case OP_SHL: return double(int32_t(a << count));
    default: return (word & 0x8000) ? double(a >> count) : double(int32_t(a) >> count);
    }
}

// Both sides converted and combined; result is left as it is when a conversion fails.
void ScriptCompute(BinaryOp op, uint32_t word, const DynValue& left, const DynValue& right, const ScriptTexts& texts,
                   DynValue* result)
{
    DynValue a = JS_UnsetValue(), b = JS_UnsetValue();
    const uint32_t dialect = (word >> 8) & 0xF;
    switch (op) {
    case OP_ADD:
        if (dialect == 2) {
            if (ConvertPair(ToNumber, ToNumber, left, right, &a, &b, texts.failedLeft, texts.failedRight))
                *result = DynValue_Real(NumberIn(a) + NumberIn(b));
            break;
        }
        {
            DynValue pa = JS_UnsetValue(), pb = JS_UnsetValue();
            if (ConvertPair(ToPrimitive, ToPrimitive, left, right, &pa, &pb, texts.failedLeft, texts.failedRight)) {
                if (pa.Kind() == KIND_STRING || pb.Kind() == KIND_STRING) {
                    if (ConvertPair(JS_ToString, JS_ToString, pa, pb, &a, &b, texts.failedLeft, texts.failedRight)) {
                        std::string text = a.Kind() == KIND_STRING && a.str && a.str->text ? a.str->text : "";
                        text += b.Kind() == KIND_STRING && b.str && b.str->text ? b.str->text : "";
                        Value_MakeString(*result, text.c_str());
                    }
                } else if (ConvertPair(ToNumber, ToNumber, pa, pb, &a, &b, kAddNumbers[0], kAddNumbers[1])) {
                    *result = DynValue_Real(NumberIn(a) + NumberIn(b));
                }
            }
            pa.Destroy();
            pb.Destroy();
        }
        break;
    case OP_SUB:
    case OP_MUL:
    case OP_DIV:
    case OP_MOD:
        if (ConvertPair(ToNumber, ToNumber, left, right, &a, &b, texts.failedLeft, texts.failedRight)) {
            const double x = NumberIn(a), y = NumberIn(b);
            const double v = op == OP_SUB ? x - y : op == OP_MUL ? x * y : op == OP_DIV ? x / y : ScriptRemainder(x, y);
            *result = DynValue_Real(v);
        }
        break;
    default: {
        // The unsigned shift takes both sides unsigned, the signed one only its count.
        const bool unsignedShift = op == OP_SHR && (word & 0x8000);
        const ScriptConversion toLeft = unsignedShift ? JS_ToUint32 : JS_ToInt32;
        const ScriptConversion toRight = op == OP_SHR ? JS_ToUint32 : JS_ToInt32;
        if (ConvertPair(toLeft, toRight, left, right, &a, &b, texts.failedLeft, texts.failedRight))
            *result = DynValue_Real(ScriptBits(op, word, NumberIn(a), NumberIn(b)));
        break;
    }
    }
    a.Destroy();
    b.Destroy();
}

// The script dialect: both items made values, converted by the runtime's rules, and the result
// placed as a Variable. After a throw a real NaN takes their place, so the stack stays whole when
// no handler takes the exception.
uint8_t* ScriptBinary(BinaryOp op, uint32_t word, uint8_t* sp)
{
    int32_t rightSize = 0, leftSize = 0;
    DynValue right = VMOperand_ScriptValue(sp, VM_TypeA(word), &rightSize);
    DynValue left = VMOperand_ScriptValue(sp + rightSize, VM_TypeB(word), &leftSize);
    uint8_t* base = sp + rightSize + leftSize;
    const ScriptTexts& texts = op == OP_ADD && ((word >> 8) & 0xF) == 2 ? kAddNumbersOnly : kScriptTexts[op];
    DynValue result = DynValue_Real(std::numeric_limits<double>::quiet_NaN());
    if (left.Kind() == KIND_UNSET)
        JS_ThrowReferenceError(texts.unsetLeft);
    else if (right.Kind() == KIND_UNSET)
        JS_ThrowReferenceError(texts.unsetRight);
    else
        ScriptCompute(op, word, left, right, texts, &result);
    left.Destroy();
    right.Destroy();
    return VMStack_PushValue(base, result);
}

uint8_t* Binary(BinaryOp op, uint32_t word, uint8_t* sp, VMExecFrame* frame)
{
    if (ScriptDialect(op, word))
        return ScriptBinary(op, word, sp);

    Context c{op, word, frame};
    VMOperand right = VMOperand_Read(sp, VM_TypeA(word));
    VMOperand left = VMOperand_Read(sp + right.size, VM_TypeB(word));
    uint8_t* base = sp + right.size + left.size;
    VMResult result;
    if (right.variable && right.cls == VM_CLASS_NONE) {
        c.Error(KindError(op, 1, right.kind));
    } else if (left.variable && left.cls == VM_CLASS_NONE) {
        c.Error(KindError(op, 2, left.kind));
    } else if (!Compute(c, left, right, result)) {
        c.Error(NoCase(op));
    }
    const bool asVariable = left.variable || right.variable;
    VMOperand_Release(left);
    VMOperand_Release(right);
    if (c.failed && result.cls == VM_CLASS_STRING && result.s) {
        SharedString::Release(result.s);
        result.s = nullptr;
    }
    if (c.failed && result.cls == VM_CLASS_STRING)
        result.cls = VM_CLASS_REAL;
    return VMResult_Place(base, result, asVariable);
}

} // namespace

#define VM_BINARY_HANDLER(name, op)                                                                \
    uint8_t* name(uint32_t word, uint8_t* sp, const uint8_t*, VMExecFrame* frame)                  \
    {                                                                                              \
        return Binary(op, word, sp, frame);                                                        \
    }

VM_BINARY_HANDLER(DoAdd, OP_ADD)
VM_BINARY_HANDLER(DoSub, OP_SUB)
VM_BINARY_HANDLER(DoMul, OP_MUL)
VM_BINARY_HANDLER(DoDiv, OP_DIV)
VM_BINARY_HANDLER(DoRem, OP_REM)
VM_BINARY_HANDLER(DoMod, OP_MOD)
VM_BINARY_HANDLER(DoAnd, OP_AND)
VM_BINARY_HANDLER(DoOr, OP_OR)
VM_BINARY_HANDLER(DoXor, OP_XOR)
VM_BINARY_HANDLER(DoShl, OP_SHL)
VM_BINARY_HANDLER(DoShr, OP_SHR)
