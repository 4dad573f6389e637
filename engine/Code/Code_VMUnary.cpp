// The interpreter's conversion and unary instructions (Conv, Neg, Not) and its comparison (Cmp).
#include "engine/Code/Code_VMHandlers.h"
#include "engine/Code/Code_VMOperand.h"

#include "engine/Code/Code_Error.h"
#include "engine/Javascript/Javascript_Compare.h"
#include "engine/Javascript/Javascript_Convert.h"
#include "engine/Javascript/Javascript_Exception.h"
#include "engine/Javascript/Javascript_Helpers.h"
#include "engine/Javascript/Javascript_Object.h"

#include <cinttypes>
#include <cstdarg>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace {

// ---- the script dialect of Conv, Neg and Not

// What the script dialect makes of the item: a truth (a Bool item) or a number (a Variable).
enum ScriptUnaryOp { TO_BOOLEAN, TO_NUMBER, NEGATE, BITWISE_NOT, LOGICAL_NOT };

struct ScriptUnaryTexts {
    const char* unset;    // ReferenceError of an unset Variable
    const char* failed;   // TypeError of a failed conversion to a number
};

// The item of type A replaced by its truth or number under the runtime's conversions. After a throw
// the result keeps its kind (false, or NaN) so that the stack stays whole when nothing catches it.
uint8_t* ScriptUnary(ScriptUnaryOp op, uint32_t word, uint8_t* sp, const ScriptUnaryTexts& texts)
{
    int32_t size = 0;
    DynValue v = VMOperand_ScriptValue(sp, VM_TypeA(word), &size);
    uint8_t* base = sp + size;
    const bool truth = op == TO_BOOLEAN || op == LOGICAL_NOT;
    bool b = false;
    double x = std::numeric_limits<double>::quiet_NaN();
    if (v.Kind() == KIND_UNSET) {
        JS_ThrowReferenceError(texts.unset);
    } else if (truth) {
        b = JS_ToBoolean(&v) != (op == LOGICAL_NOT);
    } else {
        DynValue n = JS_UnsetValue();
        const int status = op == BITWISE_NOT ? JS_ToInt32(&n, &v) : JS_ToNumber(&n, &v, false);
        if (VM_ScriptConverted(status, texts.failed) && n.Kind() == KIND_REAL) {
            x = n.real;
            if (op == NEGATE)
                x = -x;
            else if (op == BITWISE_NOT)
                x = double(~int32_t(int64_t(x)));
        }
        n.Destroy();
    }
    v.Destroy();
    if (truth) {
        VMStack_Write(base - 4, int32_t(b ? 1 : 0));
        return base - 4;
    }
    return VMStack_PushReal(base, x);
}

// A Conv source: one of the item types 0-4 and 6, with its value.
struct Source {
    uint32_t type = 0;
    double r = 0;    // Real and Float
    int32_t i = 0;   // Int32 and Bool
    int64_t l = 0;
    SharedString* s = nullptr;
};

SharedString* FormatNumber(const char* format, ...) __attribute__((format(printf, 1, 2)));
SharedString* FormatNumber(const char* format, ...)
{
    char text[64];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return SharedString::Create(text);
}

double ParseRealOrReport(SharedString* s)
{
    double x = 0;
    if (!VM_ParseReal(s ? s->text : nullptr, &x)) {
        Error_Fatal("unable to convert string \"%s\" to float", s && s->text ? s->text : "");
        x = 0;
    }
    return x;
}

int64_t ParseInt64OrReport(SharedString* s)
{
    int64_t n = 0;
    if (!VM_ParseInt64(s ? s->text : nullptr, &n)) {
        Error_Fatal("unable to convert string \"%s\" to int64", s && s->text ? s->text : "");
        n = 0;
    }
    return n;
}

bool ParseBoolOrReport(SharedString* s)
{
    bool b = false;
    if (!VM_ParseBool(s ? s->text : nullptr, &b)) {
        Error_Fatal("unable to convert string \"%s\" to bool", s && s->text ? s->text : "");
        b = false;
    }
    return b;
}

double SourceReal(const Source& s)
{
    switch (s.type) {
    case VM_TYPE_INT32:
    case VM_TYPE_BOOL: return double(s.i);
    case VM_TYPE_INT64: return double(s.l);
    case VM_TYPE_STRING: return ParseRealOrReport(s.s);
    default: return s.r;
    }
}

int64_t SourceInt64(const Source& s)
{
    switch (s.type) {
    case VM_TYPE_REAL:
    case VM_TYPE_FLOAT: return VM_TruncInt64(s.r);
    case VM_TYPE_INT32:
    case VM_TYPE_BOOL: return s.i;
    case VM_TYPE_INT64: return s.l;
    default: return ParseInt64OrReport(s.s);
    }
}

bool SourceBool(const Source& s)
{
    switch (s.type) {
    case VM_TYPE_REAL:
    case VM_TYPE_FLOAT: return s.r > 0.5;
    case VM_TYPE_INT32: return s.i > 0;
    case VM_TYPE_INT64: return s.l > 0;
    case VM_TYPE_BOOL: return s.i != 0;
    default: return ParseBoolOrReport(s.s);
    }
}

uint8_t* PushVariable(uint8_t* base, DynValue v)
{
    return VMStack_PushValue(base, v);
}

} // namespace

uint8_t* DoConv(uint32_t word, uint8_t* sp, const uint8_t*, VMExecFrame* frame)
{
    // Script-object code asks for the runtime's truth (bit 8) or number (bit 9).
    if (word & 0x100)
        return ScriptUnary(TO_BOOLEAN, word, sp, {"could not find lhs variable on conv", nullptr});
    if (word & 0x200)
        return ScriptUnary(TO_NUMBER, word, sp,
                           {"could not find lhs variable on conv", "DoConv - could not convert expr to a number"});
    const uint32_t from = VM_TypeA(word);
    const uint32_t to = VM_TypeB(word);
    if (from > VM_TYPE_STRING || to > VM_TYPE_STRING) {
        VM_Error(frame, "DoConv :: Execution Error");
        return sp;
    }
    Source s;
    s.type = from;
    const int32_t size = VM_ItemSize(from);
    uint8_t* base = sp + size;
    switch (from) {
    case VM_TYPE_REAL: s.r = VMStack_Read<double>(sp); break;
    case VM_TYPE_FLOAT: s.r = VMStack_Read<float>(sp); break;
    case VM_TYPE_INT32:
    case VM_TYPE_BOOL: s.i = VMStack_Read<int32_t>(sp); break;
    case VM_TYPE_INT64: s.l = VMStack_Read<int64_t>(sp); break;
    case VM_TYPE_STRING: s.s = VMStack_Read<SharedString*>(sp); break;
    case VM_TYPE_VARIABLE: {
        DynValue v = VMStack_TakeValue(sp);
        switch (v.Kind()) {
        case KIND_REAL:
        case KIND_BOOL:
            s.type = VM_TYPE_REAL;
            s.r = v.real;
            break;
        case KIND_STRING:
            s.type = VM_TYPE_STRING;
            s.s = v.str;
            break;
        case KIND_INT32:
            s.type = VM_TYPE_INT32;
            s.i = v.i32;
            break;
        case KIND_INT64:
            s.type = VM_TYPE_INT64;
            s.l = v.i64;
            break;
        case KIND_UNDEFINED:
        case KIND_NULL:
            if (to == VM_TYPE_BOOL) {
                VMStack_Write(base - 4, int32_t(0));
                return base - 4;
            }
            VM_Error(frame, "DoConv :1: illegal undefined/null use");
            return sp;
        case KIND_UNSET:
            VM_Error(frame, "DoConv :1: Could not find variable");
            return sp;
        case KIND_ARRAY:
            VM_Error(frame, "DoConv :1: illegal array use");
            return sp;
        case KIND_PTR:
            VM_Error(frame, "DoConv :1: illegal pointer use");
            return sp;
        default:
            VM_Error(frame, "DoConv :1: Malformed variable");
            return sp;
        }
        break;
    }
    }
    // A string source hands its reference to a String or Variable result, else drops it.
    bool keepString = false;
    uint8_t* out = base;
    switch (to) {
    case VM_TYPE_REAL:
        out = base - 8;
        VMStack_Write(out, SourceReal(s));
        break;
    case VM_TYPE_FLOAT:
        out = base - 4;
        VMStack_Write(out, float(SourceReal(s)));
        break;
    case VM_TYPE_INT32:
        out = base - 4;
        VMStack_Write(out, int32_t(s.type == VM_TYPE_REAL || s.type == VM_TYPE_FLOAT ? VM_TruncInt32(s.r)
                                                                                      : int32_t(SourceInt64(s))));
        break;
    case VM_TYPE_INT64:
        out = base - 8;
        VMStack_Write(out, SourceInt64(s));
        break;
    case VM_TYPE_BOOL:
        out = base - 4;
        VMStack_Write(out, int32_t(SourceBool(s) ? 1 : 0));
        break;
    case VM_TYPE_VARIABLE: {
        DynValue v;
        switch (s.type) {
        case VM_TYPE_INT64: v = DynValue_Int64(s.l); break;
        case VM_TYPE_BOOL: v = DynValue_Bool(s.i != 0); break;
        case VM_TYPE_STRING:
            v = DynValue_Undefined();
            v.str = s.s;
            v.kind = KIND_STRING;
            keepString = true;
            break;
        default: v = DynValue_Real(SourceReal(s)); break;
        }
        out = PushVariable(base, v);
        break;
    }
    case VM_TYPE_STRING: {
        SharedString* text;
        switch (s.type) {
        case VM_TYPE_REAL:
        case VM_TYPE_FLOAT: text = FormatNumber("%g", s.r); break;
        case VM_TYPE_INT32: text = FormatNumber("%d", s.i); break;
        case VM_TYPE_INT64: text = FormatNumber("%" PRId64, s.l); break;
        case VM_TYPE_BOOL: text = SharedString::Create(s.i ? "true" : "false"); break;
        default:
            text = s.s;
            keepString = true;
            break;
        }
        out = base - 8;
        VMStack_Write(out, text);
        break;
    }
    }
    if (s.type == VM_TYPE_STRING && !keepString && s.s)
        SharedString::Release(s.s);
    return out;
}

uint8_t* ConvIntToVarFast(uint32_t, uint8_t* sp, const uint8_t*, VMExecFrame*)
{
    const int32_t n = VMStack_Read<int32_t>(sp);
    return PushVariable(sp + 4, DynValue_Real(double(n)));
}

namespace {

// Neg and Not of a real: the sign bit inverted, or the truncated integer's bits inverted.
double Negate(double x)
{
    uint64_t bits;
    std::memcpy(&bits, &x, 8);
    bits ^= uint64_t(1) << 63;
    std::memcpy(&x, &bits, 8);
    return x;
}

double Invert(double x)
{
    return double(~VM_TruncInt64(x));
}

// A text operand of Neg and Not: its number, or 0 after the two reports.
double TextNumber(SharedString* s, VMExecFrame* frame, const char* handler)
{
    double x = 0;
    if (!VM_ParseReal(s ? s->text : nullptr, &x)) {
        Error_Fatal("unable to convert string \"%s\" to float", s && s->text ? s->text : "");
        VM_Error(frame, "%s :: Execution Engine - Cannot operate on string type", handler);
        x = 0;
    }
    return x;
}

uint8_t* Unary(bool negate, uint32_t word, uint8_t* sp, VMExecFrame* frame)
{
    const char* handler = negate ? "DoNeg" : "DoNot";
    const uint32_t dialect = (word >> 8) & 0xF;
    if (negate && dialect == 1)
        return ScriptUnary(NEGATE, word, sp,
                           {"could not find lhs variable in unary-", "Unary - could not convert expr to a number"});
    if (negate && dialect == 2)
        return ScriptUnary(TO_NUMBER, word, sp,
                           {"could not find lhs variable in unary - #2", "Unary - could not convert expr to a number"});
    if (!negate && dialect == 1)
        return ScriptUnary(LOGICAL_NOT, word, sp, {"could not find lhs variable in logical not", nullptr});
    if (!negate && dialect == 2)
        return ScriptUnary(BITWISE_NOT, word, sp,
                           {"could not find lhs variable in binary not", "Unary ~ could not convert expr to a number"});
    const uint32_t type = VM_TypeA(word);
    switch (type) {
    case VM_TYPE_REAL: {
        const double x = VMStack_Read<double>(sp);
        VMStack_Write(sp, negate ? Negate(x) : Invert(x));
        return sp;
    }
    case VM_TYPE_FLOAT: {
        const float x = VMStack_Read<float>(sp);
        float y;
        if (negate) {
            uint32_t bits;
            std::memcpy(&bits, &x, 4);
            bits ^= 0x80000000u;
            std::memcpy(&y, &bits, 4);
        } else {
            y = float(~VM_TruncInt32(x));
        }
        VMStack_Write(sp, y);
        return sp;
    }
    case VM_TYPE_INT32: {
        const int32_t x = VMStack_Read<int32_t>(sp);
        VMStack_Write(sp, negate ? int32_t(0u - uint32_t(x)) : ~x);
        return sp;
    }
    case VM_TYPE_BOOL: {
        const int32_t x = VMStack_Read<int32_t>(sp);
        VMStack_Write(sp, negate ? int32_t(0u - uint32_t(x)) : int32_t(x == 0 ? 1 : 0));
        return sp;
    }
    case VM_TYPE_INT64: {
        const int64_t x = VMStack_Read<int64_t>(sp);
        VMStack_Write(sp, negate ? int64_t(0ull - uint64_t(x)) : ~x);
        return sp;
    }
    case VM_TYPE_STRING: {
        SharedString* s = VMStack_Read<SharedString*>(sp);
        const double x = TextNumber(s, frame, handler);
        if (s)
            SharedString::Release(s);
        return PushVariable(sp + 8, DynValue_Real(negate ? -x : Invert(x)));
    }
    case VM_TYPE_VARIABLE: {
        DynValue v = VMStack_TakeValue(sp);
        switch (v.Kind()) {
        case KIND_REAL:
        case KIND_BOOL:
            v.real = negate ? Negate(v.real) : Invert(v.real);
            break;
        case KIND_STRING: {
            const double x = TextNumber(v.str, frame, handler);
            v.Destroy();
            v = DynValue_Real(negate ? -x : Invert(x));
            break;
        }
        case KIND_INT32:
            v.i32 = negate ? int32_t(0u - uint32_t(v.i32)) : ~v.i32;
            break;
        case KIND_INT64:
            v.i64 = negate ? int64_t(0ull - uint64_t(v.i64)) : ~v.i64;
            break;
        case KIND_ARRAY:
            VM_Error(frame, negate ? "DoNeg :1: illegal array use" : "DoNot :: illegal array use");
            return sp;
        case KIND_PTR:
            VM_Error(frame, negate ? "DoNeg :1: illegal pointer use" : "DoNot :: Malformed variable");
            return sp;
        case KIND_UNDEFINED:
            VM_Error(frame, negate ? "DoNeg :1: undefined value" : "DoNot :: Malformed variable");
            return sp;
        default:
            VM_Error(frame, negate ? "DoNeg :1: Malformed variable" : "DoNot :: Malformed variable");
            return sp;
        }
        VMStack_Write(sp, v);
        return sp;
    }
    default:
        return sp;
    }
}

} // namespace

uint8_t* DoNeg(uint32_t word, uint8_t* sp, const uint8_t*, VMExecFrame* frame)
{
    return Unary(true, word, sp, frame);
}

uint8_t* DoNot(uint32_t word, uint8_t* sp, const uint8_t*, VMExecFrame* frame)
{
    return Unary(false, word, sp, frame);
}

// ---- Cmp

namespace {

struct CmpOperand {
    uint32_t nibble = 0;     // effective type: 0 real, 1 float, 2 int32, 3 int64, 4 bool, 6 string, 15 undefined
    double r = 0;
    int64_t l = 0;
    SharedString* s = nullptr;
    DynValue held{};         // a Variable item, released after the comparison
    bool variable = false;
    bool malformed = false;
};

CmpOperand ReadCmp(const uint8_t* at, uint32_t type, int32_t* size)
{
    CmpOperand o;
    *size = VM_ItemSize(type);
    o.nibble = type;
    switch (type) {
    case VM_TYPE_REAL: o.r = VMStack_Read<double>(at); break;
    case VM_TYPE_FLOAT: o.r = VMStack_Read<float>(at); break;
    case VM_TYPE_INT32:
    case VM_TYPE_BOOL: o.l = VMStack_Read<int32_t>(at); break;
    case VM_TYPE_INT64: o.l = VMStack_Read<int64_t>(at); break;
    case VM_TYPE_STRING: o.s = VMStack_Read<SharedString*>(at); break;
    case VM_TYPE_VARIABLE: {
        o.variable = true;
        o.held = VMStack_TakeValue(at);
        const DynValue& v = o.held;
        switch (v.Kind()) {
        case KIND_REAL:
        case KIND_BOOL:
            o.nibble = VM_TYPE_REAL;
            o.r = v.real;
            break;
        case KIND_STRING:
            o.nibble = VM_TYPE_STRING;
            o.s = v.str;
            break;
        case KIND_ARRAY:
        case KIND_PTR:
        case KIND_OBJECT:
        case KIND_INT64:
            o.nibble = VM_TYPE_INT64;
            o.l = v.i64;
            break;
        case KIND_INT32:
            o.nibble = VM_TYPE_INT32;
            o.l = v.i32;
            break;
        case KIND_UNDEFINED:
            o.nibble = 15;
            o.l = v.i32;
            break;
        default:
            o.malformed = true;
            break;
        }
        break;
    }
    default:
        o.nibble = 0xF0;  // no case
        *size = VM_ItemSize(type);
        break;
    }
    return o;
}

void ReleaseCmp(CmpOperand& o)
{
    if (o.variable)
        o.held.Destroy();
    else if (o.s)
        SharedString::Release(o.s);
}

const char* TextOf(const SharedString* s)
{
    return s && s->text ? s->text : "";
}

// Text conversions of the engine relations: false when the text does not convert.
bool TextReal(const SharedString* s, double* x)
{
    return VM_ParseReal(s ? s->text : nullptr, x);
}

bool TextInt64(const SharedString* s, int64_t* n)
{
    return VM_ParseInt64(s ? s->text : nullptr, n);
}

bool TextBool(const SharedString* s, double* x)
{
    bool b = false;
    const bool ok = VM_ParseBool(s ? s->text : nullptr, &b);
    *x = b ? 1.0 : 0.0;
    return ok;
}

double Difference64(int64_t a, int64_t b)
{
    return double(int64_t(uint64_t(a) - uint64_t(b)));
}

double RealDifference(double a, double b)
{
    const double d = a - b;
    return std::isnan(d) && std::isinf(a) && std::isinf(b) ? 0.0 : d;
}

bool Relation(int32_t k, double d)
{
    const double e = MathEpsilon;
    if (std::isnan(d))
        return k == 1 || k == 4 || k == 6;
    switch (k) {
    case 1: return d < -e;
    case 2: return d <= e;
    case 3: return d >= -e && d <= e;
    case 4: return d < -e || d > e;
    case 5: return d >= -e;
    case 6: return d > e;
    default: return false;
    }
}

bool TextRelation(int32_t k, const SharedString* a, const SharedString* b)
{
    int c;
    if (a && a->text && b && b->text)
        c = std::strcmp(a->text, b->text);
    else {
        const SharedString* other = a && a->text ? a : b;
        c = !other || !other->text || !other->text[0] ? 0 : 1;
    }
    switch (k) {
    case 1: return c < 0;
    case 2: return c <= 0;
    case 3: return c == 0;
    case 4: return c != 0;
    case 5: return c >= 0;
    case 6: return c > 0;
    default: return false;
    }
}

// The comparisons of the script-object runtime (kinds 7-15), on both items made values. Answers
// the truth; a throw (an unset operand, a failed conversion) leaves it false.
bool ScriptRelation(int32_t k, const DynValue& left, const DynValue& right)
{
    const bool unsetLeft = left.Kind() == KIND_UNSET, unsetRight = right.Kind() == KIND_UNSET;
    DynValue r = DynValue_Undefined();
    bool truth = false;
    if (k <= 10) {
        if (unsetLeft || unsetRight) {
            JS_ThrowReferenceError("could not find lhs variable on assignment");
            return false;
        }
        // Greater-than and less-or-equal are the relation with the sides swapped, still converting the
        // left side first.
        const bool swapped = k == 8 || k == 9;
        const int status = swapped ? JS_Compare(&r, &right, &left, false) : JS_Compare(&r, &left, &right, true);
        if (status == JS_OK && r.Kind() != KIND_UNDEFINED)
            truth = (k == 7 || k == 8) ? r.real != 0 : r.real != 1;
    } else if (k == 11) {
        // key in object
        if (unsetLeft) {
            JS_ThrowReferenceError("could not find variable before 'in'");
        } else if (unsetRight) {
            JS_ThrowReferenceError("could not find variable after 'in'");
        } else if (right.Kind() != KIND_OBJECT || !right.obj) {
            JS_ThrowTypeError("right-hand side of in operator must be an object");
        } else if (VM_ScriptConverted(JS_ToString(&r, &left), "could not convert left-hand side of in operator to a string")) {
            DynValue found;
            JS_GetProperty(right.obj, &found, r.Kind() == KIND_STRING && r.str && r.str->text ? r.str->text : "");
            truth = found.Kind() != KIND_UNSET;
        }
    } else if (k <= 13) {
        if (unsetLeft)
            JS_ThrowReferenceError("could not find variable before comparison");
        else if (unsetRight)
            JS_ThrowReferenceError("could not find variable after comparison");
        else if (JS_LooseEquals(&r, &left, &right) == JS_OK)
            truth = (r.real != 0) == (k == 12);
    } else {
        if (unsetLeft)
            JS_ThrowReferenceError("could not find variable before '==='/'!=='");
        else if (unsetRight)
            JS_ThrowReferenceError("could not find variable after '==='/'!=='");
        else
            truth = JS_StrictEquals(&left, &right) == (k == 14);
    }
    r.Destroy();
    return truth;
}

} // namespace

uint8_t* DoSet(uint32_t word, uint8_t* sp, const uint8_t*, VMExecFrame* frame)
{
    const int32_t k = int32_t((word >> 8) & 0xF);
    if (k >= 7) {
        int32_t rightSize = 0, leftSize = 0;
        DynValue right = VMOperand_ScriptValue(sp, VM_TypeA(word), &rightSize);
        DynValue left = VMOperand_ScriptValue(sp + rightSize, VM_TypeB(word), &leftSize);
        uint8_t* base = sp + rightSize + leftSize;
        const bool truth = ScriptRelation(k, left, right);
        left.Destroy();
        right.Destroy();
        VMStack_Write(base - 4, int32_t(truth ? 1 : 0));
        return base - 4;
    }
    int32_t rightSize = 0, leftSize = 0;
    CmpOperand right = ReadCmp(sp, VM_TypeA(word), &rightSize);
    CmpOperand left = ReadCmp(sp + rightSize, VM_TypeB(word), &leftSize);
    uint8_t* base = sp + rightSize + leftSize;
    bool result = false;
    if (right.malformed) {
        VM_Error(frame, "DoSet :1: Malformed variable");
    } else if (left.malformed) {
        VM_Error(frame, "DoSet :2: Malformed variable");
    } else {
        const uint32_t pair = (left.nibble << 4) | right.nibble;
        double d = 0;
        bool supported = true;
        bool converted = true;
        const char* failure = nullptr;
        const SharedString* text = nullptr;
        switch (pair) {
        case 0x00: d = RealDifference(left.r, right.r); break;
        case 0x02:
        case 0x03: d = left.r - double(right.l); break;
        case 0x04: d = double(VM_TruncInt32(left.r - double(right.l))); break;
        case 0x06:
        case 0x16: {
            double x = 0;
            converted = TextReal(right.s, &x);
            failure = "float";
            text = right.s;
            d = pair == 0x06 ? RealDifference(left.r, x) : left.r - x;
            break;
        }
        case 0x20: d = double(left.l) - right.r; break;
        case 0x22:
        case 0x24:
        case 0x42:
        case 0x44:
        case 0x23:
        case 0x32:
        case 0x33: d = Difference64(left.l, right.l); break;
        case 0x26:
        case 0x36: {
            int64_t n = 0;
            converted = TextInt64(right.s, &n);
            failure = "int64";
            text = right.s;
            d = Difference64(left.l, n);
            break;
        }
        case 0x30: d = double(left.l) - right.r; break;
        case 0x40: d = double(VM_TruncInt32(double(left.l) - right.r)); break;
        case 0x46: {
            double x = 0;
            converted = TextBool(right.s, &x);
            failure = "bool";
            text = right.s;
            d = double(left.l) - x;
            break;
        }
        case 0x60:
        case 0x61: {
            double x = 0;
            converted = TextReal(left.s, &x);
            failure = "float";
            text = left.s;
            d = x - right.r;
            break;
        }
        case 0x62:
        case 0x63: {
            int64_t n = 0;
            converted = TextInt64(left.s, &n);
            failure = "int64";
            text = left.s;
            d = Difference64(n, right.l);
            break;
        }
        case 0x64: {
            double x = 0;
            converted = TextBool(left.s, &x);
            failure = "bool";
            text = left.s;
            d = x - double(right.l);
            break;
        }
        case 0x66: break;
        case 0xFF: d = double(int32_t(uint32_t(left.l) - uint32_t(right.l))); break;
        default: supported = false; break;
        }
        if (!supported)
            result = k == 4;
        else if (pair == 0x66)
            result = TextRelation(k, left.s, right.s);
        else if (!converted && (k == 3 || k == 4))
            result = k == 4;
        else {
            if (!converted)
                Error_Fatal("unable to convert string \"%s\" to %s", TextOf(text), failure);
            result = Relation(k, d);
        }
    }
    ReleaseCmp(left);
    ReleaseCmp(right);
    VMStack_Write(base - 4, int32_t(result ? 1 : 0));
    return base - 4;
}
