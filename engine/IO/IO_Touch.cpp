// Touch records, finger slots and the per-refresh touch events.
#include "engine/IO/IO_Touch.h"

#include "engine/IO/IO_Input.h"

#include <cstring>

namespace {

struct TouchRecord {
    int32_t flags;
    double x;
    double y;
    intptr_t touch;       // 0: none (a tap has none)
    int32_t phase;
    int32_t held;         // refreshes the touch has stayed still
};

TouchRecord g_Records[IO_TOUCH_RECORDS];
int32_t g_Fingers[IO_FINGERS];   // record index, -1 when empty
int32_t g_DownWord[IO_FINGERS];
TouchEvent g_Events[IO_TOUCH_EVENTS];
double g_Scale = 1.0;

bool IsFree(const TouchRecord& r)
{
    return !(r.flags & TOUCH_TAP) && r.touch == 0;
}

int32_t FreeRecord()
{
    for (int32_t i = 0; i < IO_TOUCH_RECORDS; ++i)
        if (IsFree(g_Records[i]))
            return i;
    return -1;
}

int32_t FreeFinger()
{
    for (int32_t f = 0; f < IO_FINGERS; ++f)
        if (g_Fingers[f] < 0)
            return f;
    return -1;
}

int32_t FingerOf(int32_t record)
{
    for (int32_t f = 0; f < IO_FINGERS; ++f)
        if (g_Fingers[f] == record)
            return f;
    return -1;
}

int32_t Pixels(double points)
{
    return int32_t(double(int32_t(points)) * g_Scale);
}

// A new record takes the first empty finger: that device is pressed and moves there.
void TakeFinger(int32_t record)
{
    const int32_t f = FreeFinger();
    if (f < 0)
        return;
    g_Fingers[f] = record;
    g_DownWord[f] = 1;
    const TouchRecord& r = g_Records[record];
    IO_SetMousePosition(f, int32_t(r.x * g_Scale), int32_t(r.y * g_Scale));
}

} // namespace

void Touch_Reset()
{
    std::memset(g_Records, 0, sizeof g_Records);
    for (int32_t& f : g_Fingers)
        f = -1;
    std::memset(g_DownWord, 0, sizeof g_DownWord);
    std::memset(g_Events, 0, sizeof g_Events);
}

void Touch_SetScreenScale(double scale)
{
    g_Scale = scale > 0.0 ? scale : 1.0;
}

void Touch_Began(intptr_t touch, double x, double y)
{
    const int32_t i = FreeRecord();
    if (i < 0)
        return;
    g_Records[i] = TouchRecord{TOUCH_VALID | TOUCH_NEW | TOUCH_DOWN, x, y, touch, kTouchBegan, 0};
    TakeFinger(i);
}

void Touch_Moved(intptr_t touch, double x, double y)
{
    for (int32_t f = 0; f < IO_FINGERS; ++f) {
        const int32_t i = g_Fingers[f];
        if (i < 0 || g_Records[i].touch != touch)
            continue;
        TouchRecord& r = g_Records[i];
        r.held = 0;
        r.x = x;
        r.y = y;
        r.phase = kTouchMoved;
        IO_SetMousePosition(f, Pixels(x), Pixels(y));
    }
}

void Touch_Stationary(intptr_t touch)
{
    for (TouchRecord& r : g_Records)
        if (r.touch == touch && touch != 0)
            r.phase = kTouchStationary;
}

void Touch_Ended(intptr_t touch)
{
    for (TouchRecord& r : g_Records)
        if (r.touch == touch && touch != 0)
            r.phase = kTouchEnded;
}

void Touch_RecordTap(double x, double y)
{
    for (const TouchRecord& r : g_Records)
        if (!IsFree(r))
            return;
    g_Records[0] = TouchRecord{TOUCH_VALID | TOUCH_NEW | TOUCH_DOWN | TOUCH_TAP, x, y, 0, kTouchBegan, 0};
    TakeFinger(0);
}

void Touch_CollectFrameEvents()
{
    int32_t cursor = 0;
    auto write = [&](const TouchRecord& r, int32_t finger) {
        if (cursor < IO_TOUCH_EVENTS)
            g_Events[cursor] = TouchEvent{r.flags & ~TOUCH_NEW, Pixels(r.x), Pixels(r.y), g_Events[cursor].spare, finger};
        ++cursor;
    };
    for (int32_t i = 0; i < IO_TOUCH_RECORDS; ++i) {
        TouchRecord& r = g_Records[i];
        const int32_t finger = FingerOf(i);
        if (r.flags & TOUCH_TAP) {
            if (r.flags & TOUCH_NEW) {
                r.flags &= ~TOUCH_NEW;
                write(r, finger);
            } else {
                if (finger >= 0) {
                    g_Fingers[finger] = -1;
                    g_DownWord[finger] = 0;
                }
                r = TouchRecord{};
            }
        } else if (r.touch != 0) {
            r.held = r.phase == kTouchStationary ? r.held + 1 : 0;
            if (r.phase == kTouchEnded || r.phase == kTouchCancelled) {
                if (finger >= 0) {
                    g_Fingers[finger] = -1;
                    g_DownWord[finger] = 0;
                }
                r = TouchRecord{};
                ++cursor;   // the skipped entry keeps what the virtual keys left (zeroes)
            } else {
                write(r, finger);
                r.flags &= ~TOUCH_NEW;
            }
        }
    }
}

TouchEvent* Touch_Events()
{
    return g_Events;
}

int32_t Touch_DownWord(int32_t finger)
{
    return finger >= 0 && finger < IO_FINGERS ? g_DownWord[finger] : 0;
}

void Touch_SetDownWord(int32_t finger, int32_t word)
{
    if (finger >= 0 && finger < IO_FINGERS)
        g_DownWord[finger] = word;
}
