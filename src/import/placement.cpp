/*
 * Decides which rectangle of a photograph lands on which rectangle of the frame; no picture
 * samples are moved here. A frame size is parsed from text, a mask is reduced to its bounding box,
 * and PlaceWithoutLoss combines the two into a placement that ToSourceGeometry repacks for
 * writing. While the object fits the frame, each axis is solved on its own at full scale. Once it
 * is too long on either axis, both axes go through Window and the scaling placement. Source
 * rectangles are in photograph pixels, targets in frame pixels.
 */
#include "import/placement.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

#include "import/import_error.h"

namespace tevra::import {

namespace {

// One axis of an unscaled placement: the used source span [start, start + length) and where it
// lands in the frame.
struct Span {
    int start = 0;
    int length = 0;
    int offset = 0;
};

// Needs an object inside the region and no longer than the frame; otherwise lowest could exceed
// highest, which std::clamp does not allow. Region 0 to 1000, frame 640, object 200 long at 700:
// the middle start is 180, but the object's end at 900 needs at least 260, and 360 is the last
// start inside the region, so the result is 260.
Span PlaceAxis(int regionStart, int regionLength, int objectStart, int objectLength, int frame) {
    if (regionLength <= frame) return {regionStart, regionLength, (frame - regionLength) / 2};
    const int centred = regionStart + (regionLength - frame) / 2;
    const int lowest = std::max(regionStart, objectStart + objectLength - frame);
    const int highest = std::min(regionStart + regionLength - frame, objectStart);
    return {std::clamp(centred, lowest, highest), frame, 0};
}

// A window of about `length` pixels centred on the object's span, kept inside the region.
std::pair<int, int> Window(int regionStart, int regionLength, int objectStart, int objectLength,
                           double length) {
    // Never below objectLength, so rounding in the product cannot shave a pixel off the object.
    // The clamp of the start may move the window off the object's centre, but the object stays
    // inside it.
    const int size = std::clamp(static_cast<int>(std::ceil(length)), objectLength, regionLength);
    const int start = objectStart + (objectLength - size) / 2;
    return {std::clamp(start, regionStart, regionStart + regionLength - size), size};
}

}  // namespace

bool ParseFrameSize(const std::string& text, FrameSize& size) {
    if (text == "native") {
        size = {true, 0, 0};
        return true;
    }
    std::vector<int> values;
    if (!ParseIntegers(text, 'x', values) || values.size() != 2 || values[0] <= 0 ||
        values[1] <= 0 || values[0] > 100000 || values[1] > 100000)
        return false;
    // Written only after every check, so rejected text leaves the caller's size as it was.
    size = {false, values[0], values[1]};
    return true;
}

bool ParseIntegers(const std::string& text, char separator, std::vector<int>& values) {
    values.clear();
    std::size_t at = 0;
    for (;;) {
        const bool negative = at < text.size() && text[at] == '-';
        if (negative) ++at;
        const std::size_t start = at;
        long long value = 0;
        for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
            // The limit is tested after each digit, so value never passes INT_MAX · 10 + 9 and
            // cannot overflow long long.
            value = value * 10 + (text[at] - '0');
            if (value > INT_MAX) return false;  // never wrapped into a small number
        }
        // No digits here means empty text, a lone "-", or a separator with nothing after it, as in
        // "640x".
        if (at == start) return false;
        values.push_back(static_cast<int>(negative ? -value : value));
        if (at == text.size()) return true;
        if (text[at++] != separator) return false;
    }
}

FramePlacement PlaceWithoutLoss(int width, int height, const std::optional<Region>& crop,
                                const std::optional<Region>& object, const FrameSize& size) {
    // The crop is checked, and the whole-picture region made, as the fitting placement does.
    const Region region = PlaceInFrame(width, height, crop, 640, 480).source;
    FramePlacement out;
    if (size.native) {
        out.frameWidth = region.width;
        out.frameHeight = region.height;
        out.placement = {region, {0, 0, region.width, region.height}};
        return out;
    }
    out.frameWidth = size.width;
    out.frameHeight = size.height;
    // The object, limited to the region; an object outside it leaves the region itself.
    Region o = region;
    if (object) {
        const int x0 = std::max(region.x, object->x), y0 = std::max(region.y, object->y);
        const int x1 = std::min(region.x + region.width, object->x + object->width);
        const int y1 = std::min(region.y + region.height, object->y + object->height);
        if (x1 > x0 && y1 > y0) o = {x0, y0, x1 - x0, y1 - y0};
    }
    // Without an object o is the whole region, so a region too long on either axis is then scaled
    // down, not cut.
    if (o.width <= size.width && o.height <= size.height) {
        const Span x = PlaceAxis(region.x, region.width, o.x, o.width, size.width);
        const Span y = PlaceAxis(region.y, region.height, o.y, o.height, size.height);
        out.placement.source = {x.start, y.start, x.length, y.length};
        out.placement.target = {x.offset, y.offset, x.length, y.length};
        return out;
    }
    // Too large: the least reduction that brings the object in, over a window of the frame's
    // aspect around it, placed as the fitting placement places any picture.
    const double shrink = std::max(static_cast<double>(o.width) / size.width,
                                   static_cast<double>(o.height) / size.height);
    // An object of 1280 × 300 in a 640 × 480 frame gives shrink = max(2, 0.625) = 2 and a window
    // of 1280 × 960, or less where the region ends sooner.
    const auto [wx, ww] = Window(region.x, region.width, o.x, o.width, shrink * size.width);
    const auto [wy, wh] = Window(region.y, region.height, o.y, o.height, shrink * size.height);
    out.placement = PlaceInFrame(width, height, Region{wx, wy, ww, wh}, size.width, size.height);
    return out;
}

std::optional<Region> BoundingBox(const std::vector<std::uint8_t>& mask, int width, int height) {
    // The box starts inverted, so the first non-zero pixel sets all four sides, and x1 still at -1
    // means there was none.
    int x0 = width, y0 = height, x1 = -1, y1 = -1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (mask[static_cast<std::size_t>(y) * width + x] != 0) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    if (x1 < 0) return std::nullopt;
    return Region{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

imageio::SourceGeometry ToSourceGeometry(const FramePlacement& placed, int sourceWidth,
                                         int sourceHeight) {
    const Region& s = placed.placement.source;
    const Region& t = placed.placement.target;
    return {sourceWidth,
            sourceHeight,
            placed.frameWidth,
            placed.frameHeight,
            {s.x, s.y, s.width, s.height},
            {t.x, t.y, t.width, t.height}};
}

}  // namespace tevra::import
