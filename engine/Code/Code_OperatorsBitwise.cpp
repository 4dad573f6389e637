// Unary minus, logical and bitwise not, &, |, ^, <<, >> and integer division (div) of compiled
// code. They follow the interpreter's operand rules; only division by 0 differs: it gives 0.
#include "engine/Code/Code_Operators.h"

#include "engine/Code/Code_IntegerMath.h"
#include "engine/Support/Support_Convert.h"
#include "engine/Support/Support_Text.h"

namespace {

// Operand classes: reals (bools count as reals, texts are read as reals), int32, int64.
enum OperandClass { CLASS_R, CLASS_I, CLASS_L };

struct Operand {
    OperandClass cls;
    double r;
    int32_t i;
    int64_t l;

    int64_t As64() const { return cls == CLASS_R ? Real_ToInt64(r) : (cls == CLASS_I ? int64_t(i) : l); }
};

bool Classify(const DynValue& value, Operand& out)
{
    switch (value.Kind()) {
    case KIND_REAL:
    case KIND_BOOL:
        out.cls = CLASS_R;
        out.r = value.real;
        return true;
    case KIND_STRING: {
        bool failed = false;
        const char* text = value.str && value.str->text ? value.str->text : "";
        out.cls = CLASS_R;
        out.r = String_ToReal(text, true, &failed);  // goes on with 0 after the error
        return true;
    }
    case KIND_INT32:
        out.cls = CLASS_I;
        out.i = value.i32;
        return true;
    case KIND_INT64:
        out.cls = CLASS_L;
        out.l = value.i64;
        return true;
    default:
        return false;
    }
}

// After a type error the left operand stands as the result.
DynValue Refused(const char* op, const DynValue& left, const DynValue& right)
{
    DynValue_TypeError(op, left, right);
    DynValue result = DynValue_Real(0);
    result.InitCopy(left);
    return result;
}

enum BitOp { BIT_AND, BIT_OR, BIT_XOR };

template <typename T>
inline T ApplyBits(BitOp op, T a, T b)
{
    return op == BIT_AND ? T(a & b) : (op == BIT_OR ? T(a | b) : T(a ^ b));
}

DynValue Bitwise(BitOp op, const char* text, const DynValue& left, const DynValue& right)
{
    Operand a, b;
    if (!Classify(left, a) || !Classify(right, b))
        return Refused(text, left, right);
    if (a.cls == CLASS_R || b.cls == CLASS_R)
        return DynValue_Real(double(ApplyBits(op, a.As64(), b.As64())));
    if (a.cls == CLASS_I && b.cls == CLASS_I)
        return DynValue_Int32(ApplyBits(op, a.i, b.i));
    return DynValue_Int64(ApplyBits(op, a.As64(), b.As64()));
}

// Shifts: 64-bit unless both sides are int32, or an int32 meets a real (then 32-bit with a real
// result). A right shift propagates the sign; a real result reads its bits as unsigned.
DynValue Shift(bool left, const char* text, const DynValue& value, const DynValue& count)
{
    Operand a, b;
    if (!Classify(value, a) || !Classify(count, b))
        return Refused(text, value, count);
    if (a.cls == CLASS_I && b.cls != CLASS_L) {
        int32_t n = (b.cls == CLASS_R ? Real_ToInt32(b.r) : b.i) & 31;
        int32_t bits = left ? int32_t(uint32_t(a.i) << n) : int32_t(a.i >> n);
        if (b.cls == CLASS_I)
            return DynValue_Int32(bits);
        return DynValue_Real(left ? double(bits) : double(uint32_t(bits)));
    }
    int32_t n = int32_t(b.As64() & 63);
    int64_t bits = left ? int64_t(uint64_t(a.As64()) << n) : (a.As64() >> n);
    if (a.cls == CLASS_R || b.cls == CLASS_R)
        return DynValue_Real(left ? double(bits) : double(uint64_t(bits)));
    return DynValue_Int64(bits);
}

} // namespace

DynValue DynValue_Negate(const DynValue& value)
{
    DynValue result = DynValue_Real(0);
    switch (value.Kind()) {
    case KIND_REAL:
    case KIND_BOOL:
        result.InitCopy(value);
        result.i64 ^= INT64_MIN;  // the sign bit alone: 0 becomes -0, a NaN keeps its payload
        return result;
    case KIND_STRING: {
        Operand a;
        Classify(value, a);
        return DynValue_Real(-a.r);
    }
    case KIND_INT32:
        return DynValue_Int32(Wrap_Sub32(0, value.i32));
    case KIND_INT64:
        return DynValue_Int64(Wrap_Sub64(0, value.i64));
    default:
        return Refused("-", value, value);
    }
}

bool DynValue_Not(const DynValue& value)
{
    return !DynValue_ToBool(value);
}

DynValue DynValue_BitNot(const DynValue& value)
{
    DynValue result = DynValue_Real(0);
    switch (value.Kind()) {
    case KIND_REAL:
    case KIND_BOOL:
        result.InitCopy(value);
        result.real = double(~Real_ToInt64(value.real));
        return result;
    case KIND_STRING: {
        Operand a;
        Classify(value, a);
        return DynValue_Real(double(~Real_ToInt64(a.r)));
    }
    case KIND_INT32:
        return DynValue_Int32(~value.i32);
    case KIND_INT64:
        return DynValue_Int64(~value.i64);
    default:
        return Refused("~", value, value);
    }
}

DynValue DynValue_And(const DynValue& l, const DynValue& r) { return Bitwise(BIT_AND, "&", l, r); }
DynValue DynValue_Or(const DynValue& l, const DynValue& r) { return Bitwise(BIT_OR, "|", l, r); }
DynValue DynValue_Xor(const DynValue& l, const DynValue& r) { return Bitwise(BIT_XOR, "^", l, r); }
DynValue DynValue_Shl(const DynValue& l, const DynValue& r) { return Shift(true, "<<", l, r); }
DynValue DynValue_Shr(const DynValue& l, const DynValue& r) { return Shift(false, ">>", l, r); }

DynValue DynValue_IntDiv(const DynValue& left, const DynValue& right)
{
    Operand a, b;
    if (!Classify(left, a) || !Classify(right, b))
        return Refused("div", left, right);
    if (a.cls == CLASS_I && b.cls == CLASS_I)
        return DynValue_Int32(Int_Div(a.i, b.i));
    if (a.cls == CLASS_I && b.cls == CLASS_R)  // in 32 bits, the divisor truncated to 32 bits
        return DynValue_Real(double(Int_Div(a.i, Real_ToInt32(b.r))));
    int64_t q = Int_Div(a.As64(), b.As64());
    // A real result unless an int64 takes part with no real against it.
    bool real = (a.cls == CLASS_R && b.cls != CLASS_L) || (a.cls == CLASS_L && b.cls == CLASS_R);
    return real ? DynValue_Real(double(q)) : DynValue_Int64(q);
}
