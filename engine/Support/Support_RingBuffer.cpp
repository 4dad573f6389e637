// A byte ring buffer for one producer and one consumer thread.
#include "engine/Support/Support_RingBuffer.h"

#include "engine/Platform/Platform_MemoryManager.h"

#include <algorithm>
#include <cstring>

CRingBuffer::CRingBuffer(uint64_t size)
    : m_mutex("QVRingBufferMutex"),
      m_data(static_cast<uint8_t*>(MEM_ALLOC(size))),
      m_size(size),
      m_read(0),
      m_write(0)
{
}

CRingBuffer::~CRingBuffer()
{
    MEM_FREE(m_data);
}

int CRingBuffer::Available()
{
    CMutexLock lock(m_mutex);
    return int((m_size + uint64_t(m_write) - uint64_t(m_read)) % m_size);
}

int CRingBuffer::Write(const void* bytes, int n)
{
    CMutexLock lock(m_mutex);
    // One byte stays free so that a full buffer is told apart from an empty one.
    uint64_t space = (m_size + uint64_t(m_read) - uint64_t(m_write) - 1) % m_size;
    uint64_t count = std::min(uint64_t(std::max(n, 0)), space);
    uint64_t first = std::min(count, m_size - uint64_t(m_write));
    const uint8_t* source = static_cast<const uint8_t*>(bytes);
    std::memcpy(m_data + m_write, source, first);
    std::memcpy(m_data, source + first, count - first);
    m_write = int32_t((uint64_t(m_write) + count) % m_size);
    return int(count);
}

int CRingBuffer::Read(void* destination, int n)
{
    CMutexLock lock(m_mutex);
    uint64_t stored = (m_size + uint64_t(m_write) - uint64_t(m_read)) % m_size;
    uint64_t count = std::min(uint64_t(std::max(n, 0)), stored);
    uint64_t first = std::min(count, m_size - uint64_t(m_read));
    uint8_t* target = static_cast<uint8_t*>(destination);
    std::memcpy(target, m_data + m_read, first);
    std::memcpy(target + first, m_data, count - first);
    m_read = int32_t((uint64_t(m_read) + count) % m_size);
    return int(count);
}
