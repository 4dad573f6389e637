// The debugger link's byte forms: the reply writer over the client's buffer and a bounded reader
// over a received packet, and the handles by which the debugger names code.
#pragma once

#include "engine/Buffer/Buffer_Binary.h"

#include <cstdint>
#include <cstring>

class CCode;
struct DynValue;

// Little-endian words at the reply buffer's cursor.
struct DebugWriter {
    IBuffer* b;

    void Bytes(const void* p, int32_t n) { b->WriteRaw(buffer_u8, p, n); }
    void U8(uint8_t v) { Bytes(&v, 1); }
    void U16(uint16_t v) { Bytes(&v, 2); }
    void U32(uint32_t v) { Bytes(&v, 4); }
    void S32(int32_t v) { Bytes(&v, 4); }
    void U64(uint64_t v) { Bytes(&v, 8); }
    void F32(float v) { Bytes(&v, 4); }
    void F64(double v) { Bytes(&v, 8); }
    // Length with the terminator, the bytes, a zero; a missing text is "<null>".
    void String(const char* text)
    {
        if (!text)
            text = "<null>";
        const uint32_t n = uint32_t(std::strlen(text));
        U32(n + 1);
        Bytes(text, int32_t(n));
        U8(0);
    }
    int32_t Tell() const { return b->cursor; }
    // A count written before the items it counts: its place, filled in by Patch.
    int32_t Reserve()
    {
        const int32_t at = Tell();
        U32(0);
        return at;
    }
    void Patch(int32_t at, uint32_t value) { std::memcpy(b->data + at, &value, 4); }
    // Marker, length (patched by Finish), command.
    void Begin(uint32_t command);
    // Patches the length; answers the bytes to send.
    int32_t Finish();
};

// Reads a packet's fields; any read past its end fails the whole request.
struct DebugReader {
    const uint8_t* p;
    int32_t n;
    int32_t at;
    bool ok;

    DebugReader(const uint8_t* bytes, int32_t length, int32_t start) : p(bytes), n(length), at(start), ok(start <= length) {}
    bool Has(int64_t bytes) const { return ok && bytes >= 0 && int64_t(at) + bytes <= int64_t(n); }
    const uint8_t* Take(int32_t bytes)
    {
        if (!Has(bytes)) {
            ok = false;
            return nullptr;
        }
        const uint8_t* from = p + at;
        at += bytes;
        return from;
    }
    uint32_t U32()
    {
        uint32_t v = 0;
        if (const uint8_t* from = Take(4))
            std::memcpy(&v, from, 4);
        return v;
    }
    int32_t S32() { return int32_t(U32()); }
    uint64_t U64()
    {
        uint64_t v = 0;
        if (const uint8_t* from = Take(8))
            std::memcpy(&v, from, 8);
        return v;
    }
    double F64()
    {
        double v = 0;
        if (const uint8_t* from = Take(8))
            std::memcpy(&v, from, 8);
        return v;
    }
    // A count the request gives: at most `limit`, and at least `itemBytes` bytes per item must follow.
    int32_t Count(int32_t limit, int32_t itemBytes)
    {
        const int32_t c = S32();
        if (!ok || c < 0 || c > limit || !Has(int64_t(c) * itemBytes)) {
            ok = false;
            return 0;
        }
        return c;
    }
};

// Code is named by a handle, never by an address: (code index + 1) << 32, plus a byte offset into
// the code's bytecode for a position.
uint64_t Debug_CodeHandle(const CCode* code);
// The code a handle names and the offset it adds; null for a handle of no loaded code.
CCode* Debug_CodeFromHandle(uint64_t handle, int32_t* offset);

// Writers shared by the replies.
void Debug_WriteValue(DebugWriter& w, const DynValue& value);

// A window onto a data structure (kind 0 list, 1 map, 2 stack, 3 queue, 4 priority, 5 grid), and
// the setter of one of its elements (row: the grid's second coordinate); false when nothing changed.
void Debug_WriteDsWindow(DebugWriter& w, int32_t kind, int32_t handle, int32_t start);
bool Debug_SetDsItem(int32_t kind, int32_t handle, int32_t index, int32_t row, const DynValue& value);

// Replies of the data requests, the game-structure packet and the debug-information packet.
int32_t Debug_AnswerRequest(IBuffer* reply, uint32_t command, DebugReader& request);
int32_t Debug_SendGameStructure(IBuffer* reply);
int32_t Debug_SendQVDebug(IBuffer* reply);
// Frame-time samples and the average the status request reports.
void Debug_WriteFrameTimes(DebugWriter& w);
// The queued messages (then emptied) and the console text of the status request.
void Debug_WriteMessages(DebugWriter& w);
