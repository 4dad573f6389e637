// Time lines: lists of moments (a step number and the code to run then) and the table of them.
#pragma once

#include <cstdint>

struct DataFileTimeLine;

class CTimeLine {
public:
    CTimeLine() = default;
    ~CTimeLine();
    CTimeLine(const CTimeLine&) = delete;
    CTimeLine& operator=(const CTimeLine&) = delete;

    // The content word of moment i: a CEvent pointer, or script index x 2 + 1; 0 outside the range.
    uintptr_t GetEvent(int32_t i) const;
    int32_t GetTime(int32_t i) const;
    int32_t GetCount() const { return m_count; }
    void Clear();
    void LoadFromChunk(const DataFileTimeLine& entry);
    int32_t FindMoment(int32_t time) const;
    // The first moment whose time is at or after x; the count when there is none.
    int32_t FirstMomentAtOrAfter(double x) const;
    // The last moment whose time is at or before x; -1 when there is none.
    int32_t LastMomentAtOrBefore(double x) const;
    void AddMoment(int32_t time, int32_t script);
    void SetMomentScript(int32_t time, int32_t script);
    void ClearMoment(int32_t time);
    bool PrepareMoments();

private:
    void DropContent(int32_t i);
    void InsertAt(int32_t index, int32_t time, uintptr_t content);

    uintptr_t* m_events = nullptr;
    int32_t* m_times = nullptr;
    int32_t m_count = 0;
    int32_t m_capacity = 0;
};

void TimeLine_Reset();
int32_t TimeLine_Load(const DataFileTimeLine* entries, uint32_t count);
int32_t TimeLine_Count();
int32_t TimeLine_CountDefined();
bool TimeLine_Exists(int32_t index);
const char* TimeLine_GetName(int32_t index);
int32_t TimeLine_FindByName(const char* name);
CTimeLine* TimeLine_GetTimeLine(int32_t index);
// The preparation step; false when a time line's moments fail.
bool TimeLine_Prepare();
int32_t TimeLine_Add();
bool TimeLine_Delete(int32_t index);
void TimeLine_FreeAll();
