#pragma once

#include <vector>

// Rows or cards placed one below the other: a top and a height for each, both rising down the
// list, so the place at a height is a search, however many there are.
namespace Places {

// The first place whose bottom lies below `y`, where a repaint from `y` down begins; the count
// of places when none does.
inline int firstFrom(const std::vector<int>& tops, const std::vector<int>& heights, int y)
{
    int lo = 0, hi = int(tops.size());
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (tops[size_t(mid)] + heights[size_t(mid)] <= y)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

// The place under a height, or -1 (a gap between places, above or below them).
inline int at(const std::vector<int>& tops, const std::vector<int>& heights, int y)
{
    const int place = firstFrom(tops, heights, y);
    if (place >= int(tops.size()) || y < tops[size_t(place)]) return -1;
    return place;
}

} // namespace Places
