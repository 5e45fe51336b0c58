// The arithmetic of the scroll bar.
#include "shell/controls/ScrollGeometry.h"

#include <cmath>

bool CanScroll(const ScrollState& state) {
    // For example, minimum 0 and maximum 99 with page 100 or 99 give false; page 50 gives true.
    return state.page < state.maximum - state.minimum;
}

ScrollRegions ComputeScrollRegions(const ScrollState& state, int length, int arrowLength) {
    ScrollRegions r;
    if (!CanScroll(state) || length <= 0) {
        // All regions stay 0, so RegionAt finds no region at any coordinate.
        return r;  // nothing to scroll
    }
    const int d = arrowLength;
    if (length < 2 * d) {
        // Too short for two arrows, the bar is split between them, the odd pixel going to the
        // second; for example, length 25 gives 12 and 13.
        r.firstArrow = length / 2;
        r.secondArrow = length - length / 2;
        return r;
    }
    r.firstArrow = d;
    r.secondArrow = d;
    const int track = length - 2 * d;
    // A thumb needs at least 8 pixels of track.
    if (length < 2 * d + 8) {
        r.beforeThumb = track;  // no room for a thumb
        return r;
    }
    // The range counts positions inclusively. For example, min 0, max 99, page 10, position 45,
    // length 140 and arrows 20 give track 100, before 45, after 45 and thumb 10.
    const double range = static_cast<double>(state.maximum) - state.minimum + 1;
    r.beforeThumb =
        static_cast<int>((static_cast<double>(state.position) - state.minimum) * track / range);
    r.afterThumb = static_cast<int>(
        (static_cast<double>(state.maximum) - state.position - state.page + 1) * track / range);
    // A position outside the range must not make a region negative.
    if (r.beforeThumb < 0) {
        r.beforeThumb = 0;
    }
    if (r.afterThumb < 0) {
        r.afterThumb = 0;
    }
    r.thumb = track - r.beforeThumb - r.afterThumb;
    // The thumb is widened to 8 pixels, taken from afterThumb first and then from beforeThumb.
    if (r.thumb <= 7) {
        r.thumb = 8;
        r.afterThumb = track - r.beforeThumb - 8;
        if (r.afterThumb < 0) {
            r.afterThumb = 0;
            r.beforeThumb = track - 8;
        }
    }
    return r;
}

int RegionAt(const ScrollRegions& regions, int coordinate) {
    const int lengths[5] = {regions.firstArrow, regions.beforeThumb, regions.thumb,
                            regions.afterThumb, regions.secondArrow};
    if (coordinate < 0) {
        return kRegionNone;
    }
    int end = 0;
    for (int region = 0; region < 5; ++region) {
        end += lengths[region];
        if (coordinate < end) {
            return region;
        }
    }
    return kRegionNone;
}

int ThumbDragDelta(const ScrollState& state, const ScrollRegions& regions, int pressPosition,
                   int moved) {
    // With no track drawn, as when the bar is too short, a drag moves nothing.
    const int track = regions.beforeThumb + regions.thumb + regions.afterThumb;
    if (track <= 0) {
        return 0;
    }
    const double range = static_cast<double>(state.maximum) - state.minimum + 1;
    // Pixels are scaled by positions per pixel and floored, so upward drags round toward more
    // negative deltas; a range of 100 over a 100-pixel track gives one position per pixel.
    long long delta = static_cast<long long>(std::floor(range / track * moved));
    const long long highest =
        static_cast<long long>(state.maximum) + 1 - state.page - pressPosition;
    const long long lowest = static_cast<long long>(state.minimum) - pressPosition;
    if (delta > highest) {
        delta = highest;
    }
    if (delta < lowest) {
        delta = lowest;
    }
    return static_cast<int>(delta);
}
