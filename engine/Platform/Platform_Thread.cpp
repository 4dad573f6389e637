// Recursive mutexes and threads over POSIX.
#include "engine/Platform/Platform_Thread.h"

#include <cerrno>
#include <ctime>
#include <new>

CMutex::CMutex(const char* name)
{
    // The name only identifies the lock when reading the code; it is not kept.
    (void)name;
    pthread_mutexattr_t attributes;
    pthread_mutexattr_init(&attributes);
    // Every engine lock may be taken again by its holder (a free inside a realloc, for one).
    pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
    pthread_mutex_init(&m_mutex, &attributes);
    pthread_mutexattr_destroy(&attributes);
}

CMutex::~CMutex()
{
    pthread_mutex_destroy(&m_mutex);
}

CMutex* CMutex::Init(void* memory, const char* name)
{
    return new (memory) CMutex(name);
}

bool CMutex::Lock()
{
    return pthread_mutex_lock(&m_mutex) == 0;
}

void CMutex::Unlock()
{
    pthread_mutex_unlock(&m_mutex);
}

namespace {

void* ThreadMain(void* argument)
{
    CThread* thread = static_cast<CThread*>(argument);
    thread->entry(thread);
    thread->running = false;
    return nullptr;
}

} // namespace

bool CThread::Start(ThreadEntry function, void* data, const char* name, int priority)
{
    // Name and priority are accepted for the callers' sake; the host schedules all threads alike.
    (void)name;
    (void)priority;
    userData = data;
    entry = function;
    running = true;
    creationError = pthread_create(&handle, nullptr, ThreadMain, this);
    if (creationError != 0) {
        running = false;
        return false;
    }
    return true;
}

void CThread::Join()
{
    pthread_join(handle, nullptr);
}

void Thread_Sleep(int milliseconds)
{
    if (milliseconds <= 0)
        return;
    // Whole seconds go in their own field: nanosleep refuses a nanosecond field of a second or more.
    timespec duration;
    duration.tv_sec = milliseconds / 1000;
    duration.tv_nsec = long(milliseconds % 1000) * 1000000L;
    while (nanosleep(&duration, &duration) != 0 && errno == EINTR) {
    }
}
