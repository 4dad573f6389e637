// The tagged value every script value, variable slot and built-in argument travels as, with the
// shared records behind its strings and arrays.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

struct DynValue;
class CScriptObject;
struct GCPointerArray;

// The kind word's low 24 bits; the high bits carry marks of other modules, so every test masks.
enum DynKind : uint32_t {
    KIND_REAL = 0,        // double
    KIND_STRING = 1,      // SharedString* (may be null)
    KIND_ARRAY = 2,       // SharedArray* (may be null)
    KIND_PTR = 3,         // raw pointer; owned (deleted on free) with FLAG_OWNS_POINTER
    KIND_VEC3 = 4,        // unused, but a reference kind
    KIND_UNDEFINED = 5,   // payload 0
    KIND_OBJECT = 6,      // CScriptObject*
    KIND_INT32 = 7,       // low half of the payload
    KIND_VEC4 = 8,
    KIND_VEC44 = 9,
    KIND_INT64 = 10,
    KIND_ACCESSOR = 11,
    KIND_NULL = 12,
    KIND_BOOL = 13,       // double 1.0 or 0.0
    KIND_ITERATOR = 14,   // engine pointer
    KIND_UNSET = 0xFFFFFF // a slot never assigned
};

constexpr uint32_t KIND_MASK = 0xFFFFFF;
// A pointer value with this flag deletes its target when freed; the other flag bits belong to
// the script-object runtime.
constexpr uint32_t FLAG_OWNS_POINTER = 8;

// Target of an owning pointer value: deleted through its virtual destructor.
class CPointerTarget {
public:
    virtual ~CPointerTarget() = default;
};

// Shared, reference-counted text. Create makes the record and its text one memory-manager block
// (the text right after the record); Init fills a record made apart and gives the text a block of its
// own. Either way the record is a memory-manager block, which the last Release frees.
struct SharedString {
    char* text;         // zero-terminated, or null
    int32_t refCount;   // starts at 1
    uint32_t length;    // strlen at creation

    // New record holding a copy of text (null text: length 0, no buffer), count 1.
    static SharedString* Create(const char* text);
    void Init(const char* text);
    // Drops one reference under the reference lock; the last one frees text and record.
    static void Release(SharedString* record);
    static void ReleaseCopy(SharedString* record) { Release(record); }
};

struct ArrayRow {
    int32_t length;        // elements in use (grows to the highest index written + 1)
    DynValue* elements;
};

// Two-dimensional copy-on-write array. The owner may write in place; any other holder copies first.
struct SharedArray {
    int32_t refCount;
    ArrayRow* rows;
    const DynValue* owner;   // the value allowed to write in place, or null (only compared, never read)
    uint32_t visitStamp;     // cuts cycles when printing
    int32_t rowCount;
};

// Why the last element read or write through an index failed.
struct VarAccessFailure {
    bool indexOutOfRange;
    bool noInstance;
    int32_t firstIndex;    // row asked for
    int32_t secondIndex;   // position in the row asked for
    int32_t firstBound;    // row count
    int32_t secondBound;   // length of the row asked for, -1 when the row does not exist
};
extern VarAccessFailure g_VarAccessFailure;

// Element index i * 32000 + j; this one means "no index given".
constexpr int32_t ARRAY_NO_INDEX = INT32_MIN;
constexpr int32_t ARRAY_ROW_STRIDE = 32000;

struct DynValue {
    union {
        double real;          // real and bool
        int64_t i64;
        int32_t i32;          // low half on this little-endian machine
        void* ptr;
        SharedString* str;
        SharedArray* arr;
        CScriptObject* obj;
    };
    uint32_t flags;
    uint32_t kind;            // kind word: DynKind in the low 24 bits

    DynKind Kind() const { return DynKind(kind & KIND_MASK); }
    // Kinds 1 to 4: the only ones DynValue::Free has work for.
    bool IsReferenceKind() const { return ((Kind() - 1) & 0xFFFFFC) == 0; }
    bool IsNumber() const { return Kind() == KIND_REAL || Kind() == KIND_BOOL; }

    // Copying and freeing. The destination of InitCopy is fresh (its old contents are not freed).
    // Numbers take the inline path; every kind that holds or may become a reference goes out of line.
    void InitCopy(const DynValue& source)
    {
        if (source.IsNumber())
            CopyBits(source);
        else
            InitCopyOther(source);
    }
    void Assign(const DynValue& source)
    {
        if (source.IsNumber() && !IsReferenceKind())
            CopyBits(source);
        else
            AssignOther(source);
    }
    void InitCopyOther(const DynValue& source);
    void AssignOther(const DynValue& source);
    void Free();
    void Destroy()
    {
        if (IsReferenceKind())
            Free();
    }
    void AssignCString(const char* text);

    // Relocation: a value copied bit for bit to a new address must not leave its array's owner
    // link pointing at the old one. MoveFrom moves source here (this must hold nothing) and leaves
    // source undefined; Borrow makes a bit copy that holds no reference and can never become an owner.
    // A bit copy in two 8-byte halves. Values are mostly written a field at a time, and one 16-byte
    // load of a value just written that way stalls until the stores have drained.
    void CopyBits(const DynValue& source)
    {
        uint64_t tag;
        std::memcpy(&tag, &source.flags, sizeof tag);
        i64 = source.i64;
        std::memcpy(&flags, &tag, sizeof tag);
    }
    void MoveFrom(DynValue& source)
    {
        if (this == &source)
            return;
        CopyBits(source);
        if (Kind() == KIND_ARRAY && arr && arr->owner == &source)
            arr->owner = this;
        source.ptr = nullptr;
        source.flags = 0;
        source.kind = KIND_UNDEFINED;
    }
    void Borrow(const DynValue& source)
    {
        // With an owner in place the borrowed copy can never be made one.
        if (source.Kind() == KIND_ARRAY && source.arr && !source.arr->owner)
            source.arr->owner = &source;
        CopyBits(source);
    }

    // Arrays (element index i * 32000 + j).
    DynValue* ArrayElement(int32_t index);
    DynValue* ArrayElementForRead(int32_t index);
    DynValue* ArrayElementForWrite(int32_t index);
    static bool GetIndexed(DynValue& destination, const DynValue& source, int32_t index);
    static void SetIndexed(DynValue& variable, const DynValue& source, int32_t index);
    static void SetArrayElement(DynValue& variable, const DynValue& source, int32_t index);

    // In-place operators of compiled code. Two reals meet here; every other pair goes to the
    // out-of-line forms (Code_Operators.cpp), which hold all the rules.
    void AddAssign(const DynValue& right)
    {
        if (Kind() == KIND_REAL && right.Kind() == KIND_REAL)
            real += right.real;
        else
            AddAssignOther(right);
    }
    void SubAssign(const DynValue& right)
    {
        if (Kind() == KIND_REAL && right.Kind() == KIND_REAL)
            real -= right.real;
        else
            SubAssignOther(right);
    }
    void MulAssign(const DynValue& right)
    {
        if (Kind() == KIND_REAL && right.Kind() == KIND_REAL)
            real *= right.real;
        else
            MulAssignOther(right);
    }
    void DivAssign(const DynValue& right)
    {
        if (Kind() == KIND_REAL && right.Kind() == KIND_REAL)
            real /= right.real;
        else
            DivAssignOther(right);
    }
    void ModAssign(const DynValue& right);
    void AddAssignInt(int32_t right);
    void AddAssignReal(double right)
    {
        if (Kind() == KIND_REAL)
            real += right;
        else
            AddAssignRealOther(right);
    }
    void AddAssignOther(const DynValue& right);
    void SubAssignOther(const DynValue& right);
    void MulAssignOther(const DynValue& right);
    void DivAssignOther(const DynValue& right);
    void AddAssignRealOther(double right);
    void AddAssignCString(const char* right);
    void Increment();
    void Decrement();
    DynValue PostIncrement();

    // The collector's walk: marks the object of an object or accessor value, or pushes it.
    void GCMark(uint32_t* bitmap, int32_t bits) const;
    void GCPush(GCPointerArray& array) const;
};

static_assert(sizeof(DynValue) == 16, "DynValue is a 16-byte value");
static_assert(offsetof(DynValue, real) == 0 && offsetof(DynValue, flags) == 8 && offsetof(DynValue, kind) == 12,
              "payload, flags, kind word");
static_assert(std::is_trivially_copyable_v<DynValue> && std::is_standard_layout_v<DynValue>,
              "DynValue is plain data");

// Fresh values of the kinds that hold no reference.
inline DynValue DynValue_Real(double x)
{
    DynValue v;
    v.real = x;
    v.flags = 0;
    v.kind = KIND_REAL;
    return v;
}
inline DynValue DynValue_Int32(int32_t x)
{
    DynValue v;
    v.i64 = 0;
    v.i32 = x;
    v.flags = 0;
    v.kind = KIND_INT32;
    return v;
}
inline DynValue DynValue_Int64(int64_t x)
{
    DynValue v;
    v.i64 = x;
    v.flags = 0;
    v.kind = KIND_INT64;
    return v;
}
inline DynValue DynValue_Bool(bool b)
{
    DynValue v;
    v.real = b ? 1.0 : 0.0;
    v.flags = 0;
    v.kind = KIND_BOOL;
    return v;
}
inline DynValue DynValue_Undefined()
{
    DynValue v;
    v.i64 = 0;
    v.flags = 0;
    v.kind = KIND_UNDEFINED;
    return v;
}

// Making string values.
void Value_MakeString(DynValue& value, const char* text);     // fresh value: old contents and flags untouched
void Value_SetString(DynValue& value, const char* text);      // frees old contents, flags 0
void Value_SetStringRecord(DynValue& value, const SharedString* record);
// A new script object (function object) with a slot for every instance variable id, all unset.
// The value's old contents are not released.
void Value_NewObject(DynValue& value);
void Value_NewObjectConstructed(DynValue& value);

// String helpers: results are memory-manager blocks freed with Memory_FreeBlock.
char* String_Duplicate(const char* text);
char* String_Concat(const char* a, const char* b);
size_t String_BoundedLength(const char* text, size_t n);

// Conversions: a wrong kind raises its error text through Error_Fatal, then gives 0 (false, null).
double DynValue_ToReal(const DynValue& value);
int32_t DynValue_ToInt32(const DynValue& value);
int64_t DynValue_ToInt64(const DynValue& value);
bool DynValue_ToBool(const DynValue& value);
void* DynValue_ToPointer(const DynValue& value);
const char* DynValue_KindName(const DynValue& value);

// Text form: appends the value's text at *writePosition in the caller's growable block
// (*start, *capacity; a memory-manager block, null when empty).
void DynValue_ToText(char** writePosition, char** start, int32_t* capacity, const DynValue& value);

// Arrays.
SharedArray* SharedArray_Create(const DynValue* owner);
SharedArray* SharedArray_Copy(SharedArray* array, const DynValue* newOwner);
// Frees elements, rows and record (the last reference is gone).
void SharedArray_Free(SharedArray* array);
// After values moved bit for bit from oldBase to values (a reallocated block), re-points the
// owner links that named their old addresses.
void DynValue_FixOwners(DynValue* values, int32_t count, const DynValue* oldBase);

// Three-way comparison with a tolerance: -1, 0, or 1 (also "cannot be ordered").
int32_t DynValue_Compare(const DynValue& a, const DynValue& b, bool raise, double epsilon);
// Tolerance of compiled-code comparisons (1e-05 at start).
extern double MathEpsilon;
