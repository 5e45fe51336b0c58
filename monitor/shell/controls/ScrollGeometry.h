#pragma once
// The arithmetic of the "QorScroll" bar, apart from its window: the five
// regions along the bar, the region under a point and the thumb drag.

struct ScrollState {
    int minimum = 0;
    int maximum = 0;
    int page = 0;
    int position = 0;
    int trackPosition = 0;
};

// Lengths in pixels along the bar.
struct ScrollRegions {
    int firstArrow = 0;
    int beforeThumb = 0;
    int thumb = 0;
    int afterThumb = 0;
    int secondArrow = 0;
};

enum ScrollRegion {
    kRegionNone = -1,
    kRegionFirstArrow = 0,
    kRegionBeforeThumb = 1,
    kRegionThumb = 2,
    kRegionAfterThumb = 3,
    kRegionSecondArrow = 4,
};

// Whether the state has anything to scroll (page < maximum - minimum).
bool CanScroll(const ScrollState& state);

// length: the bar's length (width when horizontal, height when vertical);
// arrowLength: the skin's ScrollWidth.
ScrollRegions ComputeScrollRegions(const ScrollState& state, int length, int arrowLength);

// The region at a coordinate along the bar, or kRegionNone beyond it.
int RegionAt(const ScrollRegions& regions, int coordinate);

// The scroll delta of a thumb drag by `moved` pixels from the press, limited
// so that pressPosition + delta + page <= maximum + 1 and
// pressPosition + delta >= minimum.
int ThumbDragDelta(const ScrollState& state, const ScrollRegions& regions, int pressPosition,
                   int moved);
