// The running room's legacy tiles: adding and finding tiles by id, the depth sort the drawing
// relies on, and the operations on every tile of one depth (a "tile layer": the tiles whose
// depth equals a value exactly) that the tile script functions serve.

#include "rooms/Room.h"

#include <cmath>

namespace {

// True when the tile's scaled rectangle holds the point: left and top edges in, right and
// bottom edges out, either corner of the rectangle may be the smaller.
bool Contains(const RTile& t, float x, float y)
{
    const float x2 = t.x + (float)t.w * t.xscale, y2 = t.y + (float)t.h * t.yscale;
    const float left = fminf(t.x, x2), right = fmaxf(t.x, x2);
    const float top = fminf(t.y, y2), bottom = fmaxf(t.y, y2);
    return x >= left && x < right && y >= top && y < bottom;
}

} // namespace

template <class F>
void CRoom::RemoveTilesIf(F test)
{
    int32_t kept = 0;
    for (int32_t i = 0; i < m_tiles.m_count; ++i)
        if (!test(m_tiles.m_pItems[i]))
            m_tiles.m_pItems[kept++] = m_tiles.m_pItems[i];
    m_tiles.m_count = kept;
    if (kept == 0) {
        MemoryManager::Free(m_tiles.m_pItems);
        m_tiles = SRoomArray<RTile>();
    }
}

int CRoom::AddTile(const RTile* tile)
{
    if (!tile || !RoomArray_Reserve(m_tiles, m_tiles.m_count + 1))
        return -1;
    RTile& added = m_tiles.m_pItems[m_tiles.m_count];
    added = *tile;
    added.id = ++room_maxtileid;
    m_lastTile = m_tiles.m_count++;
    return m_lastTile;
}

int CRoom::FindTile(int id)
{
    if (m_lastTile >= 0 && m_lastTile < m_tiles.m_count && m_tiles.m_pItems[m_lastTile].id == id)
        return m_lastTile;
    for (int32_t i = 0; i < m_tiles.m_count; ++i) {
        if (m_tiles.m_pItems[i].id == id) {
            m_lastTile = i;
            return i;
        }
    }
    return -1;
}

void CRoom::DeleteTile(int index)
{
    if (index < 0 || index >= m_tiles.m_count)
        return;
    const RTile* doomed = &m_tiles.m_pItems[index];
    RemoveTilesIf([doomed](const RTile& t) { return &t == doomed; });
}

void CRoom::SortTiles()
{
    RTile* items = m_tiles.m_pItems;
    const int32_t n = m_tiles.m_count;
    int32_t first = 1;
    while (first < n && items[first].depth <= items[first - 1].depth)
        ++first;
    // An insertion sort from the first tile out of order: already sorted arrays cost one pass.
    for (int32_t i = first; i < n; ++i) {
        const RTile tile = items[i];
        int32_t j = i;
        for (; j > 0 && tile.depth > items[j - 1].depth; --j)
            items[j] = items[j - 1];
        items[j] = tile;
    }
}

void CRoom::HideTilesDepth(float depth)
{
    for (int32_t i = 0; i < m_tiles.m_count; ++i)
        if (m_tiles.m_pItems[i].depth == depth)
            m_tiles.m_pItems[i].visible = false;
}

void CRoom::ShowTilesDepth(float depth)
{
    for (int32_t i = 0; i < m_tiles.m_count; ++i)
        if (m_tiles.m_pItems[i].depth == depth)
            m_tiles.m_pItems[i].visible = true;
}

void CRoom::ShiftTilesDepth(float depth, float dx, float dy)
{
    for (int32_t i = 0; i < m_tiles.m_count; ++i) {
        RTile& t = m_tiles.m_pItems[i];
        if (t.depth == depth) {
            t.x += dx;
            t.y += dy;
        }
    }
}

void CRoom::ChangeTilesDepth(float depth, float newDepth)
{
    for (int32_t i = 0; i < m_tiles.m_count; ++i)
        if (m_tiles.m_pItems[i].depth == depth)
            m_tiles.m_pItems[i].depth = newDepth;
}

int CRoom::FindTileAtDepth(float depth, float x, float y)
{
    int found = -1;
    float best = 0.0f;
    for (int32_t i = 0; i < m_tiles.m_count; ++i) {
        const RTile& t = m_tiles.m_pItems[i];
        if (t.depth != depth || !Contains(t, x, y))
            continue;
        const float dx = t.x + (float)t.w * t.xscale * 0.5f - x, dy = t.y + (float)t.h * t.yscale * 0.5f - y;
        const float distance = dx * dx + dy * dy;
        if (found < 0 || distance < best) {
            found = i;
            best = distance;
        }
    }
    return found;
}

void CRoom::DeleteTilesDepth(float depth)
{
    RemoveTilesIf([depth](const RTile& t) { return t.depth == depth; });
}

void CRoom::DeleteTilesAtDepth(float depth, float x, float y)
{
    RemoveTilesIf([=](const RTile& t) { return t.depth == depth && Contains(t, x, y); });
}
