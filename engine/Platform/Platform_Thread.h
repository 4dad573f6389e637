// Recursive mutexes and threads over POSIX.
#pragma once

#include <pthread.h>

class CMutex {
public:
    explicit CMutex(const char* name);
    ~CMutex();
    CMutex(const CMutex&) = delete;
    CMutex& operator=(const CMutex&) = delete;

    // Initialises a recursive mutex in given memory (placement construction).
    static CMutex* Init(void* memory, const char* name);
    bool Lock();
    void Unlock();

private:
    pthread_mutex_t m_mutex;
};

// Locks for the scope it lives in.
class CMutexLock {
public:
    explicit CMutexLock(CMutex& mutex) : m_mutex(mutex) { m_mutex.Lock(); }
    ~CMutexLock() { m_mutex.Unlock(); }
    CMutexLock(const CMutexLock&) = delete;
    CMutexLock& operator=(const CMutexLock&) = delete;

private:
    CMutex& m_mutex;
};

class CThread;
typedef void (*ThreadEntry)(CThread* thread);

class CThread {
public:
    pthread_t handle{};
    int creationError = 0;
    volatile bool quitRequest = false;   // set by the owner, polled by the entry function
    volatile bool running = false;       // from Start until the entry function returns
    void* userData = nullptr;
    ThreadEntry entry = nullptr;
    CMutex* mutex = nullptr;             // attached and destroyed by the owner

    bool Start(ThreadEntry function, void* data, const char* name, int priority);
    void Join();
};

void Thread_Sleep(int milliseconds);
