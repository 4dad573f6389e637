// Paths: control points {x, y, speed in percent} joined by straight lines or smoothed into a curve,
// open or closed; the computed points with their distances, the length and the time along them, the
// point at a position from 0 to 1; and the table of paths by index.
#pragma once

#include <cstdint>

struct DataFilePath;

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

    void LoadFromChunk(const DataFilePath& entry);
    // Control point n; outside the points a fixed point (0, 0, 1).
    Point GetPoint(int32_t n) const;
    void SetKind(int32_t kind);
    void SetClosed(bool closed);
    void SetPrecision(int32_t precision);
    void Clear();
    void InsertPoint(int32_t n, float x, float y, float speed);
    int32_t AddPoint(float x, float y, float speed);
    // Appends n points of one speed with a single recompute (planners write long routes).
    void AddPoints(int32_t n, const float* xs, const float* ys, float speed);
    void ChangePoint(int32_t n, float x, float y, float speed);
    void DeletePoint(int32_t n);
    void Reverse();
    void Shift(float dx, float dy);
    void Mirror();
    void Flip();
    void Rotate(float degrees);
    void Rescale(float sx, float sy);
    void Append(const CPath* other);
    void Assign(const CPath* other);

    // x, y and speed at position t (clamped to 0..1); 0, 0, 100 without points.
    void GetPosition(float t, float* x, float* y, float* speed) const;
    float GetX(float t) const;
    float GetY(float t) const;
    float GetSpeed(float t) const;
    float GetLength() const { return m_length; }
    float GetTime() const { return m_time; }
    int32_t GetCount() const { return m_count; }
    int32_t GetKind() const { return m_kind; }
    bool GetClosed() const { return m_closed; }
    int32_t GetPrecision() const { return m_precision; }
    // A line strip of about one vertex every 4 units in the draw colour at the draw depth; relative
    // (absolute false) puts the path's start at (x, y).
    void Draw(bool absolute, float x, float y) const;
    int32_t GetComputedCount() const { return m_computedCount; }
    const Point& GetComputed(int32_t n) const { return m_computed[n]; }

private:
    void Recompute();
    void BuildStraight();
    void BuildSmooth();
    void Subdivide(int32_t depth, const Point& a, const Point& b, const Point& c);
    void AddComputed(const Point& p);
    // The centre of the control points' bounding box.
    void Centre(float* cx, float* cy) const;

    int32_t m_capacity = 0;
    Point* m_points = nullptr;      // control points
    int32_t m_computedCapacity = 0;
    Point* m_computed = nullptr;
    int32_t m_count = 0;
    int32_t m_kind = 0;
    bool m_closed = true;
    int32_t m_precision = 4;
    int32_t m_computedCount = 0;
    float m_length = 0;
    float m_time = 0;
};

// Builds the table from the PATH entries (holes stay empty slots).
void Path_Load(const DataFilePath* entries, uint32_t count);
int32_t Path_Count();
int32_t Path_CountDefined();
bool Path_Exists(int32_t index);
// The name, or "<undefined>".
const char* Path_GetName(int32_t index);
int32_t Path_FindByName(const char* name);
// Null outside the table.
CPath* Path_GetPath(int32_t index);
// A new empty path named "__newpath<index>".
int32_t Path_Add();
bool Path_Delete(int32_t index);
int32_t Path_Duplicate(int32_t index);
bool Path_Assign(int32_t destination, int32_t source);
// Appends a path made elsewhere (the table owns it, without a name) and answers its index.
int32_t Path_Register(CPath* path);
void Path_FreeAll();
