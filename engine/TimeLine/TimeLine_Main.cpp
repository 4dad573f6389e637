// Time lines and their table.
#include "engine/TimeLine/TimeLine_Main.h"

#include "engine/Object/Object_Event.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Runner/Runner_Form.h"
#include "engine/Runner/Runner_FormRecords.h"

#include <cstdio>
#include <cstring>

namespace {

CTimeLine** g_TimeLines = nullptr;
const char** g_Names = nullptr;
int32_t g_Count = 0;

bool IsScript(uintptr_t content)
{
    return (content & 1) != 0;
}

// Names from the data file stay there; names made at run time are the table's.
void FreeName(const char* name)
{
    if (name && !DataFile_Contains(name))
        MEM_FREE(name);
}

bool MomentLookup(int32_t timeline, int32_t moment, uintptr_t* eventValue, int32_t* time)
{
    CTimeLine* line = TimeLine_GetTimeLine(timeline);
    if (!line || moment < 0 || moment >= line->GetCount())
        return false;
    *eventValue = line->GetEvent(moment);
    *time = line->GetTime(moment);
    return true;
}

void Resize(int32_t count)
{
    MEM_GROW(g_TimeLines, sizeof(CTimeLine*) * size_t(count > 0 ? count : 1));
    MEM_GROW(g_Names, sizeof(const char*) * size_t(count > 0 ? count : 1));
    g_Count = count;
}

} // namespace

CTimeLine::~CTimeLine()
{
    Clear();
    MEM_FREE(m_events);
    MEM_FREE(m_times);
}

uintptr_t CTimeLine::GetEvent(int32_t i) const
{
    return i >= 0 && i < m_count ? m_events[i] : 0;
}

int32_t CTimeLine::GetTime(int32_t i) const
{
    return i >= 0 && i < m_count ? m_times[i] : 0;
}

void CTimeLine::DropContent(int32_t i)
{
    if (m_events[i] && !IsScript(m_events[i]))
        delete reinterpret_cast<CEvent*>(m_events[i]);
    m_events[i] = 0;
}

void CTimeLine::Clear()
{
    for (int32_t i = 0; i < m_count; ++i)
        DropContent(i);
    m_count = 0;
}

void CTimeLine::InsertAt(int32_t index, int32_t time, uintptr_t content)
{
    if (m_count == m_capacity) {
        m_capacity = m_capacity ? m_capacity * 2 : 8;
        MEM_GROW(m_events, sizeof(uintptr_t) * size_t(m_capacity));
        MEM_GROW(m_times, sizeof(int32_t) * size_t(m_capacity));
    }
    for (int32_t i = m_count; i > index; --i) {
        m_events[i] = m_events[i - 1];
        m_times[i] = m_times[i - 1];
    }
    m_events[index] = content;
    m_times[index] = time;
    ++m_count;
}

void CTimeLine::LoadFromChunk(const DataFileTimeLine& entry)
{
    Clear();
    for (uint32_t i = 0; i < entry.momentCount; ++i) {
        const DataFileMoment& m = entry.moments[i];
        uintptr_t content = 0;
        if (m.codeIndex != -1) {
            auto* event = new CEvent;
            event->SetCode(m.codeIndex);
            content = reinterpret_cast<uintptr_t>(event);
        }
        InsertAt(m_count, m.time, content);
    }
}

int32_t CTimeLine::FindMoment(int32_t time) const
{
    for (int32_t i = 0; i < m_count; ++i) {
        if (m_times[i] == time)
            return i;
    }
    return -1;
}

int32_t CTimeLine::FirstMomentAtOrAfter(double x) const
{
    int32_t i = 0;
    while (i < m_count && double(m_times[i]) < x)
        ++i;
    return i;
}

int32_t CTimeLine::LastMomentAtOrBefore(double x) const
{
    int32_t i = m_count - 1;
    while (i >= 0 && double(m_times[i]) > x)
        --i;
    return i;
}

void CTimeLine::AddMoment(int32_t time, int32_t script)
{
    int32_t last = LastMomentAtOrBefore(time);
    if (last >= 0 && m_times[last] == time)
        return;
    InsertAt(last + 1, time, uintptr_t(script) * 2 + 1);
}

void CTimeLine::SetMomentScript(int32_t time, int32_t script)
{
    int32_t i = FindMoment(time);
    if (i < 0)
        return;
    DropContent(i);
    m_events[i] = uintptr_t(script) * 2 + 1;
}

void CTimeLine::ClearMoment(int32_t time)
{
    int32_t index = FindMoment(time);
    if (index < 0)
        return;
    DropContent(index);
    for (int32_t i = index + 1; i < m_count; ++i) {
        m_events[i - 1] = m_events[i];
        m_times[i - 1] = m_times[i];
    }
    --m_count;
}

bool CTimeLine::PrepareMoments()
{
    // Compiled moments need no preparation; the event context is set as the loader leaves it.
    for (int32_t i = 0; i < m_count; ++i) {
        Event_CurrentType = EVENT_TIMELINE;
        Event_CurrentNumber = m_times[i];
    }
    return true;
}

void TimeLine_Reset()
{
    TimeLine_FreeAll();
    Timeline_SetMomentLookup(MomentLookup);
}

int32_t TimeLine_Load(const DataFileTimeLine* entries, uint32_t count)
{
    Timeline_SetMomentLookup(MomentLookup);
    int32_t old = g_Count;
    if (int32_t(count) > g_Count)
        Resize(int32_t(count));
    for (uint32_t i = 0; i < count; ++i) {
        if (!entries[i].present)
            continue;
        delete g_TimeLines[i];
        if (int32_t(i) < old)
            FreeName(g_Names[i]);
        auto* line = new CTimeLine;
        line->LoadFromChunk(entries[i]);
        g_TimeLines[i] = line;
        g_Names[i] = entries[i].name;
    }
    return 1;
}

int32_t TimeLine_Count()
{
    return g_Count;
}

int32_t TimeLine_CountDefined()
{
    int32_t n = 0;
    for (int32_t i = 0; i < g_Count; ++i)
        n += g_TimeLines[i] != nullptr;
    return n;
}

bool TimeLine_Exists(int32_t index)
{
    return index >= 0 && index < g_Count && g_TimeLines[index];
}

const char* TimeLine_GetName(int32_t index)
{
    return TimeLine_Exists(index) && g_Names[index] ? g_Names[index] : "<undefined>";
}

int32_t TimeLine_FindByName(const char* name)
{
    if (!name)
        return -1;
    for (int32_t i = 0; i < g_Count; ++i) {
        if (g_TimeLines[i] && g_Names[i] && std::strcmp(g_Names[i], name) == 0)
            return i;
    }
    return -1;
}

CTimeLine* TimeLine_GetTimeLine(int32_t index)
{
    return index >= 0 && index < g_Count ? g_TimeLines[index] : nullptr;
}

bool TimeLine_Prepare()
{
    for (int32_t i = 0; i < g_Count; ++i) {
        if (!g_TimeLines[i])
            continue;
        Event_CurrentObject = i;
        if (!g_TimeLines[i]->PrepareMoments())
            return false;
    }
    return true;
}

int32_t TimeLine_Add()
{
    int32_t n = g_Count;
    Resize(n + 1);
    char name[64];
    std::snprintf(name, sizeof name, "__newtimeline%d", n);
    size_t length = std::strlen(name);
    char* copy = static_cast<char*>(MEM_ALLOC(length + 1));
    std::memcpy(copy, name, length + 1);
    g_TimeLines[n] = new CTimeLine;
    g_Names[n] = copy;
    return n;
}

bool TimeLine_Delete(int32_t index)
{
    if (!TimeLine_Exists(index))
        return false;
    delete g_TimeLines[index];
    FreeName(g_Names[index]);
    for (int32_t i = index + 1; i < g_Count; ++i) {
        g_TimeLines[i - 1] = g_TimeLines[i];
        g_Names[i - 1] = g_Names[i];
    }
    --g_Count;
    g_TimeLines[g_Count] = nullptr;
    g_Names[g_Count] = nullptr;
    return true;
}

void TimeLine_FreeAll()
{
    for (int32_t i = 0; i < g_Count; ++i) {
        delete g_TimeLines[i];
        FreeName(g_Names[i]);
    }
    MEM_FREE(g_TimeLines);
    MEM_FREE(g_Names);
    g_TimeLines = nullptr;
    g_Names = nullptr;
    g_Count = 0;
}
