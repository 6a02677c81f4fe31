// Skyline packing. The skyline is the top edge of everything placed so far, as a list of
// horizontal segments; a rectangle goes where its bottom-left corner can rest lowest, ties to
// the left. The page is padded by the padding on its right and bottom, so that every placed
// rectangle's footprint (its size plus the padding) fits while the image itself may touch the
// page edge.
#include "PagePacker.h"

#include <algorithm>
#include <numeric>

namespace
{
struct SSegment
{
    int x, y, w;
};

class CSkyline
{
public:
    CSkyline(int w, int h) : m_w(w), m_h(h), m_segments{{0, 0, w}} {}

    // Finds the lowest place for a w x h footprint; false when none.
    bool Place(int w, int h, int& outX, int& outY)
    {
        int bestY = m_h + 1, bestX = 0;
        size_t bestIndex = 0;
        for (size_t i = 0; i < m_segments.size(); ++i)
        {
            const int x = m_segments[i].x;
            if (x + w > m_w)
                break;
            // The footprint rests on the highest segment it spans.
            int y = 0, covered = 0;
            for (size_t j = i; j < m_segments.size() && covered < w; ++j)
            {
                y = std::max(y, m_segments[j].y);
                covered += m_segments[j].w;
            }
            if (y + h <= m_h && y < bestY)
            {
                bestY = y;
                bestX = x;
                bestIndex = i;
            }
        }
        if (bestY > m_h)
            return false;
        Raise(bestIndex, bestX, bestY + h, w);
        outX = bestX;
        outY = bestY;
        return true;
    }

private:
    // Replaces the skyline under [x, x + w) by one segment at height top.
    void Raise(size_t index, int x, int top, int w)
    {
        std::vector<SSegment> next(m_segments.begin(), m_segments.begin() + (long)index);
        next.push_back({x, top, w});
        for (size_t j = index; j < m_segments.size(); ++j)
        {
            const SSegment& s = m_segments[j];
            const int end = s.x + s.w;
            if (end <= x + w)
                continue;
            const int start = std::max(s.x, x + w);
            next.push_back({start, s.y, end - start});
        }
        // Neighbours at the same height merge.
        m_segments.clear();
        for (const SSegment& s : next)
        {
            if (!m_segments.empty() && m_segments.back().y == s.y)
                m_segments.back().w += s.w;
            else
                m_segments.push_back(s);
        }
    }

    int m_w, m_h;
    std::vector<SSegment> m_segments;
};

// Places the rectangles named by order (in that order) on a w x h page; the ones placed get
// their positions and are listed in placed. With all, stops at the first that does not fit.
void Fill(std::vector<SPackRect>& rects, const std::vector<size_t>& order, int w, int h, int padding, bool all,
          std::vector<size_t>& placed)
{
    placed.clear();
    CSkyline sky(w + padding, h + padding);
    for (size_t i : order)
    {
        int x, y;
        if (sky.Place(rects[i].w + padding, rects[i].h + padding, x, y))
        {
            rects[i].x = x;
            rects[i].y = y;
            placed.push_back(i);
        }
        else if (all)
            return;
    }
}

// Page sizes up to maxSize, smallest area first (wider before taller at equal area).
std::vector<SPackPage> Sizes(int maxSize)
{
    std::vector<SPackPage> sizes;
    for (int w = 1; w <= maxSize; w *= 2)
        for (int h = 1; h <= maxSize; h *= 2)
            sizes.push_back({w, h});
    std::stable_sort(sizes.begin(), sizes.end(), [](const SPackPage& a, const SPackPage& b) {
        return (long long)a.w * a.h != (long long)b.w * b.h ? (long long)a.w * a.h < (long long)b.w * b.h : a.w > b.w;
    });
    return sizes;
}

} // namespace

bool PagePacker_Pack(std::vector<SPackRect>& rects, int maxSize, int padding, std::vector<SPackPage>& pages,
                     std::string& error)
{
    for (size_t i = 0; i < rects.size(); ++i)
        if (rects[i].w > maxSize || rects[i].h > maxSize || rects[i].w <= 0 || rects[i].h <= 0)
        {
            error = "image " + std::to_string(i) + " (" + std::to_string(rects[i].w) + " x " +
                    std::to_string(rects[i].h) + ") does not fit a page of " + std::to_string(maxSize);
            return false;
        }
    std::vector<size_t> remaining(rects.size());
    std::iota(remaining.begin(), remaining.end(), 0);
    std::stable_sort(remaining.begin(), remaining.end(), [&](size_t a, size_t b) {
        return rects[a].h != rects[b].h ? rects[a].h > rects[b].h : rects[a].w > rects[b].w;
    });
    const std::vector<SPackPage> sizes = Sizes(maxSize);
    while (!remaining.empty())
    {
        std::vector<size_t> placed;
        Fill(rects, remaining, maxSize, maxSize, padding, false, placed);
        // Shrink: the smallest size that holds everything this page got (maxSize always does).
        for (const SPackPage& size : sizes)
        {
            std::vector<size_t> again;
            Fill(rects, placed, size.w, size.h, padding, true, again);
            if (again.size() == placed.size())
            {
                pages.push_back(size);
                break;
            }
        }
        for (size_t i : placed)
            rects[i].page = (int)pages.size() - 1;
        std::vector<size_t> left;
        for (size_t i : remaining)
            if (std::find(placed.begin(), placed.end(), i) == placed.end())
                left.push_back(i);
        remaining.swap(left);
    }
    return true;
}
