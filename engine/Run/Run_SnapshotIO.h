// Typed reads and writes of the snapshot records. The reader remembers the first read that failed
// (past the end, or a text that is not there) and checks counts against the bytes left, so that a
// cut or altered snapshot is noticed instead of being read on as zeros.
#pragma once

#include "engine/Buffer/Buffer_Binary.h"
#include "engine/Code/Code_Arguments.h"
#include "engine/Code/Code_Value.h"

#include <cstdint>

class SnapshotWriter {
public:
    explicit SnapshotWriter(IBuffer* buffer) : m_buffer(buffer) {}
    void S32(int32_t v) { m_buffer->Write(buffer_s32, DynValue_Real(v)); }
    void U32(uint32_t v) { m_buffer->Write(buffer_u32, DynValue_Real(v)); }
    void F32(float v) { m_buffer->Write(buffer_f32, DynValue_Real(v)); }
    void F64(double v) { m_buffer->Write(buffer_f64, DynValue_Real(v)); }
    void Bool(bool v) { S32(v ? 1 : 0); }
    void Text(const char* text) { m_buffer->WriteString(text ? text : ""); }
    IBuffer* Buffer() const { return m_buffer; }

private:
    IBuffer* m_buffer;
};

class SnapshotReader {
public:
    explicit SnapshotReader(IBuffer* buffer) : m_buffer(buffer) {}
    bool Ok() const { return m_ok; }
    void Fail() { m_ok = false; }
    IBuffer* Buffer() const { return m_buffer; }

    int32_t S32() { return QVGI32(Read(buffer_s32), 0); }
    uint32_t U32() { return uint32_t(Real(buffer_u32)); }
    float F32() { return float(Real(buffer_f32)); }
    double F64() { return Real(buffer_f64); }
    bool Bool() { return S32() != 0; }
    // An owned copy (MEM_FREE it); null after a failure.
    char* Text()
    {
        if (!m_ok)
            return nullptr;
        char* text = m_buffer->ReadString();
        if (!text)
            m_ok = false;
        return text;
    }
    // A count of records of at least `minBytes` each that the bytes left can hold; -1 (and the
    // reader fails) otherwise.
    int32_t Count(int32_t minBytes)
    {
        int32_t n = S32();
        int64_t left = int64_t(m_buffer->size) - m_buffer->cursor;
        if (!m_ok || n < 0 || int64_t(n) * minBytes > left) {
            m_ok = false;
            return -1;
        }
        return n;
    }

private:
    const DynValue* Read(int32_t type)
    {
        m_value.Destroy();
        m_value = DynValue_Real(0);
        if (m_ok && m_buffer->Read(type, m_value) != 0)
            m_ok = false;
        if (!m_ok) {
            m_value.Destroy();
            m_value = DynValue_Real(0);
        }
        return &m_value;
    }
    double Real(int32_t type)
    {
        return QVGR(Read(type), 0);
    }

public:
    ~SnapshotReader() { m_value.Destroy(); }
    SnapshotReader(const SnapshotReader&) = delete;
    SnapshotReader& operator=(const SnapshotReader&) = delete;

private:
    IBuffer* m_buffer;
    DynValue m_value = DynValue_Real(0);
    bool m_ok = true;
};
