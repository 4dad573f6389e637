// Value records and the text form of every data structure, including the legacy colon text of maps.
#include "engine/Function/Function_Data_Structures/Ds_Text.h"

#include "engine/Function/Function_Data_Structures/Ds_Common.h"
#include "engine/Function/Function_Data_Structures/Ds_Grid.h"
#include "engine/Function/Function_Data_Structures/Ds_List.h"
#include "engine/Function/Function_Data_Structures/Ds_Map.h"
#include "engine/Function/Function_Data_Structures/Ds_Sequence.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Support/Support_Console.h"
#include "engine/Support/Support_Convert.h"
#include "engine/Support/Support_Stream.h"

#include <cstring>
#include <utility>

namespace {

// Fewest bytes a record can take: how counts of records are checked against what remains.
int64_t SmallestRecord(int32_t version)
{
    return version == DS_FORMAT_LEGACY ? 16 : 4;
}

void WriteValue(CStream* stream, const DynValue& value, int32_t depth)
{
    uint32_t kind = value.kind & KIND_MASK;
    stream->WriteInteger(int32_t(kind));
    switch (kind) {
    case KIND_REAL:
    case KIND_BOOL:
        stream->WriteReal(value.real);
        break;
    case KIND_STRING:
        stream->WriteString(value.str ? value.str->text : nullptr);
        break;
    case KIND_ARRAY: {
        // A deeper array is an array that holds itself somewhere down: stop rather than recurse.
        const SharedArray* array = depth < kDsMostNesting ? value.arr : nullptr;
        int32_t rows = array ? array->rowCount : 0;
        stream->WriteInteger(rows);
        for (int32_t i = 0; i < rows; ++i) {
            const ArrayRow& row = array->rows[i];
            stream->WriteInteger(row.length);
            for (int32_t j = 0; j < row.length; ++j)
                WriteValue(stream, row.elements[j], depth + 1);
        }
        break;
    }
    case KIND_PTR:
    case KIND_INT64:
        stream->WriteInt64(value.i64);
        break;
    case KIND_UNDEFINED:
        break;
    case KIND_INT32:
        stream->WriteInteger(value.i32);
        break;
    default:
        DebugOutput("Attempting to WriteValue for unsupported type %d\n", int(value.kind));
        break;
    }
}

void MakeText(DynValue& value, char* text, bool emptyHasText)
{
    value.kind = KIND_STRING;
    value.str = SharedString::Create(text ? text : (emptyHasText ? "" : nullptr));
    MEM_FREE(text);
}

void ReadValue(DynValue& value, CStream* stream, int32_t version, int32_t depth);

void ReadArray(DynValue& value, CStream* stream, int32_t version, int32_t depth)
{
    value.kind = KIND_ARRAY;
    value.arr = SharedArray_Create(&value);
    int32_t rows = stream->ReadInteger();
    if (depth >= kDsMostNesting) {
        stream->CheckCount(-1, 1);   // marks the stream failed
        return;
    }
    // A negative count fails the check as much as one beyond the bytes that remain.
    if (rows == 0 || !stream->CheckCount(rows, 4))
        return;
    SharedArray* array = value.arr;
    array->rows = static_cast<ArrayRow*>(MEM_ALLOC(size_t(rows) * sizeof(ArrayRow)));
    array->rowCount = rows;
    for (int32_t i = 0; i < rows; ++i) {
        int32_t length = stream->ReadInteger();
        if (length == 0)
            continue;
        if (!stream->CheckCount(length, SmallestRecord(version)))
            return;
        ArrayRow& row = array->rows[i];
        row.elements = static_cast<DynValue*>(MEM_ALLOC(size_t(length) * sizeof(DynValue)));
        row.length = length;
        for (int32_t j = 0; j < length; ++j)
            ReadValue(row.elements[j], stream, version, depth + 1);
    }
}

// The kinds whose records differ between the formats, in the earlier one: integers carried no
// payload and pointers did not come back.
void ReadEarlyScalar(DynValue& value, uint32_t kind)
{
    switch (kind) {
    case KIND_UNDEFINED:
    case KIND_INT32:
    case KIND_INT64:
    case KIND_NULL:
        value.kind = kind;   // these carried no payload in that format
        break;
    default:
        // Kinds that need a pointer, and kinds the engine does not know, cannot come back
        // without one: they read as undefined.
        break;
    }
}

// The same kinds in the current format.
void ReadCurrentScalar(DynValue& value, CStream* stream, uint32_t kind)
{
    switch (kind) {
    case KIND_PTR:
        // An address from a text is no address: the record is skipped and reads as undefined, so
        // nothing can ever follow it.
        stream->ReadInt64();
        break;
    case KIND_INT64:
        value.kind = kind;
        value.i64 = stream->ReadInt64();
        break;
    case KIND_UNDEFINED:
        break;
    case KIND_INT32:
        value.kind = kind;
        value.i32 = stream->ReadInteger();
        break;
    default:
        DebugOutput("Attempting to ReadValue for unsupported type %d\n", int(kind));
        break;
    }
}

void ReadValue(DynValue& value, CStream* stream, int32_t version, int32_t depth)
{
    value.Destroy();
    value = DynValue_Undefined();
    if (version == DS_FORMAT_LEGACY) {
        // Kind and real are read and not used: every element becomes a string.
        stream->ReadInteger();
        stream->ReadReal();
        MakeText(value, stream->ReadString(), false);
        return;
    }
    uint32_t kind = uint32_t(stream->ReadInteger());
    bool early = version == DS_FORMAT_EARLY;
    switch (kind) {
    case KIND_REAL:
    case KIND_BOOL:
        value.kind = kind;
        value.real = stream->ReadReal();
        break;
    case KIND_STRING:
        MakeText(value, stream->ReadString(), !early);   // no text: empty now, none in the earlier format
        break;
    case KIND_ARRAY:
        ReadArray(value, stream, version, depth);
        break;
    default:
        if (early)
            ReadEarlyScalar(value, kind);
        else
            ReadCurrentScalar(value, stream, kind);
        break;
    }
}

// The stream of a structure text past its marker, and the version its records are in; false for
// another structure's text. The marker one below the current one is the earlier format.
bool OpenText(CStream& stream, const char* text, int32_t current, bool legacy, int32_t* version)
{
    stream.FromHexString(text);
    int32_t marker = stream.ReadInteger();
    if (marker != current && marker != current - 1)
        return false;
    if (legacy)
        *version = DS_FORMAT_LEGACY;
    else
        *version = marker == current ? DS_FORMAT_CURRENT : DS_FORMAT_EARLY;
    return true;
}

DynValue* ReadSlots(CStream& stream, int32_t count, int32_t version)
{
    if (count <= 0)
        return nullptr;
    DynValue* values = static_cast<DynValue*>(MEM_ALLOC(size_t(count) * sizeof(DynValue)));
    for (int32_t i = 0; i < count; ++i)
        ReadValue(values[i], &stream, version, 0);
    return values;
}

void FreeSlots(DynValue* values, int32_t count)
{
    for (int32_t i = 0; values && i < count; ++i)
        values[i].Destroy();
    MEM_FREE(values);
}

// `count` values into `first`, then as many into `second` when there is one, once the text is
// known to hold that many records; false, with nothing kept, when it cannot or breaks off.
bool ReadSlotRuns(CStream& stream, int32_t count, int32_t version, DynValue** first, DynValue** second)
{
    int64_t runs = second ? 2 : 1;
    if (!stream.CheckCount(count, runs * SmallestRecord(version)))
        return false;
    *first = ReadSlots(stream, count, version);
    if (second)
        *second = ReadSlots(stream, count, version);
    if (stream.Failed()) {
        FreeSlots(*first, count);
        if (second)
            FreeSlots(*second, count);
        return false;
    }
    return true;
}

void WriteSlots(CStream& stream, const DynValue* values, int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
        WriteValue(&stream, values[i], 0);
}

// The text of a structure held as a count and one or two runs of that many values: stacks, lists
// and priority queues (priorities, then values).
void WriteCounted(char** outText, int32_t marker, int32_t count, const DynValue* first,
                  const DynValue* second = nullptr)
{
    CStream stream;
    stream.WriteInteger(marker);
    stream.WriteInteger(count);
    WriteSlots(stream, first, count);
    if (second)
        WriteSlots(stream, second, count);
    stream.ToHexString(outText);
}

// Reads what WriteCounted writes; false, with nothing kept, for another structure's text or a
// broken one.
bool ReadCounted(const char* text, int32_t marker, bool legacy, int32_t* count, DynValue** first,
                 DynValue** second = nullptr)
{
    CStream stream;
    int32_t version;
    if (!OpenText(stream, text, marker, legacy, &version))
        return false;
    *count = stream.ReadInteger();
    return ReadSlotRuns(stream, *count, version, first, second);
}

} // namespace

void Ds_WriteValue(CStream* stream, const DynValue& value)
{
    WriteValue(stream, value, 0);
}

void Ds_ReadValue(DynValue& value, CStream* stream, int32_t version)
{
    ReadValue(value, stream, version, 0);
}

// ---- stacks, queues, priority queues

void CDsStack::Write(char** outText) const
{
    WriteCounted(outText, 102, m_count, m_elements);
}

bool CDsStack::Read(const char* text, bool legacy)
{
    int32_t count;
    DynValue* values;
    if (!ReadCounted(text, 102, legacy, &count, &values))
        return false;
    Clear();
    m_elements = values;
    m_count = count;
    m_capacity = count;
    return true;
}

void CDsQueue::Write(char** outText) const
{
    CStream stream;
    stream.WriteInteger(202);
    stream.WriteInteger(m_tail);
    stream.WriteInteger(m_head);
    stream.WriteInteger(m_capacity);
    WriteSlots(stream, m_elements, m_capacity);
    stream.ToHexString(outText);
}

bool CDsQueue::Read(const char* text, bool legacy)
{
    CStream stream;
    int32_t version;
    if (!OpenText(stream, text, 202, legacy, &version))
        return false;
    int32_t tail = stream.ReadInteger();
    int32_t head = stream.ReadInteger();
    int32_t slots = stream.ReadInteger();
    DynValue* values;
    // The positions index the slots: a text that puts them outside is refused.
    if (head < 0 || head > tail || tail > slots || !ReadSlotRuns(stream, slots, version, &values, nullptr))
        return false;
    Clear();
    MEM_FREE(m_elements);
    m_elements = values;
    m_tail = tail;
    m_head = head;
    m_capacity = slots;
    return true;
}

void CDsPriority::Write(char** outText) const
{
    WriteCounted(outText, 502, m_count, m_priorities, m_values);
}

bool CDsPriority::Read(const char* text, bool legacy)
{
    int32_t count;
    DynValue *priorities, *values;
    if (!ReadCounted(text, 502, legacy, &count, &priorities, &values))
        return false;
    Clear();
    m_priorities = priorities;
    m_values = values;
    m_count = count;
    m_valueCapacity = count;
    m_priorityCapacity = count;
    return true;
}

// ---- lists

void CDsList::Write(char** outText) const
{
    WriteCounted(outText, 302, m_count, m_elements);
}

bool CDsList::Read(const char* text, bool legacy)
{
    int32_t count;
    DynValue* values;
    if (!ReadCounted(text, 302, legacy, &count, &values))
        return false;
    Clear();
    FreeSlots(m_elements, m_capacity);
    m_elements = values;
    m_count = count;
    m_capacity = count;
    m_holdsReferences = false;
    for (int32_t i = 0; i < count; ++i)
        Note(values[i]);
    UpdateQuickLimit();
    return true;
}

// ---- grids

void CDsGrid::Write(char** outText) const
{
    CStream stream;
    stream.WriteInteger(602);
    stream.WriteInteger(m_width);
    stream.WriteInteger(m_height);
    // A grid with a side of 0 has no cells, however long its other side.
    for (int32_t x = 0; m_height > 0 && x < m_width; ++x)
        for (int32_t y = 0; y < m_height; ++y)
            Ds_WriteValue(&stream, Cell(x, y));
    stream.ToHexString(outText);
}

bool CDsGrid::Read(const char* text, bool legacy)
{
    CStream stream;
    int32_t version;
    if (!OpenText(stream, text, 602, legacy, &version))
        return false;
    int32_t width = stream.ReadInteger();
    int32_t height = stream.ReadInteger();
    if (!SizeAllowed(width, height) || !stream.CheckCount(int64_t(width) * height, SmallestRecord(version)))
        return false;
    // A side of 0 makes an empty grid: the other side is not kept, so no loop walks it.
    if (width == 0 || height == 0)
        width = height = 0;
    CDsGrid read(width, height);
    for (int32_t x = 0; x < width; ++x)
        for (int32_t y = 0; y < height; ++y)
            Ds_ReadValue(read.Cell(x, y), &stream, version);
    if (stream.Failed())
        return false;
    std::swap(m_cells, read.m_cells);
    std::swap(m_width, read.m_width);
    std::swap(m_height, read.m_height);
    return true;
}

// ---- maps

void CDsMap::Write(char** outText) const
{
    CStream stream;
    stream.WriteInteger(402);
    stream.WriteInteger(m_table->count);
    ForEach([&](const DsMapEntry& entry) {
        Ds_WriteValue(&stream, entry.key);
        Ds_WriteValue(&stream, entry.value);   // marks are not written
    });
    stream.ToHexString(outText);
}

namespace {

inline bool IsSeparator(char c)
{
    return c == ':' || c == ',';
}

// One field of the colon text: from p to the next separator or the end.
const char* FieldEnd(const char* p)
{
    while (*p && !IsSeparator(*p))
        ++p;
    return p;
}

// A string field: pairs of hexadecimal digits, first byte first.
void ParseTextField(DynValue& value, const char* p, const char* end)
{
    size_t n = size_t(end - p) / 2;
    char* text = static_cast<char*>(MEM_ALLOC(n + 1));
    size_t k = 0;
    for (; p + 1 < end; p += 2) {
        int hi = Hex_DigitValue(p[0]), lo = Hex_DigitValue(p[1]);
        if (hi < 0 || lo < 0)
            break;
        text[k++] = char(hi << 4 | lo);
    }
    text[k] = '\0';
    Value_MakeString(value, text);
    value.flags = 0;
    MEM_FREE(text);
}

// A real field: the double's 8 bytes, most significant first. Digits past the 16th are ignored.
void ParseRealField(DynValue& value, const char* p, const char* end)
{
    uint64_t bits = 0;
    for (int digits = 0; p < end && digits < 16; ++p, ++digits) {
        int d = Hex_DigitValue(*p);
        if (d < 0)
            break;
        bits = bits << 4 | uint64_t(d);
    }
    double real;
    std::memcpy(&real, &bits, 8);
    value = DynValue_Real(real);
}

} // namespace

bool CDsMap::ReadLegacy(const char* text)
{
    const char* p = text;
    while (*p) {
        char kind = *p++;
        if (!IsSeparator(*p))
            break;
        const char* key = ++p;
        const char* keyEnd = FieldEnd(key);
        if (!IsSeparator(*keyEnd))
            break;
        const char* value = keyEnd + 1;
        const char* valueEnd = FieldEnd(value);
        DynValue k = DynValue_Undefined(), v = DynValue_Undefined();
        if (kind & 1)
            ParseTextField(k, key, keyEnd);
        else
            ParseRealField(k, key, keyEnd);
        if (kind & 2)
            ParseTextField(v, value, valueEnd);
        else
            ParseRealField(v, value, valueEnd);
        Append(k, v);   // no check for an existing key
        k.Destroy();
        v.Destroy();
        p = *valueEnd ? valueEnd + 1 : valueEnd;
    }
    return true;
}

bool CDsMap::Read(const char* text)
{
    Clear();
    if (!text || !text[0] || !text[1])
        return false;
    if (text[1] == ':')
        return ReadLegacy(text);
    CStream stream;
    int32_t version;   // maps read the earlier marker's records as current ones too
    if (!OpenText(stream, text, 402, false, &version))
        return false;
    int32_t count = stream.ReadInteger();
    if (!stream.CheckCount(count, 2 * SmallestRecord(DS_FORMAT_CURRENT)))
        return false;
    DynValue key = DynValue_Undefined(), value = DynValue_Undefined();
    for (int32_t i = 0; i < count && !stream.Failed(); ++i) {
        Ds_ReadValue(key, &stream, DS_FORMAT_CURRENT);
        Ds_ReadValue(value, &stream, DS_FORMAT_CURRENT);
        Add(key, value);   // a repeated key keeps its first value
    }
    key.Destroy();
    value.Destroy();
    if (stream.Failed()) {
        Clear();
        return false;
    }
    return true;
}
