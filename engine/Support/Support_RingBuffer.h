// A byte ring buffer for one producer and one consumer thread; one byte always stays free.
#pragma once

#include "engine/Platform/Platform_Thread.h"

#include <cstdint>

class CRingBuffer {
public:
    explicit CRingBuffer(uint64_t size);
    ~CRingBuffer();
    CRingBuffer(const CRingBuffer&) = delete;
    CRingBuffer& operator=(const CRingBuffer&) = delete;

    int Available();
    int Write(const void* bytes, int n);
    int Read(void* destination, int n);

private:
    CMutex m_mutex;
    uint8_t* m_data;
    uint64_t m_size;
    int32_t m_read;
    int32_t m_write;
};
