// Paths: a path is a list of control points {x, y, speed in percent} from which a polyline is
// computed (straight through the points, or a smoothed curve) with its length and the time a
// follower at path speed 1 needs. Every edit recomputes the polyline; readers never do.
// Instances follow paths (the movement pass asks for the position at a fraction of the
// length), the motion planners write into them, scripts edit and draw them. The path table
// holds the paths by number and is filled from the "PATH" chunk of the data file.
#pragma once

#include <cstdint>

// A control point: position and speed in percent of the follower's path speed.
struct SPathPoint {
    float x, y, speed;
};

// A point of the computed polyline; distance is the length travelled from the first point.
struct SPathInternalPoint {
    float x, y, speed, distance;
};

class CPath {
public:
    // Highest precision (depth of the curve subdivision).
    static constexpr int MAX_PRECISION = 8;
    // Most control points a path holds: as many as a motion grid has cells, so a planned route
    // always fits. A smooth path divides its curves less finely where it would otherwise compute
    // more than twice as many points.
    static constexpr int MAX_POINTS = 1 << 24;

    // An empty straight closed path of precision 4.
    CPath() = default;
    ~CPath();
    CPath(const CPath&) = delete;
    CPath& operator=(const CPath&) = delete;
    // Deletes the path.
    void Free() { delete this; }

    // 1 smooth; any other value stores 0 (straight).
    void SetKind(int kind);
    void SetClosed(bool closed);
    // Clamped to 0..MAX_PRECISION.
    void SetPrecision(int precision);
    int GetKind() const { return m_kind; }
    bool GetClosed() const { return m_closed; }
    int GetPrecision() const { return m_precision; }
    // Number of control points.
    int GetCount() const { return m_count; }
    float GetPathLength() const { return m_length; }
    // Steps a follower with path speed 1 needs.
    float GetPathTime() const { return m_time; }
    // Control point i; out of range a shared point {0, 0, 1}.
    const SPathPoint& GetPoint(int i) const;
    // Number of points of the computed polyline and point i of it (i must be in range).
    int GetInternalCount() const { return m_internalCount; }
    const SPathInternalPoint& GetInternalPoint(int i) const { return m_internal[i]; }

    // Appends a point; its index (-1 when memory ran out or the path holds MAX_POINTS).
    int AddPoint(float x, float y, float speed);
    // Inserts a point before i (i = count appends); another i does nothing.
    void InsertPoint(int i, float x, float y, float speed);
    // Changes or deletes point i; an index out of range does nothing.
    void ChangePoint(int i, float x, float y, float speed);
    void DeletePoint(int i);
    // Replaces every control point with count points (kind, closed and precision stay).
    void SetPoints(const SPathPoint* points, int count);
    // Removes every point; kind, closed and precision stay.
    void Clear();
    // Becomes a copy of src (kind, closed, precision, points); src must be another path.
    void Assign(const CPath* src);
    // Appends other's points (null or empty does nothing; itself doubles its points); false,
    // changing nothing, when the path would hold more than MAX_POINTS (or memory ran out).
    bool Append(const CPath* other);

    // Transforms of the control points; the last four work about the centre.
    void Reverse();
    void Shift(float dx, float dy);
    void Mirror();
    void Flip();
    // Turns by degrees, counter-clockwise on a screen whose y grows downwards.
    void Rotate(float degrees);
    void Scale(float sx, float sy);
    // Middle of the control points' bounding box; (0, 0) without points.
    void Center(float& cx, float& cy) const;

    // Position and speed at fraction t of the length (clamped to 0..1); an empty path answers
    // (0, 0) with speed 100.
    void GetPosition(float t, float& x, float& y, float& speed) const;
    float XPosition(float t) const;
    float YPosition(float t) const;
    float Speed(float t) const;

    // Draws the polyline as a line strip in the draw colour, from (x, y) when absolute is false,
    // else offset by (x, y).
    void Draw(float x, float y, bool absolute) const;

    // Fills the path from a PATH record {name offset, kind, closed, precision, count, points};
    // the caller has checked that the record and its points lie inside the chunk.
    bool LoadFromChunk(const uint8_t* record);

private:
    // Grows the control point array to hold n points (n + 5 when it must grow); false past
    // MAX_POINTS.
    bool ReserveControl(int n);
    // Shifts the points so that their centre lies at the origin, changes each, shifts back.
    template <class F> void AboutCentre(F change);
    void ComputeInternal();
    void ComputeLinear();
    void ComputeCurved();
    void HandlePiece(int depth, float x1, float y1, float s1, float x2, float y2, float s2, float x3, float y3,
                     float s3);
    void AddInternalPoint(float x, float y, float speed);
    void ComputeLength();

    int m_capacity = 0;
    SPathPoint* m_points = nullptr;
    int m_internalCapacity = 0;
    SPathInternalPoint* m_internal = nullptr;
    int m_count = 0;
    int m_kind = 0;
    bool m_closed = true;
    int m_precision = 4;
    int m_internalCount = 0;
    float m_length = 0.0f;
    float m_time = 0.0f;
};

// ---- The path table ----

// Module start: empties the table.
void INITIALIZE_Path();
// Frees every path and name (before a data file is read; at shutdown).
void Path_Init();
void Path_Quit();
// The "PATH" reader: a bad slot table or record is reported naming the slot and empties the
// table.
bool Path_Load(const uint8_t* body, int size, const uint8_t* base);
// Slot count.
int Path_Number();
// True when the slot holds a path.
bool Path_Exists(int index);
// The path in that slot, null when there is none.
CPath* Path_Data(int index);
// The path's name; "<undefined>" when there is no path.
const char* Path_Name(int index);
// The lowest slot holding a path of exactly that name; -1 when none.
int Path_Find(const char* name);
// Appends an empty path named "__newpath<index>"; its index.
int Path_Add();
// Appends a copy of the path named "__newpath<index>"; its index, -1 when there is no path.
int Path_Duplicate(int index);
// Makes path dst a copy of path src (an empty slot dst gets a new path named like Path_Add's);
// false when src has no path, dst is out of range or equals src (reported).
bool Path_Assign(int dst, int src);
// Frees the path and its name; the slot stays empty. False when there is no path.
bool Path_Delete(int index);
