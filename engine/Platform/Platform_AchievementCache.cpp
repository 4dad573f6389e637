// The achievement queue, its per-player cache file and the pump that reports one entry per step.
#include "engine/Platform/Platform_AchievementCache.h"

#include "engine/Platform/Platform_GameCenter.h"
#include "engine/Platform/Platform_LoadSave.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Platform/Platform_Thread.h"

#include <cstring>
#include <list>

namespace {

constexpr int32_t kMaxQueued = 2048;
constexpr int32_t kBackOffSteps = 600;

struct AchievementCache {
    std::list<AchievementQueued> entries;
    int32_t state = kAchievementIdle;
    bool inFlight = false;   // the head entry's report is under way
    int32_t backOff = 0;
    bool available = false;
    std::string owner;       // the player the queue belongs to; "" before any sign-in
};

AchievementCache g_Cache;

CMutex& QueueMutex()
{
    static CMutex mutex("AchievementQueue");
    return mutex;
}

std::string FileName(const std::string& player)
{
    return player + "achievementcache.dat";
}

// Appends unless the queue is already over its limit.
void Append(const AchievementQueued& entry)
{
    if (int32_t(g_Cache.entries.size()) <= kMaxQueued)
        g_Cache.entries.push_back(entry);
}

void PutU32(std::string& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out += char((v >> (8 * i)) & 0xFF);
}

uint32_t GetU32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void RemoveHead()
{
    if (!g_Cache.entries.empty())
        g_Cache.entries.pop_front();
    g_Cache.inFlight = false;
    AchievementCache_Save();
}

float AsFloat(uint32_t bits)
{
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

} // namespace

std::string AchievementCache_Encode(const std::vector<AchievementQueued>& entries)
{
    std::string out;
    for (const AchievementQueued& e : entries) {
        PutU32(out, uint32_t(e.kind));
        out.append(e.name.c_str(), e.name.size() + 1);
        PutU32(out, e.value);
    }
    return out;
}

std::vector<AchievementQueued> AchievementCache_Decode(const uint8_t* bytes, size_t length)
{
    std::vector<AchievementQueued> entries;
    size_t offset = 0;
    while (offset < length) {
        if (length - offset < 4)
            break;
        const uint32_t kind = GetU32(bytes + offset);
        const uint8_t* name = bytes + offset + 4;
        const void* zero = std::memchr(name, 0, length - offset - 4);
        if (!zero)
            break;
        const size_t n = size_t(static_cast<const uint8_t*>(zero) - name);
        const size_t valueAt = offset + 4 + n + 1;
        if (length - valueAt < 4)
            break;
        entries.push_back({int32_t(kind), std::string(reinterpret_cast<const char*>(name), n), GetU32(bytes + valueAt)});
        offset = valueAt + 4;
    }
    return entries;
}

void AchievementCache_Init(bool available)
{
    g_Cache = AchievementCache{};
    g_Cache.available = available;
    AchievementCache_Load();
}

bool AchievementCache_Available()
{
    return g_Cache.available;
}

void AchievementCache_Load()
{
    std::string player;
    if (!GameCenter_PlayerId(&player))
        return;
    if (player != g_Cache.owner) {
        // Entries of another player, or posted before anyone signed in, are not this player's.
        g_Cache.entries.clear();
        g_Cache.inFlight = false;
        g_Cache.owner = player;
    }
    if (!g_Cache.entries.empty())
        return;
    const std::string name = FileName(player);
    if (!LoadSave_SaveFileExists(name.c_str()))
        return;
    uint32_t length = 0;
    void* bytes = LoadSave_ReadSaveFile(name.c_str(), &length);
    if (!bytes)
        return;
    for (const AchievementQueued& e : AchievementCache_Decode(static_cast<const uint8_t*>(bytes), length))
        Append(e);
    MEM_FREE(bytes);
}

void AchievementCache_Save()
{
    std::string player;
    if (!GameCenter_PlayerId(&player) || player != g_Cache.owner)
        return;
    const std::string bytes = AchievementCache_Encode(AchievementCache_Entries());
    LoadSave_WriteSaveFile(FileName(player).c_str(), bytes.data(), int32_t(bytes.size()));
}

void AchievementCache_Add(int32_t kind, const char* name, uint32_t value)
{
    AchievementCache_Load();
    const size_t before = g_Cache.entries.size();
    Append({kind, name ? name : "", value});
    if (g_Cache.entries.size() != before)
        AchievementCache_Save();
}

void AchievementCache_SetResult(int32_t state)
{
    g_Cache.state = state;
}

void AchievementCache_Pump()
{
    if (!g_Cache.available || g_Cache.entries.empty())
        return;
    CMutexLock lock(QueueMutex());
    AchievementCache& c = g_Cache;
    switch (c.state) {
    case kAchievementIdle: {
        const AchievementQueued head = c.entries.front();
        c.inFlight = true;
        c.state = kAchievementWaiting;
        if (head.kind == kAchievementPercent) {
            GameCenter_ReportAchievement(head.kind, head.name.c_str(), AsFloat(head.value));
        } else if (head.kind == kAchievementScore) {
            GameCenter_ReportScore(head.kind, head.name.c_str(), int32_t(head.value));
        } else if (head.kind == kAchievementIncrement) {
            // This system cannot increment: the entry would never succeed, so it goes at once.
            GameCenter_ReportAchievement(head.kind, head.name.c_str(), AsFloat(head.value));
            RemoveHead();
            c.state = kAchievementIdle;
        } else {
            RemoveHead();
            c.backOff = kBackOffSteps;
            c.state = kAchievementBackingOff;
        }
        break;
    }
    case kAchievementWaiting: break;
    case kAchievementSucceeded:
        if (c.inFlight)
            RemoveHead();
        c.state = kAchievementIdle;
        break;
    case kAchievementFailed:
        if (c.inFlight) {
            c.backOff = kBackOffSteps;
            c.state = kAchievementBackingOff;
            c.entries.splice(c.entries.end(), c.entries, c.entries.begin());
            c.inFlight = false;
            AchievementCache_Save();
        } else {
            c.state = kAchievementIdle;
        }
        break;
    case kAchievementBackingOff:
        if (c.backOff >= 1)
            --c.backOff;
        else
            c.state = kAchievementIdle;
        break;
    default: c.state = kAchievementIdle; break;
    }
}

void AchievementCache_Clear()
{
    g_Cache.entries.clear();
    g_Cache.inFlight = false;
    g_Cache.state = kAchievementIdle;
    g_Cache.backOff = 0;
}

std::vector<AchievementQueued> AchievementCache_Entries()
{
    return {g_Cache.entries.begin(), g_Cache.entries.end()};
}

int32_t AchievementCache_State()
{
    return g_Cache.state;
}
