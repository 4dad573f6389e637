// CStream: a growable little-endian memory stream with a read/write position.
#pragma once

#include <cstdint>

class CStream {
public:
    explicit CStream(int64_t initialSize = 0);
    ~CStream();
    CStream(const CStream&) = delete;
    CStream& operator=(const CStream&) = delete;
    void Delete() { delete this; }

    uint8_t* GetMemory() const { return m_data; }
    int64_t GetPosition() const { return m_position; }
    int64_t GetSize() const { return m_size; }
    void SetPosition(int64_t position);
    // The stream reads that memory (position 0); whoever set `external` decides who frees it.
    void Attach(void* memory, int64_t size);
    bool IsExternal() const { return m_external; }
    void SetExternal(bool external) { m_external = external; }

    int64_t CopyFrom(CStream* source, int64_t count, bool share);
    int64_t WriteBuffer(const void* bytes, int64_t n);
    int64_t ReadBuffer(void* destination, int64_t n);
    int64_t Read(void* destination, int64_t n) { return ReadBuffer(destination, n); }
    int64_t Seek(int64_t offset, int origin);

    void WriteInteger(int32_t value);
    void WriteInt64(int64_t value);
    void WriteReal(double value);
    int32_t ReadInteger();
    int64_t ReadInt64();
    double ReadReal();

    void WriteString(const char* text);
    // New text (MEM_FREE it) or null for a stored length of 0.
    char* ReadString();

    void LoadFromFile(const char* fileName, int64_t skip = 0);
    CStream* ReadCompressedStream();
    void ToHexString(char** outText) const;
    void FromHexString(const char* text);
    void Descramble(int32_t key, int64_t start, int64_t count);

    // Counts and lengths read from the stream are checked against the bytes that remain before
    // anything is sized by them. A bad one marks the stream failed and skips to its end, so the
    // rest reads as zeros and empty texts; readers ask Failed() to reject the whole input.
    bool CheckCount(int64_t count, int64_t bytesPerItem);
    bool Failed() const { return m_failed; }

private:
    bool Reserve(int64_t needed);
    int64_t Remaining() const { return m_position < m_size ? m_size - m_position : 0; }
    void MarkFailed();
    // Reads up to `width` bytes as a little-endian value; fewer at the end give a partial value.
    uint64_t ReadLittleEndian(int width);
    void WriteLittleEndian(uint64_t value, int width);

    bool m_external = false;
    int64_t m_size = 0;
    int64_t m_position = 0;
    uint8_t* m_data = nullptr;
    bool m_failed = false;
};
