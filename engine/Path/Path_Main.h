// Paths as instances follow them: a list of control points {x, y, speed in percent} joined by
// straight lines (closed paths return to their first point), the length along them, and the
// point at a position from 0 to 1; and the table of paths by index.
#pragma once

#include <cstdint>

class CPath {
public:
    struct Point {
        float x, y, speed;
        float distance;   // length from the first point (computed points only)
    };

    CPath() = default;
    ~CPath();
    CPath(const CPath&) = delete;
    CPath& operator=(const CPath&) = delete;

    void AddPoint(float x, float y, float speed);
    void SetClosed(bool closed);
    float GetLength() const { return m_length; }
    int32_t GetCount() const { return m_count; }
    // x, y and speed at position t (clamped to 0..1); 0, 0, 100 without points.
    void GetPosition(float t, float* x, float* y, float* speed) const;
    float GetX(float t) const;
    float GetY(float t) const;

private:
    void Recompute();

    Point* m_points = nullptr;      // control points
    int32_t m_count = 0;
    int32_t m_capacity = 0;
    Point* m_computed = nullptr;
    int32_t m_computedCount = 0;
    bool m_closed = true;
    float m_length = 0;
};

// Appends a path (the table owns it) and answers its index.
int32_t Path_Register(CPath* path);
// Null outside the table.
CPath* Path_GetPath(int32_t index);
void Path_FreeAll();
